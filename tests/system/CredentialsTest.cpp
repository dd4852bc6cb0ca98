#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "platform/qt/FileCredentials.h"
#include "platform/qt/KeychainCredentials.h"
#include "support/CapturingLog.h"
#include "support/FakeCredentials.h"

namespace {
namespace fs = std::filesystem;

// Keeps only the nine permission bits. A file that cannot be examined gives 0, so a comparison
// with 0600 fails for a missing file as well.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
}

class FileCredentialsTest : public ::testing::Test {
protected:
    // The "data" folder is not created here, so the first Write has to make it.
    std::string path() const { return dir_.filePath("data/credentials").toStdString(); }
    QTemporaryDir dir_;
};

TEST_F(FileCredentialsTest, RoundTripsDeletesAndKeepsOtherNames) {
    FileCredentials store(path());
    // Reading before the file exists is an ordinary miss, not an error.
    EXPECT_FALSE(store.Read("Password").has_value());
    static const char raw[] = "p\xc3\xa1ss wörd\n\0 \"end\"";  // an embedded NUL too
    // The explicit length keeps the bytes after the embedded NUL, where construction from a plain
    // pointer would stop; the minus one drops the literal's own terminator.
    const std::string odd(raw, sizeof(raw) - 1);
    ASSERT_TRUE(store.Write("Password", odd));
    ASSERT_TRUE(store.Write("Other", "second-secret"));
    // Writing a name again must replace its value and leave "Other" alone, which the reads below
    // confirm.
    ASSERT_TRUE(store.Write("Password", "replaced-secret"));
    ASSERT_TRUE(store.Write("Binary", odd));

    // A second store on the same path can only know what the first one put on disk.
    FileCredentials again(path());  // nothing is held in memory between calls
    EXPECT_EQ(again.Read("Password"), "replaced-secret");
    EXPECT_EQ(again.Read("Binary"), odd);
    again.Delete("Password");
    // Deleting an unknown name must leave the remaining entries intact.
    again.Delete("never-written");
    EXPECT_FALSE(again.Read("Password").has_value());
    EXPECT_EQ(again.Read("Other"), "second-secret");
    again.Delete("Other");
    again.Delete("Binary");
    EXPECT_FALSE(fs::exists(path()));  // no empty file of secrets lies around
}

TEST_F(FileCredentialsTest, FileIsOwnerOnlyWhateverTheUmask) {
    const mode_t old = ::umask(0);  // the most permissive: the mode must come from the code
    FileCredentials store(path());
    // The result is kept and asserted later: the umask belongs to the whole process, and a failing
    // ASSERT here would return before it is restored.
    const bool wrote = store.Write("Password", "s3cret-pass");
    ::umask(old);
    ASSERT_TRUE(wrote);
    // With a umask of 0 a file created with mode 0666 would keep it, so 0600 can only come from an
    // explicit choice.
    EXPECT_EQ(ModeOf(path()), 0600u);
    // And no temporary copy is left beside it.
    for (const auto& entry : fs::directory_iterator(fs::path(path()).parent_path()))
        EXPECT_EQ(entry.path().filename(), "credentials");
}

TEST_F(FileCredentialsTest, ALoosenedFileIsClosedUpAgain) {
    FileCredentials store(path());
    ASSERT_TRUE(store.Write("Password", "s3cret-pass"));
    // Mode 0644 lets group and others read the file, as a copy or a restored backup might. Read
    // must still return the secret, tighten the mode and mention it in the log.
    ASSERT_EQ(::chmod(path().c_str(), 0644), 0);
    CapturingLog log;
    EXPECT_EQ(store.Read("Password"), "s3cret-pass");
    EXPECT_EQ(ModeOf(path()), 0600u);
    EXPECT_TRUE(log.Contains("restricting")) << log.Joined();
}

TEST_F(FileCredentialsTest, DamagedLinesAreSkippedAndTheRestIsRead) {
    FileCredentials store(path());
    ASSERT_TRUE(store.Write("Password", "s3cret-pass"));
    {
        // Appending leaves the valid entry in place, and the inner block closes the stream so that
        // the lines are on disk before Read.
        std::ofstream out(path(), std::ios::app);
        out << "zz not-hex\n"
            << "6e616d65\n"  // no secret
            << "616263 6\n";  // odd length
    }
    CapturingLog log;
    EXPECT_EQ(store.Read("Password"), "s3cret-pass");
    EXPECT_FALSE(store.Read("name").has_value());
    // All three appended lines are counted, and the valid one is not.
    EXPECT_TRUE(log.Contains("3 unreadable")) << log.Joined();
}

TEST_F(FileCredentialsTest, AnUnwritableFolderFailsTheWrite) {
    // A regular file stands where the folder should be, so creation fails even for root, whom
    // permission bits would not stop.
    const std::string blocker = dir_.filePath("blocker").toStdString();
    std::ofstream(blocker) << "x";
    CapturingLog log;
    FileCredentials store(blocker + "/credentials");
    EXPECT_FALSE(store.Write("Password", "s3cret-pass"));
    EXPECT_FALSE(store.Read("Password").has_value());
    // The failure may be logged, but never with the secret in the message.
    EXPECT_FALSE(log.Contains("s3cret-pass"));
}

// The store chosen without the keyring (a test never writes to a real one) is the file store at
// the path given, owner-only, and keeps and forgets a secret.
TEST(SystemCredentials, WithoutTheKeyringTheFileStoreAtTheGivenPathRoundTrips) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("data/credentials").toStdString();
    auto store = OpenSystemCredentials("EscolaAppTests", path, /*askKeyring=*/false);
    ASSERT_TRUE(store);
    // Fatal on purpose: the mode check below makes sense only for a store that writes this file.
    ASSERT_NE(dynamic_cast<FileCredentials*>(store.get()), nullptr);
    // The process id keeps names from different test runs apart.
    const std::string name = "system-test-" + std::to_string(::getpid());
    ASSERT_TRUE(store->Write(name, "round-trip-secret"));
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(store->Read(name), "round-trip-secret");
    store->Delete(name);
    EXPECT_FALSE(store->Read(name).has_value());
}

// A failed write must both report false and store nothing; once the flag is cleared, the same
// object works normally, so a test can switch from failure to success midway.
TEST(FakeCredentialsStore, FailedWritesKeepNothing) {
    FakeCredentials store;
    store.failWrites = true;
    EXPECT_FALSE(store.Write("Password", "s3cret-pass"));
    EXPECT_FALSE(store.Read("Password").has_value());
    store.failWrites = false;
    EXPECT_TRUE(store.Write("Password", "s3cret-pass"));
    EXPECT_EQ(store.Read("Password"), "s3cret-pass");
}
}  // namespace
