#pragma once
#include "platform/services/Camera.h"

// A desktop has no camera: every capture ends at once with no file.
class DesktopCamera final : public Camera {
public:
    bool Available() const override { return false; }
    bool Busy() const override { return false; }
    Permission CheckPermission() const override { return Permission::Unavailable; }
    PathRequestPtr TakePicture(const PhotoOptions& options) override;
    PathRequestPtr RecordVideo(const VideoOptions& options) override;
};
