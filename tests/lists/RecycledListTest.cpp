/*
 * Tests a recycled list through its visible rows, and the expanding row by itself. In the
 * ClassList fixture, Show builds the scene and Rebuild refills the roll call's list and resets the
 * adapter, which makes models from the entries and binds them to the few rows in view. Other tests
 * append or insert models directly and count binds, picture requests or disables. The last group
 * replaces the list by a handler that records what the expander reports. Rows change during a
 * frame, so the tests let one run before reading the screen.
 */
#include <gtest/gtest.h>

#include <QScrollBar>

#include "ListWorld.h"
#include "support/CapturingLog.h"
#include "platform/ui/Panel.h"
#include "liveclasses/ClassicSRIA_Attendence.h"
#include "liveclasses/ClassicSRIA_Lives.h"

namespace {

// Today's list of the roll call with `rows` classes, shown.
struct ClassList : ::testing::Test {
    ListWorld world;
    ClassicSRIA_Attendence_Today* list = nullptr;

    void Show(int rows) {
        list = world.Build<ClassicSRIA_Attendence_Today>(
            [](ClassicSRIA_Attendence_Today& a) { a.Attendence_Prefab = AttendenceRow; });
        Rebuild(rows);
    }
    void Rebuild(int rows) {
        // The list is emptied in place, because the adapter reaches it through the pointer the
        // roll call handed out. Keys restart at k0, so a key's number is the row's position.
        world.rollCall->todayList.Items().clear();
        for (int i = 0; i < rows; ++i) world.rollCall->todayList.push_back(CalendarEntry("k" + std::to_string(i)));
        list->ChangeModelsAndReset(rows);
        world.Frame();
    }
    // Null when the row is out of view. HeightOf turns that into -1, while Tap needs the row to be
    // on screen.
    AttendenceCardExpandableClientViewsHolder* At(int index) { return list->GetItemViewsHolderIfVisible(index); }
    int HeightOf(int index) {
        auto* h = At(index);
        return h ? h->rootWidget()->height() : -1;
    }
    std::string KeyShownBy(Object* row) { return row->GetComponent<Attendences_Cards>()->schoolid_levelid_subjectid_date; }
    // Goes through the button rather than calling OnClicked, so the link from button to expander
    // is tested too.
    void Tap(int index) { At(index)->expandCollapseComponent->button->Click(); }
};

TEST_F(ClassList, OnlyTheRowsInViewGetHolders) {
    Show(100);
    const auto shown = world.ShownRows();
    ASSERT_EQ(shown.size(), 5u);  // 300 high, rows of 60
    // One spare holder is allowed: at an offset of 30, for example, parts of six rows would be in
    // view.
    EXPECT_LE(list->HolderCount(), shown.size() + 1);
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(KeyShownBy(shown[i]), "k" + std::to_string(i));
        EXPECT_EQ(shown[i]->widget()->y(), int(i) * 60);
    }
    // The content is as high as the whole list, so the scroll bar reaches the last row.
    EXPECT_EQ(world.scroll->verticalScrollBar()->maximum(), 100 * 60 - ListWorld::kViewportHeight);

    const size_t made = list->HolderCount();
    world.ScrollToEnd();
    const auto last = world.ShownRows();
    ASSERT_EQ(last.size(), 5u);
    EXPECT_EQ(KeyShownBy(last.back()), "k99");
    // QRect's bottom is the last pixel inside, y + height - 1, hence the added one.
    EXPECT_EQ(last.back()->widget()->geometry().bottom() + 1, 100 * 60);
    EXPECT_EQ(list->HolderCount(), made);  // the same rows, rebound
}

TEST_F(ClassList, ContentPaddingAndSpacingPlaceTheRows) {
    // Show is not used here because padding and spacing have to be set during setup.
    list = world.Build<ClassicSRIA_Attendence_Today>([this](ClassicSRIA_Attendence_Today& a) {
        a.Attendence_Prefab = AttendenceRow;
        world.scroll->Content()->SetPadding({10, 10, 8, 12});
        world.scroll->Content()->SetSpacing(6);
    });
    Rebuild(3);
    const auto shown = world.ShownRows();
    ASSERT_EQ(shown.size(), 3u);
    // The left padding gives x 10, the top padding y 8, and the width is 390 less 10 on each side.
    EXPECT_EQ(shown[0]->widget()->geometry(), QRect(10, 8, 370, 60));
    // Each step is a row of 60 plus the spacing of 6, so the third row starts at 140.
    EXPECT_EQ(shown[2]->widget()->y(), 8 + 2 * 66);
}

TEST_F(ClassList, RowsPastTheCountAreHiddenAndRowsWithoutAModelNeverBound) {
    Show(10);
    // Ten classes had filled five rows on screen; with two left, the other three have to
    // disappear.
    Rebuild(2);
    EXPECT_EQ(world.ShownRows().size(), 2u);

    // A driver empties the models without a reset: no row keeps showing a removed class, and
    // nothing is left to scroll.
    Rebuild(10);
    list->Data.clear();
    world.Frame();
    EXPECT_TRUE(world.ShownRows().empty());
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_EQ(world.scroll->verticalScrollBar()->maximum(), 0);

    Rebuild(3);
    EXPECT_EQ(world.ShownRows().size(), 3u);
}

TEST_F(ClassList, AnExpandedRowKeepsItsStateAcrossScrollingAndARebuildCollapsesIt) {
    Show(20);
    Tap(2);
    world.Advance(0.3);
    ASSERT_TRUE(list->Data[2].expanded);
    // Expanding doubles the row from 60 to 120.
    EXPECT_EQ(HeightOf(2), 120);
    EXPECT_EQ(At(3)->rootWidget()->y(), 2 * 60 + 120);  // the rows under it moved down

    // Its holder goes on to show other rows, collapsed.
    auto* holder = At(2);
    world.ScrollToEnd();
    ASSERT_EQ(At(2), nullptr);
    // The index is cast to size_t below, where a negative value would become a huge position in
    // Data.
    ASSERT_GE(holder->ItemIndex, 0);
    EXPECT_FALSE(list->Data[size_t(holder->ItemIndex)].expanded);
    EXPECT_EQ(holder->rootWidget()->height(), 60);
    EXPECT_FALSE(holder->expandCollapseComponent->expanded);

    // The holder has shown other classes meanwhile, so the expanded state can only come back from
    // the model at position 2.
    world.ScrollTo(0);
    ASSERT_NE(At(2), nullptr);
    EXPECT_EQ(HeightOf(2), 120);
    EXPECT_TRUE(At(2)->expandCollapseComponent->expanded);
    EXPECT_EQ(HeightOf(1), 60);

    // A rebuild makes new models, which start collapsed; the old state must not carry over even
    // though the position and key are the same.
    Rebuild(20);
    EXPECT_FALSE(list->Data[2].expanded);
    EXPECT_EQ(HeightOf(2), 60);
    EXPECT_FALSE(At(2)->expandCollapseComponent->expanded);
}

TEST_F(ClassList, ARebuildMidAnimationLetsNoLateReportReachTheNewModels) {
    Show(5);
    Tap(0);
    // Stops partway through the animation, so the rebuild happens while the expander still has
    // sizes to report. The later 0.3 seconds would be enough for it to finish and expand row 0 of
    // the new models.
    world.Advance(0.1);
    ASSERT_TRUE(At(0)->expandCollapseComponent->IsAnimating());
    Rebuild(5);
    world.Advance(0.3);
    EXPECT_FALSE(list->Data[0].expanded);
    EXPECT_EQ(HeightOf(0), 60);
    EXPECT_EQ(At(1)->rootWidget()->y(), 60);
}

TEST_F(ClassList, AResetKeepsTheScrollOffsetOrTheDistanceToTheEnd) {
    Show(20);
    world.ScrollTo(300);
    const auto grow = [&](int rows, bool holdEnd) {
        while (int(list->Data.size()) < rows) list->Data.push_back(AttendenceCards::From(*CalendarEntry("new"), 0, false));
        // The models are added before the reset, so Data already holds as many as the count passed
        // in.
        list->ResetItems(rows, holdEnd);
        world.Frame();
    };
    grow(22, false);
    EXPECT_EQ(world.scroll->verticalScrollBar()->value(), 300);
    // An offset of 300 is five rows of 60, so the first row in view is k5.
    EXPECT_EQ(KeyShownBy(world.ShownRows().front()), "k5");
    grow(25, true);  // the distance from the view to the end stays: the view moves down by three rows
    // With 22 rows the end lies at 1320 - 300 = 1020, which is 720 below the offset of 300. With
    // 25 rows it lies at 1200, and 1200 - 720 = 480.
    EXPECT_EQ(world.scroll->verticalScrollBar()->value(), 300 + 3 * 60);
}

TEST_F(ClassList, AReportForARowTheListDoesNotHoldIsRefused) {
    Show(1);
    Object* stranger = world.engine->CreateObject("Stranger");
    EXPECT_FALSE(list->HandleSizeChangeRequest(stranger, 90));
    list->OnExpandedStateChanged(stranger, true);
    EXPECT_FALSE(list->Data[0].expanded);
    // The same request from a row the list does hold is accepted, so the refusal above is due to
    // the stranger and not to the size.
    EXPECT_TRUE(list->HandleSizeChangeRequest(At(0)->root.get(), 90));
}

TEST(RecycledList, ASeriesOfAppendsBindsEachRowOnScreenOnce) {
    ListWorld w;
    auto* classes = w.Build<ClassicSRIA_Classes>([](ClassicSRIA_Classes& a) { a.Lives_Prefab = LivesTemplate(); });
    const auto appendAll = [&](int n) {
        // Clearing Data and then appending one by one means 50 resets with no frame between them;
        // the work on rows should happen once, in the next frame.
        classes->Data.clear();
        for (int i = 0; i < n; ++i)
            classes->ChangeModelsAndReset("Aula " + std::to_string(i), "", "", false, "", "", "", i, false, "", "", "",
                                          "", "https://cdn.escola.test/" + std::to_string(i) + ".png");
    };
    appendAll(40);
    w.Frame();
    // Counts taken after the first fill, so that only the second series is measured.
    const long binds = classes->stats().binds;
    const size_t loads = w.pictures->Requests().size();
    appendAll(50);
    w.Frame();
    const auto shown = w.ShownRows();
    ASSERT_EQ(shown.size(), 3u);  // rows of 120 in 300
    EXPECT_EQ(classes->stats().binds - binds, long(shown.size()));
    EXPECT_EQ(w.pictures->Requests().size() - loads, shown.size());
    // The number in front is the position plus one, and the rest is the title, which counts from
    // 0.
    EXPECT_EQ(shown[0]->GetComponent<Lives_Cards>()->Title->Text(), "1. Aula 0");
    EXPECT_EQ(classes->RowCount(), 50);
}

TEST(RecycledList, InsertedRowsTakeTheirPlaceAndTheRowsAfterAreNumberedAgain) {
    ListWorld w;
    auto* classes = w.Build<ClassicSRIA_Classes>([](ClassicSRIA_Classes& a) { a.Lives_Prefab = LivesTemplate(); });
    // Both classes are passed index 0, so the numbers 2 and 3 expected below can only come from
    // their positions.
    for (const char* t : {"B", "C"})
        classes->ChangeModelsAndReset(t, "", "", false, "", "", "", 0, false, "", "", "", "", "");
    w.Frame();
    LivesCard::ExpandableLivesCard first;
    first.Title = "A";
    // The model goes into Data before InsertItems is told about it, so position 0 already holds
    // the new class when the row is bound.
    classes->Data.insert(classes->Data.begin(), first);
    classes->InsertItems(0, 1);
    w.Frame();
    const auto shown = w.ShownRows();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0]->GetComponent<Lives_Cards>()->Title->Text(), "1. A");
    EXPECT_EQ(shown[1]->GetComponent<Lives_Cards>()->Title->Text(), "2. B");
    EXPECT_EQ(shown[2]->GetComponent<Lives_Cards>()->Title->Text(), "3. C");
}

// Counts how often its row was switched off.
struct DisableProbe : Component {
    int disables = 0;
    // A row switched off and on again within one pass looks unchanged afterwards; only this count
    // gives it away.
    void OnDisable() override { ++disables; }
};

TEST(RecycledList, RowsReusedWithinAPassAreNeverSwitchedOff) {
    ListWorld world;
    auto* list = world.Build<ClassicSRIA_Attendence_Today>([](ClassicSRIA_Attendence_Today& a) {
        a.Attendence_Prefab = [](Object& parent) {
            Object* row = AttendenceRow(parent);
            row->AddComponent<DisableProbe>();
            return row;
        };
    });
    for (int i = 0; i < 100; ++i) world.rollCall->todayList.push_back(CalendarEntry("k" + std::to_string(i)));
    list->ChangeModelsAndReset(100);
    world.Frame();
    // Rows 0 to 4 give way to 5 to 9, and the next scroll brings 10 to 14, so k10 ends up on top.
    world.ScrollTo(ListWorld::kViewportHeight);  // a whole screen on: every row shows another class
    world.ScrollTo(2 * ListWorld::kViewportHeight);
    ASSERT_EQ(world.ShownRows().size(), 5u);
    for (Object* row : world.ShownRows()) EXPECT_EQ(row->GetComponent<DisableProbe>()->disables, 0);
    EXPECT_EQ(world.ShownRows()[0]->GetComponent<Attendences_Cards>()->schoolid_levelid_subjectid_date, "k10");
}

TEST(RecycledList, AListWithoutARowTemplateSaysSoOnceAndShowsNothing) {
    ListWorld world;
    // Set up before the scene, so that a message logged while the list starts is counted as well.
    CapturingLog log;
    auto* list = world.Build<ClassicSRIA_Attendence_Today>([](ClassicSRIA_Attendence_Today&) {});
    world.rollCall->todayList.push_back(CalendarEntry("k0"));
    list->ChangeModelsAndReset(1);
    // Half a second of running gives the list many chances to repeat the message; it must appear
    // once.
    world.Advance(0.5);
    EXPECT_TRUE(world.ShownRows().empty());
    EXPECT_EQ(log.Count("got no row"), 1) << log.Joined();
}

// ---- The expand-on-click row ----------------------------------------------------------------

struct RecordingHandler : ui::ISizeChangesHandler {
    std::vector<float> sizes;
    std::vector<bool> states;
    // The answer to size requests. When false, the expander is told that its row could not be
    // resized.
    bool accept = true;
    bool HandleSizeChangeRequest(Object*, float newSize) override {
        sizes.push_back(newSize);
        return accept;
    }
    void OnExpandedStateChanged(Object*, bool expanded) override { states.push_back(expanded); }
};

TEST(ExpandOnClick, TapsAnimateBetweenTheTwoHeights) {
    struct Case {
        const char* name;
        float nonExpandedSize;
        bool accept;
        bool tapAgainMidway;
        std::vector<bool> states;  // reported
        float lastSize;            // -1: nothing reported
    };
    // A lastSize of -2 marks the refused case: exactly one size was requested, and no state was
    // reported after it.
    const Case cases[] = {
        {"expands to twice its height", 60, true, false, {true}, 120},
        {"a tap while animating is ignored", 60, true, true, {true}, 120},
        {"without a collapsed height taps are ignored", -1, true, false, {}, -1},
        {"a refusing handler stops it", 60, false, false, {}, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SharedUiWorld world;
        RecordingHandler handler;
        handler.accept = c.accept;
        ui::ExpandCollapseOnClick* expander = nullptr;
        world.Scene([&](Engine& e) {
            Object* row = e.CreateObject("Row");
            // The button comes before the expander, which has picked it up by the time the test
            // clicks it.
            row->SetWidget(new ui::Button);
            expander = row->AddComponent<ui::ExpandCollapseOnClick>();
        });
        // No list is present to supply the collapsed height and the handler, so the test sets both
        // before the tap.
        expander->nonExpandedSize = c.nonExpandedSize;
        expander->SetSizeChangesHandler(&handler);
        expander->button->Click();
        world.Advance(0.1);
        // At 0.1 seconds the row is still moving. If this tap counted, the row would turn back and
        // the final size would not be 120.
        if (c.tapAgainMidway) expander->OnClicked();
        world.Advance(0.3);

        EXPECT_FALSE(expander->IsAnimating());
        EXPECT_EQ(handler.states, c.states);
        EXPECT_EQ(expander->expanded, !c.states.empty());
        if (c.lastSize == -1) {
            EXPECT_TRUE(handler.sizes.empty());
        } else if (c.lastSize == -2) {
            EXPECT_EQ(handler.sizes.size(), 1u);
        } else {
            // Several rising sizes, the first already above 60, show that the row grows in steps
            // instead of jumping to its end.
            ASSERT_GE(handler.sizes.size(), 3u);
            EXPECT_FLOAT_EQ(handler.sizes.back(), c.lastSize);
            EXPECT_TRUE(std::is_sorted(handler.sizes.begin(), handler.sizes.end()));
            EXPECT_GT(handler.sizes.front(), 60);
        }
    }
}

TEST(ExpandOnClick, ATapFromCodeCollapsesAnExpandedRow) {
    SharedUiWorld world;
    RecordingHandler handler;
    ui::ExpandCollapseOnClick* expander = nullptr;
    world.Scene([&](Engine& e) {
        Object* row = e.CreateObject("Row");
        row->SetWidget(new ui::Panel);  // no button: only code taps it
        expander = row->AddComponent<ui::ExpandCollapseOnClick>();
    });
    expander->nonExpandedSize = 100;
    expander->expandFactor = 1.5f;
    // Set directly, so the row starts expanded without an animation. Its height is then 100 * 1.5
    // = 150, and the tap has to bring it down to 100.
    expander->expanded = true;
    expander->SetSizeChangesHandler(&handler);
    expander->OnClicked();
    world.Advance(0.3);
    EXPECT_FALSE(expander->expanded);
    EXPECT_EQ(handler.states, std::vector<bool>{false});
    ASSERT_FALSE(handler.sizes.empty());
    EXPECT_FLOAT_EQ(handler.sizes.back(), 100);
    EXPECT_LT(handler.sizes.front(), 150);
}

}  // namespace
