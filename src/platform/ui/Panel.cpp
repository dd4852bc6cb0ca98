/*
 * Fills a widget's rectangle with one colour, its corners rounded by the radius; the setters store
 * the value and ask Qt for a repaint.
 */
#include "platform/ui/Panel.h"

#include <QPainter>

#include "platform/ui/Drawing.h"

namespace ui {

Panel::Panel(QWidget* parent) : QWidget(parent) {}

Panel::Panel(const Color& color, QWidget* parent) : Panel(parent) { color_ = color; }

void Panel::SetColor(const Color& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

void Panel::SetCornerRadius(qreal radius) {
    radius_ = radius < 0 ? 0 : radius;
    update();
}

void Panel::paintEvent(QPaintEvent*) {
    // A fully clear colour paints nothing, so what lies behind the panel shows through.
    if (color_.a <= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, radius_ > 0);
    p.fillPath(detail::ShapePath(QRectF(rect()), radius_, false), color_.ToQColor());
}

}  // namespace ui
