/*
 * Copies a list model into the widget that shows it, then calls the widget's SetUp to apply the
 * new values. One template per widget serves both the plain and the expandable model, so each set
 * of field copies exists once. Rows are recycled, so a field added to a widget also needs its copy
 * here, or the row keeps the previous model's value.
 */
#pragma once
// The roll call's row holders: its class cards and its student presence rows.
#include "liveclasses/Attendence_Toggle.h"
#include "liveclasses/Attendences_Cards.h"
#include "ui/RowHolders.h"

// ---- Roll-call class card ---------------------------------------------------------------------

template <class T>
class BaseClientViewsHolder_Attendence : public ClientViewsHolder<T, Attendences_Cards> {
public:
    void UpdateViews(const T& model) override {
        Attendences_Cards* c = this->card();
        if (!c) return;
        c->index = model.index;
        c->schoolid_levelid_subjectid_date = model.schoolid_levelid_subjectid_date;
        c->schoolid = model.schoolid;
        c->levelid = model.levelid;
        // The date goes straight into its label as text; the other values are stored on the card
        // for SetUp.
        if (c->date) c->date->SetText(model.date.Str());
        c->teacherid = model.teacherid;
        c->enddate = model.enddate;
        c->attendancetoken = model.attendancetoken;
        c->startdate = model.startdate;
        c->roomid = model.roomid;
        c->isattendanceopen = model.isattendanceopen;
        c->subjectid = model.subjectid;
        c->filter = model.filter;
        c->teacherinfo = model.teacherinfo;
        c->isLast = model.isLast;
        // Has to stay last: SetUp takes no arguments, so it can work only with what is already on
        // the card.
        c->SetUp();
    }
};

class AttendenceCardExpandableClientViewsHolder final
    : public ExpandableClientViewsHolder<BaseClientViewsHolder_Attendence<AttendenceCards::ExpandableAttendenceCards>> {};
class Attendence_ViewsHolders final : public BaseClientViewsHolder_Attendence<AttendenceCards> {};

// ---- Student presence row ---------------------------------------------------------------------

template <class T>
class BaseClientViewsHolder_AttendenceToggle : public ClientViewsHolder<T, Attendence_Toggle> {
public:
    void UpdateViews(const T& model) override {
        Attendence_Toggle* c = this->card();
        if (!c) return;
        c->studentUserID = model.studentUserID;
        if (c->studentfullname) c->studentfullname->SetText(model.studentfullname);
        // Copied for false as well as true: a row that last showed a present student would
        // otherwise still hold true for an absent one.
        c->ispresent = model.ispresent;
        c->isonlineattendence = model.isonlineattendence;
        c->isLast = model.isLast;
        c->SetUp();
    }
};

class AttendenceToggleExpandableClientViewsHolder final
    : public ExpandableClientViewsHolder<BaseClientViewsHolder_AttendenceToggle<AttendenceToggle::ExpandableAttendenceToggle>> {};
class AttendenceToggles_ViewsHolders final : public BaseClientViewsHolder_AttendenceToggle<AttendenceToggle> {};
