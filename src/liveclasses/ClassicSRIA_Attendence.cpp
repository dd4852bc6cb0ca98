/*
 * Turns the roll call's lists into models and resets the recycled lists that show them. The today,
 * next and historic adapters share one rebuild, which reads its list through RollCallListSource
 * when called, so the owner must fill its lists before asking for a reset. The history page and
 * the in-person student list instead show what is already in Data. The code-confirmed list joins
 * the attendance answer with the online ids. In each path Data is changed first and ResetToData
 * comes last.
 */
#include "liveclasses/ClassicSRIA_Attendence.h"

#include <algorithm>
#include <unordered_set>

void RollCallClassesAdapter::Start() {
    ExpandableListAdapter::Start();
    Lazy(getStudents_Atendence, true);
}

void RollCallClassesAdapter::RebuildFrom(const ClassCalendarList* RollCallListSource::Lists::*list, int listCount) {
    // RollCallLists() returns its struct by value, but the member picked from it is a pointer to a
    // list that the roll call owns, so it stays usable after the temporary is gone.
    RollCallListSource* source = Lazy(getStudents_Atendence, true);
    const ClassCalendarList* entries = source ? source->RollCallLists().*list : nullptr;
    const int count = CheckedCount(listCount, entries ? entries->size() : 0);
    // Every model is made anew (collapsed), in the old ones' place; it reads its entry's texts
    // where the entry keeps them, so a long calendar is not copied at each rebuild.
    Data.resize(size_t(count));
    const float collapsed = AttendenceCards::ExpandableAttendenceCards().nonExpandedSize;
    for (int i = 0; i < count; ++i) {
        auto& model = Data[size_t(i)];
        // With a count of 3, the last argument is true for i == 2 alone.
        model.Assign((*entries)[size_t(i)], i, i == count - 1);
        model.expanded = false;
        model.nonExpandedSize = collapsed;
    }
    ResetToData();
}

void ClassicSRIA_Attendence_Historics_SeeAll::ChangeModelsAndReset(int listCount) {
    // The count is checked against Data itself, because the caller has already put the models
    // there; no entry list is read.
    const int count = CheckedCount(listCount, Data.size());
    Data.resize(size_t(count));
    ResetToData();
}

void RollCallStudentsAdapter::Start() {
    ExpandableListAdapter::Start();
    if (ReadsRollCall()) Lazy(getStudents_Atendence, true);
}

void ClassicSRIA_Attendence_ToggleStudents::ChangeModelsAndReset(std::string studentUserID, std::string studentFullname,
                                                                 bool ispresent, bool isonlineattendance, bool isLast) {
    AttendenceToggle::ExpandableAttendenceToggle model;
    model.studentUserID = std::move(studentUserID);
    model.studentfullname = std::move(studentFullname);
    model.ispresent = ispresent;
    model.isonlineattendence = isonlineattendance;
    model.isLast = isLast;
    // One call adds one row, so the caller must empty Data before the first student and pass
    // isLast with the final one.
    Data.push_back(std::move(model));
    ResetToData();
}

void ClassicSRIA_Attendence_ToggleStudents::RemoveStudent(const std::string& studentUserID) {
    const auto it = std::find_if(Data.begin(), Data.end(),
                                 [&](const auto& m) { return m.studentUserID == studentUserID; });
    if (it == Data.end()) return;
    // Read before the erase, which invalidates the iterator. With A, B and C, where C is last,
    // removing C hands the mark to B, while removing A leaves it on C. An unknown id returns
    // earlier, without a reset.
    const bool wasLast = it->isLast;
    Data.erase(it);
    if (wasLast && !Data.empty()) Data.back().isLast = true;
    ResetToData();
}

void ClassicSRIA_Attendence_ToggleToken::ChangeModelsAndReset(int listCount) {
    Data.clear();
    RollCallListSource* source = Lazy(getStudents_Atendence, true);
    const RollCallListSource::Lists lists = source ? source->RollCallLists() : RollCallListSource::Lists{};
    const auto* answer = lists.userAttendanceLists;
    const List<Text>* online = lists.useridPresentOnlineList;
    const size_t entries = answer ? answer->userattendanceList.size() : 0;
    // listCount only limits the space reserved, with a negative value taken as 0; the number of
    // rows comes from the matches below.
    Data.reserve(std::min(size_t(std::max(listCount, 0)), entries));
    if (answer && online) {
        // Looked up by hash: a class of thousands with most of them online stays linear.
        const std::unordered_set<Text> onlineIds(online->begin(), online->end());
        for (const auto& entry : answer->userattendanceList) {
            if (!entry || !entry->studentInfo) continue;
            const Text& id = entry->studentInfo->userid;
            // An id listed online twice still gives one row per answer entry, and an online id
            // absent from the answer gives none.
            if (!onlineIds.contains(id)) continue;
            AttendenceToggle::ExpandableAttendenceToggle model;
            model.studentUserID = id.Str();
            model.studentfullname = entry->studentInfo->fullname.Str();
            // The answer carries its flags as text, so anything but exactly "true" counts as
            // false.
            model.ispresent = entry->ispresent == "true";
            model.isonlineattendence = entry->isonlineattendance == "true";
            Data.push_back(std::move(model));
        }
    }
    // Set after the loop, since skipped entries hide which match is final: students 1, 2, 3 with 1
    // and 2 online mark student 2.
    if (!Data.empty()) Data.back().isLast = true;
    ResetToData();
}

// The holders over the plain models: no list uses them, but they stay complete.
template class BaseClientViewsHolder_Attendence<AttendenceCards>;
template class BaseClientViewsHolder_AttendenceToggle<AttendenceToggle>;
