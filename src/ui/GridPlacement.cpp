/*
 * Works out grid cell sizes and lays child widgets out row by row. FitCells changes the cell only
 * on fitting axes; PlaceRows then takes that cell, declares each child's size and moves it.
 * Neither keeps state, so a caller wanting fitted cells must run FitCells first and pass its
 * result on.
 */
#include "ui/GridPlacement.h"

#include <algorithm>
#include <cmath>

#include <QRect>
#include <QWidget>

namespace grid_detail {

void FitCells(Vector2& cell, bool fitX, bool fitY, int rows, int columns, const Vector2& spacing, const QSizeF& panel,
              int left, int right, int top, int bottom) {
    // With no columns (or rows) there is nothing to divide: the cell keeps its size.
    if (fitX && columns > 0) {
        const float c = float(columns);
        // A panel 320 wide with 3 columns, gaps of 10 and no padding gives 320/3 - (10/3) * 2 =
        // 100.
        cell.x = float(panel.width()) / c - (spacing.x / c) * (c - 1) - float(left) / c - float(right) / c;
    }
    if (fitY && rows > 0) {
        const float r = float(rows);
        cell.y = float(panel.height()) / r - (spacing.y / r) * (r - 1) - float(top) / r - float(bottom) / r;
    }
}

float PlaceRows(const std::vector<QWidget*>& children, int columns, const Vector2& cell, const Vector2& spacing,
                int left, int top, bool ownWidth, bool ownHeight) {
    if (children.empty()) return 0;
    // At least 1, or start would never advance and the loop would not end.
    const size_t perRow = size_t(std::max(1, columns));
    // Infinity and NaN have no meaningful rounding, so such a coordinate becomes 0.
    auto whole = [](float v) { return std::isfinite(v) ? int(std::lround(v)) : 0; };
    float y = float(top);
    float block = 0;
    for (size_t start = 0; start < children.size(); start += perRow) {
        const size_t end = std::min(children.size(), start + perRow);
        float x = float(left);
        float rowHeight = 0;
        for (size_t i = start; i < end; ++i) {
            QWidget* child = children[i];
            const QSizeF own = DeclaredSize(child);
            const float w = ownWidth ? float(own.width()) : cell.x;
            const float h = ownHeight ? float(own.height()) : cell.y;
            // The grid owns the size of every axis it does not leave to the child.
            if (!ownWidth) SetDeclaredWidth(child, w);
            if (!ownHeight) SetDeclaredHeight(child, h);
            const QPoint at(whole(x), whole(y));
            if (child->pos() != at) child->move(at);
            x += w + spacing.x;
            rowHeight = std::max(rowHeight, h);
        }
        // Gaps count only between rows: heights 40 and 60 with spacing 10 make a block of 110.
        block += rowHeight + (start == 0 ? 0 : spacing.y);
        y += rowHeight + spacing.y;
    }
    return block;
}

}  // namespace grid_detail
