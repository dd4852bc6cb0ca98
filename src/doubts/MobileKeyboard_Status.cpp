/*
 * Recomputes the chat area's offsets on every Update, depending on whether an on-screen keyboard
 * is present and the field has focus.
 */
#include "doubts/MobileKeyboard_Status.h"

#include "platform/services/Device.h"
#include "platform/services/Input.h"

void MobileKeyboard_Status::Update() {
    const bool shown = services().input && services().input->HasOnScreenKeyboard() && keyboard && keyboard->IsFocused();
    if (shown) Scroll_Show();
    else Scroll_Hide();
    if (scroll_Chat) scroll_Chat->SetVerticalNormalizedPosition(0);
}

void MobileKeyboard_Status::Scroll_Show() {
    const int height = services().device ? services().device->ScreenSize().height() : 0;
    // Integer division: a height of 1920 gives 960 - 120 = 840. With no device service the height
    // is 0 and the result -120.
    TopActive = static_cast<float>(height / 2 - 120);
    offsetMax = QPointF(LeftActive, BottomActive);
    offsetMin = QPointF(RightActive, TopActive);
}

void MobileKeyboard_Status::Scroll_Hide() {
    TopActive = 80;
    offsetMax = QPointF(LeftActive, BottomActive);
    offsetMin = QPointF(RightActive, TopActive);
}
