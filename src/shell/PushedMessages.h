#pragma once
// Messages pushed over the chat's connection that belong to another page than the chat. The
// chat's dispatcher reads each message, keeps what is its own and hands the rest on, by type, to
// the components that registered a handler for that type; none loaded, nothing happens.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/json/Json.h"

class Engine;

namespace ws {

// A student typed the teacher's roll-call code (teacher side only).
inline constexpr const char* kClassAttendanceByToken = "class_attendance_bytoken";
struct Receive_Token {
    Text type;
    Text class_attendance_token;
    Text class_attendance_userid;
    Text class_attendance_teacherid;
};
JSON_RECORD(Receive_Token, type, class_attendance_token, class_attendance_userid, class_attendance_teacherid)

// The two pushes that are bare texts, not JSON.
inline constexpr const char* kRefreshFastdoubt = "refresh_fastdoubt";
inline constexpr const char* kRefreshCalendly = "refresh_calendly";

}  // namespace ws

// A pushed record read by key: a key the push leaves out stays absent.
template <json::Record T>
bool ReadPushed(std::string_view text, T& out, std::string* error) {
    return json::ReadAsSent(text, out, error);
}

// One message as handed on.
struct PushedMessage {
    std::string_view type;  // the JSON "type", or the bare text itself
    std::string_view text;  // the whole message
    bool student = false;   // the device's side, as the chat knows it
    // A roll-call code push as the dispatcher read it (only with that type): read once.
    const ws::Receive_Token* token = nullptr;
};

// Mixed into a component that takes pushed messages of some types.
class PushedMessageHandler {
public:
    using Handler = std::function<void(const PushedMessage&)>;
    virtual ~PushedMessageHandler() = default;

    // Runs this component's handlers of the message's type, in the order they were registered.
    void TakePushed(const PushedMessage& message) const;
    // The connection opened again after a drop: what was pushed meanwhile never came.
    virtual void OnPushesReconnected() {}

protected:
    void HandlePushed(std::string type, Handler handler);

private:
    std::vector<std::pair<std::string, Handler>> handlers_;
};

// Hands the message to every loaded handler component, inactive ones included.
void HandOnPushed(const Engine& engine, const PushedMessage& message);
// Tells every loaded handler component that the connection opened again.
void TellPushesReconnected(const Engine& engine);
