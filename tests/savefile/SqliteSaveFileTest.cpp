// The save file on SQLite: documents by key, damaged and foreign files, full disk, a process
// killed in the middle of a save, and every record type stored and read back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>

#include "platform/qt/SqliteSaveFile.h"
#include "platform/services/Log.h"
#include "platform/services/SaveFileRecords.h"
#include "records/RecordSamples.h"

namespace fs = std::filesystem;

namespace {

class CapturedLog final : public LogSink {
public:
    // The mutex lets the save file log from another thread while a test reads; it is mutable
    // because the const readers lock it too.
    void Write(std::string_view line) override {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(line);
    }
    // Looks inside one line at a time, so a part that runs across two lines is not found.
    bool Has(std::string_view part) const {
        std::lock_guard lock(mutex_);
        for (const auto& l : lines_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::string All() const {
        std::lock_guard lock(mutex_);
        std::string all;
        for (const auto& l : lines_) all += l + "\n";
        return all;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Binary mode keeps the bytes exact for the comparisons below. The empty second iterator marks the
// end of the stream, and a file that cannot be opened reads as an empty string.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Looks in this folder only, not in those below it, and returns the matches in no fixed order. The
// match is on the middle of the name, so copies of other files are found as well.
std::vector<fs::path> SetAsideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) found.push_back(e.path());
    return found;
}

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        // The process id and a random number keep test runs going on at the same time out of each
        // other's folders.
        dir_ = fs::temp_directory_path() / ("savefile-test-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        fs::create_directories(dir_);
        previous_ = CurrentLogSink();
        SetLogSink(log_);
    }
    void TearDown() override {
        SetLogSink(previous_);
        // Taking an error code keeps a failed removal from throwing out of TearDown. The save
        // files of a test body are already closed by now, as they are locals of that body.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path Path() const { return dir_ / "SaveFile.db"; }

    fs::path dir_;
    std::shared_ptr<CapturedLog> log_ = std::make_shared<CapturedLog>();
    std::shared_ptr<LogSink> previous_;
};

TEST_F(SaveFileTest, StoresNamedDocumentsAndKeepsThemAcrossReopen) {
    // Neither folder exists yet, so opening the save file has to create both.
    const fs::path path = dir_ / "missing" / "folders" / "SaveFile.db";
    // 5 << 20 is 5,242,880 letters, plus four characters of brackets and quotes.
    const std::string big = "[\"" + std::string(5 << 20, 'x') + "\"]";
    {
        SqliteSaveFile file(path.string());
        EXPECT_FALSE(file.Load("AllCourses"));
        EXPECT_FALSE(file.Exists("AllCourses"));
        EXPECT_TRUE(file.Save("AllCourses", big));
        EXPECT_TRUE(file.Save("Schools_List", R"([{"name":"coração"}])"));
        EXPECT_TRUE(file.Save("Schools_List", R"([{"name":"açúcar"}])"));  // replaces
        // Pasted into a statement, this key would end the SQL string early. It has to be stored
        // and found like any other key.
        EXPECT_TRUE(file.Save("odd 'key\"; DROP TABLE documents;--", "{}"));
        EXPECT_TRUE(file.Save("Empty", ""));
        // Deleting a key that is not there counts as success.
        EXPECT_TRUE(file.Delete("Never saved"));
    }
    // A second object on the same path: what it loads can only come from the disk, not from the
    // memory of the first.
    SqliteSaveFile file(path.string());
    EXPECT_EQ(file.Load("AllCourses"), big);
    EXPECT_EQ(file.Load("Schools_List"), R"([{"name":"açúcar"}])");
    EXPECT_EQ(file.Load("odd 'key\"; DROP TABLE documents;--"), "{}");
    EXPECT_EQ(file.Load("Empty"), "");
    EXPECT_TRUE(file.Exists("Empty"));
    EXPECT_TRUE(file.Delete("Schools_List"));
    EXPECT_FALSE(file.Exists("Schools_List"));
    EXPECT_FALSE(file.Load("Schools_List"));
    EXPECT_TRUE(file.Exists("AllCourses"));
    // Loading or deleting an absent key is ordinary use, so nothing may have been logged.
    EXPECT_TRUE(log_->All().empty()) << log_->All();
}

TEST_F(SaveFileTest, SavingASmallDocumentDoesNotRewriteABigOne) {
    const std::string big = "[\"" + std::string(5 << 20, 'c') + "\"]";
    { SqliteSaveFile(Path().string()).Save("AllCourses", big); }  // closing folds the journal in
    const auto sizeBefore = fs::file_size(Path());
    // This one has to stay open during the checks: when the last connection closes, SQLite folds
    // the -wal file into the database and removes it.
    SqliteSaveFile file(Path().string());
    ASSERT_TRUE(file.Save("Schools_List", std::string(1024, 's')));
    // Only the pages of the small document (and the table's root) went to the journal.
    const fs::path wal = Path().string() + "-wal";
    // Has to hold before the size is read, because file_size throws on a missing file.
    ASSERT_TRUE(fs::exists(wal));
    // The small document takes 1 KB. Writing the big one again would put over 5 MB here, far
    // beyond the 64 KB allowed.
    EXPECT_LT(fs::file_size(wal), 64u * 1024);
    EXPECT_LT(fs::file_size(Path()), sizeBefore + 64u * 1024);
    EXPECT_EQ(file.Load("AllCourses"), big);
}

TEST_F(SaveFileTest, UnsoundFilesAreSetAsideAndAFreshOneStarted) {
    // A genuine save file, cut short, to stand for one damaged by a failing disk.
    std::string truncated;
    {
        const fs::path good = dir_ / "good.db";
        {
            SqliteSaveFile file(good.string());
            // 50 documents of 3000 bytes make at least 150,000 bytes, so the third kept below
            // still starts like a proper SQLite file but lacks most of its pages. The letters
            // repeat after 26 documents.
            for (int i = 0; i < 50; ++i) file.Save("doc" + std::to_string(i), std::string(3000, 'a' + i % 26));
        }
        // Read only after the inner block has closed the file, so that the documents are in the
        // main file and not in its journal.
        truncated = ReadBytes(good);
        truncated.resize(truncated.size() / 3);
    }
    std::string foreign;
    {
        const fs::path other = dir_ / "other.db";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(other.string().c_str(), &db), SQLITE_OK);
        // SQLite opens this file without complaint, so it has to be turned down for what it holds
        // and not for damage.
        sqlite3_exec(db, "CREATE TABLE users(name TEXT); INSERT INTO users VALUES('ana');", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        foreign = ReadBytes(other);
    }
    std::string garbage(10000, '\0');
    // A fixed seed gives the same bytes in every run, so a failure can be repeated.
    std::mt19937 rng(5);
    for (auto& c : garbage) c = static_cast<char>(rng());

    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"random bytes", garbage},
        {"a text file", "{\"AllCourses\": []}\n"},
        {"a damaged save file", truncated},
        {"a database of something else", foreign},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the copy left by the case before; with it still there, the count of one below
        // would fail.
        for (const auto& p : SetAsideFiles(dir_)) fs::remove(p);
        fs::remove(Path());
        WriteBytes(Path(), c.bytes);
        {
            SqliteSaveFile file(Path().string());
            EXPECT_TRUE(log_->Has("set aside")) << log_->All();
            // doc1 was among the documents of the damaged file. Not finding it shows that a new
            // file was started instead of the old one being read in part.
            EXPECT_FALSE(file.Load("doc1"));
            EXPECT_TRUE(file.Save("HomeCourses", "[]"));
            EXPECT_FALSE(file.setAsidePath().empty());
        }
        const auto aside = SetAsideFiles(dir_);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), c.bytes) << "the old file is kept as it was";
        // The file is sound by now, so opening it again must find the saved document and set
        // nothing aside; the path belongs to the object that moved a file, not to the folder.
        SqliteSaveFile reopened(Path().string());
        EXPECT_EQ(reopened.Load("HomeCourses"), "[]");
        EXPECT_EQ(reopened.setAsidePath(), "");
    }
}

TEST_F(SaveFileTest, AFullDiskFailsOnlyThatSaveAndLogsIt) {
    // The limit stands in for a full disk: 262,144 bytes hold the small documents, but not the
    // 1,048,576 of the next save.
    SqliteSaveFile file(Path().string(), SqliteSaveFile::Options{.maxBytes = 256 * 1024});
    ASSERT_TRUE(file.Save("Schools_List", "[1]"));
    EXPECT_FALSE(file.Save("AllCourses", std::string(1 << 20, 'x')));
    EXPECT_TRUE(log_->Has("saving \"AllCourses\" failed")) << log_->All();
    EXPECT_FALSE(file.Exists("AllCourses"));
    EXPECT_EQ(file.Load("Schools_List"), "[1]");
    // The failed save must leave no open transaction or used-up space behind, or this small one
    // would fail too.
    EXPECT_TRUE(file.Save("HomeCourses", "[2]"));
    EXPECT_EQ(file.Load("HomeCourses"), "[2]");
}

TEST_F(SaveFileTest, AnUnusableLocationLogsAndFailsWithoutCrashing) {
    // A plain file where a folder is needed, so the folder cannot be created and the database
    // cannot be opened.
    WriteBytes(dir_ / "not-a-folder", "x");
    SqliteSaveFile file((dir_ / "not-a-folder" / "SaveFile.db").string());
    // The constructor reports the failure through usable() instead of throwing, and every call
    // below has to cope with having no database.
    EXPECT_FALSE(file.usable());
    EXPECT_FALSE(file.Save("a", "{}"));
    EXPECT_FALSE(file.Load("a"));
    EXPECT_FALSE(file.Exists("a"));
    EXPECT_FALSE(file.Delete("a"));
    EXPECT_TRUE(log_->Has("cannot use")) << log_->All();
}

TEST_F(SaveFileTest, DeleteFileRemovesTheFileAndItsJournalsThenStartsAfresh) {
    SqliteSaveFile file(Path().string());
    ASSERT_TRUE(file.Save("AllCourses", "[]"));
    ASSERT_TRUE(fs::exists(Path()));
    EXPECT_TRUE(file.DeleteFile());
    // Checked while the object is still alive and before any other call on it, since the save
    // further down creates the file again. SQLite keeps its journal and shared memory under the
    // two suffixes.
    for (const char* suffix : {"", "-wal", "-shm"}) EXPECT_FALSE(fs::exists(Path().string() + suffix)) << suffix;
    EXPECT_FALSE(file.Exists("AllCourses"));
    EXPECT_TRUE(file.Save("HomeCourses", "[]"));
    EXPECT_TRUE(fs::exists(Path()));
    EXPECT_FALSE(file.Load("AllCourses"));
}

// The copies set aside hold the same user's documents: deleting the file deletes them too, those
// of earlier runs included, and nothing else in the folder.
TEST_F(SaveFileTest, DeleteFileAlsoRemovesEveryCopySetAside) {
    WriteBytes(Path().string() + ".corrupt-20240101-000000", "an earlier run's copy");
    WriteBytes(dir_ / "Other.db.corrupt-20240101-000000", "another file's copy");
    WriteBytes(Path(), "not a save file");
    SqliteSaveFile file(Path().string());
    ASSERT_TRUE(file.Save("Childrens", "[]"));
    // The two copies written above, and the one made just now from the text that was not a save
    // file.
    ASSERT_EQ(SetAsideFiles(dir_).size(), 3u);
    EXPECT_TRUE(file.DeleteFile());
    const auto left = SetAsideFiles(dir_);
    // The copy of Other.db has the same ending but starts with another file's name, so it must
    // survive.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].filename(), "Other.db.corrupt-20240101-000000");
    EXPECT_EQ(file.setAsidePath(), "");
}

// A document whose content shows whether it was torn: its version and a body made from it.
std::string Versioned(int version) {
    // The body is 307,200 copies of one letter picked by the version: 0 gives 'a', 27 gives 'b'.
    // Versions 26 apart share the letter but differ in the number, so no two documents are equal.
    return "{\"version\":" + std::to_string(version) + ",\"body\":\"" +
           std::string(300 * 1024, static_cast<char>('a' + version % 26)) + "\"}";
}

// Reads the number after the first colon, builds that version again and compares the whole text.
// For {"version":12,"body":... stoi stops at the comma and gives 12. A document mixed from two
// versions matches neither and gives -1. Text without a number there makes stoi throw.
int VersionOf(const std::string& doc) {
    const int version = std::stoi(doc.substr(doc.find(':') + 1));
    return doc == Versioned(version) ? version : -1;
}

TEST_F(SaveFileTest, AProcessKilledWhileSavingLeavesEveryDocumentOldOrNew) {
    const std::string keep = "[\"" + std::string(1 << 20, 'k') + "\"]";
    {
        SqliteSaveFile file(Path().string());
        ASSERT_TRUE(file.Save("AllCourses", keep));
        ASSERT_TRUE(file.Save("AllCourseUsrNtV", Versioned(0)));
    }
    // Each round kills after a different number of saves and works on the file the round before
    // left behind, while the child counts from 1 again.
    for (int acks : {3, 11, 26}) {
        SCOPED_TRACE(acks);
        int pipeFd[2];
        ASSERT_EQ(pipe(pipeFd), 0);
        // No save file is open in the parent here, as a SQLite connection must not be carried
        // across a fork. The child opens its own.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves one document again and again, telling the parent after each commit.
            close(pipeFd[0]);
            SqliteSaveFile file(Path().string());
            for (int v = 1;; ++v) {
                // _exit ends the child at once, without running destructors or the rest of the
                // test program. The codes 3 and 4 tell a failed save from a failed write in the
                // status printed below.
                if (!file.Save("AllCourseUsrNtV", Versioned(v))) _exit(3);
                if (write(pipeFd[1], "s", 1) != 1) _exit(4);
            }
        }
        // The parent has to give up its own write end; otherwise read would wait forever if the
        // child died early, instead of returning 0.
        close(pipeFd[1]);
        int received = 0;
        char c;
        while (received < acks && read(pipeFd[0], &c, 1) == 1) ++received;
        // SIGKILL cannot be caught, so the child closes nothing and its journal stays behind for
        // the next opening to deal with.
        kill(child, SIGKILL);  // lands in the middle of the next save, or close to it
        int status = 0;
        // Waits until the child is really gone, and its file locks with it, before the file is
        // opened again.
        waitpid(child, &status, 0);
        close(pipeFd[0]);
        ASSERT_EQ(received, acks) << "the child stopped early, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status));

        SqliteSaveFile file(Path().string());
        // A journal left by a killed process is to be recovered from, not taken for damage.
        EXPECT_TRUE(SetAsideFiles(dir_).empty()) << log_->All();
        EXPECT_EQ(file.Load("AllCourses"), keep);
        const auto doc = file.Load("AllCourseUsrNtV");
        ASSERT_TRUE(doc);
        // The byte is sent after Save has returned, so version 3 is committed once three bytes
        // have come. A later version is fine too, as the child may have got further; a torn
        // document gives -1 and fails.
        EXPECT_GE(VersionOf(*doc), acks) << "a committed save is never lost nor torn";
    }
}

// Every record type, alone and as a list, through the real file.
template <class T>
class SaveFileRecords : public SaveFileTest {};
// Runs the test below once for each type in the list, with TypeNames supplying the names shown in
// the results.
TYPED_TEST_SUITE(SaveFileRecords, samples::AllRecordTypes, samples::TypeNames);

TYPED_TEST(SaveFileRecords, RoundTrip) {
    // The base class depends on the type parameter, so Path() is found only through this->. One
    // file serves all five rounds, and later rounds replace the documents of earlier ones.
    SqliteSaveFile file(this->Path().string());
    for (unsigned seed = 1; seed <= 5; ++seed) {
        samples::Filler filler(seed * 31);
        const TypeParam original = filler.template Make<TypeParam>();
        ASSERT_TRUE(SaveRecord(file, "record", original));
        // One filled record and one left at its defaults, so that unset fields next to set ones
        // are covered as well.
        List<TypeParam> list{std::make_shared<TypeParam>(original), std::make_shared<TypeParam>()};
        ASSERT_TRUE(SaveList(file, "list", list));

        // Made anew in each round, so nothing left from the round before can hide a field that was
        // not loaded.
        TypeParam back;
        ASSERT_TRUE(LoadRecord(file, "record", back));
        EXPECT_EQ(back, original);
        List<TypeParam> listBack;
        ASSERT_TRUE(LoadList(file, "list", listBack));
        EXPECT_EQ(listBack, list);
    }
}

}  // namespace
