/*
 * Shows a long list with row widgets for just the part on screen. Heights are kept as one default
 * plus a sparse map of differences, from which offsets, the content's height and the position at a
 * scroll offset are computed without touching widgets. Inserts, removals and resets update the
 * count, heights and stale marks; the next Layout(), run each LateUpdate and on scrolling, parks
 * rows that left the screen, takes or makes others, binds the stale ones and places them. A row's
 * expander animates its height by asking a handler at each step.
 */
#include "platform/ui/RecycledList.h"

#include <algorithm>
#include <cmath>

#include <QScrollBar>

#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutElement.h"

namespace ui {
namespace {

// Qt widgets are at most this high; a longer list is cut there.
constexpr long long kMaxContentHeight = QWIDGETSIZE_MAX;

// A layout element's height wins over the size hint. No widget gives -1, which RecordSize()
// ignores.
int RowHeightOf(const QWidget* w) {
    if (!w) return -1;
    const int preferred = PreferredHeight(w);
    return preferred >= 0 ? preferred : w->sizeHint().height();
}

// Null when the holder is null, its row object is gone, or the row has no expander.
ExpandCollapseOnClick* ExpanderOf(const ItemViewsHolder* h) {
    Object* root = h ? h->root.get() : nullptr;
    return root ? root->GetComponent<ExpandCollapseOnClick>() : nullptr;
}

}  // namespace

// ---- ItemViewsHolder --------------------------------------------------------------------------

void ItemViewsHolder::Init(const Template& rowTemplate, Object& content, int itemIndex, bool activateRootGameObject,
                           bool callCollectViews) {
    ItemIndex = itemIndex;
    root = content.engine().Instantiate(rowTemplate, content);
    Object* made = root.get();
    if (!made) {
        Log("Recycled list: the row template made no row");
        return;
    }
    // The row is activated before its views are collected, so CollectViews() runs on an active row
    // when both flags are set.
    if (activateRootGameObject) made->SetActive(true);
    if (callCollectViews) CollectViews();
}

QWidget* ItemViewsHolder::rootWidget() const {
    Object* r = root.get();
    return r ? r->widget() : nullptr;
}

// ---- ExpandCollapseOnClick --------------------------------------------------------------------

void ExpandCollapseOnClick::SetSizeChangesHandler(ISizeChangesHandler* handler) {
    // Null takes the handler away; Step() then asks nobody and still flips `expanded` at the end.
    handler_ = handler;
    hasHandler_ = handler != nullptr;
    handlerOwner_ = dynamic_cast<Component*>(handler);
}

ISizeChangesHandler* ExpandCollapseOnClick::sizeChangesHandler() const {
    if (!hasHandler_) return nullptr;
    // A handler that is a component is gone once it is destroyed.
    if (dynamic_cast<Component*>(handler_) && !handlerOwner_) return nullptr;
    return handler_;
}

void ExpandCollapseOnClick::Awake() {
    if (!button) button = gameObject()->widgetAs<Button>();
    if (!button) return;
    // The listener holds a Ref, not a bare pointer, so a click that comes after this component is
    // gone does nothing.
    Ref<ExpandCollapseOnClick> self(this);
    button->AddListener([self] {
        if (self) self->OnClicked();
    });
}

void ExpandCollapseOnClick::OnClicked() {
    // Clicks during an animation are dropped, and a negative collapsed size means the row has not
    // been given one yet, so there is nothing to scale.
    if (animating_ || nonExpandedSize < 0) return;
    from_ = CurrentSize();
    // With a collapsed size of 40 and a factor of 2, a click heads for 80, and the next one back
    // to 40.
    to_ = expanded ? nonExpandedSize : nonExpandedSize * expandFactor;
    startTime_ = engine().time();
    animating_ = true;
    if (animDuration <= 0) Step(true);
}

void ExpandCollapseOnClick::Update() {
    if (animating_) Step(false);
}

void ExpandCollapseOnClick::Step(bool finish) {
    const double t = finish ? 1.0 : std::clamp((engine().time() - startTime_) / double(animDuration), 0.0, 1.0);
    // From 40 to 80, a quarter of the time gives 0.0625 * 2.5 = 0.156, a height of 46.25; the
    // speed is zero at both ends.
    const double eased = t * t * (3 - 2 * t);  // smoothstep
    const float size = float(from_ + (to_ - from_) * eased);
    // The handler runs foreign code that can destroy this component, so `self` is tested before
    // any member is touched again.
    Ref<ExpandCollapseOnClick> self(this);
    ISizeChangesHandler* handler = sizeChangesHandler();
    // A refusal ends the animation where it stands and leaves `expanded` as it was.
    if (handler && !handler->HandleSizeChangeRequest(gameObject(), size)) {
        if (self) animating_ = false;
        return;
    }
    // The handler may have stopped this animation (a rebind) or destroyed the row.
    if (!self || !animating_) return;
    if (t < 1.0) return;
    animating_ = false;
    expanded = !expanded;
    // The handler is looked up again because the size request above may have replaced or destroyed
    // it.
    if ((handler = sizeChangesHandler())) handler->OnExpandedStateChanged(gameObject(), expanded);
}

// ---- RecycledListBase -------------------------------------------------------------------------

void RecycledListBase::Awake() {
    scroll_ = gameObject()->widgetAs<ScrollView>();
    if (!scroll_) {
        Log("Recycled list: " + gameObject()->name() + " has no scroll view");
        return;
    }
    Ref<RecycledListBase> self(this);
    // Scrolling lays out at once instead of waiting for LateUpdate, so rows are there as soon as
    // the offset moves.
    scrollListener_ = scroll_->AddListener([self](QPointF) {
        if (self && self->isActiveAndEnabled()) self->Layout();
    });
}

void RecycledListBase::Start() {}

void RecycledListBase::LateUpdate() {
    // Layout first: it applies a pending end distance and records new heights, so the scroll step
    // measures its target from current sizes.
    Layout();
    StepSmoothScroll();
}

void RecycledListBase::OnDestroy() {
    if (scroll_ && scrollListener_) scroll_->onValueChanged.RemoveListener(scrollListener_);
    scrollListener_ = 0;
}

void RecycledListBase::ResetItems(int count, bool contentEndEdgeStationary) {
    StopRowAnimations();
    if (contentEndEdgeStationary && scroll_)
        pendingEndDistance_ = std::max(0LL, ContentSize() - scroll_->ViewportHeight() - ScrollOffset());
    // The end distance above must be taken before the count and heights change. Content 1000,
    // viewport 300 and offset 600 leave 100 below the viewport; if the content grows to 1500,
    // LayoutPass() scrolls to 1500 - 300 - 100 = 1100.
    count_ = std::max(0, count);
    sizeDelta_.clear();
    sumsDirty_ = true;
    SetAllVisibleStale();
}

void RecycledListBase::InsertItems(int index, int count, bool contentEndEdgeStationary) {
    if (count <= 0) return;
    StopRowAnimations();
    index = std::clamp(index, 0, count_);
    if (contentEndEdgeStationary && scroll_)
        pendingEndDistance_ = std::max(0LL, ContentSize() - scroll_->ViewportHeight() - ScrollOffset());
    count_ += count;
    std::map<int, int> shifted;
    // Inserting 2 at position 3 moves a difference stored for 5 to 7 and leaves one for 2 alone.
    // The new positions have no entry, so they count as the default height until bound.
    for (const auto& [at, delta] : sizeDelta_) shifted[at >= index ? at + count : at] = delta;
    sizeDelta_ = std::move(shifted);
    sumsDirty_ = true;
    // Rows from the insertion point show other positions now (and other numbers).
    for (Slot& s : visible_) {
        // Shifting all later rows by the same amount keeps visible_ sorted by position; the next
        // layout fills the gap.
        if (s.holder->ItemIndex < index) continue;
        s.holder->ItemIndex += count;
        s.stale = true;
    }
}

void RecycledListBase::RemoveItems(int index, int count, bool contentEndEdgeStationary) {
    if (index < 0 || index >= count_) return;
    // A range reaching past the end is cut to what is there, while a start outside the list is
    // ignored altogether.
    count = std::min(count, count_ - index);
    if (count <= 0) return;
    StopRowAnimations();
    if (contentEndEdgeStationary && scroll_)
        pendingEndDistance_ = std::max(0LL, ContentSize() - scroll_->ViewportHeight() - ScrollOffset());
    count_ -= count;
    std::map<int, int> shifted;
    // Removing 2 at position 3 drops the differences of 3 and 4 and moves that of 5 to 3.
    for (const auto& [at, delta] : sizeDelta_) {
        if (at < index) shifted[at] = delta;
        else if (at >= index + count) shifted[at - count] = delta;
    }
    sizeDelta_ = std::move(shifted);
    sumsDirty_ = true;
    // Rows of removed positions go back to the pool; the ones after them move up (and are
    // numbered anew).
    for (size_t s = visible_.size(); s-- > 0;) {
        ItemViewsHolder* h = visible_[s].holder;
        if (h->ItemIndex < index) continue;
        if (h->ItemIndex < index + count) {
            Recycle(s);
            continue;
        }
        h->ItemIndex -= count;
        visible_[s].stale = true;
    }
    if (scrollAnim_.running && scrollAnim_.index >= count_) scrollAnim_.running = false;
}

// Gives the offset that puts a chosen point of the row at a chosen point of the viewport. A row at
// 1000, 100 high, with pivot 0.5 and viewport offset 0.5 of 400 gives 1000 + 50 - 200 = 850. The
// result is held between 0 and the furthest offset the content allows.
long long RecycledListBase::ScrollOffsetFor(int index, float normalizedOffsetFromViewportStart,
                                            float normalizedPositionOfItemPivotToUse) const {
    if (!scroll_ || count_ == 0) return 0;
    index = std::clamp(index, 0, count_ - 1);
    const double at = double(ItemOffset(index)) + normalizedPositionOfItemPivotToUse * ItemSize(index) -
                      normalizedOffsetFromViewportStart * scroll_->ViewportHeight();
    const long long most = std::max(0LL, ContentSize() - scroll_->ViewportHeight());
    return std::clamp<long long>(std::llround(at), 0, most);
}

// False means nothing was started: no scroll view, a position outside the list, or a running
// animation the caller did not want to replace.
bool RecycledListBase::SmoothScrollTo(int index, float duration, float normalizedOffsetFromViewportStart,
                                      float normalizedPositionOfItemPivotToUse, bool overrideCurrentScrollingAnimation) {
    if (!scroll_ || index < 0 || index >= count_) return false;
    if (scrollAnim_.running && !overrideCurrentScrollingAnimation) return false;
    scrollAnim_ = ScrollAnimation{.running = true,
                                  .index = index,
                                  .start = engine().time(),
                                  .duration = duration,
                                  .offset = normalizedOffsetFromViewportStart,
                                  .pivot = normalizedPositionOfItemPivotToUse,
                                  .from = ScrollOffset()};
    // Without a duration the single step runs at t = 1, so the list has jumped before this
    // returns.
    if (duration <= 0) StepSmoothScroll();
    return true;
}

void RecycledListBase::StepSmoothScroll() {
    if (!scrollAnim_.running || !scroll_) return;
    const double t = scrollAnim_.duration <= 0
                         ? 1.0
                         : std::clamp((engine().time() - scrollAnim_.start) / double(scrollAnim_.duration), 0.0, 1.0);
    const double eased = t * t * (3 - 2 * t);
    // The target is measured again each step: rows bound on the way may change their height.
    const long long target = ScrollOffsetFor(scrollAnim_.index, scrollAnim_.offset, scrollAnim_.pivot);
    // The scroll bar's range follows the content's height and SetScrollOffset() clamps to that
    // range, so the height is set first.
    ApplyContentSize();
    SetScrollOffset(std::llround(double(scrollAnim_.from) + double(target - scrollAnim_.from) * eased));
    if (t >= 1.0) scrollAnim_.running = false;
    Layout();
}

void RecycledListBase::Refresh() {
    // Rows are only marked here; they are bound again in the next layout, so several refreshes in
    // a frame cost one bind per row.
    SetAllVisibleStale();
}

void RecycledListBase::UpdateNow() { Layout(); }

std::vector<ItemViewsHolder*> RecycledListBase::VisibleHolders() const {
    std::vector<ItemViewsHolder*> out;
    out.reserve(visible_.size());
    for (const Slot& s : visible_) out.push_back(s.holder);
    return out;
}

ItemViewsHolder* RecycledListBase::HolderOfPosition(int index) const {
    // The binary search relies on visible_ being in position order. A position without a row at
    // the moment gives null.
    const auto it = std::lower_bound(visible_.begin(), visible_.end(), index,
                                     [](const Slot& s, int i) { return s.holder->ItemIndex < i; });
    return it != visible_.end() && it->holder->ItemIndex == index ? it->holder : nullptr;
}

// ---- sizes ------------------------------------------------------------------------------------

int RecycledListBase::Spacing() const { return scroll_ ? scroll_->Content()->Spacing() : 0; }
int RecycledListBase::PaddingTop() const { return scroll_ ? scroll_->Content()->GetPadding().top : 0; }
int RecycledListBase::PaddingBottom() const { return scroll_ ? scroll_->Content()->GetPadding().bottom : 0; }

int RecycledListBase::ItemSize(int index) const {
    // The default is negative until a first row has been measured, and counts as 0 till then.
    const int base = std::max(0, defaultItemSize);
    const auto it = sizeDelta_.find(index);
    return it == sizeDelta_.end() ? base : base + it->second;
}

// Turns the differences into running totals: {2: +30, 5: -10} becomes (2, 30), (5, 20). Only
// rebuilt after a change, so lookups between changes cost a binary search.
void RecycledListBase::RebuildSums() const {
    if (!sumsDirty_) return;
    sums_.clear();
    sums_.reserve(sizeDelta_.size());
    long long running = 0;
    for (const auto& [at, delta] : sizeDelta_) {
        running += delta;
        sums_.emplace_back(at, running);
    }
    sumsDirty_ = false;
}

long long RecycledListBase::ItemOffset(int index) const {
    RebuildSums();
    const long long step = std::max(0, defaultItemSize) + Spacing();
    long long before = 0;
    // Finds the first entry at or after `index`, so the row's own difference is left out. With
    // default 50, spacing 10, top padding 5 and the totals (2, 30), (5, 20), position 5 starts at
    // 5 + 300 + 30 = 335 and position 6 at 5 + 360 + 20 = 385.
    const auto it = std::lower_bound(sums_.begin(), sums_.end(), index,
                                     [](const std::pair<int, long long>& e, int i) { return e.first < i; });
    if (it != sums_.begin()) before = std::prev(it)->second;
    return PaddingTop() + index * step + before;
}

// The derived list may have fewer models than count_ for a while; only positions that can be bound
// take up room.
int RecycledListBase::RowsShown() const { return std::clamp(BindableCount(), 0, count_); }

long long RecycledListBase::ContentSize() const {
    const int rows = RowsShown();
    // Returned early, since the spacing term below counts rows - 1 gaps and would subtract one for
    // an empty list.
    if (rows == 0) return PaddingTop() + PaddingBottom();
    RebuildSums();
    // Deltas of positions past the rows shown do not count.
    const auto end = std::lower_bound(sums_.begin(), sums_.end(), rows,
                                      [](const std::pair<int, long long>& e, int i) { return e.first < i; });
    const long long deltas = end == sums_.begin() ? 0 : std::prev(end)->second;
    return PaddingTop() + (long long)rows * std::max(0, defaultItemSize) + (long long)(rows - 1) * Spacing() + deltas +
           PaddingBottom();
}

// The last position that starts at or above `y`; the spacing below a row belongs to that row, and
// a `y` above the first row gives 0. Needs offsets that do not decrease with the position.
int RecycledListBase::IndexAt(long long y) const {
    int lo = 0, hi = RowsShown() - 1;
    while (lo < hi) {
        // Rounded up, because `lo = mid` would never advance with lo = 0, hi = 1 and mid = 0.
        const int mid = lo + (hi - lo + 1) / 2;
        if (ItemOffset(mid) <= y) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

// Stores just the heights that differ from the default: 80 against 50 is kept as +30, and a return
// to 50 erases the entry. An unchanged height leaves the sums valid, so a layout in which nothing
// was resized does not rebuild them.
void RecycledListBase::RecordSize(int index, int size) {
    if (size < 0) return;
    const int delta = size - std::max(0, defaultItemSize);
    const auto it = sizeDelta_.find(index);
    if (delta == 0) {
        if (it == sizeDelta_.end()) return;
        sizeDelta_.erase(it);
    } else {
        if (it != sizeDelta_.end() && it->second == delta) return;
        sizeDelta_[index] = delta;
    }
    sumsDirty_ = true;
}

// ---- rows -------------------------------------------------------------------------------------

void RecycledListBase::SetAllVisibleStale() {
    for (Slot& s : visible_) s.stale = true;
}

// Goes through every holder made, on screen or pooled, so no animation goes on resizing a row
// whose position is about to mean another item.
void RecycledListBase::StopRowAnimations() {
    for (const auto& h : holders_)
        if (ExpandCollapseOnClick* e = ExpanderOf(h.get())) e->StopAnimation();
}

void RecycledListBase::Park(ItemViewsHolder* h) {
    if (ExpandCollapseOnClick* e = ExpanderOf(h)) e->StopAnimation();
    // Hidden at the end of the pass unless it is taken again for another position by then.
    pool_.push_back(h);
}

// Runs after the rows are placed, so one parked and taken again in the same pass is not hidden and
// shown for nothing.
void RecycledListBase::HidePool() {
    for (ItemViewsHolder* h : pool_)
        if (Object* r = h->root.get(); r && r->activeSelf()) r->SetActive(false);
}

// Shifts the later slots down, so loops that call this go from the back.
void RecycledListBase::Recycle(size_t slot) {
    Park(visible_[slot].holder);
    visible_.erase(visible_.begin() + long(slot));
}

// Takes a pooled row before making one. A pooled row still shows its former item, so the caller
// must mark the slot stale. Null when no row could be made.
ItemViewsHolder* RecycledListBase::Acquire(int index) {
    if (!pool_.empty()) {
        ItemViewsHolder* h = pool_.back();
        pool_.pop_back();
        h->ItemIndex = index;
        return h;
    }
    std::unique_ptr<ItemViewsHolder> made = MakeHolder(index);
    if (!made || !made->rootWidget()) {
        // Said once: the list asks again every frame.
        if (!toldNoRow_) Log("Recycled list: " + gameObject()->name() + " got no row for position " + std::to_string(index));
        toldNoRow_ = true;
        return nullptr;
    }
    ++stats_.holdersMade;
    made->ItemIndex = index;
    QWidget* w = made->rootWidget();
    // LayoutPass() sets the row's geometry itself; the content's own layout must not place it too.
    SetIgnoreLayout(w, true);
    // The first row made sets the default for the whole list, at least 1 so that positions
    // advance.
    if (defaultItemSize < 0) defaultItemSize = std::max(1, RowHeightOf(w));
    // holders_ owns each holder for good; visible_ and pool_ hold plain pointers, which stay valid
    // when this vector grows.
    holders_.push_back(std::move(made));
    return holders_.back().get();
}

void RecycledListBase::Bind(Slot& slot) {
    ItemViewsHolder& h = *slot.holder;
    Object* r = h.root.get();
    if (!r) return;
    // A driver may have hidden the row; a bound row is shown.
    r->SetActive(true);
    // Stopped before binding, so an animation begun for the former item cannot change the new
    // one's height.
    if (ExpandCollapseOnClick* e = r->GetComponent<ExpandCollapseOnClick>()) e->StopAnimation();
    BindHolder(h);
    ++stats_.binds;
    slot.stale = false;
}

void RecycledListBase::Layout() {
    // Moving the scroll bar or binding a row can call back into Layout(). Such a call just asks
    // for another pass, since visible_ is being rebuilt. Four passes at most, so rows that change
    // something on every bind cannot loop forever.
    if (laying_) {
        again_ = true;
        return;
    }
    laying_ = true;
    for (int pass = 0; pass < 4; ++pass) {
        again_ = false;
        LayoutPass();
        if (!again_) break;
    }
    laying_ = false;
}

void RecycledListBase::ApplyContentSize() {
    LayoutGroup* content = scroll_->Content();
    long long total = ContentSize();
    if (total > kMaxContentHeight) {
        static bool told = false;
        if (!told) Log("Recycled list: the list is higher than a widget can be; its end is cut");
        told = true;
        total = kMaxContentHeight;
    }
    const int height = int(total);
    if (content->minimumHeight() != height) content->setMinimumHeight(height);
    // The content fills at least the viewport: a list 120 high in a viewport of 400 is sized to
    // 400 while its minimum stays 120.
    const int shown = std::max(height, scroll_->ViewportHeight());
    if (content->height() != shown) content->resize(content->width(), shown);
}

int RecycledListBase::ScrollOffset() const { return scroll_ ? scroll_->verticalScrollBar()->value() : 0; }

void RecycledListBase::SetScrollOffset(long long offset) {
    QScrollBar* bar = scroll_->verticalScrollBar();
    // Clamped while still 64 bits wide, so a long list's offset does not overflow the int.
    bar->setValue(int(std::clamp<long long>(offset, bar->minimum(), bar->maximum())));
}

void RecycledListBase::LayoutPass() {
    if (!scroll_) return;
    // The first row made tells the default height the positions are counted in.
    if (defaultItemSize < 0 && count_ > 0 && holders_.empty())
        if (ItemViewsHolder* h = Acquire(0)) Park(h);

    const int vh = scroll_->ViewportHeight();
    ApplyContentSize();
    if (pendingEndDistance_ >= 0) {
        // Done after the content has its new height, or the bar's old range would cut the offset,
        // and before `top` is read.
        SetScrollOffset(ContentSize() - vh - pendingEndDistance_);
        pendingEndDistance_ = -1;
    }
    const long long top = ScrollOffset();
    const long long bottom = top + vh;

    // Positions without a model (a driver emptied the models) have no rows.
    const int rows = RowsShown();
    // Rows outside the part on screen go back to the pool first, so a jump of a whole screen
    // reuses them.
    const int first = rows > 0 ? IndexAt(top) : 0;
    // bottom - 1 is the last pixel row on screen; the max keeps it from falling above `top` when
    // the viewport has no height. A guess, because rows not bound yet count with the default
    // height.
    const int guessLast = rows > 0 ? IndexAt(std::max(top, bottom - 1)) : -1;
    for (size_t s = visible_.size(); s-- > 0;) {
        const int at = visible_[s].holder->ItemIndex;
        if (at < first || at > guessLast || at >= rows || vh <= 0) Recycle(s);
    }

    const Padding pad = scroll_->Content()->GetPadding();
    const int width = std::max(0, scroll_->Content()->width() - pad.left - pad.right);
    const int spacing = Spacing();
    std::vector<Slot> shown;
    shown.reserve(visible_.size() + 2);
    size_t old = 0;
    long long pos = rows > 0 ? ItemOffset(first) : 0;
    int guard = vh + 2;  // rows are at least a pixel high, but never bind the whole list
    // Walks down from the first row on screen, merging with the old slots, which are in the same
    // order. Binding can change heights, so the end is found by the running `pos`, not by the
    // guess.
    for (int i = first; vh > 0 && i < rows && pos < bottom && guard-- > 0; ++i) {
        while (old < visible_.size() && visible_[old].holder->ItemIndex < i) {
            // A row that fell out between the guess and here: back to the pool.
            Park(visible_[old++].holder);
        }
        Slot slot;
        if (old < visible_.size() && visible_[old].holder->ItemIndex == i) {
            slot = visible_[old++];
        } else {
            slot.holder = Acquire(i);
            // Without a row the walk stops; the rows placed so far stay, and the old ones left
            // over are parked below.
            if (!slot.holder) break;
            slot.stale = true;
        }
        if (slot.stale) Bind(slot);
        // Bound or resized since (an expanding row): its layout element gives its height.
        RecordSize(i, RowHeightOf(slot.holder->rootWidget()));
        // Read after RecordSize(), so the height just measured places this row and pushes the next
        // one down.
        const int size = ItemSize(i);
        if (QWidget* w = slot.holder->rootWidget()) {
            const QRect want(pad.left, int(std::min(pos, kMaxContentHeight)), width, size);
            // An unchanged geometry is left alone, so a frame without changes moves no widgets.
            if (w->geometry() != want) w->setGeometry(want);
        }
        shown.push_back(slot);
        pos += size + spacing;
    }
    for (; old < visible_.size(); ++old) Park(visible_[old].holder);
    visible_ = std::move(shown);
    HidePool();
    // Heights found while binding change the content's height (and may move the scroll range).
    ApplyContentSize();
}

}  // namespace ui
