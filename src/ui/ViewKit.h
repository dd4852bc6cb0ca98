#pragma once
// Small pieces the page builders of several subsystems share: texts, tappable cards, scrolled
// lists, and a widget pinned to a corner of its parent.
#include <QPoint>
#include <QSize>
#include <string_view>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollView.h"

namespace viewkit {

// Where a page's own content goes: the "Content" child of the page's object, or the object itself.
Object* PageContent(const Component& page);

// Gives a child of a layout group (or of a widget with a box layout) the room that is left.
void Stretch(Object* parent, QWidget* child, int factor);

// A plain text under `parent`.
ui::Label* AddText(Object* parent, const char* name, std::string_view text, int size, const ui::Color& color,
                   bool bold = false);

// A rounded button with a centred text.
ui::Button* AddTextButton(Object* parent, const char* name, std::string_view text, const ui::Color& fill,
                          const ui::Color& textColor, int height = 48);

// A column with padding and spacing that takes the room left in `parent`.
Object* AddColumn(Object* parent, const char* name, ui::Padding padding, int spacing);

// A vertical scrolled list without a scroll bar, taking the room left in `parent`.
ui::ScrollView* AddList(Object* parent, const char* name, int spacing, ui::Padding padding = {});

// A veil that dims all of `parent` under a dialog and centres what it holds.
Object* AddShade(Object* parent, const char* name);

// A dialog's card on a shade: a rounded column of a fixed width.
Object* AddDialogCard(Object* shade, const char* name);

// A card: a tappable rounded area whose children's widgets go into a column (or a row) inside
// it, as tall as they need.
ui::Button* MakeCard(Object* card, ui::Padding padding, int spacing, Qt::Orientation orientation = Qt::Vertical);

// Taps go through the widget to the card under it; a label keeps its own colour inside a button.
void PassClicks(QWidget* widget);

// Keeps `child` (taken out of its parent's layout) at this size, its top right corner at
// `offset` from the parent's top centre, whatever size the parent takes.
void PinNearTopCentre(QWidget* child, QSize size, QPoint offset);

// Keeps `overlay` (taken out of its parent's layout) over the whole of its parent, whatever size
// the parent takes; it is seen only while the parent is.
void CoverParent(QWidget* overlay);

}  // namespace viewkit
