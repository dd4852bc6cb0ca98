// The fake streaming player that page tests rely on: it must move like a real one on virtual time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "support/FakeVideo.h"
#include "Frames.h"

namespace {

using ::testing::ElementsAre;
using Kind = VideoEvent::Kind;

const std::string kLink = "https://videos.example.com/aula1.mp4";

// Drops the messages, so a comparison covers only which events came, how many and in what order.
std::vector<Kind> Kinds(const std::vector<VideoEvent>& events) {
    std::vector<Kind> out;
    for (const auto& e : events) out.push_back(e.kind);
    return out;
}

// The members are built in the order they are declared, each from the one before: the player
// shares the world, and frames drives the player. The constructor body runs after them, so the
// world already exists when the ten-second script is set.
struct FakePlayer : ::testing::Test {
    FakePlayer() { world->Script(kLink).durationMs = 10000; }
    // Opens the link and runs the one frame it takes to load.
    void OpenLoaded() {
        player->Open(kLink);
        frames.Step();
        ASSERT_TRUE(player->Loaded());
    }
    std::shared_ptr<FakeVideoWorld> world = std::make_shared<FakeVideoWorld>();
    std::unique_ptr<FakeStreamingPlayer> player = std::make_unique<FakeStreamingPlayer>(world);
    Frames frames{*player};
};

TEST_F(FakePlayer, PositionFollowsVirtualTimeTimesTheRate) {
    struct Case { double rate; double seconds; int64_t expectedMs; };
    for (const Case c : {Case{1.0, 2.0, 2000}, Case{2.0, 1.5, 3000}, Case{0.5, 2.0, 1000}, Case{0.25, 4.0, 1000}}) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate);
        // Opening again puts the position back to zero, and the loading frame passes before Play,
        // so each case measures its own run alone: 1.5 s at rate 2 gives 3000 ms.
        OpenLoaded();
        player->SetPlaybackRate(c.rate);
        player->Play();
        frames.Run(c.seconds);
        EXPECT_EQ(player->PositionMs(), c.expectedMs);
        EXPECT_TRUE(player->IsPlaying());
    }
}

TEST_F(FakePlayer, StandsStillWhileLoadingBufferingOrPaused) {
    FakeVideoScript& script = world->Script(kLink);
    script.openDelay = 0.5;
    script.bufferDelay = 0.25;
    player->Open(kLink);
    // Asked for before the load and remembered. The video loads at 0.5 s, buffers until 0.75 s,
    // and the position moves only from then on.
    player->Play();
    EXPECT_TRUE(player->HasVideoOpen());

    frames.Run(0.25);   // loading
    EXPECT_FALSE(player->IsPlaying());
    // The duration reads zero until the video has loaded.
    EXPECT_EQ(player->DurationMs(), 0);
    frames.Run(0.25);   // loaded, now buffering
    EXPECT_EQ(player->DurationMs(), 10000);
    EXPECT_TRUE(player->Buffering());
    EXPECT_FALSE(player->IsPlaying());
    frames.Run(0.25);
    // Exactly 0.75 s have passed: playback is on, but no time has been played yet.
    EXPECT_EQ(player->PositionMs(), 0);
    EXPECT_TRUE(player->IsPlaying());

    frames.Run(1.0);
    EXPECT_EQ(player->PositionMs(), 1000);
    player->Pause();
    frames.Run(1.0);
    EXPECT_EQ(player->PositionMs(), 1000);
    EXPECT_FALSE(player->IsPlaying());
    // Nothing was taken earlier, so this covers the whole run: buffering, playing and pausing add
    // no events of their own.
    EXPECT_THAT(Kinds(player->TakeEvents()), ElementsAre(Kind::Opened));
}

TEST_F(FakePlayer, SeeksAreClampedToTheVideo) {
    OpenLoaded();
    struct Case { int64_t to; int64_t expected; };
    for (const Case c : {Case{1234, 1234}, Case{-500, 0}, Case{99999, 10000}, Case{10000, 10000}}) {
        player->SeekMs(c.to);
        EXPECT_EQ(player->PositionMs(), c.expected) << "seek to " << c.to;
        player->FastSeekMs(c.to);
        EXPECT_EQ(player->PositionMs(), c.expected) << "fast seek to " << c.to;
    }
    // Holds the targets as asked, before clamping, and leaves out the fast seeks: eight calls made
    // four entries.
    EXPECT_THAT(player->seeks, ElementsAre(1234, -500, 99999, 10000));
}

TEST_F(FakePlayer, ASeekBeforeTheLoadWaitsForIt) {
    world->Script(kLink).openDelay = 1.0;
    player->Open(kLink);
    player->SeekMs(4000);
    // The waiting target is reported as the position at once, before the load.
    EXPECT_EQ(player->PositionMs(), 4000);
    frames.Run(1.0);
    ASSERT_TRUE(player->Loaded());
    EXPECT_EQ(player->PositionMs(), 4000);

    player->Open(kLink);   // opening again forgets it; a far seek is cut to the duration
    player->SeekMs(50000);
    frames.Run(1.0);
    EXPECT_EQ(player->PositionMs(), 10000);
}

TEST_F(FakePlayer, EndsOnceAtTheDurationAndPlaysAgainFromTheStart) {
    world->Script(kLink).durationMs = 1000;
    OpenLoaded();
    // Drops the Opened event, so the later check sees only what playback adds.
    player->TakeEvents();
    player->Play();
    // Three seconds on a one-second video: the position has to stop at 1000 and not run on to
    // 3000.
    frames.Run(3.0);
    EXPECT_EQ(player->PositionMs(), 1000);
    EXPECT_TRUE(player->IsEnded());
    EXPECT_FALSE(player->IsPlaying());
    // More time past the end must not bring a second EndOfMedia.
    frames.Run(1.0);
    EXPECT_THAT(Kinds(player->TakeEvents()), ElementsAre(Kind::EndOfMedia));

    // Play on an ended video starts over, so half a second later the position is 500.
    player->Play();
    frames.Run(0.5);
    EXPECT_FALSE(player->IsEnded());
    EXPECT_EQ(player->PositionMs(), 500);

    // A seek back after the end leaves it paused there.
    frames.Run(1.0);
    // The second just run went from 500 past the end at 1000, so this seek starts from an ended
    // player. With no new Play, the position stays at 250.
    player->SeekMs(250);
    EXPECT_FALSE(player->IsEnded());
    frames.Run(1.0);
    EXPECT_EQ(player->PositionMs(), 250);
}

TEST_F(FakePlayer, LoopingWrapsWithoutAnEnd) {
    world->Script(kLink).durationMs = 1000;
    OpenLoaded();
    player->SetLooping(true);
    player->Play();
    // Passes the one-second end twice and leaves 500 ms of the third round.
    frames.Run(2.5);
    EXPECT_EQ(player->PositionMs(), 500);
    EXPECT_TRUE(player->IsPlaying());
    // Opened is still queued from the load; neither wrap added an EndOfMedia.
    EXPECT_THAT(Kinds(player->TakeEvents()), ElementsAre(Kind::Opened));
}

TEST_F(FakePlayer, FailuresCloseTheVideoWithOneErrorEvent) {
    world->Script(kLink).failOpen = true;
    world->Script(kLink).error = "404";
    player->Open(kLink);
    // A Play waiting on an open that fails must not leave the player playing.
    player->Play();
    frames.Run(1.0);
    EXPECT_FALSE(player->HasVideoOpen());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Error(), "404");
    // Taking the events empties the queue, so they are kept here to check both kind and message,
    // and each refused link below starts with none.
    const auto events = player->TakeEvents();
    ASSERT_THAT(Kinds(events), ElementsAre(Kind::Error));
    EXPECT_EQ(events[0].message, "404");

    for (const char* refused : {"javascript:alert(1)", "ftp://example.com/a.mp4", "content://media/1", ""}) {
        // No frame runs before the checks, so the refusal and its event have to come from the call
        // itself.
        player->Open(refused);
        EXPECT_FALSE(player->HasVideoOpen()) << refused;
        EXPECT_THAT(Kinds(player->TakeEvents()), ElementsAre(Kind::Error)) << refused;
    }
}

TEST_F(FakePlayer, KeepsVolumeAndRateSaneAndRecordsWhatWasAsked) {
    OpenLoaded();
    player->SetVolume(0.5);
    EXPECT_EQ(player->Volume(), 0.5);
    // Volume is clamped to the range 0 to 1: 1.7 becomes 1.0, and -0.2 below becomes 0.0.
    player->SetVolume(1.7);
    EXPECT_EQ(player->Volume(), 1.0);
    player->SetVolume(-0.2);
    EXPECT_EQ(player->Volume(), 0.0);
    player->SetPlaybackRate(2.0);
    // A zero or negative rate is ignored, not clamped, so the 2.0 set before stays.
    player->SetPlaybackRate(0.0);
    player->SetPlaybackRate(-1.0);
    EXPECT_EQ(player->PlaybackRate(), 2.0);
    // The records keep the raw requests, even those that were clamped or ignored, so page tests
    // can check what was asked.
    EXPECT_THAT(player->volumes, ElementsAre(0.5, 1.7, -0.2));
    EXPECT_THAT(player->rates, ElementsAre(2.0, 0.0, -1.0));

    player->CloseVideo();
    EXPECT_FALSE(player->HasVideoOpen());
    EXPECT_EQ(player->PositionMs(), 0);
    EXPECT_EQ(player->DurationMs(), 0);
    // One log in call order, starting with the Open from OpenLoaded. Numbers are written short:
    // 2.0 appears as "Rate 2".
    EXPECT_THAT(player->calls, ElementsAre("Open " + kLink, "Volume 0.5", "Volume 1.7", "Volume -0.2", "Rate 2",
                                           "Rate 0", "Rate -1", "Close"));
}

TEST(FakeVideoService, TicksEveryLivePlayerAndShowsTheFullScreenPlayerForTheVideo) {
    FakeVideoService service;
    service.Script("file:///tmp/gravado.mp4").durationMs = 2000;
    Frames frames(service);
    auto a = service.CreateStreamingPlayer();
    {
        auto b = service.CreateStreamingPlayer();
        b->Open(kLink);
        b->Play();
        frames.Run(0.5);
    }
    // The second player was destroyed at the end of its block while playing, and the service must
    // no longer list it.
    ASSERT_EQ(service.Players().size(), 1u);
    a->Open(kLink);
    a->Play();
    frames.Run(1.0 + Frames::kStep);   // the first frame loads
    EXPECT_EQ(a->PositionMs(), 1000);

    service.PlayFullScreen("file:///tmp/gravado.mp4");
    EXPECT_TRUE(service.FullScreenShowing());
    // The scripted two seconds count from the first frame, with no extra one for loading: still
    // showing at 1.5 s, closed by itself at 2.0 s.
    frames.Run(1.5);
    EXPECT_TRUE(service.FullScreenShowing());
    frames.Run(0.5);
    EXPECT_FALSE(service.FullScreenShowing());
    // A refused link shows nothing, yet it is still recorded among the requests.
    service.PlayFullScreen("javascript:alert(1)");
    EXPECT_FALSE(service.FullScreenShowing());
    EXPECT_THAT(service.fullScreenRequests, ElementsAre("file:///tmp/gravado.mp4", "javascript:alert(1)"));
}

}  // namespace
