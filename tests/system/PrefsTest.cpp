/*
 * Runs one set of tests over both the in-memory fake and the SQLite store, then tries what only a
 * file can show: reopening, bad rows, damage, kills and failed writes. The store works in memory
 * and reaches the file on Save, so file tests close one store and look through a second. Tests
 * that kill a process or limit file size do so in a forked child, which keeps the test process
 * whole. IntegrityCheck judges the file with plain SQLite, apart from the store under test.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "support/CapturingLog.h"
#include "support/FakePrefs.h"
#include "platform/qt/SqlitePrefs.h"

namespace {
namespace fs = std::filesystem;

// A missing file reads as empty, the same as an empty one.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole content. The stream closes on return, so the bytes are in the file before the
// caller goes on.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// What a store must do whatever keeps it: the fake and the SQLite one alike.
template <class T>
class PrefsContract : public ::testing::Test {
protected:
    // The branch is chosen at compile time because the constructors differ: only the SQLite store
    // takes a path. Returning the base type limits the tests to what both stores offer.
    std::unique_ptr<Prefs> Make() {
        if constexpr (std::is_same_v<T, SqlitePrefs>) {
            return std::make_unique<SqlitePrefs>(dir_.filePath("Prefs.db").toStdString());
        } else {
            return std::make_unique<T>();
        }
    }
    // Each test gets its own fixture and so its own folder, which makes every SQLite store start
    // empty.
    QTemporaryDir dir_;
};
using Stores = ::testing::Types<SqlitePrefs, FakePrefs>;
// Builds every typed test below twice, once for each store.
TYPED_TEST_SUITE(PrefsContract, Stores);

TYPED_TEST(PrefsContract, MissingKeysReadAsTheGivenDefault) {
    // The fixture depends on the template parameter, so its members are found only through this->.
    auto p = this->Make();
    EXPECT_FALSE(p->HasKey("UserID"));
    EXPECT_EQ(p->GetString("UserID"), "");
    EXPECT_EQ(p->GetString("UserID", "none"), "none");
    EXPECT_EQ(p->GetInt("SchoolID_User"), 0);
    EXPECT_EQ(p->GetInt("SchoolID_User", -1), -1);
    EXPECT_TRUE(p->GetStringArray("Courses").empty());
}

TYPED_TEST(PrefsContract, ValuesReadBackOnlyAsTheirOwnType) {
    auto p = this->Make();
    p->SetString("DEVICE_ID", "tok");
    // Text that looks like a number: a store that converted would return 42 below, so the default
    // of -1 proves that it does not.
    p->SetString("Numeric_Text", "42");
    p->SetInt("SchoolID_User", 7);
    p->SetStringArray("Custom_List", {"a", "b"});

    EXPECT_EQ(p->GetString("DEVICE_ID"), "tok");
    EXPECT_EQ(p->GetInt("SchoolID_User", -1), 7);
    // Another type than stored reads as the default, never as a converted value.
    EXPECT_EQ(p->GetInt("Numeric_Text", -1), -1);
    EXPECT_EQ(p->GetInt("Custom_List", -1), -1);
    EXPECT_EQ(p->GetString("SchoolID_User", "d"), "d");
    EXPECT_TRUE(p->GetStringArray("DEVICE_ID").empty());
    EXPECT_TRUE(p->HasKey("Numeric_Text"));

    // A key takes the type of its last write.
    p->SetInt("DEVICE_ID", 3);
    EXPECT_EQ(p->GetInt("DEVICE_ID"), 3);
    EXPECT_EQ(p->GetString("DEVICE_ID", "gone"), "gone");
}

TYPED_TEST(PrefsContract, StringArraysKeepOrderEmptyItemsAndAnyBytes) {
    auto p = this->Make();
    // "a:b" and "3:xyz" would break a store that split on colons or mistook content for a length
    // prefix. The string with a NUL inside needs its length of 6 given, or it would end after
    // "nul".
    const std::vector<std::string> items{"coração", "", "a:b", "3:xyz", std::string("nul\0in", 6), "last"};
    p->SetStringArray("Items", items);
    EXPECT_EQ(p->GetStringArray("Items"), items);
    p->SetStringArray("Items", {});
    // An empty list is a stored value. It reads the same as a missing key, and only HasKey tells
    // them apart.
    EXPECT_TRUE(p->HasKey("Items"));
    EXPECT_TRUE(p->GetStringArray("Items").empty());
}

TYPED_TEST(PrefsContract, DeleteOneAndDeleteAll) {
    auto p = this->Make();
    p->SetString("A", "1");
    p->SetInt("B", 2);
    p->SetStringArray("C", {"3"});
    p->DeleteKey("A");
    // Deleting a key that does not exist does nothing and is not an error.
    p->DeleteKey("never-there");
    EXPECT_FALSE(p->HasKey("A"));
    EXPECT_EQ(p->GetInt("B"), 2);
    p->DeleteAll();
    EXPECT_FALSE(p->HasKey("B"));
    EXPECT_FALSE(p->HasKey("C"));
    // Clearing the store must leave it usable, with no mark left on a key that was deleted before.
    p->SetString("A", "again");
    EXPECT_EQ(p->GetString("A"), "again");
}

class SqlitePrefsFile : public ::testing::Test {
protected:
    // Gives the same file to every store opened in one test.
    std::string path() const { return dir_.filePath("Prefs.db").toStdString(); }
    QTemporaryDir dir_;
};

TEST_F(SqlitePrefsFile, SavedValuesSurviveReopenAndDeletionsStayDeleted) {
    {
        SqlitePrefs p(path());
        ASSERT_TRUE(p.durable());
        p.SetString("UserID", "u-1");
        p.SetInt("SchoolID_User", 12);
        p.SetStringArray("Custom_Courses", {"Matemática", "Física"});
        p.SetString("Temp", "x");
        p.Save();
        // The key is already in the file, so the second Save has to remove its row. Dropping it
        // from memory alone would bring it back on reopening.
        p.DeleteKey("Temp");
        p.Save();
        EXPECT_FALSE(p.hasUnsavedChanges());
    }
    SqlitePrefs again(path());
    EXPECT_EQ(again.GetString("UserID"), "u-1");
    EXPECT_EQ(again.GetInt("SchoolID_User"), 12);
    EXPECT_EQ(again.GetStringArray("Custom_Courses"), (std::vector<std::string>{"Matemática", "Física"}));
    EXPECT_FALSE(again.HasKey("Temp"));
}

TEST_F(SqlitePrefsFile, DeleteAllThenWritesSaveOnlyTheNewKeys) {
    {
        SqlitePrefs p(path());
        p.SetString("Old", "1");
        p.Save();
        // The clearing and the new key go out in the same Save. The old rows must go and "New"
        // must stay, so the clearing may not wipe what was set after it.
        p.DeleteAll();
        p.SetString("New", "2");
        p.Save();
    }
    SqlitePrefs again(path());
    EXPECT_FALSE(again.HasKey("Old"));
    EXPECT_EQ(again.GetString("New"), "2");
}

TEST_F(SqlitePrefsFile, UnreadableRowsReadAsMissingAndTheRestLoads) {
    {
        SqlitePrefs p(path());
        p.SetString("Good", "yes");
        p.Save();
    }
    // Plain SQLite plants rows that the store would not write itself. 'BadList' announces 9 bytes
    // and has 5, and 99999999999 is beyond the 32-bit maximum of 2147483647.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES('BadList','array','9:short');"
                           "INSERT INTO prefs VALUES('Huge','int',99999999999)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the store opens the file, so that no second connection is left on it.
    sqlite3_close(db);

    CapturingLog log;
    SqlitePrefs p(path());
    // A bad row is not a bad file: the store stays on disk and skips only what it cannot read.
    EXPECT_TRUE(p.durable());
    EXPECT_EQ(p.GetString("Good"), "yes");
    EXPECT_FALSE(p.HasKey("BadList"));
    EXPECT_EQ(p.GetInt("Huge", -1), -1);
    EXPECT_TRUE(log.Contains("BadList")) << log.Joined();
}

// The function pointer accepts the lambdas below because they capture nothing.
struct Corruption {
    const char* name;
    // Turns a sound file's bytes into the damaged ones.
    std::string (*damage)(std::string sound);
};
void PrintTo(const Corruption& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter without bringing in a second ::testing::Test base beside
// the one from SqlitePrefsFile.
class SqlitePrefsCorrupt : public SqlitePrefsFile, public ::testing::WithParamInterface<Corruption> {};

TEST_P(SqlitePrefsCorrupt, IsSetAsideWithALogLineAndAFreshStoreWorks) {
    {
        SqlitePrefs p(path());
        // At least 20,000 bytes of values, so that the damage beyond the first 4096 bytes and the
        // cut at half the size both hit stored data.
        for (int i = 0; i < 200; ++i) p.SetString("key" + std::to_string(i), std::string(100, 'v'));
        p.Save();
    }
    // Read only after the store has closed. SQLite moves its WAL into the main file when the last
    // connection goes, so these bytes are the complete database.
    const std::string damaged = GetParam().damage(ReadBytes(path()));
    WriteBytes(path(), damaged);

    CapturingLog log;
    {
        SqlitePrefs p(path());
        ASSERT_TRUE(p.durable());
        // The path is read on the next line, so the test stops here if nothing was set aside.
        ASSERT_FALSE(p.setAsidePath().empty()) << log.Joined();
        EXPECT_EQ(ReadBytes(p.setAsidePath()), damaged);  // kept for a look, untouched
        EXPECT_TRUE(log.Contains("set aside")) << log.Joined();
        // Nothing is rescued from the damaged file; the new store begins empty.
        EXPECT_FALSE(p.HasKey("key0"));
        p.SetString("After", "fresh");
        p.Save();
    }
    SqlitePrefs again(path());
    // The replacement is a sound file, so a second opening has nothing to set aside.
    EXPECT_TRUE(again.setAsidePath().empty());
    EXPECT_EQ(again.GetString("After"), "fresh");
}

// The cut falls 7 bytes past the middle so that the file also ends inside a page, not on a page
// boundary.
INSTANTIATE_TEST_SUITE_P(
    Damage, SqlitePrefsCorrupt,
    ::testing::Values(
        Corruption{"NotADatabase", [](std::string) { return std::string("UserID=u-1\nthis was never a database\n"); }},
        Corruption{"ZeroedHeader",
                   [](std::string s) {
                       // The first 100 bytes of an SQLite file are its header; the pages after it
                       // stay intact.
                       std::fill(s.begin(), s.begin() + 100, '\0');
                       return s;
                   }},
        Corruption{"GarbagePages",
                   [](std::string s) {
                       // Leaves the first 4096 bytes, header included, so the file still looks
                       // like a database at first sight. The cast keeps the low byte: at 4096 the
                       // product is 0x1F000, which gives 0xA5, and later bytes vary.
                       for (std::size_t i = 4096; i < s.size(); ++i) s[i] = static_cast<char>(0xA5 ^ (i * 31));
                       return s;
                   }},
        Corruption{"Truncated", [](std::string s) { return s.substr(0, s.size() / 2 + 7); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Gives "ok" for a sound file. Otherwise the problems that SQLite lists are run together into one
// text.
std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    // Read-only opening does not create the file, so a missing one is reported instead of passing
    // as an empty, sound database.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it still has to be
        // closed.
        sqlite3_close(db);
        return "cannot open";
    }
    std::string result;
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) += values[0] ? values[0] : "null";
            // Any other value would make sqlite3_exec stop after this row.
            return 0;
        },
        &result, nullptr);
    sqlite3_close(db);
    return result;
}

// A child process saves in a loop and tells the parent as each save begins; the parent kills it
// (SIGKILL) then, so the kill lands inside a save more often than not. Nothing saved before may
// be lost, and the file must open sound.
TEST_F(SqlitePrefsFile, KillDuringSavesOfOtherKeysLosesNothingSavedBefore) {
    {
        SqlitePrefs p(path());
        p.SetString("UserID", "kept-user");
        p.SetStringArray("Custom_Courses", {"a", "b"});
        p.Save();
    }
    // Matches the child's default for a missing counter. The file lives on through all rounds, so
    // the count goes on from one to the next.
    int lastCounter = -1;
    // The parent spins a little before the kill (work, not waiting) so that the kill lands at
    // different points of the save in different rounds.
    struct Round {
        // The number of save signals to wait for before the kill.
        int saves;
        long spin;
    };
    for (const Round round : {Round{1, 0}, Round{2, 20'000}, Round{5, 100'000}, Round{9, 300'000}, Round{14, 1'000'000},
                              Round{30, 50'000}, Round{45, 600'000}, Round{80, 2'000'000}}) {
        const int saves = round.saves;
        SCOPED_TRACE("kill in save " + std::to_string(saves) + " after " + std::to_string(round.spin) + " spins");
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        // The parent has no store open at this point, which matters because an SQLite connection
        // must not be carried across a fork. The child opens its own.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            SqlitePrefs p(path());
            // Goes on after the last counter that reached the file, so a lost save would show as a
            // number that fell back.
            const int start = p.GetInt("counter", -1) + 1;
            // Far more saves than any round waits for, so the kill comes while the child is still
            // busy.
            for (int i = start; i < start + 100000; ++i) {
                p.SetInt("counter", i);
                // Big values of other keys: many pages per save, and WAL checkpoints now and then.
                p.SetString("other" + std::to_string(i % 5), std::string(48 * 1024, static_cast<char>('a' + i % 26)));
                // Mixes deletions into the saves: at i = 3, "other3" is written and "other4"
                // removed.
                if (i % 3 == 0) p.DeleteKey("other" + std::to_string((i + 1) % 5));
                // Sent before Save, not after, so the nth byte proves only that the first n - 1
                // saves have ended.
                const char saving = 1;
                if (::write(pipeFds[1], &saving, 1) != 1) ::_exit(1);  // parent gone: stop
                p.Save();
            }
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        // The parent has closed its own writing end. If the child dies early, read then returns 0
        // and the loop ends instead of blocking.
        int seen = 0;
        char byte = 0;
        while (seen < saves && ::read(pipeFds[0], &byte, 1) == 1) ++seen;
        // volatile keeps the compiler from removing a loop whose result is not used.
        volatile long work = 0;
        for (long k = 0; k < round.spin; ++k) work = work + k;
        ::kill(child, SIGKILL);
        // Waiting makes sure the child is gone, along with its file locks, before the parent opens
        // the same file.
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipeFds[0]);
        ASSERT_EQ(seen, saves) << "the child ended early";
        // Shows that the signal ended the child, not an exit of its own.
        ASSERT_TRUE(WIFSIGNALED(status));

        CapturingLog log;
        SqlitePrefs p(path());
        EXPECT_TRUE(p.durable());
        // A kill may leave an unfinished save behind, but that must be recovered on opening and
        // not be taken for damage.
        EXPECT_TRUE(p.setAsidePath().empty()) << log.Joined();
        EXPECT_EQ(p.GetString("UserID"), "kept-user");
        EXPECT_EQ(p.GetStringArray("Custom_Courses"), (std::vector<std::string>{"a", "b"}));
        // Every save begun before the last one signalled has ended and is there.
        const int counter = p.GetInt("counter", -1);
        // In a first round with 5 signals the child saves 0 to 4, and the fifth signal proves that
        // 0 to 3 are in: -1 + 5 - 1 is 3. The counter may be higher if the save under way also
        // finished.
        EXPECT_GE(counter, lastCounter + saves - 1);
        lastCounter = counter;
        EXPECT_EQ(IntegrityCheck(path()), "ok");
    }
}

// A save that cannot be written (the file-size limit stands in for a full disk) logs, keeps
// the changes in memory, and a later save writes them. Run in a child: the limit is per process.
TEST_F(SqlitePrefsFile, ASaveThatCannotBeWrittenKeepsTheChangesForTheNextSave) {
    // 1 MiB, well above the 64 KiB limit set below, so the save cannot fit.
    constexpr std::size_t kBig = 1 << 20;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Failed checks in the child would not reach the parent's test result, so each sets a bit
        // and the exit status carries the sum: 5 means that 1 and 4 failed. The inner block closes
        // the store first, because _exit runs no destructors.
        int code = 0;
        {
            CapturingLog log;
            SqlitePrefs p(path());
            p.SetString("Before", "1");
            p.Save();
            ::signal(SIGXFSZ, SIG_IGN);
            // With SIGXFSZ ignored, a write beyond the limit returns an error; by default the
            // signal would end the process.
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            // Only the soft limit is lowered. A process may raise it again up to the hard one
            // without special rights.
            const rlim_t hard = limit.rlim_max;
            limit.rlim_cur = 64 * 1024;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            p.SetString("Big", std::string(kBig, 'x'));
            p.Save();
            if (!p.hasUnsavedChanges()) code |= 1;
            if (p.GetString("Big").size() != kBig) code |= 2;
            if (!log.Contains("save failed")) code |= 4;
            limit.rlim_cur = hard;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            // No value is set again before this Save, so "Big" can reach the file only if the
            // failed one kept it as pending.
            p.Save();
            if (p.hasUnsavedChanges()) code |= 8;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit status has a meaning only if the child ended by itself.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: save claimed success, 2: value lost from memory, 4: no log line, "
                                         "8: the later save did not write";
    // Opened in the parent after the child has ended, so the values can come only from the file.
    SqlitePrefs p(path());
    EXPECT_EQ(p.GetString("Before"), "1");
    EXPECT_EQ(p.GetString("Big").size(), kBig);
    EXPECT_EQ(IntegrityCheck(path()), "ok");
}

TEST(SqlitePrefsPath, UnusableFolderKeepsValuesInMemoryWithALogLine) {
    QTemporaryDir dir;
    // A plain file in the folder's place makes creating the folder fail even for root, which
    // missing permissions would not.
    const std::string blocker = dir.filePath("file").toStdString();
    WriteBytes(blocker, "x");  // a file where the folder should be
    CapturingLog log;
    SqlitePrefs p(blocker + "/Prefs.db");
    EXPECT_FALSE(p.durable());
    EXPECT_TRUE(log.Contains("memory")) << log.Joined();
    p.SetString("A", "b");
    // Has nowhere to write, and must neither fail hard nor drop the value.
    p.Save();
    EXPECT_EQ(p.GetString("A"), "b");
    // The file in the way must not be replaced or changed.
    EXPECT_EQ(ReadBytes(blocker), "x");
}

TEST(FakePrefsSaves, CountsSavesAndARestartKeepsOnlyWhatWasSaved) {
    FakePrefs p;
    p.SetString("Saved", "1");
    p.Save();
    // Set after the Save, so it is readable now but not part of the saved copy.
    p.SetString("Unsaved", "2");
    EXPECT_EQ(p.saveCount(), 1);
    EXPECT_TRUE(p.SavedHas("Saved"));
    EXPECT_FALSE(p.SavedHas("Unsaved"));
    // Goes back to the saved copy, as if the app had ended without saving again.
    p.Restart();
    EXPECT_EQ(p.GetString("Saved"), "1");
    EXPECT_FALSE(p.HasKey("Unsaved"));
}
}  // namespace
