// The login form: automatic login, the login request, the login state by profile kind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ShellTestKit.h"
#include "platform/services/SaveFileRecords.h"
#include "shell/Caches.h"
#include "shell/StoredLogin.h"
#include "support/CapturingLog.h"
#include "support/Unanswered.h"

using namespace shelltest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Sums the requests for the four downloads that fill the caches. Both callers compare the result
// with 0, so one request to one of the four paths is enough to fail them.
int CacheRequests(FakeHttp& http) {
    return http.Count("/prod/course") + http.Count("/prod/course/all") + http.Count("/prod/school/all") +
           http.Count("/prod/school/all/user");
}

// ---- Automatic login ------------------------------------------------------------------------

struct AutoLoginCase {
    const char* name;
    // Whether "DEVICE_ID" is stored before the start. With it the unregistration posts once to
    // /prod/logoff, without it nothing is posted, and the scene must open on time in both cases.
    bool token;
};

class AutomaticLogin : public ::testing::TestWithParam<AutoLoginCase> {};

// A stored "UserID" and a stored password together make the automatic login. The test stops the
// clock just before 0.4 seconds to see the login scene still open, then steps frame by frame so
// that it halts in the frame that switches scenes.
TEST_P(AutomaticLogin, OpensTheMainScene04SecondsAfterStartWithoutLoginOrCacheRequests) {
    AppHarness app;
    app.prefs().SetString("UserID", "u-ana");
    app.prefs().SetString("UserName", "ana.souza");
    // The password goes to the credential store and the other two texts to the preferences, the
    // same split that a login by hand leaves behind.
    app.credentials().Write(kPasswordCredential, "ana123");
    if (GetParam().token) app.prefs().SetString("DEVICE_ID", "push-token-1");
    ServeStartUp(app.http());

    app.LoadScene("Login");
    // 0.38 lies just short of the 0.4 seconds in the test's name, so a scene that opens too early
    // fails here. The loop below allows at most six more frames, which makes a late opening fail
    // as well instead of looping without end.
    app.Advance(0.38);
    EXPECT_EQ(app.engine().activeSceneName(), "Login");
    EXPECT_TRUE(app.Find<Login_Main>()->Load_ScreenUI->Shown()) << "the overlay covers the form meanwhile";
    // Counted as the main scene opens, before its own components send anything.
    for (int frame = 0; frame < 6 && app.engine().activeSceneName() == "Login"; ++frame) app.RunFrames(1);
    EXPECT_EQ(app.engine().activeSceneName(), "Main");

    // The login request and the dashboard are skipped because the stored state already holds what
    // they would bring. The push token is still unregistered, once, when there is one.
    EXPECT_EQ(app.http().Count("/prod/logoff"), GetParam().token ? 1 : 0);
    EXPECT_EQ(app.http().Count("/prod/login"), 0);
    EXPECT_EQ(app.http().Count("/prod/user/dashboard"), 0);
    EXPECT_EQ(CacheRequests(app.http()), 0);
}

INSTANTIATE_TEST_SUITE_P(Login, AutomaticLogin,
                         ::testing::Values(AutoLoginCase{"WithPushToken", true}, AutoLoginCase{"WithoutPushToken", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// What is stored before the start. A null member leaves its key unwritten, which is a different
// state from storing a text.
struct StoredCase {
    const char* name;
    const char* userid;    // nullptr: not stored
    const char* username;
    const char* password;
};

class NoAutomaticLogin : public ::testing::TestWithParam<StoredCase> {};

// Without both "UserID" and a stored password the form is shown and waits for the user,
// rather than staying under the overlay for good.
TEST_P(NoAutomaticLogin, ShowsTheFormWithTheStoredTextsTrimmed) {
    // Two virtual seconds are well past the 0.4 at which an automatic login would have left the
    // scene, so a form still standing then is there to stay.
    AppHarness app;
    const StoredCase& c = GetParam();
    if (c.userid) app.prefs().SetString("UserID", c.userid);
    if (c.username) app.prefs().SetString("UserName", c.username);
    if (c.password) app.credentials().Write(kPasswordCredential, c.password);

    app.LoadScene("Login");
    app.Advance(2);
    EXPECT_EQ(app.engine().activeSceneName(), "Login");
    // The login scene itself is the one load. A second would mean that a scene was opened, even if
    // the active name were "Login" again.
    EXPECT_EQ(app.engine().sceneLoadCount(), 1);
    auto* form = app.Find<Login_Main>();
    EXPECT_FALSE(form->Load_ScreenUI->Shown());
    // The expected texts can be constants because the stored ones differ only in the blanks around
    // them: "  ana.souza \t" and " ana.souza " both show as "ana.souza". "  ana 123  " shows as
    // "ana 123", so the blank inside a password has to survive the trimming.
    EXPECT_EQ(form->username->Text(), c.username ? "ana.souza" : "");
    EXPECT_EQ(form->password->Text(), c.password ? "ana 123" : "");
}

// Each case lacks the user id, the password or both. "UserIdWithoutPassword" and
// "PasswordWithoutUserId" are the ones that matter most: a check of just one of the two keys would
// log one of them in.
INSTANTIATE_TEST_SUITE_P(Login, NoAutomaticLogin,
                         ::testing::Values(StoredCase{"UserNameOnly", nullptr, "  ana.souza \t", nullptr},
                                           StoredCase{"UserIdWithoutPassword", "u-ana", " ana.souza ", nullptr},
                                           StoredCase{"PasswordWithoutUserId", nullptr, "ana.souza", "  ana 123  "},
                                           StoredCase{"NothingStored", nullptr, nullptr, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The login request ----------------------------------------------------------------------

TEST(LoginRequest, SendsTheTypedTextsAsTypedWithJsonHeaders) {
    AppHarness app;
    // A refused post lets the request be looked at without a dashboard read or a scene change
    // following it.
    app.http().OnPost("/prod/login").Reply(FakeHttp::Fail());
    OpenLoginScene(app);
    LogIn(app, "  Ana.Souza ", " pw com espaço ");
    app.RunFrames(3);
    // An ASSERT, since the lines below go through the pointer to the last request and have no use
    // without one.
    ASSERT_EQ(app.http().Count("/prod/login"), 1);
    const auto* sent = app.http().Last("/prod/login");
    // The body is compared as a whole, which fixes the order of the fields as well as the blanks.
    // Typed texts keep their outer blanks, unlike the stored texts that the form trims when it
    // shows them, because a blank may belong to a password.
    EXPECT_EQ(sent->body, R"({"username":"  Ana.Souza ","password":" pw com espaço "})");
    EXPECT_EQ(sent->Header("Content-Type"), "application/json");
    EXPECT_EQ(sent->Header("Accept"), "application/json");
}

// Runs the three ways of leaving a field empty, each with a new harness so that the request count
// and the form's state start afresh. isLoading has to stay false too: a form that began loading
// without sending would wait for an answer that cannot come.
TEST(LoginRequest, DoesNothingWhileAFieldIsEmpty) {
    for (const auto& [user, pass] : {std::pair{"ana", ""}, std::pair{"", "ana123"}, std::pair{"", ""}}) {
        AppHarness app;
        OpenLoginScene(app);
        LogIn(app, user, pass);
        app.RunFrames(3);
        EXPECT_EQ(app.http().Count("/prod/login"), 0) << user << "/" << pass;
        EXPECT_FALSE(app.Find<Login_Main>()->isLoading);
    }
}

TEST(LoginRequest, ASecondTapWhileLoadingSendsNothingMore) {
    AppHarness app;
    // The silent answer keeps the first login in flight, so the second call really meets a form
    // that is loading. A quick failure would end the loading and make a second request legitimate.
    app.http().OnPost("/prod/login").Reply(FakeHttp::Silent());
    OpenLoginScene(app);
    LogIn(app, "ana", "ana123");
    app.RunFrames(2);
    // Calls the handler directly, without typing again: both fields still hold their text, so
    // isLoading is what has to stop it.
    app.Find<Login_Main>()->Login_Enter();
    app.RunFrames(2);
    EXPECT_EQ(app.http().Count("/prod/login"), 1);
}

// One answer to the login post and the state it must leave: the text in labelWrong, and whether
// the login continues. An empty message goes with a login that goes on.
struct AnswerCase {
    const char* name;
    FakeHttp::Answer answer;
    std::string message;  // in labelWrong afterwards
    bool goesOn;          // the dashboard is read
};

class LoginAnswer : public ::testing::TestWithParam<AnswerCase> {};

// Checks the decision made on the login answer alone. The dashboard never answers here, so a login
// that goes on stays loading and one that ended does not, which lets goesOn stand for both the
// flag and the number of dashboard reads.
TEST_P(LoginAnswer, EndsOrGoesOnAsItsTextSays) {
    const AnswerCase& c = GetParam();
    AppHarness app;
    app.http().OnPost("/prod/login").Reply(c.answer);
    app.http().OnGet("/prod/user/dashboard").Reply(FakeHttp::Silent());
    OpenLoginScene(app);
    LogIn(app, "ana", "ana123");
    // Five seconds leave room for a retry to show itself. The dashboard read is repeated after a
    // failure, the login post must not be.
    app.Advance(5);

    auto* form = app.Find<Login_Main>();
    EXPECT_EQ(app.http().Count("/prod/login"), 1) << "the login is never sent again by itself";
    EXPECT_EQ(form->labelWrong->Text(), c.message);
    EXPECT_EQ(form->isLoading, c.goesOn);
    EXPECT_EQ(app.http().Count("/prod/user/dashboard"), c.goesOn ? 1 : 0);
}

// A valid record in which "error" occurs inside other words: "terror" holds it in both the user id
// and the email. A plain search of the answer for that word would take this user for a refused
// login.
const Getdata_db::User kUserWithErrorInEmail = [] {
    auto u = MakeUser("u-terror", "Student", "aurora");
    u.email = "terror.silva@escola.test";
    return u;
}();

// The cases fix the order of the checks. A failed transport or HTTP status comes first, so a 502
// whose body says "error" is a connection failure and not wrong credentials. With a good status,
// an error text or error object means wrong credentials, and what is neither that nor a user with
// an id is unreadable. A readable user record wins over the word "error" inside it, as the last
// case shows.
INSTANTIATE_TEST_SUITE_P(
    Login, LoginAnswer,
    ::testing::Values(
        AnswerCase{"TransportFailureSaysSo", FakeHttp::Fail("Connection refused"),
                   std::string(Login_Main::kConnectionFailed), false},
        AnswerCase{"HttpErrorSaysSo", FakeHttp::Status(500, "oops"), std::string(Login_Main::kConnectionFailed), false},
        AnswerCase{"HttpErrorWithErrorTextSaysSo", FakeHttp::Status(502, "error: bad gateway"),
                   std::string(Login_Main::kConnectionFailed), false},
        AnswerCase{"ErrorTextIsWrongCredentials", FakeHttp::Ok("error: usuário ou senha incorretos"),
                   std::string(Login_Main::kWrongCredentials), false},
        AnswerCase{"ErrorObjectIsWrongCredentials", FakeHttp::Ok(R"({"message":"Internal error"})"),
                   std::string(Login_Main::kWrongCredentials), false},
        AnswerCase{"NotAUserRecordEndsWithAMessage", FakeHttp::Ok("<html>Gateway</html>"),
                   std::string(Login_Main::kUnreadableAnswer), false},
        AnswerCase{"RecordWithoutUserIdEndsWithAMessage", FakeHttp::Ok(R"({"fullname":"Ana"})"),
                   std::string(Login_Main::kUnreadableAnswer), false},
        AnswerCase{"UserWhoseEmailHoldsErrorLogsIn", FakeHttp::Ok(json::Write(kUserWithErrorInEmail)), "", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A login the server never answers, or trickles for ever, ends at the shared deadlines: the
// form says so and the user can send again.
TEST(LoginRequest, ALoginThatHangsOrTricklesEndsAtItsDeadlineSayingSo) {
    // Each kind of unanswered request brings its own deadline, so the waiting time is taken from
    // the case and not fixed here.
    for (const Unanswered& c : UnansweredAnswers("{}")) {
        // Names the case in a failure message, since the loop runs them all inside one test.
        SCOPED_TRACE(c.name);
        AppHarness app;
        app.http().OnPost("/prod/login").Reply(c.answer);
        OpenLoginScene(app);
        LogIn(app, "ana", "ana123");
        auto* form = app.Find<Login_Main>();
        // Looks at the form one second before the deadline and, after two more, one second past
        // it. That catches a wait that ends too early as well as one that does not end.
        app.Advance(c.deadline - 1);
        EXPECT_TRUE(form->isLoading) << "still waiting before its deadline";
        app.Advance(2);
        EXPECT_FALSE(form->isLoading);
        EXPECT_EQ(form->labelWrong->Text(), Login_Main::kConnectionFailed);
    }
}

// The login has been accepted by the time the dashboard is read, so a failed read is repeated
// rather than ending the login. The transport failure and the 503 are treated alike, and the third
// answer completes it.
TEST(LoginRequest, TheDashboardIsReadAgainAfterAPauseUntilItAnswers) {
    AppHarness app;
    const auto user = MakeUser("u-ana", "Student", "aurora");
    app.http().OnPost("/prod/login").Reply(FakeHttp::Ok(json::Write(user)));
    app.http().OnGet("/prod/user/dashboard")
        .Reply(FakeHttp::Fail())
        .Reply(FakeHttp::Status(503))
        .Reply(FakeHttp::Ok(StudentDashboard(user)));
    ServeStartUp(app.http());
    OpenLoginScene(app);
    LogIn(app, "ana", "ana123");
    app.Advance(5);

    const auto reads = app.http().Requests("/prod/user/dashboard");
    ASSERT_EQ(reads.size(), 4u) << "three by the login, then the main scene's own re-read";
    EXPECT_EQ(reads[0].Query("userid"), "u-ana");
    // Request times are on the virtual clock, so the gaps don't depend on the machine's speed. The
    // first must be about 0.4 seconds or more and the second longer still: gaps of 0.4 and 0.8
    // would pass, two equal ones would not.
    EXPECT_GE(reads[1].time - reads[0].time, 0.39) << "no hot loop";
    EXPECT_GT(reads[2].time - reads[1].time, reads[1].time - reads[0].time) << "the pause grows";
    EXPECT_EQ(app.prefs().GetString("UserID"), "u-ana");
}

// ---- The login state ------------------------------------------------------------------------

TEST(LoginState, AStudentStoresTheTableAndOnlyTheTypedPasswordInTheCredentialStore) {
    // Declared before the harness, so it is destroyed after it and captures the log for the
    // harness's whole life, its start and end included.
    CapturingLog log;
    AppHarness app;
    const auto user = MakeUser("u-ana", "Student", "aurora", "3Ano");
    ServeLogin(app.http(), user, StudentDashboard(user));
    ServeStartUp(app.http());
    // Set after ServeStartUp, as this path is to stay silent while the others answer. With the
    // scene held open, the requests looked up at the end are those of the login and not later ones
    // of the main scene.
    app.http().OnGet("/prod/course").Reply(FakeHttp::Silent());  // keeps the login scene open
    OpenLoginScene(app);
    LogIn(app, "ana.souza", "typed-pw-123");
    app.Advance(1);

    const auto& p = app.prefs();
    EXPECT_EQ(p.GetString("ProfileType"), "Student");
    EXPECT_EQ(p.GetString("SchoolID_User"), "aurora");
    EXPECT_EQ(p.GetString("SchoolID_School"), "aurora");
    EXPECT_EQ(p.GetString("Name_School"), "Colégio Aurora");
    EXPECT_EQ(p.GetString("LevelID"), "3Ano");
    // A student has one school, so the list key stays absent altogether. Code that asks HasKey
    // would take an empty list for something stored.
    EXPECT_FALSE(p.HasKey("SchoolID_List"));
    EXPECT_EQ(p.GetString("UserID"), "u-ana");
    EXPECT_EQ(p.GetString("FullName"), "Nome de u-ana");
    EXPECT_EQ(p.GetString("Email"), "u-ana@escola.test");
    // The name comes from the user record the server sent, not from the field: "ana.souza" was
    // typed and "u-ana.login" is stored.
    EXPECT_EQ(p.GetString("UserName"), "u-ana.login");
    EXPECT_EQ(p.GetString("ImageURL"), "https://escola.test/media/img/u-ana.png");
    EXPECT_EQ(p.GetString("RoomID"), "3A");
    EXPECT_TRUE(p.SavedHas("UserID")) << "the login state survives a restart";

    // The password is the opposite case: the typed one is kept, and the text "server-echo-pw" must
    // turn up neither in the preferences nor in the log.
    EXPECT_EQ(app.credentials().Read(kPasswordCredential), "typed-pw-123");
    // Goes through all preferences instead of named keys, so a password stored under a new or
    // unexpected key is found too. Values that are not text are passed over by get_if.
    for (const auto& [key, value] : p.values()) {
        if (const auto* s = std::get_if<std::string>(&value)) {
            EXPECT_EQ(s->find("typed-pw-123"), std::string::npos) << key;
            EXPECT_EQ(s->find("server-echo-pw"), std::string::npos) << key;
        }
    }
    EXPECT_FALSE(log.Contains("typed-pw-123"));
    EXPECT_FALSE(log.Contains("server-echo-pw"));
    EXPECT_FALSE(log.Contains("***")) << "nothing even tried to log a secret:\n" << log.Joined();

    // The downloads depend on the state stored just before: the school tree is asked for by
    // school, the class progress by school and user, the home rows by user. Sending them before
    // the ids are known would ask for the wrong data.
    EXPECT_EQ(app.http().Last("/prod/school/all")->Query("schoolid"), "aurora");
    const auto* progress = app.http().Last("/prod/school/all/user");
    EXPECT_EQ(progress->Query("schoolid"), "aurora");
    EXPECT_EQ(progress->Query("userid"), "u-ana");
    EXPECT_EQ(app.http().Last("/prod/course")->Query("userid"), "u-ana");
}

// Whether each of the two lists in the dashboard holds something, and the profile kind that must
// follow. The kind also names the test.
struct TeacherCase {
    bool calendly;
    bool fastDoubts;
    const char* kind;
};

class TeacherKind : public ::testing::TestWithParam<TeacherCase> {};

// Each non-empty list adds its suffix to "Teacher", the Calendly one first, so both together give
// "Teacher_Calendly_FastDoubts". The order matters because the kind is stored and compared as one
// text.
TEST_P(TeacherKind, FollowsFromTheTwoListsAndSavesTheNonEmptyOnes) {
    const TeacherCase& c = GetParam();
    AppHarness app;
    const auto user = MakeUser("u-prof", "Teacher", "aurora");
    ServeLogin(app.http(), user, TeacherDashboard(user, c.calendly, c.fastDoubts));
    ServeStartUp(app.http());
    app.http().OnGet("/prod/course").Reply(FakeHttp::Silent());
    OpenLoginScene(app);
    LogIn(app, "prof", "prof123");
    app.Advance(1);

    EXPECT_EQ(app.prefs().GetString("ProfileType"), c.kind);
    // An empty list leaves no document behind, so the existence of the document answers the same
    // question as the suffix in the kind.
    EXPECT_EQ(app.saveFile().Exists("CalendlySchoolSubjectTeacher"), c.calendly);
    EXPECT_EQ(app.saveFile().Exists("FastDoubtTeacherStatus"), c.fastDoubts);
    EXPECT_EQ(app.prefs().GetString("LevelID"), "1EM");
}

INSTANTIATE_TEST_SUITE_P(Login, TeacherKind,
                         ::testing::Values(TeacherCase{false, false, "Teacher"}, TeacherCase{true, false, "Teacher_Calendly"},
                                           TeacherCase{false, true, "Teacher_FastDoubts"},
                                           TeacherCase{true, true, "Teacher_Calendly_FastDoubts"}),
                         [](const auto& info) { return std::string(info.param.kind); });

// The user record names its schools in one text, "aurora,horizonte". It is split into the stored
// list, and the first entry becomes both the user's school and the one shown. Its name comes from
// the school records of the dashboard.
TEST(LoginState, ATeacherOfTwoSchoolsStoresBothInOrderAndStartsOnTheFirst) {
    AppHarness app;
    const auto user = MakeUser("u-juliana", "Teacher", "aurora,horizonte");
    ServeLogin(app.http(), user,
               TeacherDashboard(user, false, false,
                                {MakeSchool("aurora", "Colégio Aurora"), MakeSchool("horizonte", "Escola Novo Horizonte")}));
    ServeStartUp(app.http());
    app.http().OnGet("/prod/course").Reply(FakeHttp::Silent());
    OpenLoginScene(app);
    LogIn(app, "juliana", "juliana123");
    app.Advance(1);

    EXPECT_THAT(app.prefs().GetStringArray("SchoolID_List"), ElementsAre("aurora", "horizonte"));
    EXPECT_EQ(app.prefs().GetString("SchoolID_User"), "aurora");
    EXPECT_EQ(app.prefs().GetString("SchoolID_School"), "aurora");
    EXPECT_EQ(app.prefs().GetString("Name_School"), "Colégio Aurora");
    List<Getdata_db::School> saved;
    // Reads the document back as records, so it has to be whole and not merely present. ASSERT,
    // because the size means nothing if the loading failed.
    ASSERT_TRUE(LoadList(app.saveFile(), "Schools_List", saved));
    EXPECT_EQ(saved.size(), 2u);
    EXPECT_EQ(app.http().Last("/prod/school/all")->Query("schoolid"), "aurora");
}

// The parent's own record has no school, so the school and the year have to come from a child, and
// the first in the list decides: "aurora" and "2Ano", not "horizonte" and "4Ano". Both children
// are given passwords so that the saved document can be searched for them.
TEST(LoginState, AParentGetsTheFirstChildsSchoolAndYearAndNoChildPasswordIsSaved) {
    AppHarness app;
    const auto parent = MakeUser("u-marcia", "Parent", "");
    Login_Main::ParentsUser dashboard;
    dashboard.user = std::make_shared<Getdata_db::User>(parent);
    auto first = MakeUser("u-lucas", "Student", "aurora", "2Ano");
    first.password = "lucas-secret";
    auto second = MakeUser("u-beatriz", "Student", "horizonte", "4Ano");
    second.password = "beatriz-secret";
    dashboard.children = {std::make_shared<Getdata_db::User>(first), std::make_shared<Getdata_db::User>(second)};
    dashboard.schools = {MakeSchool("aurora", "Colégio Aurora"), MakeSchool("horizonte", "Escola Novo Horizonte")};
    ServeLogin(app.http(), parent, json::Write(dashboard));
    ServeStartUp(app.http());
    app.http().OnGet("/prod/course").Reply(FakeHttp::Silent());
    OpenLoginScene(app);
    LogIn(app, "marcia", "marcia123");
    app.Advance(1);

    EXPECT_EQ(app.prefs().GetString("ProfileType"), "Parent");
    EXPECT_EQ(app.prefs().GetString("SchoolID_User"), "aurora");
    EXPECT_EQ(app.prefs().GetString("LevelID"), "2Ano");
    EXPECT_EQ(app.prefs().GetString("SchoolID_School"), "aurora");
    ASSERT_TRUE(app.saveFile().Exists("Childrens"));
    // The raw text is searched, not the loaded records, because a password left in the document
    // would be on disk whether or not a reader picks it up. The existence check above must come
    // first, as the result of Load is dereferenced here.
    const std::string children = *app.saveFile().Load("Childrens");
    EXPECT_EQ(children.find("lucas-secret"), std::string::npos) << children;
    EXPECT_EQ(children.find("beatriz-secret"), std::string::npos) << children;
    List<Getdata_db::User> saved;
    ASSERT_TRUE(LoadList(app.saveFile(), "Childrens", saved));
    ASSERT_EQ(saved.size(), 2u);
    // The second child is checked by id to show that removing the passwords left the records and
    // their order intact.
    EXPECT_EQ(saved[1]->userid, "u-beatriz");
    const auto* progress = app.http().Last("/prod/school/all/user");
    EXPECT_EQ(progress->Query("schoolid"), "aurora");
    // The progress request mixes two sources: the school is the first child's, the user id is the
    // parent's own.
    EXPECT_EQ(progress->Query("userid"), "u-marcia");
}

// A login that the server accepts, the dashboard that follows it, and the message with which the
// form must end.
struct NothingStoredCase {
    const char* name;
    Getdata_db::User user;
    std::string dashboard;
    std::string message;
};

class LoginThatStoresNothing : public ::testing::TestWithParam<NothingStoredCase> {};

// A dashboard that does not make a login ends it with a message and leaves no half-stored
// login that the next start would log into.
TEST_P(LoginThatStoresNothing, EndsWithAMessage) {
    const NothingStoredCase& c = GetParam();
    AppHarness app;
    ServeLogin(app.http(), c.user, c.dashboard);
    ServeStartUp(app.http());
    OpenLoginScene(app);
    LogIn(app, "someone", "secret123");
    app.Advance(3);

    auto* form = app.Find<Login_Main>();
    EXPECT_FALSE(form->isLoading);
    EXPECT_EQ(form->labelWrong->Text(), c.message);
    // These keys are checked one by one because a single one left behind is already a half-stored
    // login; "UserID" with the password would even log in by itself at the next start.
    for (const char* key : {"UserID", "ProfileType", "SchoolID_User", "LevelID"}) EXPECT_FALSE(app.prefs().HasKey(key)) << key;
    EXPECT_FALSE(app.credentials().Read(kPasswordCredential).has_value());
    // The downloads must not start before the dashboard has been accepted, or they would go on for
    // a user who is not logged in.
    EXPECT_EQ(CacheRequests(app.http()), 0);
    EXPECT_EQ(app.engine().activeSceneName(), "Login");
}

// An empty child list and a missing one give the same message. The dashboards carry an empty user,
// so the profile kind can only come from the login answer. "Admin" has a school and still ends the
// login, because the kind is checked rather than taken for one of the known ones.
INSTANTIATE_TEST_SUITE_P(
    Login, LoginThatStoresNothing,
    ::testing::Values(
        NothingStoredCase{"ParentWithoutChildren", MakeUser("u-p", "Parent", ""), R"({"user":{},"children":[],"schools":[]})",
                          std::string(Login_Main::kNoChild)},
        NothingStoredCase{"ParentWithoutChildList", MakeUser("u-p", "Parent", ""), R"({"user":{}})",
                          std::string(Login_Main::kNoChild)},
        NothingStoredCase{"UnknownProfileKind", MakeUser("u-x", "Admin", "aurora"), R"({"user":{}})",
                          std::string(Login_Main::kUnknownProfile)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- A failed catalogue download at login -----------------------------------------------------

class CatalogueFailureAtLogin : public ::testing::TestWithParam<FakeHttp::Answer> {};

// The catalogue is fetched after the login state has been stored, so its failure has to take that
// state back: the user keys, the password and the gate's count. The push token belongs to the
// device and not to the user, so it outlives this.
TEST_P(CatalogueFailureAtLogin, UndoesTheStartUpButKeepsThePushToken) {
    AppHarness app;
    app.prefs().SetString("DEVICE_ID", "push-token-1");
    app.prefs().SetInt("DEVICE_ID_REGISTERED", 1);
    const auto user = MakeUser("u-ana", "Student", "aurora");
    ServeLogin(app.http(), user, StudentDashboard(user));
    ServeStartUp(app.http());
    app.http().OnGet("/prod/course").Reply(FakeHttp::Ok("[]").After(30));   // still running at the failure
    app.http().OnGet("/prod/course/all").Reply(GetParam());
    OpenLoginScene(app);
    LogIn(app, "ana", "ana123");
    // Sixteen seconds must cover the slowest of the three cases, the silent catalogue, which fails
    // only when its time runs out. They also end well before the 30 seconds of the home rows, so
    // that download is still open when the login is undone.
    app.Advance(16);

    auto* form = app.Find<Login_Main>();
    EXPECT_EQ(form->labelWrong->Text(), Login_Main::kConnectionFailed);
    EXPECT_FALSE(form->isLoading);
    EXPECT_EQ(app.Find<Result>()->result, 0);
    EXPECT_FALSE(app.credentials().Read(kPasswordCredential).has_value());
    EXPECT_FALSE(app.prefs().HasKey("UserID"));
    EXPECT_FALSE(app.prefs().HasKey("ProfileType"));
    EXPECT_EQ(app.prefs().GetString("DEVICE_ID"), "push-token-1");
    // The token stays but is marked unregistered, so that a later login can register it again. The
    // default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(app.prefs().GetInt("DEVICE_ID_REGISTERED", -1), 0);
    // The saved copy is checked apart from the values in memory: a restart reads that copy, and it
    // must hold the token and no longer the user.
    EXPECT_TRUE(app.prefs().SavedHas("DEVICE_ID"));
    EXPECT_FALSE(app.prefs().SavedHas("UserID"));

    // The downloads of the undone login end with it: nothing counts or opens later.
    app.Advance(40);
    // By now 56 seconds have passed, beyond the 30 of the delayed home rows. Had that download
    // lived on, its success would have raised the count above 0.
    EXPECT_EQ(app.http().Count("/prod/course/all"), 1);
    EXPECT_EQ(app.Find<Result>()->result, 0);
    EXPECT_EQ(app.engine().activeSceneName(), "Login");
}

INSTANTIATE_TEST_SUITE_P(Login, CatalogueFailureAtLogin,
                         ::testing::Values(FakeHttp::Status(500, "boom"), FakeHttp::Silent(), FakeHttp::Ok("not json")),
                         [](const auto& info) {
                             // An answer carries no name of its own, so the test names follow the
                             // position in the list above. Reordering the answers means reordering
                             // the names here.
                             return std::string(info.index == 0 ? "HttpError" : info.index == 1 ? "TimeOut" : "Unreadable");
                         });

// Two catalogue downloads run during a login, and only a failure of the first undoes it. After the
// first success a failed second one leaves the login standing, and the gate can still open: it
// needs more than four, and the unregistration, the home rows, the school tree, the class progress
// and the first catalogue make five.
TEST(CatalogueFailureAtLogin, ASecondFailedDownloadKeepsTheLoginThatTheFirstCompleted) {
    AppHarness app;
    const auto user = MakeUser("u-ana", "Student", "aurora");
    ServeLogin(app.http(), user, StudentDashboard(user));
    ServeStartUp(app.http());
    // The delays set the order: the home rows come at one second and the class progress at three.
    // At two seconds the gate is therefore still short of its count, and the stored login can be
    // looked at before the main scene opens at about three.
    app.http().OnGet("/prod/course").Reply(FakeHttp::Ok("[]").After(1));
    app.http().OnGet("/prod/school/all/user").Reply(FakeHttp::Ok("{}").After(3));  // the gate waits for it
    app.http().OnGet("/prod/course/all").Reply(FakeHttp::Ok("[]")).Reply(FakeHttp::Status(500));
    OpenLoginScene(app);
    LogIn(app, "ana", "ana123");
    app.Advance(2);
    EXPECT_EQ(app.engine().activeSceneName(), "Login");
    EXPECT_EQ(app.prefs().GetString("UserID"), "u-ana") << "the failure undid nothing";
    app.Advance(2);
    EXPECT_EQ(app.http().Count("/prod/course/all"), 2);
    EXPECT_EQ(app.engine().activeSceneName(), "Main");
    EXPECT_EQ(app.prefs().GetString("UserID"), "u-ana");
}

// ---- The form's own operations ----------------------------------------------------------------

TEST(LoginForm, TheShowPasswordToggleShowsTheTextInClearAndBack) {
    // Two taps must lead back to the start, so the flag, the content type and the picture are
    // compared after each. The picture is enabled while the text is hidden.
    AppHarness app;
    OpenLoginScene(app);
    auto* form = app.Find<Login_Main>();
    ASSERT_EQ(form->password->GetContentType(), ui::TextInput::ContentType::Password);
    EXPECT_TRUE(form->ShowPasswordImage->GraphicEnabled());

    ASSERT_TRUE(app.Click("ShowPassword"));
    EXPECT_TRUE(form->toggleView);
    EXPECT_EQ(form->password->GetContentType(), ui::TextInput::ContentType::Standard);
    EXPECT_FALSE(form->ShowPasswordImage->GraphicEnabled());
    // The tap on the button would otherwise leave the field without the focus, and the user could
    // not simply type on.
    EXPECT_TRUE(form->password->hasFocus());

    ASSERT_TRUE(app.Click("ShowPassword"));
    EXPECT_FALSE(form->toggleView);
    EXPECT_EQ(form->password->GetContentType(), ui::TextInput::ContentType::Password);
    EXPECT_TRUE(form->ShowPasswordImage->GraphicEnabled());
}

TEST(LoginForm, LoggoutForceKeepsOnlyThePushTokenAndTheUnnamedDocuments) {
    AppHarness app;
    OpenLoginScene(app);
    auto& prefs = app.prefs();
    prefs.SetString("DEVICE_ID", "push-token-1");
    prefs.SetInt("DEVICE_ID_REGISTERED", 1);
    prefs.SetString("UserID", "u-ana");
    prefs.SetInt("lastPageIndex_Page_Students", 3);
    app.credentials().Write(kPasswordCredential, "ana123");
    // The documents cover each kind that is removed, among them those with a school's id in their
    // key, for both schools of the stored list. "Childrens" and "LevelsSchools_aurora" are the two
    // that must stay.
    auto& docs = app.saveFile().documents;
    for (const char* key : {"AllCourses", "HomeCourses", "MessagesCache", "AllCourseUsrNtV", "AllSchool_aurora",
                            "AllSchoolUsrNtV_aurora", "AllSchool_horizonte", "Childrens", "LevelsSchools_aurora"})
        docs[key] = "[]";
    SaveList(app.saveFile(), "Schools_List", List<Getdata_db::School>{MakeSchool("aurora", "A"), MakeSchool("horizonte", "H")});

    app.Find<Login_Main>()->Loggout_Force();

    std::vector<std::string> left;
    for (const auto& [key, _] : docs) left.push_back(key);
    // ElementsAre compares the whole list, so a document too many fails like one too few.
    // "Schools_List" has to be gone as well.
    EXPECT_THAT(left, ElementsAre("Childrens", "LevelsSchools_aurora"));
    // The count proves that keys not named here are removed too, such as the page index set above.
    // The two left are the token and its registration mark.
    EXPECT_EQ(prefs.values().size(), 2u);
    EXPECT_EQ(prefs.GetString("DEVICE_ID"), "push-token-1");
    EXPECT_EQ(prefs.GetInt("DEVICE_ID_REGISTERED", -1), 0);
    EXPECT_TRUE(prefs.SavedHas("DEVICE_ID"));
    EXPECT_FALSE(app.credentials().Read(kPasswordCredential).has_value());
}

// The two token keys are written back even when no token was there, so after a forced logout the
// preferences hold the same two keys in either case.
TEST(LoginForm, LoggoutForceWithoutAPushTokenStillWritesTheTokenKeysBack) {
    AppHarness app;
    OpenLoginScene(app);
    auto& prefs = app.prefs();
    prefs.SetString("UserID", "u-ana");
    prefs.SetInt("DEVICE_ID_REGISTERED", 1);
    app.Find<Login_Main>()->Loggout_Force();
    EXPECT_EQ(prefs.values().size(), 2u);
    EXPECT_TRUE(prefs.SavedHas("DEVICE_ID"));
    // The default "absent" would come back if the key were missing, so this shows that the key was
    // really written.
    EXPECT_EQ(prefs.GetString("DEVICE_ID", "absent"), "");
    EXPECT_EQ(prefs.GetInt("DEVICE_ID_REGISTERED", -1), 0);
}

TEST(LoginForm, ExitQuitsTheApp) {
    CapturingLog log;
    AppHarness app;
    OpenLoginScene(app);
    app.Find<Login_Main>()->Exit();
    EXPECT_TRUE(app.engine().quitRequested());
    EXPECT_TRUE(log.Contains("Quit"));
}

// ---- The form's look --------------------------------------------------------------------------

TEST(LoginLook, WhileLoadingTheSpinnerTurnsAndTheColoursFade) {
    AppHarness app;
    app.http().OnPost("/prod/login").Reply(FakeHttp::Silent());
    OpenLoginScene(app);
    auto* form = app.Find<Login_Main>();

    // The colours themselves stay fixed and only the opacity changes, so the look is given by
    // three alpha values: the button's text, the button, and the fields with their pictures.
    // Comparing as Color32 rounds to whole steps of 255.
    const auto expectLook = [&](int textA, int buttonA, int fieldA) {
        EXPECT_EQ(form->bntLogin->TextColor().ToColor32(), ui::Color32(53, 53, 54, textA));
        EXPECT_EQ(form->bntLogin->GetColor().ToColor32(), ui::Color32(255, 211, 92, buttonA));
        for (ui::Image* image : {form->usernameImage.data(), form->passwordImage.data()})
            EXPECT_EQ(image->GetColor().ToColor32(), ui::Color32(255, 255, 255, fieldA));
        for (ui::TextInput* field : {form->username.data(), form->password.data()})
            EXPECT_EQ(Login_Main::FieldTextColor(*field).ToColor32(), ui::Color32(255, 255, 255, fieldA));
    };

    expectLook(255, 255, 255);
    EXPECT_FALSE(form->imgLoad->GraphicEnabled());
    EXPECT_TRUE(form->username->IsInteractable());

    LogIn(app, "ana", "ana123");
    // One frame lets the form take up the loading state before the angle is read. The turn is then
    // measured as a difference, so the starting angle doesn't matter: one second gives -100
    // degrees, within half a degree.
    app.RunFrames(1);
    const float start = form->imgLoad->Rotation();
    app.Advance(1.0);
    EXPECT_NEAR(form->imgLoad->Rotation() - start, -100.0f, 0.5f);
    EXPECT_TRUE(form->imgLoad->GraphicEnabled());
    EXPECT_FALSE(form->username->IsInteractable());
    EXPECT_FALSE(form->password->IsInteractable());
    // The fade has to be complete by now, as the values are compared exactly. 102 of 255 is an
    // opacity of 0.4, and 5 of 255 is about 0.02, so the button's text is nearly gone while the
    // button and fields stay visible.
    expectLook(5, 102, 102);
}

TEST(LoginLook, AFieldTakesTheSelectedSpriteAndMaterialOnceItHoldsText) {
    AppHarness app;
    OpenLoginScene(app);
    auto* form = app.Find<Login_Main>();
    // cacheKey identifies the picture's data, so equal keys show that the very sprite was
    // assigned, with no need to compare pixels.
    EXPECT_EQ(form->usernameImage->Picture().cacheKey(), form->textNotSelected.cacheKey());
    EXPECT_EQ(form->iconUsername->GetColor(), form->matNotSelected);

    ASSERT_TRUE(app.Type("username", "ana"));
    // The look is brought up to date with the next frame, not by the typing itself, so one frame
    // has to run before the check.
    app.RunFrames(1);
    EXPECT_EQ(form->usernameImage->Picture().cacheKey(), form->textSelected.cacheKey());
    EXPECT_EQ(form->iconUsername->GetColor(), form->matSelected);
    EXPECT_EQ(form->passwordImage->Picture().cacheKey(), form->textNotSelected.cacheKey()) << "each field on its own";
    EXPECT_EQ(form->iconPassword->GetColor(), form->matNotSelected);
}

}  // namespace
