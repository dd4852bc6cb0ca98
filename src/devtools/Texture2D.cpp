/*
 * Keeps a picture as a chain of RGBA images, level 0 being the full size. The constructor fixes
 * the size of each level, SetPixels accepts only an image of exactly that size, and Apply derives
 * the smaller levels from level 0. FromImage runs these steps in that order.
 */
#include "devtools/Texture2D.h"

#include <algorithm>

#include "platform/services/Log.h"

Texture2D::Texture2D(int width, int height, Format format, bool mipChain, std::string name)
    : width_(std::max(1, width)), height_(std::max(1, height)), format_(format), name_(std::move(name)) {
    // A 5x2 texture gets the levels 5x2, 2x1 and 1x1; a side that reaches 1 stays there while the
    // other goes on halving.
    int w = width_, h = height_;
    for (;;) {
        QImage level(w, h, QImage::Format_RGBA8888);
        level.fill(Qt::transparent);
        mips_.push_back(level);
        if (!mipChain || (w == 1 && h == 1)) break;
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
}

std::shared_ptr<Texture2D> Texture2D::FromImage(const QImage& image, bool mipChain, std::string name) {
    if (image.isNull()) return nullptr;
    auto t = std::make_shared<Texture2D>(image.width(), image.height(), Format::RGBA32, mipChain, std::move(name));
    t->SetPixels(image.convertToFormat(QImage::Format_RGBA8888), 0);
    t->Apply(true);
    return t;
}

QImage Texture2D::GetPixels(int level) const {
    if (level < 0 || level >= mipmapCount()) return {};
    return mips_[size_t(level)];
}

bool Texture2D::SetPixels(const QImage& pixels, int level) {
    if (level < 0 || level >= mipmapCount() || pixels.size() != mips_[size_t(level)].size()) return false;
    mips_[size_t(level)] = pixels.convertToFormat(QImage::Format_RGBA8888);
    return true;
}

void Texture2D::Compress(bool highQuality) {
    compressed_ = true;
    Log(std::string("Texture2D: no block compression on this device; \"") + name_ + "\" stays 8-bit RGBA (" +
        (highQuality ? "high" : "normal") + " quality asked)");
}

void Texture2D::Apply(bool updateMipmaps) {
    if (!updateMipmaps) return;
    // Scaled from level 0 and not from the level before, so blur does not add up. Pixels set by
    // hand on the smaller levels are overwritten.
    for (size_t i = 1; i < mips_.size(); ++i)
        mips_[i] = mips_[0].scaled(mips_[i].size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
