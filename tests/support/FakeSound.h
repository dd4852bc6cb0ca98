/*
 * Records the names of requested sounds in call order, repeats included, and plays nothing.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/services/Sound.h"

class FakeSound final : public Sound {
public:
    void PlayOneShot(std::string_view name) override { played_.emplace_back(name); }
    const std::vector<std::string>& played() const { return played_; }

private:
    std::vector<std::string> played_;
};
