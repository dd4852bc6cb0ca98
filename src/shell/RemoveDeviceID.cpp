#include "shell/RemoveDeviceID.h"

#include "platform/json/Json.h"
#include "platform/runtime/RetryPacer.h"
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
    for (RetryPacer pacer;; co_await pacer.Pause()) {
        const HttpReply reply =
            co_await services().http->Post(RestUrl(services(), "/prod/logoff"), json::Write(body), JsonHeaders());
        if (reply.Ok()) {
            Log("Post Historic message: " + LogExcerpt(reply.text));
            if (Result* gate = Lazy(_result)) gate->result += 1;
            co_return;
        }
        Log(reply.error);
        if (Result* gate = Lazy(_result)) gate->Log(reply.error);
    }
}
