// Every routine that asks until it succeeds treats an answer it cannot read, and one that
// never comes, as one more failure: one log line without the body, the page keeps what it
// shows, and it asks again after a pause (a hang once its deadline has passed); the next good
// answer fills the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "appointments/AppointmentsKit.h"
#include "board/BoardKit.h"
#include "content/Activity.h"
#include "content/AllCourses.h"
#include "content/Category_Courses.h"
#include "content/GetSubjectUser.h"
#include "liveclasses/Get_Lives.h"
#include "liveclasses/RollCallKit.h"
#include "doubts/ChatKit.h"
#include "doubts/TeacherKit.h"
#include "profile/ProfileKit.h"
#include "shell/Messages.h"
#include "shell/ShellTestKit.h"
#include "support/CapturingLog.h"

namespace {

using profiletest::MainWorld;

// One routine: how its scene is reached, the path whose first answer is bad, a good answer,
// an answer of the wrong shape for it, and what the user sees once the good answer is read.
struct Asker {
    const char* name;
    const char* path;
    std::string good;
    std::string wrongShape;
    std::function<void(MainWorld&)> seed;   // before the bad answer is scripted
    std::function<void(MainWorld&)> open;   // after
    std::function<bool(MainWorld&)> filled;
    bool alsoToGate = false;  // the start-up gate writes each failure to the log as well
    // Where several routines ask on the same path: which requests are this routine's.
    std::function<bool(const FakeHttp::Request&)> only = {};
};

// The four unreadable answers, one that never comes, and one that trickles a byte every few
// seconds for longer than the cap on the whole transfer.
enum class Bad { Truncated, WrongShape, BareString, Html, Hang, Trickle };

std::string BadBody(const Asker& a, Bad bad) {
    switch (bad) {
    case Bad::Truncated: return a.good.substr(0, a.good.size() / 2);
    case Bad::WrongShape: return a.wrongShape;
    case Bad::BareString: return R"("OK")";
    case Bad::Html: return "<html><body>502 Bad Gateway</body></html>";
    case Bad::Hang:
    case Bad::Trickle: return {};
    }
    return {};
}

const char* BadName(Bad bad) {
    switch (bad) {
    case Bad::Truncated: return "Truncated";
    case Bad::WrongShape: return "WrongShape";
    case Bad::BareString: return "BareString";
    case Bad::Html: return "Html";
    case Bad::Hang: return "Hang";
    case Bad::Trickle: return "Trickle";
    }
    return "";
}

// ---- Main scene ------------------------------------------------------------------------------

void OpenMain(MainWorld& w) { w.Open(0.05); }

void Student(MainWorld& w) { profiletest::SeedLogin(w.app, "Student"); }

void TeacherWithAppointments(MainWorld& w) {
    profiletest::SeedLogin(w.app, "Teacher_Calendly");
    List<Getdata_db::CalendlySchoolSubjectTeacher> subjects = List<Getdata_db::CalendlySchoolSubjectTeacher>::Empty();
    auto& s = subjects.Add();
    s.schoolid = "aurora";
    s.subjectid = "Português";
    s.userid = "u-1";
    SaveList(w.app.saveFile(), "CalendlySchoolSubjectTeacher", subjects);
}

const std::string kActivity =
    R"([{"schoolid":"aurora","levelid":"3Ano","taskid":"prova","date":"2024-05-10 08:00:00","title":"Prova",)"
    R"("description":"Capítulos 1 a 3","url":" ","type":"prova","thumb":" ","filter":"Maio","roomid":"",)"
    R"("profileid":"Student","visibility":"true","duration":"1 h","status":"Schedule"}])";

const std::string kStudentDashboard =
    R"({"user":{"userid":"u-1","password":"","email":"juliana@escola.test","fullname":"Juliana Martins Souza",)"
    R"("username":"juliana.martins","levelid":"3Ano","imageurl":" ","roomid":"3A","profileid":"Student","schoolid":"aurora"},)"
    R"("school":{"schoolid":"aurora","name":"Colégio Aurora","city":"São Paulo","planid":"completo"}})";

const std::string kDoubtList =
    chatkit::ListOf({chatkit::Doubt("d1", "Waiting Teacher", 5, {chatkit::Msg("d1", "1", "u-1", "Como resolvo?")}, false)});

const std::string kCourseProgress =
    R"({"movieseasonclassuserList":[{"courseid_seasonid_movieid_userid":"c1_s1_m1_u-1","movieid":"m1","courseid":"c1",)"
    R"("seasonid":"s1","userid":"u-1","videostatus":"completed","videowatched":"1"}],"movieseasonclassusernoteList":[]})";

const std::string kClassProgress =
    R"({"schoollevelsubjectseasonclassuserList":[{"schoolid":"aurora","levelid":"3Ano","subjectid":"mat","classid":"k1",)"
    R"("userid":"u-1","seasonid":"s1","videostatus":"completed","videowatched":"1"}],)"
    R"("schoollevelsubjectseasonclassusernoteList":[]})";

const std::string kLiveSubjects =
    R"([{"schoolid":"aurora","levelid":"3Ano","subjectid":"mat","title":"Matemática","description":" ","position":1,)"
    R"("profileid":"Student","visibility":"true"}])";

const std::string kLiveClasses =
    R"([{"schoolid":"aurora","levelid":"3Ano","subjectid":"mat","classid":"k1","title":"Frações","description":" ",)"
    R"("url":" ","videotype":"live","thumb":" ","roomid":"3A","profileid":"Student","videoduration":"10","filter":"Maio"}])";

const std::string kCategory =
    R"({"pages":"1","categorycourseList":[{"courseid":"c1","title":"Redação","description":" ","thumburl":" ",)"
    R"("teaserurl":" ","levelidlist":" ","comingsoon":"false","profileid":"Student","priority":1,)"
    R"("currenttoprankingposition":1,"userprogress":"0","progressSeason":0}]})";

constexpr const char* kClassesPath = "/prod/school/live/level/subject/class";

// The live page's subjects answer; the class lists of the other routine on the path stay empty.
void StudentOnTheLivePage(MainWorld& w) {
    Student(w);
    w.app.http().OnGet("/prod/school/live/level/subject").Reply(FakeHttp::Ok(kLiveSubjects));
    w.app.http().OnGet(kClassesPath).Reply(FakeHttp::Ok("[]"));
}

std::vector<Asker> MainSceneAskers() {
    return {
        {"RemoteConfigHealsAMissingSchoolTree", "/prod/remoteconfig",
         R"([{"name":"aurora_class_current_version","value":"1.0.1"}])", R"({"name":"x"})",
         [](MainWorld& w) {
             Student(w);
             w.app.http().OnGet("/prod/school/all").Reply(FakeHttp::Ok(profiletest::TreeOf("aurora")));
             w.app.http().OnGet("/prod/course").Reply(FakeHttp::Ok("[]"));
             w.app.http().OnGet("/prod/course/all").Reply(FakeHttp::Ok("[]"));
         },
         OpenMain, [](MainWorld& w) { return w.app.saveFile().Exists("AllSchool_aurora"); }},
        // The tree's download that remote configuration asks for.
        {"SchoolTree", "/prod/school/all", profiletest::TreeOf("aurora"), R"({"schoolid":"aurora"})",
         [](MainWorld& w) {
             Student(w);
             w.app.http().OnGet("/prod/remoteconfig").Reply(FakeHttp::Ok(R"([{"name":"aurora_class_current_version","value":"1.0.1"}])"));
             w.app.http().OnGet("/prod/course").Reply(FakeHttp::Ok("[]"));
             w.app.http().OnGet("/prod/course/all").Reply(FakeHttp::Ok("[]"));
         },
         OpenMain, [](MainWorld& w) { return w.app.saveFile().Exists("AllSchool_aurora"); }},
        {"MessageBoard", "/prod/message", boardtest::Notices({boardtest::Notice("m1", "2024-05-02 10:00:00")}),
         R"({"messageid":"m1"})", Student, OpenMain,
         [](MainWorld& w) {
             auto* board = w.app.Find<Messages>(true);
             return board && board->messages.size() == 1 && board->notifyCount == 1;
         }},
        {"StudentsActivities", "/prod/school/activity/level", kActivity, R"({"taskid":"prova"})", Student, OpenMain,
         [](MainWorld& w) { return w.app.Find<Activity>(true)->activity.size() == 1; }},
        {"TeachersSchoolYearsThenActivities", "/prod/school/activity/level/teacher",
         R"([{"schoolid":"aurora","levelid":"1EM","title":"1º EM","position":1}])", R"({"levelid":"1EM"})",
         [](MainWorld& w) {
             profiletest::SeedLogin(w.app, "Teacher");
             w.app.http().OnGet("/prod/school/activity/level").Reply(FakeHttp::Ok(kActivity));
         },
         OpenMain,
         [](MainWorld& w) {
             const Activity* page = w.app.Find<Activity>(true);
             return page->activity_LevelID.size() == 1 && page->activity.size() == 1;
         }},
        {"DashboardReread", "/prod/user/dashboard", kStudentDashboard, R"([{"user":{}}])", Student, OpenMain,
         [](MainWorld& w) { return w.app.prefs().GetString("FullName") == "Juliana Martins Souza"; }},
        {"LivePageSubjects", "/prod/school/live/level/subject",
         R"([{"schoolid":"aurora","levelid":"3Ano","subjectid":"mat","title":"Matemática","description":" ","position":1,)"
         R"("profileid":"Student","visibility":"true"}])",
         R"({"subjectid":"mat"})", Student, OpenMain,
         [](MainWorld& w) { return w.app.Find<Get_Lives>(true)->schoolLiveSubjects.size() == 1; }},
        {"StudentsAppointments", "/prod/calendly/user", appttest::ByUserJson({appttest::Appt{}}), R"([{"calendlyList":[]}])",
         Student, OpenMain, [](MainWorld& w) { return w.app.Find<Calendly>(true)->calendlyByUser.calendlyList.size() == 1; }},
        {"TeachersAppointments", "/prod/calendly/subject", appttest::ListJson({appttest::Appt{}}), R"({"calendlyList":[]})",
         TeacherWithAppointments, OpenMain,
         [](MainWorld& w) { return w.app.Find<Calendly_Teacher>(true)->calendlySchoolLevelSubject.size() == 1; }},
        {"AllAppointments", "/prod/calendly/user/all/schedule", appttest::ListJson({appttest::Appt{}}),
         R"({"calendlyList":[]})", Student,
         [](MainWorld& w) {
             OpenMain(w);
             w.app.Find<Calendly>(true)->Open_Calendly_SeeAll();
         },
         [](MainWorld& w) { return w.app.Find<Calendly>(true)->calendlyList_All.size() == 1; }},
        {"PastAppointments", "/prod/calendly/user/all/historic", appttest::ListJson({appttest::Appt{}}),
         R"({"calendlyList":[]})", Student,
         [](MainWorld& w) {
             OpenMain(w);
             w.app.Find<Calendly>(true)->Open_Calendly_SeeAll_Historic();
         },
         [](MainWorld& w) { return w.app.Find<Calendly>(true)->calendlyList.size() == 1; }},
        {"CoursePageProgress", "/prod/course/all/user", kCourseProgress, R"([{"movieid":"m1"}])", Student, OpenMain,
         [](MainWorld& w) { return w.app.Find<AllCourses>(true)->allcourseUser.movieseasonclassuserList.size() == 1; }},
        {"RecordedPageProgress", "/prod/school/all/user", kClassProgress, R"([{"classid":"k1"}])", Student, OpenMain,
         [](MainWorld& w) {
             return w.app.Find<GetSubjectUser>(true)->allSchoolUser.schoollevelsubjectseasonclassuserList.size() == 1;
         }},
        {"LivePageSchoolYears", "/prod/school/live/level/teacher",
         R"([{"schoolid":"aurora","levelid":"1EM","title":"1º EM","position":1}])", R"({"levelid":"1EM"})", Student, OpenMain,
         [](MainWorld& w) { return w.app.Find<Get_Lives>(true)->levelsSchools.size() == 1; }},
        {"LivePageLiveClasses", kClassesPath, kLiveClasses, R"({"classid":"k1"})", StudentOnTheLivePage, OpenMain,
         [](MainWorld& w) { return w.app.Find<Get_Lives>(true)->schoolLiveLevelSubjectClasses_AoVivo.size() == 1; }, false,
         [](const FakeHttp::Request& r) { return r.Query("subjectid") == "AoVivo"; }},
        {"LivePageRecordedClasses", kClassesPath, kLiveClasses, R"({"classid":"k1"})", StudentOnTheLivePage, OpenMain,
         [](MainWorld& w) { return w.app.Find<Get_Lives>(true)->schoolLiveLevelSubjectClasses.size() == 1; }, false,
         [](const FakeHttp::Request& r) { return r.Query("subjectid") == "Matemática"; }},
        {"CategoryPage", "/prod/course/category", kCategory, R"([{"courseid":"c1"}])", Student,
         [](MainWorld& w) {
             OpenMain(w);
             w.app.Find<Category_Courses>(true)->SeeMovieCategory_Click("u-1", 0, 0, "<b>Destaques</b> (1)");
         },
         [](MainWorld& w) {
             const Category_Courses& page = *w.app.Find<Category_Courses>(true);
             return page.seeallmoviecategory.categorycourseList.size() == 1 && page.allCards.size() == 1;
         }},
    };
}

// The doubt lists keep their own loop (one request in flight per list) around the same rule.
std::vector<Asker> DoubtAskers() {
    return {
        {"StudentsDoubtList", "/prod/fastdoubt/user", kDoubtList, R"([{"fastdoubtid":"d1"}])", Student, OpenMain,
         [](MainWorld& w) { return w.app.Find<StudentArea>(true)->fastDoubtLists.fastDoubtList.size() == 1; }},
        {"TeachersDoubtList", "/prod/fastdoubt/subject",
         teacherkit::Answer({teacherkit::TDoubt("d1", "Waiting Teacher", 5, {chatkit::Msg("d1", "1", "u-ana", "Como resolvo?")})}),
         R"({"subjectid_userid_date":"d1"})",
         [](MainWorld& w) {
             profiletest::SeedLogin(w.app, "Teacher_FastDoubts");
             SaveList(w.app.saveFile(), "FastDoubtTeacherStatus", teacherkit::Duties({{"Ciências", "Available"}}));
         },
         OpenMain, [](MainWorld& w) { return w.app.Find<ProfessorArea>(true)->fastDoubtSubjectId.size() == 1; }},
        {"StudentsSeeAllDoubts", "/prod/fastdoubt/user/all/historic",
         teacherkit::Answer({chatkit::Doubt("d1", "Finished", 5, {chatkit::Msg("d1", "1", "u-1", "Como resolvo?")})}),
         R"({"subjectid_userid_date":"d1"})", Student,
         [](MainWorld& w) {
             OpenMain(w);
             w.app.Find<StudentArea>(true)->Open_Fastdoubt_SeeAll_Historic();
         },
         [](MainWorld& w) { return w.app.Find<StudentArea>(true)->fastdoubtuserid.size() == 1; }},
        {"TeachersSeeAllDoubts", "/prod/fastdoubt/subject/all/historic",
         teacherkit::Answer({teacherkit::TDoubt("d1", "Finished", 5, {chatkit::Msg("d1", "1", "u-ana", "Como resolvo?")})}),
         R"({"subjectid_userid_date":"d1"})",
         [](MainWorld& w) {
             profiletest::SeedLogin(w.app, "Teacher_FastDoubts");
             SaveList(w.app.saveFile(), "FastDoubtTeacherStatus", teacherkit::Duties({{"Ciências", "Available"}}));
         },
         [](MainWorld& w) {
             OpenMain(w);
             w.app.Find<ProfessorArea>(true)->Open_Fastdoubt_SeeAll_Historic();
         },
         [](MainWorld& w) { return w.app.Find<ProfessorArea>(true)->fastDoubtSubjectId_historic_seeAll.size() == 1; }},
    };
}

// ---- Login scene -----------------------------------------------------------------------------

const Getdata_db::User kAna = shelltest::MakeUser("u-ana", "Student", "aurora");

void LoginServed(MainWorld& w) {
    shelltest::ServeStartUp(w.app.http());
    shelltest::ServeLogin(w.app.http(), kAna, shelltest::StudentDashboard(kAna));
}

void LogInAsAna(MainWorld& w) {
    shelltest::OpenLoginScene(w.app);
    shelltest::LogIn(w.app, "ana", "ana123");
}

bool MainSceneOpened(MainWorld& w) { return w.app.engine().activeSceneName() == "Main"; }

std::vector<Asker> LoginAskers() {
    return {
        {"LoginDashboard", "/prod/user/dashboard", shelltest::StudentDashboard(kAna), R"({"user":"ana"})", LoginServed,
         LogInAsAna,
         [](MainWorld& w) { return MainSceneOpened(w) && w.app.prefs().GetString("SchoolID_User") == "aurora"; }},
        {"HomeRows", "/prod/course", R"([{"title":"Destaques","id":"c1","position":1,"type":"row","courses":[]}])",
         R"({"title":"Destaques"})", LoginServed, LogInAsAna,
         [](MainWorld& w) { return MainSceneOpened(w) && w.app.saveFile().Exists("HomeCourses"); }, true},
    };
}

// ---- The roll call (a teacher's room 3A/A; its four requests) ---------------------------------

const std::string kRollSubjects =
    R"([{"schoolid":"aurora","levelid":"3A","teacherid":"u-1","roomid":"A","subjectid":"Matemática","title":"Matemática"}])";

// A class of room 3A/A that is this teacher's own.
rolltest::Entry OwnClass() {
    rolltest::Entry e;
    e.teacher = "u-1";
    return e;
}

GetStudents_Atendence& Roll(MainWorld& w) { return *w.app.Find<GetStudents_Atendence>(true); }

void Teacher(MainWorld& w) { profiletest::SeedLogin(w.app, "Teacher"); }

void TeacherWithSubjects(MainWorld& w) {
    Teacher(w);
    w.app.http().OnGet(rolltest::kSubjects).Reply(FakeHttp::Ok(kRollSubjects));
    w.app.http().OnGet(rolltest::kCalendar).Reply(FakeHttp::Ok("[]"));
}

void OpenRoom(MainWorld& w) {
    OpenMain(w);
    Roll(w).OpenRoom("aurora", "3A", "A", "u-1");
    Roll(w).Get_TeacherAttendence_Subjects("aurora", "3A", "A", "u-1");
}

// The teacher's own class of today, opened as its card would open it.
void OpenOwnClass(MainWorld& w) {
    OpenRoom(w);
    w.app.Advance(0.5);
    const rolltest::Entry e = OwnClass();
    GetStudents_Atendence::OpenedClass c;
    c.realDateString = e.date;
    c.teacherid = e.teacher;
    c.subjectid = e.subject;
    c.schoolid = "aurora";
    c.levelid = "3A";
    c.roomid = "A";
    Roll(w).OpenClass(c);
}

std::vector<Asker> RollCallAskers() {
    return {
        {"RollCallSubjects", rolltest::kSubjects, kRollSubjects, R"({"subjectid":"Matemática"})",
         [](MainWorld& w) {
             Teacher(w);
             w.app.http().OnGet(rolltest::kCalendar).Reply(FakeHttp::Ok("[]"));
         },
         OpenRoom, [](MainWorld& w) { return Roll(w).classSubjectTeacherBySchoolidLevelidRoomid.size() == 1; }},
        {"RollCallCalendar", rolltest::kCalendar, rolltest::CalendarJson({OwnClass()}),
         R"({"subjectid":"Matemática"})", TeacherWithSubjects, OpenRoom,
         [](MainWorld& w) { return Roll(w).classCalendarBySchoolidLevelidSubjectid.size() == 1; }},
        {"RollCallHistory", "/prod/school/level/subject/class/calendar/all/historic",
         rolltest::CalendarJson({OwnClass()}), R"({"subjectid":"Matemática"})", TeacherWithSubjects,
         [](MainWorld& w) {
             OpenRoom(w);
             w.app.Advance(0.5);
             Roll(w).GetTeacherSubjectsAttendence_Historic_SeeAll();
         },
         [](MainWorld& w) { return Roll(w).classCalendarBySchoolidLevelidSubjectid_HistoricSeeAll.size() == 1; }},
        {"RollCallStudents", rolltest::kStudents, rolltest::StudentsJson({{.id = "s1"}}), R"([{"userid":"s1"}])",
         TeacherWithSubjects, OpenOwnClass,
         [](MainWorld& w) { return Roll(w).userAttendanceLists.userattendanceList.size() == 1; }},
    };
}

// ---- The table -------------------------------------------------------------------------------

struct Case {
    Asker asker;
    Bad bad;
};

std::vector<Case> Cases() {
    std::vector<Case> out;
    for (const auto& list : {MainSceneAskers(), DoubtAskers(), LoginAskers(), RollCallAskers()})
        for (const Asker& a : list)
            for (Bad bad : {Bad::Truncated, Bad::WrongShape, Bad::BareString, Bad::Html, Bad::Hang, Bad::Trickle})
                out.push_back({a, bad});
    return out;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.asker.name << " / " << BadName(c.bad); }

class AnswerNotRead : public ::testing::TestWithParam<Case> {};

TEST_P(AnswerNotRead, IsLoggedAskedAgainAfterAPauseAndTheNextGoodOneFillsThePage) {
    const Asker& a = GetParam().asker;
    const bool hang = GetParam().bad == Bad::Hang;
    const bool trickle = GetParam().bad == Bad::Trickle;
    const bool unanswered = hang || trickle;
    const std::string bad = BadBody(a, GetParam().bad);
    MainWorld w;
    a.seed(w);
    FakeHttp::Route& route = w.app.http().OnGet(a.path);
    if (a.only) route.When(a.only);
    route.Reply(hang      ? FakeHttp::Silent()
                : trickle ? FakeHttp::Ok(a.good).After(kAnswerCapSeconds * 2).Trickling(5)
                          : FakeHttp::Ok(bad))
        .Reply(FakeHttp::Ok(a.good));
    CapturingLog log;
    a.open(w);
    // A hang ends at its deadline, a trickle at the cap (the shared ones, or the request's own
    // shorter ones).
    const double limit = hang ? kAnswerSilenceSeconds + 10 : trickle ? kAnswerCapSeconds + 10 : 10;
    for (double t = 0; t < limit && !a.filled(w); t += 0.25) w.app.Advance(0.25);

    EXPECT_TRUE(a.filled(w)) << log.Joined();
    std::vector<FakeHttp::Request> asked;
    for (const auto& r : w.app.http().Requests("GET", a.path))
        if (!a.only || a.only(r)) asked.push_back(r);
    // Only the first request got the bad answer; the one that follows it from the same
    // routine waits for the pacer (a second routine on the same path may ask sooner).
    ASSERT_GE(asked.size(), 2u) << "asked again";
    EXPECT_LE(asked.size(), 4u) << "paced, not a hot loop";
    for (const auto& r : asked) {
        EXPECT_GT(r.silenceTimeoutSeconds, 0) << "a hang must end";
        EXPECT_LE(r.silenceTimeoutSeconds, kAnswerSilenceSeconds);
        EXPECT_GT(r.timeoutSeconds, 0) << "a trickle must end";
        EXPECT_LE(r.timeoutSeconds, kAnswerCapSeconds);
    }
    const double deadline = hang      ? std::min(asked[0].timeoutSeconds, asked[0].silenceTimeoutSeconds)
                            : trickle ? asked[0].timeoutSeconds
                                      : 0;
    EXPECT_GE(asked.back().time - asked[0].time, deadline + 0.3) << "after the pacer's pause, not at once";
    EXPECT_EQ(asked.back().url, asked[0].url);
    if (unanswered) {
        EXPECT_LE(asked[1].time - asked[0].time, deadline + 1.0) << "asked again once its deadline has passed";
        EXPECT_TRUE(log.Contains("No data came for") || log.Contains("timed out after")) << log.Joined();
    } else {
        // Other routines of the scene may fail on routes the test leaves unanswered; only the
        // unreadable answer is counted.
        int asks = 0;
        for (const auto& line : log.lines()) {
            if (line.find("unreadable") == std::string::npos) continue;
            if (line.find("asking again") != std::string::npos) ++asks;
            EXPECT_EQ(line.find(bad), std::string::npos) << "the body stays out of the log: " << line;
        }
        EXPECT_EQ(asks, 1) << log.Joined();
        EXPECT_EQ(log.Count("the answer is unreadable"), asks + (a.alsoToGate ? 1 : 0)) << log.Joined();
    }
    EXPECT_FALSE(log.Contains("segredo-antigo"));
    EXPECT_FALSE(log.Contains("ana123"));
}

INSTANTIATE_TEST_SUITE_P(Routines, AnswerNotRead, ::testing::ValuesIn(Cases()), [](const auto& info) {
    return std::string(info.param.asker.name) + "_" + BadName(info.param.bad);
});

}  // namespace
