/*
 * Fills the live-classes page: it asks the server for the subjects of a school year, then for the
 * live classes and the recorded classes of the chosen subject, and turns the answers into dropdown
 * options and list rows. The subjects come first, since Populate_DropSubjects starts the class
 * requests once they are in; the school years load beside them for the tab strip. A routine id is
 * kept for each kind of request, so a new request stops the one still running. Addresses are built
 * from SchoolID and Custom_LevelID, so Reread has to run before a request starts.
 */
#include "liveclasses/Get_Lives.h"

#include "liveclasses/Lives_Cards.h"
#include "platform/json/Json.h"
#include "platform/runtime/Requests.h"
#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "platform/services/SaveFileRecords.h"
#include "shell/StoredLogin.h"
#include "liveclasses/ClassicSRIA_Lives.h"
#include "ui/ResizeContent.h"

namespace {
// Inner blanks stay, and a text of blanks alone gives an empty string. For " \tAula 1\n" first is
// 2 and the last kept character is at 7, so 7 - 2 + 1 = 6 characters remain: "Aula 1".
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

std::string SelectedText(const QPointer<ui::Dropdown>& d) { return d ? d->OptionText(d->Value()) : std::string(); }

// Asked until the list reads (the shared rule), then the answer's own log line.
template <class T>
Routine GetList(Services& svc, std::string url, const char* logPrefix, List<T>& out) {
    // The url is a copy held in the coroutine's frame, but out is a reference that is written
    // after the wait. The callers keep that list in their own frame and await this routine at
    // once, so it outlives the request.
    HttpReply reply;
    co_await GetUntilRead(*svc.http, std::move(url), "Live classes", ReadsInto(out), &reply);
    Log(std::string(logPrefix) + reply.text);
}
}  // namespace

void Get_Lives::Start() {
    Prefs& prefs = *services().prefs;
    // Read before LoadOnStart, because PageLevel and LiveUrl both choose by the profile kind.
    ProfileType = prefs.GetString("ProfileType");
    // Students and parents see their own school year (a parent's child's): the strip of years
    // is a teacher's.
    if (Object* strip = levelsStrip.get()) strip->SetActive(ProfileType != "Student" && ProfileType != "Parent");
    Lazy(classicSRIA_Lives, true);
    Lazy(classicSRIA_Classes, true);
    // A parent's address needs the selected child's id, so the stored children are loaded before
    // the first request goes out.
    if (services().saveFile->Exists("Childrens")) LoadList(*services().saveFile, "Childrens", children);
    CurrentChildSelected = prefs.GetInt("CurrentChildSelected", 0);
    LoadOnStart();
    Lazy(getSubjectUser, true);
    Ref<Get_Lives> self(this);
    if (subjects_drop)
        subjects_drop->AddListener([self](int) {
            if (!self) return;
            // Neither flag is set: the options must stay as the user sees them, and the live list
            // does not depend on the chosen subject. Only the recorded classes are asked for
            // again.
            self->Populate_DropSubjects(false, false);
            self->Call_ReloadClasses_Crd_UI_View();
        });
    if (date_drop)
        date_drop->AddListener([self](int) {
            // A date range needs no request; it picks other rows from the classes already held.
            if (self) self->Populate_ClassicSRIA_Classes();
        });
}

std::string Get_Lives::PageLevel() const {
    const Prefs& prefs = *services().prefs;
    const std::string own = prefs.GetString("LevelID");
    // With LevelID "7" and Custom_LevelID_live "9" a student gets "7" and the other kinds get "9".
    // Until a custom year is stored, they fall back to "7" as well.
    return ProfileType == "Student" ? own : prefs.GetString("Custom_LevelID_live", own);
}

void Get_Lives::Reread() {
    Prefs& prefs = *services().prefs;
    SchoolID = prefs.GetString("SchoolID_User");
    LevelID = prefs.GetString("LevelID");
    Custom_LevelID = PageLevel();
}

void Get_Lives::LoadOnStart() {
    Reread();
    StopRoutine(subjects_);
    subjects_ = StartRoutine(Get_LivesSubjects(true, true));
    StopRoutine(levels_);
    levels_ = StartRoutine(Get_Levels());
}

// Does the work of LoadOnStart without asking for the school years: another year brings other
// subjects and classes, while the tabs stay as they are.
void Get_Lives::UpdateView() {
    Reread();
    StopRoutine(subjects_);
    subjects_ = StartRoutine(Get_LivesSubjects(true, true));
}

// The argument is not used. The tab is looked up from Custom_LevelID when the delay has passed.
void Get_Lives::ShowInTabControl_Index(const std::string&) { Invoke(&Get_Lives::Invoke_ShowInTabControl_Index, 0.5); }

void Get_Lives::Get_API_DropSubject() {
    StopRoutine(subjects_);
    subjects_ = StartRoutine(Get_LivesSubjects(false, false));
}

void Get_Lives::Get_API_DropDate() {
    StopRoutine(classes_);
    classes_ = StartRoutine(Get_SubjectsClasses());
}

std::optional<std::string> Get_Lives::LiveUrl(const char* path, const std::string* subject) const {
    const Prefs& prefs = *services().prefs;
    QueryParams q{{"schoolid", SchoolID}, {"levelid", Custom_LevelID}};
    if (subject) q.emplace_back("subjectid", *subject);
    q.emplace_back("userid", prefs.GetString("UserID"));
    if (ProfileType == "Parent") {
        const int at = prefs.GetInt("CurrentChildSelected", 0);
        // The index comes from the preferences and the list from the save file, so the two can
        // disagree. With two children, 0 and 1 pass; -1, 2 or an empty entry gives no address, and
        // the calling routine ends without a request.
        if (at < 0 || size_t(at) >= children.size() || !children[size_t(at)]) return std::nullopt;
        q.emplace_back("studentid", children[size_t(at)]->userid.Str());
    }
    return RestUrl(services(), path, q);
}

Routine Get_Lives::Get_LivesSubjects(bool resetDrop, bool Update_AoVivo) {
    const auto url = LiveUrl("/prod/school/live/level/subject", nullptr);
    if (!url) co_return;
    urlToRequest = *url;
    Log("URL - " + *url);
    // The answer is read into a local list and moved over at the end, so the page keeps its former
    // subjects during the wait, also when the routine is stopped midway.
    List<Getdata_db::SchoolLiveSubjects> answer;
    co_await GetList(services(), *url, "NOVO: ", answer);
    schoolLiveSubjects = std::move(answer);
    Populate_DropSubjects(resetDrop, Update_AoVivo);
}

Routine Get_Lives::Get_SubjectsClasses() {
    if (!subjects_drop || subjects_drop->OptionCount() == 0) co_return;
    const std::string subject = SelectedText(subjects_drop);
    const auto url = LiveUrl("/prod/school/live/level/subject/class", &subject);
    if (!url) co_return;
    urlToRequest = *url;
    Log("URL - " + *url);
    List<Getdata_db::SchoolLiveLevelSubjectClasses> answer;
    co_await GetList(services(), *url, "NOVO 2: ", answer);
    // Another subject chosen meanwhile: its own request brings its classes.
    if (SelectedText(subjects_drop) != subject) co_return;
    schoolLiveLevelSubjectClasses = std::move(answer);
    Filter_Lives_LevelsSubjects();
}

// Asks for the fixed subject "AoVivo", whose classes fill the upper list. There is no check for a
// changed subject after the wait, because the dropdown has no part in this request.
Routine Get_Lives::Get_SubjectsClasses_AoVivo() {
    const std::string subject = "AoVivo";
    const auto url = LiveUrl("/prod/school/live/level/subject/class", &subject);
    if (!url) co_return;
    Log("URL - " + *url);
    List<Getdata_db::SchoolLiveLevelSubjectClasses> answer;
    co_await GetList(services(), *url, "NOVO 2: ", answer);
    schoolLiveLevelSubjectClasses_AoVivo = std::move(answer);
    Populate_ClassicSRIA_AoVivo();
}

Routine Get_Lives::Get_Levels() {
    const std::string school = services().prefs->GetString("SchoolID_User");
    const std::string url = RestUrl(services(), "/prod/school/live/level/teacher", {{"schoolid", school}});
    List<Getdata_db::LevelsSchools> answer;
    co_await GetList(services(), url, "", answer);
    Log("Get Leves");
    levelsSchools = std::move(answer);
    // Saved before Populate_Levels, which reads the list back from the save file under the same
    // kind of key. The school is taken once, before the wait, so the key belongs to the school
    // that was asked about.
    SaveList(*services().saveFile, "LevelsSchools_" + school, levelsSchools);
    Populate_Levels();
}

void Get_Lives::Populate_DropSubjects(bool resetDrop, bool Update_AoVivo) {
    if (resetDrop && subjects_drop) {
        std::vector<std::string> titles;
        for (const auto& s : schoolLiveSubjects)
            if (s && s->subjectid != "AoVivo") titles.push_back(s->title.Str());
        subjects_drop->ClearOptions();
        subjects_drop->AddOptions(titles);
        // Set without notifying, since the listener would call this method again; the class
        // request is started below in any case.
        if (!titles.empty()) subjects_drop->SetValueWithoutNotify(0);
    }
    StopRoutine(classes_);
    classes_ = StartRoutine(Get_SubjectsClasses());
    if (Update_AoVivo) {
        StopRoutine(live_);
        live_ = StartRoutine(Get_SubjectsClasses_AoVivo());
    }
}

// Keeps the order of first appearance: the filters A, B, A, C leave A, B, C in listC.
void Get_Lives::SeeFilter(const std::string& filter) {
    if (filter.empty() || filter == " ") return;
    if (std::find(listC.begin(), listC.end(), filter) == listC.end()) listC.push_back(filter);
}

void Get_Lives::Filter_Lives_LevelsSubjects() {
    // The live answer can arrive before the recorded one and also leads here; until then there is
    // nothing to filter.
    if (schoolLiveLevelSubjectClasses.IsAbsent()) return;
    listC.clear();
    const std::string selected = SelectedText(subjects_drop);
    for (const auto& s : schoolLiveSubjects) {
        if (!s || s->title != selected) continue;
        for (const auto& c : schoolLiveLevelSubjectClasses)
            if (c && c->subjectid == s->subjectid && c->schoolid == s->schoolid) SeeFilter(c->filter.Str());
    }
    if (date_drop) {
        date_drop->ClearOptions();
        date_drop->AddOptions(listC);
        // The last range becomes the choice, so with three ranges the value is 2. The listener
        // stays silent, which is why the rows are filled by the call below.
        if (!listC.empty()) date_drop->SetValueWithoutNotify(int(listC.size()) - 1);
    }
    Populate_ClassicSRIA_Classes();
}

void Get_Lives::Populate_ClassicSRIA_Classes() {
    Custom_LevelID = PageLevel();
    ClassicSRIA_Classes* list = Lazy(classicSRIA_Classes, true);
    if (!list) return;
    list->Data.clear();
    if (date_drop && date_drop->OptionCount() > 0) {
        const std::string range = SelectedText(date_drop);
        int at = 0;
        for (const auto& c : schoolLiveLevelSubjectClasses) {
            // Counted before the filter, so a row carries its index in the whole answer and not
            // its row number. If only entries 0 and 2 match, the second row gets position 2.
            const int position = at++;
            if (!c || c->filter != range || c->schoolid != SchoolID || c->levelid != Custom_LevelID) continue;
            list->ChangeModelsAndReset(c->title.Str(), c->description.Str(), c->url.Str(), false, c->schoolid.Str(),
                                       c->levelid.Str(), c->subjectid.Str(), position, false, c->roomid.Str(),
                                       c->profileid.Str(), c->videotype.Str(), c->videoduration.Str(), c->thumb.Str());
        }
    }
    // Also called with no rows, so that those of the former choice disappear.
    list->ShowRows();
}

void Get_Lives::Populate_ClassicSRIA_AoVivo() {
    Custom_LevelID = PageLevel();
    if (ClassicSRIA_Lives* list = Lazy(classicSRIA_Lives, true)) {
        list->Data.clear();
        int at = 0;
        for (const auto& c : schoolLiveLevelSubjectClasses_AoVivo) {
            const int position = at++;
            if (!c || c->schoolid != SchoolID || c->levelid != Custom_LevelID) continue;
            list->ChangeModelsAndReset(Trim(c->title.Str()), Trim(c->description.Str()), c->url.Str(), true,
                                       c->schoolid.Str(), c->levelid.Str(), c->subjectid.Str(), position, true,
                                       Trim(c->roomid.Str()), c->profileid.Str(), c->videotype.Str(),
                                       c->videoduration.Str(), c->thumb.Str());
        }
        list->ShowRows();
    }
    // Refreshes the date ranges and recorded rows too, which puts the date choice back on its last
    // range.
    Filter_Lives_LevelsSubjects();
}

void Get_Lives::Call_ReloadClasses_Crd_UI_View() {
    ClassicSRIA_Classes* list = Lazy(classicSRIA_Classes, true);
    if (!list) return;
    // One loading card in place of the rows until the new subject's classes arrive.
    list->ShowLoadingCard();
    // After the frame that binds the row (a delay of 0 could run before the binding).
    Invoke(&Get_Lives::ShowLoadingPicture, 0.05);
}

void Get_Lives::ShowLoadingPicture() {
    ClassicSRIA_Classes* list = classicSRIA_Classes.get();
    // The classes may have arrived during the delay, and then row 0 is a real class whose picture
    // must not be replaced.
    if (!list || !list->ShowsLoadingCard()) return;
    if (auto* holder = list->GetItemViewsHolderIfVisible(0))
        if (Lives_Cards* card = holder->card(); card && card->cacheImage.user)
            card->cacheImage.user->SetPicture(spriteVideLoading);
}

void Get_Lives::Populate_Levels() {
    Services& s = services();
    const std::string key = "LevelsSchools_" + s.prefs->GetString("SchoolID_User");
    // The saved list replaces the one in memory; without a saved one, the list in memory is used.
    if (s.saveFile->Exists(key)) LoadList(*s.saveFile, key, levelsSchools);
    Object* strip = Content_Levels.get();
    if (!strip) return;
    RecordedYearPage* subjects = Lazy(getSubjectUser, true);
    GetLevel::FillStrip(*strip, levelsPrefab, levelsSchools, [&](GetLevel& tab) {
        tab.live = GetLevel::kLive;
        tab.subjectUser = subjects;
        tab.get_Lives = this;
    });
    if (ResizeContent* resizer = strip->GetComponent<ResizeContent>()) resizer->InvokeResize();
}

std::vector<GetLevel*> Get_Lives::Tabs() const { return GetLevel::TabsOf(Content_Levels.get()); }

void Get_Lives::Invoke_ShowInTabControl_Index() {
    if (!scroll_Levels) return;
    arr.clear();
    const std::vector<GetLevel*> tabs = Tabs();
    for (GetLevel* tab : tabs) {
        // arr is filled in step with tabs, so an index found in arr is valid for tabs. The tabs
        // are all deselected first, and they stay so when the year has no tab.
        arr.push_back(tab->levelid);
        tab->ShowSelected(false, LevelDesselected);
    }
    const auto it = std::find(arr.begin(), arr.end(), Custom_LevelID);
    if (it == arr.end()) {
        Log("Live classes: the school year " + Custom_LevelID + " has no tab");
        return;
    }
    Index = int(it - arr.begin());
    tabs[size_t(Index)]->ShowSelected(true, LevelSelected);
    ShowInTabControl(Index);
}

void Get_Lives::ShowInTabControl(int at) {
    const std::vector<GetLevel*> tabs = Tabs();
    if (!scroll_Levels || at < 0 || size_t(at) >= tabs.size()) return;
    // With one tab the strip stays at its start.
    if (tabs.size() < 2) {
        scroll_Levels->SetHorizontalNormalizedPosition(0);
        return;
    }
    const int sibling = tabs[size_t(at)]->gameObject()->siblingIndex();
    // Maps the first tab to 0 and the last to 1: among five tabs, sibling 2 gives 2 / 4 = 0.5. The
    // return above keeps the divisor at 1 or more, and the casts prevent an integer division.
    scroll_Levels->SetHorizontalNormalizedPosition(float(sibling) / float(tabs.size() - 1));
}
