#include "shell/Result.h"

#include "platform/services/Log.h"
#include "shell/Login_Main.h"

// Polled after the frame's routines ran, so a count reached in this frame fires in this frame.
void Result::LateUpdate() {
    if (call || result <= 4) return;
    Login_Main* form = Lazy(login_Main);
    if (!form) return;
    call = true;
    form->done = true;
    form->LoadWhen_Done();
}

void Result::Log(std::string_view errorLog) { ::Log("\n" + std::string(errorLog)); }
