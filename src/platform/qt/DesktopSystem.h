#pragma once
#include <string>

#include "platform/services/Clipboard.h"
#include "platform/services/Notifications.h"
#include "platform/services/Push.h"
#include "platform/services/Sound.h"

// The desktop has no local notifications of the app's; cancelling is counted only.
class DesktopNotifications final : public Notifications {
public:
    void CancelAll() override { ++cancels_; }
    int cancelCount() const { return cancels_; }

private:
    int cancels_ = 0;
};

// The system clipboard (QGuiApplication::clipboard).
class QtClipboard final : public Clipboard {
public:
    void SetText(std::string_view text) override;
};

// The desktop build ships no sounds; playing one is a no-op.
class DesktopSound final : public Sound {
public:
    void PlayOneShot(std::string_view /*name*/) override {}
};

// No push-messaging service reaches a desktop: a token is never delivered.
class DesktopPush final : public PushClient {
public:
    void RequestToken() override;

private:
    bool told_ = false;
};
