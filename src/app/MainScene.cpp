// The main scene: the 30 pages on one host above the tab bar, the loading page over
// everything, the page switcher with the six profile kinds' page lists, the back stack, the
// data caches, the toast, and the profile parts (profile page, choosers, user headers, the
// logout question and the profile shaping).
#include <QVBoxLayout>
#include <vector>

#include "app/SceneKit.h"
#include "content/HomeViews.h"
#include "content/VideoViews.h"
#include "content/RecordedViews.h"
#include "content/CoursePageViews.h"
#include "doubts/DoubtViews.h"
#include "doubts/TeacherDoubtViews.h"
#include "appointments/AppointmentViews.h"
#include "content/ActivityViews.h"
#include "liveclasses/LiveViews.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Style.h"
#include "platform/ui/VerticalLayout.h"
#include "shell/BoardViews.h"
#include "shell/Caches.h"
#include "shell/ClassesSwitch.h"
#include "shell/GoBack.h"
#include "shell/Page.h"
#include "shell/PagesAndObjectsToHideByProfiles.h"
#include "shell/ChooserViews.h"
#include "shell/ProfileShaping.h"
#include "shell/UserHeaderView.h"
#include "shell/UserScreenView.h"
#include "shell/WarningBallowView.h"
#include "shell/Save_States.h"
#include "shell/Screen_Controller.h"
#include "ui/ColorBG.h"
#include "ui/ToastView.h"

using icons::Glyph;

namespace {
using Slot = Page* Actives_Pages::*;

// One row of the page table. The slot is a pointer to member, so the same row serves to store a
// new page in an Actives_Pages and to read it back later. The name is not always the member's: the
// page in Page_Recorded_Classes is named Page_Recorder_Classes. Since the tab rules look for some
// of these names, bringing the two into line could break them.
struct PageSpec {
    Slot slot;
    const char* name;   // the page's Name: the tab rules look for some of these
    const char* title;
};

// Every page but the loading page, in the order of `Actives_Pages`.
const PageSpec kPages[] = {
    {&Actives_Pages::Page_Home_Courses, "Page_Home_Courses", "Início"},
    {&Actives_Pages::Page_Category_Courses, "Page_Category_Courses", "Categoria"},
    {&Actives_Pages::Page_Infos_Courses, "Page_Infos_Courses", "Curso"},
    {&Actives_Pages::Page_Scheduled_Student_Classes, "Page_Scheduled_Students", "Agendamentos"},
    {&Actives_Pages::Page_Doubts_Student_Classes, "Page_Doubts_Students", "Plantão de dúvidas"},
    {&Actives_Pages::Page_Calendly_Historic_SeeAll, "Page_Calendly_Historic_SeeAll", "Agendamentos anteriores"},
    {&Actives_Pages::Page_Fastdoubt_Historic_SeeAll, "Page_Fastdoubt_Historic_SeeAll", "Dúvidas anteriores"},
    {&Actives_Pages::Page_Scheduled_Teacher_Classes, "Page_Scheduled_Teachers", "Agendamentos"},
    {&Actives_Pages::Page_Doubts_Teacher_Classes, "Page_Doubts_Teachers", "Plantão de dúvidas"},
    {&Actives_Pages::Page_Recorded_Classes, "Page_Recorder_Classes", "Aulas gravadas"},
    {&Actives_Pages::Page_Live_Classes, "Page_Live_Classes", "Aulas ao vivo"},
    {&Actives_Pages::Page_Presence_Historic_SeeAll, "Page_Presence_Historic_SeeAll", "Chamadas anteriores"},
    {&Actives_Pages::Page_SubjectsAttendences, "Page_SubjectsAttendences", "Chamada"},
    {&Actives_Pages::Page_StudentsAttendences, "Page_StudentsAttendences", "Lista de presença"},
    {&Actives_Pages::Page_StudentsAttendencesToken, "Page_StudentsAttendencesToken", "Código da chamada"},
    {&Actives_Pages::Page_Messages, "Page_Messages", "Mensagens"},
    {&Actives_Pages::Page_MessagesInbox, "Page_MessagesInbox", "Mensagem"},
    {&Actives_Pages::Page_Video, "Page_Video", "Vídeo"},
    {&Actives_Pages::Page_Exercises, "Page_Exercises", "Exercícios"},
    {&Actives_Pages::Page_User, "Page_User", "Perfil"},
    {&Actives_Pages::Page_Chat, "Page_Chat", "Conversa"},
    {&Actives_Pages::Page_Chat_ImageViewer, "Page_Chat_ImageViewer", "Imagem"},
    {&Actives_Pages::Page_Activity, "Page_Activity", "Atividades"},
    {&Actives_Pages::Page_Activity_SeeAll, "Page_Activity_SeeAll", "Todas as atividades"},
    {&Actives_Pages::Page_CalendlyViewer, "Page_CalendlyViewer", "Agendamento"},
    {&Actives_Pages::Page_Calendly_All, "Page_Calendly_All", "Todos os agendamentos"},
    {&Actives_Pages::Page_SelectSchool, "Page_SelectSchool", "Escolha a unidade"},
    {&Actives_Pages::Page_SelectChild, "Page_SelectChild", "Escolha o aluno"},
    {&Actives_Pages::Page_Childrens, "Page_Childrens", "Alunos"},
};

// The object name of a page is its role in `Actives_Pages`.
const char* RoleName(Slot slot) {
// Compares the slot with one member and returns that member's own name as text through the #
// operator, so the object name follows a rename of the member. Pointers to members cannot be
// switch cases, hence a chain of ifs.
#define ROLE(field) \
    if (slot == &Actives_Pages::field) return #field;
    // This list has to cover every row of kPages: a slot that is not listed here falls through to
    // the plain name Page, and several such objects would then share one name.
    ROLE(Page_Home_Courses) ROLE(Page_Category_Courses) ROLE(Page_Infos_Courses) ROLE(Page_Scheduled_Student_Classes)
    ROLE(Page_Doubts_Student_Classes) ROLE(Page_Calendly_Historic_SeeAll) ROLE(Page_Fastdoubt_Historic_SeeAll)
    ROLE(Page_Scheduled_Teacher_Classes) ROLE(Page_Doubts_Teacher_Classes) ROLE(Page_Recorded_Classes)
    ROLE(Page_Live_Classes) ROLE(Page_Presence_Historic_SeeAll) ROLE(Page_SubjectsAttendences)
    ROLE(Page_StudentsAttendences) ROLE(Page_StudentsAttendencesToken) ROLE(Page_Messages) ROLE(Page_MessagesInbox)
    ROLE(Page_Video) ROLE(Page_Exercises) ROLE(Page_User) ROLE(Page_Chat) ROLE(Page_Chat_ImageViewer)
    ROLE(Page_Activity) ROLE(Page_Activity_SeeAll) ROLE(Page_CalendlyViewer) ROLE(Page_Calendly_All)
    ROLE(Page_SelectSchool) ROLE(Page_SelectChild) ROLE(Page_Childrens)
#undef ROLE
    return "Page";
}

// What each profile kind may see. Pages common to every kind first.
const std::vector<Slot> kCommon = {
    &Actives_Pages::Page_Home_Courses,     &Actives_Pages::Page_Category_Courses, &Actives_Pages::Page_Infos_Courses,
    &Actives_Pages::Page_Recorded_Classes, &Actives_Pages::Page_Live_Classes,     &Actives_Pages::Page_Messages,
    &Actives_Pages::Page_MessagesInbox,    &Actives_Pages::Page_Video,            &Actives_Pages::Page_Exercises,
    &Actives_Pages::Page_User,             &Actives_Pages::Page_Activity,         &Actives_Pages::Page_Activity_SeeAll,
};
// Student and Parent both take this group. The historic and chat pages in it also stand in
// kTeacherDoubts, so a change made to one of those page objects reaches both sides.
const std::vector<Slot> kStudentDoubts = {&Actives_Pages::Page_Doubts_Student_Classes,
                                          &Actives_Pages::Page_Fastdoubt_Historic_SeeAll, &Actives_Pages::Page_Chat,
                                          &Actives_Pages::Page_Chat_ImageViewer};
const std::vector<Slot> kStudentAppointments = {&Actives_Pages::Page_Scheduled_Student_Classes,
                                                &Actives_Pages::Page_Calendly_Historic_SeeAll,
                                                &Actives_Pages::Page_CalendlyViewer, &Actives_Pages::Page_Calendly_All};
const std::vector<Slot> kParentOnly = {&Actives_Pages::Page_SelectChild, &Actives_Pages::Page_Childrens};
const std::vector<Slot> kTeacherOnly = {&Actives_Pages::Page_SubjectsAttendences, &Actives_Pages::Page_StudentsAttendences,
                                        &Actives_Pages::Page_StudentsAttendencesToken,
                                        &Actives_Pages::Page_Presence_Historic_SeeAll, &Actives_Pages::Page_SelectSchool};
const std::vector<Slot> kTeacherAppointments = {&Actives_Pages::Page_Scheduled_Teacher_Classes,
                                                &Actives_Pages::Page_Calendly_Historic_SeeAll,
                                                &Actives_Pages::Page_CalendlyViewer, &Actives_Pages::Page_Calendly_All};
const std::vector<Slot> kTeacherDoubts = {&Actives_Pages::Page_Doubts_Teacher_Classes,
                                          &Actives_Pages::Page_Fastdoubt_Historic_SeeAll, &Actives_Pages::Page_Chat,
                                          &Actives_Pages::Page_Chat_ImageViewer};

// A kind's list, in the order of `Actives_Pages` (the scene's order).
Screens_Profile Kind(const char* profile, const Actives_Pages& pages, std::initializer_list<const std::vector<Slot>*> groups) {
    Screens_Profile kind;
    kind.Profile = profile;
    // Walks the page table and not the groups, so the result keeps the table's order however the
    // groups are passed, and a page standing in two groups is listed once. The loading page is not
    // in the table and so never enters a list. Student, for example, gets 12 common, 4 doubts and
    // 4 appointment pages, 20 in all.
    for (const PageSpec& spec : kPages) {
        bool wanted = false;
        for (const auto* group : groups)
            for (Slot s : *group) wanted |= s == spec.slot;
        if (wanted) kind.AvaliablePages.push_back(pages.*spec.slot);
    }
    return kind;
}

// Builds the frame that is alike on every page: a header with title and underline, an empty
// content area, the Page component and the colour list. The returned component is what
// Actives_Pages keeps and what the later Build functions are given to fill.
Page* BuildPage(Object* host, const PageSpec& spec) {
    Object* o = host->CreateChild(RoleName(spec.slot));
    auto* panel = o->SetWidget(new ui::VerticalLayout);
    panel->SetColor(scenekit::kBackground);
    o->SetLayerEnabled(false);

    Object* header = o->CreateChild("Header");
    auto* headerLayout = header->SetWidget(new ui::VerticalLayout);
    headerLayout->SetPadding({24, 24, 28, 14});
    headerLayout->SetSpacing(10);
    auto* title = header->CreateChild("Title")->SetWidget(new ui::Label(spec.title));
    title->SetFontSize(ui::text_size::Header);
    title->SetBold(true);
    auto* underline = header->CreateChild("Accent")->SetWidget(new ui::Panel(ui::palette::Accent));
    underline->SetCornerRadius(1.5);
    underline->setFixedSize(36, 3);

    // Where the page's own content goes.
    auto* content = o->CreateChild("Content")->SetWidget(new ui::VerticalLayout);
    // The header has no stretch factor, so the content takes the height it leaves over.
    panel->BoxLayout()->setStretchFactor(content, 1);

    auto* page = o->AddComponent<Page>(spec.name);
    auto* colors = o->AddComponent<ColorBG>();
    // The two lists match by position: background with the panel, text with the title, accent with
    // the underline. An entry added to one needs its partner at the same place in the other.
    colors->color = {scenekit::kBackground, ui::palette::Text, ui::palette::Accent};
    colors->imagesToChangeColor = {panel, title, underline};
    return page;
}

// One tab of the bar. Both names become object names, and other parts find tabs by them: the chat
// page, for one, is given the object called bnt_PlantoesTab. The caption is not a label of its own
// but is drawn into the tab's picture.
struct Tab {
    const char* button;
    const char* image;
    Glyph glyph;
    const char* caption;
};
}  // namespace

// Works in stages that depend on each other: the pages, the tab bar and the loading page first,
// then the controller that gets copies of the page pointers, then the click handlers, and last the
// content of the pages. The Build functions at the end need the pages, and some need objects made
// by an earlier call.
void BuildMainScene(Engine& e) {
    Object* canvas = e.CreateObject("Canvas");
    auto* layout = canvas->SetWidget(new ui::VerticalLayout);
    layout->SetColor(scenekit::kBackground);

    Object* host = canvas->CreateChild("Pages");
    auto* hostWidget = host->SetWidget(new scenekit::PageHost(scenekit::kBackground));
    layout->BoxLayout()->setStretchFactor(hostWidget, 1);

    Actives_Pages pages;
    for (const PageSpec& spec : kPages) pages.*spec.slot = BuildPage(host, spec);

    // The tab bar.
    Object* bar = canvas->CreateChild("TabBar");
    auto* barLayout = bar->SetWidget(new ui::HorizontalLayout);
    barLayout->SetColor(ui::palette::CardBackground);
    barLayout->SetPadding({6, 6, 4, 6});
    ui::SetPreferredHeight(barLayout, 66);
    // The order counts: the bind calls below pick a tab by its index, and the controller gets the
    // images in the same order. A tab put in the middle shifts the ones after it.
    const Tab tabs[] = {
        {"bnt_CoursesTab", "Button_CoursesToSelect", Glyph::Home, "Início"},
        {"bnt_ClassesTab", "Button_ClassesToSelect", Glyph::Classes, "Aulas"},
        {"bnt_PlantoesTab", "Button_CalendlyToSelect", Glyph::Doubts, "Plantões"},
        {"bnt_ActivityTab", "Button_ActivityToSelect", Glyph::Activity, "Atividades"},
        {"bnt_MessagesTab", "Button_MessagesToSelect", Glyph::Messages, "Mensagens"},
    };
    std::vector<ui::Button*> buttons;
    std::vector<ui::Image*> images;
    for (const Tab& tab : tabs) {
        Object* o = bar->CreateChild(tab.button);
        auto* button = o->SetWidget(new ui::Button);
        button->SetColor(ui::Color::Clear());
        button->setCursor(Qt::PointingHandCursor);
        auto* inner = new QVBoxLayout(button);
        inner->setContentsMargins(0, 0, 0, 0);
        barLayout->BoxLayout()->setStretchFactor(button, 1);
        auto* image = o->CreateChild(tab.image)->SetWidget(new ui::Image);
        // Icon and caption are drawn as one picture, so a single image per tab is all the
        // controller has to handle. The captions hold accented letters, hence the reading as
        // UTF-8.
        image->SetPicture(scenekit::TabPicture(tab.glyph, QString::fromUtf8(tab.caption), {72, 56}));
        image->SetPreserveAspect(true);
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        buttons.push_back(button);
        images.push_back(image);
    }

    // Over everything, the tab bar included, until its owners hide it.
    pages.Page_Load_Screen = scenekit::BuildLoadingPage(e, "Page_Load_Screen", "Page_Load_Screen", "Carregando…");

    Object* shell = e.CreateObject("Shell");
    auto* switcher = shell->AddComponent<Screen_Controller>();
    // A copy, taken once: a slot filled in the local after this line would not reach the
    // controller. That is why the loading page is built above, though it is not one of the table's
    // pages.
    switcher->actives_Pages = pages;
    // The teacher kinds spell out the combinations of two optional groups: neither, appointments,
    // doubts, or both, which gives 17, 21, 21 and 25 pages. A kind is told apart by its Profile
    // text.
    switcher->Profiles = {
        Kind("Student", pages, {&kCommon, &kStudentDoubts, &kStudentAppointments}),
        Kind("Parent", pages, {&kCommon, &kStudentDoubts, &kParentOnly}),
        Kind("Teacher", pages, {&kCommon, &kTeacherOnly}),
        Kind("Teacher_Calendly", pages, {&kCommon, &kTeacherOnly, &kTeacherAppointments}),
        Kind("Teacher_FastDoubts", pages, {&kCommon, &kTeacherOnly, &kTeacherDoubts}),
        Kind("Teacher_Calendly_FastDoubts", pages, {&kCommon, &kTeacherOnly, &kTeacherAppointments, &kTeacherDoubts}),
    };
    for (ui::Image* image : images) switcher->Buttons_TabBar.emplace_back(image);
    shell->AddComponent<GoBack>();
    auto* states = shell->AddComponent<Save_States>();
    states->Page_Live = pages.Page_Live_Classes;
    states->Page_Recorder = pages.Page_Recorded_Classes;

    // The tabs.
    Ref<Screen_Controller> sc(switcher);
    // Ties tab i to an action. The handler outlives this function, so it captures the controller
    // reference, the image pointer and the action by value. The outer lambda may capture by
    // reference because it is called only within this function.
    const auto bind = [&](size_t i, std::function<void(Screen_Controller&)> open) {
        ui::Image* image = images[i];
        buttons[i]->SetListener([sc, image, open] {
            // A click can come after the controller is gone; the reference then tests false and
            // nothing happens.
            if (!sc) return;
            open(*sc);
            // Runs after the navigation, so the clicked tab has the last word on the state of the
            // buttons.
            sc->Update_buttonsState(image);
        });
    };
    bind(0, [](Screen_Controller& s) { s.NavigateToPage(s.actives_Pages.Page_Home_Courses); });
    bind(1, [](Screen_Controller& s) { OpenClassesTab(s); });
    // No page is passed: student and teacher kinds have different pages for this tab, so the
    // choice is left to the controller.
    bind(2, [](Screen_Controller& s) { s.NavigateToPage_Name_ProfileType(); });
    bind(3, [](Screen_Controller& s) { s.NavigateToPage(s.actives_Pages.Page_Activity); });
    bind(4, [](Screen_Controller& s) { s.NavigateToPage(s.actives_Pages.Page_Messages); });

    Object* caches = e.CreateObject("Caches");
    caches->AddComponent<HomeCourses_Cache>();
    caches->AddComponent<AllCourses_Cache>();
    caches->AddComponent<AllSchool_Cache>();
    caches->AddComponent<GetSubjectUser_Cache>();
    // Added only here; the login scene has the four caches above but not this one.
    caches->AddComponent<AllSchool>();

    BuildToast(e);

    // The profile parts: the profile page, the two choosers, a user header on every root page,
    // the logout question over everything, and the shaping, which finds the tabs and fields it
    // hides by name and so comes last.
    BuildUserScreen(e, *pages.Page_User);
    BuildSchoolChooser(e, *pages.Page_SelectSchool);
    BuildChildChooser(e, *pages.Page_SelectChild, *pages.Page_Childrens);
    for (Page* page : {pages.Page_Home_Courses, pages.Page_Live_Classes, pages.Page_Recorded_Classes,
                       pages.Page_Scheduled_Student_Classes, pages.Page_Doubts_Student_Classes,
                       pages.Page_Scheduled_Teacher_Classes, pages.Page_Doubts_Teacher_Classes, pages.Page_Activity,
                       pages.Page_Messages})
        BuildUserHeader(e, *page);
    BuildVideoPage(e, *pages.Page_Video);
    BuildExercisesPage(e, *pages.Page_Exercises);
    BuildVideoNotes(e, *pages.Page_Video);
    BuildRecordedClassesPage(e, *pages.Page_Recorded_Classes);
    // Fast doubts: the chat with the connection, and the student's doubts page.
    Chat_WebSocket* chat = BuildChatPage(e, *pages.Page_Chat, e.FindObject("bnt_PlantoesTab"));
    // Takes the chat returned by BuildChatPage, so the two calls cannot be swapped. BuildChatPage
    // in turn is handed the doubts tab, found by its object name, which exists only once the tab
    // bar is built.
    BuildImageViewerPage(e, *pages.Page_Chat_ImageViewer, chat);
    BuildStudentDoubtsPage(e, *pages.Page_Doubts_Student_Classes, *pages.Page_Fastdoubt_Historic_SeeAll);
    // Both doubts builders get the same history page, as both the student and the teacher groups
    // list it.
    BuildTeacherDoubtsPage(e, *pages.Page_Doubts_Teacher_Classes, *pages.Page_Fastdoubt_Historic_SeeAll);
    // The full and the historic list are built once, and the result is handed to the student's and
    // the teacher's builder below, which therefore have to come after.
    const SharedAppointmentLists appointmentLists =
        BuildSharedAppointmentLists(e, *pages.Page_Calendly_All, *pages.Page_Calendly_Historic_SeeAll);
    BuildCalendlyViewer(e, *pages.Page_CalendlyViewer);
    BuildStudentAppointments(e, *pages.Page_Scheduled_Student_Classes, appointmentLists);
    BuildTeacherAppointments(e, *pages.Page_Scheduled_Teacher_Classes, appointmentLists);
    BuildWarningBallow(e);
    BuildCourseCatalogue(e, *pages.Page_Infos_Courses);
    BuildCoursePage(e, *pages.Page_Infos_Courses);
    BuildHomeCourses(e, *pages.Page_Home_Courses);
    BuildCategoryPage(e, *pages.Page_Category_Courses);
    BuildProfileShaping(e, *shell);
    BuildPushRegistration(e);
    BuildRemoteConfig(e);
    BuildMessageBoard(e, *pages.Page_Messages, *pages.Page_MessagesInbox);
    BuildActivities(e, *pages.Page_Activity, *pages.Page_Activity_SeeAll);
    BuildLiveClasses(e, pages);
    // The classes tab's two pages lead to each other.
    BuildClassesSwitch(e, *pages.Page_Recorded_Classes, false);
    BuildClassesSwitch(e, *pages.Page_Live_Classes, true);
}
