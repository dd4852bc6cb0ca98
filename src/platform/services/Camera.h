#pragma once
#include <string>

#include "platform/services/Picker.h"

enum class CameraFacing { Default, Rear, Front };

struct PhotoOptions {
    int maxSize = -1;   // longest side in pixels, -1 for the camera's own size
    bool jpeg = true;   // else PNG
    CameraFacing facing = CameraFacing::Default;
};

struct VideoOptions {
    enum class Quality { Default, Low, Medium, High };
    Quality quality = Quality::Default;
    int maxDurationSeconds = 0;   // 0: no limit
    long long maxSizeBytes = 0;   // 0: no limit
    CameraFacing facing = CameraFacing::Default;
};

// The device's camera: a photo or a video saved to a file whose path the request carries.
class Camera {
public:
    virtual ~Camera() = default;
    virtual bool Available() const = 0;          // the device has a camera at all
    virtual bool Busy() const = 0;               // a capture is in progress
    virtual Permission CheckPermission() const = 0;
    virtual PathRequestPtr TakePicture(const PhotoOptions& options) = 0;
    virtual PathRequestPtr RecordVideo(const VideoOptions& options) = 0;
};
