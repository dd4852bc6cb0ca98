// Remote configuration, the dashboard re-read, the message board and push registration against
// the local back end, through the real Qt HTTP client.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "BoardKit.h"
#include "content/Activity.h"
#include "shell/Reload_Dashboard.h"
#include "shell/RemoteConfig.h"
#include "support/LocalBackendApp.h"

namespace {

class BoardEndToEnd : public ::testing::Test {
protected:
    // Each test gets its own back end and an empty data folder, so saved files cannot carry over.
    // A failed ASSERT here makes googletest skip the test body, which would otherwise use an app
    // that never started.
    void SetUp() override {
        ASSERT_TRUE(world.Start()) << world.error;
        app->device().dataPath = data.path().toStdString();
    }

    int Served(const QString& path, const QString& query = {}) const {
        int n = 0;
        // Only requests answered with 200 count, so an injected 503 leaves the number unchanged.
        // The query is matched as a substring, and an empty one accepts any request to the path.
        for (const auto& s : server->served()) n += s.path == path && s.status == 200 && (query.isEmpty() || s.query.contains(query));
        return n;
    }
    bool InMain() { return app->engine().activeSceneName() == "Main"; }
    // The ASSERTs return from this helper only, not from the calling test, which goes on after a
    // failed login.
    void LogInAs(const QString& user, const QString& password) {
        app->LoadScene("Login");
        app->RunFrames(2);
        ASSERT_TRUE(app->Type("username", user));
        ASSERT_TRUE(app->Type("password", password));
        ASSERT_TRUE(app->Click("bntLogin"));
        ASSERT_TRUE(app->RunUntil([&] { return InMain(); })) << "the login of " << user.toStdString() << " never opened the main scene";
    }
    // The main scene once its remote configuration has compared and every download it started
    // has been answered.
    bool Settled() {
        auto* config = app->Find<RemoteConfig>(true);
        // The config object is looked up at each call and may be null while scenes change. An
        // empty remote_Config means no answer has been taken in yet, so the two flags prove
        // nothing until it is filled.
        return InMain() && config && !config->remote_Config.empty() && !config->Movie_Remote_ToChange &&
               !config->Class_Remote_ToChange;
    }
    std::string ToastText() {
        auto* toast = app->Find<Toast>(true);
        return toast && toast->ToastShown() && toast->txtMessage ? toast->txtMessage->Text() : std::string();
    }

    // Declared first and so destroyed last: the folder outlives the app that uses it as its data
    // path.
    QTemporaryDir data;
    LocalBackendApp world;
    // These references bind to the pointers inside world, not to what they point at, so they see
    // the objects once Start has filled them. They must stay declared after world.
    std::unique_ptr<backend::LocalBackend>& server = world.server;
    std::unique_ptr<AppHarness>& app = world.app;
};

TEST_F(BoardEndToEnd, ARaisedClassVersionHasTheNextStartDownloadTheSchoolTreeAgain) {
    LogInAs("ana.souza", "ana123");
    ASSERT_TRUE(app->RunUntil([&] { return Settled(); }));
    FakePrefs& prefs = app->prefs();
    EXPECT_EQ(prefs.GetString("Class_RemoteConfig_Value_CACHE_aurora"), "1.0.0");
    EXPECT_EQ(prefs.GetString("Movie_RemoteConfig_Value_CACHE"), "1.0.0");
    const int trees = Served("/prod/school/all", "schoolid=aurora");

    // An unchanged version: the next start downloads nothing again.
    app->LoadScene("Main");
    // The login already caused one configuration request. Waiting for the second ensures that the
    // reloaded scene has asked, since Settled alone could be met before that.
    ASSERT_TRUE(app->RunUntil([&] { return Settled() && Served("/prod/remoteconfig") >= 2; }));
    // Gives an unwanted download time to reach the server before the count is compared.
    app->RunFrames(30);
    EXPECT_EQ(Served("/prod/school/all", "schoolid=aurora"), trees);

    server->store().SetRemoteConfig("aurora_class_current_version", "1.0.1", "aurora");
    app->LoadScene("Main");
    // The count must rise as well as Settled hold, because Settled could be true before the new
    // version has been compared.
    ASSERT_TRUE(app->RunUntil([&] { return Served("/prod/school/all", "schoolid=aurora") > trees && Settled(); }))
        << "the raised class version brings the tree again";
    EXPECT_EQ(prefs.GetString("Class_RemoteConfig_Value_CACHE_aurora"), "1.0.1");
    EXPECT_EQ(prefs.GetString("Change_Data_Class"), "NO");
}

TEST_F(BoardEndToEnd, ALoginWhoseSchoolTreeFailedEndsWithTheTree) {
    // The versions say nothing is stale: only the missing document can bring the tree.
    server->store().SetRemoteConfig("aurora_class_current_version", "0.0.0", "aurora");
    server->FailPath("/prod/school/all", 503);
    LogInAs("ana.souza", "ana123");
    EXPECT_FALSE(app->saveFile().Exists("AllSchool_aurora")) << "the gate opened without the tree";
    server->ClearFaults();
    // There is no new login or scene load here: the main scene already running must fetch the
    // missing tree by itself once the fault is gone.
    ASSERT_TRUE(app->RunUntil([&] { return app->saveFile().Exists("AllSchool_aurora") && Settled(); }));
    List<Getdata_db::AllSchool> tree;
    ASSERT_TRUE(LoadList(app->saveFile(), "AllSchool_aurora", tree));
    EXPECT_FALSE(tree.empty());
}

TEST_F(BoardEndToEnd, ATeachersChangedOnDutyListRestartsTheMainSceneWithItsToast) {
    LogInAs("carlos.mendes", "carlos123");
    ASSERT_EQ(app->prefs().GetString("ProfileType"), "Teacher");
    // One read belongs to the login and the second to the main scene. Without the second, the
    // missing toast below would prove nothing.
    ASSERT_TRUE(app->RunUntil([&] { return Served("/prod/user/dashboard") >= 2; })) << "the main scene reads the dashboard";
    app->RunFrames(200);
    // Baseline for the count below: the explicit LoadScene adds one and the restart another, hence
    // loads + 2. The further 300 frames would reveal a scene that keeps restarting.
    const int loads = app->engine().sceneLoadCount();
    EXPECT_EQ(ToastText(), "") << "an unchanged account does not restart";

    server->store().SetTeacherStatus("u-carlos", "Matemática", "Available");
    app->LoadScene("Main");
    ASSERT_TRUE(app->RunUntil([&] { return ToastText() == Reload_Dashboard::kTeacherChanged; }));
    EXPECT_EQ(app->prefs().GetString("ProfileType"), "Teacher_FastDoubts");
    EXPECT_TRUE(app->saveFile().Exists("FastDoubtTeacherStatus"));
    ASSERT_TRUE(app->RunUntil([&] { return app->engine().sceneLoadCount() == loads + 2; })) << "restarted 3 s later";
    app->RunFrames(300);
    EXPECT_EQ(app->engine().sceneLoadCount(), loads + 2) << "once";
}

TEST_F(BoardEndToEnd, TheBoardShowsTheSchoolsNoticesAndThePushTokenIsRegistered) {
    // Stored before the login, because the login scene must already find the token in order to
    // unregister it.
    app->prefs().SetString("DEVICE_ID", "token-do-aparelho-e2e");
    LogInAs("ana.souza", "ana123");
    auto* board = app->Find<Messages>(true);
    ASSERT_NE(board, nullptr);
    // Both results are awaited together because notices and registration come from separate
    // requests, and either may finish first.
    ASSERT_TRUE(app->RunUntil([&] { return board->messages.size() == 3 && app->prefs().GetInt("DEVICE_ID_REGISTERED", 0) == 1; }));
    EXPECT_EQ(board->notifyCount, 3);
    EXPECT_EQ(board->messages[0]->title, "Reunião de pais e mestres");
    EXPECT_GE(Served("/prod/user/device"), 1);
    EXPECT_GE(Served("/prod/logoff"), 1) << "the login scene unregistered it first";
}

TEST_F(BoardEndToEnd, AStudentsActivitiesArriveWithTheirClassroomLinks) {
    LogInAs("ana.souza", "ana123");
    auto* page = app->Find<Activity>(true);
    ASSERT_NE(page, nullptr);
    // Without this wait the loop below would pass on an empty list.
    ASSERT_TRUE(app->RunUntil([&] { return !page->activity.empty(); }));
    for (const auto& a : page->activity) EXPECT_EQ(a->levelid, "3Ano");
    const auto links = profiletest::Cards<Card_Activity>(page->Content_Activity_ClassRoom.get());
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0]->Title->Text(), "1. Sala virtual de Matemática");
    // The card is called directly instead of clicked, because this test never navigates to the
    // activities page.
    links[0]->Open_URL();
    EXPECT_EQ(app->urlOpener().last(), "https://classroom.google.com/c/demo-matematica");
    EXPECT_FALSE(page->drop_MonthFilter->Options().empty());
}

}  // namespace
