/*
 * Keeps the chat list above the on-screen keyboard by resizing an empty strip below it. Update
 * chooses between Scroll_Show and Scroll_Hide, which store the offsets and pass them to
 * ApplyRectOffsets. That function turns the part of the bottom offset beyond the resting 80 into
 * the strip's height.
 */
#include "doubts/MobileKeyboard_Status.h"

#include <QBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/services/Device.h"
#include "platform/services/Input.h"

void ApplyRectOffsets(ui::ScrollView* scroll, QPointF offsetMin, QPointF offsetMax) {
    QWidget* parent = scroll ? scroll->parentWidget() : nullptr;
    auto* box = parent ? qobject_cast<QBoxLayout*>(parent->layout()) : nullptr;
    if (!box) return;
    constexpr double kRestingBottom = 80;
    // The room under the list: an empty strip of the page's column right below it.
    const int room = std::max(0, int(std::lround(offsetMin.y() - kRestingBottom)));
    // Found again by its object name, so repeated calls share one strip. It is created the first
    // time room is needed and afterwards only resized, shown or hidden.
    auto* strip = parent->findChild<QWidget*>("ChatScroll_KeyboardRoom", Qt::FindDirectChildrenOnly);
    if (!strip && room > 0) {
        strip = new QWidget(parent);
        strip->setObjectName("ChatScroll_KeyboardRoom");
        box->insertWidget(box->indexOf(scroll) + 1, strip);
    }
    if (strip) {
        // The column's spacing before the strip is part of the room.
        strip->setFixedHeight(std::max(0, room - std::max(0, box->spacing())));
        strip->setVisible(room > 0);
    }
    // Sideways and above, the app's offsets are 0: the list keeps the page's width and top.
    if (offsetMin.x() != 0 || offsetMax.x() != 0 || offsetMax.y() != 0)
        scroll->setContentsMargins(std::max(0, int(std::lround(offsetMin.x()))), 0,
                                   std::max(0, int(std::lround(-offsetMax.x()))), 0);
}

void MobileKeyboard_Status::Update() {
    const bool shown = services().input && services().input->OnScreenKeyboardShown() && keyboard && keyboard->IsFocused();
    if (shown) Scroll_Show();
    else Scroll_Hide();
    // Set on every update, keyboard or not, so the position is held at 0 while this component
    // runs.
    if (scroll_Chat) scroll_Chat->SetVerticalNormalizedPosition(0);
}

void MobileKeyboard_Status::Scroll_Show() {
    const int height = services().device ? services().device->ScreenSize().height() : 0;
    // A screen 1920 high gives 1920 / 2 - 120 = 840, hence a room of 840 - 80 = 760. Without a
    // device the height is 0 and the result -120, which ApplyRectOffsets clamps to no room.
    TopActive = static_cast<float>(height / 2 - 120);
    offsetMax = QPointF(LeftActive, BottomActive);
    offsetMin = QPointF(RightActive, TopActive);
    ApplyRectOffsets(scroll_Chat, offsetMin, offsetMax);
}

void MobileKeyboard_Status::Scroll_Hide() {
    TopActive = 80;
    offsetMax = QPointF(LeftActive, BottomActive);
    offsetMin = QPointF(RightActive, TopActive);
    ApplyRectOffsets(scroll_Chat, offsetMin, offsetMax);
}
