#pragma once
#include <QPointer>

#include "platform/runtime/Runtime.h"
#include "platform/ui/ScrollView.h"

// Holds a scroll view for the scene; no behaviour.
class ClassicSRIA_ApplyScrollRect final : public Component {
public:
    QPointer<ui::ScrollView> myScrollRect;
};
