/*
 * Changes touch only the live values; Save replaces the whole snapshot with them, so deleted keys
 * disappear from it too.
 */
#include "support/FakePrefs.h"

void FakePrefs::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void FakePrefs::Save() {
    ++saves_;
    saved_ = values_;
}

std::optional<PrefValue> FakePrefs::Find(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void FakePrefs::Put(std::string_view key, PrefValue value) { values_.insert_or_assign(std::string(key), std::move(value)); }
