// The start-up gate and the device unregistration.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ShellTestKit.h"
#include "app/SceneKit.h"
#include "shell/RemoveDeviceID.h"
#include "support/CapturingLog.h"

using namespace shelltest;

namespace {

// A login scene of the form and the gate alone, so that a test sets the count itself.
void GateScenes(Engine& e) {
    e.RegisterScene("Login", [](Engine& engine) {
        Object* o = engine.CreateObject("Login");
        auto* form = o->AddComponent<Login_Main>();
        o->AddComponent<Result>()->login_Main = form;
    });
    e.RegisterScene("Main", [](Engine&) {});
}

struct GateCase {
    const char* name;
    std::vector<int> counts;  // the count set before each frame
    int firesAt;              // frame (1-based) in which the gate fires; 0: never
};

class StartUpGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(StartUpGate, FiresOnceWhenTheCountFirstExceedsFourAndOpensTheMainSceneAFrameLater) {
    const GateCase& c = GetParam();
    AppHarness app(GateScenes);
    app.LoadScene("Login");
    auto* gate = app.Find<Result>();
    int fired = 0;
    size_t i = 0;
    while (i < c.counts.size() && !fired) {
        gate->result = c.counts[i++];
        app.RunFrames(1);
        if (gate->call) fired = static_cast<int>(i);
    }
    EXPECT_EQ(fired, c.firesAt);
    if (c.firesAt) {
        EXPECT_EQ(app.engine().activeSceneName(), "Login") << "not in the frame it fires";
        if (i < c.counts.size()) gate->result = c.counts[i];  // the count goes on meanwhile
        app.RunFrames(1);
        EXPECT_EQ(app.engine().activeSceneName(), "Main");
    }
    app.RunFrames(3);
    EXPECT_EQ(app.engine().sceneLoadCount(), c.firesAt ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Gate, StartUpGate,
                         ::testing::Values(GateCase{"FiveAtOnce", {5}, 1}, GateCase{"CountsUpToFive", {1, 3, 4, 5}, 4},
                                           GateCase{"SixOnlyOnce", {5, 6}, 1}, GateCase{"FourNever", {4, 4, 4, 4}, 0},
                                           GateCase{"ResetBeforeFive", {3, 0, 4, 2}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Watches the gate's count at the end of every frame, up to the one that leaves the scene.
class GateProbe final : public Component {
public:
    explicit GateProbe(std::shared_ptr<int> most) : most_(std::move(most)) {}
    void LateUpdate() override {
        if (Result* gate = Find<Result>()) *most_ = std::max(*most_, gate->result);
    }

private:
    std::shared_ptr<int> most_;
};

// After a login everything succeeds: the unregistration, the home rows, the school tree, the
// class progress and the catalogue twice.
TEST(StartUpGate, ALoginCountsSixAndTheMainSceneOpensOnce) {
    auto most = std::make_shared<int>(0);
    AppHarness app([most](Engine& e) {
        e.RegisterScene("Login", [most](Engine& engine) {
            BuildLoginScene(engine);
            engine.CreateObject("Probe")->AddComponent<GateProbe>(most);
        });
        e.RegisterScene("Main", BuildMainScene);
    });
    const auto user = MakeUser("u-ana", "Student", "aurora");
    ServeLogin(app.http(), user, StudentDashboard(user));
    ServeStartUp(app.http());
    OpenLoginScene(app);
    LogIn(app, "ana", "ana123");
    for (int i = 0; i < 120 && app.engine().activeSceneName() == "Login"; ++i) app.RunFrames(1);
    EXPECT_EQ(*most, 6);
    EXPECT_EQ(app.http().Count("/prod/course/all"), 2);
    EXPECT_EQ(app.engine().activeSceneName(), "Main");
    app.Advance(2);
    EXPECT_EQ(app.engine().sceneLoadCount(), 2);
}

// ---- Device unregistration --------------------------------------------------------------------

TEST(RemoveDeviceID, CountsAtOnceAndSendsNothingWithoutAToken) {
    AppHarness app;
    app.LoadScene("Login");
    app.RunFrames(1);
    EXPECT_EQ(app.Find<Result>()->result, 1);
    app.Advance(2);
    EXPECT_EQ(app.http().Count("/prod/logoff"), 0);
    EXPECT_EQ(app.Find<Result>()->result, 1);
}

TEST(RemoveDeviceID, PostsTheTokenUntilItSucceedsThenCountsAndMarksItUnregistered) {
    CapturingLog log;
    AppHarness app;
    app.prefs().SetString("DEVICE_ID", "push-token-xyz");
    app.prefs().SetInt("DEVICE_ID_REGISTERED", 1);
    // Refused, an error status, then a post that is never answered: a hang is one more failure.
    app.http()
        .OnPost("/prod/logoff")
        .Reply(FakeHttp::Fail())
        .Reply(FakeHttp::Status(502))
        .Reply(FakeHttp::Silent())
        .Reply(FakeHttp::Ok("OK"));
    app.LoadScene("Login");
    app.Advance(0.3);
    EXPECT_EQ(app.Find<Result>()->result, 0);
    app.Advance(kAnswerSilenceSeconds + 10);

    const auto posts = app.http().Requests("/prod/logoff");
    ASSERT_EQ(posts.size(), 4u);
    EXPECT_EQ(posts[0].body, R"({"deviceid":"push-token-xyz"})");
    EXPECT_EQ(posts[0].Header("Content-Type"), "application/json");
    EXPECT_GE(posts[1].time - posts[0].time, 0.39) << "paced, not a hot loop";
    EXPECT_GE(posts[3].time - posts[2].time, kAnswerSilenceSeconds) << "the hang ends at its deadline";
    EXPECT_EQ(app.Find<Result>()->result, 1);
    // The back end no longer knows the token, so the main scene may register it again.
    EXPECT_EQ(app.prefs().GetInt("DEVICE_ID_REGISTERED", -1), 0);
    EXPECT_TRUE(log.Contains("Post Historic message: OK"));
    EXPECT_FALSE(log.Contains("push-token-xyz"));
}

}  // namespace
