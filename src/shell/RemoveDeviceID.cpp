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
    for (RetryPacer pacer;; co_await pacer.Pause()) {
        const HttpReply reply =
            co_await services().http->Post(RestUrl(services(), "/prod/logoff"), json::Write(body), JsonHeaders());
        if (reply.Ok()) {
            Log("Post Historic message: " + LogExcerpt(reply.text));
            // The back end no longer holds the token: the next main-scene start registers it again.
            services().prefs->SetInt("DEVICE_ID_REGISTERED", 0);
            services().prefs->Save();
            if (Result* gate = Lazy(_result)) gate->result += 1;
            co_return;
        }
        Log(reply.error);
        if (Result* gate = Lazy(_result)) gate->Log(reply.error);
    }
}
