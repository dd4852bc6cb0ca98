#include "ui/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "platform/ui/Color.h"

namespace icons {

QImage Blank(QSize size) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

namespace {
// Paints in a unit square scaled to the picture.
struct UnitPainter {
    QImage img;
    QPainter p;
    explicit UnitPainter(int size) : img(Blank({size, size})), p(&img) {
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size, size);
    }
    QPen Pen(double width, const QColor& c = Qt::white) {
        QPen pen(c, width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        return pen;
    }
};

void DrawEye(QPainter& p, const QPen& pen) {
    QPainterPath almond;
    almond.moveTo(0.08, 0.5);
    almond.quadTo(0.5, 0.08, 0.92, 0.5);
    almond.quadTo(0.5, 0.92, 0.08, 0.5);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(almond);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(0.5, 0.5), 0.13, 0.13);
}
}  // namespace

QImage Emblem(int size) {
    UnitPainter u(size);
    QPainter& p = u.p;
    p.setPen(Qt::NoPen);
    p.setBrush(ui::palette::Accent.ToQColor());
    p.drawRoundedRect(QRectF(0, 0, 1, 1), 0.26, 0.26);
    const QColor ink = ui::palette::PageBackground.ToQColor();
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
    p.setPen(QPen(ui::palette::Accent.ToQColor(), 0.025));
    p.drawPolygon(board);
    // The tassel.
    p.setPen(u.Pen(0.035, ink));
    p.drawLine(QPointF(0.78, 0.47), QPointF(0.78, 0.66));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(0.78, 0.69), 0.04, 0.04);
    return u.img;
}

QImage Icon(Glyph glyph, int size) {
    UnitPainter u(size);
    QPainter& p = u.p;
    const QPen pen = u.Pen(0.085);
    switch (glyph) {
    case Glyph::Person: {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(0.5, 0.32), 0.18, 0.18);
        QPainterPath body;
        body.moveTo(0.14, 0.92);
        body.cubicTo(0.14, 0.58, 0.86, 0.58, 0.86, 0.92);
        body.closeSubpath();
        p.drawPath(body);
        break;
    }
    case Glyph::Lock: {
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(0.3, 0.1, 0.4, 0.44), 0, 180 * 16);
        p.drawLine(QPointF(0.3, 0.32), QPointF(0.3, 0.46));
        p.drawLine(QPointF(0.7, 0.32), QPointF(0.7, 0.46));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(0.18, 0.44, 0.64, 0.48), 0.1, 0.1);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.drawEllipse(QPointF(0.5, 0.64), 0.065, 0.065);
        p.drawRect(QRectF(0.475, 0.64, 0.05, 0.14));
        break;
    }
    case Glyph::Eye:
        DrawEye(p, pen);
        break;
    case Glyph::Slash:
        // Drawn over the eye, it crosses it out.
        p.setPen(u.Pen(0.085));
        p.drawLine(QPointF(0.16, 0.14), QPointF(0.84, 0.86));
        break;
    case Glyph::Home: {
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        QPolygonF house;
        house << QPointF(0.16, 0.46) << QPointF(0.5, 0.16) << QPointF(0.84, 0.46) << QPointF(0.84, 0.86)
              << QPointF(0.16, 0.86);
        p.drawPolygon(house);
        p.drawLine(QPointF(0.42, 0.86), QPointF(0.42, 0.62));
        p.drawLine(QPointF(0.42, 0.62), QPointF(0.58, 0.62));
        p.drawLine(QPointF(0.58, 0.62), QPointF(0.58, 0.86));
        break;
    }
    case Glyph::Classes: {
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(0.1, 0.2, 0.8, 0.6), 0.14, 0.14);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        QPolygonF play;
        play << QPointF(0.42, 0.36) << QPointF(0.64, 0.5) << QPointF(0.42, 0.64);
        p.drawPolygon(play);
        break;
    }
    case Glyph::Doubts: {
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(0.1, 0.14, 0.8, 0.56), 0.16, 0.16);
        p.drawPath(bubble);
        p.drawLine(QPointF(0.3, 0.7), QPointF(0.24, 0.88));
        p.drawLine(QPointF(0.24, 0.88), QPointF(0.46, 0.7));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        for (double x : {0.33, 0.5, 0.67}) p.drawEllipse(QPointF(x, 0.42), 0.05, 0.05);
        break;
    }
    case Glyph::Activity: {
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(0.18, 0.14, 0.64, 0.76), 0.1, 0.1);
        p.drawLine(QPointF(0.32, 0.52), QPointF(0.45, 0.65));
        p.drawLine(QPointF(0.45, 0.65), QPointF(0.68, 0.38));
        break;
    }
    case Glyph::Messages: {
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(0.1, 0.22, 0.8, 0.56), 0.08, 0.08);
        p.drawLine(QPointF(0.14, 0.28), QPointF(0.5, 0.54));
        p.drawLine(QPointF(0.5, 0.54), QPointF(0.86, 0.28));
        break;
    }
    }
    p.end();
    return u.img;
}

QImage Spinner(int size, const QColor& color) {
    UnitPainter u(size);
    u.p.setPen(u.Pen(0.12, color));
    u.p.drawArc(QRectF(0.1, 0.1, 0.8, 0.8), 90 * 16, 270 * 16);
    u.p.end();
    return u.img;
}

}  // namespace icons
