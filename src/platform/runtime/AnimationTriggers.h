#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"

// The animation state of an object: named triggers and flags. There are no animation clips
// here; the component records what was asked, in order, for the object's looks to follow.
class AnimationTriggers final : public Component {
public:
    void SetTrigger(const std::string& name) { triggers.push_back(name); }
    void SetBool(const std::string& name, bool value) { flags[name] = value; }
    bool GetBool(const std::string& name) const {
        auto it = flags.find(name);
        return it != flags.end() && it->second;
    }

    std::vector<std::string> triggers;   // every trigger set, oldest first
    std::map<std::string, bool> flags;
};
