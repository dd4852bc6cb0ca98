/*
 * Keeps preferences in memory and mirrors them to an SQLite table. The constructor loads the
 * readable rows into values_, which answers lookups from then on. Put, DeleteKey and DeleteAll
 * change that map at once and record the change in pending_ or clearAll_; Save later writes those
 * records in one transaction. A corrupt file is set aside and a new one tried once. If no database
 * can be used, db_ stays null and the object works from memory alone.
 */
#include "platform/qt/SqlitePrefs.h"

#include <sqlite3.h>

#include <charconv>
#include <climits>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/qt/PrivateFiles.h"
#include "platform/services/Log.h"

namespace {
// value has no declared type, so SQLite stores the text, integer or blob as it was bound, without
// conversion.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK(type IN ('string','int','array')),"
    " value NOT NULL) WITHOUT ROWID";

// A list of texts as "<length>:<bytes>" per item: any byte may appear in an item.
std::string EncodeArray(const std::vector<std::string>& items) {
    // The items "ab", "" and "c:d" become "2:ab0:3:c:d"; an empty list becomes an empty text.
    std::string out;
    for (const auto& s : items) {
        out += std::to_string(s.size());
        out.push_back(':');
        out += s;
    }
    return out;
}

// Reads back what EncodeArray wrote and rejects the whole list at the first malformed item. In
// "2:ab0:" the first colon is at 1, so the item is "ab" and i moves to 4; the next length is 0 and
// i reaches the end at 6.
std::optional<std::vector<std::string>> DecodeArray(std::string_view in) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < in.size()) {
        const auto colon = in.find(':', i);
        if (colon == std::string_view::npos || colon == i) return std::nullopt;
        std::size_t len = 0;
        const auto r = std::from_chars(in.data() + i, in.data() + colon, len);
        // Parsing must stop exactly at the colon, so a length such as "2x" is refused.
        if (r.ec != std::errc() || r.ptr != in.data() + colon) return std::nullopt;
        // Subtracting on this side cannot wrap, since colon lies inside the text; adding a huge
        // len to colon could.
        if (len > in.size() - colon - 1) return std::nullopt;
        out.emplace_back(in.substr(colon + 1, len));
        i = colon + 1 + len;
    }
    return out;
}

std::string SqliteError(sqlite3* db, int rc) {
    // A failed open may leave no handle to ask, and then the code's general text has to do.
    return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
}

bool IsCorruption(int rc) {
    // The low byte is the primary code: the extended code 267 gives 11, SQLITE_CORRUPT.
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB || rc == SQLITE_FORMAT;
}

// Owns one prepared statement. It must go out of scope before Close, because sqlite3_close refuses
// a connection that still has statements.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc_ == SQLITE_OK && stmt_; }
    int rc() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}
}  // namespace

std::string SqlitePrefs::DefaultPath() {
    return PrivateAppDataFolder() + "/Prefs.db";
}

SqlitePrefs::SqlitePrefs(std::string path) : path_(std::move(path)) {
    const auto parent = std::filesystem::path(path_).parent_path();
    if (!parent.empty()) MakePrivateFolder(parent.string());

    OpenResult r = TryOpen();
    if (r == OpenResult::Corrupt) {
        SetAside();
        // Rows read before the damage was met must not mix with the new file.
        values_.clear();
        r = TryOpen();
    }
    if (r != OpenResult::Ok) {
        // A null db_ is what tells Save to work in memory only.
        Close();
        values_.clear();
        Log("prefs: cannot use " + path_ + "; preferences are kept in memory for this run only");
    }
}

SqlitePrefs::~SqlitePrefs() {
    // The last chance to write: changes that fail here are lost with the object.
    Save();
    Close();
}

void SqlitePrefs::Close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool SqlitePrefs::Exec(const char* sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        Log(std::string("prefs: ") + sql + ": " + (err ? err : sqlite3_errstr(rc)));
        sqlite3_free(err);
        return false;
    }
    return true;
}

// Opens the file, checks it and loads it. Corrupt makes the constructor replace the file, while
// Unusable, such as a locked or unwritable one, leaves it in place. The handle may still be open
// after a failure; the constructor closes it in both cases.
SqlitePrefs::OpenResult SqlitePrefs::TryOpen() {
    Close();
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Before the journal files exist: SQLite gives them the database file's mode.
    if (rc == SQLITE_OK) MakePrivateFile(path_);
    if (rc != SQLITE_OK) {
        Log("prefs: open " + path_ + ": " + SqliteError(db_, rc));
        const auto result = IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Unusable;
        Close();
        return result;
    }
    // Waits up to a second for another connection's lock before reporting busy.
    sqlite3_busy_timeout(db_, 1000);
    sqlite3_extended_result_codes(db_, 0);

    // Each step below is the first to read the file's pages, so each can find it corrupt.
    auto step = [&](const char* sql) -> int {
        // Exec returns just true or false, but here the code is needed to tell corruption from
        // other failures.
        char* err = nullptr;
        const int code = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
        if (code != SQLITE_OK) Log(std::string("prefs: ") + sql + ": " + (err ? err : sqlite3_errstr(code)));
        sqlite3_free(err);
        return code;
    };
    // With WAL, synchronous=FULL syncs the journal at each commit, so a finished save survives a
    // power cut.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kSchema}) {
        rc = step(sql);
        if (rc != SQLITE_OK) return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Unusable;
    }

    {
        // A sound database answers with the single row "ok"; otherwise the rows describe problems.
        // The inner scope finalizes the statement before the load starts.
        Statement check(db_, "PRAGMA quick_check");
        if (!check.ok()) return IsCorruption(check.rc()) ? OpenResult::Corrupt : OpenResult::Unusable;
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Unusable;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!text || std::string_view(text) != "ok") {
            Log(std::string("prefs: quick_check of ") + path_ + ": " + (text ? text : "no answer"));
            return OpenResult::Corrupt;
        }
    }

    Statement rows(db_, "SELECT key, type, value FROM prefs");
    if (!rows.ok()) {
        // The table exists with another shape: not a file of ours.
        Log("prefs: read " + path_ + ": " + SqliteError(db_, rows.rc()));
        return OpenResult::Corrupt;
    }
    values_.clear();
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0));
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 1));
        if (!k || !t) continue;
        // The byte count is used because a key may contain a zero byte.
        const std::string key(k, static_cast<std::size_t>(sqlite3_column_bytes(rows.get(), 0)));
        const std::string_view type(t);
        // SQLite returns null for an empty value, which is read as an empty string.
        const auto* blob = static_cast<const char*>(sqlite3_column_blob(rows.get(), 2));
        const std::string raw = blob ? std::string(blob, static_cast<std::size_t>(sqlite3_column_bytes(rows.get(), 2)))
                                     : std::string();
        if (type == "string") {
            values_[key] = raw;
        } else if (type == "int") {
            const sqlite3_int64 v = sqlite3_column_int64(rows.get(), 2);
            // SQLite integers have 64 bits. A stored 3000000000 is above INT_MAX, 2147483647, and
            // is skipped instead of being cut to a wrong number.
            if (v >= INT_MIN && v <= INT_MAX) {
                values_[key] = static_cast<int>(v);
            } else {
                Log("prefs: key " + key + " holds an integer out of range; ignored");
            }
        } else if (auto items = DecodeArray(raw)) {
            values_[key] = std::move(*items);
        } else {
            Log("prefs: key " + key + " holds an unreadable list; ignored");
        }
    }
    if (rc != SQLITE_DONE) {
        Log("prefs: read " + path_ + ": " + SqliteError(db_, rc));
        return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Unusable;
    }
    return OpenResult::Ok;
}

void SqlitePrefs::SetAside() {
    Close();
    setAside_ = path_ + ".corrupt-" + TimeStamp();
    std::error_code ec;
    // The stamp counts whole seconds, so a second file set aside within one second gets "-1" at
    // the end and does not overwrite the first.
    for (int n = 1; std::filesystem::exists(setAside_, ec); ++n)
        setAside_ = path_ + ".corrupt-" + TimeStamp() + "-" + std::to_string(n);
    std::filesystem::rename(path_, setAside_, ec);
    if (ec) {
        Log("prefs: cannot set aside " + path_ + ": " + ec.message() + "; removing it");
        std::filesystem::remove(path_, ec);
        // Empty means that no copy of the old file was kept.
        setAside_.clear();
    } else {
        Log("prefs: " + path_ + " is not a sound database; set aside as " + setAside_ + ", starting afresh");
    }
    // The journal belongs to the old file; it must not be replayed into the new one.
    std::filesystem::rename(path_ + "-wal", (setAside_.empty() ? path_ + ".corrupt" : setAside_) + "-wal", ec);
    // Removes a journal that the rename could not move. The -shm file is just an index over the
    // journal and is not worth keeping.
    std::filesystem::remove(path_ + "-wal", ec);
    std::filesystem::remove(path_ + "-shm", ec);
}

std::optional<PrefValue> SqlitePrefs::Find(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void SqlitePrefs::Put(std::string_view key, PrefValue value) {
    std::string k(key);
    // One entry per key, so the last change wins and is the one written. The copy goes in here
    // first because the next line moves both k and value away.
    pending_.insert_or_assign(k, value);
    values_.insert_or_assign(std::move(k), std::move(value));
}

void SqlitePrefs::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    // An entry without a value means "delete this row". It also replaces an unsaved Put of the
    // same key.
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

void SqlitePrefs::DeleteAll() {
    values_.clear();
    // Earlier changes are pointless once the table is emptied; changes made after this call
    // collect in pending_ again.
    pending_.clear();
    clearAll_ = true;
}

void SqlitePrefs::Save() {
    if (!hasUnsavedChanges()) return;
    if (!db_) {
        // Memory only: nothing to write to, nothing more to report.
        pending_.clear();
        clearAll_ = false;
        return;
    }
    // IMMEDIATE takes the write lock now, so a busy database fails here and not halfway through
    // the changes.
    if (!Exec("BEGIN IMMEDIATE")) return;  // kept pending; the next Save tries again

    // The table is emptied before the changes are applied, since pending_ then holds what came
    // after DeleteAll.
    bool ok = !clearAll_ || Exec("DELETE FROM prefs");
    Statement upsert(db_,
                     "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                     "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    Statement remove(db_, "DELETE FROM prefs WHERE key = ?1");
    ok = ok && upsert.ok() && remove.ok();
    for (const auto& [key, value] : pending_) {
        if (!ok) break;
        sqlite3_stmt* s = value ? upsert.get() : remove.get();
        // The two statements are reused for each key, and a reset alone keeps the old bindings.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (value) {
            if (const auto* str = std::get_if<std::string>(&*value)) {
                sqlite3_bind_text(s, 2, "string", -1, SQLITE_STATIC);
                sqlite3_bind_text(s, 3, str->data(), static_cast<int>(str->size()), SQLITE_TRANSIENT);
            } else if (const auto* i = std::get_if<int>(&*value)) {
                sqlite3_bind_text(s, 2, "int", -1, SQLITE_STATIC);
                sqlite3_bind_int64(s, 3, *i);
            } else {
                const std::string enc = EncodeArray(std::get<std::vector<std::string>>(*value));
                sqlite3_bind_text(s, 2, "array", -1, SQLITE_STATIC);
                // enc is gone before sqlite3_step runs, so SQLite has to take its own copy.
                sqlite3_bind_blob(s, 3, enc.data(), static_cast<int>(enc.size()), SQLITE_TRANSIENT);
            }
        }
        const int rc = sqlite3_step(s);
        if (rc != SQLITE_DONE) {
            Log("prefs: write key " + key + ": " + SqliteError(db_, rc));
            ok = false;
        }
    }
    // The records are dropped only after a successful COMMIT, so a failed save can be repeated in
    // full.
    if (ok && Exec("COMMIT")) {
        pending_.clear();
        clearAll_ = false;
        return;
    }
    // A failed COMMIT can leave the transaction open too, and the next BEGIN would then fail.
    Exec("ROLLBACK");
    Log("prefs: save failed; the changes stay in memory and the next save tries again");
}
