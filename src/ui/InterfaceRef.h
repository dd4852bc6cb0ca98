#pragma once
// A weak reference to a component held by an interface it offers: the component is looked up by
// that interface, as any component is found by type, while the reference reads empty. Lets a
// lower folder reach a component of a higher one without knowing its class.
#include "platform/runtime/Runtime.h"

template <class I>
I* LazyInterface(const Component& self, Ref<Component>& ref) {
    if (Component* held = ref.get())
        if (auto* offered = dynamic_cast<I*>(held)) return offered;
    I* found = self.Find<I>(true);
    ref = dynamic_cast<Component*>(found);
    return found;
}
