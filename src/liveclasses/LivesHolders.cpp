#include "liveclasses/LivesHolders.h"

#include <exception>

#include "platform/services/Log.h"

void ShowClassThumbnail(Lives_Cards& card, const std::string& thumb, const QImage& templatePicture,
                        std::string& lastThumb) {
    const bool hasThumb = !thumb.empty() && thumb != " ";
    if (!hasThumb || thumb != lastThumb) {
        // Until the new picture arrives (or for good) the row shows its template's picture.
        card.cacheImage.CancelPending();
        if (ui::Image* slot = card.cacheImage.user) {
            if (templatePicture.isNull()) slot->ClearPicture();
            else slot->SetPicture(templatePicture);
        }
    }
    lastThumb = hasThumb ? thumb : std::string();
    if (!hasThumb) return;
    try {
        card.cacheImage.ImageLoader_Cache(card, thumb);
    } catch (const std::exception& e) {
        Log(std::string("Lives card thumbnail: ") + e.what());
    } catch (...) {
        Log("Lives card thumbnail: load failed");
    }
}

// The holder over the plain model: no list uses it, but it stays complete.
template class BaseClientViewsHolder_Lives<LivesCard>;
