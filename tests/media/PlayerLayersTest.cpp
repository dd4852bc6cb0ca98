// The hosted-video and URL players are thin layers over a streaming player; these check what
// they ask of it, on the fake.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "support/CapturingLog.h"
#include "support/FakeVideo.h"
#include "Frames.h"

namespace {

using ::testing::ElementsAre;

const std::string kFirst = "https://videos.example.com/aula1.mp4";
const std::string kSecond = "https://videos.example.com/aula2.mp4";

// The hosted layer holds no video of its own here: it drives the player passed to it, and
// `streaming` is the fake's view of that same player, so the tests act on one and check the other.
// Member order matters: `service` and `owned` are built before `hosted`, which refers to the
// player, and destroyed after it.
struct Hosted : ::testing::Test {
    FakeVideoService service;
    std::unique_ptr<StreamingVideoPlayer> owned = service.CreateStreamingPlayer();
    FakeStreamingPlayer& streaming = *service.LastPlayer();
    std::unique_ptr<HostedVideoPlayer> hosted = service.CreateHostedPlayer(*owned);
    Frames frames{service};
};

TEST_F(Hosted, LaunchOpensOnceThoughLoadAndPlayRunsEveryFrame) {
    hosted->SetLink(kFirst);
    hosted->Load(kFirst);
    for (int i = 0; i < 5; ++i) {
        hosted->LoadAndPlay();
        frames.Step();
    }
    // The launch is already done by now, so this extra Play must add nothing to the recorded
    // calls.
    hosted->Play();
    EXPECT_THAT(streaming.calls, ElementsAre("Open " + kFirst, "Play"));
    EXPECT_EQ(&hosted->Streaming(), &streaming);
}

TEST_F(Hosted, LoadAndPlayAloneStartsTheLinkOnce) {
    hosted->SetLink(kFirst);
    for (int i = 0; i < 3; ++i) hosted->LoadAndPlay();
    EXPECT_THAT(streaming.calls, ElementsAre("Open " + kFirst, "Play"));
    // The extra step goes to opening the link; the remaining 32 steps of 1/32 s move the position
    // to exactly 1000 ms.
    frames.Run(1.0 + Frames::kStep);
    EXPECT_EQ(streaming.PositionMs(), 1000);
}

TEST_F(Hosted, AdvanceAfterACloseOpensTheNextLinkEvenWhenItIsTheSame) {
    for (const std::string& next : {kSecond, kSecond}) {
        // The close goes straight to the streaming player, not through `hosted`. On the second
        // pass the link is unchanged, so a check on the link text alone would skip the open and
        // leave nothing playing.
        streaming.CloseVideo();
        hosted->SetLink(next);
        hosted->Load(next);
        hosted->Play();
        hosted->LoadAndPlay();
    }
    EXPECT_THAT(streaming.opens, ElementsAre(kSecond, kSecond));
    EXPECT_TRUE(streaming.HasVideoOpen());
    EXPECT_EQ(hosted->GetLink(), kSecond);
}

TEST_F(Hosted, PlaysOnlyWebLinksAndReportsTheOthersAsFailures) {
    struct Case {
        const char* link;
        bool played;
    };
    for (const Case& c : {Case{"https://videos.example.com/aula1.mp4", true}, Case{"http://videos.example.com/a.mp4", true},
                          Case{"file:///tmp/aula.mp4", false}, Case{"/tmp/aula.mp4", false},
                          Case{"javascript:alert(1)", false}, Case{"", false}}) {
        SCOPED_TRACE(c.link);
        CapturingLog log;
        // One player serves all the cases, so the opens and events of the previous one are dropped
        // before counting.
        streaming.opens.clear();
        streaming.TakeEvents();
        hosted->SetLink(c.link);
        hosted->Load(c.link);
        hosted->LoadAndPlay();
        hosted->Play();
        frames.Step();
        const auto events = hosted->TakeEvents();
        if (c.played) {
            EXPECT_THAT(streaming.opens, ElementsAre(c.link));
            EXPECT_TRUE(streaming.HasVideoOpen());
            EXPECT_FALSE(log.Contains("Video not played"));
        } else {
            EXPECT_TRUE(streaming.opens.empty()) << "a refused link never reaches the player";
            EXPECT_FALSE(streaming.HasVideoOpen());
            // Load, LoadAndPlay and Play all ran on the refused link, yet together they report one
            // error, not one per call.
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0].kind, VideoEvent::Kind::Error);
            EXPECT_TRUE(log.Contains("Video not played (only http and https addresses are): " + std::string(c.link)));
        }
        // True for refused links too: it tells that a load was asked for, not that it succeeded.
        // Close resets it for the next case.
        EXPECT_TRUE(hosted->Loaded());
        hosted->Close();
        EXPECT_FALSE(hosted->Loaded());
        EXPECT_FALSE(streaming.HasVideoOpen());
    }
}

TEST_F(Hosted, KeepsTheResolutionAsASetting) {
    EXPECT_EQ(hosted->GetResolution(), HostedVideoPlayer::Resolution::Adaptive);
    hosted->SetResolution(HostedVideoPlayer::Resolution::P360);
    hosted->Load(kFirst);
    EXPECT_EQ(hosted->GetResolution(), HostedVideoPlayer::Resolution::P360);
}

struct UrlPlayer : ::testing::Test {
    // Runs after the members are built but before any SetUrl, so the scripts are in place when a
    // link loads. `kFirst` gets no frame rate, which leaves it to the fallback of 30.
    UrlPlayer() {
        service.Script(kFirst).durationMs = 3000;
        service.Script(kSecond).durationMs = 3000;
        service.Script(kSecond).frameRate = 25;
    }
    FakeVideoService service;
    std::unique_ptr<UrlVideoPlayer> player = service.CreateUrlPlayer();
    Frames frames{service};
};

TEST_F(UrlPlayer, CountsFramesAtTheVideoRateOrAtThirtyPerSecond) {
    struct Case { std::string url; int64_t count; int64_t afterOneSecond; };
    // Both clips last 3 s: 3 x 30 = 90 frames by the fallback, 3 x 25 = 75 by the scripted rate.
    for (const Case& c : {Case{kFirst, 90, 30}, Case{kSecond, 75, 25}}) {
        SCOPED_TRACE(c.url);
        player->SetUrl(c.url);
        EXPECT_EQ(player->FrameCount(), 0);   // not loaded yet: no count, and no division by it
        // This step completes the load, so the later one-second run is all playing time.
        frames.Step();
        EXPECT_EQ(player->FrameCount(), c.count);
        player->Play();
        frames.Run(1.0);
        EXPECT_EQ(player->Frame(), c.afterOneSecond);
    }
}

TEST_F(UrlPlayer, JumpsToAFrameAndNeverPastTheLast) {
    player->SetUrl(kFirst);
    frames.Step();
    struct Case { int64_t asked; int64_t landed; };
    // Of 90 frames the last index is 89, so 90 lands there and -3 lands on 0. Frames 1 and 89 do
    // not start on a whole millisecond (33.3 and 2966.7), so cutting the fraction both ways would
    // land one frame early.
    for (const Case c : {Case{45, 45}, Case{1, 1}, Case{89, 89}, Case{90, 89}, Case{-3, 0}}) {
        player->SetFrame(c.asked);
        EXPECT_EQ(player->Frame(), c.landed) << "frame " << c.asked;
    }
}

TEST_F(UrlPlayer, PausedStateFollowsPlayPauseStopAndTheEnd) {
    player->SetUrl(kFirst);
    EXPECT_TRUE(player->IsPaused());
    player->Play();
    EXPECT_FALSE(player->IsPaused());   // still loading, but not paused
    frames.Run(1.0);
    player->Pause();
    EXPECT_TRUE(player->IsPaused());
    player->Play();
    frames.Run(0.5);
    player->Stop();
    EXPECT_TRUE(player->IsPaused());
    EXPECT_EQ(player->Frame(), 0);

    player->Play();
    // Stop went back to 0, so four seconds are more than enough to pass the end of the 3 s clip.
    frames.Run(4.0);
    EXPECT_TRUE(player->IsPaused()) << "an ended video counts as paused";
}

TEST_F(UrlPlayer, ALoopingVideoKeepsPlaying) {
    player->SetLooping(true);
    player->SetUrl(kFirst);
    player->Play();
    // One step loads the clip and 4 s play: 3 s to the end, then 1 s into the second round, which
    // is frame 30.
    frames.Run(4.0 + Frames::kStep);
    EXPECT_FALSE(player->IsPaused());
    EXPECT_EQ(player->Frame(), 30);
}

}  // namespace
