/*
 * Each frame reads the scroll view's vertical position, moves one shared alpha down near the top
 * and up elsewhere, then writes that alpha to the listed images and labels. The edge found is kept
 * for the next frame, which is how an arrival is told from a stay.
 */
#include "ui/ScrollActions.h"

#include "platform/services/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

void ScrollActions::Update() {
    auto* scroll = gameObject()->widgetAs<ui::ScrollView>();
    if (!scroll) return;
    const float p = scroll->VerticalNormalizedPosition();
    const float dt = float(engine().deltaTime());
    ScrollNormalizedPosition_Value = p;

    Edge edge = Edge::None;
    if (p >= 0.95f) {
        edge = Edge::Top;
        if (edge_ != Edge::Top) Log("<Color=Blue>Scroll already on the Top</Color>");
        // At the default rate of 0.5 per second, a full fade from 1 to 0 takes two seconds.
        if (timeFade > 0) timeFade -= fadeIn * dt;
    } else if (timeFade < 1) {
        timeFade += fadeOut * dt;
    }

    for (const Ref<Object>& obj : ObjsFade) {
        if (!obj) continue;
        QWidget* w = obj->widget();
        if (auto* image = dynamic_cast<ui::Image*>(w)) image->SetColor(image->GetColor().WithAlpha(timeFade));
        else if (auto* label = dynamic_cast<ui::Label*>(w)) label->SetColor(label->GetColor().WithAlpha(timeFade));
    }

    if (p <= 0.05f) {
        edge = Edge::Bottom;
        if (edge_ != Edge::Bottom) Log("<Color=Red>Scroll already on the Bottom</Color>");
    }
    edge_ = edge;
}
