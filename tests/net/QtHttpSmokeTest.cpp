// The real HTTP client against a server on 127.0.0.1 in this process.
#include <gtest/gtest.h>

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QJsonObject>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "NetTestUtil.h"
#include "platform/qt/QtHttp.h"

namespace {

// Client and server share one thread and one event loop, so nothing moves until Await pumps it,
// and the handlers can write to the members without a lock. The handlers capture this, and the
// client is declared last so that it is destroyed before the server it talks to.
class QtHttpSmoke : public ::testing::Test {
protected:
    void SetUp() override {
        server.route("/prod/echo", [this](const QHttpServerRequest& req) {
            lastBody = req.body();
            for (const auto& [name, value] : req.headers())
                if (name.compare("Content-Type", Qt::CaseInsensitive) == 0) lastContentType = value;
            QJsonObject o;
            o["method"] = req.method() == QHttpServerRequest::Method::Post ? "POST" : "GET";
            // FullyDecoded turns the percent-encoded bytes back into text, so the test can compare
            // with the name as it was before BuildUrl.
            o["userid"] = req.query().queryItemValue("userid", QUrl::FullyDecoded);
            o["body"] = QString::fromUtf8(req.body());
            return QHttpServerResponse(o);
        });
        server.route("/prod/missing", [] { return QHttpServerResponse("nada aqui", QHttpServerResponse::StatusCode::NotFound); });
        server.route("/prod/moved", [] {
            QHttpServerResponse r(QHttpServerResponse::StatusCode::Found);
            r.setHeader("Location", "/prod/echo?userid=moved");
            return r;
        });
        server.route("/prod/away", [] {
            QHttpServerResponse r(QHttpServerResponse::StatusCode::Found);
            r.setHeader("Location", "ftp://127.0.0.1/arquivo");
            return r;
        });
        // Port 0 lets the system choose a free one, so runs side by side do not collide. The
        // result is 0 when listening failed, and the ASSERT then keeps the test body from running.
        port = server.listen(QHostAddress::LocalHost, 0);
        ASSERT_NE(port, 0);
        base = "http://127.0.0.1:" + std::to_string(port);
    }

    HttpReply Await(const HttpCallPtr& call) {
        // Only an EXPECT, because a value has to be returned: after the 15 s cap of PumpUntil the
        // caller gets whatever reply the call holds, and the URL in the message tells which
        // request hung.
        EXPECT_TRUE(PumpUntil([&] { return call->Done(); })) << call->Request().url;
        return call->Reply();
    }

    QHttpServer server;
    quint16 port = 0;
    std::string base;
    QByteArray lastBody;
    QByteArray lastContentType;
    QtHttp http;
};

TEST_F(QtHttpSmoke, GetAnswersWithTheBody) {
    auto call = http.Get(BuildUrl(base, "/prod/echo", {{"userid", "João 7"}}), JsonHeaders());
    // No event loop has run since the send, so an answer at this point would mean the call
    // completed inside Get.
    EXPECT_FALSE(call->Done());
    const HttpReply r = Await(call);
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.status, 200);
    const auto o = QJsonDocument::fromJson(QByteArray::fromStdString(r.text)).object();
    EXPECT_EQ(o["method"].toString(), "GET");
    EXPECT_EQ(o["userid"].toString(), QString::fromUtf8("João 7"));
    EXPECT_EQ(http.InFlight(), 0u);
}

TEST_F(QtHttpSmoke, PostCarriesUtf8BodyAndHeaders) {
    const std::string body = "{\"message\":\"coração\"}";
    const HttpReply r = Await(http.Post(base + "/prod/echo", body, JsonHeaders(), 10));
    ASSERT_TRUE(r.Ok()) << r.error;
    // Compares the raw bytes that reached the server, apart from the decoded echo below, so a
    // wrong encoding on the way out cannot be hidden by a matching mistake on the way back. The
    // handler stores them before it replies, so they are set once Await returns.
    EXPECT_EQ(lastBody.toStdString(), body);
    EXPECT_EQ(lastContentType, "application/json");
    const auto o = QJsonDocument::fromJson(QByteArray::fromStdString(r.text)).object();
    EXPECT_EQ(o["body"].toString(), QString::fromUtf8(body.c_str()));
}

TEST_F(QtHttpSmoke, ErrorStatusIsAnHttpErrorWithItsBody) {
    const HttpReply r = Await(http.Get(base + "/prod/missing"));
    EXPECT_TRUE(r.httpError);
    EXPECT_FALSE(r.transportError);
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.text, "nada aqui");
    EXPECT_NE(r.error.find("404"), std::string::npos);
}

TEST_F(QtHttpSmoke, RefusedConnectionIsATransportError) {
    // Finds a port where nobody listens: open one, note its number, close it. The number must be
    // read before close(), since serverPort() gives 0 afterwards.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 freePort = closed.serverPort();
    closed.close();
    const HttpReply r = Await(http.Get("http://127.0.0.1:" + std::to_string(freePort) + "/prod/x"));
    EXPECT_TRUE(r.transportError);
    EXPECT_FALSE(r.httpError);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
}

// A server that accepts and never says a word; wall clock, so the time-out is short.
class SilentServer {
public:
    SilentServer() {
        server.listen(QHostAddress::LocalHost, 0);
        // The handlers capture this, so the object has to stay where it was built. Sockets are
        // taken in a loop until none is pending. Counting accepted and ended connections lets a
        // test wait for either event instead of sleeping.
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                ++accepted;
                QObject::connect(s, &QTcpSocket::disconnected, [this] { ++hungUp; });
            }
        });
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(server.serverPort()) + "/prod/slow"; }
    QTcpServer server;
    int accepted = 0;
    int hungUp = 0;
};

TEST_F(QtHttpSmoke, SilentServerTimesOut) {
    // The whole-request time-out and the deadline on silence both end a server that says nothing.
    struct Case {
        HttpRequest request;
        const char* error;
    };
    SilentServer silent;
    // The last two numbers are the whole time-out and the silence deadline. The first request sets
    // only the whole time-out; the second passes 0 to switch that off and sets only the deadline,
    // so the error text shows which one fired.
    HttpRequest whole{"GET", silent.Url(), {}, {}, 0.3};
    HttpRequest quiet{"GET", silent.Url(), {}, {}, 0, 0.3};
    for (const Case& c : {Case{whole, "Request timed out after 0.3 s"}, Case{quiet, "No data came for 0.3 s"}}) {
        const HttpReply r = Await(http.Send(c.request));
        EXPECT_TRUE(r.transportError) << c.error;
        EXPECT_TRUE(r.timedOut) << c.error;
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(http.InFlight(), 0u);
    }
}

// A server that answers a few bytes at a time, one chunk per tick of a timer.
class TricklingServer {
public:
    TricklingServer(int chunks, int everyMs) : chunks_(chunks) {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this, everyMs] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                // A child of the socket, so it goes away with the connection and cannot write to a
                // socket that is gone.
                auto* timer = new QTimer(s);
                QObject::connect(s, &QTcpSocket::readyRead, timer, [s, timer, everyMs] {
                    s->readAll();
                    // A request may arrive in several pieces, each raising readyRead. Starting a
                    // running timer again would restart its interval and push back the first byte.
                    if (!timer->isActive()) timer->start(everyMs);
                });
                QObject::connect(timer, &QTimer::timeout, s, [this, s, timer] {
                    // The headers wait for the first tick, so the client hears nothing for one
                    // interval. They announce one byte per chunk, so the answer is complete when
                    // the count reaches chunks_. The count belongs to the server, not the
                    // connection: use one server for one request.
                    if (sent_ == 0)
                        s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                 QByteArray::number(chunks_) + "\r\nConnection: close\r\n\r\n");
                    s->write("x");
                    if (++sent_ == chunks_) timer->stop();
                });
            }
        });
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(server.serverPort()) + "/prod/slow"; }
    QTcpServer server;

private:
    int chunks_;
    int sent_ = 0;
};

TEST_F(QtHttpSmoke, TricklingAnswerOutlastsItsSilenceDeadline) {
    // About 1.2 s in all, never more than 0.1 s without a byte, under a 0.5 s deadline on silence.
    TricklingServer trickling(12, 100);
    QElapsedTimer clock;
    clock.start();
    const HttpReply r = Await(http.GetFailingOnSilence(trickling.Url(), {}, 0.5));
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.text, std::string(12, 'x'));
    // Longer than the deadline itself, which proves that arriving bytes kept extending it; a fixed
    // limit of 0.5 s would have ended the transfer.
    EXPECT_GT(clock.elapsed(), 500);
}

TEST_F(QtHttpSmoke, ATrickleThatNeverEndsFailsAtTheCapOnTheWholeTransfer) {
    // A byte every second for a minute: the deadline on silence never trips, the cap does.
    TricklingServer trickling(60, 1000);
    // Gaps of 1 s stay under the 1.5 s deadline, and the cap of 2.5 s falls between the second and
    // third byte, so about 2 of the 60 bytes have come when it strikes.
    HttpRequest request{"GET", trickling.Url(), {}, {}, 2.5, 1.5};
    const HttpReply r = Await(http.Send(request));
    EXPECT_TRUE(r.transportError);
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.error, "Request timed out after 2.5 s") << "the cap, not the silence deadline";
    EXPECT_LT(r.text.size(), 60u) << "ended before the answer was whole";
    EXPECT_EQ(http.InFlight(), 0u);
}

TEST_F(QtHttpSmoke, AbortCancelsTheRequestAndNothingCompletesLater) {
    SilentServer silent;
    auto call = http.Get(silent.Url(), {}, 30);
    int completions = 0;
    call->onComplete = [&] { ++completions; };
    // Waits for the connection to be accepted, so that the abort has a live one to close. Without
    // this the server might have nothing to count as hung up.
    ASSERT_TRUE(PumpUntil([&] { return silent.accepted == 1; }));
    call->Abort();
    // No events have been processed since Abort(), so the completion must come from within that
    // call.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(http.InFlight(), 0u);
    // The connection really goes, and its end reaches nobody.
    ASSERT_TRUE(PumpUntil([&] { return silent.hungUp == 1; }));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(call->Reply().error, "aborted");
}

TEST_F(QtHttpSmoke, RedirectsOnlyToWebAddresses) {
    // The Location is a relative path, so it has to be resolved against the first URL. The userid
    // "moved" appears only in the redirect's target, which proves the second request was made.
    const HttpReply followed = Await(http.Get(base + "/prod/moved"));
    ASSERT_TRUE(followed.Ok()) << followed.error;
    const auto o = QJsonDocument::fromJson(QByteArray::fromStdString(followed.text)).object();
    EXPECT_EQ(o["userid"].toString(), "moved");

    // Not followed: the redirect itself is the answer, and it is not a success.
    const HttpReply refused = Await(http.Get(base + "/prod/away"));
    EXPECT_FALSE(refused.Ok());
    EXPECT_EQ(refused.status, 302);
}

TEST_F(QtHttpSmoke, OnlyWebAddressesAreOpened) {
    // A foreign scheme, text that is no URL and an empty string must end alike: as a transport
    // error with status 0, since no HTTP exchange took place.
    for (const std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "not a url", ""}) {
        auto call = http.Get(url);
        EXPECT_FALSE(call->Done()) << url;  // answered on a later turn, as any other
        const HttpReply r = Await(call);
        EXPECT_TRUE(r.transportError) << url;
        EXPECT_EQ(r.status, 0) << url;
    }
}

}  // namespace
