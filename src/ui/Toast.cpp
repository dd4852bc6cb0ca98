#include "ui/Toast.h"

#include "ui/ColorBG.h"
#include "ui/PageList.h"

namespace {
void SetText(const QPointer<ui::Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}
}  // namespace

void Toast::Start() { Lazy(screen_Controller, true); }

bool Toast::ToastShown() const { return ToastPanel && ToastPanel->activeSelf(); }
bool Toast::BannerShown() const { return UpperPanel && UpperPanel->activeSelf(); }

void Toast::ShowToast(std::string message, ToastOptions opts) {
    CancelInvoke(&Toast::HideToast);

    if (opts.isUpper) {
        if (Object* upper = UpperPanel.get()) {
            // A notice without colour shows the banner's resting colour, not the last colour
            // that an earlier notice left in the banner's colour set.
            const ui::Color tint = opts.color.value_or(defaultColor);
            if (auto* set = upper->GetComponent<ColorBG>()) {
                if (set->color.empty()) set->color.push_back(tint);
                else set->color[0] = tint;
                set->ChangeColors();
            }
            SetWidgetColor(upper->widget(), tint);
            upper->SetActive(true);
        }
        SetText(txtMessage_Upper, message);
    } else {
        if (Object* lower = ToastPanel.get()) lower->SetActive(true);
        SetText(txtMessage, message);
    }

    Invoke(&Toast::HideToast, opts.time > 0 ? opts.time : 0);
}

void Toast::HideToast() {
    if (Object* lower = ToastPanel.get()) lower->SetActive(false);
    SetText(txtMessage, "");

    if (Object* upper = UpperPanel.get()) {
        upper->SetActive(false);
        SetWidgetColor(upper->widget(), defaultColor);
    }
    SetText(txtMessage_Upper, "");

    // The banner's colour set may have painted over page colours; give the shown pages theirs.
    if (PageList* pages = Lazy(screen_Controller, true)) {
        for (Object* page : pages->CurrentPageObjects()) {
            if (!page || !page->layerEnabled()) continue;
            if (auto* set = page->GetComponent<ColorBG>()) set->ChangeColors();
        }
    }
}
