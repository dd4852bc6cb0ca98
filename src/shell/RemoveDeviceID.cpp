#include "shell/RemoveDeviceID.h"

#include "platform/json/Json.h"
#include "platform/runtime/Requests.h"
#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "shell/Result.h"
#include "shell/StoredLogin.h"

void RemoveDeviceID::Start() {
    Lazy(_result);
    if (services().prefs->GetString("DEVICE_ID").empty()) {
        if (Result* gate = Lazy(_result)) gate->result += 1;
        return;
    }
    StartRoutine(Post_DeviceUser());
}

Routine RemoveDeviceID::Post_DeviceUser() {
    const DeviceUser body{.deviceid = services().prefs->GetString("DEVICE_ID")};
    RegisterLogSecret(body.deviceid.Str());
    // Marked before the request goes out: the main scene may end this routine (automatic login)
    // after the back end has dropped the token but before the answer arrives, and must then
    // register the token again.
    services().prefs->SetInt("DEVICE_ID_REGISTERED", 0);
    services().prefs->Save();
    // Any answer with a success status will do; each failure also goes to the gate's log.
    AnswerReader any = [](const std::string&, std::string*) { return true; };
    FailureNote tellGate = [this](const std::string& error) {
        if (Result* gate = Lazy(_result)) gate->Log(error);
    };
    HttpRequest request = DeadlinedJson("POST", RestUrl(services(), "/prod/logoff"), json::Write(body));
    HttpReply reply;
    co_await SendUntilRead(*services().http, std::move(request), "Logoff", std::move(any), &reply, std::move(tellGate));
    Log("Post Historic message: " + LogExcerpt(reply.text));
    if (Result* gate = Lazy(_result)) gate->result += 1;
}
