/*
 * Draws a horizontal slider and turns pointer positions into values within a range. Painting and
 * hit testing share one track rectangle, so the handle is drawn where the pointer put it. Value
 * changes from code and from the pointer meet in one setter, which clamps, repaints and optionally
 * notifies.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace ui {

Slider::Slider(QWidget* parent)
    : QWidget(parent), fill_(palette::Accent), track_(Color::FromBytes(255, 255, 255, 60)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

float Slider::Clamp(float v) const {
    if (std::isnan(v)) return min_;
    return std::clamp(v, min_, max_);
}

void Slider::Set(float value, bool notify, bool byUser) {
    const float v = Clamp(value);
    // An unchanged value after clamping neither repaints nor notifies, so dragging on past an end
    // stays silent.
    if (v == value_) return;
    value_ = v;
    update();
    if (!notify) return;
    // The value is stored before listeners run, and the flag tells them whether the user caused
    // the change. It is saved and restored because a listener may set the value again, and that
    // nested call must not leave its own flag behind.
    const bool was = byUser_;
    byUser_ = byUser;
    onValueChanged.Invoke(v);
    byUser_ = was;
}

void Slider::SetValue(float value) { Set(value, true, false); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false, false); }

float Slider::NormalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

void Slider::SetRange(float min, float max) {
    if (std::isnan(min) || std::isnan(max)) return;
    // Reversed bounds are swapped, since clamp needs them in order: 10 and 0 become 0 to 10. A
    // value of 15 then drops to 10 without notifying listeners.
    min_ = std::min(min, max);
    max_ = std::max(min, max);
    value_ = Clamp(value_);
    update();
}

void Slider::SetInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void Slider::SetShowHandle(bool show) {
    showHandle_ = show;
    update();
}

void Slider::SetFillColor(const Color& color) {
    if (color == fill_) return;
    fill_ = color;
    update();
}

void Slider::SetTrackColor(const Color& color) {
    if (color == track_) return;
    track_ = color;
    update();
}

QRectF Slider::Track() const {
    // Ten is half the largest handle diameter used in paintEvent, so the handle is not cut off at
    // either end.
    const qreal inset = showHandle_ ? 10 : 0;  // room for the handle at both ends
    const qreal h = std::min<qreal>(6, height());
    return {inset, (height() - h) / 2, std::max<qreal>(0, width() - 2 * inset), h};
}

float Slider::ValueAt(qreal x) const {
    const QRectF t = Track();
    // With the handle shown and a width of 220, the track starts at 10 and is 200 wide; x = 60
    // gives 0.25, or 25 in a range of 0 to 100. A track without width yields the minimum.
    const qreal f = t.width() > 0 ? std::clamp((x - t.left()) / t.width(), 0.0, 1.0) : 0.0;
    return min_ + float(f) * (max_ - min_);
}

void Slider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Without a handle the slider keeps full strength even when it takes no input, as a plain
    // progress bar would.
    if (!interactable_ && showHandle_) p.setOpacity(0.45);
    const QRectF t = Track();
    const qreal r = t.height() / 2;
    QPainterPath track;
    track.addRoundedRect(t, r, r);
    p.fillPath(track, track_.ToQColor());
    const qreal x = t.left() + t.width() * NormalizedValue();
    if (x > t.left()) {
        QPainterPath fill;
        fill.addRoundedRect(QRectF(t.left(), t.top(), x - t.left(), t.height()), r, r);
        p.fillPath(fill, fill_.ToQColor());
    }
    if (showHandle_) {
        const qreal d = std::min<qreal>(20, height());
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(x - d / 2, (height() - d) / 2, d, d));
    }
}

void Slider::mousePressEvent(QMouseEvent* event) {
    // Accepted even when ignored, so the press does not travel on to a parent such as a scroll
    // view and start a drag there.
    event->accept();
    if (!interactable_ || event->button() != Qt::LeftButton) return;
    pointerDown_ = true;
    onPointerDown.Invoke();
    Set(ValueAt(event->position().x()), true, true);
}

void Slider::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (!pointerDown_) return;
    Set(ValueAt(event->position().x()), true, true);
}

void Slider::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!pointerDown_ || event->button() != Qt::LeftButton) return;
    // The final value is reported before onPointerUp, so a listener that acts on release already
    // sees it.
    Set(ValueAt(event->position().x()), true, true);
    pointerDown_ = false;
    onPointerUp.Invoke();
}

}  // namespace ui
