#include "shell/Push_Registration.h"

#include "platform/json/Json.h"
#include "platform/runtime/Requests.h"
#include "platform/services/Device.h"
#include "platform/services/Log.h"
#include "platform/services/Notifications.h"
#include "platform/services/Prefs.h"
#include "platform/services/Push.h"
#include "shell/StoredLogin.h"

void Push_Registration::Start() {
    Services& s = services();
    if (s.device) s.device->SetNeverSleep(true);
    // Asking for the token is how the push client is subscribed to; it answers with a token event.
    if (s.push) s.push->RequestToken();
    Prefs& prefs = *s.prefs;
    if (prefs.GetInt("DEVICE_ID_REGISTERED", 0) == 0 && !prefs.GetString("DEVICE_ID").empty()) StartRegistration();
}

void Push_Registration::Update() {
    PushClient* client = services().push.get();
    if (!client) return;
    for (const PushEvent& event : client->Drain()) {
        if (event.kind == PushEvent::Kind::Token) OnTokenReceived(*client, event.token);
        else OnMessageReceived(*client, event);
    }
}

void Push_Registration::OnTokenReceived(PushClient&, const std::string& token) {
    RegisterLogSecret(token);
    Prefs& prefs = *services().prefs;
    prefs.SetString("DEVICE_ID", token);
    prefs.SetInt("DEVICE_ID_REGISTERED", 0);
    prefs.Save();
    StartRegistration();
}

void Push_Registration::OnMessageReceived(PushClient&, const PushEvent& e) {
    Prefs& prefs = *services().prefs;
    prefs.SetInt("BADGE_COUNTER", prefs.GetInt("BADGE_COUNTER", 0) + 1);
    prefs.Save();
    std::string from;
    for (const auto& [key, value] : e.data)
        if (key == "from") from = value;
    Log("Received a new message from: " + from);
}

void Push_Registration::StartRegistration() {
    // A registration of an older token has nothing left to do once a new one is stored.
    if (registration_ != 0) StopRoutine(registration_);
    registration_ = StartRoutine(Post_DeviceUser());
}

Routine Push_Registration::Post_DeviceUser() {
    Prefs& prefs = *services().prefs;
    const DeviceUser body{.deviceid = prefs.GetString("DEVICE_ID"), .userid = prefs.GetString("UserID"), .os = "Android"};
    RegisterLogSecret(body.deviceid.Str());
    HttpReply reply;
    co_await PostUntilAnswered(*services().http, RestUrl(services(), "/prod/user/device"), json::Write(body), reply);
    // Only the token still stored counts as registered.
    if (prefs.GetString("DEVICE_ID") == body.deviceid.Str()) {
        prefs.SetInt("DEVICE_ID_REGISTERED", 1);
        prefs.Save();
    }
    Log("Post Historic message: " + LogExcerpt(reply.text));
}

void Notifications_Reset::Start() { Clean_PushNotifications(); }

void Notifications_Reset::Clean_PushNotifications() {
    // One call removes the shown notifications and cancels the scheduled ones.
    if (Notifications* n = services().notifications.get()) n->CancelAll();
}
