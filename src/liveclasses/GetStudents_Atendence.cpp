#include "liveclasses/GetStudents_Atendence.h"

#include <exception>

#include "liveclasses/ClassicSRIA_Attendence.h"
#include "liveclasses/Confirmation.h"
#include "liveclasses/Lives_Cards.h"
#include "platform/runtime/Requests.h"
#include "platform/runtime/RetryPacer.h"
#include "platform/services/Dates.h"
#include "platform/services/DeviceClock.h"
#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "platform/services/SaveFileRecords.h"
#include "platform/ui/Image.h"
#include "shell/GoBack.h"
#include "shell/Screen_Controller.h"
#include "shell/StoredLogin.h"
#include "shell/TeacherAreaNavigation.h"
#include "ui/Dropdown_Keys.h"
#include "ui/Toast.h"

namespace {

constexpr const char* kAnotherTeacherSave = "Esta aula não é sua.\nDeseja Realmente salvar a chamada?";
constexpr const char* kBackQuestion = "Você fez alterações na lista de chamada, gostaria de salvar antes de sair?";
constexpr const char* kTokenQuestion =
    "Você já tem um token gerado, se gerar outro, o antigo será invalidado. \nDeseja continuar?";
constexpr const char* kTokenNoAnswer = "Sem resposta do servidor. Tente gerar o código novamente.";
const ui::Color kRed = ui::Color32(220, 53, 69, 255);

void Show(const Ref<Object>& o, bool on) {
    if (Object* obj = o.get()) obj->SetActive(on);
}

// The text of a panel: its own widget or its first child's.
ui::Label* LabelOf(const Ref<Object>& o) {
    Object* obj = o.get();
    if (!obj) return nullptr;
    if (auto* own = obj->widgetAs<ui::Label>()) return own;
    for (Object* child : obj->children())
        if (auto* l = child->widgetAs<ui::Label>()) return l;
    return nullptr;
}

void ShowNotice(const Ref<Object>& panel, bool on, const char* text) {
    Show(panel, on);
    if (on)
        if (ui::Label* l = LabelOf(panel)) l->SetText(text);
}

void SetText(const QPointer<ui::Label>& l, std::string_view text) {
    if (l) l->SetText(text);
}

bool IsBlank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// A JSON exchange that fails once the back end falls silent (or takes too long in all), so that
// a hang is asked again like any failure.
HttpRequest DeadlinedJson(const char* method, std::string url, std::string body = {}) {
    HttpRequest r;
    r.method = method;
    r.url = std::move(url);
    r.body = std::move(body);
    r.headers = JsonHeaders();
    return WithAnswerDeadlines(std::move(r));
}

std::string Caption(const char* word, size_t count) {
    return count == 0 ? std::string(word) : std::string(word) + " (" + std::to_string(count) + ")";
}

}  // namespace

CalendarSlot SplitCalendarEntry(const Getdata_db::ClassCalendarBySchoolidLevelidSubjectid& e, const QDateTime& now,
                                const std::string& userID) {
    if (e.isattendanceopen != "true") return CalendarSlot::Historic;
    const auto when = ParseServerDateTime(e.date.Str());
    if (when && when->date() == now.date() && e.teacherid == userID) return CalendarSlot::Today;
    return CalendarSlot::Next;
}

// ---- Set-up ---------------------------------------------------------------------------------

GetStudents_Atendence::GetStudents_Atendence() {
    HandlePushed(ws::kClassAttendanceByToken, [this](const PushedMessage& m) {
        ws::Receive_Token token;
        if (ReadPushed(m.text, token, nullptr))
            ApplyPushedConfirmation(token.class_attendance_token.Str(), token.class_attendance_userid.Str());
    });
}

void GetStudents_Atendence::Start() {
    Lazy(classicSRIA_Attendence_Today, true);
    Lazy(classicSRIA_Attendence_Nexts, true);
    Lazy(classicSRIA_Attendence_Historics, true);
    Lazy(classicSRIA_Attendence_Historics_SeeAll, true);
    Lazy(classicSRIA_Attendence_ToggleStudents, true);
    Lazy(classicSRIA_Attendence_ToggleToken, true);
    Lazy(goBack, true);
    Lazy(screen_Controller, true);
    Lazy(confirmation, true);
    Lazy(toast, true);
    Lazy(professorArea, true);
    if (Object* drop = dp_SubjectsTeacher.get(); drop && !drop->GetComponent<Dropdown_Keys>())
        drop->AddComponent<Dropdown_Keys>();

    Ref<GetStudents_Atendence> self(this);
    const auto bind = [&](const Ref<Object>& o, void (GetStudents_Atendence::*fn)()) {
        if (Object* obj = o.get())
            if (auto* b = obj->widgetAs<ui::Button>())
                b->SetListener([self, fn] {
                    if (self) (self.get()->*fn)();
                });
    };
    bind(bntSendListPresenceAndNotPresence, &GetStudents_Atendence::SendPresentList_Confirmation);
    bind(bnt_SendChamada_FakeButton, &GetStudents_Atendence::SendPresentList_Confirmation);
    if (Object* obj = bntGenerateToken.get())
        if (auto* b = obj->widgetAs<ui::Button>())
            b->SetListener([self] {
                if (self) self->Token_Confirmation(self->Token_Generated);
            });
    if (toggle_SelectAll_Students)
        toggle_SelectAll_Students->AddListener([self](bool) {
            if (self) self->Select_AllToggles_Students();
        });
    if (bnt_HistoricSeeAll)
        bnt_HistoricSeeAll->SetListener([self] {
            if (self) self->GetTeacherSubjectsAttendence_Historic_SeeAll();
        });
    if (Object* drop = dp_SubjectsTeacher.get())
        if (auto* d = drop->widgetAs<ui::Dropdown>())
            d->AddListener([self](int) {
                if (self) self->Update_TeacherAttendence_Subjects_By_Dropdown();
            });
    if (dp_FilterMonth_HistoricSeeAll)
        dp_FilterMonth_HistoricSeeAll->AddListener([self](int) {
            if (self) self->Populate_TeacherSubjectsAttendence_Historic_SeeAll(false);
        });
    SendStoredPending();
}

RollCallListSource::Lists GetStudents_Atendence::RollCallLists() {
    return {&todayList, &nextList, &historicList, &userAttendanceLists, &useridPresentOnlineList.View()};
}

Toast* GetStudents_Atendence::Notices() { return Lazy(toast, true); }

Dropdown_Keys* GetStudents_Atendence::SubjectKeys() const {
    Object* drop = dp_SubjectsTeacher.get();
    return drop ? drop->GetComponent<Dropdown_Keys>() : nullptr;
}

std::optional<std::string> GetStudents_Atendence::SelectedSubjectKey() const {
    Dropdown_Keys* keys = SubjectKeys();
    return keys ? keys->SelectedKey() : std::nullopt;
}

// ---- Calendar -------------------------------------------------------------------------------

void GetStudents_Atendence::OpenRoom(std::string school, std::string level, std::string room, std::string teacher) {
    levelID = std::move(level);
    subjectID.clear();
    schoolID = std::move(school);
    roomID = std::move(room);
    teacherid = std::move(teacher);
    schoolid_levelid_subjectid_date.clear();
    date.clear();
    formatedStartDate.clear();
    formatedEndDate.clear();
    formatedHour.clear();
    TokenInUse.clear();
    Token_Generated = false;
    useridPresentList.Clear();
    useridNotPresentList.Clear();
    useridPresentOnlineList.Clear();
    StopRoutine(studentsLoad_);
    StopCodeRequest();
}

void GetStudents_Atendence::StopCodeRequest() {
    if (!IsRoutineRunning(tokenLoad_)) return;
    StopRoutine(tokenLoad_);
    // The stopped request no longer answers, so its busy looks are undone here.
    tokenAsking_ = false;
    CodeButtonLook(false);
    RefreshOverlay();
}

void GetStudents_Atendence::Get_TeacherAttendence_Subjects(std::string school, std::string level, std::string room,
                                                           std::string user) {
    StopRoutine(subjectsLoad_);
    subjectsLoad_ = StartRoutine(Get_TeacherSubjectsAttendence(std::move(school), std::move(level), std::move(room),
                                                               std::move(user)));
}

Routine GetStudents_Atendence::Get_TeacherSubjectsAttendence(std::string school, std::string level, std::string room,
                                                             std::string user) {
    const std::string url = RestUrl(services(), "/prod/school/level/subject/class",
                                    {{"schoolid", school}, {"levelid", level}, {"roomid", room}, {"userid", user}});
    List<Getdata_db::ClassSubjectTeacherBySchoolidLevelidRoomid> answer;
    co_await GetUntilRead(*services().http, url, "Roll call subjects", ReadsInto(answer));
    // The answer of a room left meanwhile is not this room's.
    if (school != schoolID || level != levelID || room != roomID) co_return;
    classSubjectTeacherBySchoolidLevelidRoomid = std::move(answer);
    Populate_TeacherAttendence_Subjects();
}

void GetStudents_Atendence::Populate_TeacherAttendence_Subjects() {
    std::vector<DropOptions> options;
    for (const auto& s : classSubjectTeacherBySchoolidLevelidRoomid)
        if (s) options.push_back({s->subjectid.Str(), s->title.Str()});
    if (Dropdown_Keys* keys = SubjectKeys()) keys->SetOptions(std::move(options));
    if (auto key = SelectedSubjectKey()) GetTeacherSubjectsAttendence(*key);
}

void GetStudents_Atendence::SimulateLoading_Today_Next_Historic() {
    const auto loading = [](auto* adapter) {
        if (!adapter) return;
        adapter->Data.resize(adapter->Data.empty() ? 0 : 1);
        if (!adapter->Data.empty()) {
            adapter->Data[0].date = "Carregando...";
            adapter->Data[0].enddate.clear();
            adapter->Data[0].isLast = true;
        }
        adapter->ShowRows();
    };
    loading(Lazy(classicSRIA_Attendence_Today, true));
    loading(Lazy(classicSRIA_Attendence_Nexts, true));
    loading(Lazy(classicSRIA_Attendence_Historics, true));
}

void GetStudents_Atendence::GetTeacherSubjectsAttendence(std::string subjectid_Drop) {
    StopRoutine(calendarLoad_);
    calendarLoad_ = StartRoutine(Get_ClassesCalendarSchoolIdLevelIdSubjectId(std::move(subjectid_Drop)));
}

void GetStudents_Atendence::Update_TeacherAttendence_Subjects_By_Dropdown() {
    if (auto key = SelectedSubjectKey()) GetTeacherSubjectsAttendence(*key);
}

Routine GetStudents_Atendence::Get_ClassesCalendarSchoolIdLevelIdSubjectId(std::string subject) {
    const std::string school = schoolID, level = levelID, room = roomID;
    const std::string url =
        RestUrl(services(), "/prod/school/level/subject/class/calendar",
                {{"schoolid", school}, {"levelid", level}, {"subjectid", subject}, {"roomid", room},
                 {"userid", services().prefs->GetString("UserID")}});
    List<Getdata_db::ClassCalendarBySchoolidLevelidSubjectid> answer;
    co_await GetUntilRead(*services().http, url, "Roll call calendar", ReadsInto(answer));
    // Another room or subject since: the answer would fill the wrong lists.
    if (school != schoolID || level != levelID || room != roomID || SelectedSubjectKey() != subject) {
        Log("Roll call calendar: answer for " + subject + " dropped, no longer selected");
        co_return;
    }
    classCalendarBySchoolidLevelidSubjectid = std::move(answer);
    Populate_TeacherSubjectsAttendence();
}

void GetStudents_Atendence::Populate_TeacherSubjectsAttendence() {
    const QDateTime now = services().clock->Now();
    const std::string user = services().prefs->GetString("UserID");
    todayList = ClassCalendarList::Empty();
    nextList = ClassCalendarList::Empty();
    historicList = ClassCalendarList::Empty();
    for (const auto& e : classCalendarBySchoolidLevelidSubjectid) {
        if (!e) continue;
        switch (SplitCalendarEntry(*e, now, user)) {
        case CalendarSlot::Today: todayList.push_back(e); break;
        case CalendarSlot::Next: nextList.push_back(e); break;
        case CalendarSlot::Historic: historicList.push_back(e); break;
        }
    }
    if (auto* a = Lazy(classicSRIA_Attendence_Today, true)) a->ChangeModelsAndReset(int(todayList.size()));
    if (auto* a = Lazy(classicSRIA_Attendence_Nexts, true)) a->ChangeModelsAndReset(int(nextList.size()));
    if (auto* a = Lazy(classicSRIA_Attendence_Historics, true)) a->ChangeModelsAndReset(int(historicList.size()));
    ShowNotice(label_Today_WithoutContent, todayList.empty(), "Você não tem nenhuma chamada hoje");
    ShowNotice(label_Nexts_WithoutContent, nextList.empty(), "Você não tem nenhuma chamada agendada");
    ShowNotice(label_Historics_WithoutContent, historicList.empty(), "Você não tem nenhum histórico ainda");
}

void GetStudents_Atendence::GetTeacherSubjectsAttendence_Historic_SeeAll() {
    Dropdown_Keys* keys = SubjectKeys();
    ui::Dropdown* drop = keys ? keys->dropdown() : nullptr;
    Log("Clicou! " + (drop ? drop->OptionText(drop->Value()) : std::string()));
    // Through the teacher's doubt area when the scene has one, else the roll call's own.
    TeacherAreaNavigation* area = Lazy(professorArea, true);
    Screen_Controller* sc = area ? area->AreaScreenController() : nullptr;
    if (!sc) sc = Lazy(screen_Controller, true);
    GoBack* back = area ? area->AreaGoBack() : nullptr;
    if (!back) back = Lazy(goBack, true);
    if (back && sc) back->BackToPage.push_back(sc->actives_Pages.Page_SubjectsAttendences);
    if (auto key = SelectedSubjectKey()) {
        StopRoutine(historyLoad_);
        historyLoad_ = StartRoutine(Get_ClassesCalendarSchoolIdLevelIdSubjectId_Historic_SeeAll(*key));
    }
    if (sc) sc->NavigateToPage(sc->actives_Pages.Page_Presence_Historic_SeeAll);
}

Routine GetStudents_Atendence::Get_ClassesCalendarSchoolIdLevelIdSubjectId_Historic_SeeAll(std::string subject) {
    const std::string school = schoolID, level = levelID, room = roomID;
    const std::string url =
        RestUrl(services(), "/prod/school/level/subject/class/calendar/all/historic",
                {{"schoolid", school}, {"levelid", level}, {"subjectid", subject}, {"roomid", room},
                 {"userid", services().prefs->GetString("UserID")}});
    List<Getdata_db::ClassCalendarBySchoolidLevelidSubjectid> answer;
    // Each attempt starts on the loading card: the first here, the next ones from the failure
    // before them (the list is not rebuilt in the pause between).
    SimulateLoading_HistorySeeAll();
    co_await GetUntilRead(*services().http, url, "Roll call history", ReadsInto(answer), nullptr,
                          [self = Ref<GetStudents_Atendence>(this)](const std::string&) {
                              if (self) self->SimulateLoading_HistorySeeAll();
                          });
    if (school != schoolID || level != levelID || room != roomID || SelectedSubjectKey() != subject) co_return;
    classCalendarBySchoolidLevelidSubjectid_HistoricSeeAll = std::move(answer);
    Populate_TeacherSubjectsAttendence_Historic_SeeAll(true);
}

void GetStudents_Atendence::SimulateLoading_HistorySeeAll() {
    auto* a = Lazy(classicSRIA_Attendence_Historics_SeeAll, true);
    if (!a) return;
    a->Data.resize(a->Data.empty() ? 0 : 1);
    if (!a->Data.empty()) a->Data[0].date = "Carregando...", a->Data[0].enddate.clear();
    a->ChangeModelsAndReset(int(a->Data.size()));
}

void GetStudents_Atendence::Populate_TeacherSubjectsAttendence_Historic_SeeAll(bool cleanFilter) {
    historicList_SeeAll = ClassCalendarList::Empty();
    if (cleanFilter) {
        filters = List<Text>::Empty();
        if (dp_FilterMonth_HistoricSeeAll) dp_FilterMonth_HistoricSeeAll->ClearOptions();
    }
    for (const auto& e : classCalendarBySchoolidLevelidSubjectid_HistoricSeeAll) {
        if (!e || e->isattendanceopen != "false") continue;
        historicList_SeeAll.push_back(e);
        if (cleanFilter && std::find(filters.begin(), filters.end(), e->filter) == filters.end()) filters.push_back(e->filter);
    }
    if (cleanFilter && dp_FilterMonth_HistoricSeeAll) {
        std::vector<std::string> texts;
        for (const Text& f : filters) texts.push_back(f.Str());
        dp_FilterMonth_HistoricSeeAll->AddOptions(texts);
        if (!texts.empty()) dp_FilterMonth_HistoricSeeAll->SetValueWithoutNotify(0);
    }
    const std::string month =
        dp_FilterMonth_HistoricSeeAll ? dp_FilterMonth_HistoricSeeAll->OptionText(dp_FilterMonth_HistoricSeeAll->Value())
                                      : std::string();
    if (auto* a = Lazy(classicSRIA_Attendence_Historics_SeeAll, true)) {
        a->Data.clear();
        for (const auto& e : historicList_SeeAll)
            if (month.empty() || e->filter == month)
                a->Data.push_back(AttendenceCards::From(e, int(a->Data.size()), false));
        if (!a->Data.empty()) a->Data.back().isLast = true;
        a->ChangeModelsAndReset(int(a->Data.size()));
    }
    ShowNotice(label_Historics_SeeAll_WithoutContent, historicList_SeeAll.empty(), "Você não tem nenhum histórico ainda");
}

void GetStudents_Atendence::OpenClass(const OpenedClass& c) {
    useridPresentList.Clear();
    useridNotPresentList.Clear();
    useridPresentOnlineList.Clear();
    for (auto* l : {label_PresenceTab_1.data(), label_PresenceTab_2.data()})
        if (l) l->SetText("Presencial");
    for (auto* l : {label_OnlineTab_1.data(), label_OnlineTab_2.data()})
        if (l) l->SetText("Online");
    isMyAttendance = true;
    schoolid_levelid_subjectid_date = c.schoolid_levelid_subjectid_date;
    levelID = c.levelid;
    subjectID = c.subjectid;
    schoolID = c.schoolid;
    roomID = c.roomid;
    Prefs& prefs = *services().prefs;
    teacherid = prefs.GetString("UserID");
    date = c.realDateString;
    formatedStartDate = c.formatedStartDate;
    formatedEndDate = c.formatedEndDate;
    formatedHour = c.formatedHour;
    ShowSaveButtons(false);
    const std::string info = "Sala: " + c.subjectid + " - " + c.levelid + " (" + c.roomid + ")\nEscola: " +
                             prefs.GetString("Name_School") + "\nData: " + c.dateFormated_Full + " - " +
                             c.hourFormated_Full + "\nProfessor: " + c.teacherName;
    SetText(txt_RoomID_Info, info);
    SetText(txt_RoomID_Info_Online, info);
    CodeState(c.attendancetoken);
    // The overlay tells what is on its way for this class, not for the one open before.
    RefreshOverlay();
    if (c.teacherid == teacherid) {
        ContinueOpening(c.isHistoric_SeeAll, c.schoolid, c.levelid, c.subjectid, c.realDateString);
        return;
    }
    isMyAttendance = false;
    if (Confirmation* dialog = Lazy(confirmation, true))
        dialog->AnotherTeacherAttendance_Confirmation("Essa aula não é sua. \nDeseja realmente abrir a chamada?",
                                                      c.isHistoric_SeeAll, c.schoolid, c.levelid, c.subjectid,
                                                      c.realDateString);
}

void GetStudents_Atendence::CodeState(const std::string& token) {
    if (IsBlank(token)) {
        Show(Token_Panel, false);
        TokenInUse.clear();
        SetText(txtToken, "");
        Token_Generated = false;
    } else {
        Show(Token_Panel, true);
        SetText(txtToken, token);
        TokenInUse = token;
        Token_Generated = true;
    }
}

void GetStudents_Atendence::ContinueOpening(bool isHistoric_SeeAll, const std::string& school,
                                            const std::string& level, const std::string& subject,
                                            const std::string& realDateString) {
    // Switching select-all off here is no change of anyone's presence.
    if (toggle_SelectAll_Students) toggle_SelectAll_Students->SetIsOnWithoutNotify(false);
    Simulate_Loading_StudentsList();
    GetTeacherStudentsAtendence(school, level, subject, realDateString);
    Screen_Controller* sc = Lazy(screen_Controller, true);
    if (GoBack* back = Lazy(goBack, true); back && sc)
        back->BackToPage.push_back(isHistoric_SeeAll ? sc->actives_Pages.Page_Presence_Historic_SeeAll
                                                     : sc->actives_Pages.Page_SubjectsAttendences);
    presenceChanged = false;
    if (sc) sc->NavigateToPage(sc->actives_Pages.Page_StudentsAttendences);
}

// ---- Presence -------------------------------------------------------------------------------

void GetStudents_Atendence::GetTeacherStudentsAtendence(std::string school, std::string level, std::string subject,
                                                        std::string day) {
    // No class opened yet: nothing to ask for.
    if (day.empty()) return;
    StopRoutine(studentsLoad_);
    studentsLoad_ = StartRoutine(Get_StudentsAtendence(std::move(school), std::move(level), std::move(subject), std::move(day)));
}

Routine GetStudents_Atendence::Get_StudentsAtendence(std::string school, std::string level, std::string subject,
                                                     std::string day) {
    const std::string url =
        RestUrl(services(), "/prod/school/level/subject/class/attendance",
                {{"schoolid", school}, {"levelid", level}, {"subjectid", subject}, {"date", day}});
    Getdata_db::UserAttendanceList answer;
    co_await GetUntilRead(*services().http, url, "Roll call students", ReadsInto(answer));
    // Another class opened since: its lists are not this answer's.
    if (school != schoolID || level != levelID || subject != subjectID || day != date) {
        Log("Roll call students: answer for " + day + " dropped, another class is open");
        co_return;
    }
    userAttendanceLists = std::move(answer);
    Populate_TogglesAttendence();
}

void GetStudents_Atendence::Simulate_Loading_StudentsList() {
    auto* a = Lazy(classicSRIA_Attendence_ToggleStudents, true);
    if (!a) return;
    a->Data.resize(a->Data.empty() ? 0 : 1);
    if (!a->Data.empty()) {
        a->Data[0].studentUserID.clear();
        a->Data[0].studentfullname = "Carregando...";
        a->Data[0].ispresent = false;
        a->Data[0].isonlineattendence = false;
        a->Data[0].isLast = true;
    }
    a->ShowRows();
}

void GetStudents_Atendence::Populate_TogglesAttendence() {
    auto* a = Lazy(classicSRIA_Attendence_ToggleStudents, true);
    useridPresentOnlineList.Clear();
    try {
        if (a) a->Data.clear();
        const auto& entries = userAttendanceLists.userattendanceList;
        size_t lastInPerson = entries.size();
        // The last row shown: an entry without its student gets none.
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i] && entries[i]->studentInfo && entries[i]->isonlineattendance != "true") lastInPerson = i;
        for (size_t i = 0; i < entries.size(); ++i) {
            const auto& e = entries[i];
            if (!e || !e->studentInfo) continue;
            const std::string& id = e->studentInfo->userid.Str();
            if (e->isonlineattendance == "true") {
                useridPresentOnlineList.Add(id);
                continue;
            }
            const bool present = e->ispresent == "true";
            if (a) {
                AttendenceToggle::ExpandableAttendenceToggle m;
                m.studentUserID = id;
                m.studentfullname = e->studentInfo->fullname.Str();
                m.ispresent = present;
                m.isLast = i == lastInPerson;
                a->Data.push_back(std::move(m));
            }
            // A change made before a new answer of the same class stays.
            if (!useridPresentList.Contains(id) && !useridNotPresentList.Contains(id))
                (present ? useridPresentList : useridNotPresentList).Add(id);
        }
        if (a) a->ShowRows();
        const bool none = !a || a->Data.empty();
        ShowNotice(studentsPresents_SeeAll_WithoutContent, none, "Carregando...");
    } catch (const std::exception& ex) {
        Log(std::string("ALUNOS: ") + ex.what());
    }
    Show_PresenceCounter_UI();
    Delay_Populate_StudentsOnline_UI(0.25f);
}

void GetStudents_Atendence::Delay_Populate_StudentsOnline_UI(float time) {
    Invoke(&GetStudents_Atendence::Populate_StudentsOnline_UI, time);
}

void GetStudents_Atendence::Populate_StudentsOnline_UI() {
    if (auto* a = Lazy(classicSRIA_Attendence_ToggleToken, true)) a->ChangeModelsAndReset(int(useridPresentOnlineList.size()));
    Show_PresenceCounter_UI();
}

void GetStudents_Atendence::Remove_ToggleOfList_ByWebSocket(std::string userid) {
    if (auto* a = Lazy(classicSRIA_Attendence_ToggleStudents, true)) a->RemoveStudent(userid);
}

void GetStudents_Atendence::Show_PresenceCounter_UI() {
    const std::string present = Caption("Presencial", useridPresentList.size());
    const std::string online = Caption("Online", useridPresentOnlineList.size());
    SetText(label_PresenceTab_1, present);
    SetText(label_PresenceTab_2, present);
    SetText(label_OnlineTab_1, online);
    SetText(label_OnlineTab_2, online);
}

void GetStudents_Atendence::SetStudentPresent(const std::string& userid, bool present) {
    if (userid.empty()) return;
    if (present) {
        useridPresentList.Add(userid);
        useridNotPresentList.Remove(userid);
    } else {
        useridNotPresentList.Add(userid);
        useridPresentList.Remove(userid);
    }
    Show_PresenceCounter_UI();
}

void GetStudents_Atendence::ShowSaveButtons(bool real) {
    Show(bntSendListPresenceAndNotPresence, real);
    Show(bnt_SendChamada_FakeButton, !real);
}

void GetStudents_Atendence::Enable_BntSendLists() {
    ShowSaveButtons(true);
    presenceChanged = true;
}

void GetStudents_Atendence::Select_AllToggles_Students() {
    if (!toggle_SelectAll_Students) return;
    const bool on = toggle_SelectAll_Students->IsOn();
    auto* a = Lazy(classicSRIA_Attendence_ToggleStudents, true);
    if (!a) return;
    bool changed = false;
    for (auto& m : a->Data) {
        if (m.studentUserID.empty() || useridPresentOnlineList.Contains(m.studentUserID)) continue;
        if (useridPresentList.Contains(m.studentUserID) == on) continue;
        if (on) {
            useridPresentList.Add(m.studentUserID);
            useridNotPresentList.Remove(m.studentUserID);
        } else {
            useridNotPresentList.Add(m.studentUserID);
            useridPresentList.Remove(m.studentUserID);
        }
        changed = true;
    }
    if (!changed) return;
    Show_PresenceCounter_UI();
    Enable_BntSendLists();
    a->Refresh();
}

std::string GetStudents_Atendence::PresenceBody() const {
    Getdata_db::POSTschoollevelsubjectclassattendanceuser post;
    post.levelid = levelID;
    post.subjectid = subjectID;
    post.schoolid = schoolID;
    post.roomid = roomID;
    post.teacherid = teacherid;
    post.date = date;
    post.useridPresentList = useridPresentList.View();
    post.useridNotPresentList = useridNotPresentList.View();
    return json::Write(post);
}

void GetStudents_Atendence::SendPresentList_Confirmation() {
    if (isMyAttendance) return SendListPresenceAndNotPresence();
    if (Confirmation* dialog = Lazy(confirmation, true)) dialog->AnotherTeacherAttendance_Save_Confirmation(kAnotherTeacherSave);
}

void GetStudents_Atendence::SendListPresenceAndNotPresence() {
    if (date.empty()) return;
    const std::string key = schoolid_levelid_subjectid_date;
    const std::string banner = "Chamada do " + levelID + " - " + roomID + " do dia " + formatedStartDate + " foi enviada";
    std::string body = PresenceBody();
    presenceChanged = false;
    StartSave(key, std::move(body), banner);
    RefreshOverlay();
}

void GetStudents_Atendence::StartSave(const std::string& key, std::string body, std::string banner) {
    // A newer save of the same class supersedes one still being retried.
    if (auto it = saves_.find(key); it != saves_.end()) StopRoutine(it->second.routine);
    saves_[key].overlay = "Enviando chamada...";
    const RoutineId id = StartRoutine(Post_PresenceList(key, std::move(body), std::move(banner)));
    if (auto it = saves_.find(key); it != saves_.end()) it->second.routine = id;
}

void GetStudents_Atendence::EndSave(const std::string& key) {
    saves_.erase(key);
    RefreshOverlay();
}

bool GetStudents_Atendence::Saving(const std::string& key) const { return saves_.contains(key); }

void GetStudents_Atendence::RefreshOverlay() {
    // The overlay lives on the presence page, so it is seen there only; what it says follows the
    // open class: its code request, else its save. Another class's save goes on unseen.
    const std::string& open = schoolid_levelid_subjectid_date;
    if (tokenAsking_ && tokenKey_ == open) return ShowOverlay("Gerando token...");
    if (const auto it = saves_.find(open); !open.empty() && it != saves_.end()) return ShowOverlay(it->second.overlay);
    HideOverlay();
}

Routine GetStudents_Atendence::Post_PresenceList(std::string key, std::string body, std::string banner) {
    StorePending(key, body);
    const HttpRequest request =
        DeadlinedJson("POST", RestUrl(services(), "/prod/school/level/subject/class/attendance/user"), body);
    HttpReply reply;
    for (RetryPacer pacer;; co_await pacer.Pause()) {
        if (Object* o = bntSendListPresenceAndNotPresence.get())
            if (auto* b = o->widgetAs<ui::Button>()) b->SetText("SALVANDO...");
        reply = co_await services().http->Send(request);
        if (reply.Ok()) break;
        Log("Post PresenceList: " + reply.error);
        // 408 (timed out) and 429 (too many requests) pass; any other 4xx refuses for good.
        const bool passing = reply.status == 408 || reply.status == 429;
        if (reply.httpError && reply.status >= 400 && reply.status < 500 && !passing) {
            // Refused for good: the changes are still unsaved.
            DropPending(key);
            EndSave(key);
            if (Object* o = bntSendListPresenceAndNotPresence.get())
                if (auto* b = o->widgetAs<ui::Button>()) b->SetText("SALVAR CHAMADA");
            if (key == schoolid_levelid_subjectid_date) {
                presenceChanged = true;
                ShowSaveButtons(true);
            }
            if (Toast* t = Notices()) t->ShowToast("Não foi possível salvar a chamada", ToastOptions().Upper(true).Tint(kRed));
            co_return;
        }
        if (auto it = saves_.find(key); it != saves_.end()) it->second.overlay = "Sem conexão. Tentando enviar a chamada novamente...";
        RefreshOverlay();
    }
    Log("Post PresenceList: " + reply.text);
    DropPending(key);
    EndSave(key);
    if (!banner.empty())
        if (Toast* t = Notices()) t->ShowToast(banner, ToastOptions().Upper(true));
    if (key == schoolid_levelid_subjectid_date && !presenceChanged) ShowSaveButtons(false);
    if (Object* o = bntSendListPresenceAndNotPresence.get())
        if (auto* b = o->widgetAs<ui::Button>()) b->SetText("SALVAR CHAMADA");
    if (auto subject = SelectedSubjectKey()) GetTeacherSubjectsAttendence(*subject);
}

void GetStudents_Atendence::StorePending(const std::string& key, const std::string& body) {
    SaveFile* file = services().saveFile.get();
    if (!file) return;
    const std::string user = services().prefs->GetString("UserID");
    List<PendingAttendance> pending = List<PendingAttendance>::Empty();
    if (file->Exists(kPendingKey)) LoadList(*file, kPendingKey, pending);
    auto& items = pending.Items();
    std::erase_if(items, [&](const Shared<PendingAttendance>& p) { return !p || (p->userid == user && p->key == key); });
    auto entry = std::make_shared<PendingAttendance>();
    entry->userid = user;
    entry->key = key;
    entry->body = body;
    items.push_back(entry);
    SaveList(*file, kPendingKey, pending);
}

void GetStudents_Atendence::DropPending(const std::string& key) {
    SaveFile* file = services().saveFile.get();
    if (!file || !file->Exists(kPendingKey)) return;
    const std::string user = services().prefs->GetString("UserID");
    List<PendingAttendance> pending = List<PendingAttendance>::Empty();
    if (!LoadList(*file, kPendingKey, pending)) return;
    std::erase_if(pending.Items(), [&](const Shared<PendingAttendance>& p) { return !p || (p->userid == user && p->key == key); });
    SaveList(*file, kPendingKey, pending);
}

void GetStudents_Atendence::SendStoredPending() {
    SaveFile* file = services().saveFile.get();
    if (!file || !file->Exists(kPendingKey)) return;
    const std::string user = services().prefs->GetString("UserID");
    if (user.empty()) return;
    List<PendingAttendance> pending = List<PendingAttendance>::Empty();
    if (!LoadList(*file, kPendingKey, pending)) {
        Log("Pending_Attendance: unreadable, left as it is");
        return;
    }
    for (const auto& p : pending)
        if (p && p->userid == user) {
            Log("Pending_Attendance: sending the save of " + p->key.Str() + " again");
            StartSave(p->key.Str(), p->body.Str(), "");
        }
}

void GetStudents_Atendence::ShowOverlay(const std::string& text) {
    if (ui::Label* l = LabelOf(ScreenLoad_SendPresences)) l->SetText(text);
    Show(ScreenLoad_SendPresences, true);
}

void GetStudents_Atendence::HideOverlay() { Show(ScreenLoad_SendPresences, false); }

void GetStudents_Atendence::Back_Button() {
    Log(std::string("presenceChanged : ") + (presenceChanged ? "True" : "False"));
    if (presenceChanged) {
        if (Confirmation* dialog = Lazy(confirmation, true)) dialog->Back_Confirmation(kBackQuestion);
        return;
    }
    if (GoBack* back = Lazy(goBack, true)) back->Back_ToScene();
}

void GetStudents_Atendence::ApplyPushedConfirmation(const std::string& token, const std::string& userid) {
    if (TokenInUse.empty() || token != TokenInUse || userid.empty()) return;
    if (useridPresentOnlineList.Add(userid)) Populate_StudentsOnline_UI();
    useridPresentList.Remove(userid);
    useridNotPresentList.Remove(userid);
    Remove_ToggleOfList_ByWebSocket(userid);
    Show_PresenceCounter_UI();
}

void GetStudents_Atendence::ReloadAfterReconnect() {
    GetTeacherStudentsAtendence(schoolID, levelID, subjectID, date);
    try {
        if (auto key = SelectedSubjectKey()) GetTeacherSubjectsAttendence(*key);
    } catch (const std::exception& e) {
        Log(std::string("Lista chamadas nao pode completar o reload: ") + e.what());
    }
}

// ---- Code -----------------------------------------------------------------------------------

void GetStudents_Atendence::Token_Confirmation(bool Token_Generate) {
    if (Token_Generate) {
        if (Confirmation* dialog = Lazy(confirmation, true)) dialog->Token_Confirmation(kTokenQuestion);
        return;
    }
    Generate_Token();
}

void GetStudents_Atendence::Generate_Token() {
    if (date.empty()) return;
    // One code request at a time: a new press replaces a retry still waiting.
    StopRoutine(tokenLoad_);
    tokenAsking_ = false;
    tokenLoad_ = StartRoutine(Get_GenerateToken());
}

void GetStudents_Atendence::CodeButtonLook(bool busy) {
    Object* o = bntGenerateToken.get();
    if (!o) return;
    if (auto* b = o->widgetAs<ui::Button>()) b->SetInteractable(!busy);
    for (Object* child : o->children()) {
        if (auto* img = child->widgetAs<ui::Image>()) img->SetColor(ui::Color32(174, 199, 255, busy ? 50 : 10));
        if (auto* l = child->widgetAs<ui::Label>()) l->SetColor(ui::Color32(255, 255, 255, busy ? 50 : 255));
    }
}

Routine GetStudents_Atendence::Get_GenerateToken() {
    const std::string key = schoolid_levelid_subjectid_date;
    tokenKey_ = key;
    const HttpRequest request =
        DeadlinedJson("GET", RestUrl(services(), "/prod/school/level/subject/class/calendar/token",
                                     {{"schoolid", schoolID}, {"levelid", levelID}, {"subjectid", subjectID},
                                      {"date", date}, {"userid", services().prefs->GetString("UserID")}}));
    HttpReply reply;
    for (RetryPacer pacer;; co_await pacer.Pause()) {
        tokenAsking_ = true;
        RefreshOverlay();
        CodeButtonLook(true);
        reply = co_await services().http->Send(request);
        tokenAsking_ = false;
        if (reply.Ok()) break;
        Log("Get GenerateToken: " + reply.error);
        if (key == schoolid_levelid_subjectid_date) {
            SetText(txtToken, "Tente novamente");
            Show(Token_Panel, true);
            if (reply.timedOut)
                if (Toast* t = Notices()) t->ShowToast(kTokenNoAnswer, ToastOptions().Upper(true).Tint(kRed));
        }
        CodeButtonLook(false);
        RefreshOverlay();
    }
    const std::string code = reply.text;
    CodeButtonLook(false);
    for (const auto& e : classCalendarBySchoolidLevelidSubjectid)
        if (e && e->schoolid_levelid_subjectid_date == key) e->attendancetoken = code;
    // The open class takes its new code even when the calendar shown lacks it; a code that lands
    // after another class was opened only updates its own calendar entry.
    if (key == schoolid_levelid_subjectid_date) {
        SetText(txtToken, code);
        Show(Token_Panel, true);
        TokenInUse = code;
        Token_Generated = true;
    }
    Populate_TeacherSubjectsAttendence();
    RefreshOverlay();
    if (auto subject = SelectedSubjectKey()) GetTeacherSubjectsAttendence(*subject);
}

void GetStudents_Atendence::Send_TokenStudent(Getdata_db::Post_SendTokenGenerated postToken, Lives_Cards* card) {
    // One post per class: a new press for a class replaces that class's retry still waiting;
    // another class's post goes on, even from the same recycled row, until its own answer.
    std::string binding = card ? card->BindingKey() : std::string();
    std::string cls = card ? card->ClassKey() : std::string();
    if (const auto it = studentPosts_.find(cls); it != studentPosts_.end()) StopRoutine(it->second);
    const RoutineId id = StartRoutine(Post_SendToken(std::move(postToken), Ref<Lives_Cards>(card), std::move(binding)));
    if (IsRoutineRunning(id)) studentPosts_[std::move(cls)] = id;
}

void GetStudents_Atendence::UnlockUnlessSending(Lives_Cards& card) {
    // The row may show another class by now, whose own post keeps its lock.
    if (!studentPosts_.contains(card.ClassKey())) card.UnlockSend();
}

Routine GetStudents_Atendence::Post_SendToken(Getdata_db::Post_SendTokenGenerated postToken, Ref<Lives_Cards> card,
                                              std::string binding) {
    const HttpRequest request = DeadlinedJson(
        "POST", RestUrl(services(), "/prod/school/level/subject/class/attendance/user/token"), json::Write(postToken));
    const std::string cls = card ? card->ClassKey() : std::string();
    // The card is a recycled row: it is collapsed only while it still shows the class that sent;
    // the lock this post put on it is lifted either way (or a rebound row would stay locked),
    // unless the class it shows now has a post of its own on the way.
    const auto bound = [&]() -> Lives_Cards* {
        Lives_Cards* c = card.get();
        return c && c->BindingKey() == binding ? c : nullptr;
    };
    HttpReply reply;
    for (RetryPacer pacer;; co_await pacer.Pause()) {
        reply = co_await services().http->Send(request);
        if (reply.Ok()) break;
        Log("Post SendToken: " + reply.error);
        if (Lives_Cards* c = bound()) c->UnlockSend();
        else if (Lives_Cards* c = card.get()) UnlockUnlessSending(*c);
    }
    const std::string& answer = reply.text;
    Toast* t = Notices();
    if (answer == "token not found") {
        if (t) t->ShowToast("Código de chamada inválido", ToastOptions().Upper(true).Tint(kRed));
    } else if (answer == "attendance not open") {
        if (t) t->ShowToast("Esta chamada ja foi encerrada", ToastOptions().Upper(true).Tint(kRed));
    } else if (answer == "OK") {
        if (t) t->ShowToast("Código de chamada enviado com sucesso", ToastOptions().Upper(true));
        if (Lives_Cards* c = bound()) c->Collapse();
    }
    studentPosts_.erase(cls);
    if (Lives_Cards* c = bound()) c->UnlockSend();
    else if (Lives_Cards* c = card.get()) UnlockUnlessSending(*c);
}
