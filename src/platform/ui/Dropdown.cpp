/*
 * Draws a combo box by hand in the app's palette and turns Qt's index signal into value
 * notifications. Index changes arrive in one currentIndexChanged handler, which drops a custom
 * caption, repaints and then calls the listeners. Edits that must stay silent go through Quietly,
 * which raises the silent_ flag that the handler checks. Painting reads the caption through
 * CaptionText, so a custom caption hides the option's text until one of these paths clears it.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include "platform/ui/Color.h"
#include "platform/ui/Style.h"

namespace ui {

Dropdown::Dropdown(QWidget* parent) : QComboBox(parent) {
    setFont(AppFont(text_size::Body));
    setMinimumHeight(44);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);

    // The popup list is a view of its own that paintEvent does not draw, so it gets its colours
    // and font here.
    QPalette p = view()->palette();
    p.setColor(QPalette::Base, palette::FieldBackground.ToQColor());
    p.setColor(QPalette::Window, palette::FieldBackground.ToQColor());
    p.setColor(QPalette::Text, palette::Text.ToQColor());
    p.setColor(QPalette::Highlight, palette::Accent.ToQColor());
    p.setColor(QPalette::HighlightedText, palette::TextOnAccent.ToQColor());
    view()->setPalette(p);
    view()->setFont(font());

    // The caption is cleared before the listeners run, so one set by a listener stays. Invoke
    // comes last because a listener may destroy this dropdown, and no member may be touched after
    // that.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (silent_) return;
        caption_.reset();
        update();
        onValueChanged.Invoke(index);
    });
}

// Qt emits the index signal inside change(), while the flag is up. The earlier flag value is
// restored rather than false, so a nested call does not end the outer one's silence.
void Dropdown::Quietly(const std::function<void()>& change) {
    const bool was = silent_;
    silent_ = true;
    change();
    silent_ = was;
    caption_.reset();
    update();
}

// The list must not be empty: with count() 0 the upper bound would be -1, below the lower one,
// which std::clamp does not allow. Both callers check first. With 3 options, 7 becomes 2 and -4
// becomes 0.
int Dropdown::Clamp(int index) const { return std::clamp(index, 0, count() - 1); }

void Dropdown::ClearOptions() {
    Quietly([this] { clear(); });
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    Quietly([&] {
        for (const std::string& t : texts) addItem(QString::fromStdString(t));
    });
}

void Dropdown::AddOption(std::string_view text) {
    Quietly([&] { addItem(QString::fromUtf8(text.data(), qsizetype(text.size()))); });
}

std::vector<std::string> Dropdown::Options() const {
    std::vector<std::string> out;
    out.reserve(size_t(count()));
    for (int i = 0; i < count(); ++i) out.push_back(itemText(i).toStdString());
    return out;
}

std::string Dropdown::OptionText(int index) const {
    if (index < 0 || index >= count()) return {};
    return itemText(index).toStdString();
}

void Dropdown::SetValue(int index) {
    if (count() == 0) return;
    setCurrentIndex(Clamp(index));  // notifies through currentIndexChanged when it changes
}

void Dropdown::SetValueWithoutNotify(int index) {
    if (count() == 0) return;
    // Unlike SetValue, this drops a custom caption even when the index stays the same, because
    // Quietly clears it unconditionally.
    Quietly([&] { setCurrentIndex(Clamp(index)); });
}

std::string Dropdown::CaptionText() const { return caption_ ? *caption_ : currentText().toStdString(); }

void Dropdown::SetCaptionText(std::string_view text) {
    if (caption_ && *caption_ == text) return;
    caption_ = std::string(text);
    update();
}

void Dropdown::RefreshShownValue() {
    caption_.reset();
    update();
}

void Dropdown::SetInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    // An open popup takes its own input, so the checks in the press and key handlers would not
    // stop a choice there.
    if (!on) hidePopup();
    update();
}

QSize Dropdown::sizeHint() const {
    const QFontMetrics fm(font());
    int widest = fm.horizontalAdvance(QStringLiteral("Selecione"));
    for (int i = 0; i < count(); ++i) widest = std::max(widest, fm.horizontalAdvance(itemText(i)));
    // The 56 covers the text insets of 12 and 36 in paintEvent with a few pixels to spare. Only
    // option texts and the fallback word are measured, so a longer custom caption is elided.
    return {widest + 56, std::max(44, fm.height() + 20)};
}

void Dropdown::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!interactable_) p.setOpacity(0.45);
    // Half a pixel inwards puts the 1-pixel outline on pixel centres, which keeps it sharp and
    // inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(r, 10, 10);
    p.fillPath(shape, palette::FieldBackground.ToQColor());
    p.setPen(QPen(hasFocus() ? palette::Accent.ToQColor() : palette::Divider.ToQColor(), 1));
    p.drawPath(shape);

    const QRectF textRect = r.adjusted(12, 0, -36, 0);
    p.setPen(palette::Text.ToQColor());
    p.setFont(font());
    const QString caption = QString::fromStdString(CaptionText());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(font()).elidedText(caption, Qt::ElideRight, int(textRect.width())));

    // Chevron pointing down.
    const QPointF c(r.right() - 20, r.center().y());
    QPen pen(palette::Accent.ToQColor(), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    const QPointF pts[3] = {c + QPointF(-5, -2.5), c + QPointF(0, 2.5), c + QPointF(5, -2.5)};
    p.drawPolyline(pts, 3);
}

void Dropdown::mousePressEvent(QMouseEvent* event) {
    // Accepting the event without acting on it keeps it from travelling on to the parent widget.
    if (!interactable_) return event->accept();
    QComboBox::mousePressEvent(event);
}

void Dropdown::keyPressEvent(QKeyEvent* event) {
    if (!interactable_) return event->accept();
    QComboBox::keyPressEvent(event);
}

// A turn of the wheel over a dropdown scrolls the page; it never changes the choice.
void Dropdown::wheelEvent(QWheelEvent* event) { event->ignore(); }

}  // namespace ui
