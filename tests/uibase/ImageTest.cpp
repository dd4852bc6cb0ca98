/*
 * Draws image widgets into memory and compares single pixels with colours worked out by hand.
 * Render paints a widget over a chosen backdrop, Solid makes plain source pictures, and ExpectNear
 * leaves room for rounding in the blending. The tint runs as a table; the other tests cover the
 * flat colour, the circular mask, the aspect ratio and the rotation.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "platform/ui/Image.h"

namespace {

// Renders the widget over a known backdrop, the way a page would draw it.
QImage Render(QWidget& w, QColor backdrop = Qt::black) {
    QImage out(w.size(), QImage::Format_ARGB32);
    out.fill(backdrop);
    // DrawChildren without DrawWindowBackground keeps Qt from filling in the widget's own
    // background, so whatever the image leaves unpainted shows the backdrop.
    w.render(&out, QPoint(), QRegion(), QWidget::DrawChildren);
    return out;
}

QImage Solid(QSize size, QColor color) {
    QImage img(size, QImage::Format_ARGB32);
    img.fill(color);
    return img;
}

// Compares red, green and blue but not alpha, each within the tolerance.
void ExpectNear(QColor actual, QColor expected, int tolerance = 3) {
    EXPECT_NEAR(actual.red(), expected.red(), tolerance) << actual.name().toStdString();
    EXPECT_NEAR(actual.green(), expected.green(), tolerance) << actual.name().toStdString();
    EXPECT_NEAR(actual.blue(), expected.blue(), tolerance) << actual.name().toStdString();
}

struct TintCase {
    QColor picture;
    ui::Color tint;
    QColor backdrop;
    QColor expected;
};

class ImageTint : public ::testing::TestWithParam<TintCase> {};

// Each channel is picture times tint, then blended over the backdrop by the tint's alpha. (200,
// 100, 50) with (0.5, 1, 0) gives (100, 100, 0), and an alpha of 0 leaves only the blue backdrop.
TEST_P(ImageTint, MultipliesThePictureByTheColour) {
    const TintCase& c = GetParam();
    ui::Image image;
    image.resize(40, 40);
    image.SetPicture(Solid({8, 8}, c.picture));
    image.SetColor(c.tint);
    ExpectNear(Render(image, c.backdrop).pixelColor(20, 20), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tints, ImageTint,
    ::testing::Values(TintCase{Qt::white, ui::Color::White(), Qt::black, Qt::white},
                      TintCase{Qt::white, ui::Color32(255, 211, 92), Qt::black, QColor(255, 211, 92)},
                      TintCase{QColor(200, 100, 50), ui::Color(0.5f, 1, 0, 1), Qt::black, QColor(100, 100, 0)},
                      // half alpha over white: half way between the tinted picture and white
                      TintCase{Qt::white, ui::Color(1, 0, 0, 0.5f), Qt::white, QColor(255, 128, 128)},
                      TintCase{Qt::white, ui::Color(1, 1, 1, 0), Qt::blue, Qt::blue}));

TEST(Image, WithoutPictureIsAFlatColour) {
    ui::Image image;
    image.resize(30, 30);
    image.SetColor(ui::Color32(24, 26, 38));
    ExpectNear(Render(image, Qt::white).pixelColor(15, 15), QColor(24, 26, 38));
    image.SetGraphicEnabled(false);
    ExpectNear(Render(image, Qt::white).pixelColor(15, 15), Qt::white);
}

TEST(Image, CircularMaskLeavesTheCornersOut) {
    ui::Image photo;
    photo.resize(60, 60);
    photo.SetPicture(Solid({60, 60}, Qt::red));
    photo.SetCircular(true);
    const QImage out = Render(photo, Qt::black);
    ExpectNear(out.pixelColor(30, 30), Qt::red);
    // The circle has radius 30 around (30, 30). This point is about 40 away from the centre and
    // the next about 38, so both show the backdrop.
    ExpectNear(out.pixelColor(2, 2), Qt::black);
    ExpectNear(out.pixelColor(57, 57), Qt::black);
}

TEST(Image, PreserveAspectLetterboxes) {
    ui::Image image;
    image.resize(100, 100);
    image.SetPicture(Solid({200, 100}, Qt::green));  // 2:1 becomes 100x50 in the middle
    image.SetPreserveAspect(true);
    const QImage out = Render(image, Qt::black);
    ExpectNear(out.pixelColor(50, 50), Qt::green);
    // The picture covers y from 25 to 75, so y=10 lies in the empty band above it. Without the
    // aspect rule the picture is stretched over that point.
    ExpectNear(out.pixelColor(50, 10), Qt::black);
    image.SetPreserveAspect(false);
    ExpectNear(Render(image, Qt::black).pixelColor(50, 10), Qt::green);
}

TEST(Image, RotationTurnsThePictureCounterClockwise) {
    // Left half red, right half blue; a quarter turn counter-clockwise puts red at the bottom.
    QImage picture(40, 40, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    // The temporary painter ends with this statement, so the picture is complete before the widget
    // receives it.
    QPainter(&picture).fillRect(0, 0, 20, 40, Qt::red);
    ui::Image image;
    image.resize(40, 40);
    image.SetPicture(picture);
    image.SetRotation(90);
    const QImage out = Render(image);
    ExpectNear(out.pixelColor(20, 35), Qt::red);
    // A clockwise turn would swap the two colours, so the two samples together fix the direction.
    ExpectNear(out.pixelColor(20, 5), Qt::blue);
}

}  // namespace
