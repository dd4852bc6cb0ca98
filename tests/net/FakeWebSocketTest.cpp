/*
 * Drives the fake WebSocket factory on virtual frames and checks the event queue and states an app
 * would see. Each test holds two ends of a connection: the client from Create(), and the peer from
 * Latest() or Sockets(), which plays the server. What the peer does reaches the client's queue
 * only when a frame ticks the factory, so the tests act, run a frame, then drain. Drain() empties
 * the queue, so each check sees only what came since the last one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/FakeWebSocket.h"
#include "NetTestUtil.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using K = WebSocketEvent::Kind;

// Events as short words, so a whole drain reads as one line: "open", "msg:a", "close:1000".
std::vector<std::string> Words(const std::vector<WebSocketEvent>& events) {
    // Only a close shows its code and only a message its text, so tests that care about an error's
    // or a close's text read the events themselves.
    std::vector<std::string> out;
    for (const auto& e : events) {
        switch (e.kind) {
            case K::Open: out.push_back("open"); break;
            case K::Message: out.push_back("msg:" + e.text); break;
            case K::Error: out.push_back("error"); break;
            case K::Close: out.push_back("close:" + std::to_string(e.code)); break;
        }
    }
    return out;
}

class FakeWebSocketTest : public ::testing::Test {
protected:
    FakeWebSocketTest() {
        // Without this registration no frame would reach the factory, and every connect would stay
        // in Connecting.
        frames.tickers.push_back(&sockets);
        frames.Frame();
    }

    // Returns a client that is already open with its "open" event drained, so callers start from
    // an empty queue. One frame is enough only while no hold, delay or refusal is set. The checks
    // are EXPECT because ASSERT cannot be used in a function that returns a value.
    std::shared_ptr<WebSocket> Open(const std::string& url = "wss://api.test/prod") {
        auto ws = sockets.Create(url);
        ws->Connect();
        frames.Frame();
        EXPECT_EQ(ws->State(), WebSocketState::Open);
        EXPECT_THAT(Words(ws->Drain()), ElementsAre("open"));
        return ws;
    }

    // Declared before frames, which keeps a raw pointer to it, so it is destroyed after frames.
    FakeWebSocketFactory sockets;
    VirtualFrames frames;
};

TEST_F(FakeWebSocketTest, OpensOnALaterFrameNeverInsideConnect) {
    auto ws = sockets.Create("wss://api.test/prod");
    EXPECT_EQ(ws->State(), WebSocketState::Closed);
    ws->Connect();
    EXPECT_EQ(ws->State(), WebSocketState::Connecting);
    EXPECT_FALSE(ws->HasEvents());
    ws->Connect();  // a second connect while connecting starts nothing
    EXPECT_EQ(sockets.Connects(), 1);

    frames.Frame();
    EXPECT_EQ(ws->State(), WebSocketState::Open);
    EXPECT_THAT(Words(ws->Drain()), ElementsAre("open"));
    EXPECT_FALSE(ws->HasEvents());
    // The peer is the very object Create() returned, seen through the fake's wider interface.
    ASSERT_EQ(sockets.Latest(), ws);
    EXPECT_EQ(sockets.Latest()->Url(), "wss://api.test/prod");
}

TEST_F(FakeWebSocketTest, QueueKeepsTheOrderThingsHappenedIn) {
    auto ws = sockets.Create("wss://api.test/prod");
    ws->Connect();
    auto peer = sockets.Latest();
    EXPECT_TRUE(peer->Push("a"));  // behind the open still due
    EXPECT_TRUE(peer->Push("{\"type\":\"chat_message\"}"));
    peer->ServerClose(1001, "indo embora");
    // Four things are due by now (open, two messages, close), yet none shows before a frame.
    EXPECT_FALSE(ws->HasEvents());

    frames.Frame();
    WebSocketEvent first;
    // Poll takes just the oldest event and leaves the other three for Drain. On the emptied queue
    // it returns false, as the last check shows.
    ASSERT_TRUE(ws->Poll(first));
    EXPECT_EQ(first.kind, K::Open);
    const auto rest = ws->Drain();
    EXPECT_THAT(Words(rest), ElementsAre("msg:a", "msg:{\"type\":\"chat_message\"}", "close:1001"));
    EXPECT_EQ(rest.back().text, "indo embora");
    EXPECT_EQ(ws->State(), WebSocketState::Closed);
    EXPECT_FALSE(ws->Poll(first));
}

TEST_F(FakeWebSocketTest, PushReachesTheAppOnlyAtTheNextFrame) {
    auto ws = Open();
    sockets.Latest()->Push("refresh_fastdoubt");
    EXPECT_THAT(ws->Drain(), IsEmpty());
    frames.Frame();
    EXPECT_THAT(Words(ws->Drain()), ElementsAre("msg:refresh_fastdoubt"));
}

TEST_F(FakeWebSocketTest, SendWorksOnlyWhileOpen) {
    std::vector<std::string> peerGot;
    // The handler plays the server for texts the client sends. Its reply goes through Push, so the
    // echo is there to drain after the next frame.
    sockets.OnReceive([&](FakeWebSocket& peer, const std::string& text) {
        peerGot.push_back(text);
        peer.Push("eco " + text);
    });
    auto ws = sockets.Create("wss://api.test/prod");
    EXPECT_FALSE(ws->Send("before connect"));
    ws->Connect();
    EXPECT_FALSE(ws->Send("while connecting"));
    frames.Frame();
    ws->Drain();

    EXPECT_TRUE(ws->Send("olá"));
    frames.Frame();
    EXPECT_THAT(Words(ws->Drain()), ElementsAre("msg:eco olá"));

    // Close has two steps: the state turns to Closing at once and sending stops, then the next
    // frame queues close:1000 and ends in Closed.
    ws->Close();
    EXPECT_EQ(ws->State(), WebSocketState::Closing);
    EXPECT_FALSE(ws->Send("while closing"));
    frames.Frame();
    EXPECT_THAT(Words(ws->Drain()), ElementsAre("close:1000"));
    EXPECT_FALSE(ws->Send("after close"));

    // Four of the five sends were refused, and they left no trace in Sent() or in the handler.
    EXPECT_THAT(sockets.Latest()->Sent(), ElementsAre("olá"));
    EXPECT_THAT(peerGot, ElementsAre("olá"));
}

TEST_F(FakeWebSocketTest, RefusedConnectsReportErrorThenCloseUntilTheyStop) {
    // Each connect uses up one refusal: attempts 0 and 1 fail, the third opens. Connects() counts
    // the refused ones too, hence 3 at the end.
    sockets.RefuseNext(2, "Connection refused");
    auto ws = sockets.Create("wss://api.test/prod");
    for (int attempt = 0; attempt < 2; ++attempt) {
        ws->Connect();
        EXPECT_EQ(ws->State(), WebSocketState::Connecting);
        frames.Frame();
        EXPECT_EQ(ws->State(), WebSocketState::Closed);
        const auto events = ws->Drain();
        // 1006 is the protocol's code for a connection that ended without a close handshake. The
        // error comes first and carries the reason.
        EXPECT_THAT(Words(events), ElementsAre("error", "close:1006"));
        EXPECT_EQ(events[0].text, "Connection refused");
    }
    ws->Connect();
    frames.Frame();
    EXPECT_THAT(Words(ws->Drain()), ElementsAre("open"));
    EXPECT_EQ(sockets.Connects(), 3);
}

TEST_F(FakeWebSocketTest, HeldConnectWaitsForRelease) {
    sockets.HoldNext();
    auto ws = sockets.Create("wss://api.test/prod");
    ws->Connect();
    // 30 s at 0.05 s a frame is about 600 frames, so a held connect does not open or fail by
    // itself in that time.
    frames.Advance(30);
    EXPECT_EQ(ws->State(), WebSocketState::Connecting);
    EXPECT_FALSE(ws->HasEvents());
    auto peer = sockets.Latest();
    EXPECT_TRUE(peer->Held());
    EXPECT_FALSE(peer->Push("lost"));  // nobody is connected yet

    // Release only makes the open due. The state still changes on a frame, just as for an ordinary
    // connect.
    peer->Release();
    EXPECT_EQ(ws->State(), WebSocketState::Connecting);
    frames.Frame();
    EXPECT_EQ(ws->State(), WebSocketState::Open);
    EXPECT_THAT(Words(ws->Drain()), ElementsAre("open"));
}

TEST_F(FakeWebSocketTest, HeldConnectCanBeRefused) {
    sockets.HoldNext();
    auto ws = sockets.Create("wss://api.test/prod");
    ws->Connect();
    frames.Frame();
    // The other way out of a hold: the queue looks the same as after RefuseNext, and no open comes
    // before the error.
    sockets.Latest()->Refuse("TLS handshake failed");
    frames.Frame();
    EXPECT_THAT(Words(ws->Drain()), ElementsAre("error", "close:1006"));
}

TEST_F(FakeWebSocketTest, OpenDelayRunsOnVirtualTime) {
    sockets.SetOpenDelay(2.0);
    const double t0 = frames.now.unscaledTime;
    auto ws = sockets.Create("wss://api.test/prod");
    ws->Connect();
    ASSERT_TRUE(frames.FrameUntil([&] { return ws->State() == WebSocketState::Open; }));
    // With 0.05 s steps the open should come about 40 frames in. It may be late by up to one step
    // but never early, and 1e-6 absorbs the rounding of the summed steps.
    EXPECT_GE(frames.now.unscaledTime - t0, 2.0 - 1e-6);
    EXPECT_LT(frames.now.unscaledTime - t0, 2.0 + frames.step + 1e-6);
}

TEST_F(FakeWebSocketTest, DropClosesWithErrorAndAbnormalCode) {
    auto ws = Open();
    sockets.Latest()->Drop();
    EXPECT_EQ(ws->State(), WebSocketState::Open);  // the app learns of it on the next frame
    frames.Frame();
    EXPECT_EQ(ws->State(), WebSocketState::Closed);
    EXPECT_THAT(Words(ws->Drain()), ElementsAre("error", "close:1006"));
    EXPECT_FALSE(ws->Send("ping"));

    ws->Connect();  // a closed client may connect again
    frames.Frame();
    EXPECT_THAT(Words(ws->Drain()), ElementsAre("open"));
    // The same socket is reused, so its own count reaches 2.
    EXPECT_EQ(sockets.Latest()->Connects(), 2);
}

TEST_F(FakeWebSocketTest, CancelDropsAtOnceAndQueuesNothingMore) {
    auto ws = Open();
    auto peer = sockets.Latest();
    peer->Push("arrives");
    frames.Frame();
    // The first text was moved to the queue by a frame and survives Cancel. This one is still
    // waiting for a frame, so Cancel discards it.
    peer->Push("never arrives");
    ws->Cancel();
    EXPECT_EQ(ws->State(), WebSocketState::Closed);
    // A second of frames gives anything left over the chance to show up. No close event follows
    // either, unlike after Close().
    frames.Advance(1);
    EXPECT_THAT(Words(ws->Drain()), ElementsAre("msg:arrives"));
    EXPECT_EQ(peer->Cancels(), 1);
}

TEST_F(FakeWebSocketTest, CloseWhileConnectingNeverOpens) {
    auto ws = sockets.Create("wss://api.test/prod");
    ws->Connect();
    // The open that was due is dropped, so the app sees a close with no open before it and must
    // cope with that order.
    ws->Close();
    frames.Frame();
    EXPECT_EQ(ws->State(), WebSocketState::Closed);
    EXPECT_THAT(Words(ws->Drain()), ElementsAre("close:1000"));
}

TEST_F(FakeWebSocketTest, EachClientIsItsOwnConnection) {
    auto chat = Open("wss://api.test/prod");
    auto simple = Open("wss://other.test/prod");
    // Sockets() keeps creation order, so index 0 is the chat connection, while Latest() is the
    // second one. The size is asserted first because the index below depends on it.
    ASSERT_EQ(sockets.Sockets().size(), 2u);
    EXPECT_EQ(sockets.Latest()->Url(), "wss://other.test/prod");
    sockets.Sockets()[0]->Push("para o chat");
    frames.Frame();
    EXPECT_THAT(Words(chat->Drain()), ElementsAre("msg:para o chat"));
    EXPECT_THAT(simple->Drain(), IsEmpty());
}

}  // namespace
