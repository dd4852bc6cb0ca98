#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QMetaObject>

#include "platform/services/WebSocket.h"

class QWebSocket;

// The WebSocket client on Qt WebSockets (ws and wss, TLS verified). Each Connect() makes a fresh
// QWebSocket on the calling (main) thread, so nothing of an earlier, cancelled attempt can reach
// the queue. Qt's signals only queue events; the app drains them once a frame.
class QtWebSocket final : public WebSocket {
public:
    explicit QtWebSocket(std::string url);
    ~QtWebSocket() override;
    QtWebSocket(const QtWebSocket&) = delete;
    QtWebSocket& operator=(const QtWebSocket&) = delete;

    void Connect() override;
    WebSocketState State() const override { return state_; }
    bool Send(std::string_view text) override;
    void Close() override;
    void Cancel() override;

private:
    void OnError();
    void OnEnded();
    void Finish();
    void Release();

    QWebSocket* socket_ = nullptr;
    std::vector<QMetaObject::Connection> wires_;
    WebSocketState state_ = WebSocketState::Closed;
    unsigned attempt_ = 0;    // a late callback of an earlier attempt is ignored
    bool opened_ = false;     // this attempt reached the open state
    bool ending_ = false;     // its close is about to be queued
    bool failed_ = false;     // this attempt saw a transport error
    std::string lastError_;   // Qt reports one failure more than once
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class QtWebSocketFactory final : public WebSocketFactory {
public:
    std::shared_ptr<WebSocket> Create(std::string url) override;
};
