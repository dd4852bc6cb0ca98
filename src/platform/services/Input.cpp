/*
 * Latches key and mouse events so that polling sees them for exactly one frame. The Press and
 * Release methods record the physical state and set a pending flag when that state changes, so a
 * repeated press of a held key latches nothing new. OnFrame() then publishes the pending flags and
 * clears them.
 */
#include "platform/services/Input.h"

void Input::PressKey(Key k) {
    const size_t i = Index(k);
    if (!physical_[i]) pendingDown_[i] = true;
    physical_[i] = true;
}

void Input::ReleaseKey(Key k) {
    const size_t i = Index(k);
    if (physical_[i]) pendingUp_[i] = true;
    physical_[i] = false;
}

void Input::PressMouse(int button, QPointF at) {
    mouse_ = at;
    // The pointer has already moved by now, so an unknown button still updates the position.
    if (!ValidButton(button)) return;
    if (!mousePhysical_[button]) pendingMouseDown_[button] = true;
    mousePhysical_[button] = true;
}

void Input::ReleaseMouse(int button, QPointF at) {
    mouse_ = at;
    if (!ValidButton(button)) return;
    if (mousePhysical_[button]) pendingMouseUp_[button] = true;
    mousePhysical_[button] = false;
}

void Input::OnFrame(const FrameTime&) {
    for (size_t i = 0; i < kKeys; ++i) {
        down_[i] = pendingDown_[i];
        up_[i] = pendingUp_[i];
        held_[i] = physical_[i] || pendingDown_[i];
        pendingDown_[i] = pendingUp_[i] = false;
        if (!physical_[i]) held_[i] = false;
    }
    for (size_t b = 0; b < 3; ++b) {
        mouseDown_[b] = pendingMouseDown_[b];
        mouseUp_[b] = pendingMouseUp_[b];
        mouseHeld_[b] = mousePhysical_[b];
        pendingMouseDown_[b] = pendingMouseUp_[b] = false;
    }
}

std::vector<Input::Touch> Input::PointerTouches() const {
    if (!touches_.empty()) return touches_;
    Touch t;
    t.fingerId = 0;
    t.position = mouse_;
    // Began is tested before Moved because a freshly pressed button normally counts as held in the
    // same frame.
    if (mouseDown_[0]) t.phase = Touch::Phase::Began;
    else if (mouseUp_[0]) t.phase = Touch::Phase::Ended;
    else if (mouseHeld_[0]) t.phase = Touch::Phase::Moved;
    else return {};
    return {t};
}
