// The dashboard re-read at each main-scene start: what it stores for each profile kind and when
// it restarts the main scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BoardKit.h"
#include "shell/Reload_Dashboard.h"
#include "shell/ShellTestKit.h"
#include "support/CapturingLog.h"

using namespace boardtest;
using shelltest::MakeSchool;
using shelltest::MakeUser;

namespace {

// Opens the main scene with one prepared dashboard answer. The count of scene loads is taken once
// the scene is open, so Restarted() sees only the loads that follow; the restart under test comes
// 3 seconds after the answer, well past the 0.5 seconds used here.
struct DashboardWorld : MainWorld {
    DashboardWorld(const std::string& kind, const std::string& answer, std::function<void(DashboardWorld&)> seed = {}) {
        SeedLogin(app, kind);
        app.http().OnGet("/prod/user/dashboard").Reply(FakeHttp::Ok(answer));
        // The seed runs last before Open, so it can change stored keys and also replace the
        // prepared answer, as the retry test at the end does.
        if (seed) seed(*this);
        Open(0.5);
        loads = app.engine().sceneLoadCount();
    }
    bool Restarted() { return app.engine().sceneLoadCount() > loads; }
    Reload_Dashboard& reread() { return *app.Find<Reload_Dashboard>(true); }
    int loads = 0;
};

// The same user as the one logged in, but with another full name than the stored Juliana Martins,
// so a rewritten key can be told from an untouched one.
Getdata_db::User Student(const std::string& school, const std::string& level) {
    auto u = MakeUser("u-1", "Student", school, level);
    u.fullname = "Ana Clara Souza";
    u.roomid = "3B";
    return u;
}

TEST(Dashboard, AStudentWhoseSchoolAndYearStayGetsTheKeysRewrittenAndNoRestart) {
    // School and year are the ones the login stored, so the name and room are new but nothing
    // calls for a restart.
    DashboardWorld w("Student", shelltest::StudentDashboard(Student("aurora", "3Ano")));
    const auto* request = w.app.http().Last("/prod/user/dashboard");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->Query("userid"), "u-1");
    EXPECT_EQ(request->Header("Content-Type"), "application/json");
    FakePrefs& p = w.app.prefs();
    EXPECT_EQ(p.GetString("FullName"), "Ana Clara Souza");
    EXPECT_EQ(p.GetString("RoomID"), "3B");
    EXPECT_EQ(p.GetString("Email"), "u-1@escola.test");
    EXPECT_EQ(p.GetString("ImageURL"), "https://escola.test/media/img/u-1.png");
    EXPECT_EQ(p.GetString("Name_School"), "Colégio Aurora");
    EXPECT_NE(p.GetString("UserID"), "");
    EXPECT_FALSE(w.reread().isTeacher);
    EXPECT_TRUE(w.reread().isStudent);
    // Four seconds is longer than the restart delay, so a restart that had been planned would have
    // happened by now.
    w.app.Advance(4);
    EXPECT_FALSE(w.Restarted());
    EXPECT_EQ(w.ToastText(), "");
}

struct StudentChange {
    const char* name;
    const char* school;
    const char* level;
};

class StudentChanges : public ::testing::TestWithParam<StudentChange> {};

// The toast and the new keys come at once and only the restart waits. The keys have to be stored
// first: the restarted scene compares the answer with them, and old keys would make it restart
// again and again.
TEST_P(StudentChanges, ShowTheToastAndRestartTheMainScene3SecondsLaterWithTheNewKeysStored) {
    const auto& c = GetParam();
    DashboardWorld w("Student", shelltest::StudentDashboard(Student(c.school, c.level)));
    EXPECT_EQ(w.ToastText(), Reload_Dashboard::kStudentChanged);
    EXPECT_EQ(w.app.prefs().GetString("SchoolID_User"), c.school);
    EXPECT_EQ(w.app.prefs().GetString("LevelID"), c.level);
    // With the 0.5 seconds of Open this makes 2.8 seconds, just short of the delay; the next 0.4
    // bring it to 3.2, just past it.
    w.app.Advance(2.3);
    EXPECT_FALSE(w.Restarted());
    w.app.Advance(0.4);
    EXPECT_TRUE(w.Restarted());
    EXPECT_EQ(w.app.engine().activeSceneName(), "Main");
    // The new scene reads the same answer, which now matches: no second restart.
    const int after = w.app.engine().sceneLoadCount();
    // Long enough for the new scene to re-read the dashboard and for a second delay to run out.
    w.app.Advance(4);
    EXPECT_EQ(w.app.engine().sceneLoadCount(), after);
}

// Each case changes one of the two keys and keeps the other, so either alone must be enough.
INSTANTIATE_TEST_SUITE_P(Dashboard, StudentChanges,
                         ::testing::Values(StudentChange{"SchoolYear", "aurora", "4Ano"},
                                           StudentChange{"School", "horizonte", "3Ano"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Builds the answer for a teacher. The kind is not sent as such: the parts of its name choose
// whether the answer has Calendly data, fast-doubts data, both or neither, and the app derives the
// kind from that. "Teacher_Calendly_FastDoubts" turns both on.
std::string Teacher(const std::string& kind, size_t schools, bool withSchools = true) {
    auto user = MakeUser("u-1", "Teacher", "aurora,horizonte", "");
    List<Getdata_db::School> list = List<Getdata_db::School>::Empty();
    // The first school is Aurora and any further one is Novo Horizonte, so up to two schools are
    // distinct. Zero gives an empty list.
    for (size_t i = 0; i < schools; ++i) list.push_back(i == 0 ? MakeSchool("aurora", "Colégio Aurora") : MakeSchool("horizonte", "Escola Novo Horizonte"));
    std::string answer = shelltest::TeacherDashboard(user, kind.find("Calendly") != std::string::npos,
                                                    kind.find("FastDoubts") != std::string::npos, list);
    // An answer without a school list is not the same as one with an empty list. The finished
    // answer is read back, its list is reset, and it is written again, so everything else stays as
    // it was.
    if (!withSchools) {
        Login_Main::TeacherUser read;
        json::Read(answer, read);
        read.schools.Reset();
        answer = json::Write(read);
    }
    return answer;
}

// One re-read: what is stored before it, what the answer says, and whether the main scene should
// restart.
struct TeacherCase {
    const char* name;
    const char* stored;     // the stored kind
    const char* answered;   // the kind the answer derives
    // The number of schools in the save file before the re-read and in the answer; a difference
    // between them is one of the two reasons to restart.
    size_t savedSchools, answeredSchools;
    bool withSchools;
    bool restarts;
};

class TeacherRereads : public ::testing::TestWithParam<TeacherCase> {};

TEST_P(TeacherRereads, RestartOnAChangedKindOrNumberOfSchools) {
    const auto& c = GetParam();
    CapturingLog log;
    // The login stores the old kind and the seed saves the old schools, both before the scene
    // opens, so the re-read has something to compare with.
    DashboardWorld w(c.stored, Teacher(c.answered, c.answeredSchools, c.withSchools),
                     [&](DashboardWorld& d) { profiletest::SeedSchools(d.app, c.savedSchools); });
    FakePrefs& p = w.app.prefs();
    EXPECT_EQ(p.GetString("ProfileType"), c.answered);
    EXPECT_EQ(w.reread().newProfileChecked, c.answered);
    // The user in the answer lists "aurora,horizonte" as the school and has an empty year. Neither
    // may replace the single school and year the teacher is working with.
    EXPECT_EQ(p.GetString("SchoolID_User"), "aurora") << "a teacher's re-read keeps the school";
    EXPECT_EQ(p.GetString("LevelID"), "1EM");
    EXPECT_EQ(p.GetString("FullName"), "Nome de u-1");
    EXPECT_EQ(w.ToastText(), c.restarts ? Reload_Dashboard::kTeacherChanged : "");
    const std::string kind = c.answered;
    // Each list is saved only when the answered kind has its part, so a teacher without it gets no
    // file at all.
    EXPECT_EQ(w.app.saveFile().Exists("FastDoubtTeacherStatus"), kind.find("FastDoubts") != std::string::npos);
    EXPECT_EQ(w.app.saveFile().Exists("CalendlySchoolSubjectTeacher"), kind.find("Calendly") != std::string::npos);
    // The comparison of schools needs a list on both sides, so the case whose answer has none
    // skips these checks.
    if (c.withSchools && c.savedSchools > 0) {
        List<Getdata_db::School> saved;
        ASSERT_TRUE(LoadList(w.app.saveFile(), "Schools_List", saved));
        EXPECT_EQ(saved.size(), c.answeredSchools) << "the saved list is the answer's";
        EXPECT_TRUE(log.Contains("NAO TEM DIFERENCA"));
        // The shorter text is contained in the longer one, so counting it finds both messages.
        // Taking away the longer one's count leaves the real differences: with one message of
        // each, 2 - 1 = 1.
        EXPECT_EQ(log.Count("TEM DIFERENCA") - log.Count("NAO TEM DIFERENCA"), c.savedSchools != c.answeredSchools ? 1 : 0);
    }
    // Together with the 0.5 seconds of Open this passes the restart delay, also in the cases where
    // nothing should happen.
    w.app.Advance(3);
    EXPECT_EQ(w.Restarted(), c.restarts);
    // KindAndSchoolsBoth has two reasons to restart, yet the scene may load only once more. The
    // restarted scene reads the same answer, finds it stored already and stays.
    EXPECT_EQ(w.app.engine().sceneLoadCount(), w.loads + (c.restarts ? 1 : 0)) << "restarted once at most";
}

// Each reason is tried alone and then both together. In the last case two schools are saved and
// the answer has no list, which must not count as a change from two to none.
INSTANTIATE_TEST_SUITE_P(
    Dashboard, TeacherRereads,
    ::testing::Values(TeacherCase{"Unchanged", "Teacher_Calendly", "Teacher_Calendly", 1, 1, true, false},
                      TeacherCase{"OneMoreSchool", "Teacher_Calendly", "Teacher_Calendly", 1, 2, true, true},
                      TeacherCase{"KindUpgraded", "Teacher_FastDoubts", "Teacher_Calendly_FastDoubts", 1, 1, true, true},
                      TeacherCase{"KindAndSchoolsBoth", "Teacher", "Teacher_FastDoubts", 2, 1, true, true},
                      TeacherCase{"AnswerWithoutSchools", "Teacher", "Teacher", 2, 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Dashboard, ASavedSubjectListIsReplacedEvenByAnEmptyOne) {
    DashboardWorld w("Teacher", Teacher("Teacher", 1), [](DashboardWorld& d) {
        profiletest::SeedSchools(d.app, 1);
        // A subject left from an earlier answer. A plain teacher's answer brings none, and since
        // the file exists it is overwritten with "[]"; where no file exists, none is made, as the
        // table above checks for the plain kind.
        d.app.saveFile().documents["CalendlySchoolSubjectTeacher"] =
            R"([{"schoolid":"aurora","subjectid":"Português","userid":"u-1"}])";
    });
    EXPECT_EQ(w.app.saveFile().documents["CalendlySchoolSubjectTeacher"], "[]");
}

TEST(Dashboard, AParentKeepsTheChosenChildsSchoolAndYearAndNeverRestarts) {
    Login_Main::ParentsUser answer;
    answer.user = std::make_shared<Getdata_db::User>(MakeUser("u-1", "Parent", "aurora", ""));
    answer.children = profiletest::FirstChildren(2);
    // The answer carries a child's password, which the re-read must not write to the save file;
    // the search below looks for a part of it.
    answer.children[1]->password = "segredo-do-filho";
    answer.schools = profiletest::FirstSchools(1);
    DashboardWorld w("Parent", json::Write(answer), [](DashboardWorld& d) {
        profiletest::SeedChildren(d.app, 2);
        d.app.prefs().SetInt("CurrentChildSelected", 1);
        // The stored school differs from the chosen child's, so finding horizonte afterwards
        // proves that it was taken from the child.
        d.app.prefs().SetString("SchoolID_User", "aurora");
    });
    FakePrefs& p = w.app.prefs();
    EXPECT_EQ(p.GetString("SchoolID_User"), "horizonte");
    EXPECT_EQ(p.GetString("LevelID"), "4Ano");
    // The parent's own school is kept under a separate key, so the child's school does not push it
    // out.
    EXPECT_EQ(p.GetString("SchoolID_School"), "aurora");
    EXPECT_EQ(p.GetString("ProfileType"), "Parent");
    EXPECT_EQ(p.GetString("UserID"), "u-1") << "kept";
    EXPECT_EQ(w.app.saveFile().documents["Childrens"].find("segredo"), std::string::npos);
    w.app.Advance(4);
    EXPECT_FALSE(w.Restarted());
}

// Two children are saved and the second is chosen, but the answer has only one, so index 1 no
// longer points at anyone. The choice goes back to 0, and school and year follow that first child.
TEST(Dashboard, AParentWhoseChosenChildIsGoneGetsTheFirstOne) {
    Login_Main::ParentsUser answer;
    answer.user = std::make_shared<Getdata_db::User>(MakeUser("u-1", "Parent", "aurora", ""));
    answer.children = profiletest::FirstChildren(1);
    DashboardWorld w("Parent", json::Write(answer), [](DashboardWorld& d) {
        profiletest::SeedChildren(d.app, 2);
        d.app.prefs().SetInt("CurrentChildSelected", 1);
    });
    EXPECT_EQ(w.app.prefs().GetInt("CurrentChildSelected", -1), 0);
    EXPECT_EQ(w.app.prefs().GetString("SchoolID_User"), "aurora");
    EXPECT_EQ(w.app.prefs().GetString("LevelID"), "2Ano");
}

TEST(Dashboard, AnUnreadableAnswerChangesNothing) {
    CapturingLog log;
    // The page comes with a success status, so the request itself does not fail; only reading the
    // text can show that it is no dashboard.
    DashboardWorld w("Student", "<html>502</html>");
    w.app.Advance(4);
    // These are the values the login stored. All must survive, because a half-applied answer could
    // leave a user with another's school or kind.
    for (const auto& [key, value] : std::map<std::string, std::string>{
             {"FullName", "Juliana Martins"}, {"SchoolID_User", "aurora"}, {"LevelID", "3Ano"}, {"ProfileType", "Student"}})
        EXPECT_EQ(w.app.prefs().GetString(key), value) << key;
    EXPECT_FALSE(w.Restarted());
    EXPECT_TRUE(log.Contains("Dashboard: the answer is unreadable"));
}

TEST(Dashboard, TheReReadIsSentAgainUntilItAnswers) {
    DashboardWorld w("Student", "", [](DashboardWorld& d) {
        // Replaces the empty answer given to the constructor. Both failures come before the good
        // answer, so exactly three requests are expected within the time the test runs.
        d.app.http().OnGet("/prod/user/dashboard").Reply(FakeHttp::Fail()).Reply(FakeHttp::Status(503)).Reply(
            FakeHttp::Ok(shelltest::StudentDashboard(Student("aurora", "3Ano"))));
    });
    w.app.Advance(4);
    EXPECT_EQ(w.app.http().Count("/prod/user/dashboard"), 3);
    EXPECT_EQ(w.app.prefs().GetString("FullName"), "Ana Clara Souza");
}

}  // namespace
