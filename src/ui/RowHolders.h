#pragma once
// Row holders of the recycled lists: each owns one row made from its list's template and writes
// a model into the row's component whenever the list binds it to a position. Every list uses the
// expandable holders; the holders over the plain models exist beside them. The holders bound to
// one subsystem's row live in that subsystem; these are the pieces they share.
#include <QPointer>

#include "platform/ui/RecycledList.h"
#include "ui/RowModels.h"

// The row's layout element (its root widget) and the component on the root, taken once.
template <class T, class Card>
class ClientViewsHolder : public ui::ItemViewsHolder {
public:
    using Model = T;

    QPointer<QWidget> layoutElement;  // its preferred height is the row's height in the list

    void CollectViews() override {
        ui::ItemViewsHolder::CollectViews();
        layoutElement = rootWidget();
        Object* r = root.get();
        card_ = r ? r->GetComponent<Card>() : nullptr;
    }
    virtual void UpdateViews(const T& model) = 0;

    Card* card() const { return card_.get(); }

protected:
    Ref<Card> card_;
};

// Writes a row's expanded state and its height into the row; the height is set at every binding,
// so a row bound after an expanded one is not left tall. A row whose template never expands stays
// collapsed at the model's height.
void ApplyExpandState(ui::ExpandCollapseOnClick* expander, QWidget* layoutElement, bool expanded,
                      float nonExpandedSize);

// The expandable holder over a generic one: the row's expand-on-click component gets the
// model's state at every binding.
template <class Generic>
class ExpandableClientViewsHolder : public Generic {
public:
    using Model = typename Generic::Model;

    Ref<ui::ExpandCollapseOnClick> expandCollapseComponent;

    void CollectViews() override {
        Generic::CollectViews();
        Object* r = this->root.get();
        expandCollapseComponent = r ? r->template GetComponent<ui::ExpandCollapseOnClick>() : nullptr;
    }
    void UpdateViews(const Model& model) override {
        Generic::UpdateViews(model);
        ApplyExpandState(expandCollapseComponent.get(), this->layoutElement, model.expanded, model.nonExpandedSize);
    }
};
