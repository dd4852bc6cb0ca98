#pragma once
// A recycled vertical list: only the rows on screen exist. An adapter component on an object
// whose widget is a ui::ScrollView keeps a row count and a small pool of row holders; each
// holder owns one row made from a template under the scroll view's content and is bound to the
// model of whatever position it shows. Rows stack one under the other, each as high as the
// preferred height of its root widget (its layout element); the content is as high as the whole
// list, so the scroll bar covers every row, bound or not.
//
// Rows a list has never shown count as the default row height (the first row's preferred height
// unless set); once bound, a row's own height is kept until the next reset.
#include <map>
#include <memory>
#include <vector>

#include <QPointer>

#include "platform/runtime/Runtime.h"
#include "platform/ui/ScrollView.h"

namespace ui {

class Button;

// ---------------------------------------------------------------------------------------------
// One row of a list: its root object (the row's rectangle is the root's widget) and the position
// it shows now.
class ItemViewsHolder {
public:
    virtual ~ItemViewsHolder() = default;

    Ref<Object> root;
    int ItemIndex = -1;

    // Makes the row from the template under `content` for position `itemIndex`; with
    // `activateRootGameObject` the row is shown, with `callCollectViews` CollectViews runs.
    void Init(const Template& rowTemplate, Object& content, int itemIndex, bool activateRootGameObject = true,
              bool callCollectViews = true);

    // Once, after the row is made: the holder takes the parts of the row it fills.
    virtual void CollectViews() {}

    QWidget* rootWidget() const;
};

// ---------------------------------------------------------------------------------------------
// What an expand-on-click row reports to (its list adapter).
class ISizeChangesHandler {
public:
    virtual ~ISizeChangesHandler() = default;
    // A new height for the row whose root is `rt`; false stops the animation.
    virtual bool HandleSizeChangeRequest(Object* rt, float newSize) = 0;
    // The row whose root is `rt` finished expanding (true) or collapsing (false).
    virtual void OnExpandedStateChanged(Object* rt, bool expanded) = 0;
};

// A row that grows to `nonExpandedSize` × `expandFactor` when tapped and shrinks back on the
// next tap, animated over `animDuration` seconds of engine time. Taps come from the row's button
// (its root's widget when that is a ui::Button) or from code (OnClicked).
class ExpandCollapseOnClick : public Component {
public:
    bool expanded = false;
    // The collapsed height, given by each binding; a template that sets it below 0 makes a row
    // that never expands (taps are ignored, and bindings keep it so).
    float nonExpandedSize = 0;
    float expandFactor = 2;
    float animDuration = 0.2f;
    QPointer<Button> button;

    void SetSizeChangesHandler(ISizeChangesHandler* handler);
    ISizeChangesHandler* sizeChangesHandler() const;

    // A tap: ignored while animating or while nonExpandedSize is below 0.
    void OnClicked();
    bool IsAnimating() const { return animating_; }
    // Ends a running animation where it stands: no more reports, no state change.
    void StopAnimation() { animating_ = false; }
    // The height the row has in its current state.
    float CurrentSize() const { return expanded ? nonExpandedSize * expandFactor : nonExpandedSize; }

    void Awake() override;
    void Update() override;

private:
    void Step(bool finish);

    ISizeChangesHandler* handler_ = nullptr;
    Ref<Component> handlerOwner_;  // the handler's liveness, when it is a component
    bool hasHandler_ = false;
    bool animating_ = false;
    double startTime_ = 0;
    float from_ = 0, to_ = 0;
};

// ---------------------------------------------------------------------------------------------
// The part of the adapter that does not depend on the holder type.
class RecycledListBase : public Component {
public:
    // Row height for positions never bound; below 0 it is taken from the first row made.
    int defaultItemSize = -1;

    // Creation and start hooks: subclasses run these first.
    void Awake() override;
    void Start() override;
    // Per-frame work: brings rows in step with the scroll position, the viewport, row heights
    // and pending resets.
    void LateUpdate() override;
    void OnDestroy() override;

    // The list now has `count` rows; every row on screen is bound again (on this frame's
    // per-frame work, so that a series of resets binds each row once). With
    // `contentEndEdgeStationary` the distance to the end is kept, else the scroll offset.
    void ResetItems(int count, bool contentEndEdgeStationary = false);
    // `count` rows are inserted before position `index`; rows from there on are bound again.
    void InsertItems(int index, int count, bool contentEndEdgeStationary = false);
    // `count` rows from position `index` on are removed; rows after them show other positions
    // now and are bound again. With `contentEndEdgeStationary` the distance to the end is kept.
    void RemoveItems(int index, int count, bool contentEndEdgeStationary = false);
    // Binds every row on screen again.
    void Refresh();

    // Scrolls over `duration` seconds of engine time until row `index` stands with the point at
    // `normalizedPositionOfItemPivotToUse` of its height (0 top, 1 bottom) at
    // `normalizedOffsetFromViewportStart` of the viewport's height, as far as the content lets
    // it. A running scroll is kept (false is returned) unless `overrideCurrentScrollingAnimation`;
    // a position outside the list is refused (false) too.
    bool SmoothScrollTo(int index, float duration, float normalizedOffsetFromViewportStart = 0,
                        float normalizedPositionOfItemPivotToUse = 0, bool overrideCurrentScrollingAnimation = false);
    bool IsSmoothScrolling() const { return scrollAnim_.running; }
    void CancelSmoothScroll() { scrollAnim_.running = false; }
    // The scroll offset that puts row `index` where SmoothScrollTo would, clamped to the range.
    long long ScrollOffsetFor(int index, float normalizedOffsetFromViewportStart, float normalizedPositionOfItemPivotToUse) const;
    // Pixels the content is scrolled from its top.
    int CurrentScrollOffset() const { return ScrollOffset(); }
    // Does the pending work now instead of at the frame's end.
    void UpdateNow();

    int GetItemsCount() const { return count_; }
    // The rows the list shows: the count, less positions without a model.
    int RowsShown() const;
    ScrollView* scrollView() const { return scroll_; }
    // The holders that show a position now, by position.
    std::vector<ItemViewsHolder*> VisibleHolders() const;
    ItemViewsHolder* HolderOfPosition(int index) const;
    // Every holder made so far (the pool only grows).
    size_t HolderCount() const { return holders_.size(); }

    // Pixels from the content's top to the top of row `index`, and a row's height.
    long long ItemOffset(int index) const;
    int ItemSize(int index) const;
    long long ContentSize() const;

    // Counters for tests and benchmarks.
    struct Stats {
        long binds = 0;
        long holdersMade = 0;
    };
    const Stats& stats() const { return stats_; }

protected:
    virtual std::unique_ptr<ItemViewsHolder> MakeHolder(int itemIndex) = 0;
    virtual void BindHolder(ItemViewsHolder& holder) = 0;
    // Positions from here on have no model (a driver emptied the models without a reset): the
    // list shows no rows for them.
    virtual int BindableCount() const { return count_; }

private:
    struct Slot {
        ItemViewsHolder* holder = nullptr;
        bool stale = true;  // must be bound before it shows its position
    };

    void Layout();
    void LayoutPass();
    void StepSmoothScroll();
    void Park(ItemViewsHolder* holder);
    void HidePool();
    void Recycle(size_t slot);
    ItemViewsHolder* Acquire(int index);
    void Bind(Slot& slot);
    void StopRowAnimations();
    void RecordSize(int index, int size);
    void SetAllVisibleStale();
    int IndexAt(long long y) const;
    void ApplyContentSize();
    void RebuildSums() const;
    int Spacing() const;
    int PaddingTop() const;
    int PaddingBottom() const;
    int ScrollOffset() const;
    void SetScrollOffset(long long offset);

    QPointer<ScrollView> scroll_;
    int scrollListener_ = 0;
    int count_ = 0;
    std::vector<std::unique_ptr<ItemViewsHolder>> holders_;
    std::vector<Slot> visible_;  // ordered by ItemIndex
    std::vector<ItemViewsHolder*> pool_;
    std::map<int, int> sizeDelta_;  // position -> its height minus the default height
    mutable std::vector<std::pair<int, long long>> sums_;  // position -> deltas up to and with it
    mutable bool sumsDirty_ = false;
    bool laying_ = false;
    bool again_ = false;
    bool toldNoRow_ = false;
    long long pendingEndDistance_ = -1;
    struct ScrollAnimation {
        bool running = false;
        int index = 0;
        double start = 0;
        float duration = 0, offset = 0, pivot = 0;
        long long from = 0;
    } scrollAnim_;
    Stats stats_;
};

// The adapter over a holder type: subclasses make and bind holders of that type.
template <class THolder>
class RecycledListAdapter : public RecycledListBase {
public:
    using Holder = THolder;

    THolder* GetItemViewsHolderIfVisible(int index) const { return static_cast<THolder*>(HolderOfPosition(index)); }

protected:
    // A new holder for position `itemIndex`, made from the row template (Init) with its views
    // collected. The base keeps it.
    virtual std::unique_ptr<THolder> CreateViewsHolder(int itemIndex) = 0;
    // Binds the holder to the model at its ItemIndex.
    virtual void UpdateViewsHolder(THolder& holder) = 0;

private:
    std::unique_ptr<ItemViewsHolder> MakeHolder(int itemIndex) final { return CreateViewsHolder(itemIndex); }
    void BindHolder(ItemViewsHolder& holder) final { UpdateViewsHolder(static_cast<THolder&>(holder)); }
};

}  // namespace ui
