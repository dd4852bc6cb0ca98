#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/Prefs.h"

struct sqlite3;

// The preferences store in its own SQLite file (WAL, one row per key with its type). Values are
// read into memory on open; writes change memory at once and wait for Save(), which writes all
// of them in one transaction, so a crash keeps either the old or the new state of a save, and
// never loses what an earlier save wrote. A file that is not a sound database is renamed aside
// ("<path>.corrupt-<time>") and a fresh one started. If no file can be used at all, the store
// still works in memory for this run. The destructor saves.
class SqlitePrefs final : public Prefs {
public:
    explicit SqlitePrefs(std::string path);
    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    // <AppDataLocation>/Prefs.db (the folder is created).
    static std::string DefaultPath();

    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Save() override;
    std::optional<PrefValue> Find(std::string_view key) const override;
    void Put(std::string_view key, PrefValue value) override;

    const std::string& path() const { return path_; }
    bool durable() const { return db_ != nullptr; }       // false: memory only for this run
    bool hasUnsavedChanges() const { return clearAll_ || !pending_.empty(); }
    const std::string& setAsidePath() const { return setAside_; }  // where a corrupt file went

private:
    enum class OpenResult { Ok, Corrupt, Unusable };
    OpenResult TryOpen();
    void Close();
    void SetAside();
    bool Exec(const char* sql);

    std::string path_;
    std::string setAside_;
    sqlite3* db_ = nullptr;
    std::map<std::string, PrefValue, std::less<>> values_;
    std::map<std::string, std::optional<PrefValue>, std::less<>> pending_;  // nullopt: delete
    bool clearAll_ = false;
};
