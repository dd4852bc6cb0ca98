#pragma once
#include <QWidget>

#include "platform/ui/Color.h"
#include "platform/ui/Event.h"

namespace ui {

// A horizontal slider with a float value in [min, max] (0..1 by default). Listeners get the new
// value when it changes by SetValue or by the user; ChangedByUser() tells which while they run.
// onPointerDown / onPointerUp fire only for the user's press and release (a seek bar pauses
// its updates in between); nothing done from code ever counts as the user's.
class Slider : public QWidget {
    Q_OBJECT
public:
    explicit Slider(QWidget* parent = nullptr);

    Event<float> onValueChanged;
    Event<> onPointerDown;
    Event<> onPointerUp;
    Event<float>::ListenerId AddListener(Event<float>::Listener fn) { return onValueChanged.AddListener(std::move(fn)); }
    void RemoveAllListeners() { onValueChanged.RemoveAllListeners(); }

    float Value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * t); }

    // Keeps the value inside the new range (without notifying).
    void SetRange(float min, float max);
    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }

    void SetInteractable(bool on);
    bool IsInteractable() const { return interactable_; }
    bool IsPointerDown() const { return pointerDown_; }
    bool ChangedByUser() const { return byUser_; }

    void SetShowHandle(bool show);  // progress bars have none
    void SetFillColor(const Color& color);
    void SetTrackColor(const Color& color);

    QSize sizeHint() const override { return {200, 28}; }
    QSize minimumSizeHint() const override { return {40, 12}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    float Clamp(float v) const;
    void Set(float value, bool notify, bool byUser);
    float ValueAt(qreal x) const;
    QRectF Track() const;

    float min_ = 0, max_ = 1, value_ = 0;
    bool interactable_ = true;
    bool pointerDown_ = false;
    bool byUser_ = false;
    bool showHandle_ = true;
    Color fill_;
    Color track_;
};

}  // namespace ui
