// The user's data on disk is the user's alone: after a login has written its preferences,
// documents, password and picture, every folder is 0700 and every file 0600, under the usual
// umask that would leave them readable by everyone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <filesystem>

#include "platform/qt/FileCredentials.h"
#include "platform/qt/PrivateFiles.h"
#include "platform/qt/QtImageDownloader.h"
#include "platform/qt/SqlitePrefs.h"
#include "platform/qt/SqliteSaveFile.h"
#include "platform/runtime/Runtime.h"
#include "support/FakeHttp.h"
#include "ui/CacheImage.h"

namespace {
namespace fs = std::filesystem;

// Returns only the nine permission bits, as the mask 0777 drops the file type and the set-id bits.
// A path that stat cannot read gives 0, which is neither 0700 nor 0600, so it fails the
// comparisons in the login test.
mode_t ModeOf(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
}

// The umask of a usual desktop session for the length of a test.
struct UsualUmask {
    // umask returns the mask it replaces, so one call sets the new mask and keeps the old one.
    // Under 022 a file asked for as 0666 becomes 0644 and a folder asked for as 0777 becomes 0755.
    UsualUmask() : before(::umask(022)) {}
    // The mask belongs to the whole process, so without this later tests would create their files
    // under it.
    ~UsualUmask() { ::umask(before); }
    mode_t before;
};

std::string Png() {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

TEST(PrivateFiles, AfterALoginEveryFolderIsOwnerOnlyAndEveryFileOwnerReadWrite) {
    // Comes first so that every folder and file below is created under this mask.
    UsualUmask umask;
    QTemporaryDir tmp;
    const fs::path data = fs::path(tmp.path().toStdString()) / "share" / "EscolaApp";
    ASSERT_TRUE(MakePrivateFolder(data.string()));

    auto http = std::make_shared<FakeHttp>();
    const std::string url = "https://escola.test/media/img/avatar.png";
    http->OnGet("/media/img/avatar.png").Reply(FakeHttp::Ok(Png()));
    auto pictures = std::make_shared<QtImageDownloader>(http, ImageFolders::ForDataPath(data.string()));
    {
        SqlitePrefs prefs((data / "Prefs.db").string());
        prefs.SetString("UserID", "u-1");
        prefs.SetString("Email", "juliana@escola.test");
        prefs.Save();
        SqliteSaveFile save((data / "SaveFile.db").string());
        ASSERT_TRUE(save.Save("Schools_List", R"([{"schoolid":"aurora"}])"));
        FileCredentials credentials((data / "credentials").string());
        ASSERT_TRUE(credentials.Write("Password", "segredo"));

        Services s;
        s.http = http;
        s.imageDownloader = pictures;
        s.tickers = {http, pictures};
        Engine engine(std::move(s), Engine::Clock::Virtual);
        CacheImage slot;
        slot.ImageLoader_Cache(engine, url);
        // The picture must be on disk before the walk below starts; the last check of the test
        // confirms that it is.
        engine.Advance(0.2);

        // The walk stays inside the block where both databases are open, so journals that exist
        // only beside an open database are checked too.
        std::vector<fs::path> seen;
        for (const auto& e : fs::recursive_directory_iterator(data)) seen.push_back(e.path());
        // The iterator yields only what lies under its start, so the top folder is added by hand.
        seen.push_back(data);
        int files = 0;
        for (const fs::path& p : seen) {
            SCOPED_TRACE(p.string());
            if (fs::is_directory(p)) {
                EXPECT_EQ(ModeOf(p), 0700u);
            } else {
                EXPECT_EQ(ModeOf(p), 0600u);
                ++files;
            }
        }
        // The two databases with their journals, the password, the picture.
        EXPECT_GE(files, 4);
        EXPECT_TRUE(fs::exists(pictures->CacheFilePath(CacheImage().RequestFor(url))));
    }
}

TEST(PrivateFiles, AFolderThatIsAFileIsRefusedAndLeftAsItIs) {
    UsualUmask umask;
    QTemporaryDir tmp;
    const fs::path file = fs::path(tmp.path().toStdString()) / "not-a-folder";
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // Here 0644, from fopen's 0666 less the umask. A call that set 0700 before noticing the plain
    // file would show up in the second reading.
    const mode_t before = ModeOf(file);
    EXPECT_FALSE(MakePrivateFolder(file.string()));
    EXPECT_EQ(ModeOf(file), before);
    EXPECT_TRUE(MakePrivateFile((fs::path(tmp.path().toStdString()) / "missing").string())) << "nothing to do";
}

}  // namespace
