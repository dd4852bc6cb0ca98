#include "content/GetSubjectUser.h"

#include <algorithm>

#include "content/Card_Task.h"
#include "content/Get_Notes.h"
#include "content/PendingNotes.h"
#include "content/PageChoices.h"
#include "platform/runtime/Requests.h"
#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "platform/services/SaveFileRecords.h"
#include "shell/StoredLogin.h"
#include "ui/ResizeContent.h"

using pagechoices::ForEachClass;
using pagechoices::OptionFor;

namespace {
void ResizeOf(Object* o) {
    if (!o) return;
    if (auto* resize = o->GetComponent<ResizeContent>()) resize->InvokeResize();
}
}  // namespace

Getdata_db::AllSchoolUser GetSubjectUser::EmptyProgress() {
    Getdata_db::AllSchoolUser user;
    user.schoollevelsubjectseasonclassuserList = List<Getdata_db::SchoolLevelSubjectSeasonClassUser>::Empty();
    user.schoollevelsubjectseasonclassusernoteList = List<Getdata_db::Notes_Subjects>::Empty();
    return user;
}

void GetSubjectUser::Start() {
    Prefs& prefs = *services().prefs;
    SchoolID = prefs.GetString("SchoolID_User");
    My_LevelID = prefs.GetString("LevelID");
    Custom_LevelID = prefs.GetString("Custom_LevelID", My_LevelID);
    UserID = prefs.GetString("UserID");
    Lazy(get_Notes, true);
    BindDropdowns();
    Load_Start();
}

void GetSubjectUser::BindDropdowns() {
    if (bound_) return;
    bound_ = true;
    Ref<GetSubjectUser> self(this);
    if (classes_subjects)
        classes_subjects->AddListener([self](int) {
            if (self) self->Populate_Subjects_User();
        });
    if (classes_Seasons)
        classes_Seasons->AddListener([self](int) {
            if (self) self->Create_Cards();
        });
}

void GetSubjectUser::Load_Start() {
    Prefs& prefs = *services().prefs;
    SchoolID = prefs.GetString("SchoolID_User");
    My_LevelID = prefs.GetString("LevelID");
    Custom_LevelID = prefs.GetString("Custom_LevelID", My_LevelID);
    if (UserID.empty()) UserID = prefs.GetString("UserID");
    // Only the latest download counts: an older one still on its way is ended here.
    if (download_ && IsRoutineRunning(download_)) StopRoutine(download_);
    download_ = StartRoutine(Get_AllSchoolUser_Video(SchoolID, UserID, ++downloads_));
    if (services().saveFile->Exists(TreeDocument(SchoolID))) Get_AllSchool_Cache();
}

// The answer belongs to the school and user it was asked for: it is saved under that school,
// and shown only while that school is still the current one and no newer download was started.
Routine GetSubjectUser::Get_AllSchoolUser_Video(std::string schoolid, std::string userid, int generation) {
    const std::string url = RestUrl(services(), kProgressPath, {{"schoolid", schoolid}, {"userid", userid}});
    Getdata_db::AllSchoolUser progress;
    co_await GetUntilRead(*services().http, url, "Class progress", ReadsInto(progress));
    SaveRecord(*services().saveFile, ProgressDocument(schoolid), progress);
    const bool current =
        generation == downloads_ && schoolid == services().prefs->GetString("SchoolID_User") && userid == UserID;
    if (!current) {
        Log("class progress of " + schoolid + " arrived after a newer reload; saved, not shown");
        co_return;
    }
    allSchoolUser = progress;
    Populate_Classes();
}

void GetSubjectUser::Get_AllSchool_Cache() {
    // A school or child switch may have changed both since the last reload.
    SchoolID = services().prefs->GetString("SchoolID_User");
    My_LevelID = services().prefs->GetString("LevelID");
    SaveFile& save = *services().saveFile;
    if (!save.Exists(TreeDocument(SchoolID))) return;
    List<Getdata_db::AllSchool> tree;
    if (!LoadList(save, TreeDocument(SchoolID), tree)) return;
    getallschool = tree;
    Get_AllSchoolUser_Note_Videos_Cache();
    Populate_Levels();
    Populate_Classes();
}

void GetSubjectUser::Get_AllSchoolUser_Note_Videos_Cache() {
    Getdata_db::AllSchoolUser stored;
    if (LoadRecord(*services().saveFile, ProgressDocument(SchoolID), stored)) allSchoolUser = stored;
}

// ---- Tabs ----------------------------------------------------------------------------------

void GetSubjectUser::Populate_Levels() {
    Object* strip = Content_Levels.get();
    if (!strip) return;
    GetLevel::FillStrip(*strip, levelsPrefab, getallschool, [this](GetLevel& tab) {
        tab.live.clear();
        tab.subjectUser = this;
    });
    ResizeOf(strip);
}

std::vector<GetLevel*> GetSubjectUser::Tabs() const { return GetLevel::TabsOf(Content_Levels.get()); }

void GetSubjectUser::ShowInTabControl_Index(const std::string& /*index*/) {
    Invoke(&GetSubjectUser::Invoke_ShowInTabControl_Index, 0.5);
}

void GetSubjectUser::Invoke_ShowInTabControl_Index() {
    arr.clear();
    const std::vector<GetLevel*> tabs = Tabs();
    for (GetLevel* tab : tabs) {
        arr.push_back(tab->levelid);
        tab->ShowSelected(false, LevelDesselected);
    }
    auto it = std::find(arr.begin(), arr.end(), Custom_LevelID);
    if (it == arr.end()) {
        Custom_LevelID = services().prefs->GetString("LevelID");
        it = std::find(arr.begin(), arr.end(), Custom_LevelID);
    }
    if (it == arr.end()) return;   // neither year is among the tabs: every tab stays deselected
    Index = static_cast<int>(it - arr.begin());
    tabs[static_cast<size_t>(Index)]->ShowSelected(true, LevelSelected);
    ShowInTabControl(Index);
}

void GetSubjectUser::ShowInTabControl(int index) {
    const std::vector<GetLevel*> tabs = Tabs();
    if (!scroll_Levels || index < 0 || static_cast<size_t>(index) >= tabs.size()) return;
    if (tabs.size() < 2) {
        scroll_Levels->SetHorizontalNormalizedPosition(0);
        return;
    }
    const int sibling = tabs[static_cast<size_t>(index)]->gameObject()->siblingIndex();
    scroll_Levels->SetHorizontalNormalizedPosition(static_cast<float>(sibling) / static_cast<float>(tabs.size() - 1));
}

// ---- Subjects, seasons and cards -----------------------------------------------------------

void GetSubjectUser::Populate_Classes() {
    if (classes_subjects) classes_subjects->ClearOptions();
    if (classes_Seasons) classes_Seasons->ClearOptions();
    Custom_LevelID = services().prefs->GetString("Custom_LevelID", My_LevelID);

    // A year the tree does not hold shows nothing rather than another school's subjects.
    Shared<Getdata_db::AllSchool> year;
    for (const auto& y : getallschool)
        if (y && y->levelid == Custom_LevelID) year = y;
    levelsClasses = year ? year->schoollevelsubjects : List<Getdata_db::SchoolLevelSubjects>::Empty();

    Update_LevelClasses();

    if (classes_subjects) {
        std::vector<std::string> titles;
        for (const auto& subject : levelsClasses)
            if (subject) titles.push_back(subject->title.Str());
        classes_subjects->AddOptions(titles);
        classes_subjects->SetValueWithoutNotify(OptionFor(*classes_subjects, services().prefs->GetString("Custom_Subject")));
    }
    PopulateNotes();
    Populate_Subjects_User();
}

// A record is a class's when school, subject, season, class, school year and user all match;
// the last such record in the list wins, and a class without one keeps the one it had.
void GetSubjectUser::Update_LevelClasses() {
    ForEachClass(levelsClasses, [&](const Getdata_db::SchoolLevelSubjects& subject, const auto& c) {
        for (const auto& r : allSchoolUser.schoollevelsubjectseasonclassuserList)
            if (r && r->schoolid == c->schoolid && r->seasonid == c->seasonid && r->classid == c->classid &&
                r->subjectid == c->subjectid && r->levelid == subject.levelid && r->userid == UserID)
                c->schoollevelsubjectseasonclassuser = r;
    });
}

void GetSubjectUser::ClearNotesBeforeAdd() {
    ForEachClass(levelsClasses, [](const auto&, const auto& c) { c->notes = List<Getdata_db::Notes_Subjects>::Empty(); });
}

void GetSubjectUser::PopulateNotes() {
    ClearNotesBeforeAdd();
    // Notes not yet on the back end stay listed, whatever the last download said.
    pendingnotes::MergeInto(allSchoolUser, pendingnotes::Load(*services().saveFile), UserID, SchoolID);
    ForEachClass(levelsClasses, [&](const Getdata_db::SchoolLevelSubjects& subject, const auto& c) {
        for (const auto& n : allSchoolUser.schoollevelsubjectseasonclassusernoteList)
            if (n && n->schoolid == c->schoolid && n->seasonid == c->seasonid && n->classid == c->classid &&
                n->subjectid == c->subjectid && n->levelid == subject.levelid && n->userid == UserID)
                c->notes.push_back(n);
    });
}

Shared<Getdata_db::SchoolLevelSubjects> GetSubjectUser::SelectedSubject() const {
    if (!classes_subjects) return nullptr;
    const int i = classes_subjects->Value();
    if (i < 0 || static_cast<size_t>(i) >= levelsClasses.size()) return nullptr;
    return levelsClasses[static_cast<size_t>(i)];
}

Shared<Getdata_db::SchoolLevelSubjectSeasons> GetSubjectUser::SelectedSeason() const {
    const auto subject = SelectedSubject();
    if (!subject || !classes_Seasons) return nullptr;
    const int i = classes_Seasons->Value();
    if (i < 0 || static_cast<size_t>(i) >= subject->schoollevelsubjectseasons.size()) return nullptr;
    return subject->schoollevelsubjectseasons[static_cast<size_t>(i)];
}

void GetSubjectUser::Populate_Subjects_User() {
    const auto subject = SelectedSubject();
    if (!subject) {
        Create_Cards();
        return;
    }
    Prefs& prefs = *services().prefs;
    prefs.SetString("Custom_Subject", subject->title.Str());
    if (classes_Seasons) {
        const std::string current = classes_Seasons->OptionText(classes_Seasons->Value());
        std::vector<std::string> titles;
        for (const auto& season : subject->schoollevelsubjectseasons)
            if (season) titles.push_back(season->title.Str());
        classes_Seasons->ClearOptions();
        classes_Seasons->AddOptions(titles);
        classes_Seasons->SetValueWithoutNotify(OptionFor(*classes_Seasons, prefs.GetString("Custom_Season", current)));
    }
    prefs.Save();
    Create_Cards();
}

void GetSubjectUser::Create_Cards() {
    const auto season = SelectedSeason();
    if (season) {
        services().prefs->SetString("Custom_Season", season->title.Str());
        services().prefs->Save();
    }
    Object* list = Content_Classes.get();
    if (!list) return;
    const std::vector<Object*> children = list->children();
    for (size_t i = kFixedClassChildren; i < children.size(); ++i) engine().Destroy(children[i]);
    if (!season) {
        ResizeOf(list);
        return;
    }
    int number = 0;
    for (const auto& c : season->schoollevelsubjectseasonclasses) {
        if (!c) continue;
        Object* o = engine().Instantiate(classesPrefab, *list);
        Card_Task* card = o ? o->GetComponent<Card_Task>() : nullptr;
        if (!card) continue;
        ++number;
        if (card->txtTitle) card->txtTitle->SetText(std::to_string(number) + ". " + c->title.Str());
        if (card->txtDescription) card->txtDescription->SetText(c->description.Str());
        if (card->timeWatched) card->timeWatched->SetText(c->videoduration.Str());
        card->urlCourse = c->url.Str();
        card->cacheImage.ImageLoader_Cache(*this, c->thumb.Str());
        card->HasTask = pagechoices::HasText(c->exerciseshortmessage.Str());
        card->exercises = c->exercises;
        card->isClasses = true;
        card->Convert_TimeToMS(c->videoduration.Str());
        card->durationVideo = card->totalMilliseconds;
        card->ClassID = c->classid.Str();
        card->LevelID = c->levelid.Str();
        card->SeasonID = c->seasonid.Str();
        card->SubjectID = c->subjectid.Str();
        card->SchoolID = c->schoolid.Str();
        card->UserID = UserID;
        const auto& record = c->schoollevelsubjectseasonclassuser;
        if (record) card->GetWatchedTime(record->videowatched, record->videostatus);
        card->hasTaskNote = !c->notes.empty();
        if (card->bnt_Class) {
            Ref<Card_Task> cardRef(card);
            card->bnt_Class->SetListener([cardRef] {
                if (cardRef) cardRef->WatchCourse_Video();
            });
        }
    }
    ResizeOf(list);
}

void GetSubjectUser::Populate_Notes(const std::string& schoolid, const std::string& levelid,
                                    const std::string& subjectid, const std::string& classid,
                                    const std::string& seasonid) {
    Get_Notes* notes = Lazy(get_Notes, true);
    Object* content = Content_CounterNotes ? Content_CounterNotes.get() : notes ? notes->Content_CounterNotes.get() : nullptr;
    if (content)
        for (Object* child : content->children()) engine().Destroy(child);
    if (!notes) return;
    notes->isClasses = true;
    notes->isCourses = false;
    const std::string userid = services().prefs->GetString("UserID");
    ForEachClass(levelsClasses, [&](const auto&, const auto& c) {
        if (c->schoolid != schoolid || c->levelid != levelid || c->subjectid != subjectid || c->classid != classid ||
            c->seasonid != seasonid)
            return;
        for (const auto& n : c->notes) {
            if (!n) continue;
            Notes_Cards* card = notes->MakeCard(n->noteid.Str(), n->message.Str());
            if (!card) continue;
            card->schoolid = schoolid;
            card->levelid = levelid;
            card->subjectid = subjectid;
            card->classid = classid;
            card->seasonid = seasonid;
            card->userid = userid;
        }
    });
    notes->MarkPendingCards();
    notes->ResizeNotes();
}
