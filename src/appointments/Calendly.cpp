/*
 * Loads a student's appointments and bookable subjects and turns them into cards; the free
 * functions at the top serve the teacher's page too. Start or a pushed refresh leads to
 * Get_Calendly, which fetches, sorts, rebuilds the page's lists and passes a new meeting link to
 * the viewer. The two "see all" pages go through GetList in much the same way. Each of the three
 * loads has its own ListLoad, which keeps a second routine from running beside the first. A
 * rebuild throws the old cards away and makes new ones, and appointment lists left empty get a
 * placeholder.
 */
#include "appointments/Calendly.h"

#include "appointments/AppointmentText.h"
#include "appointments/Calendly_Viewer.h"
#include "appointments/Calendy_SchedulesCard.h"
#include "platform/json/Json.h"
#include "platform/runtime/Requests.h"
#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Button.h"
#include "shell/GoBack.h"
#include "shell/Screen_Controller.h"
#include "shell/StoredLogin.h"
#include "ui/FlexibleGridLayout.h"
#include "ui/ResizeContent.h"
#include "ui/Toast.h"

namespace {
bool IsTeacher(const Component& c) {
    // Matches any type that contains "Teacher", with that capital; an empty one counts as a
    // student.
    return c.services().prefs->GetString("ProfileType").find("Teacher") != std::string::npos;
}

constexpr const char* kNoneScheduled = "Você ainda nao tem nenhum agendamento marcado.";
constexpr const char* kNoneAtAll = "Você ainda nao tem nenhum agendamento.";
constexpr const char* kNoHistory = "Você ainda nao tem nenhum histórico.";

bool IsReal(const std::string& url) { return !url.empty() && url != "null"; }
}  // namespace

// ---- Shared by both pages --------------------------------------------------------------------

void SetCardFlags(Calendy_SchedulesCard& card, CardList list) {
    // Upcoming sets no flag, Past sets isHistoric, History sets isHistoric and
    // isHistoricSeeAllPage, and All sets isSeAll alone.
    card.isHistoric = list == CardList::Past || list == CardList::History;
    card.isHistoricSeeAllPage = list == CardList::History;
    card.isSeAll = list == CardList::All;
}

bool ListLoad::Ask(const Component& owner) {
    // True tells the caller to start a routine. While one runs, the request is just noted in
    // `again`, and the running loop makes one more round: three taps during one request cost one
    // extra request, not three.
    if (routine && owner.IsRoutineRunning(routine)) {
        again = true;
        return false;
    }
    again = false;
    return true;
}

Calendy_SchedulesCard* NewAppointmentCard(Engine& engine, const Template& prefab, Object* parent, CardList list,
                                          Page* viewerPage) {
    if (!parent || !prefab) return nullptr;
    Object* made = engine.Instantiate(prefab, *parent);
    auto* card = made ? made->GetComponent<Calendy_SchedulesCard>() : nullptr;
    if (!card) return nullptr;
    SetCardFlags(*card, list);
    if (auto* button = made->widgetAs<ui::Button>()) {
        Ref<Calendy_SchedulesCard> self(card);
        button->SetListener([self] {
            if (self) self->OpenUrl_Click();
        });
    }
    card->Page_CalendlyViewer = viewerPage;
    return card;
}

void OpenListPage(Component& owner, Ref<GoBack>& goBack, Ref<Screen_Controller>& screen, Page* Actives_Pages::*from,
                  Page* Actives_Pages::*to) {
    // Without a screen controller nothing opens, even though `sc` has no other use here. Mind the
    // order below: Open takes the destination first, the reverse of this function's parameters.
    Screen_Controller* sc = owner.Lazy(screen, true);
    if (!sc) return;
    if (GoBack* back = owner.Lazy(goBack, true)) back->Open(to, from);
}

void ClearChildren(Engine& engine, Object* parent) {
    if (!parent) return;
    for (Object* child : parent->children()) engine.Destroy(child);
}

void AddPlaceholder(Engine& engine, const Template& prefab, Object* parent, const std::string& text) {
    if (!parent || !prefab) return;
    Object* made = engine.Instantiate(prefab, *parent);
    if (!made) return;
    if (auto* card = made->GetComponent<Calendy_SchedulesCard>()) {
        if (card->txt_Subject) card->txt_Subject->SetText(text);
        if (Object* open = card->bntOpenCalendlyViewer.get()) open->SetActive(false);
    }
}

// ---- Subject card ----------------------------------------------------------------------------

void Calendly_Card::Start() {
    if (!button) return;
    Ref<Calendly_Card> self(this);
    button->SetListener([self] {
        if (self) self->OpenCalendly();
    });
}

void Calendly_Card::OpenCalendly() {
    Prefs& prefs = *services().prefs;
    // The choice is left in the preferences for the booking scene, so it must be written before
    // LoadScene. A subjectid of "QUIMICA" is stored as "quimica".
    prefs.SetString("COURSENAME_OPEN_CALENDLY", appointments::BookingPath(subjectid));
    prefs.SetInt("GoToCalendly", 1);
    prefs.Save();
    engine().LoadScene("Booking");
}

// ---- The student's page ----------------------------------------------------------------------

Calendly::Calendly() {
    // Pushes not marked for students are ignored. The reload passes through LoadOnStart and so
    // through Ask, which keeps a push from starting a second load beside a running one.
    HandlePushed(ws::kRefreshCalendly, [this](const PushedMessage& m) {
        if (m.student) LoadOnStart();
    });
}

void Calendly::Start() {
    Lazy(screen_Controller, true);
    Lazy(calendly_Viewer, true);
    Lazy(goBack, true);
    LoadOnStart();
}

void Calendly::LoadOnStart() {
    if (IsTeacher(*this)) return;
    if (load_.Ask(*this)) load_.routine = StartRoutine(Get_Calendly());
}

Routine Calendly::Get_Calendly() {
    do {
        // Cleared before the request goes out: a call to Ask during the wait sets it again and the
        // loop repeats, while clearing it after the wait would lose that call.
        load_.again = false;
        const std::string url =
            RestUrl(services(), "/prod/calendly/user", {{"userid", services().prefs->GetString("UserID")}});
        // The reply is read into a local, so calendlyByUser keeps its old records until a new
        // answer is complete.
        Getdata_db::CalendlyByUser answer;
        co_await SendUntilRead(*services().http, ListRequest(url), "Get Calendly", ReadsInto(answer));
        Log("Calendly API: " + std::to_string(answer.calendlyList.size()) + " appointments, " +
            std::to_string(answer.calendlySchoolLevelSubject.size()) + " subjects");
        calendlyByUser = std::move(answer);
        appointments::SortByDate(calendlyByUser.calendlyList);
        Populate_SubjectsAvaliables();
        Populate_CalendlyList();
        HandFreshLink();
    } while (load_.again);
}

void Calendly::HandFreshLink() {
    Calendly_Viewer* viewer = Lazy(calendly_Viewer, true);
    if (!viewer) return;
    for (const auto& r : calendlyByUser.calendlyList) {
        if (!r || r->schoolid_subjectid_date.Str() != viewer->schoolid_subjectid_date ||
            r->subjectid.Str() != viewer->subjectid)
            continue;
        const std::string fresh = r->url.Str();
        // Compared before urlMeet is overwritten, or the two would always be equal. An empty link
        // or the text "null" is stored but not announced, and a link already known brings no
        // second toast.
        const bool news = IsReal(fresh) && fresh != viewer->urlMeet;
        viewer->urlMeet = fresh;
        if (news)
            if (Toast* t = Lazy(viewer->toast, true)) t->ShowToast("Url gerada com sucesso!", ToastOptions::Timed(3));
    }
}

void Calendly::Populate_SubjectsAvaliables() {
    Object* parent = Content_SubjectsAvaliables_Calendly.get();
    if (!parent) return;
    ClearChildren(engine(), parent);
    // The grid layout is on while the new cards settle; FlexibleLayout switches it off two seconds
    // later.
    if (auto* grid = parent->GetComponent<FlexibleGridLayout>()) grid->SetEnabled(true);
    for (const auto& s : calendlyByUser.calendlySchoolLevelSubject) {
        if (!s || !Prefab_SubjectsAvaliables) continue;
        Object* made = engine().Instantiate(Prefab_SubjectsAvaliables, *parent);
        auto* card = made ? made->GetComponent<Calendly_Card>() : nullptr;
        if (!card) continue;
        if (card->Title_Subject) card->Title_Subject->SetText(s->title.Str());
        card->subjectid = s->subjectid.Str();
        card->schoolid = s->schoolid.Str();
        card->url = s->url.Str();
        card->levelid = s->levelid.Str();
        card->position = s->position;
        card->title = s->title.Str();
    }
    Resize_All_Contents();
    Invoke(&Calendly::FlexibleLayout, 2.0);
}

void Calendly::FlexibleLayout() {
    if (Object* parent = Content_SubjectsAvaliables_Calendly.get())
        if (auto* grid = parent->GetComponent<FlexibleGridLayout>()) grid->SetEnabled(false);
}

Calendy_SchedulesCard* Calendly::MakeCard(const Template& prefab, Object* parent, const Getdata_db::CalendlyList& record,
                                          CardList list) {
    Screen_Controller* sc = Lazy(screen_Controller, true);
    Calendy_SchedulesCard* card =
        NewAppointmentCard(engine(), prefab, parent, list, sc ? sc->actives_Pages.Page_CalendlyViewer : nullptr);
    if (!card) return nullptr;
    card->Fill(record);
    card->calendly = this;
    return card;
}

void Calendly::Populate_CalendlyList() {
    ClearChildren(engine(), Content_Calendly.get());
    ClearChildren(engine(), Content_HistoricCalendly.get());
    for (const auto& r : calendlyByUser.calendlyList) {
        if (!r) continue;
        // Only the exact status "Scheduled" counts as upcoming; "Completed", an empty status or
        // another value goes to the past list.
        if (r->status == "Scheduled") MakeCard(Prefab_Calendly, Content_Calendly.get(), *r, CardList::Upcoming);
        else MakeCard(Prefab_HistoricCalendly, Content_HistoricCalendly.get(), *r, CardList::Past);
    }
    Invoke(&Calendly::Empty_Fields, 0.5);
    Resize_All_Contents();
}

void Calendly::Open_Calendly_SeeAll() {
    // The page opens whether or not a new load was started, and shows the cards of the previous
    // load until the answer comes.
    if (loadAll_.Ask(*this)) loadAll_.routine = StartRoutine(Get_Calendly_All());
    OpenListPage(*this, goBack, screen_Controller, &Actives_Pages::Page_Scheduled_Student_Classes,
                 &Actives_Pages::Page_Calendly_All);
}

void Calendly::Open_Calendly_SeeAll_Historic() {
    if (loadHistoric_.Ask(*this)) loadHistoric_.routine = StartRoutine(Get_Calendly_SeeAll_Historic());
    OpenListPage(*this, goBack, screen_Controller, &Actives_Pages::Page_Scheduled_Student_Classes,
                 &Actives_Pages::Page_Calendly_Historic_SeeAll);
}

Routine Calendly::Get_Calendly_All() {
    // This is not a coroutine itself: it returns the one made by GetList. GetList keeps references
    // across its wait, so the load and the list passed to it must be members, never locals.
    return GetList(loadAll_, "/prod/calendly/user/all/schedule", calendlyList_All, &Calendly::Populate_CalendlyList_All);
}

Routine Calendly::Get_Calendly_SeeAll_Historic() {
    return GetList(loadHistoric_, "/prod/calendly/user/all/historic", calendlyList,
                   &Calendly::Populate_CalendlyList_SeeAll_Historic);
}

Routine Calendly::GetList(ListLoad& load, const char* path, List<Getdata_db::CalendlyList>& into,
                          void (Calendly::*rebuild)()) {
    do {
        load.again = false;
        const std::string url = RestUrl(services(), path, {{"userid", services().prefs->GetString("UserID")}});
        List<Getdata_db::CalendlyList> answer;
        co_await SendUntilRead(*services().http, ListRequest(url), path, ReadsPresentList(answer));
        // `rebuild` reads the member behind `into`, so the new records must be moved in and sorted
        // first.
        into = std::move(answer);
        appointments::SortByDate(into);
        (this->*rebuild)();
    } while (load.again);
}

void Calendly::Populate_CalendlyList_All() {
    ClearChildren(engine(), Content_Calendly_All.get());
    for (const auto& r : calendlyList_All)
        if (r) MakeCard(Prefab_Calendly, Content_Calendly_All.get(), *r, CardList::All);
    Invoke(&Calendly::Empty_Fields, 0.5);
    Resize_All_Contents();
}

void Calendly::Populate_CalendlyList_SeeAll_Historic() {
    Object* parent = Content_HistoricCalendly_SeeAll.get();
    ClearChildren(engine(), parent);
    // Counts the cards made rather than the records, so a history without a "Completed" record
    // gets the placeholder. It is added here because Empty_Fields does not look at this list.
    int made = 0;
    for (const auto& r : calendlyList)
        if (r && r->status == "Completed" && MakeCard(Prefab_HistoricCalendly, parent, *r, CardList::History)) ++made;
    if (made == 0) AddPlaceholder(engine(), Prefab_NoCalendly, parent, kNoHistory);
    Resize_All_Contents();
}

void Calendly::Empty_Fields() {
    const std::pair<Object*, const char*> lists[] = {
        {Content_Calendly.get(), kNoneScheduled},
        {Content_Calendly_All.get(), kNoneAtAll},
        {Content_HistoricCalendly.get(), kNoHistory},
    };
    // A placeholder is itself a child, so a second delayed call finds the list occupied and adds
    // no other. A list whose cards arrived during the half second is left alone too.
    for (const auto& [parent, text] : lists)
        if (parent && parent->childCount() == 0) AddPlaceholder(engine(), Prefab_NoCalendly, parent, text);
    Resize_All_Contents();
}

void Calendly::Resize_All_Contents() {
    for (const Ref<ResizeContent>& r : allResizes)
        if (ResizeContent* resize = r.get()) resize->ResizeDelta();
    // The root comes last, after the single parts have been asked to resize.
    if (ResizeContent* root = ContentRoot.get()) root->InvokeResize();
}
