/*
 * Carries connection events from the transport to the app through one queue under a mutex. Enqueue
 * adds at the back, while Poll and Drain take from the front, so events come out in the order they
 * arrived.
 */
#include "platform/services/WebSocket.h"

#include <iterator>

const char* WebSocketStateName(WebSocketState state) {
    switch (state) {
        case WebSocketState::Connecting: return "Connecting";
        case WebSocketState::Open: return "Open";
        case WebSocketState::Closing: return "Closing";
        case WebSocketState::Closed: return "Closed";
    }
    return "Unknown";
}

const char* WebSocketEventName(WebSocketEvent::Kind kind) {
    switch (kind) {
        case WebSocketEvent::Kind::Open: return "open";
        case WebSocketEvent::Kind::Message: return "message";
        case WebSocketEvent::Kind::Error: return "error";
        case WebSocketEvent::Kind::Close: return "close";
    }
    return "unknown";
}

std::vector<WebSocketEvent> WebSocket::Drain() {
    std::lock_guard lock(mutex_);
    // The texts are moved, which leaves emptied events behind. The clear must follow under the
    // same lock, or an event queued in between would be lost.
    std::vector<WebSocketEvent> out(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
    queue_.clear();
    return out;
}

bool WebSocket::Poll(WebSocketEvent& out) {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return false;
    out = std::move(queue_.front());
    queue_.pop_front();
    return true;
}

bool WebSocket::HasEvents() const {
    std::lock_guard lock(mutex_);
    return !queue_.empty();
}

void WebSocket::Enqueue(WebSocketEvent event) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(event));
}
