/*
 * Shows one page of a list at a time and tints its tab. ChangePage starts the outgoing page's
 * animation, records the new index in lastIndex and shows the target. AnimtionClose_Hide then
 * hides every page but the one at lastIndex, so lastIndex has to be set before it runs, and a
 * delayed pass follows whichever page was chosen last.
 */
#include "devtools/OldSwitchers.h"

#include "platform/runtime/AnimationTriggers.h"
#include "platform/services/Prefs.h"
#include "shell/GoBack.h"
#include "shell/Page.h"
#include "shell/Screen_Controller.h"

namespace {
constexpr ui::Color32 kSelected{254, 212, 74, 255};

void Colour(const OLD_Screen_Page::ScreenPage& entry, const ui::Color& c) {
    if (entry.txtName) entry.txtName->SetColor(c);
    if (entry.bntClick) entry.bntClick->SetColor(c);
}
}  // namespace

void OLD_Screen_Page::Start() {
    InverseAnimation = false;
    goBack = Find<GoBack>(true);
    ChangePage(InitialPageIndex);
}

void OLD_Screen_Page::ChangePage(int index) {
    if (index < 0 || size_t(index) >= screenPage.size()) return;
    ScreenPage& target = screenPage[size_t(index)];
    // Read from the page's own layer, not from lastIndex, which starts at 0 and would otherwise
    // keep Start from opening page 0.
    if (!target.page || target.page->gameObject()->layerEnabled()) return;
    if (lastIndex >= 0 && size_t(lastIndex) < screenPage.size())
        if (Page* previous = screenPage[size_t(lastIndex)].page.get())
            if (auto* anim = previous->GetComponent<AnimationTriggers>()) anim->SetTrigger("RightToHide");
    lastIndex = index;
    target.page->Show();
    Colour(target, kSelected);
    // The target's flag, not the outgoing page's, decides whether hiding waits for kCloseDelay.
    if (target.Animation) Invoke(&OLD_Screen_Page::AnimtionClose_Hide, kCloseDelay);
    else AnimtionClose_Hide();
}

void OLD_Screen_Page::AnimtionClose_Hide() {
    for (size_t k = 0; k < screenPage.size(); ++k) {
        ScreenPage& entry = screenPage[k];
        if (int(k) == lastIndex) {
            Colour(entry, kSelected);
            continue;
        }
        Colour(entry, ui::Color::White());
        if (entry.page) entry.page->Hide();
    }
}

void Screens_StudentOrTeacher::Start() {
    UserType = services().prefs->GetString("ProfileID");
    goBack = Find<GoBack>(true);
    Enable_Scripts();
}

void Screens_StudentOrTeacher::Enable_Scripts() {
    // Any other stored profile leaves isStudent as it was.
    if (UserType == "Student") isStudent = true;
    else if (UserType == "Teacher") isStudent = false;
}

void GetVideos::Awake() { engine().KeepAlive(gameObject()); }
