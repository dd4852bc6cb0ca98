#pragma once
#include <QPointF>
#include <array>
#include <vector>

#include "platform/services/Ticker.h"

// Letter keys are those the developer scene binds.
enum class Key { Escape, Back, Enter, Space, Tab, Backspace, Left, Right, Up, Down, C, I, O, P, L, R, Count };

// Keys, pointer and touches as the app polls them once a frame. Events that arrive between
// frames are latched at the start of the next frame: a key pressed then is "down" for exactly
// that frame. The desktop's Escape key is the device back key.
class Input : public Ticker {
public:
    struct Touch {
        enum class Phase { Began, Moved, Stationary, Ended, Canceled };
        int fingerId = 0;
        QPointF position;
        Phase phase = Phase::Began;
    };

    bool GetKeyDown(Key k) const { return down_[Index(k)]; }
    bool GetKey(Key k) const { return held_[Index(k)]; }
    bool GetKeyUp(Key k) const { return up_[Index(k)]; }
    bool BackKeyDown() const { return GetKeyDown(Key::Escape) || GetKeyDown(Key::Back); }

    bool GetMouseButtonDown(int button) const { return ValidButton(button) && mouseDown_[button]; }
    bool GetMouseButton(int button) const { return ValidButton(button) && mouseHeld_[button]; }
    bool GetMouseButtonUp(int button) const { return ValidButton(button) && mouseUp_[button]; }
    QPointF MousePosition() const { return mouse_; }
    const std::vector<Touch>& Touches() const { return touches_; }
    // Whether the device types through a keyboard drawn on its screen (a phone), and whether
    // that keyboard is up now. A desktop has none: it is never shown there.
    bool HasOnScreenKeyboard() const { return onScreenKeyboard_; }
    void SetHasOnScreenKeyboard(bool on) {
        onScreenKeyboard_ = on;
        if (!on) onScreenKeyboardShown_ = false;
    }
    bool OnScreenKeyboardShown() const { return onScreenKeyboardShown_; }
    void SetOnScreenKeyboardShown(bool shown) { onScreenKeyboardShown_ = shown && onScreenKeyboard_; }
    std::array<double, 3> GyroRotationRate() const { return gyro_; }
    void SetGyroRotationRate(std::array<double, 3> rate) { gyro_ = rate; }
    // The gyroscope switch: it turns on only on a device that has one (a desktop has none).
    bool GyroAvailable() const { return gyroAvailable_; }
    void SetGyroAvailable(bool available) {
        gyroAvailable_ = available;
        if (!available) gyroEnabled_ = false;
    }
    bool GyroEnabled() const { return gyroEnabled_; }
    void SetGyroEnabled(bool on) { gyroEnabled_ = on && gyroAvailable_; }
    // The touches, or, when there are none, the left mouse button as finger 0 (Began in the
    // frame it goes down, Ended in the frame it goes up, Moved while held).
    std::vector<Touch> PointerTouches() const;

    // Feeding: the desktop's event filter, or a test.
    void PressKey(Key k);
    void ReleaseKey(Key k);
    void PressMouse(int button, QPointF at);
    void ReleaseMouse(int button, QPointF at);
    void MoveMouse(QPointF at) { mouse_ = at; }
    void SetTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }

    void OnFrame(const FrameTime& now) override;

private:
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    static size_t Index(Key k) { return static_cast<size_t>(k) < kKeys ? static_cast<size_t>(k) : 0; }
    static bool ValidButton(int b) { return b >= 0 && b < 3; }

    std::array<bool, kKeys> down_{}, held_{}, up_{};
    std::array<bool, kKeys> pendingDown_{}, pendingUp_{}, physical_{};
    std::array<bool, 3> mouseDown_{}, mouseHeld_{}, mouseUp_{};
    std::array<bool, 3> pendingMouseDown_{}, pendingMouseUp_{}, mousePhysical_{};
    QPointF mouse_;
    std::vector<Touch> touches_;
    bool onScreenKeyboard_ = false;
    bool onScreenKeyboardShown_ = false;
    std::array<double, 3> gyro_{};
    bool gyroAvailable_ = false;
    bool gyroEnabled_ = false;
};
