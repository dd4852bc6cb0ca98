#pragma once
#include <compare>
#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

// A text field of a record: a string that may be absent. Absent is neither "" nor " ": the back
// end sends `null` or leaves a key out, and a test such as "when the answer has `schools`"
// must tell the two apart. Code that only cares about content uses IsNullOrEmpty() or Str().
class Text {
public:
    Text() = default;                         // absent
    Text(std::nullopt_t) {}                   // absent
    Text(const char* s) {                     // a null pointer reads as absent
        if (s) value_.emplace(s);
    }
    Text(std::string s) : value_(std::move(s)) {}
    Text(std::string_view s) : value_(std::in_place, s) {}

    bool HasValue() const { return value_.has_value(); }
    bool IsAbsent() const { return !value_.has_value(); }
    bool has_value() const { return value_.has_value(); }

    // The content, or "" when absent.
    const std::string& Str() const { return value_ ? *value_ : EmptyString(); }
    const char* c_str() const { return Str().c_str(); }
    std::size_t size() const { return value_ ? value_->size() : 0; }
    bool empty() const { return !value_ || value_->empty(); }

    // The content for writing; an absent text becomes "" first.
    std::string& Mutable() {
        if (!value_) value_.emplace();
        return *value_;
    }
    void Assign(std::string_view s) {
        if (value_) value_->assign(s);
        else value_.emplace(s);
    }
    void Reset() { value_.reset(); }
    const std::optional<std::string>& Optional() const { return value_; }

    friend bool operator==(const Text& a, const Text& b) = default;
    friend auto operator<=>(const Text& a, const Text& b) = default;
    // Absent equals no string at all, not even "".
    friend bool operator==(const Text& a, std::string_view b) { return a.value_ && *a.value_ == b; }
    friend bool operator==(const Text& a, const std::string& b) { return a.value_ && *a.value_ == b; }
    friend bool operator==(const Text& a, const char* b) { return b ? a == std::string_view(b) : a.IsAbsent(); }

    friend std::ostream& operator<<(std::ostream& os, const Text& t) {
        if (!t.value_) return os << "<absent>";
        return os << '"' << *t.value_ << '"';
    }

private:
    static const std::string& EmptyString() {
        static const std::string empty;
        return empty;
    }
    std::optional<std::string> value_;
};

// "Empty or absent": the emptiness test that every caller of a record means.
inline bool IsNullOrEmpty(const Text& t) { return t.empty(); }
inline bool IsNullOrEmpty(const std::string& s) { return s.empty(); }
inline bool IsNullOrEmpty(std::string_view s) { return s.empty(); }
inline bool IsNullOrEmpty(const char* s) { return !s || !*s; }

template <>
struct std::hash<Text> {
    std::size_t operator()(const Text& t) const noexcept {
        return t.HasValue() ? std::hash<std::string>{}(t.Str()) : 0x9e3779b9u;
    }
};
