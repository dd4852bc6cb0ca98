#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The user's answer to a request for the gallery or the camera.
enum class Permission {
    Denied,
    Granted,
    ShouldAsk,    // not decided yet; the system will ask
    Unavailable,  // this device has no such thing (a desktop has no camera)
};

std::string_view PermissionName(Permission p);   // "Denied", "Granted", "ShouldAsk", "Unavailable"

// One pick or capture in flight. The permission answer is known at once; the file path
// arrives later and is read by polling Done() once a frame (a routine waits with Until).
class PathRequest {
public:
    explicit PathRequest(Permission permission) : permission_(permission) {}

    Permission GetPermission() const { return permission_; }
    bool Done() const { return done_; }
    // The file picked or made; empty when the user cancelled or it failed.
    const std::optional<std::string>& Path() const { return path_; }
    bool Cancelled() const { return done_ && !path_; }
    const std::string& Error() const { return error_; }   // why there is no path, if known

    // For implementations. Only the first completion counts.
    void Finish(std::optional<std::string> path, std::string error = {}) {
        if (done_) return;
        done_ = true;
        // Emplaced, not assigned: path_ is still empty here, and GCC 12 at -O2 warns of the
        // assignment from an empty optional as of a string read uninitialised.
        if (path) path_.emplace(std::move(*path));
        error_ = std::move(error);
    }

private:
    Permission permission_;
    bool done_ = false;
    std::optional<std::string> path_;
    std::string error_;
};

using PathRequestPtr = std::shared_ptr<PathRequest>;

// The gallery: the user picks one picture.
class GalleryPicker {
public:
    virtual ~GalleryPicker() = default;
    // Shows the picker with a title. A second pick while one is open finishes at once, cancelled.
    virtual PathRequestPtr PickImage(const std::string& title) = 0;
    virtual bool Busy() const = 0;
};
