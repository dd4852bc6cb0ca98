#pragma once
#include <string>
#include <string_view>

#include <QLineEdit>

#include "platform/ui/Color.h"
#include "platform/ui/Event.h"

namespace ui {

// A one-line text field. Its events, each with the current text:
//   onValueChanged  every change of the text, typed or set by SetText (not SetTextWithoutNotify)
//   onSubmit        the user pressed Enter / Done
//   onEndEdit       editing ended: Enter / Done, or the field lost the focus while editing
//   onSelect        the field got the focus
//   onDeselect      the field lost the focus
class TextInput : public QLineEdit {
    Q_OBJECT
public:
    enum class ContentType { Standard, Password };

    explicit TextInput(QWidget* parent = nullptr);

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onSubmit;
    Event<const std::string&> onEndEdit;
    Event<const std::string&> onSelect;
    Event<const std::string&> onDeselect;

    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    std::string Text() const { return text().toStdString(); }

    // Password masks the text; switching back to Standard shows it (a show-password toggle).
    void SetContentType(ContentType type);
    ContentType GetContentType() const { return type_; }

    void SetPlaceholder(std::string_view text);
    std::string Placeholder() const { return placeholderText().toStdString(); }

    // The colour of the typed text (white by default). While one of its own is set it also holds
    // when the field takes no input: the page dims it itself.
    void SetTextColor(const Color& color);
    Color TextColor() const { return textColor_; }
    // A tint over the field's background, as an image's colour tints its picture (white: as is).
    void SetColor(const Color& color);
    Color GetColor() const { return tint_; }
    // The background before the tint (the field colour of the palette by default).
    void SetBackground(const Color& background);
    // No background, border or padding: a field drawn over a picture of its own.
    void SetFrameless(bool frameless);

    void SetInteractable(bool on) {
        if (on != isEnabled()) setEnabled(on);
    }
    bool IsInteractable() const { return isEnabled(); }

    // The most characters the field takes; 0 means no limit.
    void SetCharacterLimit(int limit);
    int CharacterLimit() const { return limit_; }

    bool IsFocused() const { return hasFocus(); }
    void ActivateInputField() { setFocus(Qt::OtherFocusReason); }
    void DeactivateInputField() { clearFocus(); }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ApplyStyle();

    ContentType type_ = ContentType::Standard;
    Color textColor_ = Color::White();
    Color tint_ = Color::White();
    Color background_ = palette::FieldBackground;
    bool ownTextColor_ = false;
    bool frameless_ = false;
    int limit_ = 0;
    bool silent_ = false;   // a change made by SetTextWithoutNotify
    bool editing_ = false;  // focused and not yet ended by Enter
};

}  // namespace ui
