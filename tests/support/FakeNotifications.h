/*
 * Counts CancelAll calls for a test to check; nothing is really cancelled.
 */
#pragma once
#include "platform/services/Notifications.h"

class FakeNotifications final : public Notifications {
public:
    void CancelAll() override { ++cancels_; }
    int cancelAllCount() const { return cancels_; }

private:
    int cancels_ = 0;
};
