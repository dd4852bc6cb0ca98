/*
 * Checks the picture helpers: encoding and decoding, scaling, Base64, and reading files with their
 * size, type and orientation. Most inputs are drawn by Sample, whose red and blue halves show
 * whether a picture was turned or mangled. Orientation cases splice a hand-built EXIF block into
 * an encoded JPEG and go through a temporary directory. Bad input is expected to give a null
 * image, an empty array or an empty optional.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "platform/services/Pictures.h"

namespace {

// Left half red, right half blue, with noise so that JPEG quality shows in the size.
QImage Sample(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    // The fixed seed gives the same pixels on every run. The noise is 0 to 39, so the strong
    // channel stays within 215 to 254 and never overflows a byte.
    QRandomGenerator rng(7);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int n = static_cast<int>(rng.bounded(40));
            image.setPixel(x, y, x < w / 2 ? qRgb(215 + n, n, n) : qRgb(n, n, 215 + n));
        }
    }
    return image;
}

// A JPEG with an EXIF orientation tag, as phone cameras write them.
QByteArray JpegWithOrientation(const QImage& image, quint16 orientation) {
    QByteArray jpeg = pictures::EncodeJpeg(image, 90);
    // A big-endian TIFF header whose last four bytes say that the directory starts at offset 8,
    // right after it. The explicit length is needed because the text contains zero bytes.
    QByteArray tiff("MM\x00\x2A\x00\x00\x00\x08", 8);
    tiff += QByteArray("\x00\x01", 2);                        // one entry
    tiff += QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01", 8);  // Orientation, SHORT, 1 value
    // The value is a big-endian SHORT at the front of a four-byte field, so two of the six zero
    // bytes that follow fill the field and four end the directory list.
    tiff += static_cast<char>(orientation >> 8);
    tiff += static_cast<char>(orientation & 0xff);
    tiff += QByteArray("\x00\x00\x00\x00\x00\x00", 6);          // padding, no next IFD
    QByteArray app1 = QByteArray("Exif\x00\x00", 6) + tiff;
    // The segment length counts its own two bytes but not the marker: 6 + 26 + 2 = 34 here. Since
    // each prepend goes to the front, the parts are added last to first: low byte, high byte,
    // marker.
    const int length = app1.size() + 2;
    app1.prepend(static_cast<char>(length & 0xff));
    app1.prepend(static_cast<char>(length >> 8));
    app1.prepend(QByteArray("\xFF\xE1", 2));
    jpeg.insert(2, app1);   // right after the start-of-image marker
    return jpeg;
}

struct PictureFiles : ::testing::Test {
    // Returns the full path. The file closes when the function returns, so the bytes are on disk
    // before a test reads them. The check is an EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    std::string Write(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName().toStdString();
    }
    QTemporaryDir dir;
};

TEST(Pictures, GarbageDoesNotDecode) {
    const QByteArray png = pictures::EncodePng(Sample(8, 8));
    // Four ways to be bad: empty, plain text, a right PNG signature with junk behind it, and a
    // real PNG cut to a third.
    for (const QByteArray& bad : {QByteArray(), QByteArray("not a picture at all"),
                                  QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, '\x07'),
                                  png.left(png.size() / 3)}) {
        EXPECT_TRUE(pictures::Decode(bad).isNull()) << bad.size() << " bytes";
        EXPECT_TRUE(pictures::DecodeRgb(bad).isNull());
    }
}

TEST(Pictures, PngRoundTripsExactlyAndJpegKeepsTheSize) {
    const QImage image = Sample(40, 30);
    const QImage png = pictures::Decode(pictures::EncodePng(image));
    // Image equality also compares the pixel format, so the decoded picture is brought to the
    // format of the sample first.
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), image);

    const QImage jpeg = pictures::DecodeRgb(pictures::EncodeJpeg(image));
    ASSERT_FALSE(jpeg.isNull());
    EXPECT_EQ(jpeg.size(), image.size());
    EXPECT_EQ(jpeg.format(), QImage::Format_RGB888);
    // The strong channel starts at 215 or more and the others at 39 or less, so 150 leaves room
    // for JPEG loss and still tells the halves apart.
    EXPECT_GT(qRed(jpeg.pixel(5, 15)), 150);    // still red on the left
    EXPECT_GT(qBlue(jpeg.pixel(35, 15)), 150);  // and blue on the right

    EXPECT_TRUE(pictures::EncodeJpeg(QImage()).isEmpty());
    EXPECT_TRUE(pictures::EncodePng(QImage()).isEmpty());
}

TEST(Pictures, LowerJpegQualityMakesSmallerFiles) {
    const QImage image = Sample(256, 171);
    const qsizetype q10 = pictures::EncodeJpeg(image, 10).size();
    const qsizetype q50 = pictures::EncodeJpeg(image, 50).size();
    const qsizetype q95 = pictures::EncodeJpeg(image, 95).size();
    EXPECT_LT(q10, q50);
    EXPECT_LT(q50, q95);
    EXPECT_EQ(pictures::EncodeJpeg(image).size(), pictures::EncodeJpeg(image, pictures::kDefaultJpegQuality).size());
}

TEST(Pictures, ScalingToAWidthKeepsTheAspectRounded) {
    struct Case { QSize from; int width; QSize to; };
    // Heights are rounded to nearest: 512 * 256 / 768 = 170.67 gives 171, and 33 * 50 / 100 = 16.5
    // gives 17. A height of 0.1 is held at 1, and the last case shows that this function also
    // enlarges.
    for (const Case& c : {Case{{1536, 1024}, 768, {768, 512}}, Case{{768, 512}, 256, {256, 171}},
                          Case{{100, 33}, 50, {50, 17}}, Case{{300, 1}, 30, {30, 1}}, Case{{64, 48}, 512, {512, 384}}}) {
        EXPECT_EQ(pictures::ScaleToWidth(Sample(c.from.width(), c.from.height()), c.width).size(), c.to)
            << c.from.width() << "x" << c.from.height() << " to width " << c.width;
    }
    EXPECT_TRUE(pictures::ScaleToWidth(QImage(), 100).isNull());
    EXPECT_TRUE(pictures::ScaleToWidth(Sample(4, 4), 0).isNull());
}

TEST(Pictures, FittingShrinksOnlyAndKeepsTheAspect) {
    struct Case { QSize from; QSize max; QSize to; };
    // The tighter side decides: 500x1000 into 200x300 has ratios 0.4 and 0.3, so 0.3 gives
    // 150x300. A picture that already fits is left alone, and 3 * 0.05 = 0.15 is held at 1.
    for (const Case& c : {Case{{1000, 500}, {512, 512}, {512, 256}}, Case{{500, 1000}, {200, 300}, {150, 300}},
                          Case{{300, 200}, {512, 512}, {300, 200}}, Case{{640, 480}, {640, 480}, {640, 480}},
                          Case{{2000, 3}, {100, 100}, {100, 1}}}) {
        EXPECT_EQ(pictures::FitWithin(Sample(c.from.width(), c.from.height()), c.max).size(), c.to)
            << c.from.width() << "x" << c.from.height();
    }
    // A single number limits both sides, and -1 means no limit.
    EXPECT_EQ(pictures::FitWithin(Sample(900, 600), 360).size(), QSize(360, 240));
    EXPECT_EQ(pictures::FitWithin(Sample(900, 600), -1).size(), QSize(900, 600));
}

TEST(Pictures, Base64RoundTripsBinaryAndRejectsBadText) {
    // The length is given because the data begins and ends with a zero byte.
    const QByteArray bytes("\x00\xff\x10 ol\xc3\xa1\x00", 9);
    const std::string text = pictures::ToBase64(bytes);
    EXPECT_EQ(pictures::FromBase64(text), bytes);
    EXPECT_EQ(pictures::ToBase64("Ol\xc3\xa1"), "T2zDoQ==");
    EXPECT_EQ(pictures::FromBase64(""), QByteArray());
    EXPECT_EQ(pictures::FromBase64("@@@@"), std::nullopt);
    // A character after the padding makes the whole text invalid; no partial result comes back.
    EXPECT_EQ(pictures::FromBase64("T2zDoQ=x"), std::nullopt);

    const QByteArray jpeg = pictures::EncodeJpeg(Sample(32, 32), 50);
    EXPECT_EQ(pictures::Decode(*pictures::FromBase64(pictures::ToBase64(jpeg))).size(), QSize(32, 32));
}

TEST_F(PictureFiles, LoadHonoursTheOrientationAndTheMaximumSize) {
    // Stored 400x200 (red left), tagged "turn 90 degrees clockwise": shown 200x400, red on top.
    const std::string turned = Write("turned.jpg", JpegWithOrientation(Sample(400, 200), 6));
    const QImage full = pictures::LoadFile(turned);
    ASSERT_EQ(full.size(), QSize(200, 400));
    EXPECT_GT(qRed(full.pixel(100, 20)), 150);
    EXPECT_GT(qBlue(full.pixel(100, 380)), 150);
    // The limit applies to the turned picture: 200x400 shrinks by 4 to 50x100.
    EXPECT_EQ(pictures::LoadFile(turned, 100).size(), QSize(50, 100));
    EXPECT_EQ(pictures::Decode(*pictures::ReadFile(turned)).size(), QSize(200, 400));

    const auto info = pictures::ReadInfo(turned);
    ASSERT_TRUE(info);
    // Width and height are those of the picture as shown, not the stored 400x200.
    EXPECT_EQ(info->width, 200);
    EXPECT_EQ(info->height, 400);
    EXPECT_EQ(info->orientation, pictures::Orientation::Rotate90);
    EXPECT_EQ(info->mimeType, "image/jpeg");
}

TEST(Pictures, TheSampleFilesDecode) {
    for (const char* name : {"picture.png", "picture.jpg"}) {
        const std::string path = std::string(ESCOLA_SOURCE_DIR "/tests/data/") + name;
        const auto bytes = pictures::ReadFile(path);
        ASSERT_TRUE(bytes) << name;
        EXPECT_EQ(pictures::DecodeRgb(*bytes).size(), QSize(64, 48)) << name;
    }
}

TEST_F(PictureFiles, InfoOfPlainFilesAndFailuresOfMissingOrBrokenOnes) {
    struct Case { QString name; QByteArray bytes; pictures::Orientation orientation; std::string mime; };
    // The half turn keeps 30x20, unlike a quarter turn. The last case holds JPEG bytes under a
    // .png name: the type must come from the content, not from the name.
    for (const Case& c : {Case{"plain.png", pictures::EncodePng(Sample(30, 20)), pictures::Orientation::Normal, "image/png"},
                          Case{"plain.jpg", pictures::EncodeJpeg(Sample(30, 20)), pictures::Orientation::Normal, "image/jpeg"},
                          Case{"upside.jpg", JpegWithOrientation(Sample(30, 20), 3), pictures::Orientation::Rotate180, "image/jpeg"},
                          Case{"named.png", pictures::EncodeJpeg(Sample(30, 20)), pictures::Orientation::Normal, "image/jpeg"}}) {
        SCOPED_TRACE(c.name.toStdString());
        const auto info = pictures::ReadInfo(Write(c.name, c.bytes));
        ASSERT_TRUE(info);
        EXPECT_EQ(info->width, 30);
        EXPECT_EQ(info->height, 20);
        EXPECT_EQ(info->orientation, c.orientation);
        EXPECT_EQ(info->mimeType, c.mime);
    }

    const std::string missing = dir.filePath("missing.jpg").toStdString();
    // It opens with the JPEG start marker but holds no picture. ReadFile still returns it whole,
    // since it does not decode.
    const QByteArray brokenBytes("\xFF\xD8 this is no picture");
    const std::string broken = Write("broken.jpg", brokenBytes);
    for (const std::string& path : {missing, broken}) {
        EXPECT_FALSE(pictures::ReadInfo(path)) << path;
        EXPECT_TRUE(pictures::LoadFile(path, 512).isNull()) << path;
    }
    EXPECT_FALSE(pictures::ReadFile(missing));
    EXPECT_EQ(pictures::ReadFile(broken), brokenBytes);
}

}  // namespace
