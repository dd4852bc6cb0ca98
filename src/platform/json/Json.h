#pragma once
// Reading answers into records and writing records as JSON.
//
// Reading fills a record by key: a key without a field is ignored, a field without a key keeps
// its constructor value, `null` makes a text, nested record or list absent (a number keeps its
// value), duplicate keys: the last one wins, and a `null` item of a list of records is dropped.
// Anything else that does not fit (wrong type, truncated text, trailing garbage, a number out of
// range, invalid UTF-8) fails the whole read: `out` is left as it was and `error` names the key,
// e.g. `at "courseseasons[2].position": expected an integer, found a string`.
//
// Writing is compact, every field in declaration order, absent as null, numbers in the
// shortest form that reads back exactly. JSON has no NaN or infinity, so a non-finite float or
// double is written as the string "NaN", "Infinity" or "-Infinity"; the reader accepts exactly
// those strings for number fields, so such values survive the save file.
#include <string>
#include <string_view>

#include "platform/json/List.h"
#include "platform/json/Reflect.h"
#include "platform/json/Text.h"

namespace json {

namespace detail {
bool ReadRecord(std::string_view text, const RecordInfo& info, void* record, std::string* error);
bool ReadList(std::string_view text, const ListOps& ops, void* list, std::string* error);
void WriteRecord(std::string& out, const RecordInfo& info, const void* record);
void WriteList(std::string& out, const ListOps& ops, const void* list);
}  // namespace detail

// One record from a JSON object.
template <Record T>
bool Read(std::string_view text, T& out, std::string* error = nullptr) {
    T read;
    if (!detail::ReadRecord(text, InfoOf<T>(), &read, error)) return false;
    out = std::move(read);
    return true;
}

// A list from a JSON array (`null` reads as an absent list). T: a record type, Text or a number.
// One record from a JSON object as it was sent: as Read, but a text whose key the object leaves
// out reads as absent, whatever the record's constructor puts there (a message's missing key is
// not the default a record gets for sending).
template <Record T>
bool ReadAsSent(std::string_view text, T& out, std::string* error = nullptr) {
    T read;
    const RecordInfo& info = InfoOf<T>();
    for (const FieldInfo& f : info.fields)
        if (f.kind == Kind::Text) static_cast<Text*>(f.At(&read))->Reset();
    if (!detail::ReadRecord(text, info, &read, error)) return false;
    out = std::move(read);
    return true;
}

template <class T>
bool ReadList(std::string_view text, List<T>& out, std::string* error = nullptr) {
    List<T> read;
    if (!detail::ReadList(text, detail::ListOpsOf<T>::ops, &read, error)) return false;
    out = std::move(read);
    return true;
}

template <Record T>
std::string Write(const T& record) {
    std::string out;
    detail::WriteRecord(out, InfoOf<T>(), &record);
    return out;
}

template <class T>
std::string Write(const List<T>& list) {
    std::string out;
    detail::WriteList(out, detail::ListOpsOf<T>::ops, &list);
    return out;
}

template <Record T>
std::string Write(const Shared<T>& record) {
    return record ? Write(*record) : std::string("null");
}

template <class T>
std::string WriteList(const List<T>& list) {
    return Write(list);
}

}  // namespace json
