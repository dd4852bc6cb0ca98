#pragma once
#include <cstddef>
#include <string_view>

namespace json::detail {

// Length of the valid UTF-8 sequence that starts at s[i] (1 for ASCII), 0 when it is not valid
// (stray continuation byte, overlong form, surrogate, above U+10FFFF, cut short).
inline std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char c = at(0);
    if (c < 0x80) return 1;
    const std::size_t left = s.size() - i;
    const auto cont = [&](std::size_t k) { return (at(k) & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF) return left >= 2 && cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (left < 3 || !cont(1) || !cont(2)) return 0;
        if (c == 0xE0 && at(1) < 0xA0) return 0;
        if (c == 0xED && at(1) >= 0xA0) return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (left < 4 || !cont(1) || !cont(2) || !cont(3)) return 0;
        if (c == 0xF0 && at(1) < 0x90) return 0;
        if (c == 0xF4 && at(1) >= 0x90) return 0;
        return 4;
    }
    return 0;
}

// Offset of the first byte that is not valid UTF-8, or s.size() when all of it is.
inline std::size_t FirstInvalidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t n = Utf8SequenceLength(s, i);
        if (n == 0) return i;
        i += n;
    }
    return s.size();
}

}  // namespace json::detail
