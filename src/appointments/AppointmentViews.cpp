/*
 * Builds the widget trees of the appointments pages and connects them to the components that run
 * them. The viewer, student and teacher builders each add a scrolled column to a page, attach a
 * component and store in its fields the objects it works on. Cards are not built with the page:
 * the student's and teacher's components receive templates, functions that make one card under a
 * given parent when a record needs it. The shared lists have to be built first, because those two
 * builders take their result and store the same two list parents.
 */
#include "appointments/AppointmentViews.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "appointments/Calendly.h"
#include "appointments/Calendly_Teacher.h"
#include "appointments/Calendly_Viewer.h"
#include "appointments/Calendy_SchedulesCard.h"
#include "platform/runtime/Runtime.h"
#include "shell/DutySwitch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Style.h"
#include "platform/ui/VerticalLayout.h"
#include "shell/GoBack.h"
#include "shell/Page.h"
#include "ui/Icons.h"
#include "ui/ViewKit.h"

namespace {

namespace palette = ui::palette;

// ---- Small pieces ---------------------------------------------------------------------------

ui::Label* Caption(Object* parent, const char* name, std::string_view text, int size, const ui::Color& color,
                bool bold = false) {
    auto* label = viewkit::AddText(parent, name, text, size, color, bold);
    label->SetWordWrap(true);
    return label;
}

using viewkit::PassClicks;

ui::Button* Action(Object* parent, const char* name, std::string_view text, const ui::Color& fill,
                   const ui::Color& textColor) {
    return viewkit::AddTextButton(parent, name, text, fill, textColor, 48);
}

// A vertical group for cards.
Object* Cards(Object* parent, const char* name) {
    Object* o = parent->CreateChild(name);
    auto* layout = o->SetWidget(new ui::VerticalLayout);
    layout->SetSpacing(10);
    return o;
}

// The page's own area under its title: one scrolled column with side margins.
Object* ScrolledArea(Page& page, const char* name) {
    Object* content = viewkit::PageContent(page);
    Object* o = content->CreateChild(name);
    auto* scroll = o->SetWidget(new ui::ScrollView(ui::ScrollView::Scroll::Vertical));
    scroll->Content()->SetPadding({20, 20, 8, 20});
    scroll->Content()->SetSpacing(12);
    scroll->SetScrollbarVisible(false);
    // The stretch of 1 gives the scroll view the height left over in the page's content.
    // setStretchFactor finds a widget only if it is already in the layout, so this must come after
    // SetWidget; a content widget that is no layout group goes without it.
    if (auto* group = dynamic_cast<ui::LayoutGroup*>(content->widget())) group->BoxLayout()->setStretchFactor(scroll, 1);
    return o;
}

template <class C, class Fn>
void Bind(ui::Button* button, C* target, Fn fn) {
    // The listener keeps a Ref and tests it at each tap, so a button that outlives its component
    // does nothing. `fn` is a pointer to a member function called without arguments, such as
    // &Calendly::Open_Calendly_SeeAll.
    Ref<C> self(target);
    button->SetListener([self, fn] {
        if (self) (self.get()->*fn)();
    });
}

// A chevron, white on transparent: the card's "open" mark.
QImage Chevron(int size) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without this fill, leftovers would show around the
    // strokes.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::white, size * 0.12);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // At size 48 the strokes run from (18.24, 10.56) to the tip at (31.68, 24) and back to (18.24,
    // 37.44). The two lines are drawn separately, so the round caps close the corner at the tip.
    p.drawLine(QPointF(size * 0.38, size * 0.22), QPointF(size * 0.66, size * 0.5));
    p.drawLine(QPointF(size * 0.66, size * 0.5), QPointF(size * 0.38, size * 0.78));
    return img;
}

// The three pieces of the link button's camera icon, white on transparent.
QImage CameraPiece(int piece, int size) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Piece 0 is the rounded body, piece 1 a triangle with its tip to the left, and any other
    // number a centred dot. At size 48 the body measures 38.4 x 24 and the dot 19.2 across.
    if (piece == 0) p.drawRoundedRect(QRectF(size * 0.1, size * 0.25, size * 0.8, size * 0.5), size * 0.12, size * 0.12);
    else if (piece == 1) p.drawPolygon(QPolygonF{{size * 0.15, size * 0.5}, {size * 0.85, size * 0.22}, {size * 0.85, size * 0.78}});
    else p.drawEllipse(QRectF(size * 0.3, size * 0.3, size * 0.4, size * 0.4));
    return img;
}

// ---- Card templates --------------------------------------------------------------------------

// A card that is one button; its children line up in a row inside it.
QHBoxLayout* TapCard(Object* card, const ui::Color& fill, int height, const QMargins& margins) {
    // The row is installed on the button itself, so the card's later children lie inside the
    // tappable surface. It is returned because callers still have to say which child takes the
    // spare width.
    auto* button = card->SetWidget(new ui::Button);
    button->SetColor(fill);
    button->SetCornerRadius(16);
    button->setCursor(Qt::PointingHandCursor);
    ui::SetMinHeight(button, height);
    auto* row = ui::InstallLayout(button, new QHBoxLayout);
    row->setContentsMargins(margins);
    row->setSpacing(10);
    return row;
}

// The "open" mark at the end of a card.
void AddChevron(Object* card, const char* name, const ui::Color& color) {
    auto* chevron = card->CreateChild(name)->SetWidget(new ui::Image);
    chevron->SetPicture(Chevron(48));
    chevron->SetColor(color);
    chevron->setFixedSize(22, 22);
    PassClicks(chevron);
}

// An appointment card: subject, date and student over a tappable card.
Object* AppointmentCard(Object& parent, const char* name, bool past) {
    Object* card = parent.CreateChild(name);
    // `past` changes just the fill and the date's colour; the parts and their names are the same,
    // so one component class serves both kinds of card.
    QHBoxLayout* row = TapCard(card, past ? palette::FieldBackground : palette::CardBackground, 74, {16, 10, 12, 10});

    Object* texts = card->CreateChild("Texts");
    auto* column = texts->SetWidget(new ui::VerticalLayout);
    column->SetSpacing(3);
    // The texts cover much of the button. Qt offers a press to the topmost widget first, so
    // PassClicks is applied to the column and to each label to keep them from taking taps meant
    // for the card.
    PassClicks(column);
    row->setStretchFactor(column, 1);
    auto* subject = Caption(texts, "txt_Subject", "", ui::text_size::Button, palette::Text, true);
    auto* when = Caption(texts, "txt_Scheduled", "", ui::text_size::Body, past ? palette::TextMuted : palette::Accent);
    auto* student = Caption(texts, "txt_Student", "", ui::text_size::Small, palette::TextMuted);
    for (QWidget* w : {static_cast<QWidget*>(subject), static_cast<QWidget*>(when), static_cast<QWidget*>(student)})
        PassClicks(w);

    AddChevron(card, "bntOpenCalendlyViewer", palette::TextMuted);

    // NewAppointmentCard looks for this component on the made object and returns null without it.
    // The labels are still empty here; the record arrives later through Fill.
    auto* c = card->AddComponent<Calendy_SchedulesCard>();
    c->txt_Subject = subject;
    c->txt_Scheduled = when;
    c->txt_Student = student;
    // Looked up by the name given to AddChevron above; the two strings must stay equal.
    c->bntOpenCalendlyViewer = card->Child("bntOpenCalendlyViewer");
    return card;
}

// The empty-list placeholder: a muted text and no way in.
Object* PlaceholderCard(Object& parent) {
    Object* card = parent.CreateChild("Card_NoCalendly");
    // The root is a layout, not a button, so the card has nothing to tap. txt_Scheduled and
    // txt_Student stay unset, and code that reads them from a placeholder must allow for that.
    auto* panel = card->SetWidget(new ui::HorizontalLayout);
    panel->SetColor(palette::CardBackground);
    panel->SetCornerRadius(16);
    panel->SetPadding({16, 12, 14, 14});
    auto* text = Caption(card, "txt_Subject", "", ui::text_size::Body, palette::TextMuted);
    panel->BoxLayout()->setStretchFactor(text, 1);
    Object* open = card->CreateChild("bntOpenCalendlyViewer");
    open->SetWidget(new ui::Image)->setFixedSize(22, 22);
    auto* c = card->AddComponent<Calendy_SchedulesCard>();
    c->txt_Subject = text;
    c->bntOpenCalendlyViewer = open;
    return card;
}

// A subject open for booking.
Object* SubjectCard(Object& parent) {
    Object* card = parent.CreateChild("Card_Calendly");
    QHBoxLayout* row = TapCard(card, palette::Accent, 56, {18, 0, 12, 0});
    auto* title = Caption(card, "Title_Subject", "", ui::text_size::Button, palette::TextOnAccent, true);
    PassClicks(title);
    row->setStretchFactor(title, 1);
    AddChevron(card, "Icon", palette::TextOnAccent);
    auto* c = card->AddComponent<Calendly_Card>();
    c->Title_Subject = title;
    // Calendly_Card::Start puts the tap listener on this button and does nothing when the field is
    // null.
    c->button = card->widgetAs<ui::Button>();
    return card;
}

void SetTemplates(Template& upcoming, Template& past, Template& none) {
    // Each template makes a new card on each call and captures nothing, so it can be kept and used
    // long after the page was built.
    upcoming = [](Object& parent) { return AppointmentCard(parent, "Card_Calendly_Scheduled", false); };
    past = [](Object& parent) { return AppointmentCard(parent, "Card_Calendly_Historic", true); };
    none = [](Object& parent) { return PlaceholderCard(parent); };
}

// The two lists of an appointments page with their "see all" buttons.
struct PageLists {
    Object* upcoming;
    Object* past;
    ui::Button* seeAll;
    ui::Button* history;
};
PageLists AddPageLists(Object* area) {
    Caption(area, "txt_Upcoming", "Próximos agendamentos", ui::text_size::Title, palette::Text, true);
    Object* upcoming = Cards(area, "Content_Calendly");
    auto* seeAll = Action(area, "bnt_SeeAll", "Ver todos os agendamentos", palette::FieldBackground, palette::Text);
    Caption(area, "txt_Historic", "Agendamentos anteriores", ui::text_size::Title, palette::Text, true);
    Object* past = Cards(area, "Content_HistoricCalendly");
    auto* history = Action(area, "bnt_SeeAll_Historic", "Ver histórico", palette::FieldBackground, palette::Text);
    // The values are matched by position. upcoming and past have the same type, as do the two
    // buttons, so a swapped pair would still compile and the records would land in the wrong list.
    return {upcoming, past, seeAll, history};
}

void AddBack(Engine& e, Object* area) {
    auto* back = Action(area, "bnt_Back", "Voltar", palette::FieldBackground, palette::Text);
    // GoBack is looked up at the tap, not now, so it may be created after this page. The engine is
    // captured by reference and must outlive the button.
    back->SetListener([&e] {
        if (GoBack* b = e.Find<GoBack>(true)) b->Back_ToScene();
    });
}

}  // namespace

SharedAppointmentLists BuildSharedAppointmentLists(Engine& e, Page& allPage, Page& historyPage) {
    // Each builder keeps its work between BeginBuild and EndBuild; an early return added in
    // between would leave the pair unmatched.
    e.BeginBuild();
    Object* allArea = ScrolledArea(allPage, "CalendlyAll");
    Object* all = Cards(allArea, "Content_Calendly_All");
    AddBack(e, allArea);
    // The history page's title is the longest of all: a size smaller keeps it on the screen.
    if (Object* header = historyPage.gameObject()->Child("Header"))
        if (Object* title = header->Child("Title"))
            if (auto* label = title->widgetAs<ui::Label>()) label->SetFontSize(ui::text_size::Title);
    Object* historyArea = ScrolledArea(historyPage, "CalendlyHistoric");
    Object* history = Cards(historyArea, "Content_HistoricCalendly_SeeAll");
    AddBack(e, historyArea);
    e.EndBuild();
    return {all, history};
}

Calendly_Viewer* BuildCalendlyViewer(Engine& e, Page& page) {
    e.BeginBuild();
    Object* area = ScrolledArea(page, "CalendlyViewer");
    auto* viewer = page.gameObject()->AddComponent<Calendly_Viewer>();

    Object* photoRow = area->CreateChild("PhotoRow");
    auto* photoLayout = photoRow->SetWidget(new ui::HorizontalLayout);
    photoLayout->SetChildAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    auto* photo = photoRow->CreateChild("img_Student")->SetWidget(new ui::Image);
    photo->setFixedSize(96, 96);
    photo->SetCircular(true);
    viewer->defaultIcon = icons::DefaultProfileIcon(192);
    photo->SetPicture(viewer->defaultIcon);
    viewer->cacheImage.user = photo;

    viewer->txt_StudentName = Caption(area, "txt_StudentName", "", ui::text_size::Title, palette::Text, true);
    viewer->txt_StudentName->SetAlignment(Qt::AlignHCenter);
    viewer->txt_School = Caption(area, "txt_School", "", ui::text_size::Body, palette::TextMuted);
    viewer->txt_School->SetAlignment(Qt::AlignHCenter);
    viewer->txt_Subject = Caption(area, "txt_Subject", "", ui::text_size::Button, palette::Text, true);
    viewer->txt_Date = Caption(area, "txt_Date", "", ui::text_size::Body, palette::Accent);
    viewer->txt_Status = Caption(area, "txt_Status", "", ui::text_size::Body, palette::Text);
    viewer->txt_Question = Caption(area, "txt_Question", "", ui::text_size::Body, palette::Text);

    Object* bottom = area->CreateChild("Buttons_Bottom");
    auto* bottomLayout = bottom->SetWidget(new ui::VerticalLayout);
    bottomLayout->SetSpacing(10);
    Object* link = bottom->CreateChild("bnt_Go_ToLink");
    // The leading blanks push the words to the right, away from the icons laid over the button's
    // left side.
    auto* linkButton = link->SetWidget(new ui::Button("      Entrar na sala"));
    linkButton->SetColor(palette::CardBackground);
    linkButton->SetTextColor(palette::Text);
    linkButton->SetFontSize(ui::text_size::Button);
    linkButton->SetBold(true);
    linkButton->SetCornerRadius(14);
    linkButton->setCursor(Qt::PointingHandCursor);
    ui::SetPreferredHeight(linkButton, 52);
    auto* linkRow = ui::InstallLayout(linkButton, new QHBoxLayout);
    linkRow->setContentsMargins(16, 0, 0, 0);
    Object* icons = link->CreateChild("Icons");
    auto* iconRow = icons->SetWidget(new ui::HorizontalLayout);
    iconRow->SetSpacing(0);
    iconRow->setFixedSize(54, 24);
    PassClicks(iconRow);
    // Coming after the icon row, the stretch takes the free width on its right and holds the icons
    // at the left margin.
    linkRow->addStretch(1);
    for (int i = 0; i < 3; ++i) {
        auto* piece = icons->CreateChild("Icon_" + std::to_string(i))->SetWidget(new ui::Image);
        piece->SetPicture(CameraPiece(i, 48));
        piece->setFixedSize(18, 24);
        PassClicks(piece);
    }
    viewer->bnt_Go_ToLink = link;

    auto* finish = Action(bottom, "bnt_FinallySchedules", "Finalizar atendimento", palette::Accent, palette::TextOnAccent);
    // The viewer holds the Object rather than the button widget, so it is fetched by the name just
    // given to Action.
    viewer->bnt_FinallySchedules = bottom->Child("bnt_FinallySchedules");
    (void)finish;
    viewer->Buttons_Bottom = bottom;
    // The back button goes in the area, outside Buttons_Bottom, so hiding that group leaves a way
    // out of the page.
    AddBack(e, area);

    Object* hidden = page.gameObject()->CreateChild("Buttons_Hide");
    hidden->SetActive(false);
    viewer->Buttons_Hide = hidden;

    // Over the whole page while a finalisation is on its way; it takes every tap.
    Object* loading = page.gameObject()->CreateChild("Loading");
    // Created after the page's other children, the veil lies above them, as Qt stacks later
    // siblings on top. Its alpha of 200 out of 255 dims the page and still lets it show through.
    auto* veil = loading->SetWidget(new ui::VerticalLayout);
    veil->SetColor(ui::Color::FromBytes(10, 12, 20, 200));
    veil->SetChildAlignment(Qt::AlignCenter);
    viewkit::CoverParent(veil);
    Caption(loading, "txt_Loading", "Finalizando…", ui::text_size::Title, palette::Text, true);
    viewer->Loading = loading;
    e.EndBuild();
    return viewer;
}

Calendly* BuildStudentAppointments(Engine& e, Page& page, const SharedAppointmentLists& lists) {
    e.BeginBuild();
    Object* area = ScrolledArea(page, "CalendlyStudent");
    auto* calendly = page.gameObject()->AddComponent<Calendly>();
    Caption(area, "txt_Subjects", "Agende um horário", ui::text_size::Title, palette::Text, true);
    // When no subject is offered this list stays empty: Calendly::Empty_Fields does not cover it.
    calendly->Content_SubjectsAvaliables_Calendly = Cards(area, "Content_SubjectsAvaliables_Calendly");
    const PageLists own = AddPageLists(area);
    calendly->Content_Calendly = own.upcoming;
    calendly->Content_HistoricCalendly = own.past;
    // These two parents lie on the shared pages and are handed to the teacher's component as well,
    // so neither page may assume that it is the one that filled them.
    calendly->Content_Calendly_All = lists.all;
    calendly->Content_HistoricCalendly_SeeAll = lists.history;
    calendly->Prefab_SubjectsAvaliables = [](Object& parent) { return SubjectCard(parent); };
    SetTemplates(calendly->Prefab_Calendly, calendly->Prefab_HistoricCalendly, calendly->Prefab_NoCalendly);
    Bind(own.seeAll, calendly, &Calendly::Open_Calendly_SeeAll);
    Bind(own.history, calendly, &Calendly::Open_Calendly_SeeAll_Historic);
    BuildDutySwitch(e, page, &Actives_Pages::Page_Doubts_Student_Classes, &Actives_Pages::Page_Scheduled_Student_Classes,
                    true);
    e.EndBuild();
    return calendly;
}

Calendly_Teacher* BuildTeacherAppointments(Engine& e, Page& page, const SharedAppointmentLists& lists) {
    e.BeginBuild();
    Object* area = ScrolledArea(page, "CalendlyTeacher");
    auto* teacher = page.gameObject()->AddComponent<Calendly_Teacher>();
    Object* holder = area->CreateChild("DropDown_ChangeSubjects");
    auto* holderLayout = holder->SetWidget(new ui::VerticalLayout);
    holderLayout->SetSpacing(6);
    auto* dropdown = holder->CreateChild("Dropdown_Subjects")->SetWidget(new ui::Dropdown);
    ui::SetPreferredHeight(dropdown, 44);
    // The component receives the holder, not the dropdown itself, and has to reach the dropdown
    // through it.
    teacher->DropDown_ChangeSubjects = holder;
    const PageLists own = AddPageLists(area);
    teacher->Content_Calendly = own.upcoming;
    teacher->Content_HistoricCalendly = own.past;
    teacher->Content_Calendly_All = lists.all;
    teacher->Content_HistoricCalendly_Historic_SeeAll = lists.history;
    SetTemplates(teacher->Prefab_Calendly, teacher->Prefab_HistoricCalendly, teacher->Prefab_NoCalendly);
    Bind(own.seeAll, teacher, &Calendly_Teacher::Open_Calendly_SeeAll);
    Bind(own.history, teacher, &Calendly_Teacher::Open_Calendly_SeeAll_Historic);
    BuildDutySwitch(e, page, &Actives_Pages::Page_Doubts_Teacher_Classes, &Actives_Pages::Page_Scheduled_Teacher_Classes,
                    true);
    e.EndBuild();
    return teacher;
}
