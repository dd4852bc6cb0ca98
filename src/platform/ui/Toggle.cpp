/*
 * Paints a checkable button in one of two looks and passes its state changes on as onValueChanged.
 * The checked state lives in QAbstractButton; its toggled signal repaints and notifies unless
 * silent_ is set. MarkSize feeds both sizeHint and paintEvent, so their margins and gaps must stay
 * in step. A toggle that is not interactable stays enabled for Qt, but drops mouse and key input
 * itself.
 */
#include "platform/ui/Toggle.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "platform/ui/Style.h"

namespace ui {

Toggle::Toggle(QWidget* parent) : Toggle(Look::Switch, parent) {}

Toggle::Toggle(Look look, QWidget* parent) : QAbstractButton(parent), look_(look), onColor_(palette::Accent) {
    setCheckable(true);
    setFont(AppFont(text_size::Body));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // toggled comes only when the state really changes, so setting the same state again notifies
    // nobody.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        update();
        if (!silent_) onValueChanged.Invoke(on);
    });
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    silent_ = true;
    setChecked(on);
    silent_ = false;
}

void Toggle::SetInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    // Ends a press in progress: the release that would end it is dropped from now on.
    if (!on) setDown(false);
    update();
}

void Toggle::SetLook(Look look) {
    look_ = look;
    updateGeometry();
    update();
}

void Toggle::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    // Kept out of QAbstractButton::setText, which turns a '&' of a server text into a shortcut.
    shown_ = QString::fromStdString(text_);
    // The base class's own text stays empty, so the accessible name has to be set here.
    setAccessibleName(shown_);
    setSizePolicy(text_.empty() ? QSizePolicy::Fixed : QSizePolicy::Preferred, QSizePolicy::Fixed);
    updateGeometry();
    update();
}

void Toggle::SetOnColor(const Color& color) {
    if (color == onColor_) return;
    onColor_ = color;
    update();
}

QSizeF Toggle::MarkSize() const { return look_ == Look::Switch ? QSizeF(48, 28) : QSizeF(24, 24); }

QSize Toggle::sizeHint() const {
    const QSizeF mark = MarkSize();
    // 2 pixels on each side: a switch without text is 48 + 4 = 52 wide. The 10 below is the gap
    // that paintEvent leaves before the text.
    int w = int(mark.width()) + 4;
    if (!text_.empty()) w += 10 + QFontMetrics(font()).horizontalAdvance(shown_);
    return {w, std::max(int(mark.height()) + 4, QFontMetrics(font()).height() + 4)};
}

void Toggle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!interactable_) p.setOpacity(0.45);
    const QSizeF mark = MarkSize();
    const QRectF box(QPointF(2, (height() - mark.height()) / 2), mark);
    const bool on = isChecked();

    if (look_ == Look::Switch) {
        QPainterPath track;
        track.addRoundedRect(box, box.height() / 2, box.height() / 2);
        p.fillPath(track, on ? onColor_.ToQColor() : palette::Divider.ToQColor());
        const qreal d = box.height() - 6;
        // With the mark from 2 to 50, d is 22 and the knob starts at 25 when on, at 5 when off, 3
        // from either end.
        const qreal x = on ? box.right() - 3 - d : box.left() + 3;
        p.setPen(Qt::NoPen);
        p.setBrush(on ? palette::TextOnAccent.ToQColor() : palette::Text.ToQColor());
        p.drawEllipse(QRectF(x, box.top() + 3, d, d));
    } else {
        QPainterPath square;
        // Drawn 1 inside the mark so that the 2-wide border, centred on the path, stays within it.
        square.addRoundedRect(box.adjusted(1, 1, -1, -1), 6, 6);
        if (on) {
            p.fillPath(square, onColor_.ToQColor());
            QPen pen(palette::TextOnAccent.ToQColor(), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            p.setPen(pen);
            const QPointF pts[3] = {box.topLeft() + QPointF(6, 12.5), box.topLeft() + QPointF(10.5, 17),
                                    box.topLeft() + QPointF(18, 8)};
            p.drawPolyline(pts, 3);
        } else {
            p.setPen(QPen(palette::TextMuted.ToQColor(), 2));
            p.drawPath(square);
        }
    }

    if (!text_.empty()) {
        // The pen has to be set again: the switch branch leaves none.
        p.setPen(palette::Text.ToQColor());
        p.setFont(font());
        p.drawText(QRectF(box.right() + 10, 0, width() - box.right() - 10, height()),
                   Qt::AlignLeft | Qt::AlignVCenter, shown_);
    }
}

void Toggle::mousePressEvent(QMouseEvent* event) {
    // Accepted, not ignored, so that the press does not go on to the parent widget.
    if (!interactable_) return event->accept();
    QAbstractButton::mousePressEvent(event);
}

void Toggle::mouseReleaseEvent(QMouseEvent* event) {
    if (!interactable_) return event->accept();
    QAbstractButton::mouseReleaseEvent(event);
}

void Toggle::keyPressEvent(QKeyEvent* event) {
    if (!interactable_) return event->accept();
    QAbstractButton::keyPressEvent(event);
}

void Toggle::keyReleaseEvent(QKeyEvent* event) {
    if (!interactable_) return event->accept();
    QAbstractButton::keyReleaseEvent(event);
}

}  // namespace ui
