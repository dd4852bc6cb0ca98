#pragma once
// Row holders of the recycled lists: each owns one row made from its list's template and writes
// a model into the row's component whenever the list binds it to a position. Every list uses the
// expandable holders; the holders over the plain models exist beside them.
#include <string>

#include <QImage>
#include <QPointer>

#include "doubts/FastDoubts_Card.h"
#include "liveclasses/Attendence_Toggle.h"
#include "liveclasses/Attendences_Cards.h"
#include "liveclasses/Lives_Cards.h"
#include "platform/ui/RecycledList.h"
#include "ui/RowModels.h"

// The row's layout element (its root widget) and the component on the root, taken once.
template <class T, class Card>
class ClientViewsHolder : public ui::ItemViewsHolder {
public:
    using Model = T;

    QPointer<QWidget> layoutElement;  // its preferred height is the row's height in the list

    void CollectViews() override {
        ui::ItemViewsHolder::CollectViews();
        layoutElement = rootWidget();
        Object* r = root.get();
        card_ = r ? r->GetComponent<Card>() : nullptr;
    }
    virtual void UpdateViews(const T& model) = 0;

    Card* card() const { return card_.get(); }

protected:
    Ref<Card> card_;
};

// Writes a row's expanded state and its height into the row; the height is set at every binding,
// so a row bound after an expanded one is not left tall. A row whose template never expands stays
// collapsed at the model's height.
void ApplyExpandState(ui::ExpandCollapseOnClick* expander, QWidget* layoutElement, bool expanded,
                      float nonExpandedSize);

// The expandable holder over a generic one: the row's expand-on-click component gets the
// model's state at every binding.
template <class Generic>
class ExpandableClientViewsHolder : public Generic {
public:
    using Model = typename Generic::Model;

    Ref<ui::ExpandCollapseOnClick> expandCollapseComponent;

    void CollectViews() override {
        Generic::CollectViews();
        Object* r = this->root.get();
        expandCollapseComponent = r ? r->template GetComponent<ui::ExpandCollapseOnClick>() : nullptr;
    }
    void UpdateViews(const Model& model) override {
        Generic::UpdateViews(model);
        ApplyExpandState(expandCollapseComponent.get(), this->layoutElement, model.expanded, model.nonExpandedSize);
    }
};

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
        c->ispresent = model.ispresent;
        c->isonlineattendence = model.isonlineattendence;
        c->isLast = model.isLast;
        c->SetUp();
    }
};

class AttendenceToggleExpandableClientViewsHolder final
    : public ExpandableClientViewsHolder<BaseClientViewsHolder_AttendenceToggle<AttendenceToggle::ExpandableAttendenceToggle>> {};
class AttendenceToggles_ViewsHolders final : public BaseClientViewsHolder_AttendenceToggle<AttendenceToggle> {};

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
        c->url = "  " + model.url;
        c->schoolid = model.schoolid;
        c->levelid = model.levelid;
        c->subjectid = model.subjectid;
        c->roomid = model.roomid;
        c->profileid = model.profileid;
        c->videoType = model.videoType;
        c->videoDuration = model.videoDuration;
        c->thumb = model.thumb;
        c->isLive = model.isLive;
        c->isClasses = model.isClasses;
        c->isCourses = model.isCourses;
        c->videoWatchedFull = model.videoWatchedFull;
        c->ClassID = model.ClassID;
        c->SeasonID = model.SeasonID;
        c->SubjectID = model.SubjectID;
        c->SchoolID = model.SchoolID;
        c->UserID = model.UserID;
        c->Custom_LevelID = model.Custom_LevelID;
        c->canOpenURL = model.canOpenURL;
        ShowClassThumbnail(*c, model.thumb, templatePicture_, lastThumb_);
    }

private:
    QImage templatePicture_;
    std::string lastThumb_;
};

class LivesCardExpandableClientViewsHolder final
    : public ExpandableClientViewsHolder<BaseClientViewsHolder_Lives<LivesCard::ExpandableLivesCard>> {};
class Lives_ViewsHolders final : public BaseClientViewsHolder_Lives<LivesCard> {};

// ---- Fast-doubt card --------------------------------------------------------------------------

template <class T>
class BaseClientViewsHolder_Fastdoubts : public ClientViewsHolder<T, FastDoubts_Card> {
public:
    void UpdateViews(const T& model) override {
        FastDoubts_Card* c = this->card();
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
