/*
 * Pins down how the fake HTTP client behaves on virtual time: when an answer arrives, what it
 * looks like, which route supplies it and what is recorded of the request. A test registers its
 * routes, sends, and then runs frames by hand; the fake is a ticker of those frames, so an answer
 * that is due arrives only when a frame runs. Routes have to be in place before the send, because
 * a request that finds none is reported at once and answered with 404. The fixture builds a new
 * fake and a new clock for each test, so routes, records and time do not leak between tests.
 */
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/FakeHttp.h"
#include "NetTestUtil.h"

using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

class FakeHttpTest : public ::testing::Test {
protected:
    FakeHttpTest() {
        // The ticker list holds a plain pointer, so the fake has to live as long as frames are
        // run. It is declared before the frames and therefore outlives them.
        frames.tickers.push_back(&http);
        frames.Frame();  // tests send "during a frame", as components do
    }

    // Frames until the call is done; the unscaled time of the frame that completed it.
    double CompletionTime(const HttpCallPtr& call) {
        // FrameUntil checks the condition before it runs a frame, so for a call that is already
        // done this returns the current time, not the time it finished. The default limit of 10000
        // frames of 0.05 s gives 500 s, enough for the 180 s cap tested below. EXPECT is used
        // because ASSERT does not compile in a function that returns a value.
        EXPECT_TRUE(frames.FrameUntil([&] { return call->Done(); })) << call->Request().url;
        return frames.now.unscaledTime;
    }

    FakeHttp http;
    VirtualFrames frames;
};

TEST_F(FakeHttpTest, NeverCompletesInsideSendButOnTheNextFrame) {
    http.OnGet("/prod/course/all").Reply(FakeHttp::Ok("[1,2]"));
    // Taken before the send, so the check below can demand exactly one frame of delay instead of
    // merely some delay.
    const long sentFrame = frames.now.frame;
    auto call = http.Get("https://api.test/prod/course/all");
    EXPECT_FALSE(call->Done());
    EXPECT_EQ(http.Pending(), 1u);

    frames.Frame();
    ASSERT_TRUE(call->Done());
    EXPECT_EQ(frames.now.frame, sentFrame + 1);
    EXPECT_TRUE(call->Reply().Ok());
    EXPECT_EQ(call->Reply().status, 200);
    EXPECT_EQ(call->Reply().text, "[1,2]");
    EXPECT_EQ(http.Pending(), 0u);
}

TEST_F(FakeHttpTest, SendFromACompletionWaitsForAnotherFrame) {
    http.OnGet("/prod/a").Reply(FakeHttp::Ok("a"));
    http.OnGet("/prod/b").Reply(FakeHttp::Ok("b"));
    HttpCallPtr second;
    auto first = http.Get("https://api.test/prod/a");
    // This callback runs while the fake is handling its frame. The second request must not be
    // answered in that same pass, or a chain of requests would collapse into a single frame; hence
    // it is still open after the first Frame() and done after the next.
    first->onComplete = [&] { second = http.Get("https://api.test/prod/b"); };

    frames.Frame();
    ASSERT_TRUE(first->Done());
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->Done());
    frames.Frame();
    EXPECT_TRUE(second->Done());
    EXPECT_EQ(second->Reply().text, "b");
}

// When each kind of answer arrives, and what it looks like, for a request sent at time t0.
struct TimingCase {
    const char* name;
    FakeHttp::Answer answer;
    double timeout;
    // The lower bound of a window one frame wide, since completion can only be seen on a frame. An
    // answer due on the next frame is written as 0.05, which is one step.
    double arrivesAfter;  // seconds after sending
    bool transportError, httpError, timedOut;
    int status;
    // Comes last with a default, so rows that do not use it can leave it out. Zero means no such
    // deadline, as it does for timeout.
    double silence = 0;  // the request's deadline on silence
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TimingCase. A failing case is then printed by its name.
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class FakeHttpTiming : public FakeHttpTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(FakeHttpTiming, ArrivesWhenDueWithItsKind) {
    const auto& c = GetParam();
    http.OnGet("/prod/x").Reply(c.answer);
    const double t0 = frames.now.unscaledTime;
    HttpRequest request{"GET", "https://api.test/prod/x", {}, {}, c.timeout};
    request.silenceTimeoutSeconds = c.silence;
    auto call = http.Send(request);

    const double at = CompletionTime(call) - t0;
    // The 1e-6 absorbs the rounding that builds up when 0.05 is added many times. For a time-out
    // of 0.3 s the sixth frame may land a hair under 0.3, and that still counts as on time.
    EXPECT_GE(at, c.arrivesAfter - 1e-6);
    EXPECT_LT(at, c.arrivesAfter + frames.step + 1e-6);
    const HttpReply& r = call->Reply();
    EXPECT_EQ(r.transportError, c.transportError);
    EXPECT_EQ(r.httpError, c.httpError);
    EXPECT_EQ(r.timedOut, c.timedOut);
    EXPECT_EQ(r.status, c.status);
    // Holds in both directions: a success carries no error text, and a failure has one even when
    // the server did answer, as with status 500.
    EXPECT_EQ(r.error.empty(), r.Ok()) << r.error;
}

// With both deadlines set, the one that runs out first decides. An answer after 20 s with a byte
// each second has gaps of 1 s, so a silence deadline of 15 s lets it through; with a byte only
// every 20 s, the first gap already exceeds 15 s and the call ends there. A whole time-out of 10 s
// ends the trickle before either. The lambda turns the row's name into part of the test name, so
// names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, FakeHttpTiming,
    ::testing::Values(
        TimingCase{"Immediate", FakeHttp::Ok("{}"), 0, 0.05, false, false, false, 200},
        TimingCase{"Delayed", FakeHttp::Ok("{}").After(1.5), 0, 1.5, false, false, false, 200},
        TimingCase{"DelayedWithinTimeout", FakeHttp::Ok("{}").After(1.0), 1.0, 1.0, false, false, false, 200},
        TimingCase{"SlowerThanTimeout", FakeHttp::Ok("{}").After(20), 2.0, 2.0, true, false, true, 0},
        TimingCase{"SilentUntilTimeout", FakeHttp::Silent(), 0.3, 0.3, true, false, true, 0},
        TimingCase{"TransportFailure", FakeHttp::Fail("Connection refused"), 0, 0.05, true, false, false, 0},
        TimingCase{"DelayedFailure", FakeHttp::Fail().After(0.5), 10, 0.5, true, false, false, 0},
        TimingCase{"ServerError", FakeHttp::Status(500, "oops"), 0, 0.05, false, true, false, 500},
        // A deadline on silence lets a long answer in as long as bytes keep coming.
        TimingCase{"TricklingLongerThanTheSilenceDeadline", FakeHttp::Ok("{}").After(20).Trickling(1), 0, 20, false,
                   false, false, 200, 15},
        TimingCase{"SilentUntilTheSilenceDeadline", FakeHttp::Silent(), 0, 15, true, false, true, 0, 15},
        TimingCase{"QuietLongerThanTheSilenceDeadline", FakeHttp::Ok("{}").After(20), 0, 15, true, false, true, 0, 15},
        TimingCase{"GapsLongerThanTheSilenceDeadline", FakeHttp::Ok("{}").After(60).Trickling(20), 0, 15, true, false,
                   true, 0, 15},
        TimingCase{"WholeTimeoutBeforeTheSilenceDeadline", FakeHttp::Ok("{}").After(20).Trickling(1), 10, 10, true,
                   false, true, 0, 15}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FakeHttpTest, ErrorStatusKeepsTheBody) {
    http.OnPost("/prod/login").Reply(FakeHttp::Status(401, "{\"error\":\"senha\"}"));
    auto call = http.Post("https://api.test/prod/login", "{}", JsonHeaders());
    CompletionTime(call);
    EXPECT_TRUE(call->Reply().httpError);
    EXPECT_EQ(call->Reply().text, "{\"error\":\"senha\"}");
}

TEST_F(FakeHttpTest, SilenceDeadlineSaysHowLongNothingCameAndATrickleEndsAtTheCap) {
    // Two answers in sequence: the first send gets the silent one, the second the trickle. Gaps of
    // 5 s stay under the 15 s deadline, and 3600 s is far past the cap, so only the cap can end
    // the second call.
    http.OnGet("/prod/x").Reply(FakeHttp::Silent()).Reply(FakeHttp::Ok("[]").After(3600).Trickling(5));
    auto silent = http.GetFailingOnSilence("https://api.test/prod/x", JsonHeaders(), 15);
    // Last() means the latest request to the path, so the checks on the silent call have to come
    // before the next send.
    EXPECT_NEAR(CompletionTime(silent) - http.Last("/prod/x")->time, 15, frames.step + 1e-6);
    EXPECT_EQ(silent->Reply().error, "No data came for 15 s");
    EXPECT_EQ(http.Last("/prod/x")->silenceTimeoutSeconds, 15);
    EXPECT_EQ(http.Last("/prod/x")->timeoutSeconds, kAnswerCapSeconds);

    // A byte every few seconds never trips the deadline on silence; the cap ends it.
    auto trickle = http.GetFailingOnSilence("https://api.test/prod/x", JsonHeaders(), 15);
    EXPECT_NEAR(CompletionTime(trickle) - http.Last("/prod/x")->time, kAnswerCapSeconds, frames.step + 1e-6);
    EXPECT_TRUE(trickle->Reply().timedOut);
    EXPECT_EQ(trickle->Reply().error, "Request timed out after 180 s");
}

TEST_F(FakeHttpTest, SilentWithoutTimeoutNeverCompletes) {
    http.OnGet("/prod/x").Reply(FakeHttp::Silent());
    auto call = http.Get("https://api.test/prod/x");
    // Well beyond the 180 s cap, which shows that a plain Get does not get that cap by itself.
    // Only the abort takes the call off the pending list.
    frames.Advance(600);
    EXPECT_FALSE(call->Done());
    call->Abort();
    EXPECT_EQ(http.Pending(), 0u);
}

TEST_F(FakeHttpTest, SequenceIsUsedInOrderAndItsLastAnswerRepeats) {
    auto& route = http.OnGet("/prod/remoteconfig")
                      .Reply(FakeHttp::Fail())
                      .Reply(FakeHttp::Status(503))
                      .Reply(FakeHttp::Ok("[]"));
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        // The route was registered without a query, so it also matches a URL that has one.
        auto call = http.Get("https://api.test/prod/remoteconfig?schoolid=1");
        CompletionTime(call);
        const auto& r = call->Reply();
        seen.push_back(r.transportError ? "fail" : r.httpError ? std::to_string(r.status) : r.text);
    }
    EXPECT_THAT(seen, ElementsAre("fail", "503", "[]", "[]"));
    // Repeats of the last answer count as hits too: three answers, four requests.
    EXPECT_EQ(route.Hits(), 4);
}

TEST_F(FakeHttpTest, HandlerAnswersFromTheRequest) {
    http.OnPost("/prod/login").Handle([](const FakeHttp::Request& r) {
        // A rejected login is also a 200 here; only the text tells the two apart, so code that
        // looks at the status alone would take it for a success.
        return r.body.find("\"password\":\"certa\"") != std::string::npos ? FakeHttp::Ok("{\"userid\":\"7\"}")
                                                                           : FakeHttp::Ok("error: credentials");
    });
    auto good = http.Post("https://api.test/prod/login", "{\"username\":\"ana\",\"password\":\"certa\"}");
    auto bad = http.Post("https://api.test/prod/login", "{\"username\":\"ana\",\"password\":\"errada\"}");
    CompletionTime(good);
    CompletionTime(bad);
    EXPECT_EQ(good->Reply().text, "{\"userid\":\"7\"}");
    EXPECT_EQ(bad->Reply().text, "error: credentials");
}

TEST_F(FakeHttpTest, SpecificRoutesWinAndTheLatestPlainRouteOverrides) {
    // The conditional routes are registered first on purpose: they must still win over plain
    // routes added later. Between the two plain ones the newer wins, so "old default" must not
    // show up in the results.
    http.OnGet("/prod/course").WithQuery({{"userid", "7"}}).Reply(FakeHttp::Ok("seven"));
    http.OnGet("/prod/course").When([](const FakeHttp::Request& r) { return r.Query("userid") == "8"; })
        .Reply(FakeHttp::Ok("eight"));
    http.OnGet("/prod/course").Reply(FakeHttp::Ok("old default"));
    http.OnGet("/prod/course").Reply(FakeHttp::Ok("default"));
    http.On("*", "/prod/any").Reply(FakeHttp::Ok("any"));

    const std::vector<std::pair<std::string, std::string>> cases = {
        {"GET https://api.test/prod/course?userid=7", "seven"},
        {"GET https://api.test/prod/course?userid=8", "eight"},
        {"GET https://api.test/prod/course?userid=7&extra=1", "default"},  // the query must match exactly
        {"GET https://api.test/prod/course", "default"},
        {"POST https://api.test/prod/any", "any"},
    };
    for (const auto& [line, expected] : cases) {
        const auto space = line.find(' ');
        const std::string method = line.substr(0, space);
        const std::string url = line.substr(space + 1);
        auto call = method == "GET" ? http.Get(url) : http.Post(url, "");
        CompletionTime(call);
        EXPECT_EQ(call->Reply().text, expected) << line;
    }
    EXPECT_TRUE(http.Unmatched().empty());
}

TEST_F(FakeHttpTest, UnmatchedAnswers404AndIsRecorded) {
    http.OnGet("/prod/course").Reply(FakeHttp::Ok("x"));
    // The path has a route, but only for GET, so the method alone makes this request unmatched.
    auto wrongMethod = http.Post("https://api.test/prod/course", "{}");
    auto wrongPath = http.Get("https://api.test/prod/nowhere?userid=1");
    CompletionTime(wrongMethod);
    CompletionTime(wrongPath);
    for (const auto& call : {wrongMethod, wrongPath}) {
        EXPECT_TRUE(call->Reply().httpError);
        EXPECT_EQ(call->Reply().status, 404);
    }
    ASSERT_EQ(http.Unmatched().size(), 2u);
    // Records keep the order of sending, so index 1 is the GET to the unknown path.
    EXPECT_EQ(http.Unmatched()[1].path, "/prod/nowhere");
}

TEST_F(FakeHttpTest, UnmatchedFailsTheTestWhenAsked) {
    http.FailOnUnmatched();
    // The failure has to be raised inside the send itself, since no frame runs within the macro.
    // The macro catches it, so this test passes only if the failure occurs with that text.
    EXPECT_NONFATAL_FAILURE(http.Get("https://api.test/prod/nowhere"), "no route for GET https://api.test/prod/nowhere");
}

TEST_F(FakeHttpTest, AbortedCallNeverCompletesLater) {
    http.OnGet("/prod/x").Reply(FakeHttp::Ok("late").After(1));
    auto call = http.Get("https://api.test/prod/x");
    int completions = 0;
    call->onComplete = [&] { ++completions; };
    // One frame brings the clock to 0.05 s after the send, while the answer is due at 1 s, so the
    // abort meets a call still in flight. Abort runs onComplete before it returns, which is why
    // the count is 1 without another frame.
    frames.Frame();
    call->Abort();
    EXPECT_TRUE(call->Done());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(http.Pending(), 0u);

    // Goes past the moment the answer was due, so a late delivery would show up as a second
    // completion or as text in the reply.
    frames.Advance(5);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(call->Reply().transportError);
    EXPECT_EQ(call->Reply().text, "");
    EXPECT_EQ(http.Count("/prod/x"), 1);  // it was still sent
}

TEST_F(FakeHttpTest, DroppedCallIsForgotten) {
    http.OnGet("/prod/x").Reply(FakeHttp::Ok("x").After(1));
    // The returned handle is thrown away at once, so nobody is left to receive the answer due a
    // second later.
    http.Get("https://api.test/prod/x");
    frames.Advance(2);
    EXPECT_EQ(http.Pending(), 0u);
}

TEST_F(FakeHttpTest, RecordsEverythingAboutARequest) {
    http.OnPost("/prod/user/device").Reply(FakeHttp::Ok("OK"));
    // Moves the clock on by 20 frames, so that the frame and time recorded below cannot match just
    // by being start values.
    frames.Advance(1.0);
    const long frame = frames.now.frame;
    const double time = frames.now.unscaledTime;
    const std::string url = BuildUrl("https://api.test", "/prod/user/device", {{"userid", "7"}, {"nome", "João & Maria"}});
    http.Post(url, "{\"deviceid\":\"tok\",\"os\":\"Android\"}", JsonHeaders(), 15);
    http.Get("https://api.test/prod/course/all");

    // No frame has run since the sends and both handles are gone, so the record must be made at
    // the send. The ASSERT also guards the dereference of Last(), which is null for a path without
    // requests.
    ASSERT_EQ(http.Count("/prod/user/device"), 1);
    EXPECT_EQ(http.Count("POST", "/prod/user/device"), 1);
    EXPECT_EQ(http.Count("GET", "/prod/user/device"), 0);
    const FakeHttp::Request& r = *http.Last("/prod/user/device");
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.url, url);
    EXPECT_EQ(r.path, "/prod/user/device");
    // The query comes back ordered by key, not in the order given to BuildUrl: nome precedes
    // userid.
    EXPECT_THAT(r.query, ElementsAre(Pair("nome", "João & Maria"), Pair("userid", "7")));
    EXPECT_EQ(r.body, "{\"deviceid\":\"tok\",\"os\":\"Android\"}");
    EXPECT_EQ(r.Header("content-type"), "application/json");
    EXPECT_EQ(r.Header("X-Missing"), "");
    EXPECT_DOUBLE_EQ(r.timeoutSeconds, 15);
    EXPECT_EQ(r.frame, frame);
    EXPECT_DOUBLE_EQ(r.time, time);
    EXPECT_TRUE(r.matched);
    EXPECT_EQ(http.Requests().size(), 2u);
    EXPECT_EQ(http.Requests("/prod/course/all").size(), 1u);
    EXPECT_EQ(http.Last("/prod/none"), nullptr);
}

// Values as a component would put them in a query: BuildUrl encodes, the receiving side decodes
// to the very same text.
TEST_F(FakeHttpTest, QueryValuesSurviveTheRoundTrip) {
    http.OnGet("/prod/echo").Reply(FakeHttp::Ok());
    const std::vector<std::string> values = {"plain", "a b", "a&b=c", "100%", "x+y", "coração", "?#/", "", "😀", "a%20b"};
    // The awkward values catch different mistakes: "a%20b" must travel as a%2520b and be decoded
    // once, since a second decoding would give "a b", and the plus in "x+y" must not turn into a
    // space. The key needs encoding as well, and the slash ending the base must still join into
    // /prod/echo.
    for (const auto& v : values) http.Get(BuildUrl("https://api.test/", "prod/echo", {{"v", v}, {"k&=", "1"}}));
    const auto seen = http.Requests("/prod/echo");
    ASSERT_EQ(seen.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(seen[i].Query("v"), values[i]) << seen[i].url;
        EXPECT_EQ(seen[i].Query("k&="), "1") << seen[i].url;
    }
}

}  // namespace
