/*
 * Turns wheel steps and two-finger pinches into one zoom factor and sizes the picture by it. The
 * event filters add wheel steps to a sum that Update spends, together with the change in finger
 * distance, through Zoom and its bounds. Show resets zoom and rotation, and the next Update
 * applies the size.
 */
#include "doubts/PinchAndZoom.h"

#include <QEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/services/Input.h"

namespace {

// Consumes wheel events while the viewer exists and lets them through otherwise. Each relay is a
// child of the widget it watches, so Qt deletes the two together.
class WheelRelay final : public QObject {
public:
    WheelRelay(QObject* parent, PinchAndZoom* viewer) : QObject(parent), viewer_(viewer) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Wheel)
            if (PinchAndZoom* v = viewer_.get()) {
                // Qt reports 120 for one notch of a common wheel, so a notch counts 1 and a finer
                // wheel's 60 counts 0.5.
                v->AddWheel(static_cast<QWheelEvent*>(event)->angleDelta().y() / 120.0f);
                return true;
            }
        return QObject::eventFilter(watched, event);
    }

private:
    Ref<PinchAndZoom> viewer_;
};

}  // namespace

void PinchAndZoom::Start() {
    if (bntRotateImage) {
        Ref<PinchAndZoom> self(this);
        bntRotateImage->SetListener([self] {
            if (self) self->RotateImage();
        });
    }
    if (QWidget* w = gameObject()->widget()) w->installEventFilter(new WheelRelay(w, this));
    if (Image_Content) Image_Content->installEventFilter(new WheelRelay(Image_Content, this));
}

void PinchAndZoom::Zoom(float deltaMagnitudeDiff, float speed) {
    // A positive difference shrinks the picture: fingers closing from 200 to 100 apart give 100 *
    // 0.01 = 1, taking a zoom of 3 down to 2.
    zoomValue = std::clamp(zoomValue - deltaMagnitudeDiff * speed, ZoomMinBound, ZoomMaxBound);
}

void PinchAndZoom::RotateImage() {
    // The angle runs 0, -90, -180, -270, -360 and then -90 again, since -360 and 0 look the same.
    rot = rot - 90 > -361 ? rot - 90 : -90;
    if (Image_Content) Image_Content->SetRotation(static_cast<float>(rot));
}

void PinchAndZoom::Show(const std::string& url, const QImage* own) {
    // A server picture still loading for the previous opening would replace this one.
    cacheImage.CancelPending();
    if (Image_Content) Image_Content->SetPicture(defaultSprite);
    if (!url.empty()) cacheImage.ImageLoader_Cache(*this, url);
    else if (own && Image_Content) Image_Content->SetPicture(*own);
    zoomValue = 1;
    // RotateImage subtracts 90 at once, so starting from 90 leaves the picture at 0.
    rot = 90;
    RotateImage();
}

void PinchAndZoom::Update() {
    if (wheel_ != 0) {
        // The wheel turned forward zooms out, as a pinch closing does.
        Zoom(wheel_, MouseZoomSpeed);
        wheel_ = 0;
    }
    if (Input* input = services().input.get()) {
        const auto& touches = input->Touches();
        if (touches.size() == 2) {
            const auto prev = [&](const Input::Touch& t) {
                const auto it = lastTouches_.find(t.fingerId);
                // A finger that was not down last time counts as unmoved, so a second finger
                // landing causes no jump in zoom.
                return it == lastTouches_.end() ? t.position : it->second;
            };
            const auto length = [](QPointF p) { return std::hypot(p.x(), p.y()); };
            const float before = static_cast<float>(length(prev(touches[0]) - prev(touches[1])));
            const float now = static_cast<float>(length(touches[0].position - touches[1].position));
            Zoom(before - now, TouchZoomSpeed);
        }
        // Renewed after the pinch is measured and for any number of touches, so lifted fingers are
        // forgotten and a first finger is already known when the second lands.
        lastTouches_.clear();
        for (const auto& t : touches) lastTouches_[t.fingerId] = t.position;
    }
    if (Image_Content) {
        const QSize size(std::lround(baseSize.width() * zoomValue), std::lround(baseSize.height() * zoomValue));
        // Resized only on a real change, which spares a layout pass on idle frames. At zoom 2.5
        // the default base of 320 becomes 800.
        if (Image_Content->size() != size) Image_Content->setFixedSize(size);
    }
}
