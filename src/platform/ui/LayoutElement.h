#pragma once
class QWidget;
class QLayout;
class QBoxLayout;
class QLayoutItem;

namespace ui {

// Layout element properties that any widget can carry, like the engine's LayoutElement.
// A preferred height fixes the height the layout gives the widget (rows of lists, bubbles);
// -1 removes it. A minimum height is a floor. A widget that ignores layout keeps the geometry
// it is given and takes no place among its siblings.
void SetPreferredHeight(QWidget* widget, int height);
int PreferredHeight(const QWidget* widget);  // -1 when none
void SetPreferredWidth(QWidget* widget, int width);
int PreferredWidth(const QWidget* widget);   // -1 when none
void SetMinHeight(QWidget* widget, int height);
int MinHeight(const QWidget* widget);        // -1 when none
void SetIgnoreLayout(QWidget* widget, bool ignore);
bool IgnoresLayout(const QWidget* widget);

namespace detail {
// Our box layouts keep a child that ignores layout as an item that takes no room and leaves
// the widget's geometry alone, so item positions still match sibling positions (the runtime
// inserts by them). Called on every change of such a layout.
void ApplyIgnoreLayout(QBoxLayout* layout);
// Whether the item is the stand-in of a child that ignores layout.
bool IsStandIn(const QLayoutItem* item);
// Swaps the widget item at `index` between the stand-in and a plain item.
void ReplaceItem(QBoxLayout* layout, int index);
// Marks a layout as one that calls ApplyIgnoreLayout itself.
void MarkHandlesIgnoreLayout(QLayout* layout);
// Puts a child widget into its parent's layout at the place its order among the parent's
// children gives it.
void InsertInChildOrder(QLayout* layout, QWidget* widget);
void InstallLayout(QWidget* widget, QLayout* layout);
}  // namespace detail

// Gives `widget` its layout (made without a parent). A widget not shown yet gets it without a
// posted layout request: Qt looks for an earlier request to merge with through the whole queue of
// posted events whenever the widget already has one pending, as every new widget has, so a frame
// building a thousand cards would search a queue that grows with each card. Such a widget lays
// itself out when it is shown, so the request would have done nothing.
template <class L>
L* InstallLayout(QWidget* widget, L* layout) {
    detail::InstallLayout(widget, layout);
    return layout;
}

}  // namespace ui
