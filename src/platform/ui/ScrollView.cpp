/*
 * Wraps a layout group in a Qt scroll area and presents the scroll bars as normalised positions.
 * The bars hold the only scroll state: position setters and pointer drags write to them, and their
 * change signals feed the listeners, so every way of scrolling reports along the same path.
 * Setters flush pending layout first, because the bar ranges they scale by depend on the content's
 * size.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/VerticalLayout.h"

namespace ui {
namespace {

LayoutGroup* MakeContent(Qt::Orientation orientation) {
    if (orientation == Qt::Horizontal) return new HorizontalLayout();
    return new VerticalLayout();
}

// NaN is caught first because clamp would pass it on, and rounding it to an integer has no
// meaningful result.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

}  // namespace

ScrollView::ScrollView(QWidget* parent) : ScrollView(Scroll::Vertical, parent) {}

ScrollView::ScrollView(Scroll scroll, QWidget* parent)
    : ScrollView(scroll, scroll == Scroll::Horizontal ? Qt::Horizontal : Qt::Vertical, parent) {}

ScrollView::ScrollView(Scroll scroll, Qt::Orientation contentOrientation, QWidget* parent)
    : QScrollArea(parent), scroll_(scroll), content_(MakeContent(contentOrientation)) {
    setFrameShape(QFrame::NoFrame);
    // Lets the scroll area resize the content with the viewport, so the content fills the view
    // when there is little in it.
    setWidgetResizable(true);
    setWidget(content_);
    content_->setAutoFillBackground(false);  // setWidget turned it on; the view's colour shows through
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    SetBackground(Color::Clear());
    SetScrollbarVisible(true);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { Notify(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { Notify(); });
}

// Both axes are reported together, whichever bar moved.
void ScrollView::Notify() { onValueChanged.Invoke(NormalizedPosition()); }

void ScrollView::FlushLayout() {
    // Layout requests cascade from children to parents one posted event at a time.
    for (int i = 0; i < 8; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

float ScrollView::VerticalNormalizedPosition() const {
    const QScrollBar* bar = verticalScrollBar();
    const int range = bar->maximum() - bar->minimum();
    if (range <= 0) return 1.0f;
    // The bar counts down from the top while the position counts up from the bottom, hence the
    // flip: value 100 in a range of 400 reads as 0.75.
    return 1.0f - float(bar->value() - bar->minimum()) / float(range);
}

void ScrollView::SetVerticalNormalizedPosition(float position) {
    // Must come before the range is read. Otherwise the position would be scaled by the range from
    // before the latest children were added.
    FlushLayout();
    QScrollBar* bar = verticalScrollBar();
    const int range = bar->maximum() - bar->minimum();
    // Reverses the getter: 0.75 with a range of 400 gives 0.25 × 400 = 100. Positions outside 0 to
    // 1 stop at the ends.
    bar->setValue(bar->minimum() + int(std::lround((1.0f - Clamp01(position)) * float(range))));
}

float ScrollView::HorizontalNormalizedPosition() const {
    const QScrollBar* bar = horizontalScrollBar();
    const int range = bar->maximum() - bar->minimum();
    if (range <= 0) return 0.0f;
    return float(bar->value() - bar->minimum()) / float(range);
}

void ScrollView::SetHorizontalNormalizedPosition(float position) {
    FlushLayout();
    QScrollBar* bar = horizontalScrollBar();
    const int range = bar->maximum() - bar->minimum();
    bar->setValue(bar->minimum() + int(std::lround(Clamp01(position) * float(range))));
}

int ScrollView::ContentHeight() const {
    // A vertical scroll measures at the viewport's width, which holds even before the content has
    // been resized to it. In the other modes the content may be wider than the view, so its own
    // width is used.
    const int w = scroll_ == Scroll::Vertical ? viewport()->width() : content_->width();
    return content_->PreferredHeight(w);
}

int ScrollView::ContentWidth() const { return content_->BoxLayout()->totalSizeHint().width(); }

void ScrollView::SetBackground(const Color& color) {
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Window, color.ToQColor());
    viewport()->setPalette(p);
    // The fill goes on the viewport, which covers the area behind the content. A fully transparent
    // colour turns filling off, so whatever lies behind the view shows.
    viewport()->setAutoFillBackground(color.a > 0);
    setAutoFillBackground(false);
}

void ScrollView::SetScrollbarVisible(bool visible) {
    // An axis that does not scroll never shows a bar. Hiding a bar changes only its display: its
    // value and range still work, so dragging and the normalised positions do too.
    const auto policy = [&](bool scrolls) {
        if (!scrolls) return Qt::ScrollBarAlwaysOff;
        return visible ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    };
    setVerticalScrollBarPolicy(policy(scroll_ != Scroll::Horizontal));
    setHorizontalScrollBarPolicy(policy(scroll_ != Scroll::Vertical));
    // A thin bar over the dark pages, as on a phone. On the bars only: a style sheet on the view
    // would style every widget of its content, making each card's polish match style rules.
    const QString thin = QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 6px; margin: 2px 0px 2px 0px; }"
        "QScrollBar:horizontal { background: transparent; height: 6px; margin: 0px 2px 0px 2px; }"
        "QScrollBar::handle { background: rgba(255,255,255,70); border-radius: 3px; min-height: 24px; min-width: 24px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }");
    verticalScrollBar()->setStyleSheet(thin);
    horizontalScrollBar()->setStyleSheet(thin);
}

// Dragging the content with the pointer scrolls it, as a finger does on a phone. Presses that
// a child takes (buttons, fields) never get here.
void ScrollView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QScrollArea::mousePressEvent(event);
    dragging_ = true;
    dragStart_ = event->position().toPoint();
    // The bar values at the press are kept so that each move is measured from there, not from the
    // previous move.
    dragOrigin_ = {horizontalScrollBar()->value(), verticalScrollBar()->value()};
    event->accept();
}

void ScrollView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return QScrollArea::mouseMoveEvent(event);
    const QPoint delta = event->position().toPoint() - dragStart_;
    // The content follows the pointer, so the bar moves the opposite way: from 200, dragging up by
    // 30 gives 230. The bar clamps at its ends, and because the origin stays fixed, returning the
    // pointer to the press point restores the starting offset.
    if (scroll_ != Scroll::Vertical) horizontalScrollBar()->setValue(dragOrigin_.x() - delta.x());
    if (scroll_ != Scroll::Horizontal) verticalScrollBar()->setValue(dragOrigin_.y() - delta.y());
    event->accept();
}

void ScrollView::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_) return QScrollArea::mouseReleaseEvent(event);
    dragging_ = false;
    event->accept();
}

}  // namespace ui
