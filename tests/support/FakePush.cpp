/*
 * Turns test calls into queued push events. RequestToken queues the preset token before it
 * returns, or just counts the request when none is set.
 */
#include "support/FakePush.h"

void FakePushClient::RequestToken() {
    ++requests_;
    if (tokenOnRequest) EmitToken(*tokenOnRequest);
}

void FakePushClient::EmitMessage(std::string title, std::string body,
                                 std::vector<std::pair<std::string, std::string>> data) {
    PushEvent e;
    e.kind = PushEvent::Kind::Message;
    e.title = std::move(title);
    e.body = std::move(body);
    e.data = std::move(data);
    Enqueue(std::move(e));
}
