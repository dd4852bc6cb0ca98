#pragma once
class Engine;

// The app's three scenes, by build index: "Login" (0), "Main" (1), "Booking" (2).
void RegisterAppScenes(Engine& engine);
