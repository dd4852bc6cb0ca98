#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QImage>
#include <QSize>

// Picture operations on QImage. A failure gives a null image (or nullopt) and a log line.
namespace pictures {

constexpr int kDefaultJpegQuality = 75;

// PNG or JPEG (or any format Qt reads) bytes to a picture. EXIF orientation is applied.
QImage Decode(const QByteArray& bytes);
// Same, converted to 8-bit RGB without alpha.
QImage DecodeRgb(const QByteArray& bytes);

// Bilinear scaling to an exact size.
QImage Scale(const QImage& image, QSize size);
// Bilinear scaling to a width; the height keeps the aspect, rounded to the nearest pixel.
QImage ScaleToWidth(const QImage& image, int width);
// Shrinks to fit inside maxSize keeping the aspect; a picture that fits is returned as it is.
QImage FitWithin(const QImage& image, QSize maxSize);
QImage FitWithin(const QImage& image, int maxSide);

QByteArray EncodeJpeg(const QImage& image, int quality = kDefaultJpegQuality);  // 0..100
QByteArray EncodePng(const QImage& image);

std::string ToBase64(const QByteArray& bytes);
std::optional<QByteArray> FromBase64(std::string_view text);   // nullopt on bad characters

std::optional<QByteArray> ReadFile(const std::string& path);

// EXIF orientation of a picture file, named as cameras report it.
enum class Orientation {
    Unknown, Normal, Rotate90, Rotate180, Rotate270, FlipHorizontal, Transpose, FlipVertical, Transverse
};
std::string_view OrientationName(Orientation o);

struct PictureInfo {
    int width = 0;    // as shown, after the orientation is applied
    int height = 0;
    Orientation orientation = Orientation::Unknown;
    std::string mimeType;   // "image/jpeg", "image/png", ...
};
std::optional<PictureInfo> ReadInfo(const std::string& path);

// Loads a picture file with its orientation applied, shrunk to fit maxSide (<= 0: no limit).
QImage LoadFile(const std::string& path, int maxSide = -1);

}  // namespace pictures
