#include "platform/qt/QtWebSocket.h"

#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include "platform/services/Log.h"

namespace {
constexpr int kAbnormalClose = 1006;  // RFC 6455: dropped without a close frame
}

QtWebSocket::QtWebSocket(std::string url) : WebSocket(std::move(url)) {}

QtWebSocket::~QtWebSocket() { Release(); }

void QtWebSocket::Release() {
    for (auto& c : wires_) QObject::disconnect(c);
    wires_.clear();
    if (!socket_) return;
    QWebSocket* s = socket_;
    socket_ = nullptr;
    s->abort();
    // Later: we may be inside one of its own signals' call chain.
    s->deleteLater();
}

void QtWebSocket::Connect() {
    if (state_ != WebSocketState::Closed) return;
    Release();
    ++attempt_;
    opened_ = false;
    failed_ = false;
    ending_ = false;
    lastError_.clear();

    const QUrl url(QString::fromStdString(Url()));
    if (!url.isValid() || (url.scheme() != QLatin1String("ws") && url.scheme() != QLatin1String("wss")) ||
        url.host().isEmpty()) {
        const std::string error = "only ws(s) addresses are opened, refused \"" + url.scheme().toStdString() + ":\" address";
        Log("WebSocket: " + error);
        Enqueue(WebSocketEvent::Error(error));
        Enqueue(WebSocketEvent::Closed(kAbnormalClose, error));
        return;
    }

    socket_ = new QWebSocket();
    QWebSocket* s = socket_;
    state_ = WebSocketState::Connecting;
    wires_.push_back(QObject::connect(s, &QWebSocket::connected, s, [this] {
        if (state_ != WebSocketState::Connecting) return;
        opened_ = true;
        state_ = WebSocketState::Open;
        Enqueue(WebSocketEvent::Opened());
    }));
    wires_.push_back(QObject::connect(s, &QWebSocket::textMessageReceived, s, [this](const QString& text) {
        Enqueue(WebSocketEvent::Message(text.toStdString()));
    }));
    wires_.push_back(QObject::connect(s, &QWebSocket::binaryMessageReceived, s, [this](const QByteArray& bytes) {
        Enqueue(WebSocketEvent::Message(bytes.toStdString()));
    }));
    // Qt 6.4 has no errorOccurred yet.
    wires_.push_back(QObject::connect(s, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), s,
                                      [this](QAbstractSocket::SocketError) { OnError(); }));
    wires_.push_back(QObject::connect(s, &QWebSocket::disconnected, s, [this] { OnEnded(); }));
    // A connect that fails never was connected, so only the state change tells us it ended.
    wires_.push_back(QObject::connect(s, &QWebSocket::stateChanged, s, [this](QAbstractSocket::SocketState st) {
        if (st == QAbstractSocket::UnconnectedState) OnEnded();
    }));
    s->open(url);
}

void QtWebSocket::OnError() {
    if (!socket_ || state_ == WebSocketState::Closed) return;
    if (state_ == WebSocketState::Closing && !opened_) return;  // our own abort of a connect
    std::string text = socket_->errorString().toStdString();
    failed_ = true;
    if (text == lastError_) return;
    lastError_ = text;
    Enqueue(WebSocketEvent::Error(std::move(text)));
}

void QtWebSocket::OnEnded() {
    if (!socket_ || state_ == WebSocketState::Closed || ending_) return;
    ending_ = true;
    // Qt may report why a connect failed only after the state change: queue the close a turn
    // later so that the error comes first.
    QTimer::singleShot(0, socket_, [this, alive = std::weak_ptr<bool>(alive_), attempt = attempt_] {
        if (!alive.expired() && attempt == attempt_) Finish();
    });
}

void QtWebSocket::Finish() {
    if (!socket_ || state_ == WebSocketState::Closed) return;
    state_ = WebSocketState::Closed;
    const bool clean = opened_ && !failed_;
    const int code = clean ? int(socket_->closeCode()) : kAbnormalClose;
    std::string reason = clean ? socket_->closeReason().toStdString() : lastError_;
    Enqueue(WebSocketEvent::Closed(code, std::move(reason)));
}

bool QtWebSocket::Send(std::string_view text) {
    if (state_ != WebSocketState::Open || ending_ || !socket_) return false;
    socket_->sendTextMessage(QString::fromUtf8(text.data(), qsizetype(text.size())));
    return true;
}

void QtWebSocket::Close() {
    if (!socket_) return;
    if (state_ == WebSocketState::Open) {
        state_ = WebSocketState::Closing;
        socket_->close();
    } else if (state_ == WebSocketState::Connecting) {
        // No handshake to close yet: stop the attempt; its state change queues the close.
        state_ = WebSocketState::Closing;
        socket_->abort();
        OnEnded();  // in case abort() had nothing to report; a no-op otherwise
    }
}

void QtWebSocket::Cancel() {
    ++attempt_;
    Release();
    state_ = WebSocketState::Closed;
}

std::shared_ptr<WebSocket> QtWebSocketFactory::Create(std::string url) {
    return std::make_shared<QtWebSocket>(std::move(url));
}
