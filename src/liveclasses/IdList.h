#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/json/List.h"

// Student ids in the order they were added, each at most once, with a hash index beside them:
// adding, removing and looking up cost the same for a class of 30 or of 6 000. The order is kept
// because the lists are posted as they stand.
class IdList {
public:
    bool Contains(std::string_view id) const { return at_.find(std::string(id)) != at_.end(); }
    // False when the id was already there.
    bool Add(std::string_view id);
    // False when the id was not there.
    bool Remove(std::string_view id);
    void Clear();
    size_t size() const { return at_.size(); }
    bool empty() const { return at_.empty(); }
    // The ids in order.
    std::vector<std::string> Items() const;
    // The ids in order, as the records and the list adapters take them.
    const List<Text>& View() const;

private:
    void Compact() const;

    mutable std::vector<std::optional<std::string>> slots_;  // removed ids leave a hole
    mutable std::unordered_map<std::string, size_t> at_;     // id -> slot
    mutable List<Text> view_ = List<Text>::Empty();
    mutable bool viewStale_ = false;
};
