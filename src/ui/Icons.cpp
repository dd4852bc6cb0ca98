/*
 * Paints the app's glyphs, spinner, emblem and default profile picture in code, as square images
 * on transparent pixels. Each picture starts as a UnitPainter of the wanted pixel size, is drawn
 * in coordinates from 0 to 1, and leaves through Done(). Glyphs share one drawing routine and come
 * out white, while the emblem and the profile picture take their colours from the palette. The
 * profile picture is kept per size behind a lock; the others are painted anew on every call.
 */
#include "ui/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/ui/Color.h"

namespace icons {

// The fill is needed because a new QImage has uninitialised pixels, which would show wherever
// nothing is painted.
QImage Blank(QSize size) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

namespace {

namespace palette = ui::palette;

// Paints in a unit square scaled to the picture.
struct UnitPainter {
    // The image is declared before the painter so that it is destroyed after it: a QPainter must
    // not outlive the device it paints on.
    QImage img;
    QPainter p;
    // The scale applies to pen widths as well as positions, so a stroke of 0.085 is 8.5 pixels
    // wide in a 100-pixel picture.
    explicit UnitPainter(int size) : img(Blank({size, size})) {
        p.begin(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size, size);
    }
    static QPen Pen(double width, const QColor& c = Qt::white) {
        QPen pen(c, width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        return pen;
    }
    // Ends painting before the image is handed out, so nothing can be drawn through p afterwards.
    QImage Done() {
        p.end();
        return img;
    }
};

// The outline glyphs' stroke; the media glyphs are a touch bolder.
constexpr double kStroke = 0.085;
constexpr double kMediaStroke = 0.09;

// Draws four right angles, one near each corner of the square; dx and dy point from a corner
// towards the middle. With inset 0.16 and outward 1 the top left arms run from 0.16 to 0.38; with
// inset 0.38 and outward -1 they run from 0.38 back to 0.16, so both glyphs cover the same area.
void DrawCorners(QPainter& p, double inset, int outward) {
    const double a = inset, b = 1 - inset;
    for (const auto& [x, y, dx, dy] : {std::tuple{a, a, 1, 1}, {b, a, -1, 1}, {a, b, 1, -1}, {b, b, -1, -1}}) {
        p.drawLine(QPointF(x, y), QPointF(x + outward * dx * 0.22, y));
        p.drawLine(QPointF(x, y), QPointF(x, y + outward * dy * 0.22));
    }
}

// Every glyph starts with a white outline pen and no fill; cases that need solid shapes switch pen
// and brush themselves. A glyph without a case leaves the picture transparent.
void Draw(QPainter& p, Glyph glyph) {
    const QPen pen = UnitPainter::Pen(kStroke);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::Person: {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(0.5, 0.32), 0.18, 0.18);
        QPainterPath body;
        body.moveTo(0.14, 0.92);
        // The curve only reaches y 0.665 at its middle, not its control points' 0.58, which leaves
        // a gap below the head, whose lowest point is 0.50.
        body.cubicTo(0.14, 0.58, 0.86, 0.58, 0.86, 0.92);
        body.closeSubpath();
        p.drawPath(body);
        break;
    }
    case Glyph::Lock:
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so
        // this is the upper half. It ends at y 0.32, where the two straight legs take over.
        p.drawArc(QRectF(0.3, 0.1, 0.4, 0.44), 0, 180 * 16);
        p.drawLine(QPointF(0.3, 0.32), QPointF(0.3, 0.46));
        p.drawLine(QPointF(0.7, 0.32), QPointF(0.7, 0.46));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(0.18, 0.44, 0.64, 0.48), 0.1, 0.1);
        // Clear mode erases to transparent instead of painting, so the keyhole shows whatever lies
        // behind the icon. It has to stay the last step, as later drawing would erase too.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.drawEllipse(QPointF(0.5, 0.64), 0.065, 0.065);
        p.drawRect(QRectF(0.475, 0.64, 0.05, 0.14));
        break;
    case Glyph::Eye: {
        QPainterPath almond;
        almond.moveTo(0.08, 0.5);
        // The lids peak at y 0.29 and 0.71, halfway to their control points, which leaves room
        // around the pupil (0.37 to 0.63).
        almond.quadTo(0.5, 0.08, 0.92, 0.5);
        almond.quadTo(0.5, 0.92, 0.08, 0.5);
        p.drawPath(almond);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(0.5, 0.5), 0.13, 0.13);
        break;
    }
    case Glyph::Slash:
        p.drawLine(QPointF(0.16, 0.14), QPointF(0.84, 0.86));
        break;
    case Glyph::Home: {
        QPolygonF house;
        house << QPointF(0.16, 0.46) << QPointF(0.5, 0.16) << QPointF(0.84, 0.46) << QPointF(0.84, 0.86)
              << QPointF(0.16, 0.86);
        p.drawPolygon(house);
        // The door is an open line because the house outline already draws the floor at y 0.86.
        p.drawPolyline(QPolygonF() << QPointF(0.42, 0.86) << QPointF(0.42, 0.62) << QPointF(0.58, 0.62)
                                   << QPointF(0.58, 0.86));
        break;
    }
    case Glyph::Classes: {
        p.drawRoundedRect(QRectF(0.1, 0.2, 0.8, 0.6), 0.14, 0.14);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        QPolygonF play;
        play << QPointF(0.42, 0.36) << QPointF(0.64, 0.5) << QPointF(0.42, 0.64);
        p.drawPolygon(play);
        break;
    }
    case Glyph::Doubts: {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(0.1, 0.14, 0.8, 0.56), 0.16, 0.16);
        p.drawPath(bubble);
        // Both ends of the tail sit on the bubble's lower edge, at 0.14 + 0.56 = 0.7.
        p.drawPolyline(QPolygonF() << QPointF(0.3, 0.7) << QPointF(0.24, 0.88) << QPointF(0.46, 0.7));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        for (double x : {0.33, 0.5, 0.67}) p.drawEllipse(QPointF(x, 0.42), 0.05, 0.05);
        break;
    }
    case Glyph::Activity:
        p.drawRoundedRect(QRectF(0.18, 0.14, 0.64, 0.76), 0.1, 0.1);
        p.drawPolyline(QPolygonF() << QPointF(0.32, 0.52) << QPointF(0.45, 0.65) << QPointF(0.68, 0.38));
        break;
    case Glyph::Messages:
        p.drawRoundedRect(QRectF(0.1, 0.22, 0.8, 0.56), 0.08, 0.08);
        p.drawPolyline(QPolygonF() << QPointF(0.14, 0.28) << QPointF(0.5, 0.54) << QPointF(0.86, 0.28));
        break;
    case Glyph::Swap:
        p.drawLine(QPointF(0.18, 0.34), QPointF(0.80, 0.34));
        p.drawLine(QPointF(0.64, 0.20), QPointF(0.80, 0.34));
        p.drawLine(QPointF(0.64, 0.48), QPointF(0.80, 0.34));
        p.drawLine(QPointF(0.82, 0.66), QPointF(0.20, 0.66));
        p.drawLine(QPointF(0.36, 0.52), QPointF(0.20, 0.66));
        p.drawLine(QPointF(0.36, 0.80), QPointF(0.20, 0.66));
        break;
    case Glyph::Exit:
        p.drawPolyline(QPolygonF() << QPointF(0.40, 0.18) << QPointF(0.18, 0.18) << QPointF(0.18, 0.82)
                                   << QPointF(0.40, 0.82));
        p.drawLine(QPointF(0.40, 0.50), QPointF(0.86, 0.50));
        p.drawLine(QPointF(0.70, 0.34), QPointF(0.86, 0.50));
        p.drawLine(QPointF(0.70, 0.66), QPointF(0.86, 0.50));
        break;
    case Glyph::School: {
        QPolygonF roof;
        roof << QPointF(0.10, 0.40) << QPointF(0.50, 0.14) << QPointF(0.90, 0.40);
        p.drawPolyline(roof);
        p.drawLine(QPointF(0.16, 0.86), QPointF(0.84, 0.86));
        for (double x : {0.26, 0.42, 0.58, 0.74}) p.drawLine(QPointF(x, 0.48), QPointF(x, 0.78));
        break;
    }
    case Glyph::Play: {
        // Outlining the filled triangle with a round-joined pen rounds its corners and grows it by
        // half the stroke: the tip at 0.82 reaches 0.865.
        p.setPen(UnitPainter::Pen(kMediaStroke));
        p.setBrush(Qt::white);
        QPolygonF tri;
        tri << QPointF(0.3, 0.18) << QPointF(0.82, 0.5) << QPointF(0.3, 0.82);
        p.drawPolygon(tri);
        break;
    }
    case Glyph::Pause:
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(0.24, 0.18, 0.17, 0.64), 0.04, 0.04);
        p.drawRoundedRect(QRectF(0.59, 0.18, 0.17, 0.64), 0.04, 0.04);
        break;
    case Glyph::FullScreenOff:   // corners pointing out: enter full screen
        p.setPen(UnitPainter::Pen(kMediaStroke));
        DrawCorners(p, 0.16, 1);
        break;
    case Glyph::FullScreenOn:    // corners pointing in: leave full screen
        p.setPen(UnitPainter::Pen(kMediaStroke));
        DrawCorners(p, 0.38, -1);
        break;
    case Glyph::Check:
        p.setPen(UnitPainter::Pen(kMediaStroke));
        p.drawPolyline(QPolygonF() << QPointF(0.2, 0.52) << QPointF(0.42, 0.74) << QPointF(0.82, 0.28));
        break;
    case Glyph::Note:
        p.setPen(UnitPainter::Pen(kMediaStroke));
        p.drawRoundedRect(QRectF(0.2, 0.14, 0.6, 0.72), 0.08, 0.08);
        for (double y : {0.34, 0.5, 0.66}) p.drawLine(QPointF(0.32, y), QPointF(0.68, y));
        break;
    }
}

QImage DrawProfileIcon(int size) {
    UnitPainter u(size);
    QPainter& p = u.p;
    p.setPen(Qt::NoPen);
    p.setBrush(palette::FieldBackground.ToQColor());
    p.drawEllipse(QRectF(0, 0, 1, 1));
    p.setBrush(palette::TextMuted.ToQColor());
    p.drawEllipse(QPointF(0.5, 0.38), 0.17, 0.17);
    QPainterPath body;
    body.moveTo(0.2, 0.86);
    body.cubicTo(0.2, 0.56, 0.8, 0.56, 0.8, 0.86);
    body.closeSubpath();
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, 1, 1));
    p.setClipPath(circle);
    p.drawPath(body);
    return u.Done();
}

}  // namespace

QImage Icon(Glyph glyph, int size) {
    UnitPainter u(size);
    Draw(u.p, glyph);
    return u.Done();
}

// Diameter and width are fractions of the picture's side. The stroke is centred on the arc, so
// their sum must not exceed 1 or the edge is cut off: 0.8 and 0.1 give an inset of 0.1 and a ring
// from 0.05 to 0.95. The arc runs counter-clockwise from the top to three o'clock, leaving the
// upper right quarter open.
QImage Spinner(int size, const QColor& color, double diameter, double width) {
    UnitPainter u(size);
    u.p.setPen(UnitPainter::Pen(width, color));
    const double inset = (1 - diameter) / 2;
    u.p.drawArc(QRectF(inset, inset, diameter, diameter), 90 * 16, 270 * 16);
    return u.Done();
}

QImage Emblem(int size) {
    UnitPainter u(size);
    QPainter& p = u.p;
    p.setPen(Qt::NoPen);
    p.setBrush(palette::Accent.ToQColor());
    p.drawRoundedRect(QRectF(0, 0, 1, 1), 0.26, 0.26);
    const QColor ink = palette::PageBackground.ToQColor();
    p.setBrush(ink);
    // The cap's band, then its board.
    QPainterPath band;
    band.moveTo(0.31, 0.50);
    band.lineTo(0.31, 0.66);
    band.quadTo(0.5, 0.76, 0.69, 0.66);
    band.lineTo(0.69, 0.50);
    band.closeSubpath();
    p.drawPath(band);
    QPolygonF board;
    board << QPointF(0.5, 0.24) << QPointF(0.88, 0.42) << QPointF(0.5, 0.60) << QPointF(0.12, 0.42);
    // The board overlaps the band, so it is drawn second, and its outline in the tile's colour
    // keeps the two same-coloured shapes apart.
    p.setPen(QPen(palette::Accent.ToQColor(), 0.025));
    p.drawPolygon(board);
    // The tassel.
    p.setPen(UnitPainter::Pen(0.035, ink));
    // The cord starts on the board's lower right edge, which is at about y 0.47 for x 0.78.
    p.drawLine(QPointF(0.78, 0.47), QPointF(0.78, 0.66));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(0.78, 0.69), 0.04, 0.04);
    return u.Done();
}

// The lock is held while drawing, so two threads asking for a new size paint it once. Entries are
// never removed: the map grows by one picture per distinct size. The returned QImage shares its
// pixels with the stored one until a caller changes it, which then detaches the caller's copy.
QImage DefaultProfileIcon(int size) {
    static std::mutex lock;
    static std::map<int, QImage> drawn;
    const std::lock_guard<std::mutex> hold(lock);
    auto it = drawn.find(size);
    if (it == drawn.end()) it = drawn.emplace(size, DrawProfileIcon(size)).first;
    return it->second;
}

}  // namespace icons
