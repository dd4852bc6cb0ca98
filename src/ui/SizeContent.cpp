#include "ui/SizeContent.h"

#include <cmath>

#include "ui/GridPlacement.h"

void SizeContent::CalculateLayoutInputVertical() {
    const PassScope pass(*this);
    CalculateLayoutInputHorizontal();
    const std::vector<QWidget*>& children = rectChildren();
    const int n = static_cast<int>(children.size());
    FitRowsAndColumns(fitType, n, rows, columns, fitX, fitY);

    QWidget* panel = Panel();
    const QSizeF size = DeclaredSize(panel);
    grid_detail::FitCells(cellSize, fitX, fitY, rows, columns, spacing, size, padding.left, padding.right,
                          padding.top, padding.bottom);
    const float block = grid_detail::PlaceRows(children, columns, cellSize, spacing, padding.left, padding.top,
                                               controlChildSizeX, controlChildSizeY);

    // The panel is as tall as its rows (not the sum of every child: two or more columns share
    // a row), within its margins; with no children, just the margins. A one-column list counts
    // a gap after every child, its last one too.
    const float trailing = columns <= 1 && n > 0 ? spacing.y : 0.f;
    const float height = block + trailing + float(padding.top + padding.bottom);
    SetContentHint(QSize(int(size.width()), int(std::lround(height))));
    SetDeclaredHeight(panel, height);
}
