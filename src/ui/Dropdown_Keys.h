#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Dropdown.h"

// The hidden key and the shown value of one dropdown option.
struct DropOptions {
    std::string key;
    std::string value;
};

// Keys behind a dropdown's options, kept on the dropdown's object: entry i describes option i,
// so the list and the dropdown's options have the same length and order.
class Dropdown_Keys : public Component {
public:
    std::vector<DropOptions> dropOptions;

    // The dropdown on the same object (null when the object's widget is not one).
    ui::Dropdown* dropdown() const;

    // Clears the dropdown's options and dropOptions together, then adds one option per entry,
    // in order, with its value as the text. The selection goes to the first option (none when
    // empty), without notifying.
    void SetOptions(std::vector<DropOptions> options);

    // The entry of option `index`; null outside the list, so an empty dropdown (index -1) is
    // never read.
    const DropOptions* At(int index) const;
    std::optional<std::string> KeyAt(int index) const;
    // The key of the dropdown's selected option.
    std::optional<std::string> SelectedKey() const;
};
