/*
 * Paints a tinted picture, or a filled shape when there is none. The setters only store state and
 * request a repaint; paintEvent does the work, fitting the picture, taking the scaled and tinted
 * copy from the cache and clipping it to the shape.
 */
#include "platform/ui/Image.h"

#include <QPainter>

namespace ui {

Image::Image(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void Image::SetPicture(const QImage& picture) {
    // Copies of a QImage share a key, so this is a cheap test for the same picture; equal pixels
    // loaded separately count as a new one.
    if (picture.cacheKey() == picture_.cacheKey()) return;
    picture_ = picture;
    cache_.Clear();
    updateGeometry();
    update();
}

void Image::ClearPicture() { SetPicture(QImage()); }

void Image::SetColor(const Color& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

void Image::SetPreserveAspect(bool keep) {
    preserveAspect_ = keep;
    update();
}

void Image::SetCornerRadius(qreal radius) {
    radius_ = radius < 0 ? 0 : radius;
    update();
}

void Image::SetCircular(bool circular) {
    circular_ = circular;
    update();
}

void Image::SetRotation(float degrees) {
    if (degrees == rotation_) return;
    rotation_ = degrees;
    update();
}

void Image::SetGraphicEnabled(bool on) {
    if (on == graphicEnabled_) return;
    graphicEnabled_ = on;
    update();
}

QSize Image::sizeHint() const { return picture_.isNull() ? QSize(32, 32) : picture_.size(); }

void Image::paintEvent(QPaintEvent*) {
    if (!graphicEnabled_ || color_.a <= 0 || width() <= 0 || height() <= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds(rect());
    if (rotation_ != 0) {
        p.translate(bounds.center());
        // Qt turns clockwise for positive angles because y points down, hence the minus sign.
        p.rotate(-rotation_);
        p.translate(-bounds.center());
    }
    if (picture_.isNull()) {
        p.fillPath(detail::ShapePath(bounds, radius_, circular_), color_.ToQColor());
        return;
    }
    const QRectF target = detail::PictureRect(bounds, picture_.size(), preserveAspect_);
    const QImage& drawn = cache_.Get(picture_, target.size().toSize(), color_);
    // The clip follows the fitted picture, not the widget, so corners are rounded on the visible
    // edges.
    if (radius_ > 0 || circular_) p.setClipPath(detail::ShapePath(target, radius_, circular_));
    p.drawImage(target, drawn);
}

}  // namespace ui
