/*
 * Loads the school activities for the current profile and lays them out as cards on two pages,
 * with a strip of school-year tabs for teachers. A teacher's load runs in two stages, first the
 * years and then the activities of the selected year; other profiles go straight to the
 * activities. The answer is kept in one list from which both pages are drawn, so a change of month
 * needs no new request. The tabs and the page share the selected year through the preferences, so
 * a tab must store its choice before it asks the page to reload.
 */
#include "content/Activity.h"

#include <algorithm>

#include "platform/json/Json.h"
#include "platform/runtime/Requests.h"
#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "platform/services/SaveFileRecords.h"
#include "platform/services/UrlOpener.h"
#include "shell/GoBack.h"
#include "shell/Screen_Controller.h"
#include "shell/StoredLogin.h"

namespace {
// Matches the word anywhere in the profile name, with case respected.
bool IsTeacherKind(const std::string& kind) { return kind.find("Teacher") != std::string::npos; }
}  // namespace

// The arrow shows exactly for the links the opener takes.
bool Activity::HasLink(const Text& url) { return OpenableWebUrl(url.Str()).has_value(); }

// Wires the button and the month filter before the first load. The listeners hold a checked
// reference, so a call after the page is gone does nothing.
void Activity::Start() {
    Ref<Activity> self(this);
    if (bnt_SeeMore)
        bnt_SeeMore->SetListener([self] {
            if (self) self->Show_SeeAll();
        });
    Lazy(screen_Controller, true);
    Lazy(goBack, true);
    List<Getdata_db::User> saved;
    // Read into a temporary list, so a failed load leaves children as it was. A parent's request
    // later picks its child from this list.
    if (LoadList(*services().saveFile, "Childrens", saved)) children = saved;
    if (drop_MonthFilter) {
        // Cleared first so that one change of month runs Dropdown_Reload once, even if a listener
        // was already attached.
        drop_MonthFilter->RemoveAllListeners();
        drop_MonthFilter->AddListener([self](int) {
            if (self) self->Dropdown_Reload();
        });
    }
    LoadOnStart();
}

void Activity::LoadOnStart() {
    Prefs& prefs = *services().prefs;
    CurrentChildSelected = prefs.GetInt("CurrentChildSelected", 0);
    // The last chosen tab wins; without one, the user's own stored year is used.
    LevelID_Selected = prefs.GetString("Activity_LevelID_Selected", prefs.GetString("LevelID"));
    if (IsTeacherKind(prefs.GetString("ProfileType"))) {
        isTeacher = true;
        if (Object* strip = Scroll_LevelID.get()) strip->SetActive(true);
        // The return matters: Get_Activity_Teacher_levelID starts the activities itself once the
        // tabs exist, and falling through would request them twice.
        StartLevels();
        return;
    }
    if (Object* strip = Scroll_LevelID.get()) strip->SetActive(false);
    StartActivities();
}

// Rereads the year because Change_LevelID passes it through the preferences and not as an
// argument. The tabs themselves are not requested again.
void Activity::Reload_Activity() {
    Prefs& prefs = *services().prefs;
    LevelID_Selected = prefs.GetString("Activity_LevelID_Selected", prefs.GetString("LevelID"));
    StartActivities();
}

// A newer request makes an older one's answer stale: only the latest may fill the pages.
void Activity::StartActivities() {
    // Zero means that no request was started yet.
    if (activitiesRequest_ != 0) StopRoutine(activitiesRequest_);
    activitiesRequest_ = StartRoutine(Get_Activity());
}

void Activity::StartLevels() {
    if (levelsRequest_ != 0) StopRoutine(levelsRequest_);
    // The activities request is stopped too, since the levels routine starts a new one at its end
    // and an older answer must not fill the pages in between.
    if (activitiesRequest_ != 0) StopRoutine(activitiesRequest_);
    levelsRequest_ = StartRoutine(Get_Activity_Teacher_levelID());
}

Routine Activity::Get_Activity_Teacher_levelID() {
    const std::string url = RestUrl(services(), "/prod/school/activity/level/teacher",
                                    {{"schoolid", services().prefs->GetString("SchoolID_User")}});
    List<Getdata_db::Activity_LevelID> levels;
    HttpReply reply;
    co_await GetUntilRead(*services().http, url, "Activity: school years", ReadsInto(levels), &reply);
    Log("Activity: " + LogExcerpt(reply.text));
    // The old years stay in place until the wait is over, and the tabs are rebuilt before the
    // activities are requested.
    activity_LevelID = levels;
    Populate_Teacher_ChangeLevelID();
    StartActivities();
}

Routine Activity::Get_Activity() {
    Prefs& prefs = *services().prefs;
    QueryParams query;
    if (prefs.GetString("ProfileType") != "Parent") {
        query = {{"schoolid", prefs.GetString("SchoolID_User")}, {"levelid", LevelID_Selected}, {"userid", prefs.GetString("UserID")}};
    } else {
        // The stored position may be negative, past the end of the saved children or on a null
        // entry. With two children only 0 and 1 pass; 2 ends the routine, and the pages keep what
        // they show.
        if (CurrentChildSelected < 0 || static_cast<size_t>(CurrentChildSelected) >= children.size() ||
            !children[static_cast<size_t>(CurrentChildSelected)]) {
            Log("Activity: no child at the chosen position; nothing is requested");
            co_return;
        }
        const Getdata_db::User& child = *children[static_cast<size_t>(CurrentChildSelected)];
        // School and year come from the child's record, but userid remains the parent's own; the
        // child is named by studentid.
        query = {{"schoolid", child.schoolid.Str()},
                 {"levelid", child.levelid.Str()},
                 {"userid", prefs.GetString("UserID")},
                 {"studentid", child.userid.Str()}};
    }
    const std::string url = RestUrl(services(), "/prod/school/activity/level", query);
    List<Getdata_db::Activity> read;
    HttpReply reply;
    co_await GetUntilRead(*services().http, url, "Activity", ReadsInto(read), &reply);
    Log("Activity: " + LogExcerpt(reply.text));
    // Replaced only after the wait, so the cards and the list agree while a request is running.
    activity = read;
    // The months are collected from this answer alone; without the clear, those of the previous
    // year would remain in the filter.
    listC.clear();
    for (const auto& a : activity)
        if (a) SeeFilter(a->filter);
    if (ui::Dropdown* months = drop_MonthFilter.data()) {
        months->ClearOptions();
        months->AddOptions(listC);
        // Set without notifying, because a notification would run Dropdown_Reload, which saves the
        // preference and redraws the list that Populate_Activity is about to draw. The saved value
        // is a position among the options, not a month name.
        months->SetValueWithoutNotify(prefs.GetInt("Month_Activity", 0));
    }
    Populate_Activity();
}

// Keeps each filter once, in order of first appearance, and drops blank ones. Records with "Maio",
// " ", "Junho", "Maio" give the two options "Maio" and "Junho".
void Activity::SeeFilter(const Text& filter) {
    const std::string& value = filter.Str();
    if (value.empty() || value == " ") return;
    if (std::find(listC.begin(), listC.end(), value) == listC.end()) listC.push_back(value);
}

void Activity::Populate_Teacher_ChangeLevelID() {
    Object* content = Content_LevelID.get();
    if (!content) return;
    for (Object* tab : content->children()) engine().Destroy(tab);
    for (const auto& level : activity_LevelID) {
        if (!level) continue;
        Object* made = LevelId_Prefab ? engine().Instantiate(LevelId_Prefab, *content) : nullptr;
        LevelID_Selector* tab = made ? made->GetComponent<LevelID_Selector>() : nullptr;
        // A template that yields no tab once is not tried for the remaining years.
        if (!tab) break;
        if (tab->levelTitle) tab->levelTitle->SetText(level->title.Str());
        tab->schoolid = level->schoolid.Str();
        tab->levelid = level->levelid.Str();
        tab->title = level->title.Str();
        tab->position = level->position;
        // The back reference lets the tab reach this page from its Start and from a click.
        tab->activity = this;
    }
}

// The record must not be null; both callers check it first. The card keeps a shared reference to
// it, which Open_URL uses on a click.
void Activity::MakeCard(Object* parent, const Shared<Getdata_db::Activity>& record, int number) {
    Object* made = CardActivity_Prefab ? engine().Instantiate(CardActivity_Prefab, *parent) : nullptr;
    Card_Activity* card = made ? made->GetComponent<Card_Activity>() : nullptr;
    if (!card) return;
    if (card->Title) card->Title->SetText(std::to_string(number) + ". " + record->title.Str());
    if (card->description) card->description->SetText(record->description.Str());
    card->activity = record;
    if (Object* arrow = card->Arrow.get()) arrow->SetActive(HasLink(record->url));
}

void Activity::MakeEmptyCard(Object* parent, const std::string& text) {
    Object* made = Card_NoActivity ? engine().Instantiate(Card_NoActivity, *parent) : nullptr;
    Card_Activity* card = made ? made->GetComponent<Card_Activity>() : nullptr;
    if (card && card->description) card->description->SetText(text);
}

// Redraws the first page from the loaded list, then the month page. Only records with the
// scheduled status count here, and each section numbers its cards from 1.
void Activity::Populate_Activity() {
    Object* classroom = Content_Activity_ClassRoom.get();
    Object* tasks = Content_Activity_Task.get();
    for (Object* parent : {classroom, tasks})
        if (parent)
            for (Object* card : parent->children()) engine().Destroy(card);
    int classroomCards = 0, taskCards = 0;
    for (const auto& a : activity) {
        if (!a || a->status.Str() != kScheduled) continue;
        // Classroom links have no limit, while tasks stop at kMaxTasks. Two links and nine tasks
        // give cards 1 to 2 and 1 to 7; the last two tasks appear only on the month page, under
        // their month.
        if (a->type.Str() == kClassroom) {
            if (classroom) MakeCard(classroom, a, ++classroomCards);
        } else if (taskCards < kMaxTasks) {
            if (tasks) MakeCard(tasks, a, ++taskCards);
        }
    }
    if (classroomCards == 0 && classroom) MakeEmptyCard(classroom, kNoClassroom);
    if (taskCards == 0 && tasks) MakeEmptyCard(tasks, kNoTask);
    Populate_Activity_SeeAll();
}

// Shows the non-classroom records whose filter equals the selected option's text. Unlike the first
// page it looks at neither the status nor a maximum.
void Activity::Populate_Activity_SeeAll() {
    Object* list = Content_Activity_SeeAll_Task.get();
    if (!list) return;
    for (Object* card : list->children()) engine().Destroy(card);
    const ui::Dropdown* months = drop_MonthFilter.data();
    // With no options there is no month to compare with, so every record is skipped and the empty
    // card is shown.
    const bool anyMonth = months && months->OptionCount() > 0;
    const std::string month = anyMonth ? months->OptionText(months->Value()) : std::string();
    int cards = 0;
    for (const auto& a : activity) {
        if (!a || !anyMonth || a->type.Str() == kClassroom || a->filter.Str() != month) continue;
        MakeCard(list, a, ++cards);
    }
    if (cards == 0) MakeEmptyCard(list, kNoMonthTask);
}

void Activity::Show_SeeAll() {
    Screen_Controller* sc = Lazy(screen_Controller, true);
    if (!sc) return;
    if (GoBack* back = Lazy(goBack, true)) back->Open(&Actives_Pages::Page_Activity_SeeAll, &Actives_Pages::Page_Activity);
}

void Activity::Dropdown_Reload() {
    if (drop_MonthFilter) {
        services().prefs->SetInt("Month_Activity", drop_MonthFilter->Value());
        services().prefs->Save();   // a phone may kill the app in the background
    }
    // Only the month page depends on the filter, and it is redrawn from the records already in
    // memory.
    Populate_Activity_SeeAll();
}

// Both a tab's Start and a click on a tab come here. The delayed step works out the whole strip
// afresh, so repeated runs end in the same state.
void Activity::ShowInTabControl_Index() { Invoke(&Activity::Invoke_ShowInTabControl_Index, 0.5); }

void Activity::Invoke_ShowInTabControl_Index() {
    Prefs& prefs = *services().prefs;
    LevelID_Selected = prefs.GetString("Activity_LevelID_Selected", prefs.GetString("LevelID"));
    if (!scroll_Levels) return;
    Object* content = Content_LevelID.get();
    if (!content) return;
    std::vector<LevelID_Selector*> tabs;
    arr.clear();
    // Children without a selector are skipped in both lists, which keeps arr and tabs parallel;
    // the index found in one is used in the other.
    for (Object* o : content->children())
        if (auto* tab = o->GetComponent<LevelID_Selector>()) {
            tabs.push_back(tab);
            arr.push_back(tab->levelid);
            if (tab->background) tab->background->SetPicture(LevelDesselected);
            if (tab->levelTitle) tab->levelTitle->SetColor(kTabLabel);
        }
    // All tabs are already drawn as deselected here, so an unknown year leaves none highlighted
    // and the scroll position unchanged.
    const auto it = std::find(arr.begin(), arr.end(), LevelID_Selected);
    if (it == arr.end()) {
        Log("Activity: the school year \"" + LevelID_Selected + "\" is not among the tabs");
        return;
    }
    Index = static_cast<int>(it - arr.begin());
    LevelID_Selector* chosen = tabs[static_cast<size_t>(Index)];
    if (chosen->background) chosen->background->SetPicture(LevelSelected);
    if (chosen->levelTitle) chosen->levelTitle->SetColor(ui::Color32(0, 0, 0, 255));
    ShowInTabControl(Index);
}

void Activity::ShowInTabControl(int index) {
    Object* content = Content_LevelID.get();
    if (!scroll_Levels || !content || index < 0 || static_cast<size_t>(index) >= content->childCount()) return;
    const size_t tabs = content->childCount();
    // A single tab would make the divisor below zero.
    if (tabs < 2) {
        scroll_Levels->SetHorizontalNormalizedPosition(0);
        return;
    }
    const int sibling = content->child(static_cast<size_t>(index))->siblingIndex();
    // Maps the tab's place to 0 for the first and 1 for the last. Of five tabs, the one at index 2
    // gives 2 / 4 = 0.5, the middle of the strip.
    scroll_Levels->SetHorizontalNormalizedPosition(static_cast<float>(sibling) / static_cast<float>(tabs - 1));
}

// ---- A tab ---------------------------------------------------------------------------------

void LevelID_Selector::Start() {
    Ref<LevelID_Selector> self(this);
    if (button)
        button->SetListener([self] {
            if (self) self->Change_LevelID();
        });
    if (::Activity* page = activity.get()) page->ShowInTabControl_Index();
}

void LevelID_Selector::Change_LevelID() {
    // Stored before the page is called, since both calls below read the selected year back from
    // the preferences.
    services().prefs->SetString("Activity_LevelID_Selected", levelid);
    services().prefs->Save();
    if (::Activity* page = activity.get()) {
        page->ShowInTabControl_Index();
        page->Reload_Activity();
    }
}

// ---- A card --------------------------------------------------------------------------------

void Card_Activity::Start() {
    Ref<Card_Activity> self(this);
    if (button)
        button->SetListener([self] {
            if (self) self->Open_URL();
        });
}

void Card_Activity::Open_URL() {
    // The card for an empty list carries no record, so a click on it ends here, as it does for a
    // blank link.
    if (!activity || IsNullOrEmpty(activity->url) || activity->url == " ") return;
    // The opener hands on http(s) addresses only and logs the others.
    services().urlOpener->Open(activity->url.Str());
}
