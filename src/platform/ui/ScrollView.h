#pragma once
#include <QPointF>
#include <QScrollArea>

#include "platform/runtime/WidgetContainer.h"
#include "platform/ui/Color.h"
#include "platform/ui/Event.h"
#include "platform/ui/LayoutGroup.h"

namespace ui {

// A scrolled area whose child objects go into its content, a vertical or horizontal layout
// group. Positions are normalised like the engine's scroll rect: vertical 1 = top and
// 0 = bottom; horizontal 0 = left and 1 = right. With nothing to scroll the position reads as
// the start (vertical 1, horizontal 0). Setting a position first brings the layout up to date,
// so a position set right after adding children counts against the new content.
// Listeners get the normalised position (x horizontal, y vertical) whenever it changes.
class ScrollView : public QScrollArea, public WidgetContainer {
    Q_OBJECT
public:
    enum class Scroll { Vertical, Horizontal, Both };

    explicit ScrollView(QWidget* parent = nullptr);
    explicit ScrollView(Scroll scroll, QWidget* parent = nullptr);
    // contentOrientation: how the content lays out its children (Vertical scrolls put them in a
    // column by default, Horizontal ones in a row).
    ScrollView(Scroll scroll, Qt::Orientation contentOrientation, QWidget* parent = nullptr);

    QWidget* ChildContainer() override { return content_; }
    LayoutGroup* Content() const { return content_; }

    Event<QPointF> onValueChanged;
    Event<QPointF>::ListenerId AddListener(Event<QPointF>::Listener fn) { return onValueChanged.AddListener(std::move(fn)); }
    void RemoveAllListeners() { onValueChanged.RemoveAllListeners(); }

    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float position);
    QPointF NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }

    Scroll ScrollDirection() const { return scroll_; }
    // The size the content's children need, and the size of the visible area.
    int ContentHeight() const;
    int ContentWidth() const;
    int ViewportHeight() const { return viewport()->height(); }
    int ViewportWidth() const { return viewport()->width(); }

    void SetBackground(const Color& color);
    void SetScrollbarVisible(bool visible);

    // Processes pending layout work of the whole window now (children added, resized, hidden).
    static void FlushLayout();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Notify();

    Scroll scroll_;
    LayoutGroup* content_;
    bool dragging_ = false;
    QPoint dragStart_;
    QPoint dragOrigin_;
};

}  // namespace ui
