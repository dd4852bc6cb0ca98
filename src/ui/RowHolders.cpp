#include "ui/RowHolders.h"

#include <cmath>
#include <exception>

#include "platform/services/Log.h"
#include "platform/ui/LayoutElement.h"

void ApplyExpandState(ui::ExpandCollapseOnClick* expander, QWidget* layoutElement, bool expanded,
                      float nonExpandedSize) {
    float factor = 1;
    if (expander) {
        // Reports of an animation begun for the previous model must not reach this one.
        expander->StopAnimation();
        // A template whose row never expands (its size below 0) keeps it so: the model's size
        // would make its taps expand the row.
        if (expander->nonExpandedSize >= 0) {
            expander->expanded = expanded;
            expander->nonExpandedSize = nonExpandedSize;
            if (expanded) factor = expander->expandFactor;
        }
    }
    if (layoutElement && nonExpandedSize >= 0)
        ui::SetPreferredHeight(layoutElement, int(std::lround(nonExpandedSize * factor)));
}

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

// The holders over the plain models: no list uses them, but they stay complete.
template class BaseClientViewsHolder_Attendence<AttendenceCards>;
template class BaseClientViewsHolder_AttendenceToggle<AttendenceToggle>;
template class BaseClientViewsHolder_Lives<LivesCard>;
template class BaseClientViewsHolder_Fastdoubts<FastDoubtsCards>;
