/*
 * Checks that registered secrets are masked in log lines and that file logs append, rotate by size
 * and stay private to their owner. Masking is tried on a capturing log and the file sink on
 * temporary folders. The last test joins them: a credentials store and a push client supply the
 * secrets, and both the log file and stderr are searched for them. The current sink is global to
 * the process, so tests that replace it put the earlier one back.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/qt/AppLog.h"
#include "platform/qt/FileCredentials.h"
#include "platform/services/Log.h"
#include "support/CapturingLog.h"
#include "support/FakePush.h"

namespace {
namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as empty text, so a
// missing log shows up as a failed comparison.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Sends fd 2 to a file while it lives.
class StderrCapture {
public:
    // Flushes first, so that text already buffered still goes to the real stderr, then keeps a
    // duplicate of that descriptor for the way back.
    explicit StderrCapture(std::string path) : path_(std::move(path)) {
        std::fflush(stderr);
        saved_ = ::dup(2);
        // Needed only until dup2 has made fd 2 refer to the same file; it is then closed so that
        // it does not leak.
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~StderrCapture() { Restore(); }
    // Ends the capture before reading, so that the text is complete. Anything written to stderr
    // afterwards goes to the real one.
    std::string Text() {
        Restore();
        return ReadText(path_);
    }

private:
    void Restore() {
        // Both Text and the destructor come here. The second call must do nothing, since the saved
        // descriptor is already closed.
        if (saved_ < 0) return;
        // Must happen while fd 2 still leads to the file, or buffered text would come out on the
        // real stderr.
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    std::string path_;
    // Holds the real stderr during the capture and -1 once it is back.
    int saved_ = -1;
};

// The secret is given raw, while the line may hold it in an encoded form: "p@ss word&1" must also
// be found as p%40ss%20word%261. Each occurrence becomes its own three stars, so two that touch
// give six.
struct MaskCase {
    const char* name;
    std::string secret;
    std::string line;
    std::string expected;
};
// Found by GoogleTest through the argument's type; failures then show the case's name instead of
// its raw bytes.
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

class LogMasking : public ::testing::TestWithParam<MaskCase> {};

TEST_P(LogMasking, ReplacesEveryFormOfARegisteredSecret) {
    const auto& c = GetParam();
    RegisterLogSecret(c.secret);
    CapturingLog log;
    Log(c.line);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], c.expected);
}

// Each case uses its own secret: registrations last for the whole process.
INSTANTIATE_TEST_SUITE_P(
    Cases, LogMasking,
    ::testing::Values(
        MaskCase{"Password", "Senha@2024", "login with Senha@2024 failed", "login with *** failed"},
        MaskCase{"EveryOccurrence", "tok-AAAA-1111", "tok-AAAA-1111/tok-AAAA-1111tok-AAAA-1111", "***/******"},
        MaskCase{"PercentEncodedInAQuery", "p@ss word&1", "GET https://h/prod/x?pw=p%40ss%20word%261&u=7",
                 "GET https://h/prod/x?pw=***&u=7"},
        MaskCase{"JsonEscapedInABody", "quo\"te\\pw", R"({"password":"quo\"te\\pw","user":"u"})",
                 R"({"password":"***","user":"u"})"},
        MaskCase{"AccentedText", "coração-secreto", "pw=coração-secreto;", "pw=***;"},
        MaskCase{"ShortSecretIgnored", "abc", "abc is a common text: abcabc", "abc is a common text: abcabc"},
        MaskCase{"EmptySecretIgnored", "", "nothing to mask", "nothing to mask"},
        MaskCase{"PartialMatchKept", "fcm-token-xyz-987", "fcm-token-xyz-98 is not it", "fcm-token-xyz-98 is not it"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LogMaskingOverlap, ALongerSecretWinsOverOneItStartsWith) {
    // The shorter one is registered first on purpose. Replacing in that order would turn the
    // longer secret into "***-and-more" and leak its tail.
    RegisterLogSecret("prefix-secret");
    RegisterLogSecret("prefix-secret-and-more");
    EXPECT_EQ(MaskLogSecrets("a prefix-secret-and-more b prefix-secret c"), "a *** b *** c");
}

TEST(FileLogSinkTest, AppendsPlainLinesToAnOwnerOnlyFile) {
    QTemporaryDir dir;
    // The logs folder does not exist yet; the sink has to create it.
    const std::string path = dir.filePath("logs/debug.log").toStdString();
    {
        FileLogSink sink(path);
        ASSERT_TRUE(sink.ok());
        // Lines are stored without a time or prefix, which is why the whole file can be compared
        // below.
        sink.Write("first line");
        sink.Write("segunda linha: ação");
    }
    {
        FileLogSink sink(path);  // a new run appends
        sink.Write("third");
    }
    EXPECT_EQ(ReadText(path), "first line\nsegunda linha: ação\nthird\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(FileLogSinkTest, RotatesOnceAtTheCapAndKeepsOneOlderFile) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("debug.log").toStdString();
    // The cap is in bytes. Two lines of 40 make 80, and a third would make 120, so the file is
    // rotated before it is written.
    FileLogSink sink(path, 100);
    const std::string line(39, 'x');  // 40 bytes with its newline
    for (int i = 0; i < 7; ++i) sink.Write(line);
    // Five more bytes after the seventh line make 45, so no rotation happens here.
    sink.Write("last");
    // Two lines fit under the cap; the third, fifth and seventh each start a new file.
    EXPECT_EQ(ReadText(path), line + "\nlast\n");
    // Holds the fifth and sixth lines. Each rotation replaces the older file, so the first four
    // are gone.
    EXPECT_EQ(ReadText(path + ".1"), line + "\n" + line + "\n");
    EXPECT_FALSE(fs::exists(path + ".2"));
}

TEST(AppLogTest, WritesToDebugLogInTheDataFolder) {
    QTemporaryDir dir;
    const auto previous = CurrentLogSink();
    const std::string path = InstallAppLog(dir.filePath("data").toStdString());
    // The process id makes the line easy to tell from others in the file.
    const std::string line = "app log check " + std::to_string(::getpid());
    Log(line);
    SetLogSink(previous);
    EXPECT_EQ(fs::path(path).filename(), "debug.log");
    // Searched for, not compared whole, because installing the log may write lines of its own.
    EXPECT_NE(ReadText(path).find(line + "\n"), std::string::npos);
}

// The whole path a line takes in the app: the code that handles the password and the push
// token registers them; then nothing written to the file or to stderr holds either.
TEST(LogSecrets, PasswordAndPushTokenNeverReachTheFileOrStderr) {
    QTemporaryDir dir;
    const std::string password = "Minha$enha-2024";
    const std::string token = "fcm:APA91bHPRgkF3JUikC4ENAHEeMrd41Zxv3hVZjC9KtT8OvPVGJ";

    FileCredentials credentials(dir.filePath("credentials").toStdString());
    // Writing the password is what registers it, so the test never calls RegisterLogSecret.
    ASSERT_TRUE(credentials.Write("Password", password));
    FakePushClient push;
    push.EmitToken(token);
    ASSERT_EQ(push.Drain().size(), 1u);

    const std::string logPath = dir.filePath("debug.log").toStdString();
    const auto previous = CurrentLogSink();
    {
        StderrCapture err(dir.filePath("stderr.txt").toStdString());
        // The tee hands each line to both sinks, so one call to Log tests the file and stderr
        // together.
        SetLogSink(std::make_shared<TeeLogSink>(std::vector<std::shared_ptr<LogSink>>{
            std::make_shared<FileLogSink>(logPath), std::make_shared<StderrLogSink>()}));
        // The three lines carry the secrets in a JSON body, in a query string and in plain text.
        Log("POST /prod/login {\"email\":\"a@b.c\",\"password\":\"" + password + "\"}");
        Log("GET /prod/register?password=" + password + "&deviceid=" + token);
        Log("token " + token + " registered; password " + password);
        SetLogSink(previous);
        const std::string stderrText = err.Text();

        const std::string fileText = ReadText(logPath);
        for (const auto* text : {&fileText, &stderrText}) {
            // Shows that the lines arrived at all; an empty file would pass the checks for
            // absence.
            EXPECT_NE(text->find("POST /prod/login"), std::string::npos) << *text;
            EXPECT_NE(text->find("***"), std::string::npos) << *text;
            EXPECT_EQ(text->find(password), std::string::npos) << *text;
            EXPECT_EQ(text->find(token), std::string::npos) << *text;
            // A piece from inside the token, to catch one that was masked only in part.
            EXPECT_EQ(text->find("APA91b"), std::string::npos) << *text;
        }
    }
}
}  // namespace
