#pragma once
#include <string>
#include <string_view>

// A stored video time ("mm:ss" or "hh:mm:ss") split into its parts in milliseconds. Any other
// number of parts (the blank " " of a video never watched, an empty text) gives zero parts;
// a part that is not a number counts as 0.
struct VideoTimeParts {
    float hours = 0, minutes = 0, seconds = 0;
    float Total() const { return hours + minutes + seconds; }
};
VideoTimeParts SplitVideoTime(std::string_view time);

// A position in milliseconds as "hh:mm:ss", each part at least two digits; the hour part wraps
// at 24 as a clock's does.
std::string VideoTimeText(double positionMs);
