/*
 * Decodes, scales and encodes pictures through Qt's image readers and writers. Memory and file
 * input meet in ReadFrom(), both output formats in Encode(), and resizing in Scale(). Null images
 * pass through the scaling steps as null, so a chain such as LoadFile() needs only one check at
 * its end, and the step that failed has already logged the reason.
 */
#include "platform/services/Pictures.h"

#include <algorithm>
#include <cmath>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include "platform/services/Log.h"

namespace pictures {
namespace {

QImage ReadFrom(QImageReader& reader, const std::string& what) {
    // This must be set before read(), which applies the orientation while decoding.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) Log("Picture: cannot decode " + what + ": " + reader.errorString().toStdString());
    return image;
}

QByteArray Encode(const QImage& image, const char* format, int quality) {
    if (image.isNull()) {
        Log(std::string("Picture: no picture to encode as ") + format);
        return {};
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image)) {
        Log(std::string("Picture: cannot encode as ") + format + ": " + writer.errorString().toStdString());
        return {};
    }
    return bytes;
}

// Qt's values are bit combinations: mirror 1, flip 2 and quarter turn 4. Mirror plus flip is
// therefore Rotate180 (3), and all three together are Rotate270 (7). The cases cover all eight
// combinations.
Orientation FromTransformation(QImageIOHandler::Transformations t) {
    switch (static_cast<int>(t)) {
        case QImageIOHandler::TransformationNone: return Orientation::Normal;
        case QImageIOHandler::TransformationMirror: return Orientation::FlipHorizontal;
        case QImageIOHandler::TransformationFlip: return Orientation::FlipVertical;
        case QImageIOHandler::TransformationRotate180: return Orientation::Rotate180;
        case QImageIOHandler::TransformationRotate90: return Orientation::Rotate90;
        case QImageIOHandler::TransformationMirrorAndRotate90: return Orientation::Transverse;
        case QImageIOHandler::TransformationFlipAndRotate90: return Orientation::Transpose;
        case QImageIOHandler::TransformationRotate270: return Orientation::Rotate270;
    }
    return Orientation::Unknown;
}

// Most formats simply follow "image/", so "PNG" gives "image/png"; JPEG and SVG need their
// registered names. An unknown format stays empty.
std::string MimeTypeOf(const QByteArray& format) {
    const QByteArray f = format.toLower();
    if (f.isEmpty()) return {};
    if (f == "jpg" || f == "jpeg") return "image/jpeg";
    if (f == "svg") return "image/svg+xml";
    return "image/" + f.toStdString();
}

}  // namespace

QImage Decode(const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        Log("Picture: cannot decode an empty buffer");
        return {};
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Judges the format by the data itself, as a buffer has no file extension to go by.
    reader.setDecideFormatFromContent(true);
    return ReadFrom(reader, std::to_string(bytes.size()) + " bytes");
}

QImage DecodeRgb(const QByteArray& bytes) {
    const QImage image = Decode(bytes);
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB888);
}

QImage Scale(const QImage& image, QSize size) {
    if (image.isNull() || size.width() <= 0 || size.height() <= 0) return {};
    // An exact match skips resampling, which would cost time for no change.
    if (image.size() == size) return image;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage ScaleToWidth(const QImage& image, int width) {
    if (image.isNull() || width <= 0) return {};
    const double h = static_cast<double>(width) / image.width() * image.height();
    // A 300x200 picture scaled to width 100 gets 66.67, rounded to 67. The minimum of 1 is for
    // very flat pictures: 1000x2 at width 100 rounds to 0, which Scale() would turn into a null
    // image.
    return Scale(image, QSize(width, std::max(1, static_cast<int>(std::lround(h)))));
}

QImage FitWithin(const QImage& image, QSize maxSize) {
    if (image.isNull()) return {};
    // A bound of zero or less means no limit, not an empty result.
    if (maxSize.width() <= 0 || maxSize.height() <= 0) return image;
    if (image.width() <= maxSize.width() && image.height() <= maxSize.height()) return image;
    // The tighter side decides. For 4000x3000 within 1000x1000 the ratios are 0.25 and 0.33, so
    // 0.25 gives 1000x750. The clamps below keep a thin side at 1 pixel or more and stop rounding
    // from passing the bound.
    const double k = std::min(static_cast<double>(maxSize.width()) / image.width(),
                              static_cast<double>(maxSize.height()) / image.height());
    const int w = std::clamp(static_cast<int>(std::lround(image.width() * k)), 1, maxSize.width());
    const int h = std::clamp(static_cast<int>(std::lround(image.height() * k)), 1, maxSize.height());
    return Scale(image, QSize(w, h));
}

QImage FitWithin(const QImage& image, int maxSide) {
    if (maxSide <= 0) return image;
    return FitWithin(image, QSize(maxSide, maxSide));
}

QByteArray EncodeJpeg(const QImage& image, int quality) {
    // Clamping also keeps a negative quality from selecting Qt's default, which is what the -1 for
    // PNG asks for.
    return Encode(image, "jpeg", std::clamp(quality, 0, 100));
}

QByteArray EncodePng(const QImage& image) { return Encode(image, "png", -1); }

std::string ToBase64(const QByteArray& bytes) { return bytes.toBase64().toStdString(); }

std::optional<QByteArray> FromBase64(std::string_view text) {
    // Without the abort option Qt skips invalid characters and returns whatever is left. The log
    // line gives only the length, not the text.
    const auto result = QByteArray::fromBase64Encoding(
        QByteArray(text.data(), static_cast<qsizetype>(text.size())), QByteArray::AbortOnBase64DecodingErrors);
    if (!result) {
        Log("Picture: text is not Base64 (" + std::to_string(text.size()) + " characters)");
        return std::nullopt;
    }
    return *result;
}

std::optional<QByteArray> ReadFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        Log("Picture: cannot read " + path + ": " + file.errorString().toStdString());
        return std::nullopt;
    }
    // An empty file gives an empty array, which callers can tell from the nullopt of a failed
    // open.
    return file.readAll();
}

std::string_view OrientationName(Orientation o) {
    switch (o) {
        case Orientation::Unknown: return "Unknown";
        case Orientation::Normal: return "Normal";
        case Orientation::Rotate90: return "Rotate90";
        case Orientation::Rotate180: return "Rotate180";
        case Orientation::Rotate270: return "Rotate270";
        case Orientation::FlipHorizontal: return "FlipHorizontal";
        case Orientation::Transpose: return "Transpose";
        case Orientation::FlipVertical: return "FlipVertical";
        case Orientation::Transverse: return "Transverse";
    }
    return "Unknown";
}

std::optional<PictureInfo> ReadInfo(const std::string& path) {
    QImageReader reader(QString::fromStdString(path));
    reader.setDecideFormatFromContent(true);
    // This is the stored size, before any orientation, and asking for it does not decode the
    // pixels.
    const QSize raw = reader.size();
    if (!raw.isValid()) {
        Log("Picture: cannot read the size of " + path + ": " + reader.errorString().toStdString());
        return std::nullopt;
    }
    PictureInfo info;
    const QImageIOHandler::Transformations t = reader.transformation();
    // The quarter-turn bit is also set in Rotate270 and in both mirrored turns, so this one test
    // finds every case where the sides swap: 4000x3000 stored is shown as 3000x4000.
    const bool turned = t.testFlag(QImageIOHandler::TransformationRotate90);
    info.width = turned ? raw.height() : raw.width();
    info.height = turned ? raw.width() : raw.height();
    info.orientation = FromTransformation(t);
    info.mimeType = MimeTypeOf(reader.format());
    return info;
}

QImage LoadFile(const std::string& path, int maxSide) {
    QImageReader reader(QString::fromStdString(path));
    reader.setDecideFormatFromContent(true);
    // Orientation is applied during the read, so the limit works on the upright picture.
    return FitWithin(ReadFrom(reader, path), maxSide);
}

}  // namespace pictures
