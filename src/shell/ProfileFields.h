#pragma once
// What the profile pages share: their button height and a captioned field.
#include <string_view>

class Object;
namespace ui {
class TextInput;
}

namespace profileviews {

inline constexpr int kButtonHeight = 50;

// A caption over an input field, in a group of its own (which can be hidden as a whole).
ui::TextInput* AddField(Object* parent, const char* groupName, const char* inputName, std::string_view caption,
                        bool editable);

}  // namespace profileviews
