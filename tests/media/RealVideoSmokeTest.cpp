// The real player on this machine's Qt Multimedia backend, against a clip served on loopback.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include <QDeadlineTimer>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <QWidget>

#include "platform/qt/QtVideo.h"

namespace {

const QString kClip = QStringLiteral(ESCOLA_SOURCE_DIR "/tests/data/clip.mp4");

// What this machine lacks to play the clip: Qt 6.4's default GStreamer back end crashes in the
// player's constructor when no element plugins are installed, so the tests skip before making
// one. Empty when the clip can play.
std::string MissingMultimedia() {
    if (qEnvironmentVariable("QT_MEDIA_BACKEND") == QLatin1String("ffmpeg")) return {};
    QStringList dirs;
    for (const char* var : {"GST_PLUGIN_PATH_1_0", "GST_PLUGIN_PATH", "GST_PLUGIN_SYSTEM_PATH_1_0", "GST_PLUGIN_SYSTEM_PATH"})
        dirs += qEnvironmentVariable(var).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    dirs << "/usr/lib/x86_64-linux-gnu/gstreamer-1.0" << "/usr/lib/aarch64-linux-gnu/gstreamer-1.0"
         << "/usr/lib64/gstreamer-1.0" << "/usr/lib/gstreamer-1.0";
    std::string missing;
    // playbin, the MP4 demuxer and the H.264/AAC decoders.
    for (const char* plugin : {"libgstcoreelements.so", "libgstplayback.so", "libgstisomp4.so", "libgstlibav.so"}) {
        bool found = false;
        for (const QString& dir : dirs) found = found || QFile::exists(dir + "/" + plugin);
        if (!found) missing += std::string(missing.empty() ? "" : ", ") + plugin;
    }
    return missing;
}

#define SKIP_WITHOUT_MULTIMEDIA()                                                                   \
    do {                                                                                            \
        if (const std::string missing = MissingMultimedia(); !missing.empty())                     \
            GTEST_SKIP() << "no multimedia back end to play the clip (GStreamer plugins missing: " \
                         << missing << "; install gstreamer1.0-plugins-base, -good and -libav)";   \
    } while (false)

// Runs the Qt event loop until the condition holds or the cap passes.
bool PumpUntil(const std::function<bool()>& condition, int capMs = 20000) {
    QDeadlineTimer deadline(capMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(10);
    }
    return true;
}

// Serves the clip from a QHttpServer on its own thread: some backends read the source on the
// thread that opened it, and a server there would never answer.
class ClipServer {
public:
    ClipServer() {
        QFile file(kClip);
        if (file.open(QIODevice::ReadOnly)) bytes_ = file.readAll();
        thread_.start();
        context_.moveToThread(&thread_);
        QMetaObject::invokeMethod(&context_, [this] {
            server_ = new QHttpServer();
            const QByteArray bytes = bytes_;
            server_->route("/clip.mp4", [bytes] { return QHttpServerResponse("video/mp4", bytes); });
            port_ = server_->listen(QHostAddress::LocalHost, 0);
        }, Qt::BlockingQueuedConnection);
    }
    ~ClipServer() {
        QMetaObject::invokeMethod(&context_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    int port() const { return port_; }
    qsizetype size() const { return bytes_.size(); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/clip.mp4"; }

private:
    QByteArray bytes_;
    QThread thread_;
    QObject context_;
    QHttpServer* server_ = nullptr;
    int port_ = 0;
};

struct RealPlayer : ::testing::Test {
    void SetUp() override {
        SKIP_WITHOUT_MULTIMEDIA();
        player = std::make_unique<QtStreamingVideoPlayer>();
        player->View()->resize(160, 120);
        player->View()->show();
    }
    bool Saw(VideoEvent::Kind kind) {
        for (const VideoEvent& e : seen) if (e.kind == kind) return true;
        return false;
    }
    void Drain() {
        for (VideoEvent& e : player->TakeEvents()) seen.push_back(std::move(e));
    }
    std::unique_ptr<QtStreamingVideoPlayer> player;
    std::vector<VideoEvent> seen;
};

TEST_F(RealPlayer, PlaysTheClipOverHttpToItsEnd) {
    ClipServer server;
    ASSERT_GT(server.port(), 0);
    ASSERT_GT(server.size(), 0);

    player->Open(server.Url());
    player->Play();
    ASSERT_TRUE(PumpUntil([&] { return player->DurationMs() > 0 || !player->Error().empty(); }))
        << "no duration";
    ASSERT_EQ(player->Error(), "");
    EXPECT_NEAR(player->DurationMs(), 3000, 150);

    ASSERT_TRUE(PumpUntil([&] { return player->PositionMs() >= 500; })) << "the position did not move";
    EXPECT_TRUE(player->IsPlaying());
    ASSERT_TRUE(PumpUntil([&] { return player->IsEnded() || !player->Error().empty(); })) << "never ended";
    Drain();
    EXPECT_EQ(player->Error(), "");
    EXPECT_TRUE(Saw(VideoEvent::Kind::Opened));
    EXPECT_TRUE(Saw(VideoEvent::Kind::EndOfMedia));
    EXPECT_FALSE(Saw(VideoEvent::Kind::Error));
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->PositionMs(), player->DurationMs());
}

// Where a seek lands is read from the player while it stands still; a playing position is only
// checked to move forward, never against the wall clock.
TEST_F(RealPlayer, SeeksAndPausesALocalFile) {
    const auto near = [this](int64_t target) {
        return [this, target] { return std::llabs(player->PositionMs() - target) <= 150; };
    };
    player->Open(QUrl::fromLocalFile(kClip).toString().toStdString());
    player->SeekMs(1000);   // before it has loaded: applied once it has
    ASSERT_TRUE(PumpUntil([&] {
        Drain();
        return Saw(VideoEvent::Kind::Opened) || !player->Error().empty();
    }));
    ASSERT_EQ(player->Error(), "");
    ASSERT_TRUE(PumpUntil(near(1000))) << "the early seek landed at " << player->PositionMs();
    player->Play();
    ASSERT_TRUE(PumpUntil([&] { return player->IsPlaying(); }));
    const int64_t started = player->PositionMs();
    EXPECT_GE(started, 850);
    ASSERT_TRUE(PumpUntil([&] { return player->PositionMs() > started || player->IsEnded(); })) << "it never moved";

    player->SeekMs(2200);
    ASSERT_TRUE(PumpUntil([&] { return player->PositionMs() >= 2200 || player->IsEnded(); }));
    player->Pause();
    ASSERT_TRUE(PumpUntil([&] { return !player->IsPlaying(); }));
    const int64_t paused = player->PositionMs();
    EXPECT_GE(paused, 2200);

    player->SeekMs(500);
    ASSERT_TRUE(PumpUntil(near(500))) << "the paused seek landed at " << player->PositionMs();
    EXPECT_FALSE(player->IsPlaying());

    // After the end, a seek says where the next play starts.
    player->SeekMs(2500);
    player->Play();
    ASSERT_TRUE(PumpUntil([&] { return player->IsEnded(); }));
    player->SeekMs(1000);
    ASSERT_TRUE(PumpUntil(near(1000))) << "the seek after the end landed at " << player->PositionMs();
    player->Play();
    ASSERT_TRUE(PumpUntil([&] { return player->IsPlaying(); }));
    EXPECT_GE(player->PositionMs(), 850) << "it did not start over from 0";
    Drain();
    EXPECT_FALSE(Saw(VideoEvent::Kind::Error));
}

TEST_F(RealPlayer, ReportsAMissingFileOnceAndARefusedAddressAtOnce) {
    player->Open("ftp://127.0.0.1/clip.mp4");
    EXPECT_FALSE(player->HasVideoOpen());
    Drain();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, VideoEvent::Kind::Error);

    seen.clear();
    player->Open(QUrl::fromLocalFile(kClip + ".missing").toString().toStdString());
    player->Play();
    ASSERT_TRUE(PumpUntil([&] { return !player->Error().empty(); }));
    EXPECT_FALSE(player->HasVideoOpen());
    Drain();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, VideoEvent::Kind::Error);
}

// A rate set before the first load must still be played: the player reports it once the clip
// plays, and the position moves forward.
TEST_F(RealPlayer, PlaysAtTheRateSetBeforeTheLoad) {
    player->SetPlaybackRate(2.0);
    player->Open(kClip.toStdString());
    player->Play();
    ASSERT_TRUE(PumpUntil([&] { return player->IsPlaying(); }));
    EXPECT_EQ(player->PlaybackRate(), 2.0);
    EXPECT_EQ(player->Media().playbackRate(), 2.0) << "the back end plays at the rate set before the load";
    const int64_t from = player->PositionMs();
    ASSERT_TRUE(PumpUntil([&] { return player->PositionMs() > from || player->IsEnded(); }));
    ASSERT_TRUE(PumpUntil([&] { return player->IsEnded() || !player->Error().empty(); }));
    EXPECT_EQ(player->Error(), "");
}

TEST_F(RealPlayer, KeepsPlayingWhenThePageDeletesItsView) {
    player->Open(kClip.toStdString());   // a bare path counts as a local file
    player->Play();
    ASSERT_TRUE(PumpUntil([&] { return player->PositionMs() > 200; }));
    delete player->View();
    EXPECT_EQ(player->View(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return player->IsEnded() || !player->Error().empty(); }));
    EXPECT_EQ(player->Error(), "");
}

TEST(RealFullScreenPlayer, CoversTheAppWindowUntilTheVideoEnds) {
    SKIP_WITHOUT_MULTIMEDIA();
    QWidget app;
    app.setGeometry(10, 20, 390, 844);
    app.show();
    QtVideoService service;
    service.PlayFullScreen("javascript:alert(1)");
    EXPECT_FALSE(service.FullScreenShowing());

    service.PlayFullScreen(QUrl::fromLocalFile(kClip).toString().toStdString());
    ASSERT_TRUE(service.FullScreenShowing());
    EXPECT_EQ(service.FullScreenWindow()->geometry(), app.geometry());
    ASSERT_TRUE(PumpUntil([&] { return !service.FullScreenShowing(); })) << "it never closed";
}

}  // namespace
