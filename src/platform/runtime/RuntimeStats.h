#pragma once
// Counts of the runtime's own work since the program started, for checks that a settled screen
// schedules nothing: delayed calls scheduled and components woken into the frame loop.
#include <map>
#include <string>

namespace runtime_stats {
struct Counts {
    long invokesScheduled = 0;
    long updatesWoken = 0;
    std::map<const char*, long> invokesByType;  // by the scheduling component's type (typeid name)
};
const Counts& Current();
Counts& Mutable();  // the runtime's own bookkeeping
// A readable type name for a key of invokesByType.
std::string TypeName(const char* mangled);
}  // namespace runtime_stats
