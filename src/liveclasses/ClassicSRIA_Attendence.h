#pragma once
// The roll call's recycled lists: its class calendar (today, next, historic, the history page)
// and its two student lists (in person, confirmed with the code).
#include <string>

#include "liveclasses/RollCallHolders.h"
#include "liveclasses/RollCallListSource.h"
#include "ui/ExpandableListAdapter.h"

// The class lists: one card per calendar entry.
class RollCallClassesAdapter
    : public ExpandableListAdapter<AttendenceCardExpandableClientViewsHolder, AttendenceCards::ExpandableAttendenceCards> {
public:
    Template Attendence_Prefab;
    Ref<RollCallListSource> getStudents_Atendence;  // the roll call

    void Start() override;
    // Shows exactly the models in Data (a driver's loading look).
    void ShowRows() { ResetToData(); }

protected:
    const Template& RowTemplate(int) override { return Attendence_Prefab; }
    // Data becomes one model per entry of the owner's list, up to listCount; the list is reset.
    void RebuildFrom(const ClassCalendarList* RollCallListSource::Lists::*list, int listCount);
};

class ClassicSRIA_Attendence_Today final : public RollCallClassesAdapter {
public:
    void ChangeModelsAndReset(int listCount) { RebuildFrom(&RollCallListSource::Lists::todayList, listCount); }
};

class ClassicSRIA_Attendence_Nexts final : public RollCallClassesAdapter {
public:
    void ChangeModelsAndReset(int listCount) { RebuildFrom(&RollCallListSource::Lists::nextList, listCount); }
};

class ClassicSRIA_Attendence_Historics final : public RollCallClassesAdapter {
public:
    void ChangeModelsAndReset(int listCount) { RebuildFrom(&RollCallListSource::Lists::historicList, listCount); }
};

// The history page: its caller puts the month's models into Data (AttendenceCards::From) and the
// adapter shows those.
class ClassicSRIA_Attendence_Historics_SeeAll final : public RollCallClassesAdapter {
public:
    void ChangeModelsAndReset(int listCount);
};

// The student lists.
class RollCallStudentsAdapter
    : public ExpandableListAdapter<AttendenceToggleExpandableClientViewsHolder, AttendenceToggle::ExpandableAttendenceToggle> {
public:
    Template ToggleStudents_Prefab;
    Ref<RollCallListSource> getStudents_Atendence;

    void Start() override;
    // Shows exactly the models in Data (after a driver filled or changed them).
    void ShowRows() { ResetToData(); }

protected:
    const Template& RowTemplate(int) override { return ToggleStudents_Prefab; }
    virtual bool ReadsRollCall() const { return false; }
};

// In person: its driver empties Data and appends one student per call.
class ClassicSRIA_Attendence_ToggleStudents final : public RollCallStudentsAdapter {
public:
    void ChangeModelsAndReset(std::string studentUserID, std::string studentFullname, bool ispresent,
                              bool isonlineattendance, bool isLast);
    // Takes the student's model out and shows the rest; the last one left carries isLast.
    void RemoveStudent(const std::string& studentUserID);
};

// Confirmed with the code: the roll call's students whose ids are in its online list, in the
// order of its attendance answer.
class ClassicSRIA_Attendence_ToggleToken final : public RollCallStudentsAdapter {
public:
    void ChangeModelsAndReset(int listCount);

protected:
    bool ReadsRollCall() const override { return true; }
};
