/*
 * Sizes and places the panel's children as a grid, hints the resulting height, then prepares the
 * aspect-ratio cells that the following pass starts from.
 */
#include "ui/FlexibleGridLayout.h"

#include <cmath>

#include "ui/GridPlacement.h"
#include "ui/ResizeContent.h"

void FlexibleGridLayout::CalculateLayoutInputVertical() {
    const PassScope pass(*this);
    CalculateLayoutInputHorizontal();
    const std::vector<QWidget*>& children = rectChildren();
    const int n = static_cast<int>(children.size());
    // Overwrites the members: 5 children under Uniform give side 3, then 2 rows and 3 columns.
    FitRowsAndColumns(fitType, n, rows, columns, fitX, fitY);

    const QSizeF size = DeclaredSize(Panel());
    grid_detail::FitCells(cellSize, fitX, fitY, rows, columns, spacing, size, padding.left, padding.right,
                          padding.top, padding.bottom);
    const float block =
        grid_detail::PlaceRows(children, columns, cellSize, spacing, padding.left, padding.top, false, false);
    SetContentHint(QSize(int(size.width()), int(std::lround(block + float(padding.top + padding.bottom)))));

    // For the next pass: cells follow the width at the fixed ratio.
    if (aspectioRatio) {
        fitX = true;
        fitType = FitType::FixedColumns;
        cellSize.y = cellSize.x + (kAspect - 1) * cellSize.x;
    }
    if (aspectioRatioGrid) {
        fitX = true;
        fitType = FitType::FixedColumns;
        // Runs after the plain ratio and replaces its height: width 100 with gridCount 2 gives 65,
        // and a gridCount of 0 or less divides by 1.
        cellSize.y = (cellSize.x + (kAspect - 1) * cellSize.x) / float(gridCount > 0 ? gridCount : 1);
    }
    if (auto* resize = GetComponent<ResizeContent>()) resize->Invoke(&ResizeContent::ResizeDelta, 0.5);
}
