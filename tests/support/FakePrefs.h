#pragma once
#include <map>
#include <string>

#include "platform/services/Prefs.h"

// The preferences store in memory. Save() is counted and takes a snapshot of what a real store
// would have made durable; Restart() brings back only that, as after the app was killed.
class FakePrefs final : public Prefs {
public:
    using Map = std::map<std::string, PrefValue, std::less<>>;

    void DeleteKey(std::string_view key) override;
    void DeleteAll() override { values_.clear(); }
    void Save() override;
    std::optional<PrefValue> Find(std::string_view key) const override;
    void Put(std::string_view key, PrefValue value) override;

    int saveCount() const { return saves_; }
    const Map& values() const { return values_; }
    const Map& saved() const { return saved_; }   // as of the last Save()
    bool SavedHas(std::string_view key) const { return saved_.find(key) != saved_.end(); }
    void Restart() { values_ = saved_; }

private:
    Map values_;
    Map saved_;
    int saves_ = 0;
};
