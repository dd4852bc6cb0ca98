/*
 * Copies a row's fast-doubt model into the row's FastDoubts_Card, which later works from its own
 * fields without going back to the model. Plain values land in the card's fields, and display
 * texts go straight into its labels. The plain and the expandable row share the same UpdateViews,
 * so both model types must carry the same field names.
 */
#pragma once
// The fast-doubt cards' row holders.
#include "doubts/FastDoubts_Card.h"
#include "ui/RowHolders.h"

// ---- Fast-doubt card --------------------------------------------------------------------------

template <class T>
class BaseClientViewsHolder_Fastdoubts : public ClientViewsHolder<T, FastDoubts_Card> {
public:
    void UpdateViews(const T& model) override {
        FastDoubts_Card* c = this->card();
        // A row without a card is skipped whole, while a missing label loses only its own text
        // because each label is tested separately.
        if (!c) return;
        c->subjectid_userid_date = model.subjectid_userid_date;
        c->date = model.date;
        c->userid = model.userid;
        c->userName = model.userName;
        c->subjectid = model.subjectid;
        c->status = model.status;
        c->urlImageUser = model.urlImageUser;
        c->allreadyRead = model.allreadyRead;
        c->filetype = model.filetype;
        c->fileurl = model.fileurl;
        if (c->txtUserID) c->txtUserID->SetText(model.txtUserID);
        if (c->txt_Badge_Notify) c->txt_Badge_Notify->SetText(model.txt_Badge_Notify);
        if (c->txt_TypingMode) c->txt_TypingMode->SetText(model.txt_TypingMode);
        c->messagesDontRead = model.messagesDontRead;
        // The last message is a user's text: shown as it is, never read as markup.
        if (c->txtLastQuestion) {
            c->txtLastQuestion->SetRich(false);
            c->txtLastQuestion->SetText(model.txtLastQuestion);
        }
        c->isHistoric = model.isHistoric;
        c->isHistoric_SeeAll = model.isHistoric_SeeAll;
        c->isLast = model.isLast;
    }
};

class FastDoubtsCardsExpandableClientViewsHolder final
    : public ExpandableClientViewsHolder<BaseClientViewsHolder_Fastdoubts<FastDoubtsCards::ExpandableFastDoubtsCards>> {};
class FastDoubts_ViewsHolders final : public BaseClientViewsHolder_Fastdoubts<FastDoubtsCards> {};
