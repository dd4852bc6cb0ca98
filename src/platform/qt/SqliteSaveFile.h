#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/SaveFile.h"

struct sqlite3;
struct sqlite3_stmt;

// The save file on SQLite: one table of documents (key, json) in WAL mode, one statement per
// save, so a save rewrites only that document's pages and a crash in the middle leaves every
// document either old or new. A file that is not a sound save file (not SQLite, damaged, or a
// database of something else) is renamed aside as "<path>.corrupt-<time>" with a log line and a
// fresh one started. If no file can be used at all, every call logs and fails; nothing throws.
class SqliteSaveFile final : public SaveFile {
public:
    struct Options {
        // 0: no limit. With a limit, a save that would grow the file past it fails as on a full
        // disk (used to keep a runaway cache in bounds, and by tests).
        std::int64_t maxBytes = 0;
    };

    explicit SqliteSaveFile(std::string path);  // missing folders are created
    SqliteSaveFile(std::string path, Options options);
    ~SqliteSaveFile() override;
    SqliteSaveFile(const SqliteSaveFile&) = delete;
    SqliteSaveFile& operator=(const SqliteSaveFile&) = delete;

    // <AppDataLocation>/SaveFile.db
    static std::string DefaultPath();

    bool Save(std::string_view key, std::string_view json) override;
    std::optional<std::string> Load(std::string_view key) override;
    bool Exists(std::string_view key) override;
    bool Delete(std::string_view key) override;
    // Also removes every copy of the file that was set aside as unsound.
    bool DeleteFile() override;

    const std::string& path() const { return path_; }
    std::string setAsidePath() const;  // where the last unsound file went; "" if none
    bool usable();                      // the file is open (opens it if needed)

private:
    enum class OpenResult { Ok, Corrupt, Unusable };
    bool EnsureOpenLocked();
    OpenResult TryOpenLocked();
    void CloseLocked();
    void SetAsideLocked();
    bool PrepareLocked();
    // Logs a failed step; a damaged file is set aside so the next call starts afresh.
    void FailedLocked(int rc, std::string_view what, std::string_view key);

    std::string path_;
    Options options_;
    std::string setAside_;
    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* save_ = nullptr;
    sqlite3_stmt* load_ = nullptr;
    sqlite3_stmt* exists_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
};
