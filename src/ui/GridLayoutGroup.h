#pragma once
#include <vector>

#include <QBoxLayout>
#include <QPointer>

#include "platform/runtime/Runtime.h"
#include "platform/ui/LayoutGroup.h"
#include "ui/RectSize.h"

class GridLayoutGroup;

namespace ui::detail {
// The layout a grid component puts on its panel. It is a QBoxLayout only so that the runtime
// can insert children in sibling order; each time Qt lays the panel out it hands the pass to
// its component (while that is enabled) instead of applying box rules.
class GridPassLayout final : public QBoxLayout {
public:
    GridPassLayout(QWidget* panel, GridLayoutGroup* owner);

    void setGeometry(const QRect& rect) override;
    void invalidate() override;
    QSize sizeHint() const override { return hint_; }
    QSize minimumSize() const override { return {0, 0}; }
    QSize maximumSize() const override { return {QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX}; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return false; }

    // The children that take part in layout: shown, not ignoring layout, in order.
    std::vector<QWidget*> Participants() const;
    void SetHint(QSize hint) { hint_ = hint; }
    void Detach() { owner_ = nullptr; }

private:
    GridLayoutGroup* owner_;
    QSize hint_{0, 0};
    bool applying_ = false;
};
}  // namespace ui::detail

// How a grid picks its rows and columns.
enum class GridFitType { Uniform = 0, Width = 1, Height = 2, FixedRows = 3, FixedColumns = 4 };

// The common part of the grid layout groups: the group's inner margins, the children that take
// part in layout, and the hook into Qt's layout passes. The panel is the object's widget, which
// must have no layout of its own (a ui::Panel); the component gives it one when it wakes and
// takes in the children already there. A disabled grid does not run, and its children keep
// the places of the last pass.
class GridLayoutGroup : public Component {
public:
    using FitType = GridFitType;

    ui::Padding padding;  // left, right, top, bottom

    ~GridLayoutGroup() override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // The layout pass; Qt runs it on every layout rebuild of the panel while enabled, and
    // callers may run it directly.
    virtual void CalculateLayoutInputVertical() = 0;
    virtual void SetLayoutHorizontal() {}
    virtual void SetLayoutVertical() {}

    QWidget* Panel() const;
    const std::vector<QWidget*>& rectChildren() const { return rectChildren_; }
    int layoutPasses() const { return passes_; }  // passes run so far

protected:
    // Held by a pass from its first step: a resize that the pass itself causes (the panel's
    // new height) does not start another pass inside it.
    class PassScope {
    public:
        explicit PassScope(GridLayoutGroup& g) : g_(g), outer_(g.inPass_) { g_.inPass_ = true; }
        ~PassScope() { g_.inPass_ = outer_; }
        PassScope(const PassScope&) = delete;
        PassScope& operator=(const PassScope&) = delete;

    private:
        GridLayoutGroup& g_;
        bool outer_;
    };

    // Collects the children that take part in layout (the horizontal input step).
    void CalculateLayoutInputHorizontal();
    // Rows and columns for n children: the square root for the fitting types, then the one
    // not given from the other. Never divides by zero.
    static void FitRowsAndColumns(FitType fitType, int n, int& rows, int& columns, bool& fitX, bool& fitY);
    void SetContentHint(QSize size);

private:
    friend class ui::detail::GridPassLayout;
    void EnsureLayout();
    void RunPass();

    QPointer<ui::detail::GridPassLayout> layout_;
    std::vector<QWidget*> rectChildren_;
    bool inPass_ = false;
    bool dirty_ = false;
    bool warned_ = false;
    int passes_ = 0;
};
