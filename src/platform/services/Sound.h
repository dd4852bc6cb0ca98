#pragma once
#include <string_view>

class Sound {
public:
    virtual ~Sound() = default;
    // Plays a short sound of the app's by name, once, over whatever else plays.
    virtual void PlayOneShot(std::string_view name) = 0;
};
