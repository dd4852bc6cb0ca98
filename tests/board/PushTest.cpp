// Push registration, the badge counter and the notification reset in the main scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BoardKit.h"
#include "support/CapturingLog.h"

using namespace boardtest;

namespace {

struct StartCase {
    const char* name;
    const char* token;   // nullptr: none stored
    // With -1 the key is not written, so the code under test sees its own default and not a stored
    // 0.
    int registered;      // -1: flag absent
    bool posts;
};

class PushAtStart : public ::testing::TestWithParam<StartCase> {};

// The token and the flag are read when the main scene starts. A post needs a token that is not
// empty and a flag that is not 1; an absent flag counts as not registered.
TEST_P(PushAtStart, RegistersOnlyAStoredTokenNotYetRegistered) {
    const StartCase& c = GetParam();
    CapturingLog log;
    MainWorld w;
    SeedLogin(w.app, "Student");
    // nullptr leaves the key absent, while "" stores an empty token; neither may be posted.
    if (c.token) w.app.prefs().SetString("DEVICE_ID", c.token);
    if (c.registered >= 0) w.app.prefs().SetInt("DEVICE_ID_REGISTERED", c.registered);
    w.app.http().OnPost("/prod/user/device").Reply(FakeHttp::Ok("registrado"));
    w.Open(1.0);

    const auto posts = w.app.http().Requests("/prod/user/device");
    // An assertion that stops the test, since posts[0] is read below.
    ASSERT_EQ(posts.size(), c.posts ? 1u : 0u);
    EXPECT_TRUE(w.app.device().NeverSleep());
    EXPECT_EQ(w.app.notifications().cancelAllCount(), 1) << "the main-scene start clears the notifications";
    // Also keeps a null token away from the string concatenation below, which would be undefined
    // behaviour.
    if (!c.posts) return;
    EXPECT_EQ(posts[0].body, std::string(R"({"deviceid":")") + c.token + R"(","userid":"u-1","os":"Android"})");
    EXPECT_EQ(posts[0].Header("Accept"), "application/json");
    EXPECT_EQ(w.app.prefs().GetInt("DEVICE_ID_REGISTERED", -1), 1);
    // The server's reply is logged, but the token itself must stay out of the log, as the next
    // check demands.
    EXPECT_TRUE(log.Contains("Post Historic message: registrado"));
    EXPECT_FALSE(log.Contains(c.token)) << log.Joined();
}

INSTANTIATE_TEST_SUITE_P(Push, PushAtStart,
                         ::testing::Values(StartCase{"NoToken", nullptr, -1, false},
                                           StartCase{"EmptyToken", "", 0, false},
                                           StartCase{"Registered", "token-aparelho-1", 1, false},
                                           StartCase{"Unregistered", "token-aparelho-1", 0, true},
                                           StartCase{"FlagAbsent", "token-aparelho-1", -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Push, ANewTokenIsStoredUnregisteredThenPostedUntilItSucceeds) {
    CapturingLog log;
    MainWorld w;
    SeedLogin(w.app, "Teacher");
    // The old token counts as registered, so the start posts nothing and the three posts counted
    // later all belong to the new token.
    w.app.prefs().SetString("DEVICE_ID", "token-antigo-1");
    w.app.prefs().SetInt("DEVICE_ID_REGISTERED", 1);
    w.app.http().OnPost("/prod/user/device").Reply(FakeHttp::Fail()).Reply(FakeHttp::Status(500)).Reply(FakeHttp::Ok("OK"));
    w.Open(0.5);
    ASSERT_EQ(w.app.http().Count("/prod/user/device"), 0);

    w.app.push().EmitToken("token-novo-22");
    // After a single frame the new token must be stored and the flag lowered together. If the old
    // 1 stayed, a restart before the registration succeeded would leave the new token
    // unregistered.
    w.app.RunFrames(1);
    EXPECT_EQ(w.app.prefs().GetString("DEVICE_ID"), "token-novo-22");
    EXPECT_EQ(w.app.prefs().GetInt("DEVICE_ID_REGISTERED", -1), 0) << "not registered before the back end says so";
    // Still within the 0.39 s that must separate the first two tries, so at most the failed one
    // has gone out and the flag has to stay 0.
    w.app.Advance(0.3);
    EXPECT_EQ(w.app.prefs().GetInt("DEVICE_ID_REGISTERED", -1), 0);
    w.app.Advance(5);

    const auto posts = w.app.http().Requests("/prod/user/device");
    ASSERT_EQ(posts.size(), 3u);
    // Each retry must carry the same body, with the new token and the user.
    for (const auto& p : posts) EXPECT_EQ(p.body, R"({"deviceid":"token-novo-22","userid":"u-1","os":"Android"})");
    EXPECT_GE(posts[1].time - posts[0].time, 0.39) << "paced, not a hot loop";
    EXPECT_EQ(w.app.prefs().GetInt("DEVICE_ID_REGISTERED", -1), 1);
    EXPECT_FALSE(log.Contains("token-novo-22")) << log.Joined();
}

TEST(Push, ATokenReplacedDuringItsRegistrationIsNeverMarkedRegistered) {
    MainWorld w;
    SeedLogin(w.app, "Student");
    // Answers by content and not in order, so the two registrations can overlap and finish in
    // reverse.
    w.app.http().OnPost("/prod/user/device").Handle([](const FakeHttp::Request& r) {
        // The first token's answer is slow; the second's comes at once.
        return r.body.find("token-um-111") != std::string::npos ? FakeHttp::Ok("OK").After(3) : FakeHttp::Ok("OK");
    });
    w.Open(0.2);
    w.app.push().EmitToken("token-um-111");
    w.app.Advance(0.5);
    w.app.push().EmitToken("token-dois-222");
    w.app.Advance(0.2);
    // By now the second token has been answered, while the first one's answer is still more than
    // two seconds away.
    EXPECT_EQ(w.app.prefs().GetInt("DEVICE_ID_REGISTERED", -1), 1);
    // Without this reset the flag would already be 1 and a late write of 1 could not be noticed.
    w.app.prefs().SetInt("DEVICE_ID_REGISTERED", 0);  // as at a logout
    // The first token was sent about 0.7 s ago and is answered after 3 s, so 4 more seconds take
    // the test well past that answer.
    w.app.Advance(4);
    EXPECT_EQ(w.app.prefs().GetInt("DEVICE_ID_REGISTERED", -1), 0)
        << "a late answer for the replaced token does not mark the current one";
    EXPECT_EQ(w.app.prefs().GetString("DEVICE_ID"), "token-dois-222");
}

TEST(Push, TheTokenTheClientDeliversWhenAskedAtStartIsRegistered) {
    MainWorld w;
    SeedLogin(w.app, "Parent");
    w.app.prefs().SetString("DEVICE_ID", "token-antigo-1");
    w.app.prefs().SetInt("DEVICE_ID_REGISTERED", 1);
    // The fake client hands over this token when the scene asks for one, which puts the renewal in
    // the middle of the start.
    w.app.push().tokenOnRequest = "token-renovado-7";
    w.app.http().OnPost("/prod/user/device").Reply(FakeHttp::Ok("OK"));
    w.Open(1.0);
    EXPECT_EQ(w.app.push().requestCount(), 1);
    const auto posts = w.app.http().Requests("/prod/user/device");
    // One post and not two: the old token was already registered, and the new one must not be sent
    // both by the start step and by its own arrival.
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_THAT(posts[0].body, ::testing::HasSubstr("token-renovado-7"));
    EXPECT_EQ(w.app.prefs().GetString("DEVICE_ID"), "token-renovado-7");
    EXPECT_EQ(w.app.prefs().GetInt("DEVICE_ID_REGISTERED", -1), 1);
}

TEST(Push, EachPushRaisesTheBadgeCounterFromZero) {
    CapturingLog log;
    MainWorld w;
    SeedLogin(w.app, "Student");
    w.Open(0.2);
    // The missing key has to count as 0, so that two pushes give exactly 2.
    ASSERT_FALSE(w.app.prefs().HasKey("BADGE_COUNTER"));
    w.app.push().EmitMessage("Nova mensagem", "Olá", {{"from", "escola-remetente"}});
    // Carries no "from" entry; a push without a sender must still be counted.
    w.app.push().EmitMessage("Outra", "Oi");
    w.app.RunFrames(1);
    EXPECT_EQ(w.app.prefs().GetInt("BADGE_COUNTER", -1), 2);
    EXPECT_TRUE(log.Contains("Received a new message from: escola-remetente"));
    EXPECT_EQ(w.app.http().Count("/prod/user/device"), 0);
}

// After an automatic login the main scene opens while the login scene's unregistration is still
// on its way; the back end has dropped the token, so the main scene must register it again.
TEST(Push, AnAutomaticLoginWhoseUnregistrationIsCutShortRegistersTheTokenAgain) {
    MainWorld w;
    SeedLogin(w.app, "Student");
    w.app.prefs().SetString("DEVICE_ID", "token-aparelho-9");
    // A flag of 1 alone would make the main scene skip the post, so the post expected below needs
    // the flag lowered before the main scene looks at it.
    w.app.prefs().SetInt("DEVICE_ID_REGISTERED", 1);
    // The answer takes 1 s, but the main scene is already active after 0.5 s, so the login scene
    // is gone before its request finishes.
    w.app.http().OnPost("/prod/logoff").Reply(FakeHttp::Ok("OK").After(1.0));
    w.app.http().OnPost("/prod/user/device").Reply(FakeHttp::Ok("OK"));
    w.app.LoadScene("Login");
    w.app.Advance(0.5);
    ASSERT_EQ(w.app.engine().activeSceneName(), "Main");
    w.app.Advance(2);

    EXPECT_EQ(w.app.http().Count("/prod/logoff"), 1);
    const auto posts = w.app.http().Requests("/prod/user/device");
    // Exactly one registration, and the late end of the logoff must not lower the flag again
    // afterwards.
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_THAT(posts[0].body, ::testing::HasSubstr("token-aparelho-9"));
    EXPECT_EQ(w.app.prefs().GetInt("DEVICE_ID_REGISTERED", -1), 1);
}

}  // namespace
