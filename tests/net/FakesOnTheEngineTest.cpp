// The fakes as components meet them: ticked by the engine at the start of each frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/runtime/Runtime.h"
#include "support/FakeHttp.h"
#include "support/FakeWebSocket.h"

using ::testing::ElementsAre;

namespace {

// Adds nothing to Component; it gives a test an object in the scene on which to start a routine,
// so that the routine ends with the scene.
class Holder : public Component {};

// Drains its connection once a frame, as the chat does.
class Listener : public Component {
public:
    void Start() override {
        ws = services().webSockets->Create("wss://api.test/prod");
        ws->Connect();
    }
    void Update() override {
        // Each entry reads kind, then ":text" if there is any, then "@frame", for example
        // "open@3". The frame number lets a test check when an event was seen as well as its
        // order.
        for (const auto& e : ws->Drain())
            log.push_back(std::string(WebSocketEventName(e.kind)) + (e.text.empty() ? "" : ":" + e.text) + "@" +
                          std::to_string(engine().Now().frame));
    }
    std::shared_ptr<WebSocket> ws;
    std::vector<std::string> log;
};

struct FakesOnTheEngine : ::testing::Test {
    // The fakes are declared before the engine because its initializer reads them; moved below it,
    // they would be used before they are constructed. Each is handed over both as a service and as
    // a ticker, and it must be the same object, or sends would go to a fake that no frame moves.
    std::shared_ptr<FakeHttp> http = std::make_shared<FakeHttp>();
    std::shared_ptr<FakeWebSocketFactory> sockets = std::make_shared<FakeWebSocketFactory>();
    Engine engine{[this] {
                      Services s;
                      s.http = http;
                      s.webSockets = sockets;
                      s.tickers = {http, sockets};
                      return s;
                  }(),
                  Engine::Clock::Virtual};

    FakesOnTheEngine() {
        // The builder is empty because tests add their own objects. The scene has a name so that a
        // test can load it again and thereby unload what it created.
        engine.RegisterScene("Test", [](Engine&) {});
        engine.LoadScene("Test");
    }
};

// Both parameters are references held across suspensions, so the client and the log must outlive
// the routine. A failed try is logged and followed by a pause of 0.5 s; the first success ends the
// loop.
Routine FetchUntilOk(Http& http, std::vector<std::string>& log) {
    for (;;) {
        const HttpReply reply = co_await http.Get("https://api.test/prod/remoteconfig?schoolid=1", {}, 2.0);
        log.push_back(reply.Ok() ? reply.text : reply.error);
        if (reply.Ok()) co_return;
        co_await Seconds{0.5};
    }
}

TEST_F(FakesOnTheEngine, RoutineRetriesThroughTimeOutAndFailureOnVirtualTime) {
    http->OnGet("/prod/remoteconfig").Reply(FakeHttp::Silent()).Reply(FakeHttp::Fail()).Reply(FakeHttp::Ok("[]"));
    auto* c = engine.CreateObject("o")->AddComponent<Holder>();
    std::vector<std::string> log;
    c->StartRoutine(FetchUntilOk(*http, log));
    // Ample time for three tries: the first times out at 2 s, the second is sent at about 2.5 s
    // and fails a frame later, and the third follows about 0.5 s after that.
    engine.Advance(10);

    EXPECT_THAT(log, ElementsAre("Request timed out after 2 s", "Connection refused", "[]"));
    const auto sent = http->Requests("/prod/remoteconfig");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_GE(sent[1].time - sent[0].time, 2.5 - 1e-6);  // time-out, then the pause
    EXPECT_GE(sent[2].time - sent[1].time, 0.5 - 1e-6);
    EXPECT_EQ(http->Pending(), 0u);
}

TEST_F(FakesOnTheEngine, UnloadingTheSceneAbortsTheRequestForGood) {
    http->OnGet("/prod/remoteconfig").Reply(FakeHttp::Ok("[]").After(1));
    auto* c = engine.CreateObject("o")->AddComponent<Holder>();
    std::vector<std::string> log;
    c->StartRoutine(FetchUntilOk(*http, log));
    engine.RunFrames(2);
    EXPECT_EQ(http->Pending(), 1u);
    engine.LoadScene("Test");
    // Checked before another frame runs, so the unload itself must have given up the request.
    EXPECT_EQ(http->Pending(), 0u);
    engine.Advance(3);
    // The answer was due after 1 s and 3 s have passed. An empty log also shows that the abort did
    // not resume the routine, which would have logged an error.
    EXPECT_TRUE(log.empty());
}

TEST_F(FakesOnTheEngine, PushedTextsReachUpdateOnTheNextFrameInOrder) {
    auto* listener = engine.CreateObject("chat")->AddComponent<Listener>();
    engine.RunFrames(1);  // Start connects
    const long connectedIn = engine.Now().frame;
    engine.RunFrames(1);
    ASSERT_TRUE(listener->ws);
    EXPECT_EQ(listener->ws->State(), WebSocketState::Open);

    auto peer = sockets->Latest();
    // Pushed between frames, so the fake holds them until its next tick. They then come out in one
    // frame, and the drop shows up as an error followed by a close, behind the texts sent before
    // it.
    peer->Push("refresh_fastdoubt");
    peer->Push("{\"type\":\"istyping\"}");
    peer->Drop();
    const long pushedAfter = engine.Now().frame;
    // One frame more than needed, so an event delivered twice or late would add an entry and fail
    // the match.
    engine.RunFrames(2);

    const std::string next = "@" + std::to_string(pushedAfter + 1);
    EXPECT_THAT(listener->log, ElementsAre("open@" + std::to_string(connectedIn + 1), "message:refresh_fastdoubt" + next,
                                           "message:{\"type\":\"istyping\"}" + next,
                                           "error:The remote host closed the connection" + next,
                                           "close:The remote host closed the connection" + next));
}

}  // namespace
