/*
 * Shows one page of the current profile's list at a time by hiding the whole list and then showing
 * the target. Awake turns the stored "ProfileType" into Profile_Index, which picks the list every
 * navigation works on. NavigateToPage also stores the index of classes, doubts and scheduled
 * pages, and the two tab methods read it back to reopen the page last used. Those indexes are
 * positions in one profile's list, so they mean nothing in another's.
 */
#include "shell/Screen_Controller.h"

#include <algorithm>

#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "ui/ColorBG.h"

namespace {
// The profile kinds in the order of `Profiles`.
constexpr const char* kKinds[] = {"Student", "Parent", "Teacher", "Teacher_Calendly", "Teacher_FastDoubts",
                                  "Teacher_Calendly_FastDoubts"};

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

void ShowWithColors(Page* page) {
    page->Show();
    if (auto* colors = page->GetComponent<ColorBG>()) colors->ChangeColors();
}

int IndexOf(const std::vector<Page*>& pages, const Page* page) {
    const auto it = std::find(pages.begin(), pages.end(), page);
    return it == pages.end() ? -1 : static_cast<int>(it - pages.begin());
}
}  // namespace

// Runs when the main scene is created, before any of its components starts.
void Screen_Controller::Awake() {
    if (Page* loading = actives_Pages.Page_Load_Screen) loading->Show();
    ProfileType = services().prefs->GetString("ProfileType");
    // The order of kKinds must match that of Profiles. A kind not listed leaves Profile_Index as
    // it was, which is 0, the student's list, by default.
    for (int i = 0; i < static_cast<int>(std::size(kKinds)); ++i)
        if (ProfileType == kKinds[i]) Profile_Index = i;
}

void Screen_Controller::NavigateToPage(Page* pageTarget) {
    const std::vector<Page*>& pages = CurrentPages();
    const int index = IndexOf(pages, pageTarget);
    // A page outside the profile's list is refused before anything is hidden, so the current page
    // stays. The null test is needed because a list may hold null entries, which IndexOf would
    // find.
    if (!pageTarget || index < 0) return;
    for (Page* page : pages)
        if (page) page->Hide();
    ShowWithColors(pageTarget);

    Prefs& prefs = *services().prefs;
    const std::string& name = pageTarget->Name;
    // The name decides which tab remembers the page; a page matching neither test is shown but not
    // remembered.
    if (Contains(name, "Recorder") || Contains(name, "Live")) prefs.SetInt("lastPageIndex_Page_Recorder_Classes", index);
    if (Contains(name, "Doubts") || Contains(name, "Scheduled")) {
        // All four teacher kinds contain "Teacher" and share one key; students and parents share
        // the other. NavigateToPage_Name_ProfileType must choose its key the same way.
        const bool teacher = Contains(prefs.GetString("ProfileType"), "Teacher");
        prefs.SetInt(teacher ? "lastPageIndex_Page_Teachers" : "lastPageIndex_Page_Students", index);
    }
}

void Screen_Controller::NavigateToPage_Classes() {
    const std::vector<Page*>& pages = CurrentPages();
    // 0 is also what a missing key gives, so it counts as nothing remembered and leads to the
    // recorded-classes page.
    lastIndex = services().prefs->GetInt("lastPageIndex_Page_Recorder_Classes", 0);
    // An index from another kind's list counts as none.
    if (lastIndex <= 0 || lastIndex >= static_cast<int>(pages.size()) || !pages[static_cast<size_t>(lastIndex)])
        lastIndex = IndexOf(pages, actives_Pages.Page_Recorded_Classes);
    if (lastIndex < 0) {
        Log("classes tab: the recorded-classes page is not in this profile's pages");
        return;
    }
    for (Page* page : pages)
        if (page) page->Hide();
    ShowWithColors(pages[static_cast<size_t>(lastIndex)]);
}

// Reopens the remembered doubts or scheduled page, or else the kind's default. For
// "Teacher_Calendly" with nothing stored, lastIndex is 0 and wanted becomes
// "Page_Scheduled_Teachers"; if that page is at position 3, the loop sets lastIndex to 3 and it is
// shown. With a stored 2, the name search is skipped and page 2 is shown.
void Screen_Controller::NavigateToPage_Name_ProfileType() {
    const std::vector<Page*>& pages = CurrentPages();
    if (pages.empty()) return;
    Prefs& prefs = *services().prefs;
    const std::string kind = prefs.GetString("ProfileType");
    lastIndex = prefs.GetInt(Contains(kind, "Teacher") ? "lastPageIndex_Page_Teachers" : "lastPageIndex_Page_Students", 0);
    // An index from another kind's list counts as none.
    if (lastIndex >= static_cast<int>(pages.size())) lastIndex = 0;
    std::string wanted;
    if (lastIndex >= 0 && pages[static_cast<size_t>(lastIndex)]) wanted = pages[static_cast<size_t>(lastIndex)]->Name;
    // The plain "Teacher" kind has no default of its own and stays with the first page of its
    // list.
    if (lastIndex <= 0 && kind != "Teacher") {
        if (kind == "Teacher_Calendly") wanted = "Page_Scheduled_Teachers";
        else if (kind == "Teacher_FastDoubts" || kind == "Teacher_Calendly_FastDoubts") wanted = "Page_Doubts_Teachers";
        else if (kind == "Parent" || kind == "Student") wanted = "Page_Doubts_Students";
    }
    // The loop runs to the end even after a match, since it also hides every page. If no name
    // matches, lastIndex stays 0 and the first page is shown.
    for (size_t i = 0; i < pages.size(); ++i) {
        if (!pages[i]) continue;
        pages[i]->Hide();
        if (lastIndex <= 0 && pages[i]->Name == wanted) lastIndex = static_cast<int>(i);
    }
    if (lastIndex < 0) lastIndex = 0;
    if (Page* page = pages[static_cast<size_t>(lastIndex)]) ShowWithColors(page);
}

// All tab images go back to white first, so at most one stays tinted; null leaves none selected.
void Screen_Controller::Update_buttonsState(ui::Image* Button_TabBar_Selected) {
    for (const auto& image : Buttons_TabBar)
        if (image) image->SetColor(ui::Color::White());
    if (Button_TabBar_Selected) Button_TabBar_Selected->SetColor(ui::Color::FromBytes(254, 212, 74, 255));
}

const std::vector<Page*>& Screen_Controller::CurrentPages() const {
    // The method returns a reference, so the empty list must outlive the call.
    static const std::vector<Page*> kNone;
    if (Profile_Index < 0 || Profile_Index >= static_cast<int>(Profiles.size())) return kNone;
    return Profiles[static_cast<size_t>(Profile_Index)].AvaliablePages;
}

std::vector<Object*> Screen_Controller::CurrentPageObjects() const {
    std::vector<Object*> out;
    for (Page* page : CurrentPages())
        if (page && page->Alive()) out.push_back(page->gameObject());
    return out;
}
