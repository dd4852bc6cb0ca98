/*
 * Drives a scrolling list of numbered cards through its request methods and checks what then
 * stands in the view. The fixture builds a view 300 high over a given number of records; a test
 * makes a request, lets frames run and reads the rows back through their holders. A row scrolled
 * out of view has no holder, so state that must outlive scrolling is checked in the list's Data
 * instead.
 */
#include <gtest/gtest.h>

#include <QBoxLayout>

#include "DevWorld.h"
#include "devtools/MyVertical.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/ScrollView.h"

namespace {

// A tappable card 60 high with its title and description.
Object* TestCardRow(Object& parent) {
    Object* row = parent.CreateChild("Card");
    auto* button = row->SetWidget(new ui::Button);
    // The scroll tests calculate with this height: 30 rows of 60 make 1800 of content in a view of
    // 300.
    ui::SetPreferredHeight(button, 60);
    new QVBoxLayout(button);
    auto* card = row->AddComponent<CardTest>();
    card->title = row->CreateChild("Title")->SetWidget(new ui::Label);
    card->description = row->CreateChild("Description")->SetWidget(new ui::Label);
    card->presenceCard = row->CreateChild("Presence");
    row->AddComponent<ui::ExpandCollapseOnClick>();
    return row;
}

struct TestList : ::testing::Test {
    DevWorld w;
    MyVertical* list = nullptr;

    // The closing frame lets the list lay out its rows, so a test can read them right after this
    // call. Record 1 becomes "B", "d1" and not live; records past index 25 take the characters
    // that follow Z.
    void Build(int records) {
        w.Scene([this, records](Engine& e) {
            Object* o = e.CreateObject("MyVertical");
            o->SetWidget(new ui::ScrollView(ui::ScrollView::Scroll::Vertical))->resize(390, 300);
            list = o->AddComponent<MyVertical>();
            list->itemPrefab = TestCardRow;
            for (int i = 0; i < records; ++i)
                list->exampleLists.push_back({.title = std::string(1, char('A' + i)), .desc = "d" + std::to_string(i),
                                              .urlLive = "https://aula/" + std::to_string(i), .isLive = i % 2 == 0});
        });
        w.Frames(1);
    }
    std::vector<std::string> Titles() const {
        std::vector<std::string> out;
        // The cast is unchecked and relies on the list making a single holder type.
        for (ui::ItemViewsHolder* h : list->VisibleHolders())
            out.push_back(static_cast<TesteCardExpandableClientViewsHolder*>(h)->title->Text());
        return out;
    }
    TesteCardExpandableClientViewsHolder* Row(int index) const { return list->GetItemViewsHolderIfVisible(index); }
};

TEST_F(TestList, NumbersItsRowsAndRenumbersThemAfterARemoval) {
    Build(3);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"1. A", "2. B", "3. C"}));
    // The two leading spaces are put there by the list; the record itself holds just "d1".
    EXPECT_EQ(Row(1)->description->Text(), "  d1");
    EXPECT_EQ(Row(1)->urlLive, "  https://aula/1");
    EXPECT_FALSE(Row(1)->isLive);

    // False removes the front row, true the last one. The number is derived from the current
    // position, so B goes from 2 to 1.
    list->OnRemoveItemRequested(false);
    w.Frames(1);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"1. B", "2. C"}));
    list->OnRemoveItemRequested(true);
    w.Frames(1);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"1. B"}));
    list->OnRemoveItemRequested(true);
    list->OnRemoveItemRequested(true);   // nothing left: nothing happens
    w.Frames(1);
    EXPECT_TRUE(Titles().empty());
    EXPECT_EQ(list->GetItemsCount(), 0);
}

TEST_F(TestList, AddsFromTheSourceOfTheNewPositionWrappingPastTheEnd) {
    Build(3);
    // With three sources the new position 3 reads record 3 % 3 = 0, which is A again.
    list->OnAddItemRequested(true);    // position 3: the sources wrap to record 0
    w.Frames(1);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"1. A", "2. B", "3. C", "4. A"}));
    // Position 0 reads record 0, so a second A goes in front and the four older rows move up one
    // number.
    list->OnAddItemRequested(false);
    w.Frames(1);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"1. A", "2. A", "3. B", "4. C", "5. A"}));

    list->exampleLists.clear();
    list->OnAddItemRequested(true);
    w.Frames(1);
    EXPECT_EQ(list->Data.size(), 5u) << "no sources: nothing is added";
    // Refills the list from the sources, which are empty by now, so the five rows go away.
    list->OnItemCountChangeRequested();
    w.Frames(1);
    EXPECT_TRUE(Titles().empty());
}

TEST_F(TestList, AnExpandedRowIsStillExpandedWhenScrolledBackIntoView) {
    Build(30);
    Row(0)->expandCollapseComponent->OnClicked();
    w.Advance(0.5);
    EXPECT_TRUE(list->Data[0].expanded);
    EXPECT_EQ(ui::PreferredHeight(Row(0)->layoutElement), 120);

    // 0 is the end of the content and 1 the start. Row 0 loses its holder at the end, so its
    // expanded state and height must be restored from Data[0] on the way back.
    list->scrollView()->SetVerticalNormalizedPosition(0);
    w.Frames(2);
    EXPECT_EQ(Row(0), nullptr);
    list->scrollView()->SetVerticalNormalizedPosition(1);
    w.Frames(2);
    ASSERT_NE(Row(0), nullptr);
    EXPECT_TRUE(Row(0)->expandCollapseComponent->expanded);
    EXPECT_EQ(ui::PreferredHeight(Row(0)->layoutElement), 120);
    // The neighbour guards against the opposite mistake: a reused view must not carry the expanded
    // look over to another record.
    ASSERT_NE(Row(1), nullptr);
    EXPECT_FALSE(Row(1)->expandCollapseComponent->expanded);
    EXPECT_EQ(ui::PreferredHeight(Row(1)->layoutElement), 60);
}

TEST_F(TestList, ScrollsSmoothlyToACentredRowAndKeepsARunningScroll) {
    Build(30);
    // With 30 rows the valid targets are 0 to 29, so 30 is the first one past the end. A rejected
    // target starts no scroll and leaves the offset at 0.
    for (int outside : {30, 31, -1}) {
        list->ScrollToValue = outside;
        list->OnScrollToRequested();
        w.Frames(2);
        EXPECT_FALSE(list->IsSmoothScrolling()) << outside;
        EXPECT_EQ(list->CurrentScrollOffset(), 0) << outside;
    }

    list->ScrollToValue = 10;
    list->OnScrollToRequested();
    // After 0.4 s the scroll is still under way, and 0.5 s later it has ended, so the second
    // request falls inside the first scroll.
    w.Advance(0.4);
    const int midway = list->CurrentScrollOffset();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 480) << "still on its way";
    list->ScrollToValue = 25;
    list->OnScrollToRequested();   // kept: the running scroll goes on to row 10
    w.Advance(0.5);
    EXPECT_FALSE(list->IsSmoothScrolling());
    EXPECT_EQ(list->CurrentScrollOffset(), 10 * 60 + 30 - 150) << "row 10's middle at the viewport's middle";
    EXPECT_EQ(Row(10)->title->Text(), "11. K");

    // ScrollToValue still holds 25 from the ignored request. The target 1380 is below the largest
    // offset, 1800 - 300 = 1500, so the row can really be centred.
    list->OnScrollToRequested();   // now row 25 is taken
    w.Advance(1.0);
    EXPECT_EQ(list->CurrentScrollOffset(), 25 * 60 + 30 - 150);
}

TEST_F(TestList, RemovingFromTheFrontKeepsTheEndEdgeWhereItWas) {
    Build(30);
    list->scrollView()->SetVerticalNormalizedPosition(0);   // at the end
    w.Frames(2);
    // The distance from the view's lower edge to the end of the content, with 300 as the view
    // height from Build. Removing a front row shortens the content by 60, so the offset has to
    // drop by the same 60 to keep it.
    const long long fromEnd = list->ContentSize() - 300 - list->CurrentScrollOffset();
    list->OnRemoveItemRequested(false);
    w.Frames(2);
    EXPECT_EQ(list->ContentSize() - 300 - list->CurrentScrollOffset(), fromEnd);
    EXPECT_EQ(Row(28)->title->Text(), "29. " + std::string(1, char('A' + 29))) << "numbered from the new front";
}

}  // namespace
