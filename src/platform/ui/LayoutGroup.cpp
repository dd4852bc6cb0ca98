#include "platform/ui/LayoutGroup.h"

#include <algorithm>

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
    allDirty_ = true;
    invalidate();
}

void GroupBoxLayout::SetChildForceExpand(bool width, bool height) {
    expandWidth_ = width;
    expandHeight_ = height;
    allDirty_ = true;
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

    const Qt::Alignment itemAlignment = expandCross ? Qt::Alignment() : (childAlignment_ & crossMask);
    if (allDirty_ || direction() != seenDirection_ || !ApplyToChange(itemAlignment)) ApplyAll(itemAlignment);
    // Packing along the main axis is the whole layout's alignment: unless children expand, they
    // keep their size and sit together at the aligned end. A child given a stretch factor (or an
    // Expanding size policy) still takes the room that is left.
    QLayout::setAlignment(expandMain ? Qt::Alignment() : (childAlignment_ & mainMask));
    applying_ = false;
}

void GroupBoxLayout::ApplyAll(Qt::Alignment itemAlignment) {
    ApplyIgnoreLayout(this);
    seen_.clear();
    seen_.reserve(static_cast<size_t>(count()));
    for (int i = 0; i < count(); ++i) {
        QLayoutItem* item = itemAt(i);
        seen_.push_back(item);
        if (item->widget()) item->setAlignment(itemAlignment);
    }
    allDirty_ = false;
    seenDirection_ = direction();
}

void GroupBoxLayout::ApplyTo(int index, Qt::Alignment itemAlignment) {
    QLayoutItem* item = itemAt(index);
    if (QWidget* w = item->widget()) {
        if (IsStandIn(item) != IgnoresLayout(w)) {
            ReplaceItem(this, index);
            item = itemAt(index);
        }
        item->setAlignment(itemAlignment);
    }
    seen_[static_cast<size_t>(index)] = item;
}

// One item more or less than the rules saw: the first difference from either end is it.
// False when the items differ otherwise; the caller then applies the rules to all.
bool GroupBoxLayout::ApplyToChange(Qt::Alignment itemAlignment) {
    const size_t now = static_cast<size_t>(count());
    const size_t before = seen_.size();
    if (now == before) return true;
    if (now + 1 != before && now != before + 1) return false;
    const size_t shorter = std::min(now, before);
    // From both ends at once: an item added or taken near either end is found at once.
    size_t at = shorter;
    for (size_t k = 0; k < shorter; ++k) {
        if (itemAt(static_cast<int>(k)) != seen_[k]) {
            at = k;
            break;
        }
        const size_t back = shorter - 1 - k;
        const size_t nowBack = now - 1 - k, beforeBack = before - 1 - k;
        if (itemAt(static_cast<int>(nowBack)) != seen_[beforeBack]) {
            at = back + 1;
            break;
        }
    }
    if (now > before) {
        seen_.insert(seen_.begin() + static_cast<long>(at), itemAt(static_cast<int>(at)));
        ApplyTo(static_cast<int>(at), itemAlignment);
    } else {
        seen_.erase(seen_.begin() + static_cast<long>(at));
    }
    return true;
}

}  // namespace detail

LayoutGroup::LayoutGroup(QBoxLayout::Direction direction, QWidget* parent)
    : Panel(parent), layout_(InstallLayout(this, new detail::GroupBoxLayout(direction))) {}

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
