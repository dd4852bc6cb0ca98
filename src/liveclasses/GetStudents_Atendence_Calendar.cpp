/*
 * Loads a room's subjects, then the selected subject's calendar, and spreads the entries over the
 * today, next and historic lists; a separate request fills the history page, filtered by month.
 * Each load stops its predecessor, and after its wait compares the room, and for calendars the
 * subject too, with the current ones before it stores anything. Populate methods work from the
 * stored answer alone, so they can run again without a request. OpenClass takes over a card's
 * values and, for the user's own class, goes straight on to ContinueOpening; another teacher's
 * class goes through the dialog first.
 */
#include "liveclasses/GetStudents_Atendence.h"

// The roll call's calendar: the room's subjects, the class calendar split into today, next and
// history, the history page by month, and opening a class.
#include "liveclasses/ClassicSRIA_Attendence.h"
#include "liveclasses/Confirmation.h"
#include "liveclasses/RollCallWidgets.h"
#include "platform/runtime/Requests.h"
#include "platform/services/Dates.h"
#include "platform/services/DeviceClock.h"
#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "shell/GoBack.h"
#include "shell/Screen_Controller.h"
#include "shell/StoredLogin.h"
#include "ui/Dropdown_Keys.h"

using namespace rollcall;

CalendarSlot SplitCalendarEntry(const Getdata_db::ClassCalendarBySchoolidLevelidSubjectid& e, const QDateTime& now,
                                const std::string& userID) {
    // Tested first, so a closed class dated today is historic. Any text but "true", an empty one
    // included, counts as closed.
    if (e.isattendanceopen != "true") return CalendarSlot::Historic;
    const auto when = ParseServerDateTime(e.date.Str());
    // Only the date is compared: at 23:30 an open class of this teacher from 08:00 the same day is
    // still today's, while one from yesterday goes to next. Another teacher's open class of today
    // goes to next as well.
    if (when && when->date() == now.date() && e.teacherid == userID) return CalendarSlot::Today;
    return CalendarSlot::Next;
}

void GetStudents_Atendence::OpenRoom(std::string school, std::string level, std::string room, std::string teacher) {
    levelID = std::move(level);
    subjectID.clear();
    schoolID = std::move(school);
    roomID = std::move(room);
    teacherid = std::move(teacher);
    // With the key empty, RefreshOverlay finds no open class. The saves in flight are left alone
    // and go on under their own class keys.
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
    // A student answer still on its way belongs to the old room and would otherwise fill the lists
    // just cleared.
    StopRoutine(studentsLoad_);
    StopCodeRequest();
}

void GetStudents_Atendence::Get_TeacherAttendence_Subjects(std::string school, std::string level, std::string room,
                                                           std::string user) {
    // Only the newest request may go on; the same stop and start guards the calendar and history
    // loads.
    StopRoutine(subjectsLoad_);
    subjectsLoad_ = StartRoutine(Get_TeacherSubjectsAttendence(std::move(school), std::move(level), std::move(room),
                                                               std::move(user)));
}

// The parameters are taken by value because the coroutine goes on using them after its wait, when
// the caller's strings may be gone.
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
    // The first calendar is requested here, without waiting for the user to choose a subject. With
    // no option there is no key, and no request starts.
    if (auto key = SelectedSubjectKey()) GetTeacherSubjectsAttendence(*key);
}

void GetStudents_Atendence::SimulateLoading_Today_Next_Historic() {
    const auto loading = [](auto* adapter) {
        if (!adapter) return;
        // Four cards shrink to one and an empty list stays empty, so the loading text takes over
        // an existing card and never adds one.
        adapter->Data.resize(adapter->Data.empty() ? 0 : 1);
        if (!adapter->Data.empty()) {
            adapter->Data[0].date = "Carregando...";
            adapter->Data[0].enddate.clear();
            adapter->Data[0].isLast = true;
        }
        // ShowRows shows Data as it stands. ChangeModelsAndReset would rebuild these three
        // adapters from the roll call's lists and wipe out the loading text.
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

std::string GetStudents_Atendence::RoomCalendarUrl(const char* path, const std::string& subject) {
    return RestUrl(services(), path,
                   {{"schoolid", schoolID}, {"levelid", levelID}, {"subjectid", subject}, {"roomid", roomID},
                    {"userid", services().prefs->GetString("UserID")}});
}

Routine GetStudents_Atendence::Get_ClassesCalendarSchoolIdLevelIdSubjectId(std::string subject) {
    // Copied before the wait, because OpenRoom or OpenClass can change the members meanwhile; the
    // copies tell which room the answer is for.
    const std::string school = schoolID, level = levelID, room = roomID;
    const std::string url = RoomCalendarUrl("/prod/school/level/subject/class/calendar", subject);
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
    // The time and the user are read once, so a pass that runs over midnight still splits all its
    // entries by the same day.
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
    // The three lists must be complete by now: the adapters get only a count and read the entries
    // back through RollCallLists.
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
    // The page to return to is recorded before the navigation below.
    if (GoBack* back = Lazy(goBack, true)) back->Push(&Actives_Pages::Page_SubjectsAttendences);
    Screen_Controller* sc = Lazy(screen_Controller, true);
    // Without a selected subject the history page still opens, but no request is made.
    if (auto key = SelectedSubjectKey()) {
        StopRoutine(historyLoad_);
        historyLoad_ = StartRoutine(Get_ClassesCalendarSchoolIdLevelIdSubjectId_Historic_SeeAll(*key));
    }
    if (sc) sc->NavigateToPage(sc->actives_Pages.Page_Presence_Historic_SeeAll);
}

Routine GetStudents_Atendence::Get_ClassesCalendarSchoolIdLevelIdSubjectId_Historic_SeeAll(std::string subject) {
    const std::string school = schoolID, level = levelID, room = roomID;
    const std::string url = RoomCalendarUrl("/prod/school/level/subject/class/calendar/all/historic", subject);
    List<Getdata_db::ClassCalendarBySchoolidLevelidSubjectid> answer;
    // Each attempt starts on the loading card: the first here, the next ones from the failure
    // before them (the list is not rebuilt in the pause between).
    SimulateLoading_HistorySeeAll();
    // Named, not built inside the co_await: g++ 12 destroys such a temporary twice.
    const FailureNote loadingAgain = [self = Ref<GetStudents_Atendence>(this)](const std::string&) {
        if (self) self->SimulateLoading_HistorySeeAll();
    };
    co_await GetUntilRead(*services().http, url, "Roll call history", ReadsInto(answer), nullptr, loadingAgain);
    // An empty optional differs from any string, so the answer is also dropped when no subject is
    // selected any more.
    if (school != schoolID || level != levelID || room != roomID || SelectedSubjectKey() != subject) co_return;
    classCalendarBySchoolidLevelidSubjectid_HistoricSeeAll = std::move(answer);
    // A new answer may hold other months, so the filter is built again with it.
    Populate_TeacherSubjectsAttendence_Historic_SeeAll(true);
}

void GetStudents_Atendence::SimulateLoading_HistorySeeAll() {
    auto* a = Lazy(classicSRIA_Attendence_Historics_SeeAll, true);
    if (!a) return;
    a->Data.resize(a->Data.empty() ? 0 : 1);
    if (!a->Data.empty()) a->Data[0].date = "Carregando...", a->Data[0].enddate.clear();
    // For this adapter the call shows Data itself, so the loading text survives; the count equals
    // Data's size.
    a->ChangeModelsAndReset(int(a->Data.size()));
}

void GetStudents_Atendence::Populate_TeacherSubjectsAttendence_Historic_SeeAll(bool cleanFilter) {
    historicList_SeeAll = ClassCalendarList::Empty();
    // True follows a new answer and rebuilds the month options; false follows a choice of month
    // and must leave the options, and with them the choice, untouched.
    if (cleanFilter) {
        filters = List<Text>::Empty();
        if (dp_FilterMonth_HistoricSeeAll) dp_FilterMonth_HistoricSeeAll->ClearOptions();
    }
    for (const auto& e : classCalendarBySchoolidLevelidSubjectid_HistoricSeeAll) {
        // Only exactly "false" passes, so an entry with any other text in the flag is left off
        // this page.
        if (!e || e->isattendanceopen != "false") continue;
        historicList_SeeAll.push_back(e);
        // Each month is kept once, in the order of its first entry: entries with filters A, A, B
        // give the options A and B.
        if (cleanFilter && std::find(filters.begin(), filters.end(), e->filter) == filters.end()) filters.push_back(e->filter);
    }
    if (cleanFilter && dp_FilterMonth_HistoricSeeAll) {
        std::vector<std::string> texts;
        for (const Text& f : filters) texts.push_back(f.Str());
        dp_FilterMonth_HistoricSeeAll->AddOptions(texts);
        // Selecting the first month without notifying keeps the dropdown's listener from running
        // this method again inside itself.
        if (!texts.empty()) dp_FilterMonth_HistoricSeeAll->SetValueWithoutNotify(0);
    }
    const std::string month =
        dp_FilterMonth_HistoricSeeAll ? dp_FilterMonth_HistoricSeeAll->OptionText(dp_FilterMonth_HistoricSeeAll->Value())
                                      : std::string();
    if (auto* a = Lazy(classicSRIA_Attendence_Historics_SeeAll, true)) {
        a->Data.clear();
        // An empty month lets every entry through. With A, A, B and month A, two cards get the
        // indexes 0 and 1; choosing B gives one card with index 0, since the index is the place
        // among the shown cards.
        for (const auto& e : historicList_SeeAll)
            if (month.empty() || e->filter == month)
                a->Data.push_back(AttendenceCards::From(e, int(a->Data.size()), false));
        if (!a->Data.empty()) a->Data.back().isLast = true;
        a->ChangeModelsAndReset(int(a->Data.size()));
    }
    // The notice looks at the entries of all months, not at the filtered cards.
    ShowNotice(label_Historics_SeeAll_WithoutContent, historicList_SeeAll.empty(), "Você não tem nenhum histórico ainda");
}

void GetStudents_Atendence::OpenClass(const OpenedClass& c) {
    // The id lists belong to the class open before; left in place, they would mix its students
    // into this one.
    useridPresentList.Clear();
    useridNotPresentList.Clear();
    useridPresentOnlineList.Clear();
    for (auto* l : {label_PresenceTab_1.data(), label_PresenceTab_2.data()})
        if (l) l->SetText("Presencial");
    for (auto* l : {label_OnlineTab_1.data(), label_OnlineTab_2.data()})
        if (l) l->SetText("Online");
    isMyAttendance = true;
    // Set before RefreshOverlay below, which looks up the code request and the saves by this key.
    schoolid_levelid_subjectid_date = c.schoolid_levelid_subjectid_date;
    levelID = c.levelid;
    subjectID = c.subjectid;
    schoolID = c.schoolid;
    roomID = c.roomid;
    Prefs& prefs = *services().prefs;
    // This is the signed-in user, not the teacher on the card; the comparison further down uses it
    // to tell an own class from another teacher's.
    teacherid = prefs.GetString("UserID");
    date = c.realDateString;
    formatedStartDate = c.formatedStartDate;
    formatedEndDate = c.formatedEndDate;
    formatedHour = c.formatedHour;
    // Nothing has been changed in this class yet, so the real save button stays away until a
    // student is toggled.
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
    // The fields above already describe the class at this point, but its students are not
    // requested here; that waits for the dialog's yes.
    isMyAttendance = false;
    if (Confirmation* dialog = Lazy(confirmation, true))
        dialog->AnotherTeacherAttendance_Confirmation("Essa aula não é sua. \nDeseja realmente abrir a chamada?",
                                                      c.isHistoric_SeeAll, c.schoolid, c.levelid, c.subjectid,
                                                      c.realDateString);
}

void GetStudents_Atendence::ContinueOpening(bool isHistoric_SeeAll, const std::string& school,
                                            const std::string& level, const std::string& subject,
                                            const std::string& realDateString) {
    // Switching select-all off here is no change of anyone's presence.
    if (toggle_SelectAll_Students) toggle_SelectAll_Students->SetIsOnWithoutNotify(false);
    // The loading look comes before the request, so the former class's students are not left
    // standing while the answer is awaited.
    Simulate_Loading_StudentsList();
    GetTeacherStudentsAtendence(school, level, subject, realDateString);
    Screen_Controller* sc = Lazy(screen_Controller, true);
    // Going back must lead to where the card was pressed: the history page or the subjects page.
    if (GoBack* back = Lazy(goBack, true))
        back->Push(isHistoric_SeeAll ? &Actives_Pages::Page_Presence_Historic_SeeAll
                                     : &Actives_Pages::Page_SubjectsAttendences);
    // Opening a class starts with no unsaved changes; HasUnsavedPresence reports this flag.
    presenceChanged = false;
    if (sc) sc->NavigateToPage(sc->actives_Pages.Page_StudentsAttendences);
}
