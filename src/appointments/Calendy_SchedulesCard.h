#pragma once
#include <QPointer>
#include <string>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Label.h"
#include "records/Getdata_db.h"
#include "shell/Page.h"

class Calendly;
class GoBack;
class Screen_Controller;
class Toast;

// One appointment of a list (or the empty-list placeholder, which has no record). It shows the
// subject, the student and a date relative to today, and a click fills the viewer with it.
class Calendy_SchedulesCard final : public Component {
public:
    std::string schoolid_subjectid_date;
    std::string date;
    std::string userid;  // the booking text: name, question and kind, joined by ","
    std::string subjectid;
    std::string schoolid;
    std::string status;
    std::string teacherid;
    std::string url;     // the meeting link; "null" while the room is being created
    std::string ResultName;
    std::string ResultMessage;
    std::string ResultType;
    Shared<Getdata_db::StudentInfo> studentInfo;  // null when the record had none
    Ref<Object> bntOpenCalendlyViewer;
    bool isHistoric = false;
    bool isHistoricSeeAllPage = false;
    bool isSeAll = false;
    std::string profileType;
    Ref<Calendly> calendly;
    Ref<GoBack> goBack;
    Ref<Screen_Controller> screen_Controller;
    Ref<Toast> toast;
    QPointer<ui::Label> txt_Subject;
    QPointer<ui::Label> txt_Scheduled;
    QPointer<ui::Label> txt_Student;
    Ref<Page> Page_CalendlyViewer;

    // Copies the nine fields of an appointment record (student's or teacher's form).
    template <class R>
    void Fill(const R& record) {
        schoolid_subjectid_date = record.schoolid_subjectid_date.Str();
        date = record.date.Str();
        userid = record.userid.Str();
        subjectid = record.subjectid.Str();
        schoolid = record.schoolid.Str();
        status = record.status.Str();
        teacherid = record.teacherid.Str();
        url = record.url.Str();
        studentInfo = record.studentinfo;
    }

    void Start() override;
    void OpenUrl_Click();
};
