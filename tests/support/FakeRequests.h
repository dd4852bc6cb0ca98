#pragma once
#include <string>

#include "platform/services/Picker.h"

// A new request of a scripted picker or camera: refused at once without permission or while
// another is pending, else it becomes the pending one and its wait starts.
inline PathRequestPtr OpenFakeRequest(Permission permission, PathRequestPtr& pending, double& waited) {
    auto request = std::make_shared<PathRequest>(permission);
    if (permission != Permission::Granted) {
        request->Finish(std::nullopt, "permission " + std::string(PermissionName(permission)));
    } else if (pending) {
        request->Finish(std::nullopt, "busy");
    } else {
        pending = request;
        waited = 0;
    }
    return request;
}
