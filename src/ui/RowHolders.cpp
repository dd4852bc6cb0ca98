#include "ui/RowHolders.h"

#include <cmath>

#include "platform/ui/LayoutElement.h"

void ApplyExpandState(ui::ExpandCollapseOnClick* expander, QWidget* layoutElement, bool expanded,
                      float nonExpandedSize) {
    float factor = 1;
    if (expander) {
        // Reports of an animation begun for the previous model must not reach this one.
        expander->StopAnimation();
        // A template whose row never expands (its size below 0) keeps it so: the model's size
        // would make its taps expand the row.
        if (expander->nonExpandedSize >= 0) {
            expander->expanded = expanded;
            expander->nonExpandedSize = nonExpandedSize;
            if (expanded) factor = expander->expandFactor;
        }
    }
    if (layoutElement && nonExpandedSize >= 0)
        ui::SetPreferredHeight(layoutElement, int(std::lround(nonExpandedSize * factor)));
}
