/*
 * Builds the row of two buttons with which a page offers a choice between two sides. AddSwitchRow
 * creates the empty row, and AddSwitchButtons fills it and colours the selected side once, at
 * creation.
 */
#include "shell/SwitchRow.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Style.h"
#include "ui/ViewKit.h"

namespace palette = ui::palette;

// A null page is in no list, so an unset page role gives false.
bool InCurrentList(const Screen_Controller& sc, const Page* page) {
    const auto& pages = sc.CurrentPages();
    return page && std::find(pages.begin(), pages.end(), page) != pages.end();
}

Object* AddSwitchRow(Page& page, const char* name) {
    Object* content = viewkit::PageContent(page);
    Object* row = content->CreateChild(name);
    // The row goes directly below the user header when there is one, else to the top.
    row->SetSiblingIndex(content->Child("UserHeader") ? 1 : 0);
    auto* layout = row->SetWidget(new ui::HorizontalLayout);
    layout->SetPadding({20, 20, 8, 2});
    layout->SetSpacing(8);
    return row;
}

void AddSwitchButtons(Object& row, const SwitchSide (&sides)[2], int selected, std::function<void(int)> onPress) {
    // Null when the row carries another widget; the buttons are then made without a stretch
    // factor.
    auto* layout = dynamic_cast<ui::HorizontalLayout*>(row.widget());
    for (int side = 0; side < 2; ++side) {
        auto* button = row.CreateChild(sides[side].object)->SetWidget(new ui::Button(sides[side].caption));
        button->SetColor(side == selected ? palette::Accent : palette::FieldBackground);
        button->SetTextColor(side == selected ? palette::TextOnAccent : palette::Text);
        button->SetFontSize(ui::text_size::Small);
        button->SetBold(true);
        button->SetCornerRadius(18);
        button->setCursor(Qt::PointingHandCursor);
        ui::SetPreferredHeight(button, 36);
        if (layout) layout->BoxLayout()->setStretchFactor(button, 1);
        // Each listener keeps its own copy of onPress and its side, 0 or 1; pressing the selected
        // side calls it too.
        button->SetListener([onPress, side] { onPress(side); });
    }
}
