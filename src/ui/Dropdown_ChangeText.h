#pragma once
#include <optional>
#include <string>

#include <QPointer>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Label.h"

// Rewrites a percentage such as "150x" as a factor, "1.5x" ("1,5x" where the device writes a
// decimal comma), once when it starts.
class Dropdown_ChangeText : public Component {
public:
    QPointer<ui::Label> textWithValue;
    QPointer<ui::Label> textToShowValue;

    void Start() override;

    // The factor text for a percentage text in the device's culture; nullopt when the text is
    // not a number once its "x" are removed.
    static std::optional<std::string> FactorText(const std::string& percentText);
};
