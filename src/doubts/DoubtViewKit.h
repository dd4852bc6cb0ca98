#pragma once
// The pieces both doubts pages are built from: texts, pills, badges, doubt cards and captioned
// lists in a scrolled page.
#include <string_view>

#include "platform/ui/Color.h"

class Object;
class Page;
class QWidget;
namespace ui {
class Button;
class Label;
class ScrollView;
}  // namespace ui

namespace doubtviews {

ui::Label* AddText(Object* parent, const char* name, std::string_view text, int size, const ui::Color& color,
                   bool bold = false);
ui::Button* AddPill(Object* parent, const char* name, std::string_view text, const ui::Color& fill,
                    const ui::Color& textColor, int height = 40);
// Lets taps through to the card's button beneath.
void ClickThrough(QWidget* w);
// The child takes the room its parent's layout has left.
void Grow(Object* parent, QWidget* child);
// A round badge with a number, hidden; `label` receives its text.
Object* AddBadge(Object* parent, const char* name, ui::Label*& label);
// A doubt card with its FastDoubts_Card; the placeholder has the text only and no button.
Object* MakeDoubtCard(Object& parent, bool placeholder);
// A captioned list of cards inside a scrolled page; `captionRow` receives the caption's row.
Object* AddSection(Object* scroll, const char* caption, const char* listName, Object** captionRow = nullptr);
ui::ScrollView* AddScroll(Page& page, const char* name, Object*& object);

}  // namespace doubtviews
