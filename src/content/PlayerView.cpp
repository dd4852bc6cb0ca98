/*
 * Turns the object each frame from two sources: the gyroscope's rotation rate and the offset of
 * one followed finger from where it went down. Update switches the gyroscope on, then GyroInput
 * and TouchInout each hand a speed in degrees per second to RotateView, which scales it by the
 * frame time, removes roll and clamps the pitch. A drag can begin only inside lookRect, which
 * Start sets to the whole screen.
 */
#include "content/PlayerView.h"

#include "platform/runtime/Transform3D.h"
#include "platform/services/Device.h"
#include "platform/services/Input.h"

namespace {
// Screen pixels with y growing upwards, as the look-around math expects.
QPointF Upwards(const Services& s, QPointF p) {
    const double h = s.device ? s.device->ScreenSize().height() : 0;
    return {p.x(), h - p.y()};
}
}  // namespace

Transform3D* PlayerView::Transform() {
    if (!transform_) transform_ = GetComponent<Transform3D>();
    return transform_.get();
}

void PlayerView::Start() {
    const QSize screen = services().device ? services().device->ScreenSize() : Device::kDefaultScreen;
    lookRect = QRectF(0, 0, screen.width(), screen.height());
}

void PlayerView::Update() {
    Input* input = services().input.get();
    if (!input) return;
    input->SetGyroEnabled(true);
    if (input->GyroEnabled()) GyroInput();
    TouchInout();
}

void PlayerView::GyroInput() {
    const auto rate = services().input->GyroRotationRate();
    RotateView(QVector3D(float(-rate[0]), float(-rate[1]), 0) * gyroRotationSpeed);
}

void PlayerView::TouchInout() {
    using Phase = Input::Touch::Phase;
    const std::vector<Input::Touch> touches = services().input->PointerTouches();
    if (!touches.empty() && lookTouchID == -1) {
        for (const Input::Touch& t : touches) {
            if (t.phase == Phase::Began && lookRect.contains(Upwards(services(), t.position))) {
                lookTouchID = t.fingerId;
                touchOrigin = Upwards(services(), t.position);
                break;
            }
        }
    }
    const Input::Touch* followed = nullptr;
    for (const Input::Touch& t : touches)
        if (t.fingerId == lookTouchID) followed = &t;
    if (!followed) {
        // A finger that went away without an end is not followed any more either.
        lookTouchID = -1;
        return;
    }
    // The offset is taken from the start point, not from the last frame, so a finger held still
    // keeps turning the view. With the limit at 75, a drag of 30 right and 40 up gives (-40, 30),
    // length 50; twice that gives length 100 and is scaled down to 75.
    const QPointF d = Upwards(services(), followed->position) - touchOrigin;
    QVector3D rotation(float(-d.y()), float(d.x()), 0);
    if (rotation.length() > maxRotationDegreePerSecond)
        rotation = rotation.normalized() * maxRotationDegreePerSecond;
    RotateView(rotation);
    // Tested after the rotation, so the finger's last position still counts before it is let go.
    if (followed->phase == Phase::Ended || followed->phase == Phase::Canceled) lookTouchID = -1;
}

void PlayerView::RotateView(QVector3D rotation) {
    Transform3D* t = Transform();
    if (!t) return;
    t->Rotate(rotation * float(engine().deltaTime()));
    if (services().input && services().input->GyroEnabled()) {
        const QVector3D local = t->localEulerAngles();
        t->SetLocalEulerAngles({local.x(), local.y(), 0});
    }
    // LimitPitch reads the angles that the Rotate above has just changed, so the clamp must come
    // last.
    t->SetEulerAngles({LimitPitch(), t->eulerAngles().y(), 0});
}

float PlayerView::LimitPitch() const {
    const Transform3D* t = transform_.get() ? transform_.get() : GetComponent<Transform3D>();
    if (!t) return 0;
    const float x = t->eulerAngles().x();
    // Looking up wraps below 360: with limits of 45 and 5, a pitch of 300 becomes 315, and one of
    // 20 becomes 5.
    if (x > 180 && x < 360 - maxPitchUpAngle) return 360 - maxPitchUpAngle;
    if (x < 100 && x > maxPitchDownAngle) return maxPitchDownAngle;
    return x;
}
