/*
 * Keeps the stack of pages to return to and handles the device back key. `Update` quits on a root
 * page and otherwise takes a back step; it also empties the stack when the recorded classes come
 * into view. `Back_ToScene` lets the page being left clean up or refuse, then pops and navigates,
 * then refreshes whichever page is now shown. The page switcher does the showing, so without it no
 * step is taken.
 */
#include "shell/GoBack.h"

#include <algorithm>

#include "platform/services/Input.h"
#include "platform/services/Log.h"
#include "shell/ChatView.h"
#include "shell/HomeProgressView.h"
#include "shell/RollCallView.h"
#include "shell/Screen_Controller.h"
#include "shell/StudentDoubtsView.h"
#include "shell/TeacherDoubtsView.h"
#include "shell/WarningBallow.h"
#include "ui/SizeContent.h"

void GoBack::Start() { Lazy(screen_Controller); }

// A slot the scene does not fill stays in the list as null, so callers test each entry.
std::vector<Page*> GoBack::RootPages() {
    Screen_Controller* sc = Lazy(screen_Controller);
    if (!sc) return {};
    const Actives_Pages& p = sc->actives_Pages;
    return {p.Page_Home_Courses,           p.Page_Live_Classes,
            p.Page_Recorded_Classes,       p.Page_Scheduled_Student_Classes,
            p.Page_Doubts_Student_Classes, p.Page_Scheduled_Teacher_Classes,
            p.Page_Doubts_Teacher_Classes, p.Page_Activity,
            p.Page_Messages};
}

void GoBack::Update() {
    Screen_Controller* sc = Lazy(screen_Controller);
    if (services().input && services().input->BackKeyDown()) {
        const auto roots = RootPages();
        const bool onRoot = std::any_of(roots.begin(), roots.end(), [](Page* p) { return p && p->Shown(); });
        if (onRoot) {
            Log("Quit App");
            if (WarningBallow* panel = Find<WarningBallow>(true)) panel->QuitGame();
            else engine().Quit();
            // Returns before the tracking of the recorded classes below, which then runs again on
            // the next frame.
            return;
        }
        Back_ToScene();
    }

    Page* classes = sc ? sc->actives_Pages.Page_Recorded_Classes : nullptr;
    const bool classesShown = classes && classes->Shown();
    // Acts on the change, not on every frame the page is shown, so a page pushed while the
    // recorded classes are visible stays on the stack. Example: a screen opened from there pushes
    // it and the flag drops; the back step shows it again, and the next `Update` empties the
    // stack.
    if (classesShown && !isClassesHome) {
        isClassesHome = true;
        BackToPage.clear();
        Log("isClassesHome: true");
    } else if (!classesShown && isClassesHome) {
        isClassesHome = false;
        Log("isClassesHome: false");
    }
}

void GoBack::Back_ToScene() {
    Screen_Controller* sc = Lazy(screen_Controller);
    if (!sc) return;
    // Leaving the chat empties it and forgets its doubt.
    Page* chatPage = sc->actives_Pages.Page_Chat;
    // This must come before the navigation: afterwards the chat page would no longer be the one
    // shown.
    if (ChatView* chat = Lazy(chat_WebSocket, true); chat && chatPage && chatPage->Shown()) {
        chat->CleanMessages_View();
        chat->Reset_FastdoubtID();
    }
    // A roll call with unsaved changes asks before it is left.
    Page* presence = sc->actives_Pages.Page_StudentsAttendences;
    if (RollCallView* roll = Find<RollCallView>(true); roll && roll->HasUnsavedPresence() && presence && presence->Shown()) {
        roll->Back_Button();
        // Returning here leaves the stack untouched, so the page to return to is still on top once
        // the question is answered.
        return;
    }
    if (BackToPage.empty()) {
        // A first back step on an empty stack only arms the way home.
        BackToPage.push_back(sc->actives_Pages.Page_Home_Courses);
    } else {
        Page* top = BackToPage.back();
        // Popped before navigating, so the stack already stands as the new page should find it.
        // With [home, activity] the step shows the activity and leaves [home].
        BackToPage.pop_back();
        sc->NavigateToPage(top);
    }
    // The home cards show the progress made meanwhile.
    Page* home = sc->actives_Pages.Page_Home_Courses;
    if (home && home->Shown())
        if (auto* refresher = home->gameObject()->GetComponent<HomeProgressView>()) refresher->Reload_Progress_UI();
    // The doubt lists are laid out again.
    const auto layOut = [](const std::vector<Object*>& lists) {
        // Null entries and objects without a `SizeContent` are skipped.
        for (Object* o : lists)
            if (auto* grid = o ? o->GetComponent<SizeContent>() : nullptr) grid->CalculateLayoutInputVertical();
    };
    Page* studentDoubts = sc->actives_Pages.Page_Doubts_Student_Classes;
    if (studentDoubts && studentDoubts->Shown())
        if (StudentDoubtsView* area = Find<StudentDoubtsView>(true)) layOut(area->ListsLaidOutOnBack());
    Page* teacherDoubts = sc->actives_Pages.Page_Doubts_Teacher_Classes;
    if (teacherDoubts && teacherDoubts->Shown())
        if (TeacherDoubtsView* area = Find<TeacherDoubtsView>(true)) layOut(area->ListsLaidOutOnBack());
}

void GoBack::Back_ToScene_Delay(double delay) { Invoke(&GoBack::Back_ToScene, delay); }

void GoBack::GoBack_Screen(Page* page) {
    if (Screen_Controller* sc = Lazy(screen_Controller)) sc->NavigateToPage(page);
}

Page* GoBack::PageIn(PageSlot slot) {
    Screen_Controller* sc = Lazy(screen_Controller, true);
    return sc && slot ? sc->actives_Pages.*slot : nullptr;
}

void GoBack::Push(Page* page) { BackToPage.push_back(page); }

// An empty slot (a page this scene does not have) is nothing to return to.
void GoBack::Push(PageSlot slot) {
    if (Page* page = PageIn(slot)) Push(page);
}

void GoBack::Open(PageSlot to, PageSlot from) {
    Push(from);
    if (Screen_Controller* sc = Lazy(screen_Controller, true); sc && to) sc->NavigateToPage(sc->actives_Pages.*to);
}

// The switcher and the target slot are checked before the push, so an open that cannot happen
// leaves no stray entry to step back to.
void GoBack::Open(PageSlot to, Page* from) {
    Screen_Controller* sc = Lazy(screen_Controller, true);
    if (!sc || !to) return;
    Push(from);
    sc->NavigateToPage(sc->actives_Pages.*to);
}

// Null is answered with false before the search, so an empty entry on the stack is not taken for a
// page.
bool GoBack::Holds(const Page* page) const {
    return page && std::find(BackToPage.begin(), BackToPage.end(), page) != BackToPage.end();
}
