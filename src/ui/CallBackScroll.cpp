/*
 * Turns a scroll view's position reports into two direction flags by comparing each position with
 * the one before.
 */
#include "ui/CallBackScroll.h"

void CallBackScroll::OnEnable() {
    scrollDown = scrollUp = false;
    if (!scrollRect) return;
    // Remembered separately, so OnDisable detaches from this view even if scrollRect has been
    // reassigned.
    listening_ = scrollRect;
    listener_ = scrollRect->AddListener([this](QPointF p) { scrollRectCallBack(p); });
}

void CallBackScroll::OnDisable() {
    scrollDown = scrollUp = false;
    if (listening_) listening_->onValueChanged.RemoveListener(listener_);
    listening_ = nullptr;
    listener_ = 0;
}

void CallBackScroll::scrollRectCallBack(QPointF position) {
    const float y = float(position.y());  // 1 at the top of the content, 0 at the bottom
    // From 0.8 to 0.6 sets scrollUp; an unchanged position sets scrollDown.
    scrollUp = y < lastValue;
    scrollDown = !scrollUp;
    lastValue = y;
}
