#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Ticker.h"
#include "platform/services/WebSocket.h"

class FakeWebSocket;

// What the scripted peer does with the next connects; shared by a factory and its sockets.
struct FakeWebSocketScript {
    int refuse = 0;  // the next N connects fail (error + close)
    std::string refuseError = "Connection refused";
    int hold = 0;           // the next N connects stay connecting until Release()
    double openDelay = 0;   // seconds of virtual time before a connect opens
    int connects = 0;       // connects started through this script
    // The peer received a frame from the app (an echo server would Push it back).
    std::function<void(FakeWebSocket&, const std::string&)> onReceive;
};

// One scripted connection on virtual time. Nothing happens inside the app's calls: an open,
// a refusal, a pushed text, a drop or the end of a close takes effect in a later OnFrame, in
// the order it was asked for, and then queues its event for the app's drain.
class FakeWebSocket final : public WebSocket, public Ticker {
public:
    FakeWebSocket(std::string url, std::shared_ptr<FakeWebSocketScript> script, const FrameTime& now, long ticks);

    void Connect() override;
    WebSocketState State() const override { return state_; }
    bool Send(std::string_view text) override;
    void Close() override;
    void Cancel() override;
    void OnFrame(const FrameTime& now) override;

    // The peer's side. Push is delivered only while the connection is open (after any open
    // still due); it returns false when it cannot be.
    bool Push(std::string text);
    void Drop(std::string error = "The remote host closed the connection");  // error + close 1006
    void ServerClose(int code = 1000, std::string reason = {});             // a clean close
    bool Held() const { return held_; }
    void Release();                                                          // a held connect opens
    void Refuse(std::string error = "Connection refused");                   // a held connect fails

    // Every frame the app sent, over all its connections, oldest first.
    const std::vector<std::string>& Sent() const { return sent_; }
    int Connects() const { return connects_; }
    int Cancels() const { return cancels_; }

private:
    struct Action {
        enum class Kind { Open, Refuse, Message, Drop, ServerClose, CloseDone };
        Kind kind;
        std::string text;
        int code = 0;
        long tick = 0;    // the tick it was asked for; applies in a later one
        double due = 0;
    };
    void Schedule(Action::Kind kind, std::string text = {}, int code = 0, double delay = 0);
    void Apply(const Action& a);
    bool OpenPending() const;

    std::shared_ptr<FakeWebSocketScript> script_;
    FrameTime now_;
    long ticks_ = 0;
    WebSocketState state_ = WebSocketState::Closed;
    bool held_ = false;
    std::vector<Action> actions_;
    std::vector<std::string> sent_;
    int connects_ = 0;
    int cancels_ = 0;
};

// Makes scripted sockets and steps them: register the factory (not the sockets) as a ticker.
class FakeWebSocketFactory final : public WebSocketFactory, public Ticker {
public:
    FakeWebSocketFactory();

    std::shared_ptr<WebSocket> Create(std::string url) override;
    void OnFrame(const FrameTime& now) override;

    void RefuseNext(int n, std::string error = "Connection refused");
    void HoldNext(int n = 1);
    void SetOpenDelay(double seconds);
    void OnReceive(std::function<void(FakeWebSocket&, const std::string&)> peer);

    // The latest socket made (null before the first), and all of them, oldest first.
    std::shared_ptr<FakeWebSocket> Latest() const;
    const std::vector<std::shared_ptr<FakeWebSocket>>& Sockets() const { return sockets_; }
    int Connects() const { return script_->connects; }

private:
    std::shared_ptr<FakeWebSocketScript> script_;
    std::vector<std::shared_ptr<FakeWebSocket>> sockets_;
    FrameTime now_;
    long ticks_ = 0;
};
