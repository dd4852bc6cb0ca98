/*
 * Appends reflected records and lists to a caller's string as JSON. WriteRecord walks a type's
 * field table and hands each field's address to WriteValue, which picks the form by kind and goes
 * back to WriteRecord or WriteList for nested data. The output string is the only state shared
 * between them, and it only grows. Absent texts, absent lists and null records come out as null,
 * so no key is dropped.
 */
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/json/Json.h"
#include "platform/json/Utf8.h"

namespace json::detail {
namespace {

// No byte of the word needs care: none is a control character, '"', '\\' or non-ASCII.
inline bool PlainWord(std::uint64_t w) {
    // A failing byte leaves its high bit set: 0x1f - 0x20 wraps to 0xff, and a quote XORed with
    // 0x22 is 0, which wraps the same way when 1 is taken off. A borrow may also mark the byte
    // above, but it starts only at a byte that truly failed, so the test of the whole word stays
    // exact.
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    const std::uint64_t control = (w - 0x2020202020202020ull) & ~w & kHigh;
    const std::uint64_t q = w ^ 0x2222222222222222ull;
    const std::uint64_t b = w ^ 0x5c5c5c5c5c5c5c5cull;
    return ((w & kHigh) | control | ((q - kOnes) & ~q & kHigh) | ((b - kOnes) & ~b & kHigh)) == 0;
}

inline bool PlainByte(unsigned char c) { return c >= 0x20 && c != '"' && c != '\\' && c < 0x80; }

// A string literal: quotes, backslash and control characters escaped, UTF-8 kept as it is.
// Bytes that are not UTF-8 (a text cut in the middle of a character) become U+FFFD so the
// document stays readable. Plain runs are found eight bytes at a time and copied at once.
void WriteString(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.reserve(out.size() + s.size() + 2);
    out.push_back('"');
    const char* p = s.data();
    const std::size_t n = s.size();
    // Bytes from run up to i are accepted but not yet copied; they go out in one append when a
    // byte needs replacing or the text ends.
    std::size_t i = 0, run = 0;
    while (i < n) {
        if (i + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, p + i, 8);
            if (PlainWord(w)) {
                i += 8;
                continue;
            }
        }
        const auto c = static_cast<unsigned char>(p[i]);
        if (PlainByte(c)) {
            ++i;
            continue;
        }
        if (c >= 0x80) {
            // Length 0 means no valid sequence starts here: this one byte is replaced and the scan
            // resumes at the next.
            const std::size_t len = Utf8SequenceLength(s, i);
            if (len != 0) {
                i += len;
                continue;
            }
        }
        out.append(p + run, i - run);
        switch (c) {
            case '"': out.append("\\\""); break;
            case '\\': out.append("\\\\"); break;
            case '\b': out.append("\\b"); break;
            case '\f': out.append("\\f"); break;
            case '\n': out.append("\\n"); break;
            case '\r': out.append("\\r"); break;
            case '\t': out.append("\\t"); break;
            default:
                if (c >= 0x80) {
                    out.append("\xEF\xBF\xBD");
                } else {
                    const char esc[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
                    out.append(esc, sizeof esc);
                }
        }
        run = ++i;
    }
    out.append(p + run, n - run);
    out.push_back('"');
}

template <class N>
void WriteNumber(std::string& out, N value) {
    if constexpr (std::is_floating_point_v<N>) {
        if (std::isnan(value)) {
            out.append("\"NaN\"");
            return;
        }
        if (std::isinf(value)) {
            out.append(value > 0 ? "\"Infinity\"" : "\"-Infinity\"");
            return;
        }
    }
    char buf[64];
    // Gives the shortest digits that read back to the same N: a float 0.1 is written 0.1, not
    // widened to double first. The longest result fits well within 64 bytes.
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, static_cast<std::size_t>(r.ptr - buf));
}

void WriteValue(std::string& out, Kind kind, const RecordInfo& (*record)(), const ListOps* list, const void* v) {
    switch (kind) {
        case Kind::Text: {
            const auto& t = *static_cast<const Text*>(v);
            if (t.IsAbsent()) out.append("null");
            else WriteString(out, t.Str());
            return;
        }
        case Kind::Bool: out.append(*static_cast<const bool*>(v) ? "true" : "false"); return;
        case Kind::Int: WriteNumber(out, *static_cast<const std::int32_t*>(v)); return;
        case Kind::Long: WriteNumber(out, *static_cast<const std::int64_t*>(v)); return;
        case Kind::Float: WriteNumber(out, *static_cast<const float*>(v)); return;
        case Kind::Double: WriteNumber(out, *static_cast<const double*>(v)); return;
        case Kind::Record: {
            const RecordInfo& info = record();
            // v is the field's holder, not the record; sharedGet takes the record's address out of
            // it.
            const void* r = info.sharedGet(v);
            if (!r) out.append("null");
            else WriteRecord(out, info, r);
            return;
        }
        case Kind::List: WriteList(out, *list, v); return;
    }
}

}  // namespace

void WriteRecord(std::string& out, const RecordInfo& info, const void* record) {
    out.push_back('{');
    for (std::size_t i = 0; i < info.fields.size(); ++i) {
        const auto& f = info.fields[i];
        // The prefix carries the key, its colon and, from the second field on, a leading comma, so
        // skipping the first field would leave a stray comma.
        out.append(info.keyPrefixes[i]);
        WriteValue(out, f.kind, f.record, f.list, f.At(record));
    }
    out.push_back('}');
}

void WriteList(std::string& out, const ListOps& ops, const void* list) {
    if (!ops.present(list)) {
        out.append("null");
        return;
    }
    out.push_back('[');
    const std::size_t n = ops.size(list);
    for (std::size_t i = 0; i < n; ++i) {
        if (i) out.push_back(',');
        const void* item = ops.at(list, i);
        // For records, at gives the record itself, so WriteValue, which expects a holder, is
        // bypassed. Other kinds pass null for record and list, so elem must not be List.
        if (ops.elem == Kind::Record) {
            if (!item) out.append("null");
            else WriteRecord(out, ops.record(), item);
        } else {
            WriteValue(out, ops.elem, nullptr, nullptr, item);
        }
    }
    out.push_back(']');
}

}  // namespace json::detail
