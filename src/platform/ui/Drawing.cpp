/*
 * Prepares what widgets paint: PictureRect places a picture, ShapePath gives an outline to fill or
 * clip with, and TintedPictureCache keeps the last scaled and tinted copy. The cache scales before
 * it tints, so the tinting loop runs over the pixels of the target size.
 */
#include "platform/ui/Drawing.h"

#include <algorithm>

namespace ui::detail {

QImage Tinted(const QImage& picture, const Color& tint) {
    QImage out = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (tint == Color::White()) return out;
    // Factors run from 0 to 256 so that a shift by 8 divides exactly: 1.0 gives 256 and keeps a
    // channel as it is, 0.5 gives 128 and turns 200 into 100.
    auto factor = [](float v) { return unsigned(std::clamp(v, 0.0f, 1.0f) * 256.0f + 0.5f); };
    // Premultiplied colour channels carry the alpha, so they take the tint's alpha as well.
    const unsigned fa = factor(tint.a);
    const unsigned fr = (factor(tint.r) * fa) >> 8;
    const unsigned fg = (factor(tint.g) * fa) >> 8;
    const unsigned fb = (factor(tint.b) * fa) >> 8;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgba(int((unsigned(qRed(p)) * fr) >> 8), int((unsigned(qGreen(p)) * fg) >> 8),
                            int((unsigned(qBlue(p)) * fb) >> 8), int((unsigned(qAlpha(p)) * fa) >> 8));
        }
    }
    return out;
}

QRectF PictureRect(const QRectF& target, const QSizeF& pictureSize, bool preserveAspect) {
    if (!preserveAspect || pictureSize.isEmpty()) return target;
    const QSizeF fitted = pictureSize.scaled(target.size(), Qt::KeepAspectRatio);
    QRectF r(QPointF(0, 0), fitted);
    r.moveCenter(target.center());
    return r;
}

QPainterPath ShapePath(const QRectF& rect, qreal cornerRadius, bool circular) {
    QPainterPath path;
    if (circular) {
        path.addEllipse(rect);
    } else if (cornerRadius > 0) {
        // Limits the radius to half the shorter side: a 100 by 20 rectangle gets at most 10.
        const qreal r = std::min(cornerRadius, std::min(rect.width(), rect.height()) / 2);
        path.addRoundedRect(rect, r, r);
    } else {
        path.addRect(rect);
    }
    return path;
}

const QImage& TintedPictureCache::Get(const QImage& picture, const QSize& size, const Color& tint) {
    // Qt gives an image a new cacheKey when its pixels are changed, so an edited picture is
    // noticed without comparing pixels. The returned reference shows the new image after the next
    // rebuild.
    if (image_.isNull() || key_ != picture.cacheKey() || size_ != size || !(tint_ == tint)) {
        key_ = picture.cacheKey();
        size_ = size;
        tint_ = tint;
        const QImage scaled = (picture.size() == size || size.isEmpty())
                                  ? picture
                                  : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        image_ = Tinted(scaled, tint);
    }
    return image_;
}

}  // namespace ui::detail
