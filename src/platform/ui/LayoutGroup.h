#pragma once
#include <QBoxLayout>
#include <vector>

#include "platform/ui/Panel.h"

namespace ui {

// Inner margins in the engine's order: left, right, top, bottom.
struct Padding {
    int left = 0, right = 0, top = 0, bottom = 0;
    static constexpr Padding All(int p) { return {p, p, p, p}; }
    constexpr bool operator==(const Padding&) const = default;
};

namespace detail {

// The box layout of the layout groups. Children arrive by addWidget/insertWidget (the runtime
// inserts them in sibling order); every change gives the group's rules to the item it added, so
// a child gets them however it was added, and a change of the rules themselves (alignment,
// expansion, direction, a child's ignore-layout flag) re-applies them to all items. Hidden
// children and children that ignore layout take no place.
class GroupBoxLayout final : public QBoxLayout {
    Q_OBJECT
public:
    explicit GroupBoxLayout(Direction direction, QWidget* parent = nullptr);

    void SetChildAlignment(Qt::Alignment alignment);
    Qt::Alignment ChildAlignment() const { return childAlignment_; }
    void SetChildForceExpand(bool width, bool height);
    bool ForceExpandWidth() const { return expandWidth_; }
    bool ForceExpandHeight() const { return expandHeight_; }

    void invalidate() override;
    // A child's ignore-layout flag changed: the next change re-applies the rules to all items.
    void ChildIgnoreChanged() { allDirty_ = true; }

private:
    void ApplyRules();
    void ApplyAll(Qt::Alignment itemAlignment);
    void ApplyTo(int index, Qt::Alignment itemAlignment);
    bool ApplyToChange(Qt::Alignment itemAlignment);

    // The items as the rules last saw them, in order: a change of one item (each insert or
    // take invalidates) is found from the nearer end, without a walk over a long list.
    std::vector<QLayoutItem*> seen_;
    bool allDirty_ = true;
    Direction seenDirection_ = TopToBottom;
    Qt::Alignment childAlignment_ = Qt::AlignLeft | Qt::AlignTop;
    bool expandWidth_ = true;
    bool expandHeight_ = false;
    bool applying_ = false;
};

}  // namespace detail

// A panel that lays its children out in a row or a column, like the engine's horizontal and
// vertical layout groups: padding, spacing, child alignment and whether children are stretched
// (force expand) along each axis. Defaults: children fill the cross axis and keep their own
// size along the main axis, packed at the top left. BoxLayout()->setStretchFactor gives one
// child the room that is left.
class LayoutGroup : public Panel {
    Q_OBJECT
public:
    void SetPadding(const Padding& padding);
    Padding GetPadding() const;
    void SetSpacing(int spacing);
    int Spacing() const;
    void SetChildAlignment(Qt::Alignment alignment) { layout_->SetChildAlignment(alignment); }
    Qt::Alignment ChildAlignment() const { return layout_->ChildAlignment(); }
    void SetChildForceExpand(bool width, bool height) { layout_->SetChildForceExpand(width, height); }
    bool ChildForceExpandWidth() const { return layout_->ForceExpandWidth(); }
    bool ChildForceExpandHeight() const { return layout_->ForceExpandHeight(); }

    // For code that builds without the runtime: add a child at the end or at a position.
    void Add(QWidget* child);
    void Insert(int index, QWidget* child);

    QBoxLayout* BoxLayout() const { return layout_; }
    // The height the children need at this width (at the current width by default).
    int PreferredHeight(int width = -1) const;

protected:
    LayoutGroup(QBoxLayout::Direction direction, QWidget* parent);

private:
    detail::GroupBoxLayout* layout_;
};

}  // namespace ui
