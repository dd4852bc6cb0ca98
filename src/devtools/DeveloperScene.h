#pragma once
class Engine;

// The developer scene ("Developer"), opened only by the app's "--devtools" option.
void BuildDeveloperScene(Engine& engine);
