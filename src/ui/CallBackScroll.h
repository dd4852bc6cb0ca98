#pragma once
#include <QPointer>
#include <QPointF>
#include <vector>

#include "platform/runtime/Runtime.h"
#include "platform/ui/ScrollView.h"

// Watches which way a scroll view moves while it is enabled. Nothing reads the flags yet.
class CallBackScroll final : public Component {
public:
    QPointer<ui::ScrollView> scrollRect;
    float lastValue = 0;
    bool scrollDown = false;
    bool scrollUp = false;
    // Scene settings kept for a header fade that this component does not do.
    Ref<Object> Header;
    std::vector<Ref<Object>> ObjsFade;
    float fadeIn = 0.5f;
    float fadeOut = 0.5f;
    bool nor = false;
    float timeFade = 1;
    Ref<Object> ContentReference;

    void OnEnable() override;
    void OnDisable() override;
    void scrollRectCallBack(QPointF position);

private:
    QPointer<ui::ScrollView> listening_;
    int listener_ = 0;
};
