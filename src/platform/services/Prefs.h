#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A value in the preferences store: a text, an integer or a list of texts.
using PrefValue = std::variant<std::string, int, std::vector<std::string>>;

// The key-value preferences store. Writes are visible to reads at once; Save() makes them
// durable. Reading a key of another type than asked gives the default, as a missing key does.
class Prefs {
public:
    virtual ~Prefs() = default;

    std::string GetString(std::string_view key, std::string_view def = "") const;
    int GetInt(std::string_view key, int def = 0) const;
    std::vector<std::string> GetStringArray(std::string_view key) const;  // empty when missing
    void SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }
    void SetInt(std::string_view key, int value) { Put(key, value); }
    void SetStringArray(std::string_view key, std::vector<std::string> values) { Put(key, std::move(values)); }

    bool HasKey(std::string_view key) const { return Find(key).has_value(); }
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    virtual void Save() = 0;

    // The stored value of any type.
    virtual std::optional<PrefValue> Find(std::string_view key) const = 0;
    virtual void Put(std::string_view key, PrefValue value) = 0;
};
