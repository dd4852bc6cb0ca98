#pragma once
// The fast-doubt lists as recycled lists: the teacher's waiting, accepted, historic and see-all
// doubts and the student's open, historic and see-all doubts. The fast-doubt areas build their
// cards themselves, so nothing in the app drives these.
#include <string>
#include <vector>

#include "doubts/FastDoubtsHolders.h"
#include "ui/ExpandableListAdapter.h"
#include "ui/ListSources.h"

class StudentArea;

using FastDoubtModel = FastDoubtsCards::ExpandableFastDoubtsCards;

// What a rebuild writes besides the doubt itself.
struct FastDoubtRowFlags {
    bool isHistoric = false;
    bool isHistoric_SeeAll = false;
    bool badge = false;     // doubts with unread messages count in the owner's badge
    bool markLast = true;   // the last row carries isLast
};

class FastDoubtsListAdapter : public ExpandableListAdapter<FastDoubtsCardsExpandableClientViewsHolder, FastDoubtModel> {
public:
    Template FastDoubtsCards;  // the row template

    // The model of one doubt: its last message's file and text, its unread count (messages not
    // read and not the user's own), the other party's name and picture, and the flags. Image
    // messages get "Imagem" as their text, in the owner's record.
    static FastDoubtModel ModelOf(Getdata_db::FastDoubtSubjectId& doubt, const std::string& userID,
                                  const FastDoubtRowFlags& flags);
    static FastDoubtModel ModelOf(Getdata_db::FastDoubtUserId& doubt, const std::string& userID,
                                  const FastDoubtRowFlags& flags);

protected:
    const Template& RowTemplate(int) override { return FastDoubtsCards; }

    template <class Doubt>
    void Rebuild(std::vector<Shared<Doubt>>* doubts, int* badge, int listCount, const FastDoubtRowFlags& flags);
};

// ---- The teacher's lists --------------------------------------------------------------------

class TeacherDoubtsAdapter : public FastDoubtsListAdapter {
public:
    Ref<TeacherDoubtListSource> professorArea;  // the teacher's area, as the source of its lists

    void Awake() override;

protected:
    TeacherDoubtListSource::Lists Lists();
};

class ClassicSRIA_Fastdoubts_WaitingTeacher final : public TeacherDoubtsAdapter {
public:
    void ChangeModelsAndReset(int listCount, bool isLast);
};

class ClassicSRIA_Fastdoubts_TeacherAccepted final : public TeacherDoubtsAdapter {
public:
    void ChangeModelsAndReset(int listCount, bool isLast);
    // One row for doubt `index` of the accepted list, inserted at that position.
    void OnAddItemRequested(int index, std::string filetype, std::string fileurl, int messagesDontReaded, bool isLast);
};

class ClassicSRIA_Fastdoubts_HistoricCompleted final : public TeacherDoubtsAdapter {
public:
    void ChangeModelsAndReset(int listCount, bool isHistoric, bool isLast);
};

class ClassicSRIA_Fastdoubts_Historic_SeeAll final : public TeacherDoubtsAdapter {
public:
    void ChangeModelsAndReset(int listCount, bool isHistoric, bool isHistoricSeeAll, bool isLast);
};

// ---- The student's lists --------------------------------------------------------------------

class StudentDoubtsAdapter : public FastDoubtsListAdapter {
public:
    Ref<StudentArea> studentArea;

    void Awake() override;
};

class ClassicSRIA_Fastdoubts_Student_Attendance final : public StudentDoubtsAdapter {
public:
    void ChangeModelsAndReset(int listCount, bool isLast);
};

class ClassicSRIA_Fastdoubts_Student_HistoricCompleted final : public StudentDoubtsAdapter {
public:
    void ChangeModelsAndReset(int listCount, bool isHistoric, bool isLast);
};

class ClassicSRIA_Fastdoubts_Student_HistoricSeeAll final : public StudentDoubtsAdapter {
public:
    void ChangeModelsAndReset(int listCount, bool isHistoric, bool isHistoricSeeAll, bool isLast);
};
