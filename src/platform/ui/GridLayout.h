#pragma once
#include <vector>

#include <QBoxLayout>

#include "platform/ui/LayoutGroup.h"

namespace ui {

namespace detail {

// Places items in cells of a fixed size, row by row from the top left, in item order. It is a
// QBoxLayout only so that code which inserts children at an index (the runtime keeps sibling
// order that way) can do so; the box rules themselves are not used. Hidden widgets take no cell.
class GridPlacer final : public QBoxLayout {
    Q_OBJECT
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    explicit GridPlacer(QWidget* parent);

    QSize cellSize = {100, 100};
    QSize cellSpacing = {0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 1;
    Qt::Alignment childAlignment = Qt::AlignLeft | Qt::AlignTop;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override { return {QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX}; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return constraint == Constraint::Flexible; }
    int heightForWidth(int width) const override;
    int minimumHeightForWidth(int width) const override { return heightForWidth(width); }
    void setGeometry(const QRect& rect) override;
    void invalidate() override;

    // Columns and rows for this many shown children at this width.
    QSize Grid(int shown, int width) const;
    std::vector<QLayoutItem*> Shown() const;

private:
    QSize BlockSize(QSize grid) const;
    bool applying_ = false;
};

}  // namespace detail

// A panel that puts its children in a grid of equal cells, like the engine's grid layout group:
// cell size, spacing, padding, and a constraint (flexible: as many columns as fit the width;
// or a fixed number of columns or rows). Every child is sized to the cell. Children inserted in
// its layout keep that order; children that are only parented to it join at the end (on the
// next event loop turn, or at once with Relayout). They are placed again whenever one is
// added, removed, shown or hidden; children that ignore layout keep their own geometry.
class GridLayout : public Panel {
    Q_OBJECT
public:
    using Constraint = detail::GridPlacer::Constraint;

    explicit GridLayout(QWidget* parent = nullptr);

    void SetCellSize(QSize size);
    QSize CellSize() const { return placer_->cellSize; }
    void SetSpacing(QSize spacing);
    void SetSpacing(int spacing) { SetSpacing(QSize(spacing, spacing)); }
    QSize Spacing() const { return placer_->cellSpacing; }
    void SetPadding(const Padding& padding);
    Padding GetPadding() const;
    void SetConstraint(Constraint constraint, int count = 1);
    Constraint GetConstraint() const { return placer_->constraint; }
    int ConstraintCount() const { return placer_->constraintCount; }
    void SetChildAlignment(Qt::Alignment alignment);

    // Columns and rows in use now (at the current width, for the children shown).
    int ColumnCount() const;
    int RowCount() const;
    int PreferredHeight(int width = -1) const;

    // Adopts children that are not in the grid yet and places everything now.
    void Relayout();

protected:
    bool event(QEvent* event) override;

private:
    void AdoptAll();
    bool adoptPending_ = false;  // before placer_: making the placer already sends child events
    detail::GridPlacer* placer_;
};

}  // namespace ui
