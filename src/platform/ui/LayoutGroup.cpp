#include "platform/ui/LayoutGroup.h"

#include "platform/ui/LayoutElement.h"

namespace ui {
namespace detail {

GroupBoxLayout::GroupBoxLayout(Direction direction, QWidget* parent) : QBoxLayout(direction, parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    MarkHandlesIgnoreLayout(this);
    ApplyRules();
}

void GroupBoxLayout::SetChildAlignment(Qt::Alignment alignment) {
    childAlignment_ = alignment;
    invalidate();
}

void GroupBoxLayout::SetChildForceExpand(bool width, bool height) {
    expandWidth_ = width;
    expandHeight_ = height;
    invalidate();
}

void GroupBoxLayout::invalidate() {
    if (!applying_) ApplyRules();
    QBoxLayout::invalidate();
}

void GroupBoxLayout::ApplyRules() {
    applying_ = true;
    const bool vertical = direction() == TopToBottom || direction() == BottomToTop;
    const bool expandMain = vertical ? expandHeight_ : expandWidth_;
    const bool expandCross = vertical ? expandWidth_ : expandHeight_;
    const Qt::Alignment mainMask = vertical ? Qt::AlignVertical_Mask : Qt::AlignHorizontal_Mask;
    const Qt::Alignment crossMask = vertical ? Qt::AlignHorizontal_Mask : Qt::AlignVertical_Mask;

    ApplyIgnoreLayout(this);
    const Qt::Alignment itemAlignment = expandCross ? Qt::Alignment() : (childAlignment_ & crossMask);
    for (int i = 0; i < count(); ++i) {
        QLayoutItem* item = itemAt(i);
        if (!item->widget()) continue;
        item->setAlignment(itemAlignment);
    }
    // Packing along the main axis is the whole layout's alignment: unless children expand, they
    // keep their size and sit together at the aligned end. A child given a stretch factor (or an
    // Expanding size policy) still takes the room that is left.
    QLayout::setAlignment(expandMain ? Qt::Alignment() : (childAlignment_ & mainMask));
    applying_ = false;
}

}  // namespace detail

LayoutGroup::LayoutGroup(QBoxLayout::Direction direction, QWidget* parent)
    : Panel(parent), layout_(new detail::GroupBoxLayout(direction, this)) {}

void LayoutGroup::SetPadding(const Padding& p) { layout_->setContentsMargins(p.left, p.top, p.right, p.bottom); }

Padding LayoutGroup::GetPadding() const {
    const QMargins m = layout_->contentsMargins();
    return {m.left(), m.right(), m.top(), m.bottom()};
}

void LayoutGroup::SetSpacing(int spacing) { layout_->setSpacing(spacing < 0 ? 0 : spacing); }

int LayoutGroup::Spacing() const { return layout_->spacing(); }

void LayoutGroup::Add(QWidget* child) {
    if (!child) return;
    if (child->parentWidget() != this) child->setParent(this);
    layout_->addWidget(child);
    if (!child->isHidden() || !child->testAttribute(Qt::WA_WState_ExplicitShowHide)) child->show();
}

void LayoutGroup::Insert(int index, QWidget* child) {
    if (!child) return;
    if (child->parentWidget() != this) child->setParent(this);
    layout_->insertWidget(index, child);
    if (!child->isHidden() || !child->testAttribute(Qt::WA_WState_ExplicitShowHide)) child->show();
}

int LayoutGroup::PreferredHeight(int width) const {
    const int w = width > 0 ? width : this->width();
    if (layout_->hasHeightForWidth() && w > 0) return layout_->totalHeightForWidth(w);
    return layout_->totalSizeHint().height();
}

}  // namespace ui
