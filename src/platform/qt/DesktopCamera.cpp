/*
 * Answers both kinds of capture with a request that has already ended, carrying no path and the
 * Unavailable permission.
 */
#include "platform/qt/DesktopCamera.h"

#include "platform/services/Log.h"

namespace {
PathRequestPtr NoCamera(const char* what) {
    Log(std::string("Camera: no camera on this device (") + what + ")");
    auto request = std::make_shared<PathRequest>(Permission::Unavailable);
    // Finished before it is returned, so the caller never holds a pending request.
    request->Finish(std::nullopt, "no camera");
    return request;
}
}  // namespace

PathRequestPtr DesktopCamera::TakePicture(const PhotoOptions&) { return NoCamera("photo"); }
PathRequestPtr DesktopCamera::RecordVideo(const VideoOptions&) { return NoCamera("video"); }
