#pragma once
// The main scene with the live-classes page and the roll call on fakes: a teacher (or a student)
// logged in, calendar entries and students as the back end writes them, and the steps the
// roll-call tests share.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "app/Scenes.h"
#include "liveclasses/Attendences_Cards.h"
#include "liveclasses/Confirmation.h"
#include "liveclasses/GetStudents_Atendence.h"
#include "liveclasses/Get_Lives.h"
#include "liveclasses/Lives_Cards.h"
#include "shell/GoBack.h"
#include "shell/Page.h"
#include "shell/Screen_Controller.h"
#include "support/AppHarness.h"
#include "liveclasses/ClassicSRIA_Attendence.h"
#include "liveclasses/ClassicSRIA_Lives.h"
#include "ui/Dropdown_Keys.h"
#include "ui/Toast.h"

namespace rolltest {

inline constexpr const char* kCalendar = "/prod/school/level/subject/class/calendar";
inline constexpr const char* kSubjects = "/prod/school/level/subject/class";
inline constexpr const char* kStudents = "/prod/school/level/subject/class/attendance";
inline constexpr const char* kSave = "/prod/school/level/subject/class/attendance/user";
inline constexpr const char* kToken = "/prod/school/level/subject/class/calendar/token";
inline constexpr const char* kSendToken = "/prod/school/level/subject/class/attendance/user/token";

// One class-calendar entry as the REST back end writes it.
struct Entry {
    // World sets the clock to 09:00 on this day, so a default entry is one of today's classes and
    // starts an hour later.
    std::string date = "2021-05-04 10:00:00";
    std::string end = "2021-05-04 11:30:00";
    // The id World logs a teacher in with, so a default entry is the logged-in teacher's own
    // class; another id makes it a colleague's.
    std::string teacher = "u-fernanda";
    // Text and not a bool because Json puts it between quotes: the reply carries the string
    // "true".
    std::string open = "true";
    // Does not follow the date: an entry moved to June still says "Maio" unless the test changes
    // this too.
    std::string filter = "Maio";
    std::string token;
    std::string subject = "Matemática";
    // The defaults give "aurora_3A_Matemática_2021-05-04 10:00:00". Two entries with the same
    // subject and date share a key, whatever their teacher.
    std::string Key() const { return "aurora_3A_" + subject + "_" + date; }
    // Values are pasted in without escaping, so a quote or backslash in a field would break the
    // reply. The start goes out twice, as date and as startdate.
    std::string Json() const {
        return R"({"schoolid_levelid_subjectid_date":")" + Key() + R"(","schoolid":"aurora","levelid":"3A","date":")" +
               date + R"(","teacherid":")" + teacher + R"(","enddate":")" + end + R"(","attendancetoken":")" + token +
               R"(","startdate":")" + date + R"(","roomid":"A","isattendanceopen":")" + open + R"(","subjectid":")" +
               subject + R"(","filter":")" + filter + R"(","teacherinfo":{"fullname":"Fernanda Lima","userid":")" +
               teacher + R"("}})";
    }
};

// The comma goes before each entry but the first, and no entries give "[]", a valid empty answer.
inline std::string CalendarJson(const std::vector<Entry>& entries) {
    std::string out = "[";
    for (size_t i = 0; i < entries.size(); ++i) out += (i ? "," : "") + entries[i].Json();
    return out + "]";
}

// One student of a class: id, name, present, confirmed online.
struct Student {
    // Also makes the name: "u-ana" is written with the full name "Aluno u-ana".
    std::string id;
    bool present = false;
    bool online = false;
};

inline std::string StudentsJson(const std::vector<Student>& students) {
    std::string list;
    for (size_t i = 0; i < students.size(); ++i) {
        const Student& s = students[i];
        // The std::string wrapper is needed: without it the line would try to add two character
        // pointers, which does not compile.
        list += std::string(i ? "," : "") + R"({"schoolid":"aurora","levelid":"3A","userid":")" + s.id +
                R"(","isonlineattendance":")" + (s.online ? "true" : "false") + R"(","ispresent":")" +
                (s.present ? "true" : "false") + R"(","studentInfo":{"userid":")" + s.id + R"(","fullname":"Aluno )" +
                s.id + R"("}})";
    }
    // The class's own entry goes out as an empty object; OpenClass hands those details to the page
    // itself.
    return R"({"userattendanceList":[)" + list + R"(],"schoollevelsubjectclasscalendar":{}})";
}

// The widget a tap at the centre of `target` lands on: the topmost one there in the window, as
// for a person's finger (a click sent to `target` itself would pass through whatever covers it).
inline QWidget* TappedAt(AppHarness& app, QWidget* target) {
    return app.window()->childAt(target->mapTo(app.window(), target->rect().center()));
}
inline bool Reaches(QWidget* hit, QWidget* target) { return hit && (hit == target || target->isAncestorOf(hit)); }

struct World {
    AppHarness app{RegisterAppScenes};
    QTemporaryDir data;

    // Any kind but "Student" gets the teacher's identity, while ProfileType keeps the text as
    // given.
    explicit World(const std::string& kind = "Teacher") {
        // A temporary directory per World keeps files under the data path from leaking between
        // tests.
        app.device().dataPath = data.path().toStdString();
        FakePrefs& p = app.prefs();
        p.SetString("ProfileType", kind);
        p.SetString("UserID", kind == "Student" ? "u-ana" : "u-fernanda");
        p.SetString("UserName", kind == "Student" ? "ana.souza" : "fernanda.lima");
        p.SetString("FullName", kind == "Student" ? "Ana Souza" : "Fernanda Lima");
        p.SetString("SchoolID_User", "aurora");
        p.SetString("Name_School", "Escola Aurora");
        p.SetString("LevelID", "3A");
        app.clock().Set(QDateTime(QDate(2021, 5, 4), QTime(9, 0)));
        // In place before the scene loads, so the first request already finds it. Its one subject
        // is in 3A, room A, the room OpenRoom opens.
        app.http().OnGet(kSubjects).Reply(FakeHttp::Ok(R"([{"schoolid":"aurora","levelid":"3A","teacherid":"u-fernanda",)"
                                                       R"("roomid":"A","subjectid":"Matemática","title":"Matemática"}])"));
    }
    void Open(double seconds = 0.2) {
        app.LoadScene("Main");
        app.Advance(seconds);
    }

    // Looked up anew at each call and dereferenced unchecked, like the four below, so Open has to
    // come first.
    GetStudents_Atendence& roll() { return *app.Find<GetStudents_Atendence>(true); }
    Confirmation& dialog() { return *app.Find<Confirmation>(true); }
    Screen_Controller& sc() { return *app.Find<Screen_Controller>(true); }
    GoBack& back() { return *app.Find<GoBack>(true); }
    Toast& toast() { return *app.Find<Toast>(true); }
    // Empty when no banner is shown, so a test can compare the text without checking visibility
    // first.
    std::string Banner() {
        Toast& t = toast();
        return t.BannerShown() && t.txtMessage_Upper ? t.txtMessage_Upper->Text() : std::string();
    }
    // The name of the first shown page in CurrentPages order, or an empty string when none is
    // shown.
    std::string ShownPage() {
        for (Page* page : sc().CurrentPages())
            if (page && page->Shown()) return page->Name;
        return {};
    }

    // The teacher opens room 3A/A from a live card; the calendar answer is `entries`.
    void OpenRoom(const std::vector<Entry>& entries) {
        // Registered before the request further down, which needs an answer waiting.
        app.http().OnGet(kCalendar).Reply(FakeHttp::Ok(CalendarJson(entries)));
        GetStudents_Atendence& r = roll();
        r.OpenRoom("aurora", "3A", "A", "u-fernanda");
        r.SimulateLoading_Today_Next_Historic();
        r.Get_TeacherAttendence_Subjects("aurora", "3A", "A", "u-fernanda");
        app.Advance(0.2);
    }
    // Opens the first class of today's list (the card's own click).
    void OpenCard(ClassicSRIA_Attendence_Today* list = nullptr) {
        // No list given means today's; a test can pass another list of the same type.
        if (!list) list = roll().classicSRIA_Attendence_Today.get();
        app.RunFrames(2);
        auto* holder = list->GetItemViewsHolderIfVisible(0);
        // A failed ASSERT returns from this helper only; the calling test runs on unless it checks
        // for fatal failures.
        ASSERT_NE(holder, nullptr);
        holder->card()->Open_StudentsAtendence();
    }
    // Opens the class of `e` with `students` as the answer, as its card would.
    void OpenClass(const Entry& e, const std::vector<Student>& students) {
        app.http().OnGet(kStudents).Reply(FakeHttp::Ok(StudentsJson(students)));
        // Filled by hand with what a card would pass on, so no row has to be visible.
        GetStudents_Atendence::OpenedClass c;
        c.schoolid_levelid_subjectid_date = e.Key();
        c.schoolid = "aurora";
        c.levelid = "3A";
        c.subjectid = e.subject;
        c.roomid = "A";
        c.teacherid = e.teacher;
        c.attendancetoken = e.token;
        c.realDateString = e.date;
        // The texts come from the app's own formatter, so they match what it makes of the same
        // dates.
        const ClassDateTexts t = FormatClassDates(e.date, e.end);
        c.formatedStartDate = t.formatedStartDate;
        c.formatedEndDate = t.formatedEndDate;
        c.formatedHour = t.formatedHour;
        c.dateFormated_Full = t.dateFormated_Full;
        c.hourFormated_Full = t.hourFormated_Full;
        c.teacherName = "Fernanda Lima";
        roll().OpenClass(c);
        app.Advance(0.5);
    }
    // The in-person rows' ids, in list order.
    std::vector<std::string> InPersonIds() {
        // Read from the list's data and not from its row holders, so rows out of view count too.
        std::vector<std::string> out;
        for (const auto& m : roll().classicSRIA_Attendence_ToggleStudents->Data) out.push_back(m.studentUserID);
        return out;
    }
    std::vector<std::string> OnlineIds() {
        std::vector<std::string> out;
        for (const auto& m : roll().classicSRIA_Attendence_ToggleToken->Data) out.push_back(m.studentUserID);
        return out;
    }
};

}  // namespace rolltest
