#pragma once
#include <string>

#include "platform/runtime/Runtime.h"
#include "records/Getdata_db.h"

class PushClient;
struct PushEvent;

// Keeps the device's push token registered with the REST back end for the logged-in user and
// counts the pushes received. The push client queues its events; they are handled here once a
// frame, on the main thread.
class Push_Registration final : public Component {
public:
    // Body of POST "/prod/user/device".
    struct DeviceUser {
        Text deviceid;
        Text userid;
        Text os;
    };

    void Start() override;
    void Update() override;

    void OnTokenReceived(PushClient& sender, const std::string& token);
    void OnMessageReceived(PushClient& sender, const PushEvent& e);
    Routine Post_DeviceUser();

private:
    void StartRegistration();
    RoutineId registration_ = 0;
};

JSON_RECORD(Push_Registration::DeviceUser, deviceid, userid, os)

// Removes the notifications the device shows or has scheduled for the app: when the main scene
// starts, and whenever the chat connection opens.
class Notifications_Reset final : public Component {
public:
    void Start() override;
    void Clean_PushNotifications();
};
