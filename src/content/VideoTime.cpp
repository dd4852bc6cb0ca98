/*
 * Converts between stored time texts and milliseconds. SplitVideoTime cuts a text at its colons
 * and scales each part, with Number turning unreadable parts into 0; VideoTimeText goes the other
 * way and drops the fraction of a second.
 */
#include "content/VideoTime.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
float Number(std::string_view part) {
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    float value = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The whole part must be a number, so "12a" gives 0 and not 12. The finite test is needed
    // because from_chars also accepts "inf" and "nan".
    if (ec != std::errc() || end != part.data() + part.size() || !std::isfinite(value)) return 0;
    return value;
}
}  // namespace

VideoTimeParts SplitVideoTime(std::string_view time) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    for (size_t at; (at = time.find(':', from)) != std::string_view::npos; from = at + 1)
        parts.push_back(time.substr(from, at - from));
    // The text after the last colon, or the whole text when there is none, so there is at least
    // one part.
    parts.push_back(time.substr(from));
    VideoTimeParts out;
    if (parts.size() == 2) {
        // "02:30" gives 120000 and 30000, a total of 150000.
        out.minutes = Number(parts[0]) * 1000 * 60;
        out.seconds = Number(parts[1]) * 1000;
    } else if (parts.size() == 3) {
        out.hours = Number(parts[0]) * 1000 * 60 * 60;
        out.minutes = Number(parts[1]) * 1000 * 60;
        out.seconds = Number(parts[2]) * 1000;
    }
    return out;
}

std::string VideoTimeText(double positionMs) {
    // Must precede the cast below, which is undefined for NaN or infinity.
    if (!std::isfinite(positionMs) || positionMs < 0) positionMs = 0;
    const long long total = static_cast<long long>(positionMs / 1000.0);
    // 3725000 ms is 3725 s, shown as 01:02:05; 90000 s is 25 hours and shows as 01:00:00.
    const long long h = (total / 3600) % 24, m = (total / 60) % 60, s = total % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", h, m, s);
    return text;
}
