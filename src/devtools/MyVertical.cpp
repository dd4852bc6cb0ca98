/*
 * Feeds an expandable list from exampleLists by converting each source entry into a model in Data.
 * The base adapter is told of each change by index and count, so Data is always changed first and
 * the matching reset, insert or remove call follows.
 */
#include "devtools/MyVertical.h"

TesteCard::ExpandableTesteCard MyVertical::ModelOf(const ExampleList& source) {
    TesteCard::ExpandableTesteCard model;
    model.title = source.title;
    model.description = source.desc;
    model.urlLive = source.urlLive;
    model.isLive = source.isLive;
    return model;
}

void MyVertical::Start() {
    ExpandableListAdapter::Start();
    ChangeModelsAndReset();
}

std::unique_ptr<TesteCardExpandableClientViewsHolder> MyVertical::CreateViewsHolder(int itemIndex) {
    auto holder = ExpandableListAdapter::CreateViewsHolder(itemIndex);
    // The first holder supplies the layout element if none was set; later holders leave it alone.
    if (holder && !_PrefabLayoutElement) _PrefabLayoutElement = holder->layoutElement;
    return holder;
}

void MyVertical::ChangeModelsAndReset() {
    Data.clear();
    for (const ExampleList& source : exampleLists) Data.push_back(ModelOf(source));
    ResetItems(int(Data.size()), false);
}

void MyVertical::OnAddItemRequested(bool atEnd) {
    if (exampleLists.empty()) return;
    const size_t index = atEnd ? Data.size() : 0;
    // The index wraps around the examples: with 3 examples and 7 items, adding at the end copies
    // example 7 % 3 = 1.
    Data.insert(Data.begin() + long(index), ModelOf(exampleLists[index % exampleLists.size()]));
    InsertItems(int(index), 1, true);
}

void MyVertical::OnRemoveItemRequested(bool fromEnd) {
    if (Data.empty()) return;
    const size_t index = fromEnd ? Data.size() - 1 : 0;
    Data.erase(Data.begin() + long(index));
    RemoveItems(int(index), 1, true);
}

void MyVertical::OnScrollToRequested() {
    // A target outside the current items is ignored, which also covers an empty list.
    if (ScrollToValue < 0 || ScrollToValue >= int(Data.size())) return;
    SmoothScrollTo(ScrollToValue, kScrollSeconds, 0.5f, 0.5f, false);
}
