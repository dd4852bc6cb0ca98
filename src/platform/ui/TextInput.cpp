/*
 * Turns QLineEdit's signals and focus changes into the field's own events and draws its look from
 * one style sheet. The colour and frame setters store a value and rebuild that sheet. Two flags
 * steer the events: silent_ holds back onValueChanged, and editing_ makes onEndEdit fire once per
 * edit, whether Enter or the loss of focus comes first.
 */
#include "platform/ui/TextInput.h"

#include <QFocusEvent>

#include "platform/ui/Color.h"
#include "platform/ui/Style.h"

namespace ui {

TextInput::TextInput(QWidget* parent) : QLineEdit(parent) {
    setFont(AppFont(text_size::Body));
    setMinimumHeight(44);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ApplyStyle();
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!silent_) onValueChanged.Invoke(t.toStdString());
    });
    // Typing after Enter starts a new edit, so leaving the field later reports onEndEdit again.
    // setText does not emit textEdited.
    connect(this, &QLineEdit::textEdited, this, [this] { editing_ = hasFocus(); });
    connect(this, &QLineEdit::returnPressed, this, [this] {
        // Cleared before the listeners run: one that moves the focus away would otherwise cause a
        // second onEndEdit from focusOutEvent. The text is copied so that both events get the same
        // one even if onSubmit empties the field.
        editing_ = false;
        const std::string t = Text();
        onSubmit.Invoke(t);
        onEndEdit.Invoke(t);
    });
}

namespace {

// An opaque white becomes "rgba(255, 255, 255, 255)"; unlike name(), this keeps the alpha.
QString Rgba(const Color& c) {
    const QColor q = c.ToQColor();
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(q.red()).arg(q.green()).arg(q.blue()).arg(q.alpha());
}

}  // namespace

void TextInput::ApplyStyle() {
    const QString accent = palette::Accent.ToQColor().name();
    const QString onAccent = palette::TextOnAccent.ToQColor().name();
    const QString text = Rgba(textColor_);
    QString style;
    if (frameless_) {
        style = QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0px; color: %1;"
                               " selection-background-color: %2; selection-color: %3; }")
                    .arg(text, accent, onAccent);
    } else {
        style = QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3;"
                               " border-radius: 10px; padding: 0px 12px; selection-background-color: %4;"
                               " selection-color: %5; }"
                               "QLineEdit:focus { border: 1px solid %4; }")
                    .arg(Rgba(background_ * tint_), text, palette::Divider.ToQColor().name(),
                         accent, onAccent);
        // Without a colour of its own the disabled field turns grey; a frameless one has no such
        // rule and keeps its colour.
        if (!ownTextColor_)
            style += QStringLiteral("QLineEdit:disabled { color: #8a8fa6; background: %1; }")
                         .arg(palette::CardBackground.ToQColor().name());
    }
    if (ownTextColor_) style += QStringLiteral("QLineEdit:disabled { color: %1; }").arg(text);
    setStyleSheet(style);
    QPalette p = palette();
    p.setColor(QPalette::PlaceholderText, palette::TextMuted.ToQColor());
    setPalette(p);
}

void TextInput::SetTextColor(const Color& color) {
    // The flag is checked as well, because setting the default white for the first time must still
    // switch off the disabled grey.
    if (ownTextColor_ && color == textColor_) return;
    textColor_ = color;
    ownTextColor_ = true;
    ApplyStyle();
}

void TextInput::SetColor(const Color& color) {
    if (color == tint_) return;
    tint_ = color;
    ApplyStyle();
}

void TextInput::SetBackground(const Color& background) {
    if (background == background_) return;
    background_ = background;
    ApplyStyle();
}

void TextInput::SetFrameless(bool frameless) {
    if (frameless == frameless_) return;
    frameless_ = frameless;
    ApplyStyle();
}

void TextInput::SetText(std::string_view text) { setText(QString::fromUtf8(text.data(), qsizetype(text.size()))); }

void TextInput::SetTextWithoutNotify(std::string_view text) {
    // setText emits textChanged before it returns, so the flag covers exactly this one change.
    silent_ = true;
    setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    silent_ = false;
}

void TextInput::SetContentType(ContentType type) {
    type_ = type;
    setEchoMode(type == ContentType::Password ? QLineEdit::Password : QLineEdit::Normal);
}

void TextInput::SetPlaceholder(std::string_view text) {
    setPlaceholderText(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

void TextInput::SetCharacterLimit(int limit) {
    // A limit of -5 is stored as 0 and lifts the limit; text already longer than a new limit is
    // cut by QLineEdit.
    limit_ = limit < 0 ? 0 : limit;
    // QLineEdit's own default is its largest length; 0 there would mean "nothing fits".
    setMaxLength(limit_ > 0 ? limit_ : 32767);
}

void TextInput::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Back from the field's own menu, or its window became active again: still the same edit.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
    editing_ = true;
    onSelect.Invoke(Text());
}

void TextInput::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A menu or the window going to the background (or away) leaves the field selected.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
    const std::string t = Text();
    // After Enter editing_ is already false, so only onDeselect fires here.
    if (editing_) {
        editing_ = false;
        onEndEdit.Invoke(t);
    }
    onDeselect.Invoke(t);
}

}  // namespace ui
