// The real WebSocket client against a server on 127.0.0.1 in this process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QWebSocket>
#include <QWebSocketServer>

#include "NetTestUtil.h"
#include "platform/qt/QtWebSocket.h"

using ::testing::ElementsAre;

namespace {

// The server side records paths, received texts and peers, while the client's events pile up in
// events. Both sides run on this thread, so nothing moves unless a test pumps the loop.
class QtWebSocketSmoke : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server, &QWebSocketServer::newConnection, [this] {
            while (QWebSocket* peer = server.nextPendingConnection()) {
                paths.push_back(peer->requestUrl().path().toStdString());
                peers.push_back(peer);
                // peer is also the context object, so this connection goes away with it. The "eco
                // " prefix tells an echo from the text that was sent.
                QObject::connect(peer, &QWebSocket::textMessageReceived, peer, [this, peer](const QString& text) {
                    received.push_back(text.toStdString());
                    peer->sendTextMessage("eco " + text);
                });
            }
        });
        url = "ws://127.0.0.1:" + std::to_string(server.serverPort()) + "/prod";
    }

    void TearDown() override {
        // The server hands its connections over to us.
        for (QWebSocket* peer : peers) {
            // Deleting an open socket can still emit signals, and a slot may refer to a local of a
            // test that has already returned, such as peerGone. Cutting all connections first
            // prevents that call.
            QObject::disconnect(peer, nullptr, nullptr, nullptr);
            delete peer;
        }
    }

    // Drains once a turn of the loop, as the app does once a frame, until cond holds.
    bool DrainUntil(WebSocket& ws, const std::function<bool()>& cond) {
        return PumpUntil([&] {
            // Drains before asking cond, so an event that came in this turn already counts. Events
            // are appended, which keeps their order over several calls.
            for (auto& e : ws.Drain()) events.push_back(e);
            return cond();
        });
    }
    // Looks at the whole history, not just the last drain: once a kind has been seen, waiting for
    // it again returns at once unless events is cleared.
    bool Saw(WebSocketEvent::Kind kind) const {
        return std::any_of(events.begin(), events.end(), [&](const auto& e) { return e.kind == kind; });
    }
    std::vector<std::string> Kinds() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(WebSocketEventName(e.kind));
        return out;
    }

    QWebSocketServer server{"escola-test", QWebSocketServer::NonSecureMode};
    // Owned by the fixture and deleted in TearDown, so tests must not delete them.
    std::vector<QWebSocket*> peers;
    std::vector<std::string> paths;
    std::vector<std::string> received;
    std::vector<WebSocketEvent> events;
    std::string url;
    QtWebSocketFactory factory;
};

TEST_F(QtWebSocketSmoke, OpensEchoesThroughTheQueueAndSeesTheServerClose) {
    auto ws = factory.Create(url);
    ws->Connect();
    // Connect only starts the handshake. Until the loop turns the client is Connecting, and Send
    // returns false.
    EXPECT_EQ(ws->State(), WebSocketState::Connecting);
    EXPECT_FALSE(ws->Send("cedo demais"));

    ASSERT_TRUE(DrainUntil(*ws, [&] { return Saw(WebSocketEvent::Kind::Open); }));
    EXPECT_EQ(ws->State(), WebSocketState::Open);
    EXPECT_THAT(paths, ElementsAre("/prod"));

    EXPECT_TRUE(ws->Send("olá, coração"));
    ASSERT_TRUE(DrainUntil(*ws, [&] { return Saw(WebSocketEvent::Kind::Message); }));
    EXPECT_THAT(received, ElementsAre("olá, coração"));

    ASSERT_EQ(peers.size(), 1u);
    // GoingAway is 1001. Code and reason both travel in the close frame and come back in the close
    // event, and an orderly close brings no error event.
    peers[0]->close(QWebSocketProtocol::CloseCodeGoingAway, "manutenção");
    ASSERT_TRUE(DrainUntil(*ws, [&] { return Saw(WebSocketEvent::Kind::Close); }));
    EXPECT_THAT(Kinds(), ElementsAre("open", "message", "close"));
    EXPECT_EQ(events[1].text, "eco olá, coração");
    EXPECT_EQ(events[2].code, 1001);
    EXPECT_EQ(events[2].text, "manutenção");
    EXPECT_EQ(ws->State(), WebSocketState::Closed);
    EXPECT_FALSE(ws->Send("tarde demais"));
}

TEST_F(QtWebSocketSmoke, ClientCloseEndsWithOneCloseEvent) {
    auto ws = factory.Create(url);
    ws->Connect();
    ASSERT_TRUE(DrainUntil(*ws, [&] { return Saw(WebSocketEvent::Kind::Open); }));
    ws->Close();
    // The client stays in Closing until the close handshake is over, which needs the loop. 1000 is
    // the code for a normal closure.
    EXPECT_EQ(ws->State(), WebSocketState::Closing);
    ASSERT_TRUE(DrainUntil(*ws, [&] { return Saw(WebSocketEvent::Kind::Close); }));
    EXPECT_THAT(Kinds(), ElementsAre("open", "close"));
    EXPECT_EQ(events.back().code, 1000);
}

TEST_F(QtWebSocketSmoke, RefusedConnectReportsErrorThenClose) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const std::string refusedUrl = "ws://127.0.0.1:" + std::to_string(closed.serverPort()) + "/prod";
    closed.close();

    auto ws = factory.Create(refusedUrl);
    ws->Connect();
    // Nobody listens on that port, yet the refusal is only learned through the loop, so the state
    // is still Connecting here.
    EXPECT_EQ(ws->State(), WebSocketState::Connecting);
    ASSERT_TRUE(DrainUntil(*ws, [&] { return Saw(WebSocketEvent::Kind::Close); }));
    EXPECT_THAT(Kinds(), ElementsAre("error", "close"));
    // No close frame was ever received, so the code is 1006, the same pair of events that the fake
    // gives for a refused connect.
    EXPECT_EQ(events.back().code, 1006);
    EXPECT_EQ(ws->State(), WebSocketState::Closed);

    // A closed client connects again, here to a live server.
    auto again = factory.Create(url);
    again->Connect();
    // Drops the refused client's error and close, so the history starts afresh for this one.
    events.clear();
    ASSERT_TRUE(DrainUntil(*again, [&] { return Saw(WebSocketEvent::Kind::Open); }));
}

TEST_F(QtWebSocketSmoke, CancelDropsWithoutFurtherEvents) {
    auto ws = factory.Create(url);
    ws->Connect();
    ASSERT_TRUE(DrainUntil(*ws, [&] { return Saw(WebSocketEvent::Kind::Open); }));
    // The client's open and the server's newConnection are separate signals, so the peer must be
    // waited for before peers[0] is used.
    ASSERT_TRUE(PumpUntil([&] { return peers.size() == 1; }));
    bool peerGone = false;
    QObject::connect(peers[0], &QWebSocket::disconnected, peers[0], [&] { peerGone = true; });
    ws->Cancel();
    // Cancel skips Closing and is Closed at once, without waiting for the server.
    EXPECT_EQ(ws->State(), WebSocketState::Closed);
    ASSERT_TRUE(PumpUntil([&] { return peerGone; }));
    // The loop ran until the server noticed the loss, and still nothing was queued, not even a
    // close.
    EXPECT_FALSE(ws->HasEvents());
}

TEST_F(QtWebSocketSmoke, OnlyWebSocketAddressesAreOpened) {
    auto ws = factory.Create("http://127.0.0.1:1/prod");
    ws->Connect();
    // An address with the wrong scheme fails inside Connect: the client is never seen as
    // Connecting, and both events can be drained without a turn of the loop.
    EXPECT_EQ(ws->State(), WebSocketState::Closed);
    // Kinds() reads events, so the drain has to be stored there first. The lambda does both in one
    // expression.
    EXPECT_THAT([&] {
        events = ws->Drain();
        return Kinds();
    }(), ElementsAre("error", "close"));
}

}  // namespace
