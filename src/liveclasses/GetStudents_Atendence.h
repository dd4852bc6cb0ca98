#pragma once
#include <map>
#include <string>

#include <QDateTime>
#include <QPointer>

#include "liveclasses/IdList.h"
#include "liveclasses/RollCallListSource.h"
#include "platform/json/Json.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"
#include "records/Getdata_db.h"
#include "shell/PushedMessages.h"
#include "shell/RollCallView.h"

class ClassicSRIA_Attendence_Today;
class ClassicSRIA_Attendence_Nexts;
class ClassicSRIA_Attendence_Historics;
class ClassicSRIA_Attendence_Historics_SeeAll;
class ClassicSRIA_Attendence_ToggleStudents;
class ClassicSRIA_Attendence_ToggleToken;
class Confirmation;
class Dropdown_Keys;
class GoBack;
class Lives_Cards;
class Screen_Controller;
class Toast;

// A roll-call save not yet answered, kept in the save file so that it survives the main scene.
struct PendingAttendance {
    Text userid;  // the teacher who saved it
    Text key;     // the class (schoolid_levelid_subjectid_date)
    Text body;    // the request body, as frozen at the press
};
JSON_RECORD(PendingAttendance, userid, key, body)

// Which list a calendar entry goes to.
enum class CalendarSlot { Today, Next, Historic };
// The split rule: open entries of this teacher dated today (the whole local date) are today's;
// every other open entry, an unparsable date included, is next; the rest is historic.
CalendarSlot SplitCalendarEntry(const Getdata_db::ClassCalendarBySchoolidLevelidSubjectid& entry,
                                const QDateTime& now, const std::string& userID);

// The teacher's roll call: the room's subjects and class calendar, the presence list of the open
// class with its save, and the class's roll-call code (teacher) or a typed code (student).
class GetStudents_Atendence final : public Component, public RollCallListSource, public PushedMessageHandler, public RollCallView {
public:
    // Takes the chat's pushed roll-call codes.
    GetStudents_Atendence();

    // ---- Calendar --------------------------------------------------------------------------
    Ref<ClassicSRIA_Attendence_Today> classicSRIA_Attendence_Today;
    Ref<ClassicSRIA_Attendence_Nexts> classicSRIA_Attendence_Nexts;
    Ref<ClassicSRIA_Attendence_Historics> classicSRIA_Attendence_Historics;
    Ref<ClassicSRIA_Attendence_Historics_SeeAll> classicSRIA_Attendence_Historics_SeeAll;
    List<Getdata_db::ClassCalendarBySchoolidLevelidSubjectid> classCalendarBySchoolidLevelidSubjectid =
        List<Getdata_db::ClassCalendarBySchoolidLevelidSubjectid>::Empty();
    List<Getdata_db::ClassCalendarBySchoolidLevelidSubjectid> classCalendarBySchoolidLevelidSubjectid_HistoricSeeAll =
        List<Getdata_db::ClassCalendarBySchoolidLevelidSubjectid>::Empty();
    List<Getdata_db::ClassSubjectTeacherBySchoolidLevelidRoomid> classSubjectTeacherBySchoolidLevelidRoomid =
        List<Getdata_db::ClassSubjectTeacherBySchoolidLevelidRoomid>::Empty();
    Ref<GoBack> goBack;
    Ref<Screen_Controller> screen_Controller;
    Ref<Confirmation> confirmation;
    Ref<Toast> toast;
    bool isMyAttendance = false;
    Ref<Object> dp_SubjectsTeacher;  // a dropdown widget with a Dropdown_Keys component
    QPointer<ui::Dropdown> dp_FilterMonth_HistoricSeeAll;
    QPointer<ui::Button> bnt_HistoricSeeAll;
    QPointer<ui::Label> txt_RoomID;
    QPointer<ui::Label> txt_RoomID_Info;
    QPointer<ui::Label> txt_RoomID_Info_Online;
    Ref<Object> label_Today_WithoutContent;  // panels whose widget (or first child) is a label
    Ref<Object> label_Nexts_WithoutContent;
    Ref<Object> label_Historics_WithoutContent;
    Ref<Object> label_Historics_SeeAll_WithoutContent;
    std::string schoolid_levelid_subjectid_date, levelID, subjectID, schoolID, roomID, teacherid, date,
        formatedStartDate, formatedEndDate, formatedHour;
    List<Text> filters = List<Text>::Empty();
    ClassCalendarList todayList = ClassCalendarList::Empty();
    ClassCalendarList nextList = ClassCalendarList::Empty();
    ClassCalendarList historicList = ClassCalendarList::Empty();
    ClassCalendarList historicList_SeeAll = ClassCalendarList::Empty();

    // ---- Presence --------------------------------------------------------------------------
    Getdata_db::UserAttendanceList userAttendanceLists;
    Ref<ClassicSRIA_Attendence_ToggleStudents> classicSRIA_Attendence_ToggleStudents;
    Ref<ClassicSRIA_Attendence_ToggleToken> classicSRIA_Attendence_ToggleToken;
    IdList useridPresentList;
    IdList useridNotPresentList;
    IdList useridPresentOnlineList;
    bool presenceChanged = false;
    Ref<Object> bntSendListPresenceAndNotPresence;  // its widget is a button with the text
    Ref<Object> bnt_SendChamada_FakeButton;
    QPointer<ui::Toggle> toggle_SelectAll_Students;
    Ref<Object> ScreenLoad_SendPresences;  // panel; its widget (or first child) is the text
    QPointer<ui::Label> label_PresenceTab_1, label_PresenceTab_2, label_OnlineTab_1, label_OnlineTab_2;
    Ref<Object> studentsPresents_SeeAll_WithoutContent;

    // ---- Code ------------------------------------------------------------------------------
    bool Token_Generated = false;
    std::string TokenInUse;
    Ref<Object> Token_Panel;
    QPointer<ui::Label> txtToken;
    Ref<Object> bntGenerateToken;  // a button; its children hold a picture and a text

    void Start() override;
    Lists RollCallLists() override;

    // A live card opens its room: the old class (its date, code and id lists) is forgotten, so
    // that a reconnect never asks for the old date in the new room.
    void OpenRoom(std::string schoolID, std::string levelID, std::string roomID, std::string teacherID);
    // Calendar.
    void Get_TeacherAttendence_Subjects(std::string schoolID, std::string levelID, std::string roomID, std::string userID);
    void SimulateLoading_Today_Next_Historic();
    void GetTeacherSubjectsAttendence(std::string subjectid_Drop);
    void Update_TeacherAttendence_Subjects_By_Dropdown();
    void GetTeacherSubjectsAttendence_Historic_SeeAll();
    void Populate_TeacherAttendence_Subjects();
    void Populate_TeacherSubjectsAttendence();
    void Populate_TeacherSubjectsAttendence_Historic_SeeAll(bool cleanFilter);
    Dropdown_Keys* SubjectKeys() const;
    // The key of the selected subject option; none while the dropdown has no option.
    std::optional<std::string> SelectedSubjectKey() const;
    // Opening a class from one of its cards (the card calls this with its own values).
    struct OpenedClass {
        std::string schoolid_levelid_subjectid_date, schoolid, levelid, subjectid, roomid, teacherid, attendancetoken;
        std::string realDateString, formatedStartDate, formatedEndDate, formatedHour, dateFormated_Full,
            hourFormated_Full, teacherName;
        bool isHistoric_SeeAll = false;
    };
    void OpenClass(const OpenedClass& c);
    // The yes of the other teacher's class question, and the own class's opening.
    void ContinueOpening(bool isHistoric_SeeAll, const std::string& schoolid, const std::string& levelid,
                         const std::string& subjectid, const std::string& realDateString);

    // Presence.
    void GetTeacherStudentsAtendence(std::string schoolID, std::string levelID, std::string subjectID, std::string date);
    void Simulate_Loading_StudentsList();
    void Populate_TogglesAttendence();
    void Populate_StudentsOnline_UI();
    void Remove_ToggleOfList_ByWebSocket(std::string userid);
    void Show_PresenceCounter_UI();
    void Delay_Populate_StudentsOnline_UI(float time);
    void Select_AllToggles_Students();
    void SendPresentList_Confirmation();
    void SendListPresenceAndNotPresence();
    void Back_Button() override;
    bool HasUnsavedPresence() const override { return presenceChanged; }
    // A save of that class is on its way (or waits to be sent again).
    bool Saving(const std::string& key) const;
    // A row toggled by hand (or by select-all): moves the id, rewrites the captions, shows the
    // real save button.
    void SetStudentPresent(const std::string& userid, bool present);
    void Enable_BntSendLists();
    // A pushed confirmation of a typed code ("class_attendance_bytoken").
    void ApplyPushedConfirmation(const std::string& token, const std::string& userid);
    // The reconnect's re-requests: the open class's students and the selected subject's calendar.
    void ReloadAfterReconnect();
    void OnPushesReconnected() override { ReloadAfterReconnect(); }
    // The frozen body of the save that the press would send now.
    std::string PresenceBody() const;

    // Code.
    void Token_Confirmation(bool Token_Generate);
    void Generate_Token();
    void Send_TokenStudent(Getdata_db::Post_SendTokenGenerated postToken, Lives_Cards* lives_Cards_Clicked);

    // Request routines.
    Routine Get_TeacherSubjectsAttendence(std::string schoolID, std::string levelID, std::string roomID, std::string userID);
    Routine Get_ClassesCalendarSchoolIdLevelIdSubjectId(std::string subjectid_Drop);
    Routine Get_ClassesCalendarSchoolIdLevelIdSubjectId_Historic_SeeAll(std::string subjectid_Drop);
    Routine Get_StudentsAtendence(std::string schoolID, std::string levelID, std::string subjectID, std::string date);
    Routine Post_PresenceList(std::string key, std::string body, std::string banner);
    Routine Get_GenerateToken();
    Routine Post_SendToken(Getdata_db::Post_SendTokenGenerated postToken, Ref<Lives_Cards> card, std::string binding);

    static constexpr const char* kPendingKey = "Pending_Attendance";

private:
    void ShowOverlay(const std::string& text);
    void HideOverlay();
    // Shows the overlay while the open class has a code attempt or a save on its way.
    void RefreshOverlay();
    void StartSave(const std::string& key, std::string body, std::string banner);
    void EndSave(const std::string& key);
    void SimulateLoading_HistorySeeAll();
    // The calendar's (or the history's) address for the open room and that subject.
    std::string RoomCalendarUrl(const char* path, const std::string& subject);
    void UnlockUnlessSending(Lives_Cards& card);
    void ShowSaveButtons(bool real);
    void CodeButtonLook(bool busy);
    // Stops a code request in flight and gives the page the idle look it would have had.
    void StopCodeRequest();
    void CodeState(const std::string& token);
    void StorePending(const std::string& key, const std::string& body);
    void DropPending(const std::string& key);
    void SendStoredPending();
    Toast* Notices();

    RoutineId subjectsLoad_ = 0, calendarLoad_ = 0, historyLoad_ = 0, studentsLoad_ = 0, tokenLoad_ = 0;
    std::string tokenKey_;      // the class the code request asks for
    bool tokenAsking_ = false;  // an attempt of it is on its way (not the pause before the next)
    struct SaveInFlight {
        RoutineId routine = 0;
        std::string overlay;  // what the overlay says while the class is open
    };
    std::map<std::string, SaveInFlight> saves_;      // class key -> its save
    std::map<std::string, RoutineId> studentPosts_;  // a card's class -> its typed code's post
};
