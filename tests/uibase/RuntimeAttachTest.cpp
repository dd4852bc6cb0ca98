/*
 * Checks that widgets attached to runtime objects end up in the right place of their parent's
 * layout, and that sibling order, not creation order, decides where. The fixture starts an engine
 * on a virtual clock with an empty scene; the tests then build small object trees, change sibling
 * indices or active state, and read back the layout items or the geometries after a flush.
 */
#include <gtest/gtest.h>

#include "platform/runtime/Runtime.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/VerticalLayout.h"

namespace {

// The widgets as the runtime uses them: each object draws with one widget, and children go
// where the parent's widget wants them.
class RuntimeAttach : public ::testing::Test {
protected:
    RuntimeAttach() {
        // The scene's builder does nothing, so the tests start from a loaded scene that holds none
        // of their objects.
        engine.RegisterScene("Test", [](Engine&) {});
        engine.LoadScene("Test");
    }
    // The widget is attached after the object has its parent, so SetWidget() is where it enters
    // the parent's layout. The default height of -1 sets no preference, which suits grid cells.
    Object* Card(Object* parent, const std::string& name, int height = -1) {
        Object* o = engine.CreateObject(name, parent);
        auto* w = o->SetWidget(new ui::Panel(ui::Color32(60, 60, 90)));
        ui::SetPreferredHeight(w, height);
        return o;
    }
    Engine engine{Services{}, Engine::Clock::Virtual};
};

TEST_F(RuntimeAttach, ScrollViewChildrenGoToItsContentInSiblingOrder) {
    Object* list = engine.CreateObject("list");
    auto* view = list->SetWidget(new ui::ScrollView());
    Object* a = Card(list, "a", 50);
    Object* b = Card(list, "b", 50);
    Object* c = Card(list, "c", 50);
    // Moves an object whose widget is already in the box, so the change of index must reorder the
    // existing layout items: a b c becomes c a b.
    c->SetSiblingIndex(0);
    QBoxLayout* box = view->Content()->BoxLayout();
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemAt(0)->widget(), c->widget());
    EXPECT_EQ(box->itemAt(1)->widget(), a->widget());
    EXPECT_EQ(box->itemAt(2)->widget(), b->widget());
}

TEST_F(RuntimeAttach, ABackgroundThatIgnoresLayoutKeepsSiblingInsertsInPlace) {
    engine.window()->show();
    Object* card = engine.CreateObject("card");
    auto* column = card->SetWidget(new ui::VerticalLayout());
    column->setGeometry(0, 0, 300, 400);
    Object* background = Card(card, "background");
    ui::SetIgnoreLayout(background->widget(), true);
    background->widget()->setGeometry(0, 0, 300, 400);
    Object* a = Card(card, "a", 50);
    Object* b = Card(card, "b", 50);
    Object* c = Card(card, "c", 50);
    // The index counts siblings, including the background, but the background takes no room in the
    // column. Used unchanged as a position among the laid out rows, 2 would leave c after b at y
    // 100 instead of at 50.
    c->SetSiblingIndex(2);  // background a c b
    ui::ScrollView::FlushLayout();
    EXPECT_EQ(a->widget()->y(), 0);
    EXPECT_EQ(c->widget()->y(), 50);
    EXPECT_EQ(b->widget()->y(), 100);
    EXPECT_EQ(background->widget()->geometry(), QRect(0, 0, 300, 400));
}

TEST_F(RuntimeAttach, GridFollowsSiblingOrderAndSkipsInactiveChildren) {
    engine.window()->resize(390, 844);
    engine.window()->show();
    Object* root = engine.CreateObject("grid");
    auto* grid = root->SetWidget(new ui::GridLayout());
    grid->SetCellSize({100, 100});
    grid->SetConstraint(ui::GridLayout::Constraint::FixedColumnCount, 2);
    grid->setGeometry(0, 0, 300, 400);
    std::vector<Object*> cards;
    for (const char* name : {"a", "b", "c", "d"}) cards.push_back(Card(root, name));
    cards[3]->SetSiblingIndex(0);  // d a b c
    // An inactive object frees its cell, so three children in two columns still make two rows,
    // with c moving to the start of the second.
    cards[1]->SetActive(false);    // d a c
    grid->Relayout();
    ui::ScrollView::FlushLayout();
    EXPECT_EQ(cards[3]->widget()->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(cards[0]->widget()->geometry().topLeft(), QPoint(100, 0));
    EXPECT_EQ(cards[2]->widget()->geometry().topLeft(), QPoint(0, 100));
    EXPECT_EQ(grid->RowCount(), 2);
}

}  // namespace
