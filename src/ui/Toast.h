#pragma once
#include <optional>
#include <string>

#include <QPointer>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"

class PageList;

// How a notice is shown. One call with options stands for the five forms callers know:
//   timed               (message, time = 3, isUpper = false) -> ShowToast(m, ToastOptions::Timed(t, u))
//   flag                (message, isUpper = false)           -> ShowToast(m, ToastOptions().Upper(u))
//   message only        (message)                            -> ShowToast(m)
//   coloured and timed  (message, colour, time = 3, isUpper) -> ShowToast(m, ToastOptions::Timed(t, u).Tint(c))
//   coloured            (message, colour, isUpper = false)   -> ShowToast(m, ToastOptions().Upper(u).Tint(c))
// A message with one number is the timed form: ShowToast(m, ToastOptions::Timed(1.5)).
// (The setters read better than designated initializers, which g++ 12 warns about when a
// field is left out.)
struct ToastOptions {
    double time = 3;                  // seconds until the notice is hidden
    bool isUpper = false;             // the banner at the top, else the toast at the bottom
    std::optional<ui::Color> color;   // tints the banner only

    static ToastOptions Timed(double seconds, bool upper = false) { return ToastOptions().Seconds(seconds).Upper(upper); }
    ToastOptions& Seconds(double seconds) {
        time = seconds;
        return *this;
    }
    ToastOptions& Upper(bool upper = true) {
        isUpper = upper;
        return *this;
    }
    ToastOptions& Tint(const ui::Color& c) {
        color = c;
        return *this;
    }
};

// The main scene's single notice component: a lower panel (the toast) and an upper panel (the
// banner). A new notice never waits: it cancels the pending hide and replaces the text.
class Toast : public Component {
public:
    Ref<Object> ToastPanel;            // shown and hidden as a whole
    QPointer<ui::Label> txtMessage;
    Ref<PageList> screen_Controller;  // the page switcher
    Ref<Object> UpperPanel;            // carries a ColorBG and its background image (its widget)
    QPointer<ui::Label> txtMessage_Upper;
    ui::Color defaultColor = ui::Color32(0, 174, 202, 255);

    void Start() override;

    void ShowToast(std::string message, ToastOptions opts = {});
    // Hides both panels and repaints the shown pages' colour sets; runs as the delayed call
    // that ShowToast schedules.
    void HideToast();

    bool ToastShown() const;
    bool BannerShown() const;
};
