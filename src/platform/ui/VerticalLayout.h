#pragma once
#include "platform/ui/LayoutGroup.h"

namespace ui {

// Children one under another, in order.
class VerticalLayout : public LayoutGroup {
    Q_OBJECT
public:
    explicit VerticalLayout(QWidget* parent = nullptr) : LayoutGroup(QBoxLayout::TopToBottom, parent) {}
};

}  // namespace ui
