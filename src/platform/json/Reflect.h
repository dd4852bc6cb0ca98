#pragma once
// Record reflection: one declaration per record lists its fields once, and the reader, the
// writer and deep equality all walk that table.
//
//   struct DeviceUser { Text deviceid; int count = 0; };
//   JSON_RECORD(DeviceUser, deviceid, count)       // at namespace scope, after the struct
//
// Field types: Text, bool, int (32-bit), std::int64_t, float, double, Shared<R> (a nested
// record, absent when null), List<X> of any of those or of records. R must itself be declared
// with JSON_RECORD. The macro also gives the record a deep operator==.
//
// The table is type-erased so that the simdjson reader lives in one source file: each field
// carries its kind and an accessor, and lists and nested records carry small operation tables.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/json/List.h"
#include "platform/json/Text.h"

namespace json {

enum class Kind : std::uint8_t { Text, Bool, Int, Long, Float, Double, Record, List };

struct RecordInfo;

// Operations on a List<X> field, X given by `elem`. Element pointers are the X itself for
// values and the record (R*, possibly null) for lists of records.
struct ListOps {
    Kind elem;
    const RecordInfo& (*record)();  // element record type; null for values
    bool (*present)(const void* list);
    void (*reset)(void* list);       // absent
    void (*makeEmpty)(void* list);   // present, no items
    void (*reserve)(void* list, std::size_t n);
    std::size_t (*size)(const void* list);
    const void* (*at)(const void* list, std::size_t i);
    void* (*append)(void* list);     // a default item (a new record for records)
};

struct FieldInfo {
    std::string_view name;
    Kind kind;
    void* (*at)(void* record);          // the field's storage inside the record
    const RecordInfo& (*record)();      // Kind::Record: the nested type
    const ListOps* list;                // Kind::List
    std::size_t offset = 0;             // of the field in the record: `at` without a call

    void* At(void* record) const { return static_cast<char*>(record) + offset; }
    const void* At(const void* record) const { return static_cast<const char*>(record) + offset; }
};

struct RecordInfo {
    RecordInfo(std::string_view name, std::vector<FieldInfo> fields, void* (*get)(const void*),
               void* (*make)(void*), void (*reset)(void*));

    std::string_view name;
    std::vector<FieldInfo> fields;
    std::vector<std::string> keyPrefixes;  // `"name":`, with a comma before all but the first

    // On a Shared<R> slot of this record type.
    void* (*sharedGet)(const void* slot);  // R* or null
    void* (*sharedMake)(void* slot);       // slot = a new R; returns it
    void (*sharedReset)(void* slot);

    // Field index for a key, -1 when the record has no such field. `hint` is the field
    // expected next (answers usually list keys in declaration order); it is tried first.
    // The key must be followed by at least 8 readable bytes (the reader's input is padded).
    int Find(const char* key, std::size_t len, std::size_t hint) const {
        if (hint < fields.size() && fields[hint].name.size() == len && Same(PaddedName(hint), key, len))
            return static_cast<int>(hint);
        if (len == 0) return -1;
        const unsigned h = Hash(key, len);
        const int i = static_cast<int>(slots_[h & slotMask_]) - 1;
        if (i < 0) return -1;
        const auto u = static_cast<std::size_t>(i);
        if (fields[u].name.size() == len && Same(PaddedName(u), key, len)) return i;
        if (!perfect_) return FindSlow(key, len);
        return -1;
    }

private:
    // Eight bytes at a time, the last word masked: both sides have room to read past the end.
    static bool Same(const char* a, const char* b, std::size_t n) {
        std::uint64_t x, y;
        for (; n >= 8; n -= 8, a += 8, b += 8) {
            std::memcpy(&x, a, 8);
            std::memcpy(&y, b, 8);
            if (x != y) return false;
        }
        if (n == 0) return true;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        return ((x ^ y) & (~std::uint64_t{0} >> (64 - 8 * n))) == 0;
    }
    unsigned Hash(const char* key, std::size_t len) const {
        const auto first = static_cast<unsigned char>(key[0]);
        const auto last = static_cast<unsigned char>(key[len - 1]);
        const auto mid = static_cast<unsigned char>(key[len / 2]);
        return static_cast<unsigned>(len) * mulLen_ + first * mulFirst_ + mid * mulMid_ + last;
    }
    int FindSlow(const char* key, std::size_t len) const;

    const char* PaddedName(std::size_t i) const { return namesBlob_.data() + nameStarts_[i]; }
    std::string namesBlob_;                 // every name followed by 8 zero bytes
    std::vector<std::uint32_t> nameStarts_;
    std::vector<std::uint8_t> slots_;  // field index + 1; 0 = none
    unsigned slotMask_ = 0;
    unsigned mulLen_ = 1, mulFirst_ = 1, mulMid_ = 1;
    bool perfect_ = false;
};

namespace detail {

template <class T>
concept HasRecordInfo = requires(const T* p) {
    { JsonRecordInfo(p) } -> std::same_as<const RecordInfo&>;
};

}  // namespace detail

// True for types declared with JSON_RECORD.
template <class T>
concept Record = detail::HasRecordInfo<T>;

template <Record T>
const RecordInfo& InfoOf() {
    return JsonRecordInfo(static_cast<const T*>(nullptr));
}

namespace detail {

template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {
    using type = T;
};
template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<List<T>> : std::true_type {
    using type = T;
};

template <class T>
constexpr Kind KindOf() {
    if constexpr (std::is_same_v<T, Text>) return Kind::Text;
    else if constexpr (std::is_same_v<T, bool>) return Kind::Bool;
    else if constexpr (std::is_same_v<T, std::int32_t>) return Kind::Int;
    else if constexpr (std::is_same_v<T, std::int64_t>) return Kind::Long;
    else if constexpr (std::is_same_v<T, float>) return Kind::Float;
    else if constexpr (std::is_same_v<T, double>) return Kind::Double;
    else if constexpr (IsShared<T>::value) {
        static_assert(Record<typename IsShared<T>::type>, "a nested record needs its own JSON_RECORD, declared first");
        return Kind::Record;
    } else if constexpr (IsList<T>::value) return Kind::List;
    else static_assert(sizeof(T) == 0, "unsupported record field type (use Text, int, std::int64_t, float, double, bool, Shared<R>, List<X>)");
}

template <class R>
void* SharedGet(const void* slot) {
    return static_cast<const Shared<R>*>(slot)->get();
}
// A fresh record in the slot. One that nobody else holds (the progress record a video's
// constructor made) is reset in place rather than allocated again.
template <class R>
void* SharedMake(void* slot) {
    auto& s = *static_cast<Shared<R>*>(slot);
    if (s && s.use_count() == 1) *s = R();
    else s = std::make_shared<R>();
    return s.get();
}
template <class R>
void SharedReset(void* slot) {
    static_cast<Shared<R>*>(slot)->reset();
}

template <class X>
struct ListOpsOf {
    using L = List<X>;
    static constexpr bool kValues = kHeldByValue<X>;

    static constexpr auto RecordFn() {
        using Fn = const RecordInfo& (*)();
        if constexpr (kValues) return Fn{nullptr};
        else return Fn{&InfoOf<X>};
    }
    static constexpr Kind ElemKind() {
        if constexpr (kValues) {
            static_assert(!IsList<X>::value && !IsShared<X>::value, "lists of lists are not supported");
            return KindOf<X>();
        } else {
            static_assert(Record<X>, "a list of records needs JSON_RECORD for its element type, declared first");
            return Kind::Record;
        }
    }
    static bool Present(const void* l) { return static_cast<const L*>(l)->HasValue(); }
    static void Reset(void* l) { static_cast<L*>(l)->Reset(); }
    static void MakeEmpty(void* l) {
        auto* list = static_cast<L*>(l);
        list->Reset();
        list->Items();
    }
    static void Reserve(void* l, std::size_t n) { static_cast<L*>(l)->reserve(n); }
    static std::size_t Size(const void* l) { return static_cast<const L*>(l)->size(); }
    static const void* At(const void* l, std::size_t i) {
        const auto& item = (*static_cast<const L*>(l))[i];
        if constexpr (kValues) return &item;
        else return item.get();
    }
    static void* Append(void* l) {
        auto& items = static_cast<L*>(l)->Items();
        if constexpr (kValues) {
            return &items.emplace_back();
        } else {
            items.push_back(std::make_shared<X>());
            return items.back().get();
        }
    }

    static inline const ListOps ops{ElemKind(),
                                    RecordFn(),
                                    &Present,
                                    &Reset,
                                    &MakeEmpty,
                                    &Reserve,
                                    &Size,
                                    &At,
                                    &Append};
};

template <class M>
struct MemberOf;
template <class C, class F>
struct MemberOf<F C::*> {
    using Class = C;
    using Field = F;
};

template <auto M>
void* FieldAt(void* record) {
    using C = typename MemberOf<decltype(M)>::Class;
    return &(static_cast<C*>(record)->*M);
}

template <auto M>
FieldInfo Field(std::string_view name) {
    using F = typename MemberOf<decltype(M)>::Field;
    constexpr Kind kind = KindOf<F>();
    FieldInfo f{name, kind, &FieldAt<M>, nullptr, nullptr};
    if constexpr (kind == Kind::Record) f.record = &InfoOf<typename IsShared<F>::type>;
    if constexpr (kind == Kind::List) f.list = &ListOpsOf<typename IsList<F>::type>::ops;
    return f;
}

template <class R>
RecordInfo MakeRecord(std::string_view name, std::initializer_list<FieldInfo> fields) {
    std::vector<FieldInfo> list(fields);
    R sample;
    for (auto& f : list) f.offset = static_cast<std::size_t>(static_cast<char*>(f.at(&sample)) - reinterpret_cast<char*>(&sample));
    return RecordInfo(name, std::move(list), &SharedGet<R>, &SharedMake<R>, &SharedReset<R>);
}

bool Equal(const RecordInfo& info, const void* a, const void* b);

}  // namespace detail
}  // namespace json

// Field list expansion (__VA_OPT__ recursion, up to 256 fields).
#define JSON_DETAIL_PARENS ()
#define JSON_DETAIL_EXPAND(...) JSON_DETAIL_EXPAND4(JSON_DETAIL_EXPAND4(JSON_DETAIL_EXPAND4(JSON_DETAIL_EXPAND4(__VA_ARGS__))))
#define JSON_DETAIL_EXPAND4(...) JSON_DETAIL_EXPAND3(JSON_DETAIL_EXPAND3(JSON_DETAIL_EXPAND3(JSON_DETAIL_EXPAND3(__VA_ARGS__))))
#define JSON_DETAIL_EXPAND3(...) JSON_DETAIL_EXPAND2(JSON_DETAIL_EXPAND2(JSON_DETAIL_EXPAND2(JSON_DETAIL_EXPAND2(__VA_ARGS__))))
#define JSON_DETAIL_EXPAND2(...) JSON_DETAIL_EXPAND1(JSON_DETAIL_EXPAND1(JSON_DETAIL_EXPAND1(JSON_DETAIL_EXPAND1(__VA_ARGS__))))
#define JSON_DETAIL_EXPAND1(...) __VA_ARGS__
#define JSON_DETAIL_FOR_EACH(macro, T, ...) __VA_OPT__(JSON_DETAIL_EXPAND(JSON_DETAIL_FOR_EACH_HELPER(macro, T, __VA_ARGS__)))
#define JSON_DETAIL_FOR_EACH_HELPER(macro, T, a1, ...) \
    macro(T, a1) __VA_OPT__(JSON_DETAIL_FOR_EACH_AGAIN JSON_DETAIL_PARENS(macro, T, __VA_ARGS__))
#define JSON_DETAIL_FOR_EACH_AGAIN() JSON_DETAIL_FOR_EACH_HELPER
#define JSON_DETAIL_FIELD(T, f) ::json::detail::Field<&T::f>(#f),

// Declares the fields of record Type in order. Use at namespace scope, in the record's own
// namespace (or the one enclosing its class), after the struct.
#define JSON_RECORD(Type, ...)                                                                   \
    inline const ::json::RecordInfo& JsonRecordInfo(const Type*) {                               \
        static const ::json::RecordInfo info =                                                   \
            ::json::detail::MakeRecord<Type>(#Type, {JSON_DETAIL_FOR_EACH(JSON_DETAIL_FIELD, Type, __VA_ARGS__)}); \
        return info;                                                                             \
    }                                                                                            \
    inline bool operator==(const Type& a, const Type& b) {                                       \
        return ::json::detail::Equal(JsonRecordInfo(&a), &a, &b);                                \
    }
