#pragma once
// What the student's and the teacher's doubt areas do alike: newest-first order, unread counts,
// the last message, the page and tab badges, and the cards' tap.
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "doubts/FastDoubts_Card.h"
#include "platform/json/List.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichText.h"
#include "records/Getdata_db.h"

namespace doubtarea {

// Newest first; stable, so doubts with equal times keep the answer's order.
template <class D>
void SortNewestFirst(List<D>& doubts) {
    auto& all = doubts.Items();
    std::stable_sort(all.begin(), all.end(), [](const Shared<D>& a, const Shared<D>& b) {
        const std::int64_t x = a ? a->lastmessagereceived : INT64_MIN;
        const std::int64_t y = b ? b->lastmessagereceived : INT64_MIN;
        return x > y;
    });
}

// Messages not read yet and not the user's own.
template <class D>
int Unread(const D& doubt, const std::string& userid) {
    int n = 0;
    for (const auto& m : doubt.messages)
        if (m && !(m->alreadyviewed == "true") && !(m->senderid == userid)) ++n;
    return n;
}

template <class D>
const Getdata_db::FastDoubtMessage* LastMessage(const D& d) {
    for (auto it = d.messages.Items().rbegin(); it != d.messages.Items().rend(); ++it)
        if (*it) return it->get();
    return nullptr;
}

// The page's and the tab's unread badges, shown with one number or hidden together.
struct Badges {
    Object* page;
    ui::Label* pageText;
    Object* tab;
    ui::Label* tabText;

    void Show(int count) const {
        const std::string text = std::to_string(count);
        if (page) page->SetActive(true);
        if (pageText) pageText->SetText(text);
        if (tab) tab->SetActive(true);
        if (tabText) tabText->SetText(text);
    }
    void Hide() const {
        if (page) page->SetActive(false);
        if (tab) tab->SetActive(false);
    }
};

template <class Area>
Badges BadgesOf(Area& a) {
    return {a.badge_Chat_Page.get(), a.badge_Chat_Page_Text.data(), a.badge_fastdoubtToggle.get(),
            a.badge_fastdoubtToggle_Text.data()};
}

// Both badges with the area's count when it is above 0; with `reset`, hidden at 0.
template <class Area>
void ReloadBadges(Area& a, bool reset) {
    if (a.messagesBadge > 0) BadgesOf(a).Show(a.messagesBadge);
    else if (reset) BadgesOf(a).Hide();
}

// The card's last-message line and file fields; picture messages read "Imagem" in the cache.
template <class D>
void FillLastMessage(FastDoubts_Card& card, const D& doubt) {
    for (const auto& m : doubt.messages)
        if (m && m->filetype == "image") m->message = "Imagem";
    const Getdata_db::FastDoubtMessage* last = LastMessage(doubt);
    card.filetype = last ? last->filetype.Str() : std::string();
    card.fileurl = last ? last->fileurl.Str() : std::string();
    if (card.txtLastQuestion) {
        card.txtLastQuestion->SetRich(true);
        card.txtLastQuestion->SetText(ui::EscapeRich(last ? last->message.Str() : std::string()));
    }
}

// A tap on the card opens the chat on its doubt.
inline void BindTap(FastDoubts_Card& card) {
    if (!card.bnt_Card) return;
    Ref<FastDoubts_Card> ref(&card);
    card.bnt_Card->SetListener([ref] {
        if (ref) ref->OpenChat_HistoricFastDoubt();
    });
}

// Keeps one request of a doubt list in flight. What is asked meanwhile, and what an answer that
// could not be used still owed the open chat, is folded into the next request, which goes once
// the answer is in: answers never overtake one another and a back end that is down sees one
// paced retry per list, however often the lists are asked for.
struct ListAsk {
    struct Duties {
        bool updateChat = false;   // bring the open chat in step with the answer
        bool createCards = false;  // build the cards again rather than refill them
        std::string doubtId;       // the doubt a refill is for
        void Fold(const Duties& d) {
            updateChat = updateChat || d.updateChat;
            createCards = createCards || d.createCards;
            if (!d.doubtId.empty()) doubtId = d.doubtId;
        }
    };
    Component::RoutineId routine = 0;
    Duties owed;
    bool asked = false;  // a request is owed

    // Folds the ask in; true when the caller should start the routine, false when the one
    // running takes it with its next request.
    bool Ask(const Component& owner, Duties duties) {
        owed.Fold(duties);
        asked = true;
        return !(routine && owner.IsRoutineRunning(routine));
    }
    // The duties of the request about to go.
    Duties Take() {
        asked = false;
        return std::exchange(owed, Duties{});
    }
    // An answer that could not be used hands its duties to the next one without asking anew.
    void Owe(const Duties& duties) { owed.Fold(duties); }
    // A picture on its way: its upload asks for the lists itself once done, and that ask takes
    // these duties along.
    void WaitForUpload(const Duties& duties) {
        Owe(duties);
        asked = false;
    }
};

// Where the widgets of destroyed cards wait, hidden and out of the list's layout, until the
// frame's end frees them: left in the list's widget, each one freed there had Qt search the
// whole layout, which by then holds every new card, so a rebuild of a long list went quadratic.
inline QWidget* ParkedCards(QWidget* list) {
    static const QString kName = QStringLiteral("ParkedCards");
    if (auto* parked = list->findChild<QWidget*>(kName, Qt::FindDirectChildrenOnly)) return parked;
    auto* parked = new QWidget(list);
    parked->setObjectName(kName);
    parked->hide();
    return parked;
}

inline void DestroyChildren(Engine& engine, Object* parent) {
    if (!parent) return;
    std::vector<QWidget*> gone;
    while (parent->childCount() > 0) {
        Object* card = parent->child(parent->childCount() - 1);
        if (QWidget* w = card->widget(); w && parent->widget() && w->parentWidget() == parent->widget())
            gone.push_back(w);
        engine.Destroy(card);
    }
    if (gone.empty()) return;
    // The list's layout has let go of them all by now, so each leaves it without a search.
    QWidget* parked = ParkedCards(parent->widget());
    for (size_t i = gone.size(); i-- > 0;) gone[i]->setParent(parked);
}

// A placeholder card from `tmpl` under `parent` with a text.
inline void Placeholder(Engine& engine, Object* parent, const Template& tmpl, const char* text) {
    if (!parent || !tmpl) return;
    Object* o = engine.Instantiate(tmpl, *parent);
    if (auto* card = o ? o->GetComponent<FastDoubts_Card>() : nullptr)
        if (card->txtLastQuestion) card->txtLastQuestion->SetText(text);
}

}  // namespace doubtarea
