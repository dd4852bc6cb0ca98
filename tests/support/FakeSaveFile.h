#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/SaveFile.h"

// The save file in memory, for unit tests. `documents` can be read and seeded directly;
// `failWrites` makes every Save/Delete fail as on a full disk (with a log line, like the real one).
class FakeSaveFile final : public SaveFile {
public:
    bool Save(std::string_view key, std::string_view json) override;
    std::optional<std::string> Load(std::string_view key) override;
    bool Exists(std::string_view key) override;
    bool Delete(std::string_view key) override;
    bool DeleteFile() override;

    std::map<std::string, std::string, std::less<>> documents;
    bool failWrites = false;
    int saves = 0;        // successful saves
    int fileDeletes = 0;
};
