/*
 * Checks how a panel takes its size from its children and how the grids place those children in
 * rows and columns. PanelFixture builds a panel inside a SharedUiWorld; a test adds children,
 * attaches a component and sets its fields before the pass that reads them. Most tests then call
 * the pass directly, while the timing tests advance the world's clock and let the scheduled resize
 * or Qt's own layout run it. Results are read back from the panel's declared size, the children's
 * geometry and the fields the pass writes. Two tables cover the arithmetic, and single tests cover
 * destroyed or inactive children, repeated passes and settling.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SharedUiWorld.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollView.h"
#include "ui/FlexibleGridLayout.h"
#include "ui/ResizeContent.h"
#include "ui/SizeContent.h"

namespace {

// A content panel (a plain panel, 390 wide) with children of given sizes.
struct PanelFixture : ::testing::Test {
    SharedUiWorld world;
    Object* panel = nullptr;

    void SetUp() override {
        world.Scene([this](Engine& e) {
            panel = e.CreateObject("Content");
            panel->SetWidget(new ui::Panel());
        });
    }
    QWidget* PanelWidget() const { return panel->widget(); }
    Object* AddChild(QSize size, bool active = true) {
        // Named by the count before it is added: Card0, Card1 and so on.
        Object* child = panel->CreateChild("Card" + std::to_string(panel->childCount()));
        auto* w = child->SetWidget(new ui::Panel(ui::Color32(80, 90, 120)));
        w->resize(size);
        // The preferred size is set along with the actual one, because a layout may change the
        // widget's geometry while the wish of the child has to stay.
        ui::SetPreferredWidth(w, size.width());
        ui::SetPreferredHeight(w, size.height());
        // Done last, so an inactive child still has its full size.
        child->SetActive(active);
        return child;
    }
    void AddChildren(const std::vector<QSize>& sizes) {
        for (QSize s : sizes) AddChild(s);
    }
    QSizeF Size() const { return DeclaredSize(PanelWidget()); }
};

// ---------------------------------------------------------------------------------------------
// ResizeContent.

struct ResizeCase {
    const char* name;
    // Set the fields isVertical, isGrid, gridUniqueSize and keepDefaultSize of the component, in
    // this order.
    bool vertical, grid, unique, keepDefault;
    std::vector<QSize> children;
    // The gap is added once for each child or grid row, the last one included; the extra is added
    // once in all.
    float gap, extra;
    float expected;    // the new height (vertical) or width
    int rows;          // grid rows; -1: not a grid
};

// GoogleTest finds this by the type of its argument and prints the case name in a failure instead
// of raw bytes.
void PrintTo(const ResizeCase& c, std::ostream* os) { *os << c.name; }

class ResizeDeltaTable : public PanelFixture, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(ResizeDeltaTable, SizesThePanelFromItsChildren) {
    const ResizeCase& c = GetParam();
    // Width and height differ, and only one of them may change, so a resize of the wrong side is
    // noticed.
    PanelWidget()->resize(390, 500);
    AddChildren(c.children);
    auto* r = panel->AddComponent<ResizeContent>();
    r->isVertical = c.vertical;
    r->isGrid = c.grid;
    r->gridUniqueSize = c.unique;
    r->keepDefaultSize = c.keepDefault;
    r->sizeMultiplier = c.gap;
    r->extraSize = c.extra;
    // Called directly, so the table does not depend on the delayed resize that enabling the
    // component asks for.
    r->ResizeDelta();

    EXPECT_EQ(r->childCount, int(c.children.size()));
    if (c.vertical) {
        EXPECT_FLOAT_EQ(float(Size().height()), c.expected);
        EXPECT_EQ(Size().width(), 390) << "the other side stays";
    } else {
        EXPECT_FLOAT_EQ(float(Size().width()), c.expected);
        EXPECT_EQ(Size().height(), 500);
    }
    if (c.rows >= 0) {
        EXPECT_EQ(r->result, c.rows);
    }
    // Holds for the cases without children too, where a division by a count of zero would give
    // infinity or NaN.
    EXPECT_TRUE(std::isfinite(r->resultSizeX) && std::isfinite(r->resultSizeY));
}

const QSize k100{100, 100};

// A vertical list gives 100 + 120 + 80, three gaps of 10 and 20 extra: 350. Grids put three
// children in a row, so 7 alike need 3 rows, each as tall as the first child plus a gap: 3 * (200
// + 100) = 900. When not alike, each row takes its tallest: 100 + 120 + 2 * 10 + 6 = 246. The
// horizontal grid of 4 counts 2 columns in the same way: 2 * (100 + 10) = 220.
INSTANTIATE_TEST_SUITE_P(
    Table, ResizeDeltaTable,
    ::testing::Values(
        ResizeCase{"vertical list", true, false, false, false, {{390, 100}, {390, 120}, {390, 80}}, 10, 20, 350, -1},
        ResizeCase{"horizontal list", false, false, false, false, {{50, 40}, {60, 40}}, 10, 5, 135, -1},
        ResizeCase{"few children keep the default width", false, false, false, true, {{10, 40}, {999, 40}}, 100, 0, 620, -1},
        ResizeCase{"empty vertical list", true, false, false, false, {}, 10, 20, 20, -1},
        ResizeCase{"grid, 7 alike", true, true, true, false, {{120, 200}, k100, k100, k100, k100, k100, k100}, 100, 0, 900, 3},
        ResizeCase{"grid, 3 make one row", true, true, true, false, {k100, k100, k100}, 10, 0, 110, 1},
        ResizeCase{"grid, 6 make two rows", true, true, true, false, {k100, k100, k100, k100, k100, k100}, 10, 0, 220, 2},
        ResizeCase{"grid, none", true, true, true, false, {}, 10, 0, 0, 0},
        ResizeCase{"grid, rows as tall as their tallest", true, true, false, false,
                   {{100, 100}, {100, 50}, {100, 80}, {100, 120}}, 10, 6, 246, 2},
        ResizeCase{"grid, none, not alike", true, true, false, false, {}, 10, 6, 6, 0},
        ResizeCase{"horizontal grid, 4 alike", false, true, true, false, {k100, k100, k100, k100}, 10, 0, 220, 2},
        ResizeCase{"horizontal grid, few children, a third of the default width", false, true, false, true,
                   {{10, 40}, {999, 40}}, 100, 10, 210, 1}));

TEST_F(PanelFixture, InactiveChildrenCountInTheResize) {
    AddChild({390, 100});
    AddChild({390, 100}, false);
    auto* r = panel->AddComponent<ResizeContent>();
    r->isVertical = true;
    // Without gaps the height is the plain sum of the children, so 200 can only come from counting
    // both.
    r->sizeMultiplier = 0;
    r->ResizeDelta();
    EXPECT_EQ(r->childCount, 2);
    EXPECT_EQ(Size().height(), 200);
}

TEST_F(PanelFixture, AChildDestroyedJustBeforeAResizeNoLongerCounts) {
    AddChildren({{390, 100}, {390, 100}, {390, 100}});
    auto* r = panel->AddComponent<ResizeContent>();
    r->isVertical = true;
    r->sizeMultiplier = 0;
    // No time passes between this and the resize, so the count must leave the child out at once
    // and not after a later frame.
    world.engine->Destroy(panel->child(1));
    r->ResizeDelta();
    EXPECT_EQ(r->childCount, 2);
    EXPECT_EQ(Size().height(), 200);
}

TEST_F(PanelFixture, WithoutChildrenTheFirstChildSizeKeepsItsLastValue) {
    auto* r = panel->AddComponent<ResizeContent>();
    // Marker values: with no first child to measure, the pass must leave them alone, while both
    // result sizes still become 0.
    r->childUniqueSize = {7, 9};
    r->isVertical = true;
    r->ResizeDelta();
    EXPECT_EQ(r->childUniqueSize, (Vector2{7, 9}));
    EXPECT_EQ(r->resultSizeX, 0);
    EXPECT_EQ(r->resultSizeY, 0);
}

TEST_F(PanelFixture, EveryRequestRunsOneResizeAtItsOwnTime) {
    AddChild({390, 100});
    auto* r = panel->AddComponent<ResizeContent>();  // enabling asks for one resize 0.5 s later
    r->isVertical = true;
    r->sizeMultiplier = 0;
    // All later instants are counted from here, so small overshoots of Advance do not add up.
    const double t0 = world.Time();
    world.Advance(0.2);
    r->InvokeResize();  // due at 0.7
    world.Advance(t0 + 0.45 - world.Time());
    EXPECT_NE(Size().height(), 100) << "not before 0.5 s";
    world.Advance(t0 + 0.55 - world.Time());
    EXPECT_EQ(Size().height(), 100);

    // Changed after the first resize has run. The height therefore stays 100 at 0.65 s and turns
    // to 140 only when the second request comes due at 0.7 s; had the two been merged into one, it
    // would stay at 100.
    ui::SetPreferredHeight(panel->child(0)->widget(), 140);
    world.Advance(t0 + 0.65 - world.Time());
    EXPECT_EQ(Size().height(), 100);
    world.Advance(t0 + 0.75 - world.Time());
    EXPECT_EQ(Size().height(), 140) << "the second request ran its own resize";
    // Both requests are used up and a resize does not schedule another.
    EXPECT_FALSE(r->IsInvoking(&ResizeContent::ResizeDelta));
}

TEST_F(PanelFixture, RootFollowsTheHeightAndTheScrollViewGoesToItsBottom) {
    Object* outer = world.engine->CreateObject("Outer");
    outer->SetWidget(new ui::Panel());
    Object* list = world.engine->CreateObject("Scroll");
    auto* scroll = list->SetWidget(new ui::ScrollView());  // its content holds the cards
    for (int i = 0; i < 12; ++i) {
        auto* w = list->CreateChild("Row")->SetWidget(new ui::Panel());
        ui::SetPreferredHeight(w, 90);
    }
    // Starts far from the expected height, so the copy from the list is plain to see.
    outer->widget()->resize(390, 10);
    auto* r = list->AddComponent<ResizeContent>();
    r->isVertical = true;
    r->sizeMultiplier = 10;
    r->rootCopySize = true;
    // The height computed for the list is also given to this object, because rootCopySize is on.
    r->Root = outer;
    r->Scroll = scroll;
    // Just past the 0.5 s of the resize that enabling asked for; the test makes no request of its
    // own.
    world.Advance(0.6);
    // 12 rows of 90, each followed by a gap of 10. It is the scroll view's content that grows, not
    // the view.
    EXPECT_EQ(DeclaredSize(scroll->Content()).height(), 1200);
    EXPECT_EQ(DeclaredSize(outer->widget()).height(), 1200);
    // 0 is the bottom and 1 the top.
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// The grid passes.

struct GridCase {
    GridFitType fit;
    int n;
    // Set before the pass; a fit type that works out the number itself overwrites it.
    int givenRows, givenColumns;
    // As the pass leaves them in the component.
    int rows, columns;
    double cellX, cellY;  // the cell after the pass
    double height;        // the panel's new height
    QPoint last;          // where the last child sits
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << "fit " << int(c.fit) << " n " << c.n; }

class GridFitTable : public PanelFixture, public ::testing::WithParamInterface<GridCase> {};

// A 1000 x 600 panel, gaps of 30 x 20, margins of 15; both axes fit; the cell starts at 11 x 12.
TEST_P(GridFitTable, RowsColumnsAndCellsFollowTheFitType) {
    // For 5 children, Uniform takes 3 columns, the square root rounded up, and so 2 rows. The cell
    // is (1000 - 2 * 15 - 2 * 30) / 3 = 303.333 wide and (600 - 2 * 15 - 20) / 2 = 275 high. The
    // last child is second in the second row: x = 15 + 303.333 + 30, about 348, and y = 15 + 275 +
    // 20 = 310.
    const GridCase& c = GetParam();
    PanelWidget()->resize(1000, 600);
    for (int i = 0; i < c.n; ++i) AddChild({50, 50});
    auto* grid = panel->AddComponent<SizeContent>();
    grid->fitType = c.fit;
    // With fixed columns or rows a given 0 is raised to 1: four children and 0 columns become one
    // column of four rows.
    grid->rows = c.givenRows;
    grid->columns = c.givenColumns;
    grid->fitX = grid->fitY = true;
    grid->spacing = {30, 20};
    // Odd values that show when an axis was left alone. With no children and fixed rows there is 1
    // row but no column, so the height becomes 570 and the width keeps its 11 instead of being
    // divided by zero.
    grid->cellSize = {11, 12};
    grid->padding = ui::Padding::All(15);
    grid->CalculateLayoutInputVertical();

    EXPECT_EQ(grid->rows, c.rows);
    EXPECT_EQ(grid->columns, c.columns);
    EXPECT_NEAR(grid->cellSize.x, c.cellX, 1e-3);
    EXPECT_NEAR(grid->cellSize.y, c.cellY, 1e-3);
    // With one column the height is 2 * 15 + 4 * 127.5 + 4 * 20 = 620 for four children. Without
    // children just the margins of 30 remain.
    EXPECT_NEAR(Size().height(), c.height, 0.5);
    // An empty panel has no last child, and n - 1 would turn into a huge index.
    if (c.n > 0) {
        const QRect last = panel->child(size_t(c.n - 1))->widget()->geometry();
        // Widgets sit on whole pixels, so a computed 457.5 is expected as 458.
        EXPECT_EQ(last.topLeft(), c.last);
    }
}

// Rows of cells fill the 600 high panel; a one-column grid adds its trailing gap of 20. Partly
// filled last rows: 5 in rows of 3, 5 in columns of 3, 3 in rows of 2.
INSTANTIATE_TEST_SUITE_P(
    Table, GridFitTable,
    ::testing::Values(GridCase{GridFitType::Uniform, 5, 0, 0, 2, 3, 303.333, 275, 600, {348, 310}},
                      GridCase{GridFitType::Width, 5, 0, 0, 2, 3, 303.333, 275, 600, {348, 310}},
                      GridCase{GridFitType::Height, 5, 0, 0, 3, 2, 470, 176.667, 600, {15, 408}},
                      GridCase{GridFitType::FixedColumns, 5, 0, 2, 3, 2, 470, 176.667, 600, {15, 408}},
                      GridCase{GridFitType::FixedRows, 5, 2, 0, 2, 3, 303.333, 275, 600, {348, 310}},
                      GridCase{GridFitType::Uniform, 3, 0, 0, 2, 2, 470, 275, 600, {15, 310}},
                      GridCase{GridFitType::Width, 6, 0, 0, 2, 3, 303.333, 275, 600, {682, 310}},
                      GridCase{GridFitType::Uniform, 1, 0, 0, 1, 1, 970, 570, 620, {15, 15}},
                      GridCase{GridFitType::Uniform, 0, 0, 0, 0, 0, 11, 12, 30, {}},
                      GridCase{GridFitType::FixedColumns, 0, 0, 3, 0, 3, 303.333, 12, 30, {}},
                      GridCase{GridFitType::FixedColumns, 4, 0, 0, 4, 1, 970, 127.5, 620, {15, 458}},
                      GridCase{GridFitType::FixedRows, 0, 0, 0, 1, 0, 11, 570, 30, {}}));

TEST_F(PanelFixture, ACellWidthFollowsTheWidthTheGapsAndTheMargins) {
    PanelWidget()->resize(1000, 400);
    for (int i = 0; i < 3; ++i) AddChild({50, 50});
    auto* grid = panel->AddComponent<FlexibleGridLayout>();
    grid->fitType = GridFitType::FixedColumns;
    grid->columns = 3;
    grid->fitX = true;
    grid->spacing = {30, 0};
    // In the order left, right, top, bottom.
    grid->padding = {15, 15, 0, 0};
    // fitX replaces the width of 0; fitY is not set, so 77 has to reach the children unchanged.
    grid->cellSize = {0, 77};
    grid->CalculateLayoutInputVertical();
    // Each of the three cells gives up its share: 20 for the two gaps of 30, and 5 for each margin
    // of 15.
    EXPECT_NEAR(grid->cellSize.x, 1000.0 / 3 - 20 - 5 - 5, 1e-3);
    EXPECT_EQ(panel->child(0)->widget()->height(), 77);
}

TEST_F(PanelFixture, AFlexibleGridKeepsItsCellsAtTheRatioFromItsNextPass) {
    struct Case {
        bool ratio, ratioGrid;
        float height;
    };
    for (const Case c : {Case{true, false, 390}, Case{false, true, 195}}) {
        // Takes off two gaps of 30 and leaves three cells of exactly 300.
        PanelWidget()->resize(900 + 60, 1000);
        while (panel->childCount() < 4) AddChild({50, 50});
        auto* grid = panel->AddComponent<FlexibleGridLayout>();
        grid->fitType = GridFitType::FixedColumns;
        grid->columns = 3;
        grid->fitX = true;
        grid->spacing = {30, 10};
        grid->cellSize = {0, 100};
        grid->aspectioRatio = c.ratio;
        grid->aspectioRatioGrid = c.ratioGrid;
        grid->CalculateLayoutInputVertical();
        EXPECT_EQ(panel->child(0)->widget()->height(), 100) << "this pass still uses the old height";
        // The cell of 300 gives 390 with aspectioRatio, 1.3 times its width, and 195 with
        // aspectioRatioGrid, half of that. The new height is stored after the children are placed,
        // so they get it one pass later.
        EXPECT_FLOAT_EQ(grid->cellSize.y, c.height);
        grid->CalculateLayoutInputVertical();
        EXPECT_EQ(panel->child(0)->widget()->height(), int(c.height));
        // The next case adds its own grid to the same panel, and two grids must not lay out the
        // same children.
        world.engine->Destroy(grid);
    }
}

TEST_F(PanelFixture, AUniformFlexibleGridKeepsTheColumnsOfItsFirstPass) {
    PanelWidget()->resize(900, 900);
    for (int i = 0; i < 4; ++i) AddChild({50, 50});
    auto* grid = panel->AddComponent<FlexibleGridLayout>();
    grid->aspectioRatio = true;
    grid->CalculateLayoutInputVertical();
    // Four children make 2 columns, and the pass then switches the fit type, which fixes that
    // number.
    EXPECT_EQ(grid->fitType, GridFitType::FixedColumns);
    EXPECT_EQ(grid->columns, 2);
    for (int i = 0; i < 5; ++i) AddChild({50, 50});
    grid->CalculateLayoutInputVertical();
    // Nine children in a pass that was still Uniform would give 3 columns and 3 rows; with the
    // columns fixed at 2 they need 5 rows.
    EXPECT_EQ(grid->columns, 2);
    EXPECT_EQ(grid->rows, 5);
}

TEST_F(PanelFixture, ChildrenOfTheirOwnHeightsStackWithoutOverlapping) {
    PanelWidget()->resize(390, 10);
    AddChildren({{390, 100}, {390, 200}, {390, 50}});
    auto* list = panel->AddComponent<SizeContent>();
    list->fitType = GridFitType::FixedColumns;
    list->columns = 1;
    list->fitX = true;
    // Each child keeps its own preferred height instead of taking one cell height for all.
    list->controlChildSizeY = true;
    list->spacing = {0, 10};
    list->padding = {0, 0, 8, 12};
    list->CalculateLayoutInputVertical();
    EXPECT_EQ(panel->child(0)->widget()->geometry(), QRect(0, 8, 390, 100));
    // Starts below the top margin of 8, the first child's 100 and one gap of 10: 118. The third
    // then starts at 118 + 200 + 10 = 328.
    EXPECT_EQ(panel->child(1)->widget()->geometry(), QRect(0, 118, 390, 200));
    EXPECT_EQ(panel->child(2)->widget()->geometry(), QRect(0, 328, 390, 50));
    EXPECT_EQ(Size().height(), 8 + 350 + 30 + 12) << "a gap after every child, the last one too";
}

TEST_F(PanelFixture, QtRunsThePassWhenChildrenChangeAndASettledGridRunsNoMore) {
    auto* grid = panel->AddComponent<FlexibleGridLayout>();
    grid->fitType = GridFitType::FixedColumns;
    grid->columns = 2;
    grid->fitX = true;
    grid->aspectioRatio = true;
    grid->spacing = {10, 10};
    // Both components act on the same panel, so a resize can set off the grid again. The test
    // shows that the two come to rest together.
    auto* resize = panel->AddComponent<ResizeContent>();
    resize->isVertical = true;
    resize->isGrid = true;
    resize->gridUniqueSize = true;
    resize->sizeMultiplier = 10;
    for (int i = 0; i < 4; ++i) AddChild({50, 50});
    // Long enough for the delayed resize at 0.5 s and whatever passes follow from it.
    world.Advance(3);

    // 390 wide, two columns: cells of 190 x 247, two rows of them.
    EXPECT_EQ(panel->child(3)->widget()->geometry(), QRect(200, 257, 190, 247));
    const int passes = grid->layoutPasses();
    EXPECT_GT(passes, 0);
    world.Advance(5);
    EXPECT_EQ(grid->layoutPasses(), passes) << "a pass that changes nothing starts no other";
    EXPECT_FALSE(resize->IsInvoking(&ResizeContent::ResizeDelta));

    AddChild({50, 50});
    // Far shorter than the 0.5 s of a delayed resize, so this pass comes from the added child
    // itself.
    world.Advance(0.05);
    EXPECT_GT(grid->layoutPasses(), passes);
    // First in the third row: 2 * (247 + 10) = 514.
    EXPECT_EQ(panel->child(4)->widget()->geometry(), QRect(0, 514, 190, 247));

    grid->SetEnabled(false);
    // Taken after the grid is disabled, so only a move caused by the change below can make a
    // difference.
    const QRect kept = panel->child(4)->widget()->geometry();
    panel->child(0)->SetActive(false);
    world.Advance(1);
    EXPECT_EQ(panel->child(4)->widget()->geometry(), kept) << "a disabled grid leaves its children where they are";
}

}  // namespace
