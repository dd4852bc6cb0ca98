#pragma once
#include <QImage>
#include <memory>
#include <string>
#include <vector>

// A texture as the picture experiments see it: a size, a format and a chain of mip levels,
// each half the size of the one before (at least one pixel). This device has no block
// compression, so Compress keeps 8-bit RGBA and says so in the log.
class Texture2D {
public:
    enum class Format { RGBA32 };

    Texture2D(int width, int height, Format format, bool mipChain, std::string name = {});
    static std::shared_ptr<Texture2D> FromImage(const QImage& image, bool mipChain, std::string name = {});

    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int mipmapCount() const { return int(mips_.size()); }
    bool compressed() const { return compressed_; }

    // The pixels of one level; null outside the chain.
    QImage GetPixels(int level = 0) const;
    // False when the level is outside the chain or the size is not the level's.
    bool SetPixels(const QImage& pixels, int level = 0);
    void Compress(bool highQuality);
    // Makes the levels below 0 again from level 0 when asked.
    void Apply(bool updateMipmaps = true);
    QImage Picture() const { return GetPixels(0); }

private:
    int width_, height_;
    Format format_;
    std::string name_;
    std::vector<QImage> mips_;
    bool compressed_ = false;
};
