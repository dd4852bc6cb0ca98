#include "shell/Quit.h"

#include "platform/services/Input.h"
#include "platform/services/Log.h"

void Quit::Update() {
    if (!services().input || !services().input->BackKeyDown()) return;
    Log("Quit App");
    // The logout panel's quit takes over here once it exists.
    engine().Quit();
}
