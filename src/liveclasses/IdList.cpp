/*
 * Keeps ids in slots in insertion order, with a map from id to slot for lookup. Removal empties a
 * slot and marks the record view stale, and View rebuilds it on the next call.
 */
#include "liveclasses/IdList.h"

bool IdList::Add(std::string_view id) {
    std::string key(id);
    if (at_.find(key) != at_.end()) return false;
    at_.emplace(key, slots_.size());
    slots_.emplace_back(std::move(key));
    // A stale view is left alone, since its rebuild will pick up the new id from the slots.
    if (!viewStale_) view_.Items().emplace_back(std::string(id));
    return true;
}

bool IdList::Remove(std::string_view id) {
    const auto it = at_.find(std::string(id));
    if (it == at_.end()) return false;
    slots_[it->second].reset();
    at_.erase(it);
    viewStale_ = true;
    // Holes are squeezed out once they outnumber the ids.
    if (slots_.size() > 32 && slots_.size() > 2 * at_.size()) Compact();
    return true;
}

void IdList::Clear() {
    slots_.clear();
    at_.clear();
    view_ = List<Text>::Empty();
    viewStale_ = false;
}

// Moves ids towards the front without changing their order, so a current view stays correct. Each
// move must update the map.
void IdList::Compact() const {
    size_t out = 0;
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i]) continue;
        if (out != i) slots_[out] = std::move(slots_[i]);
        at_[*slots_[out]] = out;
        ++out;
    }
    slots_.resize(out);
}

std::vector<std::string> IdList::Items() const {
    std::vector<std::string> out;
    out.reserve(at_.size());
    for (const auto& s : slots_)
        if (s) out.push_back(*s);
    return out;
}

const List<Text>& IdList::View() const {
    if (viewStale_) {
        auto& items = view_.Items();
        items.clear();
        items.reserve(at_.size());
        for (const auto& s : slots_)
            if (s) items.emplace_back(*s);
        viewStale_ = false;
    }
    return view_;
}
