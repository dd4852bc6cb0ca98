#include "platform/ui/Label.h"

#include <QFontMetrics>

#include "platform/ui/RichText.h"
#include "platform/ui/Style.h"

namespace ui {

Label::Label(QWidget* parent) : QLabel(parent) {
    setFont(AppFont(text_size::Body));
    setTextInteractionFlags(Qt::NoTextInteraction);
    setOpenExternalLinks(false);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ApplyColor();
    Render();
}

Label::Label(std::string_view text, QWidget* parent) : Label(parent) { SetText(text); }

void Label::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    Render();
}

void Label::SetRich(bool rich) {
    if (rich == rich_) return;
    rich_ = rich;
    Render();
}

void Label::Render() {
    // A rich text without tags or escapes draws as the plain text does, and Qt measures a plain
    // text many times faster than an HTML document (long lists of cards measure every text).
    if (rich_ && text_.find_first_of("<&") != std::string::npos) {
        setTextFormat(Qt::RichText);
        setText(RichToHtml(text_));
    } else {
        setTextFormat(Qt::PlainText);
        setText(QString::fromStdString(text_));
    }
}

void Label::SetColor(const Color& color) {
    if (color == color_) return;
    color_ = color;
    ApplyColor();
}

void Label::ApplyColor() {
    QPalette p = palette();
    const QColor c = color_.ToQColor();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    // Inside a button a label draws with the button's text role unless told otherwise.
    p.setColor(QPalette::ButtonText, c);
    setPalette(p);
}

void Label::SetFontSize(int pixels) {
    QFont f = font();
    f.setPixelSize(pixels > 0 ? pixels : text_size::Body);
    setFont(f);
}

int Label::FontSize() const { return font().pixelSize(); }

void Label::SetBold(bool bold) {
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

int Label::PreferredHeight(int width) const {
    if (wordWrap() && width > 0) return heightForWidth(width);
    return sizeHint().height();
}

int Label::PreferredWidth() const {
    if (!wordWrap()) return sizeHint().width();
    // sizeHint of a wrapping label is a guess at a pleasant shape; ask for the unwrapped width.
    Label probe;
    probe.setFont(font());
    probe.setMargin(margin());
    probe.setIndent(indent());
    probe.setContentsMargins(contentsMargins());
    probe.SetRich(rich_);
    probe.SetText(text_);
    return probe.sizeHint().width();
}

}  // namespace ui
