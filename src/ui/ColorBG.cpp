#include "ui/ColorBG.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"

bool SetWidgetColor(QWidget* widget, const ui::Color& c) {
    if (auto* image = dynamic_cast<ui::Image*>(widget)) image->SetColor(c);
    else if (auto* button = dynamic_cast<ui::Button*>(widget)) button->SetColor(c);
    else if (auto* panel = dynamic_cast<ui::Panel*>(widget)) panel->SetColor(c);
    else if (auto* label = dynamic_cast<ui::Label*>(widget)) label->SetColor(c);
    else return false;
    return true;
}

void ColorBG::ChangeColors() {
    // The scene gives at least as many colours as images; extra colours are unused, and a
    // missing colour leaves its image as it is.
    const size_t n = std::min(color.size(), imagesToChangeColor.size());
    for (size_t i = 0; i < n; ++i)
        if (QWidget* w = imagesToChangeColor[i].data()) SetWidgetColor(w, color[i]);
}
