#pragma once
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class WebSocketState { Connecting, Open, Closing, Closed };

// "Connecting", "Open", "Closing", "Closed": for the log.
const char* WebSocketStateName(WebSocketState state);

// What happened on a connection, in the order it happened.
struct WebSocketEvent {
    enum class Kind { Open, Message, Error, Close };
    Kind kind = Kind::Message;
    std::string text;  // Message: the received text; Error: the error text; Close: the reason
    int code = 0;      // Close only: the close code (1000 normal, 1006 dropped without a handshake)

    static WebSocketEvent Opened() { return {Kind::Open, {}, 0}; }
    static WebSocketEvent Message(std::string text) { return {Kind::Message, std::move(text), 0}; }
    static WebSocketEvent Error(std::string text) { return {Kind::Error, std::move(text), 0}; }
    static WebSocketEvent Closed(int code, std::string reason) { return {Kind::Close, std::move(reason), code}; }
};

const char* WebSocketEventName(WebSocketEvent::Kind kind);

// One client connection. The transport only queues what happens; the app drains the queue once
// a frame on its main thread, so no app code ever runs from inside a transport callback.
//
// State() is the transport's state right now and may run ahead of the drained events (it reads
// Open while the open event still waits in the queue). Right after Connect() it reads
// Connecting (or Closed when the address is refused outright, with error + close queued).
class WebSocket {
public:
    virtual ~WebSocket() = default;

    // Starts connecting. No-op while connecting or open; a closed client connects again.
    virtual void Connect() = 0;
    virtual WebSocketState State() const = 0;
    // Sends one text frame. False (and nothing sent) unless the connection is open.
    virtual bool Send(std::string_view text) = 0;
    // Close handshake; the close event follows once the peer has answered or the link dropped.
    virtual void Close() = 0;
    // Drops the connection at once without a handshake: Closed right away, and nothing more is
    // queued for this connection (events queued before stay drainable).
    virtual void Cancel() = 0;

    const std::string& Url() const { return url_; }

    // Everything queued since the last drain, oldest first.
    std::vector<WebSocketEvent> Drain();
    // The oldest queued event, if any.
    bool Poll(WebSocketEvent& out);
    bool HasEvents() const;

protected:
    explicit WebSocket(std::string url) : url_(std::move(url)) {}
    // For implementations; safe from any thread.
    void Enqueue(WebSocketEvent event);

private:
    std::string url_;
    mutable std::mutex mutex_;
    std::deque<WebSocketEvent> queue_;
};

class WebSocketFactory {
public:
    virtual ~WebSocketFactory() = default;
    // A new, unconnected client for a ws:// or wss:// address.
    virtual std::shared_ptr<WebSocket> Create(std::string url) = 0;
};
