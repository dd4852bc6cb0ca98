// Every routine that asks until it succeeds treats an answer it cannot read as one more
// failure: one log line without the body, the page keeps what it shows, and it asks again
// after a pause; the next good answer fills the page.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "appointments/AppointmentsKit.h"
#include "board/BoardKit.h"
#include "content/Activity.h"
#include "liveclasses/Get_Lives.h"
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
};

enum class Bad { Truncated, WrongShape, BareString, Html };

std::string BadBody(const Asker& a, Bad bad) {
    switch (bad) {
    case Bad::Truncated: return a.good.substr(0, a.good.size() / 2);
    case Bad::WrongShape: return a.wrongShape;
    case Bad::BareString: return R"("OK")";
    case Bad::Html: return "<html><body>502 Bad Gateway</body></html>";
    }
    return {};
}

const char* BadName(Bad bad) {
    switch (bad) {
    case Bad::Truncated: return "Truncated";
    case Bad::WrongShape: return "WrongShape";
    case Bad::BareString: return "BareString";
    case Bad::Html: return "Html";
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

// ---- The table -------------------------------------------------------------------------------

struct Case {
    Asker asker;
    Bad bad;
};

std::vector<Case> Cases() {
    std::vector<Case> out;
    for (const auto& list : {MainSceneAskers(), DoubtAskers(), LoginAskers()})
        for (const Asker& a : list)
            for (Bad bad : {Bad::Truncated, Bad::WrongShape, Bad::BareString, Bad::Html}) out.push_back({a, bad});
    return out;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.asker.name << " / " << BadName(c.bad); }

class UnreadableAnswer : public ::testing::TestWithParam<Case> {};

TEST_P(UnreadableAnswer, IsLoggedAskedAgainAfterAPauseAndTheNextGoodOneFillsThePage) {
    const Asker& a = GetParam().asker;
    const std::string bad = BadBody(a, GetParam().bad);
    MainWorld w;
    a.seed(w);
    w.app.http().OnGet(a.path).Reply(FakeHttp::Ok(bad)).Reply(FakeHttp::Ok(a.good));
    CapturingLog log;
    a.open(w);
    for (int i = 0; i < 40 && !a.filled(w); ++i) w.app.Advance(0.25);

    EXPECT_TRUE(a.filled(w)) << log.Joined();
    // Only the first request got the bad answer; the one that follows it from the same
    // routine waits for the pacer (a second routine on the same path may ask sooner).
    const auto asked = w.app.http().Requests("GET", a.path);
    ASSERT_GE(asked.size(), 2u) << "the unreadable answer is asked again";
    EXPECT_LE(asked.size(), 4u) << "paced, not a hot loop";
    EXPECT_GE(asked.back().time - asked[0].time, 0.3) << "after the pacer's pause, not at once";
    EXPECT_EQ(asked.back().url, asked[0].url);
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
    EXPECT_FALSE(log.Contains("segredo-antigo"));
    EXPECT_FALSE(log.Contains("ana123"));
}

INSTANTIATE_TEST_SUITE_P(Routines, UnreadableAnswer, ::testing::ValuesIn(Cases()), [](const auto& info) {
    return std::string(info.param.asker.name) + "_" + BadName(info.param.bad);
});

}  // namespace
