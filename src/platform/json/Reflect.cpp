/*
 * Builds the lookup tables of a record type from its field list, and compares two records by
 * content. The constructor does all the table work: ready-made key prefixes for output, a padded
 * copy of the names, and a small hash table that maps a key to its field. Equal, EqualValue and
 * EqualList call one another to follow nested records and lists, and stop at the first difference.
 */
#include "platform/json/Reflect.h"

#include <cmath>

namespace json {

// The parameter fields_ is moved from here, so the body must read the member fields. Fields id and
// name get the prefixes "id": and ,"name":.
RecordInfo::RecordInfo(std::string_view name_, std::vector<FieldInfo> fields_, void* (*get)(const void*),
                       void* (*make)(void*), void (*reset)(void*))
    : name(name_), fields(std::move(fields_)), sharedGet(get), sharedMake(make), sharedReset(reset) {
    // Field names are identifiers: nothing in them needs escaping.
    for (std::size_t i = 0; i < fields.size(); ++i)
        keyPrefixes.push_back((i ? ",\"" : "\"") + std::string(fields[i].name) + "\":");
    for (const auto& f : fields) {
        nameStarts_.push_back(static_cast<std::uint32_t>(namesBlob_.size()));
        namesBlob_.append(f.name);
        // Eight zero bytes after each name let an eight-byte load from any position in it stay
        // inside the blob; names id and title would start at 0 and 10.
        namesBlob_.append(8, '\0');
    }
    // Look for a collision-free hash of (length, first, middle, last character) so that a key
    // costs one probe and one compare. Field counts are small, so the search is quick.
    const std::size_t n = fields.size();
    // Slots hold the field index plus one in a byte, with 0 for empty, so the count must stay
    // below 256. On this path the single slot stays empty.
    if (n == 0 || n > 250) {
        slots_.assign(1, 0);
        slotMask_ = 0;
        return;
    }
    static constexpr unsigned kMuls[] = {1, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61};
    std::vector<std::uint8_t> table;
    for (std::size_t size = 8; size <= 4096; size *= 2) {
        // At most half the slots get filled: five fields skip size 8 and start at 16.
        if (size < 2 * n) continue;
        for (unsigned a : kMuls) {
            for (unsigned b : kMuls) {
                for (unsigned c : kMuls) {
                    // Hash depends on these members, so they must be set before it runs, and the
                    // triple that succeeds has to stay in them to match the stored table.
                    mulLen_ = a;
                    mulFirst_ = b;
                    mulMid_ = c;
                    table.assign(size, 0);
                    bool ok = true;
                    for (std::size_t i = 0; i < n && ok; ++i) {
                        const auto& key = fields[i].name;
                        if (key.empty()) continue;
                        auto& slot = table[Hash(key.data(), key.size()) & (size - 1)];
                        if (slot != 0) ok = false;
                        else slot = static_cast<std::uint8_t>(i + 1);
                    }
                    if (ok) {
                        slots_ = std::move(table);
                        slotMask_ = static_cast<unsigned>(size - 1);
                        perfect_ = true;
                        return;
                    }
                }
            }
        }
    }
    // Only with repeated names: keep a best-effort table and fall back to a scan.
    mulLen_ = mulFirst_ = mulMid_ = 1;
    slots_.assign(64, 0);
    slotMask_ = 63;
    for (std::size_t i = 0; i < n; ++i) {
        const auto& key = fields[i].name;
        if (key.empty()) continue;
        auto& slot = slots_[Hash(key.data(), key.size()) & slotMask_];
        // The first field to claim a slot keeps it, so a slot may hold a different field from the
        // one a key names.
        if (slot == 0) slot = static_cast<std::uint8_t>(i + 1);
    }
}

int RecordInfo::FindSlow(const char* key, std::size_t len) const {
    const std::string_view k(key, len);
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name == k) return static_cast<int>(i);
    return -1;
}

namespace detail {
namespace {

template <class F>
bool SameNumber(F a, F b) {
    // NaN matches NaN; otherwise a record holding one would differ from its own copy.
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool EqualValue(Kind kind, const RecordInfo& (*record)(), const ListOps* list, const void* a, const void* b);

bool EqualList(const ListOps& ops, const void* a, const void* b) {
    // Equal sizes alone would not tell an absent list from an empty one.
    if (ops.present(a) != ops.present(b)) return false;
    const std::size_t n = ops.size(a);
    if (n != ops.size(b)) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const void* x = ops.at(a, i);
        const void* y = ops.at(b, i);
        if (ops.elem == Kind::Record) {
            if (x == y) continue;
            if (!x || !y || !Equal(ops.record(), x, y)) return false;
        } else if (!EqualValue(ops.elem, nullptr, nullptr, x, y)) {
            return false;
        }
    }
    return true;
}

bool EqualValue(Kind kind, const RecordInfo& (*record)(), const ListOps* list, const void* a, const void* b) {
    switch (kind) {
        case Kind::Text: return *static_cast<const Text*>(a) == *static_cast<const Text*>(b);
        case Kind::Bool: return *static_cast<const bool*>(a) == *static_cast<const bool*>(b);
        case Kind::Int: return *static_cast<const std::int32_t*>(a) == *static_cast<const std::int32_t*>(b);
        case Kind::Long: return *static_cast<const std::int64_t*>(a) == *static_cast<const std::int64_t*>(b);
        case Kind::Float: return SameNumber(*static_cast<const float*>(a), *static_cast<const float*>(b));
        case Kind::Double: return SameNumber(*static_cast<const double*>(a), *static_cast<const double*>(b));
        case Kind::Record: {
            const RecordInfo& info = record();
            const void* x = info.sharedGet(a);
            const void* y = info.sharedGet(b);
            if (x == y) return true;
            return x && y && Equal(info, x, y);
        }
        case Kind::List: return EqualList(*list, a, b);
    }
    return false;
}

}  // namespace

// Unless they are identical, both pointers must be non-null records of info's type; the callers
// above rule out a lone null first.
bool Equal(const RecordInfo& info, const void* a, const void* b) {
    if (a == b) return true;
    for (const auto& f : info.fields)
        if (!EqualValue(f.kind, f.record, f.list, f.At(a), f.At(b))) return false;
    return true;
}

}  // namespace detail
}  // namespace json
