/*
 * Draws the shared icons into images and probes their pixels, with no stored reference pictures.
 * Glyphs are checked for amount of ink, whiteness and being distinct, the spinner for where its
 * arc runs, the placeholder and the emblem for which pixels are solid. Spinner positions are
 * shares of the side, so one probe fits both ring sizes.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cmath>
#include <numbers>
#include <vector>

#include "ui/Icons.h"

namespace {

using icons::Glyph;

const std::vector<Glyph> kGlyphs = {
    Glyph::Person, Glyph::Lock,  Glyph::Eye,   Glyph::Slash,        Glyph::Home,          Glyph::Classes,
    Glyph::Doubts, Glyph::Activity, Glyph::Messages, Glyph::Swap,   Glyph::Exit,          Glyph::School,
    Glyph::Play,   Glyph::Pause, Glyph::FullScreenOn, Glyph::FullScreenOff, Glyph::Check, Glyph::Note,
};

int InkedPixels(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += qAlpha(img.pixel(x, y)) > 0;
    return n;
}

// The pixel at `angle` degrees (counter-clockwise from 3 o'clock) on a circle of `radius`
// (a share of the side) around the centre.
QColor At(const QImage& img, double angle, double radius) {
    // Image rows grow downwards, so the sine is subtracted: with side 96, angle 270 and radius 0.4
    // the row is 48 + 38.4, cut to 86, near the bottom.
    const double a = angle * std::numbers::pi / 180;
    const double side = img.width();
    const int x = static_cast<int>(side / 2 + std::cos(a) * radius * side);
    const int y = static_cast<int>(side / 2 - std::sin(a) * radius * side);
    return img.pixelColor(x, y);
}

TEST(Icons, EveryGlyphIsItsOwnWhitePictureThatATintCanColour) {
    std::vector<QImage> drawn;
    for (Glyph glyph : kGlyphs) {
        SCOPED_TRACE(static_cast<int>(glyph));
        const QImage img = icons::Icon(glyph, 48).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(img.size(), QSize(48, 48));
        EXPECT_GT(InkedPixels(img), 48) << "too little or nothing drawn";
        EXPECT_LT(InkedPixels(img), 48 * 48) << "the background is not transparent";
        // White at every coverage: premultiplied, each channel equals the alpha.
        bool white = true;
        for (int y = 0; y < img.height() && white; ++y) {
            // The conversion above gives 32-bit pixels, which lets a row be read as QRgb;
            // half-covered white is stored there as 128 in all four channels.
            const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < img.width() && white; ++x)
                white = qRed(row[x]) == qAlpha(row[x]) && qGreen(row[x]) == qAlpha(row[x]) && qBlue(row[x]) == qAlpha(row[x]);
        }
        EXPECT_TRUE(white);
        // The size ASSERT ends the test at once when it fails, so i is also the index in kGlyphs.
        for (size_t i = 0; i < drawn.size(); ++i) EXPECT_NE(img, drawn[i]) << "the same picture as glyph " << i;
        drawn.push_back(img);
    }
}

TEST(Icons, TheSpinnerIsAThreeQuarterRingOpenAtTheTopRightInItsColour) {
    const QColor accent(255, 200, 40);
    struct Case {
        double diameter, width;
    };
    for (const Case c : {Case{0.8, 0.12}, Case{0.36, 0.1}}) {
        SCOPED_TRACE(c.diameter);
        const QImage ring = icons::Spinner(96, accent, c.diameter, c.width);
        // The diameter runs to the middle of the stroke: 0.8 gives radius 0.4, a width of 0.12
        // covers 0.34 to 0.46, and the probes below at 0.49 and 0.31 miss it.
        const double radius = c.diameter / 2;
        EXPECT_EQ(At(ring, 45, radius).alpha(), 0) << "the gap";
        for (double angle : {100.0, 135.0, 180.0, 225.0, 270.0, 315.0, 350.0}) {
            SCOPED_TRACE(angle);
            const QColor seen = At(ring, angle, radius);
            EXPECT_EQ(seen.alpha(), 255);
            EXPECT_EQ(seen.rgb(), accent.rgb());
        }
        // Nothing drawn outside the ring nor inside it.
        EXPECT_EQ(At(ring, 180, radius + 0.75 * c.width).alpha(), 0);
        EXPECT_EQ(At(ring, 180, radius - 0.75 * c.width).alpha(), 0);
    }
}

TEST(Icons, TheProfilePlaceholderIsDrawnOncePerSizeAndRound) {
    const QImage a = icons::DefaultProfileIcon(64);
    // Copies of a QImage share one cache key until changed, so equal keys mean the stored picture
    // came back, not an equal redraw.
    EXPECT_EQ(a.cacheKey(), icons::DefaultProfileIcon(64).cacheKey());
    EXPECT_NE(a.cacheKey(), icons::DefaultProfileIcon(65).cacheKey());
    EXPECT_EQ(a.size(), QSize(64, 64));
    EXPECT_EQ(a.pixelColor(1, 1).alpha(), 0);
    EXPECT_EQ(a.pixelColor(32, 32).alpha(), 255);
}

TEST(Icons, TheEmblemFillsARoundedSquare) {
    const QImage emblem = icons::Emblem(100);
    EXPECT_EQ(emblem.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(emblem.pixelColor(50, 5).alpha(), 255);
    EXPECT_EQ(emblem.pixelColor(5, 50).alpha(), 255);
}

}  // namespace
