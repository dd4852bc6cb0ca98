/*
 * Checks the scroll view's normalised positions, its change events, its content size and what it
 * paints. Vertically 1 is the top and 0 the bottom, while horizontally 0 is the left and 1 the
 * right, so the vertical value runs against the scroll bar's. The tests add rows or tabs to the
 * content, flush the layout or set a position, and compare the result with the Qt scroll bar's
 * pixel value.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollView.h"

namespace {

// Ten 100-high rows in a 300-high vertical view: 700 pixels to scroll.
class VerticalScroll : public ::testing::Test {
protected:
    VerticalScroll() {
        view.resize(200, 300);
        view.show();
        for (int i = 0; i < 10; ++i) AddRow(100);
        ui::ScrollView::FlushLayout();
        // Registered last, so position changes during the setup are not in the record and the
        // tests start with an empty list.
        view.AddListener([this](QPointF p) { seen.push_back(p); });
    }
    QWidget* AddRow(int height) {
        // Parented the way the runtime does it: to the container, then inserted in its layout.
        auto* row = new ui::Panel(ui::Color32(40, 40, 60), view.ChildContainer());
        ui::SetPreferredHeight(row, height);
        view.Content()->Add(row);
        return row;
    }
    ui::ScrollView view;
    std::vector<QPointF> seen;
};

TEST_F(VerticalScroll, NormalisedPositionOneIsTopZeroIsBottom) {
    EXPECT_FLOAT_EQ(view.VerticalNormalizedPosition(), 1.0f);  // starts at the top
    view.SetVerticalNormalizedPosition(0);
    // The bar's value is (1 - position) x 700: position 0 gives 700, 0.5 gives 350, and a value of
    // 140 reads back as 1 - 140 / 700 = 0.8. The 7 is cut to 1, which is the top.
    EXPECT_EQ(view.verticalScrollBar()->value(), 700);
    EXPECT_FLOAT_EQ(view.VerticalNormalizedPosition(), 0.0f);
    view.SetVerticalNormalizedPosition(0.5f);
    EXPECT_EQ(view.verticalScrollBar()->value(), 350);
    view.verticalScrollBar()->setValue(140);  // the user scrolled
    EXPECT_FLOAT_EQ(view.VerticalNormalizedPosition(), 0.8f);
    view.SetVerticalNormalizedPosition(7);   // clamped
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
}

// Rows shown while out of sight ask for no repaint (the application drops those requests); what
// the window shows after scrolling to them must still be the rows, not stale pixels.
TEST(ScrollView, RowsShownOutOfSightArePaintedWhenScrolledTo) {
    ui::ScrollView view;
    view.resize(200, 300);
    view.show();
    ui::ScrollView::FlushLayout();
    QCoreApplication::processEvents();
    for (int i = 0; i < 10; ++i) {
        // Five red rows, then five blue ones. The middle of the view falls in the second row at
        // the top and, scrolled by 700, in the ninth, so the two ends show different colours.
        auto* row = new ui::Panel(i < 5 ? ui::Color32(200, 0, 0) : ui::Color32(0, 0, 200), view.ChildContainer());
        ui::SetPreferredHeight(row, 100);
        view.Content()->Add(row);
    }
    ui::ScrollView::FlushLayout();
    // Reads what the window really shows. Grabbing the widget instead would paint it afresh and
    // hide stale pixels. The event turns let pending paints reach the window first, and a failed
    // grab gives an invalid colour that matches neither expectation.
    const auto middle = [&] {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        const QImage shown = view.screen()->grabWindow(view.winId()).toImage();
        return shown.isNull() ? QColor() : shown.pixelColor(shown.width() / 3, shown.height() / 2);
    };
    EXPECT_EQ(middle(), QColor(200, 0, 0)) << "the first rows, painted on screen";
    view.SetVerticalNormalizedPosition(0);
    EXPECT_EQ(middle(), QColor(0, 0, 200)) << "the last rows, painted on screen";
}

TEST_F(VerticalScroll, ListenersGetEveryNewPosition) {
    view.SetVerticalNormalizedPosition(0);
    view.SetVerticalNormalizedPosition(0.5f);
    // Both changes are reported by the time the setter returns, one event per change and not
    // merged into the last.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(float(seen[0].y()), 0.0f);
    EXPECT_FLOAT_EQ(float(seen[1].y()), 0.5f);
    EXPECT_FLOAT_EQ(float(seen[1].x()), 0.0f);
}

TEST_F(VerticalScroll, BottomSetRightAfterAddingRowsCountsTheNewRows) {
    AddRow(100);
    AddRow(100);
    view.SetVerticalNormalizedPosition(0);  // no event loop turn in between
    // Setting a position must bring the layout up to date first: 12 x 100 - 300 = 900. With the
    // old range it would stop at 700, two rows short of the end.
    EXPECT_EQ(view.verticalScrollBar()->value(), 900);
    EXPECT_EQ(view.ContentHeight(), 1200);
}

TEST_F(VerticalScroll, HiddenRowsTakeNoRoom) {
    QWidget* extra = AddRow(500);
    ui::ScrollView::FlushLayout();
    EXPECT_EQ(view.ContentHeight(), 1500);
    extra->hide();
    ui::ScrollView::FlushLayout();
    EXPECT_EQ(view.ContentHeight(), 1000);
}

TEST_F(VerticalScroll, DraggingTheContentScrollsIt) {
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, QPoint(100, 250));
    // The content follows the pointer, so dragging up by 200 scrolls down by 200.
    QTest::mouseMove(view.viewport(), QPoint(100, 50));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(100, 50));
    EXPECT_EQ(view.verticalScrollBar()->value(), 200);
}

TEST(ScrollView, WrappedTextGrowsTheContentAtTheViewsWidth) {
    ui::ScrollView chat;
    chat.resize(200, 120);
    chat.show();
    auto* bubble = new ui::Label();
    bubble->SetWordWrap(true);
    std::string text;
    for (int i = 0; i < 40; ++i) text += "palavra ";
    bubble->SetText(text);
    chat.Content()->Add(bubble);
    chat.SetVerticalNormalizedPosition(0);
    // Wrapped height depends on width, so the expected value is asked for at the viewport's width.
    // The check after it makes sure the text is taller than the view; otherwise there would be no
    // scrolling to test.
    const int needed = bubble->PreferredHeight(chat.ViewportWidth());
    ASSERT_GT(needed, 120);
    EXPECT_EQ(chat.ContentHeight(), needed);
    EXPECT_EQ(chat.verticalScrollBar()->value(), needed - chat.ViewportHeight());
    EXPECT_LE(bubble->width(), chat.ViewportWidth());
}

TEST(ScrollView, NothingToScrollReadsAsTheStart) {
    ui::ScrollView view(ui::ScrollView::Scroll::Both);
    view.resize(300, 300);
    view.show();
    EXPECT_FLOAT_EQ(view.VerticalNormalizedPosition(), 1.0f);
    EXPECT_FLOAT_EQ(view.HorizontalNormalizedPosition(), 0.0f);
    // With an empty range a position cannot be turned into a pixel offset or back, so the start is
    // reported whatever was set: 1 vertically, 0 horizontally.
    view.SetVerticalNormalizedPosition(0);  // nothing to move: no crash, still the start
    EXPECT_FLOAT_EQ(view.VerticalNormalizedPosition(), 1.0f);
}

TEST(ScrollView, HorizontalZeroIsLeftOneIsRight) {
    ui::ScrollView strip(ui::ScrollView::Scroll::Horizontal);
    strip.resize(200, 60);
    strip.show();
    for (int i = 0; i < 5; ++i) {
        auto* tab = new ui::Panel(strip.ChildContainer());
        ui::SetPreferredWidth(tab, 100);
        strip.Content()->Add(tab);
    }
    EXPECT_FLOAT_EQ(strip.HorizontalNormalizedPosition(), 0.0f);
    strip.SetHorizontalNormalizedPosition(1);
    // Five tabs of 100 in a width of 200 leave 300 to scroll, and a quarter of that is 75. The
    // vertical direction has nothing to scroll and keeps reading 1.
    EXPECT_EQ(strip.horizontalScrollBar()->value(), 300);
    strip.SetHorizontalNormalizedPosition(0.25f);
    EXPECT_EQ(strip.horizontalScrollBar()->value(), 75);
    EXPECT_FLOAT_EQ(strip.HorizontalNormalizedPosition(), 0.25f);
    EXPECT_FLOAT_EQ(strip.VerticalNormalizedPosition(), 1.0f);
}

}  // namespace
