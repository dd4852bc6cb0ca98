/*
 * Feeds the recorded and live class lists, whose rows come from values handed in by a driver, and
 * puts a single loading card in their place while they wait. The loadingCard_ flag links the two
 * states: ShowLoadingCard sets it, appending a class or ShowRows clears it, and UpdateViewsHolder
 * reads it to decide whether the first row gets its plain texts.
 */
#include "liveclasses/ClassicSRIA_Lives.h"

#include "platform/services/Prefs.h"

void LiveClassesListAdapter::Start() {
    ExpandableListAdapter::Start();
    // The lists read nothing from the live-classes page: its driver hands them every value.
}

void LiveClassesListAdapter::ChangeModelsAndReset(std::string Title, std::string Description, std::string url,
                                                  bool isLive, std::string schoolid, std::string levelid,
                                                  std::string subjectid, int index, bool canOpenURL,
                                                  std::string roomid, std::string profileid, std::string videoType,
                                                  std::string videoDuration, std::string thumb) {
    LivesCard::ExpandableLivesCard model;
    model.Title = std::move(Title);
    model.Description = std::move(Description);
    model.url = std::move(url);
    model.isLive = isLive;
    model.schoolid = std::move(schoolid);
    model.levelid = std::move(levelid);
    model.subjectid = std::move(subjectid);
    model.index = index;
    model.canOpenURL = canOpenURL;
    model.roomid = std::move(roomid);
    model.profileid = std::move(profileid);
    model.videoType = std::move(videoType);
    model.videoDuration = std::move(videoDuration);
    model.thumb = std::move(thumb);
    // Cleared before the reset, so that rows bound from here on keep the normal look.
    loadingCard_ = false;
    Data.push_back(std::move(model));
    ResetToData();
}

void LiveClassesListAdapter::ShowLoadingCard() {
    // Five rows shrink to one, and an empty list stays empty. The flag is set in both cases, which
    // is why its readers also test Data.empty().
    Data.resize(Data.empty() ? 0 : 1);
    if (!Data.empty()) {
        // A fresh model replaces the old first class whole, so none of its ids, link or thumb stay
        // behind the loading text.
        LivesCard::ExpandableLivesCard loading;
        loading.Title = "Carregando...";
        loading.videoDuration = "00:00";
        Data[0] = std::move(loading);
    }
    loadingCard_ = true;
    ResetToData();
}

void LiveClassesListAdapter::UpdateViewsHolder(LivesCardExpandableClientViewsHolder& holder) {
    // The base fills the holder first; the loading texts then overwrite what it wrote, so this
    // order must stay.
    ExpandableListAdapter::UpdateViewsHolder(holder);
    if (!loadingCard_ || holder.ItemIndex != 0 || Data.empty()) return;
    Lives_Cards* card = holder.card();
    if (!card) return;
    const LivesCard& m = Data[0];
    if (card->Title) card->Title->SetText(m.Title);
    if (card->Description) card->Description->SetText(m.Description);
    if (card->txtVideoDuration) card->txtVideoDuration->SetText(m.videoDuration);
    card->url.clear();
}

const Template& ClassicSRIA_Lives::RowTemplate(int) {
    // The profile is read at each call, not kept. Without a prefs service the teacher's template
    // is used.
    const bool student = services().prefs && services().prefs->GetString("ProfileType") == "Student";
    return student ? Lives_Prefab_Student : Lives_Prefab_Teacher;
}
