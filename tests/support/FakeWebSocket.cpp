/*
 * Imitates WebSocket connections by turning requests from the app and the scripted peer into a
 * queue of timed actions. Schedule stamps an action with the current tick and a due time, OnFrame
 * takes ripe ones from the front, and Apply changes the state and queues the matching events. The
 * factory hands its sockets one shared script plus its own time and tick count, then steps them
 * together. Cancel bypasses the queue and takes effect immediately.
 */
#include "support/FakeWebSocket.h"

#include <algorithm>

namespace {
// Lets an action run when summed frame times fall a rounding error short of its due time.
constexpr double kEps = 1e-9;
// The protocol's code for a connection lost without a close handshake.
constexpr int kAbnormalClose = 1006;
}  // namespace

// Starting from the caller's time and tick matters: a socket created late would otherwise compute
// due times from zero. A null script is replaced by a private one.
FakeWebSocket::FakeWebSocket(std::string url, std::shared_ptr<FakeWebSocketScript> script, const FrameTime& now,
                             long ticks)
    : WebSocket(std::move(url)),
      script_(script ? std::move(script) : std::make_shared<FakeWebSocketScript>()),
      now_(now),
      ticks_(ticks) {}

void FakeWebSocket::Schedule(Action::Kind kind, std::string text, int code, double delay) {
    // With a delay of 0.5 asked at time 10, the action is due at 10.5 and in no case before the
    // next tick.
    actions_.push_back(Action{kind, std::move(text), code, ticks_, now_.unscaledTime + delay});
}

bool FakeWebSocket::OpenPending() const {
    return std::any_of(actions_.begin(), actions_.end(), [](const Action& a) { return a.kind == Action::Kind::Open; });
}

void FakeWebSocket::Connect() {
    if (state_ != WebSocketState::Closed) return;
    // Actions left from the previous connection must not leak into this one. The sent texts and
    // counters do carry over.
    actions_.clear();
    held_ = false;
    state_ = WebSocketState::Connecting;
    ++connects_;
    ++script_->connects;
    // Refusals are used up before holds: with one of each, the first connect fails and the second
    // is held.
    if (script_->refuse > 0) {
        --script_->refuse;
        Schedule(Action::Kind::Refuse, script_->refuseError);
    } else if (script_->hold > 0) {
        --script_->hold;
        held_ = true;
    } else {
        Schedule(Action::Kind::Open, {}, 0, script_->openDelay);
    }
}

bool FakeWebSocket::Send(std::string_view text) {
    if (state_ != WebSocketState::Open) return false;
    sent_.emplace_back(text);
    // The text is stored before the peer sees it. A Push made from this callback carries the
    // current tick, so the answer arrives on a later frame.
    if (script_->onReceive) script_->onReceive(*this, sent_.back());
    return true;
}

void FakeWebSocket::Close() {
    if (state_ != WebSocketState::Open && state_ != WebSocketState::Connecting) return;
    held_ = false;
    state_ = WebSocketState::Closing;
    // Queued behind whatever is already waiting, so a delayed open ahead of it also delays the end
    // of the close.
    Schedule(Action::Kind::CloseDone);
}

void FakeWebSocket::Cancel() {
    // Counts only cancels that ended something. No Closed event is queued, unlike with Close.
    if (state_ != WebSocketState::Closed) ++cancels_;
    actions_.clear();
    held_ = false;
    state_ = WebSocketState::Closed;
}

bool FakeWebSocket::Push(std::string text) {
    // A held or refused connect has no open queued, so a text for it is turned away. Behind a
    // delayed open the text waits its turn.
    const bool deliverable = state_ == WebSocketState::Open || (state_ == WebSocketState::Connecting && OpenPending());
    if (!deliverable) return false;
    Schedule(Action::Kind::Message, std::move(text));
    return true;
}

void FakeWebSocket::Drop(std::string error) {
    if (state_ == WebSocketState::Closed) return;
    // Texts pushed earlier are still delivered first, since the queue keeps its order.
    Schedule(Action::Kind::Drop, std::move(error), kAbnormalClose);
}

void FakeWebSocket::ServerClose(int code, std::string reason) {
    if (state_ == WebSocketState::Closed) return;
    Schedule(Action::Kind::ServerClose, std::move(reason), code);
}

void FakeWebSocket::Release() {
    if (!held_) return;
    held_ = false;
    // The open delay is counted from the release, not from the Connect.
    Schedule(Action::Kind::Open, {}, 0, script_->openDelay);
}

void FakeWebSocket::Refuse(std::string error) {
    if (!held_) return;
    held_ = false;
    Schedule(Action::Kind::Refuse, std::move(error));
}

void FakeWebSocket::Apply(const Action& a) {
    using K = Action::Kind;
    switch (a.kind) {
        case K::Open:
            // The app may have called Close while the open was still queued; it must not revive
            // the connection.
            if (state_ != WebSocketState::Connecting) return;
            state_ = WebSocketState::Open;
            Enqueue(WebSocketEvent::Opened());
            return;
        case K::Refuse:
            if (state_ == WebSocketState::Closed) return;
            state_ = WebSocketState::Closed;
            // Error goes before Closed, so a reader that stops at Closed has already seen the
            // cause.
            Enqueue(WebSocketEvent::Error(a.text));
            Enqueue(WebSocketEvent::Closed(kAbnormalClose, a.text));
            return;
        case K::Message:
            // A text already on the wire still arrives while our close is under way.
            if (state_ == WebSocketState::Open || state_ == WebSocketState::Closing)
                Enqueue(WebSocketEvent::Message(a.text));
            return;
        case K::Drop:
            if (state_ == WebSocketState::Closed) return;
            state_ = WebSocketState::Closed;
            Enqueue(WebSocketEvent::Error(a.text));
            Enqueue(WebSocketEvent::Closed(a.code, a.text));
            return;
        case K::ServerClose:
        case K::CloseDone:
            // When both sides close, the first action to run ends the connection and the other
            // finds it Closed, so one Closed event comes out. CloseDone was scheduled without a
            // code, hence the 1000.
            if (state_ == WebSocketState::Closed) return;
            state_ = WebSocketState::Closed;
            Enqueue(WebSocketEvent::Closed(a.kind == K::CloseDone ? 1000 : a.code, a.text));
            return;
    }
}

void FakeWebSocket::OnFrame(const FrameTime& now) {
    now_ = now;
    ++ticks_;
    // In order: a text pushed behind a delayed open waits for it.
    std::size_t done = 0;
    while (done < actions_.size()) {
        const Action& a = actions_[done];
        // An action asked for in tick 4 runs in tick 5 at the earliest. Stopping at the first
        // unripe action, rather than skipping it, is what preserves the order.
        if (a.tick >= ticks_ || now.unscaledTime + kEps < a.due) break;
        ++done;
        Apply(a);
    }
    actions_.erase(actions_.begin(), actions_.begin() + static_cast<std::ptrdiff_t>(done));
}

FakeWebSocketFactory::FakeWebSocketFactory() : script_(std::make_shared<FakeWebSocketScript>()) {}

std::shared_ptr<WebSocket> FakeWebSocketFactory::Create(std::string url) {
    // Passing the current tick keeps the socket level with the factory, even when it is created in
    // the middle of a step.
    auto socket = std::make_shared<FakeWebSocket>(std::move(url), script_, now_, ticks_);
    sockets_.push_back(socket);
    return socket;
}

void FakeWebSocketFactory::OnFrame(const FrameTime& now) {
    now_ = now;
    ++ticks_;
    // By index: a socket made while stepping starts on the next frame.
    const std::size_t n = sockets_.size();
    for (std::size_t i = 0; i < n; ++i) sockets_[i]->OnFrame(now);
}

void FakeWebSocketFactory::RefuseNext(int n, std::string error) {
    // Replaces the remaining count instead of adding to it; zero calls off pending refusals.
    script_->refuse = n;
    script_->refuseError = std::move(error);
}

void FakeWebSocketFactory::HoldNext(int n) { script_->hold = n; }

// Read when an open is scheduled, so opens already queued keep their old due time.
void FakeWebSocketFactory::SetOpenDelay(double seconds) { script_->openDelay = seconds; }

void FakeWebSocketFactory::OnReceive(std::function<void(FakeWebSocket&, const std::string&)> peer) {
    // Applies to existing sockets too, because they share the script; an empty function turns the
    // callback off.
    script_->onReceive = std::move(peer);
}

std::shared_ptr<FakeWebSocket> FakeWebSocketFactory::Latest() const {
    return sockets_.empty() ? nullptr : sockets_.back();
}
