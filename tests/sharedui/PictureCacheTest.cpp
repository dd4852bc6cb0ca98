/*
 * Tests how a picture gets from an address to a widget and into the disk cache. CacheImage turns
 * the address and its settings into an ImageRequest, a downloader answers it from a stored file or
 * the network, and the slot shows the result if it is still the one wanted. The slot tests run on
 * a scripted downloader that keeps its files in memory, the disk tests on the real
 * QtImageDownloader with scripted HTTP and a temporary folder. In both, a test scripts the answer
 * first, then loads, then advances the clock, since a result arrives during an advance and not
 * inside the load call.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "SharedUiWorld.h"
#include "platform/qt/QtImageDownloader.h"
#include "platform/ui/Image.h"
#include "support/CapturingLog.h"
#include "support/FakeHttp.h"
#include "ui/CacheImage.h"

namespace {

const QColor kPlaceholder(90, 90, 90);
const QColor kBlue(40, 120, 200);
const QColor kGreen(60, 180, 90);

QColor ShownColour(const ui::Image* image) {
    // No image or no picture gives an invalid colour, which equals none of the constants above, so
    // a comparison fails cleanly and nothing null is read.
    if (!image || !image->HasPicture()) return QColor();
    return image->Picture().pixelColor(0, 0);
}

QImage Flat(QColor c) {
    QImage i(8, 8, QImage::Format_ARGB32);
    i.fill(c);
    return i;
}

// ---------------------------------------------------------------------------------------------
// Cache file names.

TEST(CacheImageNames, AreMadeFromTheWholeAddressAndStayInsideTheFolder) {
    struct Case {
        const char* url;
        const char* readable;  // what a person sees before the hash
    };
    // The readable part is what follows the last slash of the path, with a lower-case .png taken
    // out, wherever it stands, and characters such as ?, = and the backslash turned into _. So
    // img.jpg?v=2 becomes img.jpg_v_2, then _ and the hash. Where nothing usable is left, the name
    // is the hash alone.
    const Case cases[] = {
        {"https://cdn.escola.test/courses/photo.png", "photo_"},
        {"https://cdn.escola.test/courses/photo.jpg", "photo.jpg_"},
        {"https://cdn.escola.test/courses/PHOTO.PNG", "PHOTO.PNG_"},
        {"https://cdn.escola.test/courses/img.jpg?v=2", "img.jpg_v_2_"},
        {"https://cdn.escola.test/courses/a.png.jpg", "a.jpg_"},
        {"https://cdn.escola.test/courses/", ""},
        {"https://cdn.escola.test/..", ""},
        {"https://cdn.escola.test/x?f=..\\..\\secret", "x_f_.._.._secret_"},
    };
    FakeImageDownloader downloader;
    std::set<std::string> names;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const std::string name = CacheImage::CacheFileName(c.url);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It holds trivially for the empty prefixes; for those rows the length check below
        // does the work.
        EXPECT_EQ(name.rfind(c.readable, 0), 0u) << name;
        // The hash adds 32 characters: photo_ has 6, so that name is 38 long.
        EXPECT_EQ(name.size(), std::string(c.readable).size() + 32);
        EXPECT_TRUE(IsPlainName(name + ".png"));
        const std::string path = downloader.CacheFilePath(CacheImage().RequestFor(c.url));
        EXPECT_EQ(path.rfind("/fake/data/Images_DB/", 0), 0u) << path;
        names.insert(name);
    }
    // The set drops duplicates, so equal sizes mean no two names clash. The two rows with an empty
    // prefix are told apart by the hash alone.
    EXPECT_EQ(names.size(), std::size(cases));
}

TEST(CacheImageNames, TwoAddressesEndingAlikeGetTwoFiles) {
    // Both names begin with avatar.jpg_, so the difference has to come from a hash over the whole
    // address, not over its last part.
    EXPECT_NE(CacheImage::CacheFileName("https://a.test/u/1/avatar.jpg"),
              CacheImage::CacheFileName("https://a.test/u/2/avatar.jpg"));
}

TEST(CacheImageNames, TheSettingsChooseTheMode) {
    struct Case {
        bool useCache, replace;
        CacheMode mode;
    };
    // m_UseCache wins: while it is true, m_Replace makes no difference. With it false, m_Replace
    // decides between overwriting the stored file and storing nothing.
    for (const Case c : {Case{true, true, CacheMode::UseCached}, Case{true, false, CacheMode::UseCached},
                         Case{false, true, CacheMode::Replace}, Case{false, false, CacheMode::NoCache}}) {
        CacheImage slot;
        slot.m_UseCache = c.useCache;
        slot.m_Replace = c.replace;
        EXPECT_EQ(slot.RequestFor("https://a.test/p.png").mode, c.mode) << c.useCache << c.replace;
    }
    // A fresh slot, so these are the defaults. With no retries one failure is final, and what ends
    // a dead transfer is the silence deadline, as there is no limit on its total length.
    CacheImage slot;
    const ImageRequest r = slot.RequestFor("https://a.test/p.png");
    EXPECT_EQ(r.folder, "Images_DB");
    EXPECT_EQ(r.extension, ".png");
    EXPECT_EQ(r.retries, 0);
    EXPECT_EQ(r.timeoutSeconds, 0) << "no cap on the whole transfer";
    EXPECT_EQ(r.silenceTimeoutSeconds, kAnswerSilenceSeconds);
    EXPECT_EQ(r.maxFilesPerFolder, 0);
}

// ---------------------------------------------------------------------------------------------
// A slot on the scripted downloader.

struct PictureSlotFixture : ::testing::Test {
    // Declared first, so it is destroyed last: the slot goes while the world with its engine and
    // downloader still exists. The image pointers are borrowed from widgets in the scene and are
    // not deleted here.
    SharedUiWorld world;
    ui::Image* image = nullptr;
    ui::Image* otherImage = nullptr;
    CacheImage slot;

    void SetUp() override {
        world.Scene([this](Engine& e) {
            image = e.CreateObject("user")->SetWidget(new ui::Image());
            otherImage = e.CreateObject("other")->SetWidget(new ui::Image());
        });
        // A known picture from the start lets a test tell a widget that was left alone from one
        // that was cleared or repainted.
        image->SetPicture(Flat(kPlaceholder));
        slot.user = image;
    }
    FakeImageDownloader& pictures() { return *world.pictures; }
    void Load(CacheImage& s, const std::string& url) { s.ImageLoader_Cache(*world.engine, url); }
};

TEST_F(PictureSlotFixture, AMissDownloadsAndStoresAndAHitTakesTheStoredFile) {
    const std::string url = "https://cdn.escola.test/c/course12.png";
    pictures().Serve(url, FakeImageDownloader::Picture(kBlue).After(0.3));
    Load(slot, url);
    EXPECT_EQ(ShownColour(image), kPlaceholder) << "nothing shows before the picture is there";
    world.Advance(0.35);
    EXPECT_EQ(ShownColour(image), kBlue);
    // The fake keeps stored pictures under their cache path, so the path of the last request is
    // the key to look up.
    EXPECT_EQ(pictures().files.count(pictures().Requests().back().cachePath), 1u);

    CacheImage second;
    second.user = otherImage;
    // Another holder with another image, so nothing but the stored file links it to the first
    // load; the download count staying at 1 shows that the file was used.
    Load(second, url);
    world.Advance(0.05);
    EXPECT_EQ(ShownColour(otherImage), kBlue);
    EXPECT_EQ(pictures().Downloads(url), 1);
}

TEST_F(PictureSlotFixture, AddressesEndingAlikeNeverShareAPicture) {
    pictures().Serve("https://a.test/u/1/avatar.jpg", FakeImageDownloader::Picture(kBlue));
    pictures().Serve("https://a.test/u/2/avatar.jpg", FakeImageDownloader::Picture(kGreen));
    Load(slot, "https://a.test/u/1/avatar.jpg");
    world.Advance(0.05);
    CacheImage second;
    second.user = otherImage;
    // The first picture is already stored by now. If both addresses led to one file name, this
    // load would be a hit and show blue.
    Load(second, "https://a.test/u/2/avatar.jpg");
    world.Advance(0.05);
    EXPECT_EQ(ShownColour(image), kBlue);
    EXPECT_EQ(ShownColour(otherImage), kGreen);
}

TEST_F(PictureSlotFixture, ReplaceDownloadsEachTimeAndNoCacheStoresNothing) {
    const std::string url = "https://a.test/p.png";
    // The answers are used up in order, so the colour shown tells which download it came from:
    // blue for the first, green for the second.
    pictures().Serve(url, FakeImageDownloader::Picture(kBlue));
    pictures().Serve(url, FakeImageDownloader::Picture(kGreen));
    // m_Replace is still at its default, true, so turning the cache off selects Replace.
    slot.m_UseCache = false;  // replace
    Load(slot, url);
    world.Advance(0.05);
    Load(slot, url);
    world.Advance(0.05);
    EXPECT_EQ(pictures().Downloads(url), 2);
    EXPECT_EQ(ShownColour(image), kGreen);
    // Both downloads wrote to the same path, which is why two of them leave one file.
    EXPECT_EQ(pictures().files.size(), 1u);

    // Emptied first, so that an empty store after the next load proves that this load wrote
    // nothing.
    pictures().files.clear();
    slot.m_Replace = false;  // no cache
    Load(slot, url);
    world.Advance(0.05);
    EXPECT_EQ(pictures().Downloads(url), 3);
    EXPECT_TRUE(pictures().files.empty());
}

TEST_F(PictureSlotFixture, AFailureOrATimeOutKeepsThePlaceholderAndLogsWhereItLooked) {
    struct Case {
        const char* url;
        FakeImageDownloader::Answer answer;
        double before, after;  // still waiting at `before`, over at `after`
    };
    // These are three ways to end without a picture: an error at once, an answer that never comes,
    // and bytes that arrive but are not an image. The silent row is checked 0.1 s on either side
    // of the deadline.
    const Case cases[] = {
        {"https://a.test/missing.png", FakeImageDownloader::Fail(), 0, 0.05},
        {"https://a.test/silent.png", FakeImageDownloader::Silent(), kAnswerSilenceSeconds - 0.1,
         kAnswerSilenceSeconds + 0.1},
        {"https://a.test/page.png", FakeImageDownloader::Bytes("<html>not found</html>"), 0, 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        CapturingLog log;
        pictures().Serve(c.url, c.answer);
        const double t0 = world.Time();
        Load(slot, c.url);
        // The path must be read after the load, since it comes from the request which that load
        // has just made. It goes into the expected warning, which has to match in full, line break
        // included.
        const std::string path = pictures().Requests().back().cachePath;
        const std::string warning =
            std::string("Fail loading, file not exist? Load Path/Url: ") + c.url + "\nCache Path: " + path;
        if (c.before > 0) {
            // Advance takes a step, not a point in time, so the target t0 + before is turned into
            // what is left until then. Rows with before at 0 skip this, as they may fail on the
            // first step.
            world.Advance(t0 + c.before - world.Time());
            EXPECT_FALSE(log.Contains(warning));
        }
        world.Advance(t0 + c.after - world.Time());
        EXPECT_TRUE(log.Contains(warning)) << log.Joined();
        EXPECT_EQ(ShownColour(image), kPlaceholder);
        EXPECT_EQ(pictures().files.count(path), 0u);
    }
    // Slow is not silent: a picture that takes long still shows.
    pictures().Serve("https://a.test/slow.png", FakeImageDownloader::Picture(kBlue).After(40));
    Load(slot, "https://a.test/slow.png");
    world.Advance(40.1);
    EXPECT_EQ(ShownColour(image), kBlue);
}

TEST_F(PictureSlotFixture, ASlotShowsTheLastAddressAskedForWhateverFinishesLast) {
    pictures().Serve("https://a.test/old.png", FakeImageDownloader::Picture(kBlue).After(2));
    pictures().Serve("https://a.test/new.png", FakeImageDownloader::Picture(kGreen).After(0.2));
    Load(slot, "https://a.test/old.png");
    world.Advance(0.1);
    // Asked for at 0.1, the new picture is there at 0.3, while the old one arrives at 2. The
    // advance of 3 passes both, so a late blue would have painted over the green if the slot still
    // accepted it.
    Load(slot, "https://a.test/new.png");
    world.Advance(3);
    EXPECT_EQ(ShownColour(image), kGreen);
}

TEST_F(PictureSlotFixture, TwoHoldersOfOneImageAgreeThatTheLastAskedForWins) {
    // Two holders keep separate state, so it is not enough for a slot to drop its own earlier
    // load. Which request came last has to be settled per image.
    CacheImage rowBefore;  // a recycled row's earlier holder, aimed at the same image
    rowBefore.user = image;
    pictures().Serve("https://a.test/old.png", FakeImageDownloader::Picture(kBlue).After(2));
    pictures().Serve("https://a.test/new.png", FakeImageDownloader::Picture(kGreen).After(0.2));
    Load(rowBefore, "https://a.test/old.png");
    world.Advance(0.1);
    Load(slot, "https://a.test/new.png");
    world.Advance(3);
    EXPECT_EQ(ShownColour(image), kGreen);
    EXPECT_EQ(pictures().files.size(), 2u) << "the older download still fills the cache";
}

// Five headers asking for one unreachable picture at start make one request, and the failure
// reaches every one of them; a slot that gave up does not stop the others.
TEST_F(PictureSlotFixture, SlotsAskingForOnePictureShareOneDownload) {
    CapturingLog log;
    const std::string url = "https://cdn.escola.test/u/avatar.png";
    pictures().Serve(url, FakeImageDownloader::Fail().After(0.4));
    // None of these holders has an image set, so the number of warnings is what shows that each of
    // them was told of the failure.
    std::vector<CacheImage> holders(5);
    for (CacheImage& s : holders) Load(s, url);
    world.Advance(0.5);
    EXPECT_EQ(pictures().Requests().size(), 1u);
    EXPECT_EQ(pictures().Downloads(url), 1);
    EXPECT_EQ(log.Count("Fail loading"), 5) << log.Joined();

    // Once it has ended, a new ask downloads again; one slot's cancel leaves the others theirs.
    pictures().ClearAnswers();
    pictures().Serve(url, FakeImageDownloader::Picture(kBlue).After(0.2));
    ui::Image images[3];
    for (size_t i = 0; i < 3; ++i) {
        holders[i].user = &images[i];
        Load(holders[i], url);
    }
    // This holder asked first, so its load is the one that started the download. Cancelling it
    // must neither stop the transfer nor move the picture to the wrong holder.
    holders[0].CancelPending();
    world.Advance(0.3);
    EXPECT_EQ(pictures().Downloads(url), 2);
    EXPECT_FALSE(images[0].HasPicture());
    EXPECT_EQ(ShownColour(&images[1]), kBlue);
    EXPECT_EQ(ShownColour(&images[2]), kBlue);
}

TEST(SharedDownloads, ALoadCancelledAfterItsDownloaderIsGoneTouchesNothing) {
    auto downloader = std::make_unique<FakeImageDownloader>();
    ImageLoadPtr a = downloader->Load(CacheImage().RequestFor("https://cdn.test/a.png"));
    ImageLoadPtr b = downloader->Load(CacheImage().RequestFor("https://cdn.test/a.png"));
    // The two pointers keep their loads alive without the downloader. Cancelling the last load of
    // a shared download would normally stop that download, so the second Cancel is the one most
    // likely to reach for an owner that no longer exists.
    downloader.reset();
    a->Cancel();
    b->Cancel();
    EXPECT_TRUE(a->Cancelled() && b->Cancelled());
}

TEST_F(PictureSlotFixture, CancelPendingKeepsWhatTheSlotShows) {
    pictures().Serve("https://a.test/p.png", FakeImageDownloader::Picture(kBlue).After(1));
    Load(slot, "https://a.test/p.png");
    slot.CancelPending();
    // Goes past the moment at which the picture would have arrived, so the placeholder is still
    // there because of the cancel and not because of the time.
    world.Advance(1.5);
    EXPECT_EQ(ShownColour(image), kPlaceholder);
}

TEST_F(PictureSlotFixture, NoAddressOrNoDownloaderLogsAndLoadsNothing) {
    CapturingLog log;
    Load(slot, "");
    EXPECT_TRUE(log.Contains("CacheImage: no address"));
    // An engine built from empty Services has no downloader. The engine is an argument of the load
    // call, so the same slot can be pointed at this one without touching the world.
    Engine bare(Services{}, Engine::Clock::Virtual);
    slot.ImageLoader_Cache(bare, "https://a.test/p.png");
    EXPECT_TRUE(log.Contains("no image downloader"));
    EXPECT_TRUE(pictures().Requests().empty());
}

// ---------------------------------------------------------------------------------------------
// The real downloader's disk cache, its bytes served by the scripted HTTP back end.

struct DiskCacheFixture : ::testing::Test {
    // Declared first and so destroyed last: the folder is deleted from disk after the engine and
    // the downloader are gone.
    QTemporaryDir dir;
    std::shared_ptr<FakeHttp> http = std::make_shared<FakeHttp>();
    std::shared_ptr<QtImageDownloader> downloader;
    std::unique_ptr<Engine> engine;

    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // usable folder.
        ASSERT_TRUE(dir.isValid());
        ImageFolders folders = ImageFolders::ForDataPath(dir.filePath("data").toStdString());
        downloader = std::make_shared<QtImageDownloader>(http, folders);
        Services s;
        s.http = http;
        s.imageDownloader = downloader;
        // Time reaches the scripted back end and the downloader through the engine, so
        // engine->Advance is all a test needs to move a load along.
        s.tickers = {http, downloader};
        engine = std::make_unique<Engine>(std::move(s), Engine::Clock::Virtual);
    }

    ImageRequest Request(const std::string& url, CacheMode mode = CacheMode::UseCached) {
        // Built by CacheImage, so folder, file name and deadlines are those a slot would use; a
        // test then changes just the field it is about.
        ImageRequest r = CacheImage().RequestFor(url);
        r.mode = mode;
        return r;
    }
    // Loads and waits for the completion; the picture (null when none).
    ImageLoadPtr LoadAndWait(ImageRequest r, double seconds = 0.1) {
        ImageLoadPtr load = downloader->Load(std::move(r));
        // Advances by a fixed time and returns the load in whatever state it has reached. A caller
        // that relies on its end checks Done() itself.
        engine->Advance(seconds);
        return load;
    }
    static std::string Png(QColor c) { return FakeImageDownloader::PngOf(c).toStdString(); }
    static QByteArray Read(const std::string& path) {
        QFile f(QString::fromStdString(path));
        // A file that is missing or can't be opened reads as empty, which never equals a PNG, so
        // comparisons fail without a separate check.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList FolderFiles() const {
        // Hidden files are listed too, so a temporary file whose name starts with a dot would also
        // be counted. A folder that does not exist gives an empty list.
        return QDir(dir.filePath("data/Images_DB")).entryList(QDir::Files | QDir::Hidden);
    }
};

TEST_F(DiskCacheFixture, AMissIsStoredWholeAndTheNextLoadIsAHitWithoutARequest) {
    http->OnGet("/c/course12.png").Reply(FakeHttp::Ok(Png(kBlue)));
    const ImageLoadPtr first = LoadAndWait(Request("https://cdn.test/c/course12.png"));
    ASSERT_TRUE(first->Done());
    ASSERT_TRUE(first->HasPicture());
    EXPECT_FALSE(first->FromCache());
    // Compared byte by byte: the file holds exactly what the server sent, not a picture encoded
    // again.
    EXPECT_EQ(Read(first->CachePath()), FakeImageDownloader::PngOf(kBlue));
    EXPECT_EQ(FolderFiles().size(), 1) << "no temporary file is left behind: " << FolderFiles().join(",").toStdString();
    EXPECT_EQ(http->Requests("/c/course12.png").front().silenceTimeoutSeconds, kAnswerSilenceSeconds);

    const ImageLoadPtr second = LoadAndWait(Request("https://cdn.test/c/course12.png"));
    EXPECT_TRUE(second->FromCache());
    EXPECT_EQ(second->Picture().pixelColor(0, 0), kBlue);
    EXPECT_EQ(http->Count("/c/course12.png"), 1);
}

TEST_F(DiskCacheFixture, ReplaceOverwritesAndFallsBackToTheStoredFileWhenTheDownloadFails) {
    // One reply for each of the three loads, in this order. Blue is stored first so that green in
    // the file proves an overwrite, and the failure comes last, when there is a stored file to
    // fall back on.
    http->OnGet("/p.png").Reply(FakeHttp::Ok(Png(kBlue))).Reply(FakeHttp::Ok(Png(kGreen))).Reply(FakeHttp::Fail());
    LoadAndWait(Request("https://cdn.test/p.png", CacheMode::Replace));
    const ImageLoadPtr replaced = LoadAndWait(Request("https://cdn.test/p.png", CacheMode::Replace));
    EXPECT_EQ(Read(replaced->CachePath()), FakeImageDownloader::PngOf(kGreen));

    const ImageLoadPtr failed = LoadAndWait(Request("https://cdn.test/p.png", CacheMode::Replace));
    ASSERT_TRUE(failed->HasPicture());
    EXPECT_TRUE(failed->FromCache());
    EXPECT_EQ(failed->Picture().pixelColor(0, 0), kGreen);
}

TEST_F(DiskCacheFixture, FailuresStoreNothingAndEndWithoutAPicture) {
    struct Case {
        const char* path;
        FakeHttp::Answer answer;
        CacheMode mode;
        double wait;
    };
    // The refused row uses Replace on an address that was never stored. With no file to fall back
    // on, it ends without a picture, unlike the test above.
    const Case cases[] = {
        {"/404.png", FakeHttp::Status(404), CacheMode::UseCached, 0.1},
        {"/refused.png", FakeHttp::Fail(), CacheMode::Replace, 0.1},
        {"/html.png", FakeHttp::Ok("<html>oops</html>"), CacheMode::UseCached, 0.1},
        {"/empty.png", FakeHttp::Ok(""), CacheMode::UseCached, 0.1},
        {"/silent.png", FakeHttp::Silent(), CacheMode::UseCached, kAnswerSilenceSeconds + 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        http->OnGet(c.path).Reply(c.answer);
        ImageLoadPtr load = downloader->Load(Request(std::string("https://cdn.test") + c.path, c.mode));
        // Stops 0.1 s before the silence deadline for the silent row. For the others 0.1 - 0.2 is
        // negative, so they take a 0.01 step instead. The 0.25 further down then carries the
        // silent row 0.15 s past its deadline.
        engine->Advance(c.wait - 0.2 > 0 ? c.wait - 0.2 : 0.01);
        if (c.wait > 1) {
            EXPECT_FALSE(load->Done()) << "it fails once nothing has come for the silence deadline";
        }
        engine->Advance(0.25);
        ASSERT_TRUE(load->Done());
        EXPECT_FALSE(load->HasPicture());
        EXPECT_FALSE(load->Error().empty());
        EXPECT_FALSE(QFile::exists(QString::fromStdString(load->CachePath())));
    }
}

TEST_F(DiskCacheFixture, APictureOnAWeakLinkKeepsComingUntilItIsWhole) {
    // A byte every few seconds for a minute, as a chat picture on a poor mobile link.
    http->OnGet("/chat/foto.png").Reply(FakeHttp::Ok(Png(kBlue)).After(60).Trickling(3));
    // A byte every 3 s keeps restarting the silence deadline, and no limit on the total time cuts
    // the transfer off, so it ends whole after 60 s. The single request shows that it was not
    // started over.
    const ImageLoadPtr load = LoadAndWait(Request("https://cdn.test/chat/foto.png"), 61);
    ASSERT_TRUE(load->Done());
    EXPECT_TRUE(load->HasPicture()) << load->Error();
    EXPECT_EQ(http->Count("/chat/foto.png"), 1);
}

TEST_F(DiskCacheFixture, ABrokenStoredFileIsFetchedAgain) {
    const ImageRequest r = Request("https://cdn.test/p.png");
    const std::string path = downloader->CacheFilePath(r);
    // No load has run yet, so the folder may not exist, and QFile does not create folders when it
    // opens a file. The block below closes the file, and so flushes it, before the load reads it.
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The first 40 bytes include the PNG signature and header, so the file still looks like a
        // picture until it is decoded.
        f.write(FakeImageDownloader::PngOf(kBlue).left(40));  // cut short
    }
    http->OnGet("/p.png").Reply(FakeHttp::Ok(Png(kGreen)));
    const ImageLoadPtr load = LoadAndWait(r);
    ASSERT_TRUE(load->HasPicture());
    EXPECT_FALSE(load->FromCache());
    EXPECT_EQ(Read(path), FakeImageDownloader::PngOf(kGreen));
}

TEST_F(DiskCacheFixture, RetriesTryAgainAfterAFailure) {
    http->OnGet("/p.png").Reply(FakeHttp::Fail()).Reply(FakeHttp::Ok(Png(kBlue)));
    ImageRequest r = Request("https://cdn.test/p.png");
    // Retries count the attempts after the first, so 1 allows two requests in all. The longer wait
    // leaves time for both.
    r.retries = 1;
    const ImageLoadPtr load = LoadAndWait(r, 0.2);
    EXPECT_TRUE(load->HasPicture());
    EXPECT_EQ(http->Count("/p.png"), 2);
}

TEST_F(DiskCacheFixture, UnsafeNamesAndAddressesAreRefusedWithoutARequest) {
    ImageRequest outside = Request("https://cdn.test/p.png");
    // From data/Images_DB two steps up is the temporary folder itself, so this name would end up
    // as escaped.png there, which is the file looked for at the end.
    outside.fileName = "../../escaped";
    ImageRequest folder = Request("https://cdn.test/p.png");
    folder.folder = "../elsewhere";
    const ImageRequest file = Request("file:///etc/passwd");
    for (const ImageRequest& r : {outside, folder, file}) {
        CapturingLog log;
        const ImageLoadPtr load = LoadAndWait(r);
        // A refused load still ends, without a picture, so a caller waiting for Done() does not
        // hang.
        EXPECT_TRUE(load->Done());
        EXPECT_FALSE(load->HasPicture());
        EXPECT_TRUE(log.Contains("refused")) << log.Joined();
    }
    EXPECT_TRUE(http->Requests().empty());
    EXPECT_FALSE(QFile::exists(dir.filePath("escaped.png")));
}

TEST_F(DiskCacheFixture, ACancelledLoadNeverCompletesAndStopsItsRequest) {
    http->OnGet("/p.png").Reply(FakeHttp::Ok(Png(kBlue)).After(1));
    bool completed = false;
    ImageLoadPtr load = downloader->Load(Request("https://cdn.test/p.png"), [&](const QImage&, int) { completed = true; });
    engine->Advance(0.1);
    load->Cancel();
    engine->Advance(2);
    EXPECT_FALSE(completed);
    // Both layers must let go: the downloader of its load and the HTTP back end of its request,
    // which was not due until 1 s.
    EXPECT_EQ(downloader->InFlight(), 0u);
    EXPECT_EQ(http->Pending(), 0u);
}

TEST_F(DiskCacheFixture, LoadsOfOnePictureShareOneRequestUntilAllAreCancelled) {
    http->OnGet("/p.png").Reply(FakeHttp::Ok(Png(kBlue)).After(0.5));
    int pictures = 0;
    std::vector<ImageLoadPtr> loads;
    // The five loads start before any time passes, so the first is still under way when the others
    // join. A callback may also come with a null picture, so only real ones are counted.
    for (int i = 0; i < 5; ++i)
        loads.push_back(downloader->Load(Request("https://cdn.test/p.png"), [&](const QImage& p, int) {
            pictures += p.isNull() ? 0 : 1;
        }));
    engine->Advance(1);
    EXPECT_EQ(http->Count("/p.png"), 1);
    EXPECT_EQ(pictures, 5);

    // Every one cancelled: the request stops.
    http->OnGet("/q.png").Reply(FakeHttp::Ok(Png(kBlue)).After(1));
    ImageLoadPtr a = downloader->Load(Request("https://cdn.test/q.png", CacheMode::Replace));
    ImageLoadPtr b = downloader->Load(Request("https://cdn.test/q.png", CacheMode::Replace));
    engine->Advance(0.1);
    a->Cancel();
    EXPECT_EQ(http->Pending(), 1u) << "one load still waits for it";
    b->Cancel();
    // The request is checked after one more step, which gives the last cancel time to reach the
    // HTTP back end.
    engine->Advance(0.1);
    EXPECT_EQ(http->Pending(), 0u);
    EXPECT_EQ(downloader->InFlight(), 0u);
}

TEST_F(DiskCacheFixture, ACacheImageSlotWorksOnTheRealDownloader) {
    http->OnGet("/c/course12.png").Reply(FakeHttp::Ok(Png(kBlue)));
    ui::Image image;
    CacheImage slot;
    slot.user = &image;
    slot.ImageLoader_Cache(*engine, "https://cdn.test/c/course12.png");
    EXPECT_FALSE(image.HasPicture()) << "never inside the call";
    engine->Advance(0.1);
    EXPECT_EQ(ShownColour(&image), kBlue);
    const QStringList files = FolderFiles();
    ASSERT_EQ(files.size(), 1);
    // The hash between the two ends is left out; the readable start and the added extension are
    // what this checks on disk.
    EXPECT_TRUE(files[0].startsWith("course12_")) << files[0].toStdString();
    EXPECT_TRUE(files[0].endsWith(".png"));
}

}  // namespace
