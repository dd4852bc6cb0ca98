#include "platform/ui/LayoutElement.h"

#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include <QBoxLayout>
#include <QLayout>
#include <QVariant>
#include <QWidget>

namespace ui {
namespace {

constexpr const char* kPreferredHeight = "ui_preferredHeight";
constexpr const char* kPreferredWidth = "ui_preferredWidth";
constexpr const char* kMinHeight = "ui_minHeight";
constexpr const char* kIgnoreLayout = "ui_ignoreLayout";
// The widget's own limits, kept the first time a layout element property changes them.
constexpr const char* kBaseMinSize = "ui_baseMinSize";
constexpr const char* kBaseMaxSize = "ui_baseMaxSize";
constexpr const char* kHandlesIgnore = "ui_handlesIgnoreLayout";

// The stand-in of a child that ignores layout: no room, no geometry changes.
class IgnoredItem final : public QWidgetItem {
public:
    using QWidgetItem::QWidgetItem;
    // A box layout gives an empty item neither room nor spacing, yet widget() still returns the
    // child, so indexOf and position lookups keep finding it.
    bool isEmpty() const override { return true; }
    void setGeometry(const QRect&) override {}
    QSize sizeHint() const override { return {0, 0}; }
    QSize minimumSize() const override { return {0, 0}; }
    QSize maximumSize() const override { return {QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX}; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return false; }
};

int IntProperty(const QWidget* w, const char* name) {
    if (!w) return -1;
    const QVariant v = w->property(name);
    return v.isValid() ? v.toInt() : -1;
}

// Sets one of the properties above; true when its value changed.
bool SetIntProperty(QWidget* w, const char* name, int value) {
    const int old = IntProperty(w, name);
    // An invalid QVariant removes the dynamic property, so every negative value reads back as -1;
    // going from unset to -5 counts as no change.
    w->setProperty(name, value >= 0 ? QVariant(value) : QVariant());
    return old != std::max(value, -1);
}

// A layout is asked for only when something changed: a list that sets the same sizes on every
// pass would otherwise lay itself out again for ever.
void Apply(QWidget* w, bool propertyChanged) {
    const QSize oldMin = w->minimumSize(), oldMax = w->maximumSize();
    // Taken once, before any limit is changed here: a later reading would return limits this
    // function had set itself, and removing a preferred size could not restore the first ones.
    if (!w->property(kBaseMinSize).isValid()) {
        w->setProperty(kBaseMinSize, w->minimumSize());
        w->setProperty(kBaseMaxSize, w->maximumSize());
    }
    const QSize baseMin = w->property(kBaseMinSize).toSize();
    const QSize baseMax = w->property(kBaseMaxSize).toSize();
    const int prefH = IntProperty(w, kPreferredHeight);
    const int prefW = IntProperty(w, kPreferredWidth);
    const int minH = IntProperty(w, kMinHeight);

    int lowH = std::max(baseMin.height(), minH);
    int highH = baseMax.height();
    // A preferred height pins both limits but stays above the floor: with a base minimum of 20, a
    // minimum height of 40 and a preferred height of 30, both end at 40.
    if (prefH >= 0) {
        lowH = std::max(lowH, prefH);
        highH = std::max(lowH, prefH);
    }
    w->setMinimumHeight(lowH);
    // Without a preferred height, the floor still wins over a smaller base maximum.
    w->setMaximumHeight(std::max(lowH, highH));
    // Unlike the height, a preferred width replaces the base minimum, so it may be narrower.
    if (prefW >= 0) {
        w->setMinimumWidth(prefW);
        w->setMaximumWidth(prefW);
    } else {
        w->setMinimumWidth(baseMin.width());
        w->setMaximumWidth(baseMax.width());
    }
    if (propertyChanged || w->minimumSize() != oldMin || w->maximumSize() != oldMax) w->updateGeometry();
}

}  // namespace

void SetPreferredHeight(QWidget* widget, int height) {
    if (!widget) return;
    Apply(widget, SetIntProperty(widget, kPreferredHeight, height));
}

int PreferredHeight(const QWidget* widget) { return IntProperty(widget, kPreferredHeight); }

void SetPreferredWidth(QWidget* widget, int width) {
    if (!widget) return;
    Apply(widget, SetIntProperty(widget, kPreferredWidth, width));
}

int PreferredWidth(const QWidget* widget) { return IntProperty(widget, kPreferredWidth); }

void SetMinHeight(QWidget* widget, int height) {
    if (!widget) return;
    Apply(widget, SetIntProperty(widget, kMinHeight, height));
}

int MinHeight(const QWidget* widget) { return IntProperty(widget, kMinHeight); }

bool IgnoresLayout(const QWidget* widget) { return widget && widget->property(kIgnoreLayout).toBool(); }

void SetIgnoreLayout(QWidget* widget, bool ignore) {
    if (!widget || ignore == IgnoresLayout(widget)) return;
    // Set before the layout is told, because the layout rules read this property to choose the
    // kind of item.
    widget->setProperty(kIgnoreLayout, ignore ? QVariant(true) : QVariant());
    QWidget* parent = widget->parentWidget();
    QLayout* layout = parent ? parent->layout() : nullptr;
    if (!layout) return;
    if (layout->property(kHandlesIgnore).toBool()) {
        // The item count stays the same here, and GroupBoxLayout's rules skip an unchanged count,
        // so invalidating alone would not swap the item.
        if (auto* group = qobject_cast<detail::GroupBoxLayout*>(layout)) group->ChildIgnoreChanged();
        layout->invalidate();
        return;
    }
    if (ignore) {
        const QRect keep = widget->geometry();
        layout->removeWidget(widget);
        widget->setGeometry(keep);
    } else {
        detail::InsertInChildOrder(layout, widget);
    }
}

namespace detail {

void MarkHandlesIgnoreLayout(QLayout* layout) { layout->setProperty(kHandlesIgnore, true); }

bool IsStandIn(const QLayoutItem* item) { return dynamic_cast<const IgnoredItem*>(item) != nullptr; }

void ReplaceItem(QBoxLayout* layout, int index) {
    QLayoutItem* item = layout->itemAt(index);
    QWidget* w = item ? item->widget() : nullptr;
    if (!w) return;
    const bool standIn = IsStandIn(item);
    // Deleting the taken item leaves the widget alive. Taking and inserting both invalidate the
    // layout, so GroupBoxLayout calls this with applying_ set, which keeps its rules from
    // re-entering. The new item has no alignment; GroupBoxLayout sets it afterwards.
    delete layout->takeAt(index);
    layout->insertItem(index, standIn ? new QWidgetItem(w) : new IgnoredItem(w));
}

void ApplyIgnoreLayout(QBoxLayout* layout) {
    // A swap keeps the count and the position, so the index stays valid.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        QWidget* w = item->widget();
        if (!w) continue;
        if (IgnoresLayout(w) == IsStandIn(item)) continue;
        ReplaceItem(layout, i);
    }
}

void InsertInChildOrder(QLayout* layout, QWidget* widget) {
    if (!layout || !widget || layout->indexOf(widget) >= 0) return;
    QWidget* parent = widget->parentWidget();
    auto* box = qobject_cast<QBoxLayout*>(layout);
    if (!box || !parent) {
        layout->addWidget(widget);
        return;
    }
    // Before the first laid-out sibling that comes after this widget among the children.
    const QObjectList& kids = parent->children();
    // With children A, B, C and only A and C laid out, B has index 1; C is the first item with a
    // higher index, so B goes in at position 1.
    const qsizetype mine = kids.indexOf(widget);
    for (int i = 0; i < box->count(); ++i) {
        QWidget* other = box->itemAt(i)->widget();
        if (other && kids.indexOf(other) > mine) {
            box->insertWidget(i, widget);
            return;
        }
    }
    box->addWidget(widget);
}

void InstallLayout(QWidget* widget, QLayout* layout) {
    // Without a parent this only marks the layout as not laid out, so that handing it over posts
    // nothing; showing the widget lays it out.
    if (!widget->isVisible() && !layout->parent()) layout->invalidate();
    // The widget owns the layout from here on.
    widget->setLayout(layout);
}

}  // namespace detail
}  // namespace ui
