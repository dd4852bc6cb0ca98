#pragma once
#include <optional>
#include <string>
#include <string_view>

// The save file: named JSON documents in one file ("AllCourses", "Schools_List", ...). Each
// save replaces one document whole and atomically; the others are not touched. Failures (full
// disk, unusable file) are logged by the implementation and reported as false / nullopt; the
// app goes on without the cache. Typed helpers for records: platform/services/SaveFileRecords.h.
class SaveFile {
public:
    virtual ~SaveFile() = default;

    virtual bool Save(std::string_view key, std::string_view json) = 0;
    virtual std::optional<std::string> Load(std::string_view key) = 0;
    virtual bool Exists(std::string_view key) = 0;
    virtual bool Delete(std::string_view key) = 0;   // true also when there was nothing to delete
    // Removes the whole file; the next call starts a fresh, empty one.
    virtual bool DeleteFile() = 0;
};
