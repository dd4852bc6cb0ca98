#pragma once
#include <string>
#include <string_view>

#include <QLabel>

#include "platform/ui/Color.h"
#include "platform/ui/RichText.h"

namespace ui {

// A text. Plain by default: server and user texts are shown exactly as they are, never read as
// markup. In rich mode the text may carry the app's own tags (see RichText.h); insert server
// texts into such a template through EscapeRich.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
    explicit Label(std::string_view text, QWidget* parent = nullptr);

    void SetText(std::string_view text);
    const std::string& Text() const { return text_; }  // as given, tags included

    void SetRich(bool rich);
    bool IsRich() const { return rich_; }

    void SetColor(const Color& color);
    Color GetColor() const { return color_; }
    void SetFontSize(int pixels);
    int FontSize() const;
    void SetBold(bool bold);
    void SetAlignment(Qt::Alignment alignment) { setAlignment(alignment); }
    void SetWordWrap(bool wrap) { setWordWrap(wrap); }

    // The height the text needs when laid out at this width (wrapped when word wrap is on).
    int PreferredHeight(int width) const;
    // The width of the text on one line (its longest line), margins included.
    int PreferredWidth() const;

private:
    void Render();

    void ApplyColor();

    std::string text_;
    bool rich_ = false;
    Color color_ = Color32(255, 255, 255);
};

}  // namespace ui
