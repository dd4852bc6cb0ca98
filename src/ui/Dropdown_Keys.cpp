/*
 * Holds each option's key beside the dropdown and turns a selected index back into its key, with
 * nullopt or null for what cannot be matched.
 */
#include "ui/Dropdown_Keys.h"

ui::Dropdown* Dropdown_Keys::dropdown() const { return dynamic_cast<ui::Dropdown*>(gameObject()->widget()); }

void Dropdown_Keys::SetOptions(std::vector<DropOptions> options) {
    dropOptions = std::move(options);
    ui::Dropdown* d = dropdown();
    // The entries are stored even without a dropdown, so KeyAt still answers while SelectedKey
    // gives nullopt.
    if (!d) return;
    std::vector<std::string> texts;
    texts.reserve(dropOptions.size());
    for (const DropOptions& o : dropOptions) texts.push_back(o.value);
    d->ClearOptions();
    d->AddOptions(texts);
}

const DropOptions* Dropdown_Keys::At(int index) const {
    if (index < 0 || index >= static_cast<int>(dropOptions.size())) return nullptr;
    return &dropOptions[static_cast<size_t>(index)];
}

std::optional<std::string> Dropdown_Keys::KeyAt(int index) const {
    if (const DropOptions* o = At(index)) return o->key;
    return std::nullopt;
}

std::optional<std::string> Dropdown_Keys::SelectedKey() const {
    const ui::Dropdown* d = dropdown();
    if (!d) return std::nullopt;
    // Both lists are rebuilt together; a reader never takes a key from a list out of step.
    if (d->OptionCount() != static_cast<int>(dropOptions.size())) return std::nullopt;
    // An index of -1 falls outside the list and ends as nullopt.
    return KeyAt(d->Value());
}
