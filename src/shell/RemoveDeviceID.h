#pragma once
#include "platform/runtime/Runtime.h"
#include "records/Getdata_db.h"

class Result;

// Unregisters the stored push token at every start of the login scene, so that a device that
// is not logged in gets no pushes; counts once for the start-up gate.
class RemoveDeviceID final : public Component {
public:
    // Body of POST "/prod/logoff".
    struct DeviceUser {
        Text deviceid;
    };

    Ref<Result> _result;

    void Start() override;
    Routine Post_DeviceUser();
};

JSON_RECORD(RemoveDeviceID::DeviceUser, deviceid)
