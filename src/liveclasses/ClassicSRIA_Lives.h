#pragma once
// The live-classes page's recycled lists: the recorded classes and the live classes. The page
// empties Data and appends one class per call.
#include <string>

#include "liveclasses/LivesHolders.h"
#include "ui/ExpandableListAdapter.h"

class LiveClassesListAdapter
    : public ExpandableListAdapter<LivesCardExpandableClientViewsHolder, LivesCard::ExpandableLivesCard> {
public:
    void Start() override;

    // Appends one class and resets the list to Data's count.
    void ChangeModelsAndReset(std::string Title, std::string Description, std::string url, bool isLive,
                              std::string schoolid, std::string levelid, std::string subjectid, int index,
                              bool canOpenURL, std::string roomid, std::string profileid, std::string videoType,
                              std::string videoDuration, std::string thumb);
    // Shows exactly the models in Data (after a driver filled or changed them).
    void ShowRows() {
        loadingCard_ = false;
        ResetToData();
    }
    // One loading card in place of the rows (none when the list has none): its first row reads
    // "Carregando..." and "00:00" as they are, without the row number or the leading blanks, and
    // carries no link. The next rows that a driver puts in replace it.
    void ShowLoadingCard();
    bool ShowsLoadingCard() const { return loadingCard_ && !Data.empty(); }

protected:
    void UpdateViewsHolder(LivesCardExpandableClientViewsHolder& holder) override;

private:
    bool loadingCard_ = false;
};

// Recorded classes.
class ClassicSRIA_Classes final : public LiveClassesListAdapter {
public:
    Template Lives_Prefab;

protected:
    const Template& RowTemplate(int) override { return Lives_Prefab; }
};

// Live classes: a student's rows carry the roll-call code field, everyone else's the teacher's
// roll-call button.
class ClassicSRIA_Lives final : public LiveClassesListAdapter {
public:
    Template Lives_Prefab_Teacher;
    Template Lives_Prefab_Student;

protected:
    const Template& RowTemplate(int itemIndex) override;
};
