/*
 * A write interface for the clipboard; it has no read method.
 */
#pragma once
#include <string_view>

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void SetText(std::string_view text) = 0;  // UTF-8
};
