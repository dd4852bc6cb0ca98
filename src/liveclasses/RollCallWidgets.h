#pragma once
// Small steps the roll call's parts share on its scene objects and requests.
#include <string>
#include <string_view>
#include <utility>

#include <QPointer>

#include "platform/runtime/Runtime.h"
#include "platform/services/Http.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"

namespace rollcall {

inline const ui::Color kRed = ui::Color32(220, 53, 69, 255);

inline void Show(const Ref<Object>& o, bool on) {
    if (Object* obj = o.get()) obj->SetActive(on);
}

// The text of a panel: its own widget or its first child's.
inline ui::Label* LabelOf(const Ref<Object>& o) {
    Object* obj = o.get();
    if (!obj) return nullptr;
    if (auto* own = obj->widgetAs<ui::Label>()) return own;
    for (Object* child : obj->children())
        if (auto* l = child->widgetAs<ui::Label>()) return l;
    return nullptr;
}

inline void ShowNotice(const Ref<Object>& panel, bool on, const char* text) {
    Show(panel, on);
    if (on)
        if (ui::Label* l = LabelOf(panel)) l->SetText(text);
}

inline void SetText(const QPointer<ui::Label>& l, std::string_view text) {
    if (l) l->SetText(text);
}

}  // namespace rollcall
