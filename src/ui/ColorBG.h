#pragma once
#include <QPointer>
#include <QWidget>
#include <vector>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Color.h"

// A colour set: colour i belongs to image i. Every page carries one, applied each time the page
// is shown; the toast's banner carries one too.
class ColorBG : public Component {
public:
    std::vector<ui::Color> color;
    // Images, panels, buttons or labels: anything of the UI base that takes a colour.
    std::vector<QPointer<QWidget>> imagesToChangeColor;

    void ChangeColors();
};

// Sets the colour of a UI base widget of any kind that has one; false when it has none.
bool SetWidgetColor(QWidget* widget, const ui::Color& color);
