#pragma once
#include "platform/runtime/Runtime.h"

namespace ui {

// The first widget of type W on an object or below it, depth first in child order; inactive
// children count too (a template's parts may start hidden).
template <class W>
W* FirstWidgetIn(Object* o) {
    if (!o) return nullptr;
    if (auto* w = o->widgetAs<W>()) return w;
    for (Object* c : o->children())
        if (W* w = FirstWidgetIn<W>(c)) return w;
    return nullptr;
}

}  // namespace ui
