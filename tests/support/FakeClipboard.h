/*
 * Keeps every copied text in order, with text() giving the latest; it is empty both before any
 * copy and after copying an empty string, so check texts() to tell these apart.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/services/Clipboard.h"

class FakeClipboard final : public Clipboard {
public:
    void SetText(std::string_view text) override { texts_.emplace_back(text); }
    const std::vector<std::string>& texts() const { return texts_; }
    std::string text() const { return texts_.empty() ? std::string() : texts_.back(); }

private:
    std::vector<std::string> texts_;
};
