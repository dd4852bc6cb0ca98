/*
 * Paints a button by itself and guards its input with its own interactable flag instead of Qt's
 * enabled state. Taps and keys that pass the guard go to QAbstractButton, whose clicked signal
 * invokes onClick. Setters store a value and ask for a repaint, and those that can change the
 * preferred size also call updateGeometry so that the layout measures again.
 */
#include "platform/ui/Button.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/ui/Style.h"

namespace ui {

Button::Button(QWidget* parent)
    : QAbstractButton(parent), textColor_(palette::TextOnAccent), color_(palette::Accent) {
    setFont(AppFont(text_size::Button, true));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Listeners run after Qt has finished with the click, so one of them may delete the button.
    connect(this, &QAbstractButton::clicked, this, [this] { onClick.Invoke(); });
}

Button::Button(std::string_view text, QWidget* parent) : Button(parent) { SetText(text); }

// Uses Qt's click so that listeners are reached by the same signal as for a real tap. The flag is
// checked here because click() does not pass through the event overrides below.
void Button::Click() {
    if (interactable_) click();
}

void Button::SetInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    // A press may be under way, and its release will now be swallowed, so the button would
    // otherwise stay drawn as pressed.
    if (!on) setDown(false);
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void Button::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    // Kept out of QAbstractButton::setText, which turns a '&' of a server text into a shortcut.
    shown_ = QString::fromStdString(text_);
    setAccessibleName(shown_);
    updateGeometry();
    update();
}

void Button::SetTextColor(const Color& color) {
    if (color == textColor_) return;
    textColor_ = color;
    update();
}

void Button::SetFontSize(int pixels) {
    QFont f = font();
    // Zero or a negative size restores the default, as Qt takes only positive pixel sizes.
    f.setPixelSize(pixels > 0 ? pixels : text_size::Button);
    setFont(f);
    updateGeometry();
}

void Button::SetBold(bool bold) {
    QFont f = font();
    f.setBold(bold);
    setFont(f);
    updateGeometry();
}

void Button::SetColor(const Color& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

void Button::SetPicture(const QImage& picture) {
    picture_ = picture;
    cache_.Clear();
    updateGeometry();
    update();
}

void Button::SetPreserveAspect(bool keep) {
    preserveAspect_ = keep;
    update();
}

void Button::SetCornerRadius(qreal radius) {
    radius_ = radius < 0 ? 0 : radius;
    update();
}

QSize Button::sizeHint() const {
    const QFontMetrics fm(font());
    // A text 100 wide and 18 high asks for 140 by 44: 20 is left on each side, and 44 is the least
    // height. A picture without text asks for its own size instead, but at least 24 each way.
    QSize s(fm.horizontalAdvance(shown_) + 40, std::max(44, fm.height() + 20));
    if (text_.empty() && !picture_.isNull()) s = picture_.size().expandedTo(QSize(24, 24));
    return s;
}

QSize Button::minimumSizeHint() const { return QSize(24, 24); }

void Button::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!interactable_) p.setOpacity(0.45);
    const QRectF bounds(rect());
    // Pressed: a little darker, like the engine's pressed colour.
    const Color shade = isDown() ? Color(0.82f, 0.82f, 0.82f, 1) : Color::White();

    if (!picture_.isNull()) {
        const QRectF target = detail::PictureRect(bounds, picture_.size(), preserveAspect_);
        if (radius_ > 0) p.setClipPath(detail::ShapePath(target, radius_, false));
        p.drawImage(target, cache_.Get(picture_, target.size().toSize(), color_ * shade));
        // The clip is lifted before the text is drawn, so that rounded corners or a picture
        // narrower than the button do not cut it.
        p.setClipping(false);
    } else if (color_.a > 0) {
        p.fillPath(detail::ShapePath(bounds, radius_, false), (color_ * shade).ToQColor());
    }

    if (!text_.empty()) {
        p.setFont(font());
        p.setPen(textColor_.ToQColor());
        p.drawText(bounds.adjusted(8, 0, -8, 0), Qt::AlignCenter | Qt::TextWordWrap, shown_);
    }
}

void Button::mousePressEvent(QMouseEvent* event) {
    // Accepting the event ends it here; an ignored one would travel on to the parent widget. The
    // other input overrides do the same.
    if (!interactable_) return event->accept();
    QAbstractButton::mousePressEvent(event);
}

void Button::mouseReleaseEvent(QMouseEvent* event) {
    if (!interactable_) return event->accept();
    QAbstractButton::mouseReleaseEvent(event);
}

void Button::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!interactable_) return event->accept();
    QAbstractButton::mouseDoubleClickEvent(event);
}

void Button::keyPressEvent(QKeyEvent* event) {
    if (!interactable_) return event->accept();
    QAbstractButton::keyPressEvent(event);
}

void Button::keyReleaseEvent(QKeyEvent* event) {
    if (!interactable_) return event->accept();
    QAbstractButton::keyReleaseEvent(event);
}

}  // namespace ui
