// The only file that includes simdjson.h (a large header): every record is read from here
// through the type-erased field tables of Reflect.h.
#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/json/Json.h"
#include "platform/json/Utf8.h"

namespace json::detail {
namespace {

namespace od = simdjson::ondemand;
using simdjson::error_code;

const char* TypeName(od::json_type t) {
    switch (t) {
        case od::json_type::array: return "an array";
        case od::json_type::object: return "an object";
        case od::json_type::number: return "a number";
        case od::json_type::string: return "a string";
        case od::json_type::boolean: return "true or false";
        case od::json_type::null: return "null";
    }
    return "something else";
}

std::string CodeText(error_code e) {
    switch (e) {
        case simdjson::NUMBER_OUT_OF_RANGE: return "number out of range";
        case simdjson::NUMBER_ERROR: return "invalid number";
        case simdjson::STRING_ERROR: return "invalid string (bad escape or unpaired surrogate)";
        case simdjson::UTF8_ERROR: return "invalid UTF-8";
        case simdjson::UNCLOSED_STRING: return "unclosed string (input cut short?)";
        case simdjson::INCOMPLETE_ARRAY_OR_OBJECT:
        case simdjson::TAPE_ERROR: return "malformed or truncated JSON";
        case simdjson::T_ATOM_ERROR:
        case simdjson::F_ATOM_ERROR:
        case simdjson::N_ATOM_ERROR: return "invalid literal";
        case simdjson::EMPTY: return "empty input";
        case simdjson::DEPTH_ERROR: return "nested too deeply";
        case simdjson::UNESCAPED_CHARS: return "control character not escaped in a string";
        default: return simdjson::error_message(e);
    }
}

// Eight bytes at a time; the input is padded, but only whole words inside the text are read.
inline bool HasBackslash(const char* p, std::size_t n) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    constexpr std::uint64_t kBackslashes = 0x5c5c5c5c5c5c5c5cull;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        const std::uint64_t x = w ^ kBackslashes;
        if ((x - kOnes) & ~x & kHigh) return true;
    }
    for (; i < n; ++i)
        if (p[i] == '\\') return true;
    return false;
}

// Offset of the first control character inside a string, or s.size().
std::size_t FirstRawControlInString(std::string_view s) {
    bool inString = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (inString && c < 0x20) return i;
        if (c == '"') inString = !inString;
        else if (c == '\\' && inString) ++i;
    }
    return s.size();
}

// Piecewise: GCC 12 at -O3 warns falsely on "[" + std::to_string(i) + "]".
void AppendIndex(std::string& path, long index) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, index);
    path.push_back('[');
    path.append(buf, static_cast<std::size_t>(r.ptr - buf));
    path.push_back(']');
}

// The key path at a byte offset, found by a plain scan: used for errors that simdjson reports
// before any value is read (invalid UTF-8, an unclosed string), so the message still names a key.
// `rootClosed`: the first value ended before `stop` (what follows it is garbage).
std::string KeyPathAt(std::string_view s, std::size_t stop, bool* rootClosed = nullptr) {
    struct Frame {
        bool object;
        bool expectKey;
        std::string_view key;
        long index;
    };
    std::vector<Frame> stack;
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n && i < stop) {
        const char c = s[i];
        if (c == '"') {
            std::size_t j = i + 1;
            while (j < n && s[j] != '"') j += (s[j] == '\\') ? 2 : 1;
            if (j > n) j = n;
            if (!stack.empty() && stack.back().object && stack.back().expectKey) {
                stack.back().key = s.substr(i + 1, j - i - 1);
                stack.back().expectKey = false;
            }
            if (j >= stop) break;
            i = j + 1;
            continue;
        }
        switch (c) {
            case '{': stack.push_back({true, true, {}, 0}); break;
            case '[': stack.push_back({false, false, {}, 0}); break;
            case '}':
            case ']':
                if (!stack.empty()) stack.pop_back();
                if (stack.empty() && rootClosed) {
                    *rootClosed = true;
                    return {};
                }
                break;
            case ',':
                if (!stack.empty()) {
                    if (stack.back().object) {
                        stack.back().expectKey = true;
                        stack.back().key = {};
                    } else {
                        ++stack.back().index;
                    }
                }
                break;
            default: break;
        }
        ++i;
    }
    std::string path;
    for (const auto& f : stack) {
        if (f.object) {
            if (f.key.empty()) break;
            if (!path.empty()) path.push_back('.');
            path.append(f.key);
        } else {
            AppendIndex(path, f.index);
        }
    }
    return path;
}

// Room for the padding simdjson reads past the end; reused between reads on one thread.
class PaddedBuffer {
public:
    simdjson::padded_string_view Copy(std::string_view text) {
        const std::size_t need = text.size() + simdjson::SIMDJSON_PADDING;
        if (need > capacity_) {
            capacity_ = std::max(need, capacity_ * 2);
            data_ = std::make_unique<char[]>(capacity_);
        }
        if (!text.empty()) std::memcpy(data_.get(), text.data(), text.size());
        std::memset(data_.get() + text.size(), 0, simdjson::SIMDJSON_PADDING);
        return simdjson::padded_string_view(data_.get(), text.size(), capacity_);
    }
    void Release() {
        data_.reset();
        capacity_ = 0;
    }
    std::size_t Capacity() const { return capacity_; }

private:
    std::unique_ptr<char[]> data_;
    std::size_t capacity_ = 0;
};

class Reader {
public:
    Reader(std::string* error, std::string_view text) : error_(error), text_(text) {}

    // Where the document's iterator stands, to name the key of a structural error.
    void Attach(od::document* doc, const char* base) {
        doc_ = doc;
        base_ = base;
    }

    bool ReadObject(od::object& obj, const RecordInfo& info, void* record) {
        std::size_t hint = 0;
        for (auto item : obj) {
            od::field field;
            if (auto e = std::move(item).get(field)) return FailStructure(e);
            const char* key = field.key().raw();
            std::size_t len = 0;
            bool escaped = false;
            while (key[len] != '"') {
                if (key[len] == '\\') {
                    escaped = true;
                    break;
                }
                ++len;
            }
            if (escaped) {
                std::string_view unescaped;
                if (auto e = field.unescaped_key().get(unescaped)) return Fail(CodeText(e));
                keyScratch_.assign(unescaped);
                keyScratch_.append(8, '\0');  // Find reads whole words
                key = keyScratch_.data();
                len = unescaped.size();
            }
            const int index = info.Find(key, len, hint);
            if (index < 0) continue;  // not ours: the iterator skips the value
            hint = static_cast<std::size_t>(index) + 1;
            const FieldInfo& f = info.fields[static_cast<std::size_t>(index)];
            if (!ReadValue(field.value(), f.kind, f.record, f.list, f.At(record))) return Within(f.name);
        }
        return true;
    }

    bool ReadArray(od::array& arr, const ListOps& ops, void* list) {
        ops.makeEmpty(list);
        long index = 0;
        for (auto item : arr) {
            od::value v;
            if (auto e = std::move(item).get(v)) return FailStructure(e);
            if (!ReadItem(v, ops, list)) return Within(index);
            ++index;
        }
        return true;
    }

    bool ReadItem(od::value& v, const ListOps& ops, void* list) {
        if (ops.elem != Kind::Record) return ReadValue(v, ops.elem, nullptr, nullptr, ops.append(list));
        od::json_type t;
        if (auto e = v.type().get(t)) return Fail(CodeText(e));
        if (t == od::json_type::null) return ConsumeNull(v);  // dropped
        if (t != od::json_type::object) return Fail(std::string("expected an object, found ") + TypeName(t));
        od::object o;
        if (auto e = v.get_object().get(o)) return Fail(CodeText(e));
        return ReadObject(o, ops.record(), ops.append(list));
    }

    bool ReadValue(od::value& v, Kind kind, const RecordInfo& (*record)(), const ListOps* list, void* slot) {
        switch (kind) {
            case Kind::Text: {
                // Most texts have no escapes: copy them straight from the input, without the
                // unescaping pass into simdjson's own buffer.
                const std::string_view token = v.raw_json_token();
                if (token.size() >= 2 && token[0] == '"') {
                    std::size_t end = token.size();
                    while (end > 1 && token[end - 1] != '"') --end;  // trailing white space
                    if (end >= 2) {
                        const char* body = token.data() + 1;
                        const std::size_t n = end - 2;
                        if (!HasBackslash(body, n)) {
                            od::raw_json_string raw;
                            if (auto e = v.get_raw_json_string().get(raw)) return Fail(CodeText(e));
                            static_cast<Text*>(slot)->Assign(std::string_view(body, n));
                            return true;
                        }
                    }
                }
                std::string_view s;
                const error_code e = v.get_string().get(s);
                if (!e) {
                    static_cast<Text*>(slot)->Assign(s);
                    return true;
                }
                if (e != simdjson::INCORRECT_TYPE) return Fail(CodeText(e));
                if (!TakeNull(v, "a text")) return false;
                static_cast<Text*>(slot)->Reset();
                return true;
            }
            case Kind::Bool: {
                bool b;
                const error_code e = v.get_bool().get(b);
                if (!e) {
                    *static_cast<bool*>(slot) = b;
                    return true;
                }
                if (e != simdjson::INCORRECT_TYPE) return Fail(CodeText(e));
                return TakeNull(v, "true or false");
            }
            case Kind::Int:
            case Kind::Long: {
                std::int64_t n;
                const error_code e = v.get_int64().get(n);
                if (!e) {
                    if (kind == Kind::Long) {
                        *static_cast<std::int64_t*>(slot) = n;
                        return true;
                    }
                    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
                        return Fail("number out of range for a 32-bit integer");
                    *static_cast<std::int32_t*>(slot) = static_cast<std::int32_t>(n);
                    return true;
                }
                if (e != simdjson::INCORRECT_TYPE) return Fail(CodeText(e));
                od::json_type t;
                if (auto e2 = v.type().get(t)) return Fail(CodeText(e2));
                if (t == od::json_type::number) return Fail("expected an integer, found a number with a fraction or exponent");
                return TakeNull(v, "an integer");
            }
            case Kind::Float:
            case Kind::Double: return ReadFloating(v, kind, slot);
            case Kind::Record: {
                od::json_type t;
                if (auto e = v.type().get(t)) return Fail(CodeText(e));
                const RecordInfo& info = record();
                if (t == od::json_type::object) {
                    od::object o;
                    if (auto e = v.get_object().get(o)) return Fail(CodeText(e));
                    return ReadObject(o, info, info.sharedMake(slot));
                }
                if (t != od::json_type::null) return Fail(std::string("expected an object, found ") + TypeName(t));
                if (!ConsumeNull(v)) return false;
                info.sharedReset(slot);
                return true;
            }
            case Kind::List: {
                od::json_type t;
                if (auto e = v.type().get(t)) return Fail(CodeText(e));
                if (t == od::json_type::array) {
                    od::array a;
                    if (auto e = v.get_array().get(a)) return Fail(CodeText(e));
                    return ReadArray(a, *list, slot);
                }
                if (t != od::json_type::null) return Fail(std::string("expected an array, found ") + TypeName(t));
                if (!ConsumeNull(v)) return false;
                list->reset(slot);
                return true;
            }
        }
        return Fail("unsupported field");
    }

    // A failure of the value being read. The key path is collected on the way out (Within),
    // so reading that succeeds keeps no path at all.
    bool Fail(std::string_view what) {
        if (error_ && !done_) what_ = what;
        return false;
    }
    bool Within(std::string_view key) {
        if (error_ && !done_) unwound_.push_back({key, -1});
        return false;
    }
    bool Within(long index) {
        if (error_ && !done_) unwound_.push_back({{}, index});
        return false;
    }

    // The error text of a failed read, once it has unwound to the top.
    void Finish() {
        if (!error_ || done_) return;
        std::string path;
        for (auto it = unwound_.rbegin(); it != unwound_.rend(); ++it) {
            if (it->index >= 0) {
                AppendIndex(path, it->index);
            } else {
                if (!path.empty()) path.push_back('.');
                path.append(it->key);
            }
        }
        FailAt(path, what_);
    }

    // A failure whose key path is already known; nothing is added on the way out.
    bool FailAt(const std::string& path, std::string_view what) {
        if (!error_ || done_) return false;
        if (path.empty()) *error_ = "JSON error: " + std::string(what);
        else *error_ = "JSON error at key \"" + path + "\": " + std::string(what);
        done_ = true;
        return false;
    }

    // A broken structure between values (a missing comma, input cut short): the key is found
    // by scanning the text up to where the iterator stopped.
    bool FailStructure(error_code e) {
        if (!error_) return false;
        std::size_t at = text_.size();
        const char* where = nullptr;
        if (doc_ && !doc_->current_location().get(where) && where >= base_)
            at = std::min(text_.size(), static_cast<std::size_t>(where - base_));
        return FailAt(KeyPathAt(text_, at), CodeText(e));
    }

    // For errors found before reading starts (the whole text is checked up front).
    bool FailParse(error_code e, std::string_view text) {
        std::size_t at = text.size();
        std::string what = CodeText(e);
        if (e == simdjson::UTF8_ERROR) {
            at = FirstInvalidUtf8(text);
            what += " (byte " + std::to_string(at) + ")";
        }
        // A document cut short is refused before reading starts; the key it was cut in is
        // the one open at its end.
        if (e == simdjson::UNESCAPED_CHARS) at = FirstRawControlInString(text);
        if (e == simdjson::UTF8_ERROR || e == simdjson::UNCLOSED_STRING || e == simdjson::UNESCAPED_CHARS)
            return FailAt(KeyPathAt(text, at), what);
        if (e == simdjson::INCOMPLETE_ARRAY_OR_OBJECT || e == simdjson::TAPE_ERROR) {
            bool closed = false;
            std::string path = KeyPathAt(text, at, &closed);
            if (closed) return FailAt({}, "unexpected text after the JSON value");
            return FailAt(path, what);
        }
        return FailAt({}, what);
    }

private:
    bool ConsumeNull(od::value& v) {
        bool isNull = false;
        if (v.is_null().get(isNull) || !isNull) return Fail("invalid literal");
        return true;
    }

    // The value is not of the expected type: fine if it is null (the field keeps its value).
    bool TakeNull(od::value& v, const char* expected) {
        od::json_type t;
        if (auto e = v.type().get(t)) return Fail(CodeText(e));
        if (t != od::json_type::null) return Fail(std::string("expected ") + expected + ", found " + TypeName(t));
        return ConsumeNull(v);
    }

    bool ReadFloating(od::value& v, Kind kind, void* slot) {
        od::json_type t;
        if (auto e = v.type().get(t)) return Fail(CodeText(e));
        if (t == od::json_type::number) {
            std::string_view raw = v.raw_json_token();
            double d;
            if (auto e = v.get_double().get(d)) return Fail(CodeText(e));
            if (kind == Kind::Double) {
                *static_cast<double*>(slot) = d;
                return true;
            }
            // Parse the float from its own text: rounding through double could be off by one.
            while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\n' || raw.back() == '\r' || raw.back() == '\t'))
                raw.remove_suffix(1);
            float f;
            const auto r = std::from_chars(raw.data(), raw.data() + raw.size(), f);
            if (r.ec == std::errc() && r.ptr == raw.data() + raw.size()) {
                *static_cast<float*>(slot) = f;
                return true;
            }
            // Underflow comes back as out of range; the double is close enough there.
            if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
                return Fail("number out of range for a float");
            *static_cast<float*>(slot) = static_cast<float>(d);
            return true;
        }
        if (t == od::json_type::string) {
            std::string_view s;
            if (auto e = v.get_string().get(s)) return Fail(CodeText(e));
            double d;
            if (s == "NaN") d = std::numeric_limits<double>::quiet_NaN();
            else if (s == "Infinity") d = std::numeric_limits<double>::infinity();
            else if (s == "-Infinity") d = -std::numeric_limits<double>::infinity();
            else return Fail("expected a number, found a string");
            if (kind == Kind::Double) *static_cast<double*>(slot) = d;
            else *static_cast<float*>(slot) = static_cast<float>(d);
            return true;
        }
        return TakeNull(v, "a number");
    }

    struct Step {
        std::string_view key;
        long index;  // >= 0: an array item
    };
    std::vector<Step> unwound_;  // innermost first
    std::string keyScratch_;
    std::string what_ = "unreadable";
    bool done_ = false;
    std::string* error_;
    std::string_view text_;
    od::document* doc_ = nullptr;
    const char* base_ = nullptr;
};

struct ThreadState {
    od::parser parser;
    PaddedBuffer buffer;

    // The catalogue (a few MB) is read again and again, so its buffers stay; anything much
    // bigger is a one-off whose memory should not stay pinned by the thread.
    void Trim() {
        if (buffer.Capacity() > kKeep) {
            buffer.Release();
            parser = od::parser();
        }
    }
    static constexpr std::size_t kKeep = 16u << 20;
};

ThreadState& State() {
    thread_local ThreadState state;
    return state;
}

// What a top-level value that is not the expected container is; simdjson types a value by its
// first character only, so "not json" would otherwise pass for null.
const char* TopLevelName(od::document& doc, od::json_type t) {
    std::string_view raw;
    if (doc.raw_json_token().get(raw)) return "text that is not JSON";
    while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\n' || raw.back() == '\r' || raw.back() == '\t'))
        raw.remove_suffix(1);
    if (t == od::json_type::null && raw != "null") return "text that is not JSON";
    if (t == od::json_type::boolean && raw != "true" && raw != "false") return "text that is not JSON";
    return TypeName(t);
}

// After the top-level value: nothing but white space may follow.
bool AtEnd(od::document& doc) {
    const char* where = nullptr;
    return doc.current_location().get(where) != simdjson::SUCCESS;
}

}  // namespace

// Parses `text` and hands the document to `body`, which reads the top-level value (false once
// it has failed the read); the text must end right after that value.
template <class Body>
bool ReadDocument(std::string_view text, std::string* error, Body&& body) {
    ThreadState& st = State();
    Reader reader(error, text);
    const auto input = st.buffer.Copy(text);
    od::document doc;
    reader.Attach(&doc, input.data());
    bool ok = false;
    od::json_type t;
    if (auto e = st.parser.iterate(input).get(doc)) reader.FailParse(e, text);
    else if (auto e1 = doc.type().get(t)) reader.FailParse(e1, text);
    else if (!body(reader, doc, t)) {
    } else if (!AtEnd(doc)) reader.Fail("unexpected text after the JSON value");
    else ok = true;
    if (!ok) reader.Finish();
    st.Trim();
    return ok;
}

bool ReadRecord(std::string_view text, const RecordInfo& info, void* record, std::string* error) {
    return ReadDocument(text, error, [&](Reader& reader, od::document& doc, od::json_type t) {
        od::object obj;
        if (t != od::json_type::object) {
            reader.Fail(std::string("expected an object, found ") + TopLevelName(doc, t));
            return false;
        }
        if (auto e = doc.get_object().get(obj)) {
            reader.FailParse(e, text);
            return false;
        }
        return reader.ReadObject(obj, info, record);
    });
}

bool ReadList(std::string_view text, const ListOps& ops, void* list, std::string* error) {
    return ReadDocument(text, error, [&](Reader& reader, od::document& doc, od::json_type t) {
        if (t == od::json_type::null) {
            bool isNull = false;
            if (doc.is_null().get(isNull) || !isNull) {
                reader.Fail("invalid literal");
                return false;
            }
            ops.reset(list);
            return true;
        }
        if (t != od::json_type::array) {
            reader.Fail(std::string("expected an array, found ") + TopLevelName(doc, t));
            return false;
        }
        od::array arr;
        if (auto e = doc.get_array().get(arr)) {
            reader.FailParse(e, text);
            return false;
        }
        return reader.ReadArray(arr, ops, list);
    });
}

}  // namespace json::detail
