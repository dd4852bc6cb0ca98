/*
 * Polls the back key each frame and quits through the panel looked up at start, or else the
 * engine.
 */
#include "shell/Quit.h"

#include "platform/services/Input.h"
#include "platform/services/Log.h"
#include "shell/WarningBallow.h"

void Quit::Start() { Lazy(warningBallow, true); }

void Quit::Update() {
    if (!services().input || !services().input->BackKeyDown()) return;
    Log("Quit App");
    if (WarningBallow* panel = warningBallow.get()) panel->QuitGame();
    else engine().Quit();
}
