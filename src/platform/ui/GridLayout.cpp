/*
 * Lays children out in equal cells and keeps the grid's widget and its layout in step. Grid turns
 * the number of shown items and a width into columns and rows, BlockSize turns those into pixels,
 * and the size hints, height-for-width and setGeometry all build on these two, so measuring and
 * placing agree. The panel's setters write straight into the placer's fields and must then
 * invalidate it. Children that were only parented to the panel reach the placer through AdoptAll,
 * either queued from event or directly from Relayout.
 */
#include "platform/ui/GridLayout.h"

#include <algorithm>

#include <QChildEvent>
#include <QWidget>

#include "platform/ui/LayoutElement.h"

namespace ui {
namespace detail {

GridPlacer::GridPlacer(QWidget* parent) : QBoxLayout(TopToBottom, parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    // With this mark, SetIgnoreLayout leaves the child's item in the layout and only invalidates,
    // and the override below then swaps the item.
    MarkHandlesIgnoreLayout(this);
}

void GridPlacer::invalidate() {
    if (!applying_) {
        applying_ = true;
        ApplyIgnoreLayout(this);
        applying_ = false;
    }
    QBoxLayout::invalidate();
}

std::vector<QLayoutItem*> GridPlacer::Shown() const {
    std::vector<QLayoutItem*> shown;
    for (int i = 0; i < count(); ++i)
        if (QLayoutItem* item = itemAt(i); !item->isEmpty()) shown.push_back(item);
    return shown;
}

QSize GridPlacer::Grid(int shown, int width) const {
    if (shown <= 0) return {0, 0};
    const int n = std::max(1, constraintCount);
    switch (constraint) {
        case Constraint::FixedColumnCount: {
            const int cols = std::min(n, shown);
            // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows. With only 2 children
            // the grid is 2 columns wide, so that alignment works on the cells really used.
            return {cols, (shown + n - 1) / n};
        }
        case Constraint::FixedRowCount: {
            const int cols = (shown + n - 1) / n;
            // The count is an upper limit on rows, since cells still fill row by row: 5 children
            // with n = 2 give 3 columns and 2 rows, but 4 children with n = 3 give 2 columns and 2
            // rows.
            return {cols, (shown + cols - 1) / cols};
        }
        case Constraint::Flexible:
        default: {
            const QMargins m = contentsMargins();
            const int inner = width - m.left() - m.right();
            const int step = std::max(1, cellSize.width() + cellSpacing.width());
            // The last column needs no gap after it, so one gap is added to the width first. At an
            // inner width of 320, with cells of 100 and gaps of 10, 330 / 110 gives 3 columns,
            // where 320 / 110 would give 2. The lower bounds prevent a division by zero and keep
            // one column in a panel that is too narrow.
            const int fit = std::max(1, (inner + cellSpacing.width()) / step);
            const int cols = std::min(fit, shown);
            return {cols, (shown + cols - 1) / cols};
        }
    }
}

// There is one gap fewer than cells: 3 columns of 100 with gaps of 10 take 320. An empty grid
// takes only the padding.
QSize GridPlacer::BlockSize(QSize grid) const {
    const QMargins m = contentsMargins();
    const int w = grid.width() > 0 ? grid.width() * cellSize.width() + (grid.width() - 1) * cellSpacing.width() : 0;
    const int h = grid.height() > 0 ? grid.height() * cellSize.height() + (grid.height() - 1) * cellSpacing.height() : 0;
    return {w + m.left() + m.right(), h + m.top() + m.bottom()};
}

QSize GridPlacer::sizeHint() const {
    const int shown = int(Shown().size());
    if (constraint == Constraint::Flexible) {
        // One row as wide as it can get is the natural shape; the height follows the width.
        return BlockSize(QSize(shown, shown > 0 ? 1 : 0));
    }
    return BlockSize(Grid(shown, 0));
}

QSize GridPlacer::minimumSize() const {
    const int shown = int(Shown().size());
    // One cell is enough, so a flexible grid can be narrowed down to a single column while
    // heightForWidth asks for the extra rows.
    if (constraint == Constraint::Flexible) return BlockSize(QSize(shown > 0 ? 1 : 0, shown > 0 ? 1 : 0));
    return BlockSize(Grid(shown, 0));
}

int GridPlacer::heightForWidth(int width) const {
    const int shown = int(Shown().size());
    return BlockSize(Grid(shown, width)).height();
}

void GridPlacer::setGeometry(const QRect& rect) {
    // Only the base class's bookkeeping of the rectangle is wanted; QBoxLayout::setGeometry would
    // place the items by its box rules.
    QLayout::setGeometry(rect);
    const std::vector<QLayoutItem*> shown = Shown();
    const QSize grid = Grid(int(shown.size()), rect.width());
    const QSize block = BlockSize(grid);
    const QMargins m = contentsMargins();

    // The block of cells sits inside the padding at the child alignment.
    int x0 = rect.left() + m.left();
    int y0 = rect.top() + m.top();
    // The block already includes the padding, so this is the space left over. It is negative when
    // the cells don't fit, and then centred cells overflow on both sides.
    const int freeW = rect.width() - block.width();
    const int freeH = rect.height() - block.height();
    if (childAlignment & Qt::AlignHCenter) x0 += freeW / 2;
    else if (childAlignment & Qt::AlignRight) x0 += freeW;
    if (childAlignment & Qt::AlignVCenter) y0 += freeH / 2;
    else if (childAlignment & Qt::AlignBottom) y0 += freeH;

    for (size_t i = 0; i < shown.size(); ++i) {
        const int col = grid.width() > 0 ? int(i) % grid.width() : 0;
        const int row = grid.width() > 0 ? int(i) / grid.width() : 0;
        shown[i]->setGeometry(QRect(x0 + col * (cellSize.width() + cellSpacing.width()),
                                    y0 + row * (cellSize.height() + cellSpacing.height()), cellSize.width(),
                                    cellSize.height()));
    }
}

}  // namespace detail

GridLayout::GridLayout(QWidget* parent) : Panel(parent), placer_(new detail::GridPlacer(this)) {}

void GridLayout::SetCellSize(QSize size) {
    // Negative sides become 0, which keeps the sums in Grid and BlockSize from going below zero.
    placer_->cellSize = size.expandedTo(QSize(0, 0));
    placer_->invalidate();
    updateGeometry();
}

void GridLayout::SetSpacing(QSize spacing) {
    placer_->cellSpacing = spacing.expandedTo(QSize(0, 0));
    placer_->invalidate();
    updateGeometry();
}

void GridLayout::SetPadding(const Padding& p) { placer_->setContentsMargins(p.left, p.top, p.right, p.bottom); }

Padding GridLayout::GetPadding() const {
    const QMargins m = placer_->contentsMargins();
    // Padding is filled in the order left, right, top, bottom, whereas setContentsMargins takes
    // left, top, right, bottom.
    return {m.left(), m.right(), m.top(), m.bottom()};
}

void GridLayout::SetConstraint(Constraint constraint, int count) {
    placer_->constraint = constraint;
    placer_->constraintCount = std::max(1, count);
    placer_->invalidate();
    updateGeometry();
}

void GridLayout::SetChildAlignment(Qt::Alignment alignment) {
    placer_->childAlignment = alignment;
    placer_->invalidate();
}

int GridLayout::ColumnCount() const {
    return placer_->Grid(int(placer_->Shown().size()), width()).width();
}

int GridLayout::RowCount() const {
    return placer_->Grid(int(placer_->Shown().size()), width()).height();
}

int GridLayout::PreferredHeight(int width) const {
    return placer_->heightForWidth(width > 0 ? width : this->width());
}

void GridLayout::AdoptAll() {
    // Cleared before the scan, so a child added later queues a new pass. Children already in the
    // layout keep their place, and windows parented to the panel are left out.
    adoptPending_ = false;
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow() || placer_->indexOf(w) >= 0) continue;
        placer_->addWidget(w);
    }
}

void GridLayout::Relayout() {
    AdoptAll();
    placer_->invalidate();
    placer_->activate();
    // Places the cells at the current rectangle before returning, whatever activate did.
    placer_->setGeometry(rect());
}

bool GridLayout::event(QEvent* event) {
    if (event->type() == QEvent::ChildAdded && !adoptPending_ &&
        static_cast<QChildEvent*>(event)->child()->isWidgetType()) {
        // Later, so that whoever parented the child can first insert it where it belongs.
        adoptPending_ = true;
        // One queued pass serves all children added until it runs. With the panel as context, Qt
        // drops the call if the panel is destroyed first.
        QMetaObject::invokeMethod(this, [this] { AdoptAll(); }, Qt::QueuedConnection);
    }
    return Panel::event(event);
}

}  // namespace ui
