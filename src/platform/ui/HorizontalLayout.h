#pragma once
#include "platform/ui/LayoutGroup.h"

namespace ui {

// Children side by side, left to right, in order. Defaults: children fill the height and keep
// their own width.
class HorizontalLayout : public LayoutGroup {
    Q_OBJECT
public:
    explicit HorizontalLayout(QWidget* parent = nullptr) : LayoutGroup(QBoxLayout::LeftToRight, parent) {
        SetChildForceExpand(false, true);
        SetChildAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
};

}  // namespace ui
