#pragma once
#include <QImage>
#include <QPainterPath>
#include <QRectF>

#include "platform/ui/Color.h"

class QPainter;

namespace ui::detail {

// The picture with every pixel multiplied by the tint, alpha included (premultiplied result).
QImage Tinted(const QImage& picture, const Color& tint);

// Where a picture of this size goes in the target: the whole target, or the largest centred
// rectangle of the picture's shape when its aspect is kept.
QRectF PictureRect(const QRectF& target, const QSizeF& pictureSize, bool preserveAspect);

// The outline of a widget's drawing: a rectangle with rounded corners, or an ellipse.
QPainterPath ShapePath(const QRectF& rect, qreal cornerRadius, bool circular);

// Caches the scaled and tinted copy of a picture, so that repaints do no pixel work.
class TintedPictureCache {
public:
    const QImage& Get(const QImage& picture, const QSize& size, const Color& tint);
    void Clear() { image_ = QImage(); }

private:
    qint64 key_ = 0;
    QSize size_;
    Color tint_;
    QImage image_;
};

}  // namespace ui::detail
