#pragma once
#include <vector>

#include "ui/RectSize.h"

class QWidget;

namespace grid_detail {

// Cell sizes from the panel's size (a fitting axis) or as they are.
void FitCells(Vector2& cellSize, bool fitX, bool fitY, int rows, int columns, const Vector2& spacing,
              const QSizeF& panel, int left, int right, int top, int bottom);

// Places children row by row, `columns` to a row. Cells are cellSize unless ownWidth/ownHeight
// keep a child's own size; a cell starts after the cells before it in its row and a row below
// the tallest cell of the rows above, so children of different sizes never overlap. Returns the
// height of the block of rows (no spacing after the last one).
float PlaceRows(const std::vector<QWidget*>& children, int columns, const Vector2& cellSize, const Vector2& spacing,
                int left, int top, bool ownWidth, bool ownHeight);

}  // namespace grid_detail
