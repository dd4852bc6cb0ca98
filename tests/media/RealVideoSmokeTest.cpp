// The real player on this machine's Qt Multimedia backend, against a clip served on loopback.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <QWidget>

#include "platform/qt/QtVideo.h"

namespace {

const QString kClip = QStringLiteral(ESCOLA_SOURCE_DIR "/tests/data/clip.mp4");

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

TEST_F(RealPlayer, SeeksAndPausesALocalFile) {
    player->Open(QUrl::fromLocalFile(kClip).toString().toStdString());
    player->SeekMs(1000);   // before it has loaded: applied once it has
    player->Play();
    ASSERT_TRUE(PumpUntil([&] { return player->IsPlaying(); }));
    EXPECT_GE(player->PositionMs(), 1000);
    EXPECT_LT(player->PositionMs(), 2000);

    player->SeekMs(2200);
    ASSERT_TRUE(PumpUntil([&] { return player->PositionMs() >= 2200 || player->IsEnded(); }));
    player->Pause();
    ASSERT_TRUE(PumpUntil([&] { return !player->IsPlaying(); }));
    const int64_t paused = player->PositionMs();
    EXPECT_GE(paused, 2200);

    player->SeekMs(500);
    ASSERT_TRUE(PumpUntil([&] { return player->PositionMs() < 1000; }));
    EXPECT_FALSE(player->IsPlaying());

    // After the end, a seek says where the next play starts.
    player->SeekMs(2500);
    player->Play();
    ASSERT_TRUE(PumpUntil([&] { return player->IsEnded(); }));
    player->SeekMs(1000);
    player->Play();
    ASSERT_TRUE(PumpUntil([&] { return player->IsPlaying(); }));
    EXPECT_GE(player->PositionMs(), 1000);
    EXPECT_LT(player->PositionMs(), 2000);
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

// A rate set before the first load must still be played: at 2x the clip's 3 s pass in well
// under 3 s of wall time (at 1x they cannot).
TEST_F(RealPlayer, PlaysAtTheRateSetBeforeTheLoad) {
    player->SetPlaybackRate(2.0);
    player->Open(kClip.toStdString());
    player->Play();
    ASSERT_TRUE(PumpUntil([&] { return player->IsPlaying(); }));
    QElapsedTimer wall;
    wall.start();
    const int64_t from = player->PositionMs();
    ASSERT_TRUE(PumpUntil([&] { return player->IsEnded() || !player->Error().empty(); }));
    const double speed = static_cast<double>(player->PositionMs() - from) / static_cast<double>(wall.elapsed());
    EXPECT_GT(speed, 1.4);
    EXPECT_EQ(player->PlaybackRate(), 2.0);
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
