#pragma once
// The login page: the form, the start-up gate, the device unregistration, the four data caches
// and the back key's quit, on one root object "Login".
class Engine;
class Login_Main;

// Returns the form, which the scene gives the loading overlay shown while the automatic login runs.
Login_Main* BuildLoginPage(Engine& engine);
