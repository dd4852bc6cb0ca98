#pragma once
// A prototype of the app's recycled lists kept as a developer test: numbered test cards that
// expand on a tap, with add, remove, recount and scroll-to requests.
#include <QPointer>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Label.h"
#include "ui/ExpandableListAdapter.h"
#include "ui/RowHolders.h"

// A source record of the test list (scene data).
struct ExampleList {
    std::string title;
    std::string desc;
    std::string urlLive;
    bool isLive = false;
};

// The row model.
struct TesteCard {
    std::string title;
    std::string description;
    std::string urlLive;
    bool isLive = false;

    struct ExpandableTesteCard;
};

struct TesteCard::ExpandableTesteCard : TesteCard {
    bool expanded = false;
    float nonExpandedSize = 60;
};

// The component on the row template.
class CardTest final : public Component {
public:
    QPointer<ui::Label> title;
    QPointer<ui::Label> description;
    std::string urlLive;
    bool isLive = false;
    Ref<Object> presenceCard;   // the row's expandable panel
};

// The test row holder over a row model T.
template <class T>
class BaseClientViewsHolder : public ui::ItemViewsHolder {
public:
    using Model = T;

    QPointer<QWidget> layoutElement;
    QPointer<ui::Label> title;
    QPointer<ui::Label> description;
    std::string urlLive;
    bool isLive = false;
    Ref<Object> presenceCard;

    void CollectViews() override {
        ui::ItemViewsHolder::CollectViews();
        layoutElement = rootWidget();
        Object* r = root.get();
        if (CardTest* card = r ? r->GetComponent<CardTest>() : nullptr) {
            title = card->title;
            description = card->description;
            urlLive = card->urlLive;
            isLive = card->isLive;
            presenceCard = card->presenceCard;
        }
    }

    virtual void UpdateViews(const T& model) {
        if (title) title->SetText(std::to_string(ItemIndex + 1) + ". " + model.title);
        if (description) description->SetText("  " + model.description);
        urlLive = "  " + model.urlLive;
        isLive = model.isLive;
    }

    void UpdateScores(const T&) {}
};

class TesteCardViewsHolders final : public BaseClientViewsHolder<TesteCard> {};

class TesteCardExpandableClientViewsHolder final
    : public ExpandableClientViewsHolder<BaseClientViewsHolder<TesteCard::ExpandableTesteCard>> {};

// The adapter: rows from `exampleLists`.
class MyVertical final : public ExpandableListAdapter<TesteCardExpandableClientViewsHolder, TesteCard::ExpandableTesteCard> {
public:
    static constexpr float kScrollSeconds = 0.75f;

    Template itemPrefab;
    int ScrollToValue = 0;
    std::vector<ExampleList> exampleLists;
    QPointer<QWidget> _PrefabLayoutElement;   // the first row's layout element

    void Start() override;

    void ChangeModelsAndReset();
    void UpdateList() { ChangeModelsAndReset(); }
    void OnItemCountChangeRequested() { ChangeModelsAndReset(); }
    // A row made from the source record of its new position; past the end of the sources the
    // position wraps round them, and without sources nothing is added.
    void OnAddItemRequested(bool atEnd);
    void OnRemoveItemRequested(bool fromEnd);
    // Scrolls to row ScrollToValue, centred, unless it is outside the list or a scroll runs.
    void OnScrollToRequested();

protected:
    const Template& RowTemplate(int) override { return itemPrefab; }
    std::unique_ptr<TesteCardExpandableClientViewsHolder> CreateViewsHolder(int itemIndex) override;

private:
    static TesteCard::ExpandableTesteCard ModelOf(const ExampleList& source);
};
