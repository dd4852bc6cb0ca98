#pragma once
// The class cards' row holders of the live-classes page.
#include <string>

#include <QImage>

#include "liveclasses/Lives_Cards.h"
#include "ui/RowHolders.h"

// ---- Live or recorded class card --------------------------------------------------------------

// The thumbnail of a class card: a model without one shows the template's picture, never the
// previous class's, and a load still on its way for the previous class is dropped.
void ShowClassThumbnail(Lives_Cards& card, const std::string& thumb, const QImage& templatePicture,
                        std::string& lastThumb);

template <class T>
class BaseClientViewsHolder_Lives : public ClientViewsHolder<T, Lives_Cards> {
public:
    void CollectViews() override {
        ClientViewsHolder<T, Lives_Cards>::CollectViews();
        if (Lives_Cards* c = this->card(); c && c->cacheImage.user) templatePicture_ = c->cacheImage.user->Picture();
    }

    void UpdateViews(const T& model) override {
        Lives_Cards* c = this->card();
        if (!c) return;
        c->index = model.index;
        if (c->Title) c->Title->SetText(std::to_string(this->ItemIndex + 1) + ". " + model.Title);
        if (c->Description) c->Description->SetText("  " + model.Description);
        if (c->txtVideoDuration) c->txtVideoDuration->SetText("  " + model.videoDuration);
        static_cast<LiveClassFields&>(*c) = model;
        c->url = "  " + model.url;
        ShowClassThumbnail(*c, model.thumb, templatePicture_, lastThumb_);
    }

private:
    QImage templatePicture_;
    std::string lastThumb_;
};

class LivesCardExpandableClientViewsHolder final
    : public ExpandableClientViewsHolder<BaseClientViewsHolder_Lives<LivesCard::ExpandableLivesCard>> {};
class Lives_ViewsHolders final : public BaseClientViewsHolder_Lives<LivesCard> {};
