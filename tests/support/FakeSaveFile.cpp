/*
 * Keeps JSON documents in a map by key, storing the text as given without parsing it.
 */
#include "support/FakeSaveFile.h"

#include "platform/services/Log.h"

bool FakeSaveFile::Save(std::string_view key, std::string_view json) {
    // A failed save leaves the earlier document and the counter as they were.
    if (failWrites) {
        Log("SaveFile: saving \"" + std::string(key) + "\" failed: disk full (fake)");
        return false;
    }
    documents.insert_or_assign(std::string(key), std::string(json));
    ++saves;
    return true;
}

std::optional<std::string> FakeSaveFile::Load(std::string_view key) {
    const auto it = documents.find(key);
    // A missing key gives nullopt, which differs from a stored empty string.
    if (it == documents.end()) return std::nullopt;
    return it->second;
}

bool FakeSaveFile::Exists(std::string_view key) { return documents.find(key) != documents.end(); }

bool FakeSaveFile::Delete(std::string_view key) {
    if (failWrites) {
        Log("SaveFile: deleting \"" + std::string(key) + "\" failed: disk full (fake)");
        return false;
    }
    const auto it = documents.find(key);
    if (it != documents.end()) documents.erase(it);
    // Deleting a key that is not there also succeeds.
    return true;
}

bool FakeSaveFile::DeleteFile() {
    documents.clear();
    ++fileDeletes;
    return true;
}
