/*
 * Builds the typed getters on the virtual Find(). Nothing is converted: an integer read through
 * GetString() gives the default, not its digits.
 */
#include "platform/services/Prefs.h"

std::string Prefs::GetString(std::string_view key, std::string_view def) const {
    const auto v = Find(key);
    if (v) {
        if (const auto* s = std::get_if<std::string>(&*v)) return *s;
    }
    return std::string(def);
}

int Prefs::GetInt(std::string_view key, int def) const {
    const auto v = Find(key);
    if (v) {
        if (const auto* i = std::get_if<int>(&*v)) return *i;
    }
    return def;
}

std::vector<std::string> Prefs::GetStringArray(std::string_view key) const {
    auto v = Find(key);
    if (v) {
        // Find() returned its own copy, so the list can be moved out without touching the store.
        if (auto* a = std::get_if<std::vector<std::string>>(&*v)) return std::move(*a);
    }
    return {};
}
