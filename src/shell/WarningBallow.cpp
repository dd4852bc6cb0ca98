/*
 * Runs a yes/no panel that hides again on no, on yes to a logout, or after a delay. The no button
 * is wired once in Start; the yes button is wired on each enabling and released on disabling.
 * Activate shows the panel and schedules Show_Message, which does the delayed hiding.
 */
#include "shell/WarningBallow.h"

#include "platform/services/Log.h"
#include "shell/GetUserData.h"

void WarningBallow::Start() {
    Lazy(getUserData, true);
    Ref<WarningBallow> self(this);
    if (_bntNo)
        _bntNo->SetListener([self] {
            if (self) self->Cancel();
        });
    Hide();
}

void WarningBallow::OnEnable() { BindYes(); }

void WarningBallow::OnDisable() {
    // The quit mark is scene data and stays: clearing it here would turn a quit panel into a
    // logout panel the next time its object comes back.
    if (_bntYes) _bntYes->RemoveAllListeners();
}

void WarningBallow::BindYes() {
    if (!_bntYes) return;
    Ref<WarningBallow> self(this);
    // Read when the button is bound, so a later change of justQuit takes effect at the next
    // enabling. A quit panel keeps its own header text.
    if (justQuit) {
        _bntYes->SetListener([self] {
            if (self) self->QuitGame();
        });
        return;
    }
    if (_txtHeader) _txtHeader->SetText(kQuestion);
    _bntYes->SetListener([self] {
        if (self) self->Loggout();
    });
}

void WarningBallow::Activate() {
    // Without this, a second call at 5 s would be hidden by the first timer only 1 s later.
    CancelInvoke(&WarningBallow::Show_Message);
    if (Object* panel = Child_Hide.get()) {
        panel->SetActive(true);
        if (QWidget* w = panel->widget()) w->raise();
    }
    Invoke(&WarningBallow::Show_Message, kShowSeconds);
}

void WarningBallow::Cancel() {
    CancelInvoke(&WarningBallow::Show_Message);
    Hide();
}

void WarningBallow::Show_Message() { Hide(); }

void WarningBallow::Hide() {
    if (Object* panel = Child_Hide.get()) panel->SetActive(false);
}

void WarningBallow::Loggout() {
    Hide();
    // With no header to pass the logout to, it is started from here.
    if (GetUserData* header = Lazy(getUserData, true)) header->Loggout_CLick();
    else LogOut(*this);
}

void WarningBallow::QuitGame() {
    Log("Quit Game!");
    engine().Quit();
}
