#pragma once
#include <string>
#include <string_view>

#include <QAbstractButton>

#include "platform/ui/Color.h"
#include "platform/ui/Event.h"

namespace ui {

// An on/off control, drawn as a phone-style switch or as a check box, with an optional text to
// its right. Listeners get the new state when it changes by SetIsOn or by a tap; never by
// SetIsOnWithoutNotify (rows that are rebound to a model use that).
class Toggle : public QAbstractButton {
    Q_OBJECT
public:
    enum class Look { Switch, Check };

    explicit Toggle(QWidget* parent = nullptr);
    explicit Toggle(Look look, QWidget* parent = nullptr);

    Event<bool> onValueChanged;
    Event<bool>::ListenerId AddListener(Event<bool>::Listener fn) { return onValueChanged.AddListener(std::move(fn)); }
    void RemoveAllListeners() { onValueChanged.RemoveAllListeners(); }

    bool IsOn() const { return isChecked(); }
    void SetIsOn(bool on) { setChecked(on); }
    void SetIsOnWithoutNotify(bool on);

    void SetInteractable(bool on);
    bool IsInteractable() const { return interactable_; }

    void SetLook(Look look);
    Look GetLook() const { return look_; }
    void SetText(std::string_view text);
    const std::string& Text() const { return text_; }
    void SetOnColor(const Color& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    QSizeF MarkSize() const;

    Look look_ = Look::Switch;
    std::string text_;
    QString shown_;
    Color onColor_;
    bool interactable_ = true;
    bool silent_ = false;
};

}  // namespace ui
