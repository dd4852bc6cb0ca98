#pragma once

// Local notifications of the app.
class Notifications {
public:
    virtual ~Notifications() = default;
    // Removes every shown notification and cancels every scheduled one.
    virtual void CancelAll() = 0;
};
