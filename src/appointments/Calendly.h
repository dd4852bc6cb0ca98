#pragma once
#include <QPointer>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"
#include "platform/services/Http.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "records/Getdata_db.h"
#include "shell/Page.h"
#include "shell/PushedMessages.h"

class Calendly_Viewer;
class Calendy_SchedulesCard;
class GoBack;
class Page;
class ResizeContent;
class Screen_Controller;
struct Actives_Pages;

// One subject a student may book an appointment in; a click opens its booking page.
class Calendly_Card final : public Component {
public:
    QPointer<ui::Label> Title_Subject;
    std::string subjectid;
    std::string schoolid;
    std::string url;
    std::string levelid;
    std::string title;
    int position = 0;
    QPointer<ui::Button> button;  // the card itself

    void Start() override;
    void OpenCalendly();
};

// How each list of appointment cards is made (the templates and parents are scene data).
enum class CardList { Upcoming, Past, All, History };
void SetCardFlags(Calendy_SchedulesCard& card, CardList list);

// Keeps one request of a list in flight: a reload asked for meanwhile runs once the answer is
// in, so the list ends with the latest state and answers never arrive out of order.
// The appointment lists are asked for as a bare GET, without the JSON headers.
inline HttpRequest ListRequest(std::string url) {
    return HttpRequest{.method = "GET", .url = std::move(url), .body = {}, .headers = {}, .timeoutSeconds = 0};
}

struct ListLoad {
    Component::RoutineId routine = 0;
    bool again = false;
    // True when the caller should start a new routine; else the running one goes again.
    bool Ask(const Component& owner);
};

// The student's appointments page (and, for the student, the all-appointments and history
// pages): the subjects open for booking, the upcoming and the past appointments.
class Calendly final : public Component, public PushedMessageHandler {
public:
    // Reloads at the chat's "refresh_calendly" push on the student side.
    Calendly();

    Getdata_db::CalendlyByUser calendlyByUser;
    List<Getdata_db::CalendlyList> calendlyList;      // last history answer
    List<Getdata_db::CalendlyList> calendlyList_All;  // last all-appointments answer
    Ref<Object> Content_SubjectsAvaliables_Calendly;
    Ref<Object> Content_Calendly;
    Ref<Object> Content_Calendly_All;
    Ref<Object> Content_HistoricCalendly;
    Ref<Object> Content_HistoricCalendly_SeeAll;
    Template Prefab_SubjectsAvaliables;
    Template Prefab_Calendly;
    Template Prefab_HistoricCalendly;
    Template Prefab_NoCalendly;
    std::vector<Ref<ResizeContent>> allResizes;
    Ref<ResizeContent> ContentRoot;
    Ref<Screen_Controller> screen_Controller;
    Ref<GoBack> goBack;
    Ref<Calendly_Viewer> calendly_Viewer;

    void Start() override;

    void LoadOnStart();
    void Open_Calendly_SeeAll();
    void Open_Calendly_SeeAll_Historic();
    void Populate_SubjectsAvaliables();
    void Populate_CalendlyList();
    void Populate_CalendlyList_All();
    void Populate_CalendlyList_SeeAll_Historic();
    void Empty_Fields();
    void FlexibleLayout();
    void Resize_All_Contents();

    Routine Get_Calendly();
    Routine Get_Calendly_All();
    Routine Get_Calendly_SeeAll_Historic();

private:
    Calendy_SchedulesCard* MakeCard(const Template& prefab, Object* parent, const Getdata_db::CalendlyList& record,
                                    CardList list);
    void HandFreshLink();
    Routine GetList(ListLoad& load, const char* path, List<Getdata_db::CalendlyList>& into, void (Calendly::*rebuild)());

    ListLoad load_, loadAll_, loadHistoric_;
};

// A card from the template under `parent`, with the list's flags, its own button bound to the
// viewer and the viewer's page; null when the template or parent is missing.
Calendy_SchedulesCard* NewAppointmentCard(Engine& engine, const Template& prefab, Object* parent, CardList list,
                                          Page* viewerPage);

// Pushes the page to come back to and opens a list page (both by their role in Actives_Pages).
void OpenListPage(Component& owner, Ref<GoBack>& goBack, Ref<Screen_Controller>& screen, Page* Actives_Pages::*from,
                  Page* Actives_Pages::*to);

// Removes every child of a list parent (null: nothing).
void ClearChildren(Engine& engine, Object* parent);
// A placeholder card under `parent` with the text and no way into the viewer.
void AddPlaceholder(Engine& engine, const Template& prefab, Object* parent, const std::string& text);
