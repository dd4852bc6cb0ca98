/*
 * Builds small widget trees with the ui layouts and compares the resulting rectangles with pixel
 * positions worked out by hand. A test configures a grid, column or row, gives it plain panels,
 * has the layout run, and then reads the geometry back. Relayout() on a grid or
 * ScrollView::FlushLayout() must come between a change and the check, since the checks rely on the
 * layout having run. Later steps in a test often change the same widgets again, so their expected
 * values build on the earlier steps.
 */
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/ui/GridLayout.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/VerticalLayout.h"
#include "support/IdleWatch.h"

namespace {

// Rectangles are relative to the parent and come in the order of the list passed in, so a wrong
// placement order shows up as a mismatch.
std::vector<QRect> Geometries(const std::vector<QWidget*>& widgets) {
    std::vector<QRect> out;
    for (QWidget* w : widgets) out.push_back(w->geometry());
    return out;
}

// Input and expected results for one run of PlacesChildrenRowByRow; `last` is not looked at when n
// is 0.
struct GridCount {
    int n;
    int rows, columns;
    // Padding on both sides, plus the rows, plus the gaps between them: three rows give 10 + 3 x
    // 130 + 2 x 10 = 420, and no rows leave just the padding, 10.
    int height;   // preferred height
    QRect last;   // the last child's cell
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GridCount. A failure then names the case as "5 children" instead of dumping bytes.
void PrintTo(const GridCount& c, std::ostream* os) { *os << c.n << " children"; }

// A 3-column grid of 100x130 cells with 10 pixels between them and 5 of padding.
class FixedColumnGrid : public ::testing::TestWithParam<GridCount> {
protected:
    // Three columns need 5 + 3 x 100 + 2 x 10 + 5 = 330 of the 390 pixels. The expected cells stay
    // 100 wide and start at the left padding, so the spare 60 pixels must neither stretch nor
    // shift them.
    FixedColumnGrid() {
        grid.SetCellSize({100, 130});
        grid.SetSpacing(10);
        grid.SetPadding(ui::Padding::All(5));
        grid.SetConstraint(ui::GridLayout::Constraint::FixedColumnCount, 3);
        grid.resize(390, 600);
        grid.show();
    }
    // Returns the new children in creation order, already placed. The grid owns them as their Qt
    // parent, so the pointers are valid only while the grid lives.
    std::vector<QWidget*> AddChildren(int n) {
        std::vector<QWidget*> kids;
        for (int i = 0; i < n; ++i) {
            auto* w = new ui::Panel(&grid);  // just parented: the grid adopts it
            // A child created under a parent that is already visible stays hidden until shown, and
            // a hidden child gets no cell.
            w->show();
            kids.push_back(w);
        }
        grid.Relayout();
        return kids;
    }
    // Column and row count from 0, and a step is the cell plus the spacing: Cell(1, 1) is at 5 +
    // 110 = 115 and 5 + 140 = 145.
    static QRect Cell(int col, int row) { return {5 + col * 110, 5 + row * 140, 100, 130}; }
    ui::GridLayout grid;
};

TEST_P(FixedColumnGrid, PlacesChildrenRowByRow) {
    const GridCount& c = GetParam();
    const std::vector<QWidget*> kids = AddChildren(c.n);
    EXPECT_EQ(grid.RowCount(), c.rows);
    EXPECT_EQ(grid.ColumnCount(), c.columns);
    EXPECT_EQ(grid.PreferredHeight(), c.height);
    // back() on an empty vector is undefined, so the case without children stops at the counts and
    // the height.
    if (c.n > 0) {
        EXPECT_EQ(kids.back()->geometry(), c.last);
    }
}

// Rows 140 apart from the top padding of 5; a partly filled last row counts as a row.
INSTANTIATE_TEST_SUITE_P(Counts, FixedColumnGrid,
                         ::testing::Values(GridCount{0, 0, 0, 10, {}},
                                           GridCount{3, 1, 3, 140, {225, 5, 100, 130}},
                                           GridCount{4, 2, 3, 280, {5, 145, 100, 130}},
                                           GridCount{5, 2, 3, 280, {115, 145, 100, 130}},
                                           GridCount{6, 2, 3, 280, {225, 145, 100, 130}},
                                           GridCount{7, 3, 3, 420, {5, 285, 100, 130}}));

// Checks all five cells, where the parameterized test looks at the last one alone.
TEST_F(FixedColumnGrid, FiveChildrenFillARowAndTwoCellsOfTheNext) {
    EXPECT_EQ(Geometries(AddChildren(5)), (std::vector<QRect>{{5, 5, 100, 130},
                                                              {115, 5, 100, 130},
                                                              {225, 5, 100, 130},
                                                              {5, 145, 100, 130},
                                                              {115, 145, 100, 130}}));
}

TEST_F(FixedColumnGrid, AHiddenChildTakesNoCellAndRemovedChildrenCloseTheGap) {
    std::vector<QWidget*> kids = AddChildren(5);
    // With child 1 hidden, children 0, 2 and 3 fill the first row and child 4 starts the second.
    kids[1]->hide();
    ui::ScrollView::FlushLayout();
    EXPECT_EQ(kids[0]->geometry(), Cell(0, 0));
    EXPECT_EQ(kids[2]->geometry(), Cell(1, 0));
    EXPECT_EQ(kids[3]->geometry(), Cell(2, 0));
    EXPECT_EQ(kids[4]->geometry(), Cell(0, 1));
    // Deleting a widget also takes it out of its parent, so kids[0] dangles from here on and must
    // not be used again.
    delete kids[0];
    ui::ScrollView::FlushLayout();
    EXPECT_EQ(kids[2]->geometry(), Cell(0, 0));
    // The hidden child kept its place in the order: shown again, it goes before child 2 and not to
    // the end.
    kids[1]->show();
    ui::ScrollView::FlushLayout();
    EXPECT_EQ(kids[1]->geometry(), Cell(0, 0));
    EXPECT_EQ(kids[2]->geometry(), Cell(1, 0));
}

TEST_F(FixedColumnGrid, ChildrenAddedThroughTheLayoutAndIgnoredOnesKeepTheirPlace) {
    auto* added = new ui::Panel();
    grid.layout()->addWidget(added);  // the runtime's way for a layout that is not a box
    auto* floating = new ui::Panel(&grid);
    ui::SetIgnoreLayout(floating, true);
    // A rectangle away from the expected cells, so that any placement by the grid would be
    // noticed.
    floating->setGeometry(300, 400, 20, 20);
    auto* last = new ui::Panel(&grid);
    auto* first = new ui::Panel(&grid);
    qobject_cast<QBoxLayout*>(grid.layout())->insertWidget(0, first);  // inserted by index
    // `added` was created without a parent; shown before it joined the grid, it would have opened
    // as a window of its own.
    for (QWidget* w : {added, floating, last, first}) w->show();
    grid.Relayout();
    EXPECT_EQ(first->geometry(), Cell(0, 0));
    EXPECT_EQ(added->geometry(), Cell(1, 0));
    EXPECT_EQ(last->geometry(), Cell(2, 0));
    EXPECT_EQ(floating->geometry(), QRect(300, 400, 20, 20));
}

TEST(GridLayout, FlexibleFitsAsManyColumnsAsTheWidthTakes) {
    ui::GridLayout grid;
    grid.SetCellSize({100, 100});
    grid.SetSpacing(10);
    grid.resize(340, 400);  // 3 x 100 + 2 x 10 = 320 fits, 4 do not
    grid.show();
    for (int i = 0; i < 7; ++i) (new ui::Panel(&grid))->show();
    grid.Relayout();
    EXPECT_EQ(grid.ColumnCount(), 3);
    EXPECT_EQ(grid.RowCount(), 3);
    // Seven children in 3 columns make 3 rows: 3 x 100 + 2 x 10 = 320. A width of 1000 takes 9
    // columns (980 pixels), so all seven fit in one row of 100. The height is asked for a given
    // width without resizing the grid.
    EXPECT_EQ(grid.PreferredHeight(340), 320);
    EXPECT_EQ(grid.PreferredHeight(1000), 100);
}

TEST(GridLayout, FixedRowCount) {
    ui::GridLayout grid;
    grid.SetCellSize({50, 50});
    grid.SetConstraint(ui::GridLayout::Constraint::FixedRowCount, 2);
    grid.resize(400, 200);
    grid.show();
    std::vector<QWidget*> kids;
    for (int i = 0; i < 5; ++i) {
        kids.push_back(new ui::Panel(&grid));
        kids.back()->show();
    }
    grid.Relayout();
    // Five children over two rows need 3 columns, rounded up, although 400 pixels would hold
    // eight. Filling still goes row by row, so child 3 opens the second row.
    EXPECT_EQ(grid.ColumnCount(), 3);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(kids[3]->geometry(), QRect(0, 50, 50, 50));
}

TEST(VerticalLayout, PaddingSpacingAndPreferredHeights) {
    ui::VerticalLayout column;
    // The order is left, right, top, bottom: the rows below start at x 10 and y 5 and are 200 - 10
    // - 20 = 170 wide.
    column.SetPadding({10, 20, 5, 7});
    column.SetSpacing(8);
    column.resize(200, 500);
    std::vector<QWidget*> rows;
    for (int h : {40, 60, 30}) {
        auto* row = new ui::Panel();
        ui::SetPreferredHeight(row, h);
        column.Add(row);
        rows.push_back(row);
    }
    column.show();
    ui::ScrollView::FlushLayout();
    // Tops add up as 5, then 5 + 40 + 8 = 53, then 53 + 60 + 8 = 121.
    EXPECT_EQ(Geometries(rows), (std::vector<QRect>{{10, 5, 170, 40}, {10, 53, 170, 60}, {10, 121, 170, 30}}));
    EXPECT_EQ(column.PreferredHeight(), 5 + 40 + 8 + 60 + 8 + 30 + 7);

    // A hidden row gives up its spacing as well as its height, so the third row moves to 53 and
    // not 61.
    rows[1]->hide();
    ui::ScrollView::FlushLayout();
    EXPECT_EQ(rows[2]->geometry(), QRect(10, 53, 170, 30));

    ui::SetPreferredHeight(rows[0], 120);  // an expanded row
    ui::ScrollView::FlushLayout();
    EXPECT_EQ(rows[2]->geometry().top(), 5 + 120 + 8);
    ui::SetPreferredHeight(rows[0], 40);   // and back
    ui::ScrollView::FlushLayout();
    EXPECT_EQ(rows[2]->geometry().top(), 53);
}

// Rows whose layouts were given quietly (before being shown) and rows of a column on screen
// added in one go, with none of the merged layout requests Qt would otherwise queue: each row
// still lays its own children out, and every row lands in its place.
TEST(VerticalLayout, RowsBuiltInOneGoOnAShownColumnAreAllLaidOut) {
    ui::VerticalLayout column;
    column.SetSpacing(4);
    // Far shorter than the rows need; they are still expected at full height, running past the
    // bottom edge.
    column.resize(300, 100);
    column.show();
    struct Row {
        QWidget* face;
        QWidget* inner;
    };
    std::vector<Row> rows;
    for (int i = 0; i < 60; ++i) {
        auto* face = new ui::Panel();
        auto* box = ui::InstallLayout(face, new QHBoxLayout);
        // These margins make a face 3 + 20 + 3 = 26 high and its inner panel 300 - 12 = 288 wide.
        // With the spacing of 4, rows start 30 apart.
        box->setContentsMargins(6, 3, 6, 3);
        auto* inner = new ui::Panel();
        ui::SetPreferredHeight(inner, 20);
        box->addWidget(inner);
        column.Add(face);
        rows.push_back({face, inner});
    }
    // A row given its layout while already on screen asks to be laid out as usual.
    auto* late = new ui::Panel();
    column.Add(late);
    // Puts `late` through a layout pass before it has a layout of its own; without this it would
    // be one more row built in the same go.
    ui::ScrollView::FlushLayout();
    auto* lateInner = new ui::Panel();
    ui::InstallLayout(late, new QVBoxLayout)->addWidget(lateInner);
    ui::SetPreferredHeight(lateInner, 10);
    ui::ScrollView::FlushLayout();

    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_TRUE(rows[i].face->isVisible()) << i;
        EXPECT_EQ(rows[i].face->geometry(), QRect(0, int(i) * 30, 300, 26)) << i;
        EXPECT_EQ(rows[i].inner->geometry(), QRect(6, 3, 288, 20)) << i;
    }
    EXPECT_EQ(late->geometry().top(), 60 * 30);
    EXPECT_EQ(lateInner->geometry().height(), 10);
}

TEST(VerticalLayout, InsertedAtAnIndexKeepsThatOrder) {
    ui::VerticalLayout column;
    column.resize(100, 300);
    auto* a = new ui::Panel();
    auto* c = new ui::Panel();
    // Created in a different order from the one expected on screen, so creation order cannot make
    // the test pass.
    auto* b = new ui::Panel();
    for (QWidget* w : {a, b, c}) ui::SetPreferredHeight(w, 20);
    column.Add(a);
    column.Add(c);
    column.Insert(1, b);
    column.show();
    ui::ScrollView::FlushLayout();
    EXPECT_LT(a->y(), b->y());
    EXPECT_LT(b->y(), c->y());
}

TEST(HorizontalLayout, ChildAlignmentAndForceExpand) {
    ui::HorizontalLayout row;
    row.resize(300, 50);
    auto* a = new ui::Panel();
    auto* b = new ui::Panel();
    for (QWidget* w : {a, b}) ui::SetPreferredWidth(w, 50);
    row.Add(a);
    row.Add(b);
    row.SetSpacing(10);
    row.SetChildAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row.show();
    ui::ScrollView::FlushLayout();
    // Packed to the right: b starts at 300 - 50 = 250 and a at 250 - 10 - 50 = 190.
    EXPECT_EQ(a->geometry(), QRect(190, 0, 50, 50));
    EXPECT_EQ(b->geometry(), QRect(250, 0, 50, 50));

    // -1 clears the preferred width, leaving the two to share the row: (300 - 10) / 2 = 145 each,
    // the second at 155.
    for (QWidget* w : {a, b}) ui::SetPreferredWidth(w, -1);
    row.SetChildForceExpand(true, true);
    ui::ScrollView::FlushLayout();
    EXPECT_EQ(a->geometry(), QRect(0, 0, 145, 50));
    EXPECT_EQ(b->geometry(), QRect(155, 0, 145, 50));
}

TEST(HorizontalLayout, AStretchedChildTakesWhatIsLeft) {
    ui::HorizontalLayout row;  // photo | name (stretched) | icon, as in a header
    row.resize(300, 40);
    auto* photo = new ui::Panel();
    auto* name = new ui::Panel();
    auto* icon = new ui::Panel();
    ui::SetPreferredWidth(photo, 40);
    ui::SetPreferredWidth(icon, 30);
    for (QWidget* w : {photo, name, icon}) row.Add(w);
    // Qt finds the widget in the layout to set its stretch, so this must follow Add().
    row.BoxLayout()->setStretchFactor(name, 1);
    row.SetSpacing(10);  // a later change keeps the stretch
    row.show();
    ui::ScrollView::FlushLayout();
    // The name gets 300 - 40 - 30 - 2 x 10 = 210 and starts after the photo and one gap, at 50.
    EXPECT_EQ(name->geometry(), QRect(50, 0, 210, 40));
    EXPECT_EQ(icon->geometry(), QRect(270, 0, 30, 40));
}

TEST(LayoutElement, IgnoredChildLeavesTheColumnAndComesBackInOrder) {
    ui::VerticalLayout column;
    column.resize(100, 300);
    std::vector<QWidget*> rows;
    for (int i = 0; i < 3; ++i) {
        // Already a child of the column before Add(); the tops of 20 and 40 below show that it
        // still takes just one place.
        auto* w = new ui::Panel(&column);
        ui::SetPreferredHeight(w, 20);
        column.Add(w);
        rows.push_back(w);
    }
    column.show();
    ui::SetIgnoreLayout(rows[1], true);
    ui::ScrollView::FlushLayout();
    EXPECT_EQ(rows[2]->y(), 20);
    ui::SetIgnoreLayout(rows[1], false);
    ui::ScrollView::FlushLayout();
    EXPECT_EQ(rows[1]->y(), 20);
    EXPECT_EQ(rows[2]->y(), 40);
    EXPECT_EQ(ui::PreferredHeight(rows[0]), 20);
    // -1 means no preferred height was set: this function does not report the 60 pixels the
    // column's rows add up to.
    EXPECT_EQ(ui::PreferredHeight(&column), -1);
}

// Setting a size a row already has asks for no layout: a pass that sets the same sizes each
// time would otherwise post itself a new layout request for ever. A new size still lays out.
TEST(LayoutElement, TheSameSizeAgainAsksForNoLayout) {
    ui::VerticalLayout column;
    column.resize(200, 300);
    auto* row = new ui::Panel();
    ui::SetPreferredHeight(row, 40);
    ui::SetPreferredWidth(row, 120);
    ui::SetMinHeight(row, 30);
    column.Add(row);
    auto* below = new ui::Panel();
    ui::SetPreferredHeight(below, 20);
    column.Add(below);
    column.show();
    // Works off the layout requests of the set-up, which the watch below would otherwise count.
    ui::ScrollView::FlushLayout();
    {
        IdleWatch watch;
        ui::SetPreferredHeight(row, 40);
        ui::SetPreferredWidth(row, 120);
        ui::SetMinHeight(row, 30);
        ui::SetPreferredHeight(below, 20);
        // Gives a queued request the chance to be delivered while the watch still counts.
        ui::ScrollView::FlushLayout();
        EXPECT_EQ(watch.count(QEvent::LayoutRequest), 0) << watch.Busiest();
    }
    ui::SetPreferredHeight(row, 70);
    ui::ScrollView::FlushLayout();
    // No spacing is set, so the second row starts exactly where the first ends.
    EXPECT_EQ(below->y(), 70);
    ui::SetPreferredHeight(row, -1);  // back to the row's own limits
    ui::ScrollView::FlushLayout();
    EXPECT_EQ(ui::PreferredHeight(row), -1);
    // The minimum set at the start outlives the preferred heights of 40 and 70 and applies again
    // once they are cleared.
    EXPECT_EQ(row->minimumHeight(), 30);
}

}  // namespace
