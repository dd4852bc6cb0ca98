#pragma once
#include <string>
#include <string_view>

#include <QAbstractButton>
#include <QImage>

#include "platform/ui/Color.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/Event.h"

namespace ui {

// A tappable area with listeners that run in order. It draws an optional picture tinted by its
// colour, or a flat rounded rectangle of that colour, and an optional text. A button that is
// not interactable is drawn faded and swallows taps (they reach nothing behind it either).
class Button : public QAbstractButton {
    Q_OBJECT
public:
    explicit Button(QWidget* parent = nullptr);
    explicit Button(std::string_view text, QWidget* parent = nullptr);

    Event<> onClick;
    Event<>::ListenerId AddListener(Event<>::Listener fn) { return onClick.AddListener(std::move(fn)); }
    Event<>::ListenerId SetListener(Event<>::Listener fn) { return onClick.SetListener(std::move(fn)); }
    void RemoveListener(Event<>::ListenerId id) { onClick.RemoveListener(id); }
    void RemoveAllListeners() { onClick.RemoveAllListeners(); }

    // A tap from code: runs the listeners when the button is interactable.
    void Click();

    void SetInteractable(bool on);
    bool IsInteractable() const { return interactable_; }

    void SetText(std::string_view text);
    const std::string& Text() const { return text_; }
    void SetTextColor(const Color& color);
    Color TextColor() const { return textColor_; }
    void SetFontSize(int pixels);
    void SetBold(bool bold);

    // Fill colour, or the tint of the picture. Clear draws nothing but the text.
    void SetColor(const Color& color);
    Color GetColor() const { return color_; }
    void SetPicture(const QImage& picture);
    void ClearPicture() { SetPicture(QImage()); }
    bool HasPicture() const { return !picture_.isNull(); }
    const QImage& Picture() const { return picture_; }
    void SetPreserveAspect(bool keep);
    void SetCornerRadius(qreal radius);
    qreal CornerRadius() const { return radius_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    std::string text_;
    QString shown_;
    Color textColor_;
    Color color_;
    QImage picture_;
    bool preserveAspect_ = false;
    qreal radius_ = 12;
    bool interactable_ = true;
    detail::TintedPictureCache cache_;
};

}  // namespace ui
