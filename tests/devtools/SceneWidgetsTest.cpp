/*
 * Exercises small scene components one by one, each in a world of its own: the status bar flags, a
 * snapping carousel, a header that fades with scrolling, a delayed reveal, a spinner, the
 * orientation lock and a scroll direction watcher. The tests build objects inside a scene
 * callback, then either call the component directly or move a scroll view and let frames or
 * seconds pass. Expected values follow from the sizes chosen in the scene, so changing a width, a
 * height or a child count changes the numbers checked below.
 */
#include <gtest/gtest.h>

#include "DevWorld.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollView.h"
#include "support/CapturingLog.h"
#include "ui/CallBackScroll.h"
#include "ui/ScreenOrientationScriptLandscape.h"
#include "ui/ScrollActions.h"
#include "ui/SimpleRotate.h"
#include "ui/StatusBar_Custom.h"
#include "ui/TimerSince.h"
#include "ui/UI_OutSideArea.h"

namespace {

// ---------------------------------------------------------------------------------------------
// StatusBar_Custom

struct StatusCase {
    const char* name;
    std::vector<bool> shows;   // true: Show, false: Hide, in order
    // The expected window flags after the last request: 2048 with the bar shown, 1024 with it
    // hidden.
    int flags;
    bool shown;
};

// Makes a failing case print its name; otherwise the test library would fall back to a dump of the
// struct's bytes.
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

class StatusBarTable : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusBarTable, TheLastRequestAloneHoldsTheWindow) {
    const StatusCase& c = GetParam();
    DevWorld w;
    StatusBar_Custom* bar = nullptr;
    w.Scene([&](Engine& e) { bar = e.CreateObject("Bar")->AddComponent<StatusBar_Custom>(); });
    // Creation alone already counts as a show, so each case starts from the shown state and "Show"
    // checks that repeating it changes nothing.
    EXPECT_EQ(w.app.device().WindowFlags(), Device::kFlagForceNotFullScreen) << "shown once created";
    for (bool show : c.shows) show ? bar->Show() : bar->Hide();
    EXPECT_EQ(w.app.device().WindowFlags(), c.flags);
    EXPECT_EQ(w.app.device().StatusBarShown(), c.shown);
    // The static value has to agree with the flags the device really holds.
    EXPECT_EQ(StatusBar_Custom::newStatusBarValue, c.flags);
}

INSTANTIATE_TEST_SUITE_P(Requests, StatusBarTable,
                         ::testing::Values(StatusCase{"Show", {true}, 2048, true},
                                           StatusCase{"Hide", {false}, 1024, false},
                                           StatusCase{"ShowThenHide", {true, false}, 1024, false},
                                           StatusCase{"HideThenShow", {false, true}, 2048, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// UI_OutSideArea: a carousel whose slotCount are children of its horizontal scroll view.

struct Carousel : ::testing::Test {
    DevWorld w;
    Object* area = nullptr;
    UI_OutSideArea* carousel = nullptr;

    // A slot is as wide as the view, so with n slots the resting points lie 1 / (n - 1) apart in
    // normalized position. May be called again within a test: the pointers then refer to the
    // newest carousel.
    void Build(int slotCount) {
        w.Scene([&](Engine& e) {
            area = e.CreateObject("Carousel");
            auto* view = area->SetWidget(new ui::ScrollView(ui::ScrollView::Scroll::Horizontal));
            view->resize(390, 120);
            for (int i = 0; i < slotCount; ++i) {
                Object* slot = area->CreateChild("Slot" + std::to_string(i));
                auto* panel = slot->SetWidget(new ui::Panel(ui::Color32(60, 70, 90)));
                ui::SetPreferredWidth(panel, 390);
                ui::SetPreferredHeight(panel, 100);
                slot->CreateChild("Badge")->SetWidget(new ui::Panel());
            }
            carousel = area->AddComponent<UI_OutSideArea>();
            // The component reads its scroll view through this reference, which here is the object
            // it sits on.
            carousel->Scrollbar = area;
        });
    }
    ui::ScrollView* Bar() const { return area->widgetAs<ui::ScrollView>(); }
    // The badge is the slot's only child, so its active state tells whether the carousel shows
    // that slot's content.
    bool BadgeShown(int slot) const { return area->child(size_t(slot))->child(0)->activeSelf(); }
};

TEST_F(Carousel, SettlesOnTheNearestSlotOnceReleasedAndShowsTheLastFive) {
    Build(6);
    ASSERT_GT(Bar()->ContentWidth(), Bar()->ViewportWidth());
    // A held button keeps the carousel from snapping, so the position set next stays put and is
    // only recorded in scroll_pos.
    w.input().PressMouse(0, {100, 60});
    Bar()->SetHorizontalNormalizedPosition(0.33f);
    w.Frames(1);
    EXPECT_FLOAT_EQ(carousel->scroll_pos, Bar()->HorizontalNormalizedPosition());
    ASSERT_EQ(carousel->pos.size(), 6u);
    // Six slots give a spacing of 1 / 5 = 0.2, so slot 2 rests at 0.4 and slot 5 at 1.
    EXPECT_NEAR(carousel->pos[2], 0.4f, 1e-6);
    EXPECT_NEAR(carousel->pos[5], 1.0f, 1e-6);

    w.input().ReleaseMouse(0, {100, 60});
    const float before = Bar()->HorizontalNormalizedPosition();
    // From 0.33 the nearest resting point is 0.4, at 0.07 against 0.13 for 0.2. One frame covers a
    // tenth of the gap and ends near 0.337.
    w.Frames(1);
    const float after = Bar()->HorizontalNormalizedPosition();
    EXPECT_GT(after, before);
    EXPECT_LT(after, 0.4f) << "a tenth of the way per frame, not a jump";
    w.Advance(3);
    EXPECT_NEAR(Bar()->HorizontalNormalizedPosition(), 0.4f, 0.01f);

    // Of six slots the last five are indexes 1 to 5, which leaves only slot 0 hidden.
    EXPECT_FALSE(BadgeShown(0));
    for (int i = 1; i < 6; ++i) EXPECT_TRUE(BadgeShown(i)) << i;
}

TEST_F(Carousel, FewerThanFiveSlotsAllShowAndASingleSlotIsLeftAlone) {
    Build(3);
    w.Frames(2);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(BadgeShown(i)) << i;
    // Three slots: 1 / (3 - 1) = 0.5.
    EXPECT_NEAR(carousel->distance, 0.5f, 1e-6);

    Build(1);
    // Switched off by hand, so the check would notice if the carousel turned it on. With one slot
    // the spacing would be 1 / 0, and the empty pos shows that no positions were worked out.
    area->child(0)->child(0)->SetActive(false);
    w.Frames(3);
    EXPECT_FALSE(BadgeShown(0)) << "one slot has no spacing: nothing is done";
    EXPECT_TRUE(carousel->pos.empty());
}

// ---------------------------------------------------------------------------------------------
// ScrollActions: the header fades out at the top and back in below it.

TEST(ScrollActions, FadesTheHeaderAtTheTopAndLogsEachArrivalOnce) {
    DevWorld w;
    Object* list = nullptr;
    Object* header = nullptr;
    ScrollActions* actions = nullptr;
    w.Scene([&](Engine& e) {
        header = e.CreateObject("Header");
        header->SetWidget(new ui::Label("Título"));
        list = e.CreateObject("List");
        auto* view = list->SetWidget(new ui::ScrollView(ui::ScrollView::Scroll::Vertical));
        view->resize(390, 300);
        // Ten rows of 100 in a view of 300 leave room to scroll; without it top and bottom could
        // not be told apart.
        for (int i = 0; i < 10; ++i) {
            auto* row = list->CreateChild("Row" + std::to_string(i))->SetWidget(new ui::Panel());
            ui::SetPreferredHeight(row, 100);
        }
        actions = list->AddComponent<ScrollActions>();
        // The empty second entry checks that a missing object in the list is passed over while the
        // header still fades.
        actions->ObjsFade = {Ref<Object>(header), Ref<Object>(nullptr)};
    });
    CapturingLog log;
    auto alpha = [&] { return header->widgetAs<ui::Label>()->GetColor().a; };
    // The view starts at the top, so the fade falls from 1 by about 0.5 per second: 0.5 after one
    // second, and used up after 2.5.
    w.Advance(1);
    EXPECT_NEAR(actions->timeFade, 0.5f, 0.02f);
    EXPECT_NEAR(alpha(), actions->timeFade, 1e-6);
    w.Advance(1.5);
    EXPECT_LE(actions->timeFade, 0.0f);
    EXPECT_EQ(log.Count("Scroll already on the Top"), 0) << "already there before the log was captured";

    list->widgetAs<ui::ScrollView>()->SetVerticalNormalizedPosition(0.5f);
    // The tolerance is wider than above because the fade may have ended slightly below 0 before it
    // turns round.
    w.Advance(1);
    EXPECT_NEAR(actions->timeFade, 0.5f, 0.05f) << "fades back in at fadeOut per second";
    list->widgetAs<ui::ScrollView>()->SetVerticalNormalizedPosition(0.0f);
    // Staying a whole second at an edge spans many frames, yet the log gets one line per arrival.
    w.Advance(1);
    list->widgetAs<ui::ScrollView>()->SetVerticalNormalizedPosition(1.0f);
    w.Advance(1);
    EXPECT_EQ(log.Count("Scroll already on the Bottom"), 1);
    EXPECT_EQ(log.Count("Scroll already on the Top"), 1);
    // The header is fading out again by now, after one second at the top.
    EXPECT_LT(alpha(), 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Small widgets.

TEST(SceneWidgets, TimerSinceShowsItsChildrenAfterOneSecond) {
    DevWorld w;
    Object* holder = nullptr;
    w.Scene([&](Engine& e) {
        holder = e.CreateObject("Holder");
        for (int i = 0; i < 3; ++i) holder->CreateChild("Child" + std::to_string(i))->SetActive(false);
        holder->AddComponent<TimerSince>();
    });
    // 0.9 s and 1.1 s lie on either side of the one second delay, with a margin for the frame
    // length.
    w.Advance(0.9);
    for (Object* c : holder->children()) EXPECT_FALSE(c->activeSelf());
    w.Advance(0.2);
    for (Object* c : holder->children()) EXPECT_TRUE(c->activeSelf());
}

TEST(SceneWidgets, SimpleRotateTurnsAFixedStepPerFrameAndTheOrientationLocksToLandscape) {
    DevWorld w;
    Object* spinner = nullptr;
    w.Scene([&](Engine& e) {
        spinner = e.CreateObject("Spinner");
        spinner->SetWidget(new ui::Image);
        // A rot of 1.5 turns the picture 15 degrees per frame, so four frames make 60.
        spinner->AddComponent<SimpleRotate>()->rot = {0, 0, 1.5f};
        e.CreateObject("Landscape")->AddComponent<ScreenOrientationScriptLandscape>();
    });
    // Read as a base value, because frames may already have turned the picture while the scene was
    // set up.
    const float first = spinner->widgetAs<ui::Image>()->Rotation();
    // A different frame length must leave the result at 60 degrees; a turn scaled by time would
    // come out differently.
    w.engine().SetFixedStep(1.0 / 30);
    w.Frames(4);
    EXPECT_NEAR(spinner->widgetAs<ui::Image>()->Rotation() - first, 4 * 15.0f, 1e-3) << "not scaled by the frame time";
    EXPECT_EQ(w.app.device().Orientation(), ScreenOrientation::LandscapeLeft);
}

TEST(SceneWidgets, CallBackScrollFollowsTheDirectionOnlyWhileEnabled) {
    DevWorld w;
    CallBackScroll* watcher = nullptr;
    ui::ScrollView* view = nullptr;
    w.Scene([&](Engine& e) {
        Object* list = e.CreateObject("List");
        view = list->SetWidget(new ui::ScrollView(ui::ScrollView::Scroll::Vertical));
        view->resize(390, 300);
        for (int i = 0; i < 10; ++i) ui::SetPreferredHeight(list->CreateChild("Row")->SetWidget(new ui::Panel()), 100);
        watcher = e.CreateObject("Watcher")->AddComponent<CallBackScroll>();
        watcher->scrollRect = view;
        // Switching off and on again runs the enable step with scrollRect in place, so the watcher
        // listens to this view.
        watcher->SetEnabled(false);
        watcher->SetEnabled(true);
    });
    // Gives the comparison a known start. A value below the last one sets scrollUp, as 0.5 against
    // 1, and a higher one sets scrollDown, as 0.8 against 0.5. No frame is run, so the flags must
    // change inside the position call itself.
    watcher->lastValue = 1;
    view->SetVerticalNormalizedPosition(0.5f);
    EXPECT_TRUE(watcher->scrollUp);
    EXPECT_FALSE(watcher->scrollDown);
    view->SetVerticalNormalizedPosition(0.8f);
    EXPECT_TRUE(watcher->scrollDown);

    watcher->SetEnabled(false);
    EXPECT_FALSE(watcher->scrollDown);
    view->SetVerticalNormalizedPosition(0.2f);
    EXPECT_FALSE(watcher->scrollUp) << "no longer listening";
    // The last value heard is kept; the move to 0.2 came after listening had stopped.
    EXPECT_NEAR(watcher->lastValue, 0.8f, 0.01f);
}

}  // namespace
