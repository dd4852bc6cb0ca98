#pragma once
// Records in the save file, written and read with the JSON layer.
//
//   SaveList(saveFile, "AllCourses", courses);
//   List<Getdata_db::AllCourses> cached;
//   if (LoadList(saveFile, "AllCourses", cached)) ...
#include <string>
#include <string_view>

#include "platform/json/Json.h"
#include "platform/services/Log.h"
#include "platform/services/SaveFile.h"

namespace savefile_detail {
inline void LogUnreadable(std::string_view key, const std::string& error) {
    Log("SaveFile: document \"" + std::string(key) + "\" is unreadable, ignored: " + error);
}
}  // namespace savefile_detail

template <json::Record T>
bool SaveRecord(SaveFile& file, std::string_view key, const T& record) {
    return file.Save(key, json::Write(record));
}

template <class T>
bool SaveList(SaveFile& file, std::string_view key, const List<T>& list) {
    return file.Save(key, json::Write(list));
}

// False when the document is missing or unreadable (logged); `out` is then left as it was.
template <json::Record T>
bool LoadRecord(SaveFile& file, std::string_view key, T& out) {
    const auto text = file.Load(key);
    if (!text) return false;
    std::string error;
    if (json::Read(*text, out, &error)) return true;
    savefile_detail::LogUnreadable(key, error);
    return false;
}

template <class T>
bool LoadList(SaveFile& file, std::string_view key, List<T>& out) {
    const auto text = file.Load(key);
    if (!text) return false;
    std::string error;
    if (json::ReadList(*text, out, &error)) return true;
    savefile_detail::LogUnreadable(key, error);
    return false;
}
