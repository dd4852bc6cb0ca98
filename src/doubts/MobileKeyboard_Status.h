#pragma once
#include <QPointF>
#include <QPointer>

#include "platform/runtime/Runtime.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextInput.h"

// A keyboard-aware layout of the chat list: while the on-screen keyboard is up (the keyboard of
// `keyboard`, when it has the focus) the list's upper offset makes room for it. Nothing in the
// app places it; it works wherever a scene does.
// Places a chat list by its rectangle's offsets from the page: offsetMin is (left, bottom) and
// offsetMax (right, top), in layout units. At rest the bottom offset (80) is the room of the input
// row, which the page's layout already keeps under the list; what goes beyond it (an on-screen
// keyboard) lifts the list's bottom edge.
void ApplyRectOffsets(ui::ScrollView* scroll, QPointF offsetMin, QPointF offsetMax);

class MobileKeyboard_Status final : public Component {
public:
    QPointer<ui::ScrollView> scroll_Chat;
    float BottomActive = 0, TopActive = 80, LeftActive = 0, RightActive = 0;
    QPointer<ui::TextInput> keyboard;
    // The scroll view's rectangle offsets as last set.
    QPointF offsetMax, offsetMin;

    void Update() override;
    void Scroll_Show();
    void Scroll_Hide();
};
