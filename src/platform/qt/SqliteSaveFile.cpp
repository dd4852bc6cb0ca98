/*
 * Stores JSON documents by key in one SQLite table and swaps a damaged or foreign file for a fresh
 * one. Save, Load, Exists and Delete take the mutex, have EnsureOpenLocked open the file if it is
 * closed, then step one prepared statement. Between calls a non-null db_ means the file passed its
 * checks and all four statements are ready. Damage found while stepping leads through FailedLocked
 * to SetAsideLocked, which leaves db_ null so that the next call opens again. Methods ending in
 * Locked expect the mutex to be held; it is not recursive, so they must not call the public
 * methods that lock it.
 */
#include "platform/qt/SqliteSaveFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

#include "platform/qt/PrivateFiles.h"
#include "platform/services/Log.h"

namespace {

// Marks a file as ours ("ESav"); a SQLite file without it is someone else's.
constexpr int kApplicationId = 0x45536176;
// TryOpenLocked accepts no other version, so raising this number without a migration would set
// existing save files aside. The literal in kCreate has to change with it.
constexpr int kSchemaVersion = 1;

constexpr const char* kCreate =
    "CREATE TABLE documents(key TEXT PRIMARY KEY NOT NULL, json TEXT NOT NULL);"
    "PRAGMA application_id=1163092342;"
    "PRAGMA user_version=1;";
// kCreate spells the marker in decimal, so this keeps the two forms from drifting apart; a
// mismatch would make a file we created fail its check on the next open.
static_assert(kApplicationId == 1163092342);

// Extended result codes keep the basic code in the low byte: 779 (SQLITE_CORRUPT_INDEX) & 0xff is
// 11, SQLITE_CORRUPT. Busy, full or I/O errors are not damage and must not cost the user the file.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Call this before the connection is closed or used again, since sqlite3_errmsg reports on its
// most recent call. The detail is added only when it differs from the general text.
std::string Describe(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db) {
        const char* msg = sqlite3_errmsg(db);
        if (msg && text != msg) text += std::string(" (") + msg + ")";
    }
    return text;
}

// UTC with one-second resolution, so two calls in the same second give the same text;
// SetAsideLocked adds a counter for that.
std::string TimeStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Runs one statement that returns at most one row and hands back its first column.
int QueryOne(sqlite3* db, const char* sql, std::string* text, long long* number) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        if (text) {
            // The text belongs to the statement and is copied before finalize frees it. A NULL
            // column becomes "", which is what group_concat yields for a database with no tables.
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            *text = p ? p : "";
        }
        if (number) *number = sqlite3_column_int64(st, 0);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        // No row also counts as success, and the outputs then keep the values the caller gave
        // them.
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return rc;
}

}  // namespace

SqliteSaveFile::SqliteSaveFile(std::string path) : SqliteSaveFile(std::move(path), Options{}) {}

// Opens at once, so a damaged file is dealt with at startup. A failure here is not final: later
// calls try again.
SqliteSaveFile::SqliteSaveFile(std::string path, Options options) : path_(std::move(path)), options_(options) {
    std::lock_guard lock(mutex_);
    EnsureOpenLocked();
}

SqliteSaveFile::~SqliteSaveFile() {
    std::lock_guard lock(mutex_);
    CloseLocked();
}

std::string SqliteSaveFile::DefaultPath() {
    return PrivateAppDataFolder() + "/SaveFile.db";
}

std::string SqliteSaveFile::setAsidePath() const {
    std::lock_guard lock(mutex_);
    return setAside_;
}

bool SqliteSaveFile::usable() {
    std::lock_guard lock(mutex_);
    return EnsureOpenLocked();
}

// Finalizing a null statement does nothing, so this works on a partly opened or already closed
// store.
void SqliteSaveFile::CloseLocked() {
    for (sqlite3_stmt** st : {&save_, &load_, &exists_, &delete_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Sets a file aside at most once per call; if the fresh one fails too, the call gives up rather
// than loop.
bool SqliteSaveFile::EnsureOpenLocked() {
    if (db_) return true;
    OpenResult r = TryOpenLocked();
    if (r == OpenResult::Corrupt) {
        SetAsideLocked();
        r = TryOpenLocked();
    }
    if (r != OpenResult::Ok) {
        // A failed attempt can leave db_ set, and the test at the top would then take it for an
        // open store.
        CloseLocked();
        Log("SaveFile: cannot use " + path_ + "; nothing is saved for now");
        return false;
    }
    return true;
}

SqliteSaveFile::OpenResult SqliteSaveFile::TryOpenLocked() {
    CloseLocked();
    const auto folder = std::filesystem::path(path_).parent_path();
    if (!folder.empty() && !MakePrivateFolder(folder.string())) {
        Log("SaveFile: cannot create the folder " + folder.string());
        return OpenResult::Unusable;
    }

    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Before the journal files exist: SQLite gives them the database file's mode.
    if (rc == SQLITE_OK) MakePrivateFile(path_);
    if (rc != SQLITE_OK) {
        Log("SaveFile: open " + path_ + ": " + Describe(db_, rc));
        return IsDamage(rc) ? OpenResult::Corrupt : OpenResult::Unusable;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Waits up to two seconds for another connection's lock before a call fails as busy.
    sqlite3_busy_timeout(db_, 2000);

    // The first read of the file's header and schema: where a foreign or damaged file shows.
    long long appId = 0;
    std::string tables;
    rc = QueryOne(db_, "PRAGMA application_id", nullptr, &appId);
    if (rc == SQLITE_OK)
        rc = QueryOne(db_, "SELECT group_concat(name, ',') FROM sqlite_master", &tables, nullptr);
    if (rc != SQLITE_OK) {
        Log("SaveFile: read " + path_ + ": " + Describe(db_, rc));
        return IsDamage(rc) ? OpenResult::Corrupt : OpenResult::Unusable;
    }

    // A new or empty file has neither a marker nor tables. One with tables but no marker is not
    // fresh, so it fails the marker check instead of receiving our table.
    const bool fresh = appId == 0 && tables.empty();
    if (!fresh) {
        long long version = 0;
        QueryOne(db_, "PRAGMA user_version", nullptr, &version);
        // If reading the version failed, it is still 0 and does not match. Corrupt is returned
        // even for a healthy foreign database, because that result makes the caller rename it
        // aside.
        if (appId != kApplicationId || version != kSchemaVersion) {
            Log("SaveFile: " + path_ + " is a database of something else");
            return OpenResult::Corrupt;
        }
        std::string check;
        rc = QueryOne(db_, "PRAGMA quick_check", &check, nullptr);
        // quick_check gives the single row "ok" for a sound file and otherwise descriptions of
        // problems, the first of which is logged.
        if (rc != SQLITE_OK || check != "ok") {
            Log("SaveFile: " + path_ + " is damaged: " + (rc != SQLITE_OK ? Describe(db_, rc) : check));
            return OpenResult::Corrupt;
        }
    }

    std::string mode;
    rc = QueryOne(db_, "PRAGMA journal_mode=WAL", &mode, nullptr);
    if (rc != SQLITE_OK || mode != "wal") {
        Log("SaveFile: WAL mode on " + path_ + ": " + (rc != SQLITE_OK ? Describe(db_, rc) : mode));
        return IsDamage(rc) ? OpenResult::Corrupt : OpenResult::Unusable;
    }
    // NORMAL in WAL mode: a killed process loses nothing committed; only a power cut may lose
    // the last saves, and never half of one.
    sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);

    if (fresh) {
        char* err = nullptr;
        // One transaction, so the table, marker and version appear together. A crash between them
        // would otherwise leave a table without a marker, which the next open would treat as
        // foreign.
        rc = sqlite3_exec(db_, (std::string("BEGIN;") + kCreate + "COMMIT;").c_str(), nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            Log("SaveFile: create " + path_ + ": " + (err ? err : sqlite3_errstr(rc)));
            sqlite3_free(err);
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return IsDamage(rc) ? OpenResult::Corrupt : OpenResult::Unusable;
        }
    }

    if (options_.maxBytes > 0) {
        long long pageSize = 4096;
        QueryOne(db_, "PRAGMA page_size", nullptr, &pageSize);
        // With a limit of 1,000,000 bytes and 4096-byte pages this gives 244 pages; a limit of
        // 5000 gives 1, raised to 2. The count belongs to the connection, not the file, so it is
        // set on every open.
        const long long pages = std::max<long long>(2, options_.maxBytes / std::max<long long>(pageSize, 512));
        QueryOne(db_, ("PRAGMA max_page_count=" + std::to_string(pages)).c_str(), nullptr, nullptr);
    }

    if (!PrepareLocked()) return OpenResult::Corrupt;  // our marker but not our table
    return OpenResult::Ok;
}

bool SqliteSaveFile::PrepareLocked() {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&save_, "INSERT INTO documents(key, json) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET json=excluded.json"},
        {&load_, "SELECT json FROM documents WHERE key=?1"},
        {&exists_, "SELECT 1 FROM documents WHERE key=?1"},
        {&delete_, "DELETE FROM documents WHERE key=?1"},
    };
    // A failure leaves the earlier statements prepared; CloseLocked finalizes them.
    for (const auto& [st, sql] : statements) {
        const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
        if (rc != SQLITE_OK) {
            Log("SaveFile: " + path_ + " has an unexpected layout: " + Describe(db_, rc));
            return false;
        }
    }
    return true;
}

void SqliteSaveFile::SetAsideLocked() {
    // The connection must let go of the file before it is renamed or removed.
    CloseLocked();
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string stamp = TimeStamp();
    setAside_ = path_ + ".corrupt-" + stamp;
    // If the plain name is taken, tries the suffixes -1, -2 and so on, so an earlier copy is not
    // overwritten.
    for (int n = 1; fs::exists(setAside_, ec); ++n) setAside_ = path_ + ".corrupt-" + stamp + "-" + std::to_string(n);
    fs::rename(path_, setAside_, ec);
    if (ec) {
        Log("SaveFile: cannot set aside " + path_ + ": " + ec.message() + "; removing it");
        fs::remove(path_, ec);
        setAside_.clear();
    } else {
        Log("SaveFile: " + path_ + " is not a sound save file; set aside as " + setAside_ + ", starting a fresh one");
    }
    // The journal belongs to the old file and must never be replayed into the new one.
    if (!setAside_.empty()) fs::rename(path_ + "-wal", setAside_ + "-wal", ec);
    // Clears what is left under the old names, including a -wal file whose rename failed or that
    // has no copy to go with.
    fs::remove(path_ + "-wal", ec);
    fs::remove(path_ + "-shm", ec);
    fs::remove(path_ + "-journal", ec);
}

// Call this after the Bound of the failed step is gone: setting the file aside finalizes the
// statement Bound would still reset.
void SqliteSaveFile::FailedLocked(int rc, std::string_view what, std::string_view key) {
    std::string line = "SaveFile: " + std::string(what) + " \"" + std::string(key) + "\" failed: " + Describe(db_, rc);
    const int primary = rc & 0xff;
    if (primary == SQLITE_FULL) line += " (disk or size limit full)";
    Log(line);
    if (IsDamage(rc)) SetAsideLocked();  // the next call opens a fresh file
}

namespace {

// Binds the key and resets the statement when the scope ends, whatever happened.
class Bound {
public:
    Bound(sqlite3_stmt* st, std::string_view key) : st_(st) {
        // SQLITE_STATIC makes no copy, so the caller's text must outlive the step. The explicit
        // length allows a string_view without a terminating zero.
        sqlite3_bind_text64(st_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    ~Bound() {
        // Resetting also ends the read transaction a SELECT holds after returning a row; the
        // bindings are cleared because they point into the caller's memory.
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
    }
    sqlite3_stmt* get() const { return st_; }

private:
    sqlite3_stmt* st_;
};

}  // namespace

bool SqliteSaveFile::Save(std::string_view key, std::string_view json) {
    std::lock_guard lock(mutex_);
    if (!EnsureOpenLocked()) return false;
    int rc;
    {
        Bound b(save_, key);
        sqlite3_bind_text64(save_, 2, json.data(), json.size(), SQLITE_STATIC, SQLITE_UTF8);
        rc = sqlite3_step(b.get());
    }
    if (rc == SQLITE_DONE) return true;
    FailedLocked(rc, "saving", key);
    return false;
}

std::optional<std::string> SqliteSaveFile::Load(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (!EnsureOpenLocked()) return std::nullopt;
    int rc;
    {
        Bound b(load_, key);
        rc = sqlite3_step(b.get());
        if (rc == SQLITE_ROW) {
            const auto* p = static_cast<const char*>(sqlite3_column_blob(load_, 0));
            const auto n = static_cast<std::size_t>(sqlite3_column_bytes(load_, 0));
            // The string is built before Bound resets the statement and invalidates p. An empty
            // document gives "", distinct from the nullopt of a missing key.
            return p ? std::string(p, n) : std::string();
        }
    }
    if (rc == SQLITE_DONE) return std::nullopt;
    FailedLocked(rc, "loading", key);
    return std::nullopt;
}

bool SqliteSaveFile::Exists(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (!EnsureOpenLocked()) return false;
    int rc;
    {
        Bound b(exists_, key);
        rc = sqlite3_step(b.get());
    }
    if (rc == SQLITE_ROW) return true;
    // False covers both a missing key and a failed lookup; only the failure is logged.
    if (rc != SQLITE_DONE) FailedLocked(rc, "looking up", key);
    return false;
}

bool SqliteSaveFile::Delete(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (!EnsureOpenLocked()) return false;
    int rc;
    {
        Bound b(delete_, key);
        rc = sqlite3_step(b.get());
    }
    // Deleting a key that does not exist also ends in SQLITE_DONE and counts as success.
    if (rc == SQLITE_DONE) return true;
    FailedLocked(rc, "deleting", key);
    return false;
}

bool SqliteSaveFile::DeleteFile() {
    std::lock_guard lock(mutex_);
    // Nothing is reopened here; the next call that needs the store creates a new file.
    CloseLocked();
    bool ok = true;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::error_code ec;
        std::filesystem::remove(path_ + suffix, ec);
        // Removing a file that does not exist sets no error, so absent journals leave the result
        // true.
        if (ec) {
            Log("SaveFile: cannot remove " + path_ + suffix + ": " + ec.message());
            ok = false;
        }
    }
    // Copies set aside as unsound, in this run or an earlier one, hold the same documents.
    namespace fs = std::filesystem;
    const fs::path file(path_);
    const std::string prefix = file.filename().string() + ".corrupt-";
    std::error_code ec;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For SaveFile.db the prefix is "SaveFile.db.corrupt-", which also matches numbered copies
        // and their -wal files.
        if (name.rfind(prefix, 0) != 0) continue;
        // A separate error code, because ec ends the loop: one copy that cannot be removed does
        // not stop the rest.
        std::error_code rm;
        fs::remove(it->path(), rm);
        if (rm) {
            Log("SaveFile: cannot remove the set-aside copy " + it->path().string() + ": " + rm.message());
            ok = false;
        }
    }
    setAside_.clear();
    return ok;
}
