#pragma once
#include <QImage>
#include <QPointer>
#include <string>

#include "platform/json/Reflect.h"
#include "platform/json/Text.h"
#include "platform/services/Http.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "ui/CacheImage.h"

class Calendly;
class Calendly_Teacher;
class GoBack;
class Page;
class Toast;

// The single appointment viewer on Page_CalendlyViewer: the booking's details, the meeting
// link (opened in the system's browser once the room exists) and, for a teacher, the
// finalisation of the appointment.
class Calendly_Viewer final : public Component {
public:
    // Body of POST "/prod/calendly/status".
    struct PostCalendly {
        Text userid;
        Text schoolid_subjectid_date;
    };

    Ref<Calendly> calendly_Student;
    Ref<Calendly_Teacher> calendly_Teacher;
    QPointer<ui::Label> txt_StudentName;
    QPointer<ui::Label> txt_School;
    QPointer<ui::Label> txt_Subject;
    QPointer<ui::Label> txt_Question;
    QPointer<ui::Label> txt_Status;
    QPointer<ui::Label> txt_Date;
    Ref<Object> bnt_Go_ToLink;         // its first child holds the three icons
    Ref<Object> bnt_FinallySchedules;
    std::string urlMeet;
    std::string schoolid_subjectid_date;
    std::string schoolid;
    std::string subjectid;
    CacheImage cacheImage;
    QImage defaultIcon;
    Ref<Object> Loading;
    Ref<Object> Buttons_Bottom;
    Ref<Object> Buttons_Hide;
    bool isStudent = false;
    Ref<Toast> toast;
    Ref<GoBack> goBack;

    // A transport failure is tried again, with the same body, for about this long.
    double retrySeconds = 10;
    // An attempt on a connection that stays silent this long ends as a failure.
    double silenceSeconds = 8;

    void Start() override;

    void NavigateToURL();
    void Finalize_Calendly();
    Routine Post_CalendlyCompleted();
    void ShowScreenError();

    ui::Button* LinkButton() const;
    ui::Button* FinishButton() const;
    // The three icons of the link button.
    std::vector<ui::Image*> LinkIcons() const;
    bool Finalising() const { return finalising_; }

private:
    // Whether the lists, read again once, hold the shown appointment as completed.
    Routine ReadCompleted(bool& completed);
    bool Shown() const;
    HttpRequest WithDeadline(std::string method, std::string url, std::string body = {}) const;

    bool finalising_ = false;
};

JSON_RECORD(Calendly_Viewer::PostCalendly, userid, schoolid_subjectid_date)
