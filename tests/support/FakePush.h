#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/Push.h"

// A push-messaging client a test drives: it emits tokens and messages into the queue the app
// drains. With tokenOnRequest set, RequestToken() answers with that token.
class FakePushClient final : public PushClient {
public:
    std::optional<std::string> tokenOnRequest;

    void RequestToken() override;
    void EmitToken(std::string token) { Enqueue(PushEvent::TokenReceived(std::move(token))); }
    void EmitMessage(std::string title, std::string body, std::vector<std::pair<std::string, std::string>> data = {});
    int requestCount() const { return requests_; }

private:
    int requests_ = 0;
};
