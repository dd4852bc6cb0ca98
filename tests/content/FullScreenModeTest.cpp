// The video area's layout: the orientation rules, the holders, the portrait size, the buttons
// overlay and the element sizes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "VideoKit.h"
#include "platform/ui/Panel.h"

using namespace videotest;

namespace {

// Checks how the video area moves between its portrait, live and full-screen holders, and how its
// size, offsets and button overlay follow. The fixture opens a course video, and the tests then
// turn the simulated device or call the layout directly and read back the holder and sizes. A
// device turn is noticed only when frames run, so Turn runs two before a test looks. The layout's
// fullscreen and isLive flags and its four offsets carry over from one step to the next within a
// test.
struct LayoutWorld : VideoWorld {
    LayoutWorld() {
        CourseCard("m1").WatchCourse_Video();
        app.Advance(0.2);
    }
    // Changing layout means giving the video area another parent, so its parent tells which layout
    // is in force.
    Object* Holder() { return layout().gameObject()->parent(); }
    void Turn(ScreenOrientation o) {
        device().SetOrientation(o);
        app.RunFrames(2);
    }
};

// The order of the cases matters, since the result depends on the state before the turn:
// LandscapeRight does not enter full screen from portrait, but keeps it when coming from
// LandscapeLeft. Only LandscapeLeft enters and only Portrait leaves.
TEST(FullScreenMode, FollowsTheDeviceIntoAndOutOfFullScreen) {
    struct Case {
        ScreenOrientation turnTo;
        bool full;
    };
    LayoutWorld w;
    FullScreenMode& l = w.layout();
    // From portrait, then through each orientation in turn.
    for (const Case& c : {Case{ScreenOrientation::LandscapeRight, false}, Case{ScreenOrientation::PortraitUpsideDown, false},
                          Case{ScreenOrientation::LandscapeLeft, true}, Case{ScreenOrientation::LandscapeRight, true},
                          Case{ScreenOrientation::Portrait, false}}) {
        SCOPED_TRACE(ScreenOrientationName(c.turnTo));
        w.Turn(c.turnTo);
        EXPECT_EQ(l.fullscreen, c.full);
        EXPECT_EQ(w.Holder(), c.full ? l.ScreenFull.get() : l.Screen16x9.get());
        EXPECT_EQ(w.device().FullScreen(), c.full);
        EXPECT_EQ(l.panelTop->activeSelf(), !c.full);
        EXPECT_EQ(l.ScreenFull->layerEnabled(), c.full);
        EXPECT_EQ(l.bntFullScreen->Picture() == l.FullScreenOn, c.full);
        const auto* background = w.pages().Page_Video->gameObject()->widgetAs<ui::Panel>();
        EXPECT_EQ(background->GetColor().ToColor32(),
                  c.full ? ui::Color32(0, 0, 0) : FullScreenMode::kPortraitBackground);
    }
}

TEST(FullScreenMode, ALiveVideoReturnsToTheLiveHolder) {
    LayoutWorld w;
    FullScreenMode& l = w.layout();
    l.isLive = true;
    w.Turn(ScreenOrientation::LandscapeLeft);
    w.Turn(ScreenOrientation::Portrait);
    EXPECT_EQ(w.Holder(), l.ScreenLive.get());
    EXPECT_TRUE(l.ScreenLive->activeSelf());
    EXPECT_FALSE(l.Screen16x9->activeSelf());
    // The flag picks the holder on the way back to portrait, so a whole turn out and back is
    // needed before the change shows.
    l.isLive = false;
    w.Turn(ScreenOrientation::LandscapeLeft);
    w.Turn(ScreenOrientation::Portrait);
    EXPECT_EQ(w.Holder(), l.Screen16x9.get());
}

TEST(FullScreenMode, TheButtonTurnsTheScreenAndTheNextFrameFollows) {
    LayoutWorld w;
    FullScreenMode& l = w.layout();
    l.FullScreen(true);
    EXPECT_TRUE(l.fullscreen);
    EXPECT_EQ(w.device().Orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(w.Holder(), l.ScreenFull.get());
    w.app.Advance(0.5);   // the page lets the screen turn by itself meanwhile
    EXPECT_TRUE(l.fullscreen) << "the screen stays as it was turned";
    EXPECT_TRUE(l.goFull);
    // The same argument now leaves full screen: with true the call switches the current state and
    // does not name the wanted one.
    l.FullScreen(true);
    w.app.Advance(0.2);
    EXPECT_FALSE(l.fullscreen);
    EXPECT_EQ(w.Holder(), l.Screen16x9.get());
}

TEST(FullScreenMode, PortraitSizeFollowsTheHolderWidth) {
    LayoutWorld w;
    FullScreenMode& l = w.layout();
    l.Screen16x9Rect.width = 1080;
    l.PanelTopVideo.height = 100;
    // Four different values show which offset lands where: offsetMax takes left and bottom (1, 4),
    // offsetMin takes right and top (2, 3).
    l.LeftActive = 1;
    l.RightActive = 2;
    l.TopActive = 3;
    l.BottomActive = 4;
    l.Change_AspectioVideo();
    // A width of 1080 gives a height of 611.94. The area's centre sits half of that below the 100
    // high top panel, at -405.97, the notes start at -711.94, and the preferred height is rounded
    // to 612 whole pixels.
    EXPECT_NEAR(l.With_Aspectio_Area.Height(), 611.94, 1e-3);
    EXPECT_NEAR(l.With_Aspectio_Area.anchoredPosition.y, -611.94 / 2 - 100, 1e-3);
    EXPECT_NEAR(l.Screen16x9Rect.Height(), 611.94, 1e-3);
    EXPECT_EQ(l.Screen16x9Rect.offsetMax, (Vector2{1, 4}));
    EXPECT_EQ(l.Screen16x9Rect.offsetMin, (Vector2{2, 3}));
    EXPECT_NEAR(l.Scroll_Notes.offsetMax.y, -(611.94 + 100), 1e-3);
    EXPECT_EQ(ui::PreferredHeight(l.With_Aspectio_Area.widget), 612);
}

TEST(FullScreenMode, ButtonsShowForThreeSecondsOrHideOnASecondTap) {
    LayoutWorld w;
    FullScreenMode& l = w.layout();
    ASSERT_FALSE(l.Buttons_Video->activeSelf());
    l.ViewButtons();
    EXPECT_TRUE(l.Buttons_Video->activeSelf());
    w.app.Advance(2.9);
    EXPECT_TRUE(l.Buttons_Video->activeSelf());
    w.app.Advance(0.2);
    EXPECT_FALSE(l.Buttons_Video->activeSelf());

    l.ViewButtons();
    w.app.Advance(1.0);
    l.ViewButtons();
    EXPECT_FALSE(l.Buttons_Video->activeSelf()) << "a second tap hides them at once";
    l.ViewButtons();
    // This is 3.5 s after the first showing, whose hide was due at 3 s, but only 2.5 s after the
    // latest one, so the buttons must still be up.
    w.app.Advance(2.5);
    EXPECT_TRUE(l.Buttons_Video->activeSelf()) << "the first showing's hide no longer cuts this one short";
}

TEST(FullScreenMode, ElementSizesTripleInFullScreen) {
    LayoutWorld w;
    Object* o = w.pages().Page_Video->gameObject()->CreateChild("Element");
    QWidget* element = o->SetWidget(new QWidget);
    element->resize(10, 10);
    o->AddComponent<Video_ElementsSizes>();
    w.app.RunFrames(2);
    EXPECT_EQ(element->size(), QSize(10, 10)) << "it keeps its scene size before the first full screen";
    w.Turn(ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(ui::PreferredHeight(element), 180);
    EXPECT_EQ(ui::PreferredWidth(element), 120);
    w.Turn(ScreenOrientation::Portrait);
    // Portrait gives 60 by 40, a third of the full-screen 180 by 120, and not the 10 by 10 the
    // element started with.
    EXPECT_EQ(ui::PreferredHeight(element), 60);
    EXPECT_EQ(ui::PreferredWidth(element), 40);
}

TEST(FullScreenMode, TheCornerOffsetsInsetThePictureInBothLayouts) {
    LayoutWorld w;
    FullScreenMode& l = w.layout();
    l.LeftActive = 10;
    l.BottomActive = 6;
    // Right and top count inwards as negative numbers, left and bottom as positive ones: -12 and
    // -4 become margins of 12 and 4. QMargins takes left, top, right, bottom, hence (10, 4, 12, 6)
    // below.
    l.RightActive = -12;
    l.TopActive = -4;
    QWidget* stage = l.rectTransform.widget;
    QWidget* picture = w.page().mediaPlayer->View();
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "full screen" : "portrait");
        w.Turn(full ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait);
        l.Change_AspectioVideo();
        w.app.RunFrames(2);
        EXPECT_EQ(stage->contentsMargins(), QMargins(10, 4, 12, 6));
        EXPECT_EQ(picture->geometry(), stage->rect().marginsRemoved(QMargins(10, 4, 12, 6)))
            << "the picture fills the area inside the offsets";
    }
    // With the offsets back at zero the picture must fill the whole stage, which shows that no
    // margin from the loop stays behind.
    l.LeftActive = l.BottomActive = l.RightActive = l.TopActive = 0;
    l.FullScreen(false);
    w.app.RunFrames(2);
    EXPECT_EQ(picture->geometry(), stage->rect());
}

}  // namespace
