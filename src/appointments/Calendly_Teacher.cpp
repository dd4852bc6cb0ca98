/*
 * Loads a teacher's appointments for the selected subject and turns them into cards.
 * Reload_Dropdown_Subjects takes the subject ids from the save file and has to run before the
 * first load, because without a selected subject Get ends at once. From there a load runs through
 * StartLoad, Get and Rebuild, with Which choosing the path, the stored list and the parents to
 * fill. schoolID and Current_SubjectID_Calendly tie these steps together: they form the request
 * and decide whether its answer is still wanted.
 */
#include "appointments/Calendly_Teacher.h"

#include "appointments/AppointmentText.h"
#include "appointments/Calendy_SchedulesCard.h"
#include "platform/json/Json.h"
#include "platform/runtime/Requests.h"
#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "platform/services/SaveFileRecords.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "shell/GoBack.h"
#include "shell/Screen_Controller.h"
#include "shell/StoredLogin.h"

namespace {
bool IsTeacher(const Component& c) {
    return c.services().prefs->GetString("ProfileType").find("Teacher") != std::string::npos;
}
constexpr const char* kNoneScheduled = "Você ainda nao tem nenhum agendamento marcado.";
constexpr const char* kNoHistory = "Você ainda nao tem nenhum histórico.";
}  // namespace

// A push marked as the student's is ignored here. The others reload only the main lists; the two
// see-all lists are requested when their pages are opened.
Calendly_Teacher::Calendly_Teacher() {
    HandlePushed(ws::kRefreshCalendly, [this](const PushedMessage& m) {
        if (!m.student) LoadOnStart();
    });
}

void Calendly_Teacher::Start() {
    Lazy(screen_Controller, true);
    Lazy(goBack, true);
    if (ui::Dropdown* dropdown = Dropdown()) {
        Ref<Calendly_Teacher> self(this);
        dropdown->AddListener([self](int) {
            if (self) self->Change_Subject_DropdownValue();
        });
    }
    Reload_Dropdown_Subjects();
    LoadOnStart();
}

// Accepts a dropdown on the holder itself or else on its first child. Null when the holder is
// missing or neither has one, so callers test the result.
ui::Dropdown* Calendly_Teacher::Dropdown() const {
    Object* holder = DropDown_ChangeSubjects.get();
    if (!holder) return nullptr;
    if (auto* own = holder->widgetAs<ui::Dropdown>()) return own;
    return holder->childCount() > 0 ? holder->child(0)->widgetAs<ui::Dropdown>() : nullptr;
}

std::string Calendly_Teacher::SelectedSubject() const {
    if (Current_SubjectID_Calendly < 0 || Current_SubjectID_Calendly >= static_cast<int>(SubjectID_Calendly.size()))
        return {};
    return SubjectID_Calendly[static_cast<size_t>(Current_SubjectID_Calendly)];
}

// The options and SubjectID_Calendly are filled in the same order, so the dropdown's value serves
// directly as an index into the vector. Both are cleared first, as a second call would otherwise
// append the subjects again.
void Calendly_Teacher::Reload_Dropdown_Subjects() {
    Prefs& prefs = *services().prefs;
    schoolID = prefs.GetString("SchoolID_User");
    SubjectID_Calendly.clear();
    Object* holder = DropDown_ChangeSubjects.get();
    if (holder) holder->SetActive(false);
    ui::Dropdown* dropdown = Dropdown();
    if (dropdown) dropdown->ClearOptions();

    SaveFile& save = *services().saveFile;
    if (save.Exists("CalendlySchoolSubjectTeacher"))
        LoadList(save, "CalendlySchoolSubjectTeacher", calendlySchoolSubjectTeachers);
    for (const auto& entry : calendlySchoolSubjectTeachers)
        if (entry && entry->schoolid == schoolID) SubjectID_Calendly.push_back(entry->subjectid.Str());
    if (dropdown) dropdown->AddOptions(SubjectID_Calendly);

    // A stored index that no longer fits (or never did) selects the first subject.
    const int stored = prefs.GetInt("Current_SubjectID_Calendly", 0);
    // The size is cast to int before 1 is subtracted, since an unsigned 0 - 1 would wrap to a huge
    // number. With three subjects a stored 3 exceeds 2 and becomes 0; with none the limit is -1,
    // so 0 is written too.
    if (stored < 0 || stored > static_cast<int>(SubjectID_Calendly.size()) - 1) prefs.SetInt("Current_SubjectID_Calendly", 0);
    if (holder) holder->SetActive(SubjectID_Calendly.size() >= 2);
    Current_SubjectID_Calendly = prefs.GetInt("Current_SubjectID_Calendly", 0);
    // Set without notifying, because the change listener would save the index again and start a
    // load.
    if (dropdown) dropdown->SetValueWithoutNotify(Current_SubjectID_Calendly);
}

// Calendly_Viewer also calls this for users who are not teachers, hence the early return. schoolID
// is read anew but SubjectID_Calendly is left alone: after a change of school
// Reload_Dropdown_Subjects has to run as well.
void Calendly_Teacher::LoadOnStart() {
    if (!IsTeacher(*this)) return;
    Prefs& prefs = *services().prefs;
    schoolID = prefs.GetString("SchoolID_User");
    schoolIdList = prefs.GetStringArray("SchoolID_List");
    StartLoad(Which::Main);
}

// The three lists have separate ListLoad entries, so a running main load does not hold back a
// see-all load.
void Calendly_Teacher::StartLoad(Which which) {
    ListLoad& load = load_[static_cast<int>(which)];
    if (load.Ask(*this)) load.routine = StartRoutine(Get(which));
}

// The index is stored before LoadOnStart, because Get takes the selection from
// Current_SubjectID_Calendly.
void Calendly_Teacher::Change_Subject_DropdownValue() {
    ui::Dropdown* dropdown = Dropdown();
    if (!dropdown || dropdown->Value() < 0) return;
    Prefs& prefs = *services().prefs;
    prefs.SetInt("Current_SubjectID_Calendly", dropdown->Value());
    prefs.Save();
    Current_SubjectID_Calendly = prefs.GetInt("Current_SubjectID_Calendly", 0);
    LoadOnStart();
}

void Calendly_Teacher::Open_Calendly_SeeAll() {
    StartLoad(Which::All);
    OpenListPage(*this, goBack, screen_Controller, &Actives_Pages::Page_Scheduled_Teacher_Classes,
                 &Actives_Pages::Page_Calendly_All);
}

void Calendly_Teacher::Open_Calendly_SeeAll_Historic() {
    StartLoad(Which::Historic);
    OpenListPage(*this, goBack, screen_Controller, &Actives_Pages::Page_Scheduled_Teacher_Classes,
                 &Actives_Pages::Page_Calendly_Historic_SeeAll);
}

Routine Calendly_Teacher::Get_CalendlySchoolidAndSubject() { return Get(Which::Main); }
Routine Calendly_Teacher::Get_CalendlySchoolidAndSubject_ALL() { return Get(Which::All); }
Routine Calendly_Teacher::Get_CalendlySchoolidAndSubject_Historic_SeeAll() { return Get(Which::Historic); }

Routine Calendly_Teacher::Get(Which which) {
    // Indexed by Which, so the order must match the enum: Main, All, Historic.
    static const char* const kPaths[] = {"/prod/calendly/subject", "/prod/calendly/subject/all/schedule",
                                         "/prod/calendly/subject/all/historic"};
    ListLoad& load = load_[static_cast<int>(which)];
    do {
        // Cleared before the selection is read: a reload asked for during the wait sets it again
        // and gets a further turn with the newer selection.
        load.again = false;
        const std::string subject = SelectedSubject();
        // A school without subjects that take appointments asks for nothing.
        if (subject.empty()) co_return;
        const std::string school = schoolID;
        const std::string url =
            RestUrl(services(), kPaths[static_cast<int>(which)], {{"schoolid", school}, {"subjectid", subject}});
        if (which == Which::Main) Log("Get Calendly: " + url);
        List<Getdata_db::CalendlySchoolidAndSubject> answer;
        co_await SendUntilRead(*services().http, ListRequest(url), "Get Calendly", ReadsPresentList(answer));
        // An answer for a school or subject no longer selected would show the wrong lists.
        if (school != schoolID || subject != SelectedSubject()) {
            Log("Get Calendly: answer for " + school + "/" + subject + " dropped, no longer selected");
            // In a do-while, continue goes to the test of load.again, so a dropped answer is
            // followed by a new request only if a reload was asked for meanwhile.
            // Change_Subject_DropdownValue does that for the main lists.
            continue;
        }
        if (which != Which::Historic) Log("Calendly API: " + std::to_string(answer.size()) + " appointments");
        appointments::SortByDate(answer);
        switch (which) {
        case Which::Main: calendlySchoolLevelSubject = std::move(answer); break;
        case Which::All: calendlySchoolLevelSubject_All = std::move(answer); break;
        case Which::Historic: calendlySchoolLevelSubject_historic_see_all = std::move(answer); break;
        }
        Rebuild(which);
    } while (load.again);
}

void Calendly_Teacher::Populate_CalendlyList() { Rebuild(Which::Main); }
void Calendly_Teacher::Populate_CalendlyList_All() { Rebuild(Which::All); }
void Calendly_Teacher::Populate_CalendlyList_Historic_SeeAll() { Rebuild(Which::Historic); }

// Works from the last stored answer, without a request. Filtering by the subject selected now
// keeps another subject's records out even when that answer is older than the selection.
void Calendly_Teacher::Rebuild(Which which) {
    const std::string subject = SelectedSubject();
    struct Target {
        Object* parent;
        const Template* prefab;
        CardList list;
        const char* log;
        const char* empty;
        int made = 0;
    };
    Screen_Controller* sc = Lazy(screen_Controller, true);
    Page* viewerPage = sc ? sc->actives_Pages.Page_CalendlyViewer : nullptr;
    const auto make = [&](Target& t, const Getdata_db::CalendlySchoolidAndSubject& r) {
        Calendy_SchedulesCard* card = NewAppointmentCard(engine(), *t.prefab, t.parent, t.list, viewerPage);
        // A card that could not be made is not counted, so a parent left without cards still gets
        // its placeholder.
        if (!card) return;
        card->Fill(r);
        ++t.made;
    };
    const auto finish = [&](Target& t) {
        if (t.made > 0 || !t.parent) return;
        Log(t.log);
        AddPlaceholder(engine(), Prefab_NoCalendly, t.parent, t.empty);
    };

    if (which == Which::Main) {
        Target upcoming{Content_Calendly.get(), &Prefab_Calendly, CardList::Upcoming, "Sheduled", kNoneScheduled};
        Target past{Content_HistoricCalendly.get(), &Prefab_HistoricCalendly, CardList::Past, "Complete", kNoHistory};
        ClearChildren(engine(), upcoming.parent);
        ClearChildren(engine(), past.parent);
        for (const auto& r : calendlySchoolLevelSubject) {
            if (!r || r->subjectid != subject) continue;
            // Records with another status get no card here. One Scheduled, one Completed and one
            // other record give each parent one card and no placeholder.
            if (r->status == "Scheduled") make(upcoming, *r);
            else if (r->status == "Completed") make(past, *r);
        }
        finish(upcoming);
        finish(past);
    } else if (which == Which::All) {
        Target all{Content_Calendly_All.get(), &Prefab_Calendly, CardList::All, "Sheduled", kNoneScheduled};
        ClearChildren(engine(), all.parent);
        for (const auto& r : calendlySchoolLevelSubject_All)
            if (r && r->subjectid == subject) make(all, *r);
        finish(all);
    } else {
        Target history{Content_HistoricCalendly_Historic_SeeAll.get(), &Prefab_HistoricCalendly, CardList::History,
                       "Complete", kNoHistory};
        ClearChildren(engine(), history.parent);
        for (const auto& r : calendlySchoolLevelSubject_historic_see_all)
            if (r && r->subjectid == subject && r->status == "Completed") make(history, *r);
        finish(history);
    }
}
