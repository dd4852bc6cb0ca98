#pragma once
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// What the push-messaging service delivered.
struct PushEvent {
    enum class Kind { Token, Message };
    Kind kind = Kind::Message;
    std::string token;                                        // Token: the registration token
    std::string title, body;                                  // Message: the notification part
    std::vector<std::pair<std::string, std::string>> data;    // Message: the data part, in order

    static PushEvent TokenReceived(std::string token) { return {Kind::Token, std::move(token), {}, {}, {}}; }
};

// The push-messaging client. Its callbacks only queue events; the app drains them once a frame
// on its main thread. Tokens are registered with the log's masking as they arrive.
class PushClient {
public:
    virtual ~PushClient() = default;
    // Asks the service for the registration token; it arrives as a Token event (perhaps never).
    virtual void RequestToken() = 0;

    std::vector<PushEvent> Drain();
    bool Poll(PushEvent& out);
    bool HasEvents() const;

protected:
    void Enqueue(PushEvent event);  // safe from any thread

private:
    mutable std::mutex mutex_;
    std::deque<PushEvent> queue_;
};
