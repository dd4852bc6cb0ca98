#pragma once
// The local back end: the REST paths under "/prod" and the WebSocket endpoint "/prod" on one
// port of 127.0.0.1, serving the demo school network of DemoStore. Test and demo equipment,
// never part of the app. Create, use and destroy it on one thread; it works from that thread's
// event loop (a test pumps it, the program runs it).
#include <functional>
#include <memory>
#include <vector>

#include <QDate>
#include <QDeadlineTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "backend/DemoStore.h"

class QHttpServerRequest;
class QHttpServerResponder;
class QTcpSocket;
class QWebSocket;

namespace backend {

struct BackendOptions {
    QString demoDir = QStringLiteral(ESCOLA_BACKEND_DIR "/demo");
    // The clip every video link points at, served as "/media/clip.mp4".
    QString clipPath = QStringLiteral(ESCOLA_BACKEND_DIR "/../tests/data/clip.mp4");
    QString statePath;                        // empty: the state lives for the run only
    QDate today;                              // invalid: the real today
    std::function<void(const QString&)> log;  // null: standard error
};

class LocalBackend {
public:
    explicit LocalBackend(BackendOptions options = {});
    ~LocalBackend();
    LocalBackend(const LocalBackend&) = delete;
    LocalBackend& operator=(const LocalBackend&) = delete;

    // Loads the demo data (and the saved state) and listens on 127.0.0.1; 0 takes a free port.
    bool Start(quint16 port = 0);
    quint16 port() const { return port_; }
    QString restBase() const;      // "http://127.0.0.1:PORT"; REST paths follow it
    QString webSocketUrl() const;  // "ws://127.0.0.1:PORT/prod"
    const QString& error() const { return error_; }
    DemoStore& store() { return store_; }

    // ---- Test hooks (also POST "/admin/..." on the same port) ----
    // Drops every WebSocket connection at once, without a close handshake.
    void DropWebSockets();
    // New WebSocket connections fail their handshake for `seconds` (0 or less: accept again).
    void RefuseWebSockets(double seconds);
    // The REST path ("/prod/...") answers `status` instead, `times` times (-1: until cleared);
    // status 0 drops the connection without an answer.
    void FailPath(const QString& path, int status, int times = -1);
    // The REST path is carried out but its answer is dropped (the connection closes without
    // one), `times` times (-1: until cleared).
    void LoseAnswer(const QString& path, int times = -1);
    // The REST path answers only `seconds` later, until cleared.
    void StallPath(const QString& path, double seconds);
    // Ends every failure and stall, answers the held requests now and accepts WebSocket again.
    void ClearFaults();
    // Sends a text to the user's connection; false when the user is not connected.
    bool PushText(const QString& userid, const QString& text);
    // Takes a JSON text as if that user's connection had sent it (a test playing the teacher
    // without a client of its own); false when it is not a JSON object.
    bool ActAs(const QString& userid, const QString& text);
    // WebSocket handshakes asked for on "/prod" so far, the refused ones included.
    int WebSocketAttempts() const { return wsAttempts_; }
    // Back to the demo data as it was at start.
    bool Reset();
    // Writes the state file now (when there is one).
    bool SaveNow();

    // ---- What happened ----
    struct Served {
        QString method, path, query;  // query decoded, as received
        int status = 0;               // 0: dropped without an answer
    };
    const std::vector<Served>& served() const { return served_; }
    struct Frame {
        QString userid;  // as announced by "updateconnectionid"; empty before
        QString text;
    };
    const std::vector<Frame>& frames() const { return frames_; }
    bool IsConnected(const QString& userid) const;
    int ConnectionCount() const { return static_cast<int>(sockets_.size()); }

private:
    class Server;
    struct Held;

    bool Handle(const QHttpServerRequest& request, QTcpSocket* socket);
    void Respond(const QHttpServerRequest& request, QTcpSocket* socket, const Served& line, Reply reply);
    Reply Rest(const QHttpServerRequest& request, const QString& path);
    Reply Media(const QString& path);
    void RespondVideo(const QHttpServerRequest& request, QTcpSocket* socket, Served line, const Reply& reply);
    Reply Admin(const QString& method, const QString& path, const QByteArray& body);
    void ReleaseHeld(bool all);

    void OnNewSockets();
    void OnText(QWebSocket* socket, const QString& text);
    void OnMessage(QWebSocket* socket, const QString& user, const QString& type, const QJsonObject& message);
    void OnGone(QWebSocket* socket);
    bool Deliver(const QString& userid, const QString& text);
    void Send(QWebSocket* socket, const QString& text, const QString& to);
    void DeliverAll(const std::vector<Push>& pushes, QWebSocket* sender);

    void LoadState();
    void Changed();
    QString WithBase(const QString& text) const;
    QByteArray WithBase(const QByteArray& body) const;
    void Log(const QString& line) const;
    void Record(const Served& line);

    BackendOptions options_;
    DemoStore store_;
    QObject context_;  // owns timers and connections; they end with the back end
    std::unique_ptr<Server> server_;
    quint16 port_ = 0;
    QString error_;

    std::vector<QWebSocket*> sockets_;
    QHash<QString, QWebSocket*> byUser_;
    QHash<QWebSocket*, QString> userOf_;
    QDeadlineTimer refuseUntil_;
    bool refusing_ = false;
    int wsAttempts_ = 0;

    struct Fault {
        int status = 0;
        int times = -1;
    };
    QHash<QString, Fault> failures_;
    QHash<QString, int> losses_;
    QHash<QString, double> stalls_;
    std::vector<std::unique_ptr<Held>> held_;

    QTimer saveTimer_;
    bool dirty_ = false;
    QByteArray clip_;
    QHash<QString, QByteArray> pictures_;
    std::vector<Served> served_;
    std::vector<Frame> frames_;
};

}  // namespace backend
