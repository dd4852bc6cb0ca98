#include "ui/UI_OutSideArea.h"

#include "platform/services/Input.h"
#include "platform/ui/ScrollView.h"

void UI_OutSideArea::Update() {
    const std::vector<Object*> cards = gameObject()->children();
    const size_t n = cards.size();
    // Fewer than two cards have no spacing to settle on.
    if (n < 2) return;
    distance = 1.0f / float(n - 1);
    pos.resize(n);
    for (size_t i = 0; i < n; ++i) pos[i] = float(i) * distance;

    auto* bar = Scrollbar ? Scrollbar->widgetAs<ui::ScrollView>() : nullptr;
    const Input* input = services().input.get();
    const bool pointerDown = input && (input->GetMouseButton(0) || !input->Touches().empty());
    if (bar) {
        if (pointerDown) {
            scroll_pos = bar->HorizontalNormalizedPosition();
        } else {
            for (size_t i = 0; i < n; ++i) {
                if (pos[i] - distance / 2 < scroll_pos && scroll_pos < pos[i] + distance / 2) {
                    const float v = bar->HorizontalNormalizedPosition();
                    bar->SetHorizontalNormalizedPosition(v + (pos[i] - v) * 0.1f);
                }
            }
        }
    }

    // The last five cards show their first child; with fewer than five, every slot does.
    const float threshold = pos[n >= 5 ? n - 5 : 0];
    for (size_t i = 0; i < n; ++i)
        if (Object* first = cards[i]->child(0)) first->SetActive(pos[i] >= threshold);
}
