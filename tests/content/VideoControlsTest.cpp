// The video page's controls: speeds, the pause while the seek slider is held, the volume and
// the double tap that skips 10 s.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "VideoKit.h"
#include "content/DoubleClick.h"

using namespace videotest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Starts about 20 s into the video, which leaves room for a 10 s skip in both directions.
struct PlayingWorld : VideoWorld {
    PlayingWorld() {
        CourseCard("m1").WatchCourse_Video();
        app.Advance(20.0);
    }
};

TEST(VideoControls, SpeedOptionsSetThePlaybackRate) {
    struct Case {
        const char* option;
        double rate;
        const char* caption;
    };
    EXPECT_EQ(PlayerVideo::RateForSpeed(2), 2.0) << "2 itself is the rate";
    PlayingWorld w;
    ui::Dropdown& speed = *w.page().SpeedTime_Dropdown;
    // Each speed is put at index 1 behind a filler, then selected. The "150x" case shows that the
    // caption stays as written while the rate becomes 1.5.
    for (const Case& c : {Case{"0.5x", 0.5, "0.5x"}, Case{"2x", 2.0, "2x"}, Case{"150x", 1.5, "150x"},
                          Case{"3x", 3.0, "3x"}, Case{"1x", 1.0, "1x"}}) {
        SCOPED_TRACE(c.option);
        speed.ClearOptions();
        speed.AddOptions({"0.25x", c.option});
        speed.SetValue(1);
        EXPECT_DOUBLE_EQ(w.player().PlaybackRate(), c.rate);
        EXPECT_EQ(speed.CaptionText(), c.caption);
    }
    // The buttons hide 3 s after a choice.
    w.layout().ViewButtons();
    w.app.Advance(1.0);
    // The choice comes 1 s after the buttons appear and starts the 3 s again. At 2.5 s after it
    // they still show, though 3.5 s have passed since they appeared; at 3.1 s they are gone.
    speed.SetValue(0);
    w.app.Advance(2.5);
    EXPECT_TRUE(w.layout().Buttons_Video->activeSelf());
    w.app.Advance(0.6);
    EXPECT_FALSE(w.layout().Buttons_Video->activeSelf());
}

TEST(VideoControls, HoldingTheSeekSliderPausesOnlyWhatPlayed) {
    PlayingWorld w;
    FakeStreamingPlayer& p = w.player();
    ui::Slider& seek = *w.page().sliderSeek;
    w.layout().ViewButtons();
    seek.onPointerDown.Invoke();
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_TRUE(w.page().Playing) << "the user's play state stays";
    // Four seconds is longer than the usual 3 s before hiding, so visible buttons prove that the
    // held slider stops the countdown.
    w.app.Advance(4.0);
    EXPECT_TRUE(w.layout().Buttons_Video->activeSelf()) << "no hide while the slider is held";
    seek.onPointerUp.Invoke();
    w.app.Advance(0.1);
    EXPECT_TRUE(p.IsPlaying());
    w.app.Advance(3.0);
    EXPECT_FALSE(w.layout().Buttons_Video->activeSelf());

    // Paused before the press: the release changes nothing.
    w.page().TogglePlayPauseVideo(0);
    // Drops the calls made so far, including the pause, so that the empty list below covers the
    // press and release alone.
    p.calls.clear();
    seek.onPointerDown.Invoke();
    seek.onPointerUp.Invoke();
    w.app.Advance(0.1);
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_THAT(p.calls, IsEmpty());
}

TEST(VideoControls, VolumeAppliesWhileAVideoIsOpen) {
    VideoWorld w;
    FakeStreamingPlayer& p = w.player();
    ui::Slider& volume = *w.page()._audioVolumeSlider;
    // Moving the slider with nothing open sends no volume to the player; the value stays in the
    // slider until playback begins.
    volume.SetValue(0.8f);
    EXPECT_THAT(p.volumes, IsEmpty()) << "no video open";
    w.CourseCard("m1").WatchCourse_Video();
    w.app.Advance(0.2);
    EXPECT_FLOAT_EQ(static_cast<float>(p.Volume()), 0.8f) << "the first play toggle takes the slider's value";
    volume.SetValue(0.3f);
    EXPECT_FLOAT_EQ(static_cast<float>(p.Volume()), 0.3f);
}

TEST(VideoControls, SkipsAreClampedToTheVideo) {
    PlayingWorld w;
    PlayerVideo& page = w.page();
    FakeStreamingPlayer& p = w.player();
    page.AvanceVideo(10);
    // Skips are given in seconds and positions in milliseconds, so 10 becomes 10000. The tolerance
    // of 1 ms absorbs rounding.
    EXPECT_NEAR(static_cast<double>(p.fastSeeks.back()), page.time + 10000, 1);
    // From 3000 ms, going back 10 s would give -7000, which is raised to 0. From 55000 ms, going
    // forward would give 65000, which is cut to the video's end at 60000.
    page.time = 3000;
    page.Recede(10);
    EXPECT_EQ(p.fastSeeks.back(), 0);
    page.time = 55000;
    page.AvanceVideo(10);
    EXPECT_EQ(p.fastSeeks.back(), 60000);
}

// Taps at given seconds after the first, at a position right or left of the video's centre.
struct TapCase {
    const char* name;
    std::vector<double> taps;   // seconds from the first tap
    std::vector<int> skips;     // +1 forward, -1 back, in order
    bool right = true;
};

class DoubleTap : public ::testing::TestWithParam<TapCase> {};

// Runs one tap series per case and compares the directions of the seeks it caused. The first tap
// alone never skips; each later one does if its timing fits.
TEST_P(DoubleTap, SkipsTenSecondsForEachLaterTapOfASeries) {
    const TapCase& c = GetParam();
    PlayingWorld w;
    DoubleClick& taps = *w.app.Find<DoubleClick>(true);
    FakeStreamingPlayer& p = w.player();
    w.page().TogglePlayPauseVideo(0);   // a still position to measure skips from
    w.app.RunFrames(1);
    QWidget* area = taps.tapArea;
    ASSERT_NE(area, nullptr);
    // Picks a point at three quarters or one quarter of the width, clearly to one side of the
    // centre, and converts it to window coordinates for the simulated mouse.
    const QPoint inside = area->mapTo(area->window(), QPoint(c.right ? area->width() * 3 / 4 : area->width() / 4,
                                                             area->height() / 2));
    const int64_t start = p.PositionMs();
    double now = 0;
    for (double at : c.taps) {
        // Tap times count from the first tap, so the clock moves by the difference: 0, 0.3 and 0.4
        // advance it by 0, 0.3 and 0.1.
        w.app.Advance(at - now);
        now = at;
        // The press and release supply the pointer position, and the direct Click then reports the
        // tap itself.
        w.app.input().PressMouse(0, inside);
        w.app.input().ReleaseMouse(0, inside);
        taps.Click();
        w.app.RunFrames(1);
    }
    w.app.Advance(0.7);
    std::vector<int> skips;
    int64_t from = start;
    // Each target is compared with the one before it, beginning at the paused position. From
    // 20000, seeks to 30000 and 40000 give two forward skips.
    for (int64_t to : p.fastSeeks) {
        skips.push_back(to > from ? 1 : -1);
        from = to;
    }
    EXPECT_EQ(skips, c.skips);
}

// The gaps bracket the accepted range: 0.05 s is too short and 0.6 s too long, while 0.3 s counts.
// Case names become part of the test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Timing, DoubleTap,
    ::testing::Values(TapCase{"TooQuick", {0, 0.05}, {}}, TapCase{"Double", {0, 0.3}, {1}},
                      TapCase{"TripleSkipsTwice", {0, 0.3, 0.4}, {1, 1}}, TapCase{"TooLate", {0, 0.6}, {}},
                      TapCase{"LeftGoesBack", {0, 0.3}, {-1}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
