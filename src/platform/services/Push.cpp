/*
 * Passes push events from the delivering threads to the app through a queue under one mutex.
 * Events leave in arrival order, either all at once with Drain() or singly with Poll().
 */
#include "platform/services/Push.h"

#include <iterator>

#include "platform/services/Log.h"

std::vector<PushEvent> PushClient::Drain() {
    std::lock_guard lock(mutex_);
    std::vector<PushEvent> out(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
    queue_.clear();
    return out;
}

bool PushClient::Poll(PushEvent& out) {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return false;
    out = std::move(queue_.front());
    queue_.pop_front();
    return true;
}

bool PushClient::HasEvents() const {
    std::lock_guard lock(mutex_);
    return !queue_.empty();
}

void PushClient::Enqueue(PushEvent event) {
    // Registering before queueing means the token is already masked when a consumer can first see
    // it.
    if (event.kind == PushEvent::Kind::Token) RegisterLogSecret(event.token);
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(event));
}
