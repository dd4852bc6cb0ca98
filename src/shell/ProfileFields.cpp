/*
 * Builds a captioned input as a small subtree of scene objects: a group with a vertical layout,
 * holding the caption first and the input after it.
 */
#include "shell/ProfileFields.h"

#include "platform/runtime/Runtime.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Style.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/VerticalLayout.h"
#include "ui/ViewKit.h"

namespace profileviews {

ui::TextInput* AddField(Object* parent, const char* groupName, const char* inputName, std::string_view caption,
                        bool editable) {
    // The group is the parent of the returned input, so a caller can reach the whole field,
    // caption included, from that input.
    Object* group = parent->CreateChild(groupName);
    auto* layout = group->SetWidget(new ui::VerticalLayout);
    layout->SetSpacing(5);
    viewkit::AddText(group, "Caption", caption, ui::text_size::Small, ui::palette::TextMuted);
    auto* input = group->CreateChild(inputName)->SetWidget(new ui::TextInput);
    ui::SetPreferredHeight(input, 40);
    input->SetInteractable(editable);
    return input;
}

}  // namespace profileviews
