#pragma once
// What every recycled list adapter of the app shares: its models (`Data`, one per position), the
// map from a row's root to its holder, holders made from the row template with this adapter as
// the size-changes handler of their expand-on-click rows, and the expanded state and height kept
// in the models. A driver that empties Data leaves the list without rows until it resets the list
// to the new models.
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/Log.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RecycledList.h"

template <class THolder, class TModel>
class ExpandableListAdapter : public ui::RecycledListAdapter<THolder>, public ui::ISizeChangesHandler {
public:
    std::vector<TModel> Data;
    std::map<Object*, THolder*> _MapRootToViewsHolder;  // only grows, as holders do

    void Awake() override {
        ui::RecycledListAdapter<THolder>::Awake();
        Data.clear();
    }

    // The number of rows: what a driver reads to tell an empty list (the content's children are
    // the pooled rows, shown or not).
    int RowCount() const { return this->RowsShown(); }

    bool HandleSizeChangeRequest(Object* rt, float newSize) override {
        THolder* h = HolderOf(rt);
        if (!h || !h->layoutElement) return false;
        ui::SetPreferredHeight(h->layoutElement, int(std::lround(newSize)));
        return true;
    }

    void OnExpandedStateChanged(Object* rt, bool expanded) override {
        THolder* h = HolderOf(rt);
        if (!h || h->ItemIndex < 0 || h->ItemIndex >= int(Data.size())) return;
        Data[size_t(h->ItemIndex)].expanded = expanded;
    }

protected:
    // The row template for a new holder at `itemIndex`.
    virtual const Template& RowTemplate(int itemIndex) = 0;

    std::unique_ptr<THolder> CreateViewsHolder(int itemIndex) override {
        auto holder = std::make_unique<THolder>();
        holder->Init(RowTemplate(itemIndex), *this->gameObject(), itemIndex, true, true);
        Object* r = holder->root.get();
        if (!r) return nullptr;
        if (ui::ExpandCollapseOnClick* e = holder->expandCollapseComponent.get()) e->SetSizeChangesHandler(this);
        _MapRootToViewsHolder[r] = holder.get();
        return holder;
    }

    void UpdateViewsHolder(THolder& holder) override {
        if (holder.ItemIndex < 0 || holder.ItemIndex >= int(Data.size())) {
            // No model at this position (the models were emptied): never bound, not shown.
            if (Object* r = holder.root.get()) r->SetActive(false);
            return;
        }
        holder.UpdateViews(Data[size_t(holder.ItemIndex)]);
    }

    int BindableCount() const override { return int(Data.size()); }

    // Rebuild step shared by the adapters: a count above what the owner holds is cut there.
    int CheckedCount(int listCount, size_t available) const {
        if (listCount < 0) listCount = 0;
        if (size_t(listCount) > available) {
            Log(this->gameObject()->name() + ": asked for " + std::to_string(listCount) + " rows, the list has " +
                std::to_string(available));
            listCount = int(available);
        }
        return listCount;
    }

    // The list shows every model: a reset to Data's count.
    void ResetToData() { this->ResetItems(int(Data.size()), false); }

private:
    THolder* HolderOf(Object* rt) const {
        const auto it = _MapRootToViewsHolder.find(rt);
        return it == _MapRootToViewsHolder.end() ? nullptr : it->second;
    }
};
