/*
 * Builds the objects and widgets of the live-classes page, the roll-call pages and the
 * confirmation dialog, and stores pointers to them in the components that run them.
 * BuildLiveClasses is the way in: it creates one GetStudents_Atendence, passes it to the roll-call
 * builders to be filled, and skips pages that are not there. The live page instead gets its own
 * Get_Lives. The row functions are templates: the builders store them in the list adapters as
 * lambdas, and a row comes into being when an adapter calls one. Many objects are found again by
 * name with Child, so a name must be the same where it is created and where it is looked up.
 */
#include "liveclasses/LiveViews.h"

#include <QBoxLayout>
#include <QPainter>

#include "liveclasses/Confirmation.h"
#include "liveclasses/GetStudents_Atendence.h"
#include "liveclasses/Get_Lives.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RecycledList.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Style.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/VerticalLayout.h"
#include "shell/Page.h"
#include "shell/Screen_Controller.h"
#include "liveclasses/ClassicSRIA_Attendence.h"
#include "liveclasses/ClassicSRIA_Lives.h"
#include "ui/Dropdown_Keys.h"
#include "ui/SchoolYearTabs.h"
#include "ui/ViewKit.h"

namespace {

namespace palette = ui::palette;

// Wrapping is switched on for these labels, so a long title or description runs on to further
// lines instead of asking for more width.
ui::Label* Text(Object* parent, const char* name, std::string_view text, int size = ui::text_size::Body,
                const ui::Color& color = palette::Text, bool bold = false) {
    auto* label = viewkit::AddText(parent, name, text, size, color, bold);
    label->SetWordWrap(true);
    return label;
}

// For labels and pictures that lie on a button: without it they would take the press themselves,
// and the card or tab beneath would not react.
void ClickThrough(QWidget* w) { viewkit::PassClicks(w); }

ui::Button* Action(Object* parent, const char* name, std::string_view text, const ui::Color& fill = palette::Accent,
                   const ui::Color& textColor = palette::TextOnAccent, int height = 44) {
    return viewkit::AddTextButton(parent, name, text, fill, textColor, height);
}

// Returns the object and not the layout, because callers go on to create children under it. Those
// who need the layout, for its padding, get it back through widget().
Object* Column(Object* parent, const char* name, int spacing = 8) {
    Object* o = parent->CreateChild(name);
    o->SetWidget(new ui::VerticalLayout)->SetSpacing(spacing);
    return o;
}

Object* Row(Object* parent, const char* name, int spacing = 8) {
    Object* o = parent->CreateChild(name);
    o->SetWidget(new ui::HorizontalLayout)->SetSpacing(spacing);
    return o;
}

ui::Dropdown* Drop(Object* parent, const char* name) {
    auto* d = parent->CreateChild(name)->SetWidget(new ui::Dropdown);
    ui::SetPreferredHeight(d, 40);
    return d;
}

// A recycled list: a vertical scroll view of the given height.
Object* ListView(Object* parent, const char* name, int height) {
    Object* o = parent->CreateChild(name);
    auto* scroll = o->SetWidget(new ui::ScrollView(ui::ScrollView::Scroll::Vertical));
    scroll->SetScrollbarVisible(false);
    scroll->Content()->SetSpacing(6);
    // The height is a minimum, so a list can still grow when it is given a stretch factor. A
    // height of 0 or less sets no minimum.
    if (height > 0) scroll->setMinimumHeight(height);
    return o;
}

// Call it once the child has its widget in the parent's layout, since Qt looks the widget up
// there. With a parent whose widget is no LayoutGroup the call changes nothing.
void Stretch(Object* parent, Object* child, int factor = 1) {
    if (auto* group = dynamic_cast<ui::LayoutGroup*>(parent->widget())) group->BoxLayout()->setStretchFactor(child->widget(), factor);
}

// The row's root: a tappable card with its children in a column.
Object* CardRoot(Object& parent, const char* name, int height) {
    Object* row = parent.CreateChild(name);
    auto* b = row->SetWidget(new ui::Button);
    b->SetColor(palette::CardBackground);
    b->SetCornerRadius(12);
    ui::SetPreferredHeight(b, height);
    // The margins come out of the card's height: at 120, 8 above and 8 below leave 104 for the
    // children and the gaps of 4 between them.
    auto* layout = ui::InstallLayout(b, new QVBoxLayout);
    layout->setContentsMargins(14, 8, 14, 8);
    layout->setSpacing(4);
    return row;
}

QImage Dot(const QColor& color) {
    QImage img(24, 24, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before the circle is drawn.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(Qt::NoPen);
    // The circle is 16 wide and starts at 4, which leaves a clear border of 4 on each side of the
    // 24 pixels and room for the smoothed edge.
    p.drawEllipse(4, 4, 16, 16);
    return img;
}

// ---- Row templates -----------------------------------------------------------------------------

// The student's code panel takes room only while the card is expanded: collapsed, the card's
// height holds the title, the description and the buttons.
class ShownWhileExpanded final : public Component {
public:
    // Set by LiveRow right after the component is added; while it is empty, Update does nothing.
    Ref<Object> panel;

    void Update() override {
        auto* expander = GetComponent<ui::ExpandCollapseOnClick>();
        Object* o = panel.get();
        if (!expander || !o) return;
        // The animation counts as shown, so the panel stays in place while the card is closing and
        // goes only when the movement has ended.
        const bool shown = expander->expanded || expander->IsAnimating();
        // Update runs again and again, so the state is compared first and SetActive is called only
        // on a change.
        if (o->activeSelf() != shown) o->SetActive(shown);
    }
};

// Both kinds share the title, the description and the button that enters the class. A teacher's
// row adds the attendance button; a student's row adds the code panel and the arrow that opens it.
// The card fields of the other kind are not assigned here.
Object* LiveRow(Object& parent, bool student) {
    Object* row = CardRoot(parent, student ? "Lives_Prefab_Student" : "Lives_Prefab_Teacher", 120);
    auto* card = row->AddComponent<Lives_Cards>();
    card->Title = Text(row, "Title", "", ui::text_size::Button, palette::Text, true);
    card->Description = Text(row, "Description", "", ui::text_size::Small, palette::TextMuted);
    ClickThrough(card->Title);
    ClickThrough(card->Description);
    Object* buttons = Row(row, "Buttons");
    card->bnt_LiveCard = Action(buttons, "bnt_LiveCard", "Entrar na aula", palette::Accent, palette::TextOnAccent, 36);
    if (!student)
        card->bnt_Attendence = Action(buttons, "bnt_Attendence", "Chamada", palette::FieldBackground, palette::Text, 36);
    if (student) {
        Object* panel = Row(row, "presenceCardChild");
        card->presenceCardChild = panel;
        auto* input = panel->CreateChild("if_SendToken")->SetWidget(new ui::TextInput);
        input->SetPlaceholder("Código da chamada");
        ui::SetPreferredHeight(input, 40);
        card->if_SendToken = input;
        card->bnt_SendToken = Action(panel, "bnt_SendToken", "Enviar", palette::Accent, palette::TextOnAccent, 40);
        Object* load = panel->CreateChild("imgLoadIcon");
        auto* spinner = load->SetWidget(new ui::Image);
        spinner->SetPicture(Dot(QColor(255, 211, 92)));
        spinner->setFixedSize(24, 24);
        card->imgLoadIcon = load;
        card->bnt_arrowDown = Action(buttons, "bnt_arrowDown", "Código ▾", palette::FieldBackground, palette::Text, 36);
        // Starts hidden to match a collapsed card; from then on ShownWhileExpanded decides.
        panel->SetActive(false);
        // May be added before the expander, because Update looks the expander up each time it
        // runs.
        row->AddComponent<ShownWhileExpanded>()->panel = panel;
    }
    auto* expander = row->AddComponent<ui::ExpandCollapseOnClick>();
    // Assigned above for a student only, so the arrow is what opens the card there.
    expander->button = card->bnt_arrowDown;
    // Without the code panel there is nothing to expand into: a tap on the body changes nothing.
    if (!student) expander->nonExpandedSize = -1;
    return row;
}

Object* RecordedRow(Object& parent) {
    Object* row = parent.CreateChild("Lives_Prefab");
    auto* b = row->SetWidget(new ui::Button);
    b->SetColor(palette::CardBackground);
    b->SetCornerRadius(12);
    ui::SetPreferredHeight(b, 120);
    auto* layout = ui::InstallLayout(b, new QHBoxLayout);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(12);
    auto* card = row->AddComponent<Lives_Cards>();
    auto* thumb = row->CreateChild("Thumb")->SetWidget(new ui::Image);
    // 112 by 63 is 16:9, seven times the 16 by 9 placeholder below, so the plain picture fills the
    // frame without distortion.
    thumb->setFixedSize(112, 63);
    thumb->SetCornerRadius(8);
    QImage placeholder(16, 9, QImage::Format_ARGB32_Premultiplied);
    placeholder.fill(QColor(62, 66, 88));
    thumb->SetPicture(placeholder);
    ClickThrough(thumb);
    // The picture is reached through this pointer later on: Get_Lives::ShowLoadingPicture sets the
    // loading picture on it.
    card->cacheImage.user = thumb;
    Object* texts = Column(row, "Texts", 2);
    // The column needs this as well as its labels, or a press in the gaps between the texts would
    // not reach the card.
    ClickThrough(texts->widget());
    Stretch(row, texts);
    card->Title = Text(texts, "Title", "", ui::text_size::Body, palette::Text, true);
    card->Description = Text(texts, "Description", "", ui::text_size::Small, palette::TextMuted);
    card->txtVideoDuration = Text(texts, "txtVideoDuration", "", ui::text_size::Small, palette::Accent);
    // The casts give the braced list a single element type, which the loop needs.
    for (QWidget* w : {static_cast<QWidget*>(card->Title), static_cast<QWidget*>(card->Description),
                       static_cast<QWidget*>(card->txtVideoDuration)})
        ClickThrough(w);
    auto* expander = row->AddComponent<ui::ExpandCollapseOnClick>();
    expander->nonExpandedSize = -1;  // a tap plays, it never expands
    return row;
}

// One template for four lists: the three on the calendar page pass false, and the full history
// passes true, which the card keeps in isHistoric_SeeAll.
Object* ClassRow(Object& parent, bool history) {
    Object* row = CardRoot(parent, "Attendence_Prefab", 60);
    auto* card = row->AddComponent<Attendences_Cards>();
    card->isHistoric_SeeAll = history;
    card->date = Text(row, "date", "", ui::text_size::Body, palette::Text, true);
    ClickThrough(card->date);
    Object* line = row->CreateChild("lineSeparator");
    auto* divider = line->SetWidget(new ui::Panel(palette::Divider));
    divider->setFixedHeight(1);
    card->lineSeparator = line;
    // As in the recorded row, the negative size keeps a tap from expanding the card.
    row->AddComponent<ui::ExpandCollapseOnClick>()->nonExpandedSize = -1;
    return row;
}

// The two presence lists share this row. In person it ends in a toggle the teacher can set; online
// it ends in a fixed mark, and the card's toggle is not assigned.
Object* StudentRow(Object& parent, bool online) {
    Object* row = parent.CreateChild(online ? "ToggleToken_Prefab" : "ToggleStudents_Prefab");
    auto* panel = row->SetWidget(new ui::HorizontalLayout);
    panel->SetColor(palette::CardBackground);
    panel->SetCornerRadius(10);
    panel->SetPadding({14, 14, 6, 6});
    ui::SetPreferredHeight(panel, 60);
    auto* card = row->AddComponent<Attendence_Toggle>();
    card->studentfullname = Text(row, "studentfullname", "", ui::text_size::Body);
    // The name takes the spare width, which pushes the toggle or the mark to the right edge.
    Stretch(row, row->Child("studentfullname"));
    if (!online) card->toggle = row->CreateChild("Toggle")->SetWidget(new ui::Toggle);
    else Text(row, "Online", "Código ✓", ui::text_size::Small, palette::Success);
    row->AddComponent<ui::ExpandCollapseOnClick>()->nonExpandedSize = -1;
    return row;
}

template <class Adapter>
Adapter* AddAdapter(Object* list) {
    return list->AddComponent<Adapter>();
}

// A notice over an empty list.
Object* Notice(Object* parent, const char* name) {
    // Starts without text and inactive; the component that receives the object has to fill it in
    // and show it.
    Object* o = parent->CreateChild(name);
    auto* l = o->SetWidget(new ui::Label(""));
    l->SetFontSize(ui::text_size::Small);
    l->SetColor(palette::TextMuted);
    l->SetWordWrap(true);
    o->SetActive(false);
    return o;
}

// ---- Pages -------------------------------------------------------------------------------------

// The presence page's two tabs. Both lists wake with the scene (a list first woken later would
// drop what its driver gave it meanwhile); the online tab is hidden once they have.
class PresenceTabs final : public Component {
public:
    Ref<Object> inPerson, online;
    QPointer<ui::Button> inPersonTab, onlineTab;
    QPointer<ui::Label> inPersonCaption, onlineCaption;

    void Start() override {
        // The listeners hold a reference they test before use, so a press after this component is
        // gone does nothing.
        Ref<PresenceTabs> self(this);
        if (inPersonTab)
            inPersonTab->SetListener([self] {
                if (self) self->Show(true);
            });
        if (onlineTab)
            onlineTab->SetListener([self] {
                if (self) self->Show(false);
            });
        // Done here and not in BuildPresencePage, where hiding the online panel would come before
        // its list had woken.
        Show(true);
    }
    // The two panels are always set to opposite states. Each caption changes colour together with
    // its button, because the light and dark fills need different text colours to stay readable.
    void Show(bool inPersonShown) {
        if (Object* o = inPerson.get()) o->SetActive(inPersonShown);
        if (Object* o = online.get()) o->SetActive(!inPersonShown);
        if (inPersonTab) inPersonTab->SetColor(inPersonShown ? palette::Accent : palette::FieldBackground);
        if (onlineTab) onlineTab->SetColor(inPersonShown ? palette::FieldBackground : palette::Accent);
        if (inPersonCaption) inPersonCaption->SetColor(inPersonShown ? palette::TextOnAccent : palette::Text);
        if (onlineCaption) onlineCaption->SetColor(inPersonShown ? palette::Text : palette::TextOnAccent);
    }
};

void BuildLivePage(Page& page) {
    Object* content = viewkit::PageContent(page);
    Object* area = Column(content, "LiveClasses", 10);
    Stretch(content, area);
    if (auto* g = dynamic_cast<ui::LayoutGroup*>(area->widget())) g->SetPadding({20, 20, 8, 12});
    // The component is added first and its fields are filled further down, so its Start must not
    // run before this function is through: it uses the strip, the lists and both dropdowns, and
    // passes over those that are unset.
    auto* lives = area->AddComponent<Get_Lives>();
    // The school-year tabs, from the recorded-classes page's tab template.
    Object* stripObject = area->CreateChild("scroll_Levels");
    auto* strip = stripObject->SetWidget(new ui::ScrollView(ui::ScrollView::Scroll::Horizontal, Qt::Horizontal));
    strip->SetScrollbarVisible(false);
    strip->SetBackground(ui::Color::Clear());
    strip->Content()->SetSpacing(8);
    strip->Content()->SetChildAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui::SetPreferredHeight(strip, 48);
    // The tabs go into this inner row, while levelsStrip below is the outer object. Hiding the
    // outer one for students and parents takes the scroll view and its tabs away together.
    Object* levels = stripObject->CreateChild("Content_Levels");
    auto* levelsRow = levels->SetWidget(new ui::HorizontalLayout);
    levelsRow->SetSpacing(8);
    levelsRow->SetChildAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lives->levelsPrefab = LevelTabTemplate();
    lives->Content_Levels = levels;
    lives->scroll_Levels = strip;
    lives->levelsStrip = stripObject;
    // The pair Get_Lives swaps when it marks the tab of the current year.
    lives->LevelSelected = LevelTabBackground(true);
    lives->LevelDesselected = LevelTabBackground(false);
    Text(area, "LiveTitle", "Ao vivo", ui::text_size::Title, palette::Text, true);
    // Low enough that the page holds the classes switch and a teacher's school-year strip above it.
    Object* liveList = ListView(area, "ClassicSRIA_Lives", 190);
    auto* live = AddAdapter<ClassicSRIA_Lives>(liveList);
    // Both templates are handed over, because the page is built the same way for every profile
    // kind and the choice between them is left to the adapter.
    live->Lives_Prefab_Teacher = [](Object& p) { return LiveRow(p, false); };
    live->Lives_Prefab_Student = [](Object& p) { return LiveRow(p, true); };
    Text(area, "RecordedTitle", "Aulas gravadas", ui::text_size::Title, palette::Text, true);
    Object* filters = Row(area, "Filters");
    lives->subjects_drop = Drop(filters, "subjects_drop");
    lives->date_drop = Drop(filters, "date_drop");
    Object* recordedList = ListView(area, "ClassicSRIA_Classes", 150);
    // The only child of the area with a stretch factor, so spare height goes to the recorded
    // classes and the live list keeps to its own size.
    Stretch(area, recordedList, 2);
    auto* recorded = AddAdapter<ClassicSRIA_Classes>(recordedList);
    recorded->Lives_Prefab = [](Object& p) { return RecordedRow(p); };
    lives->classicSRIA_Lives = live;
    lives->classicSRIA_Classes = recorded;
    // A grey dot, which Get_Lives puts on the loading card while the classes of a newly chosen
    // subject are on their way.
    lives->spriteVideLoading = Dot(QColor(90, 90, 90));
}

void BuildCalendarPage(Page& page, GetStudents_Atendence& roll) {
    Object* content = viewkit::PageContent(page);
    Object* area = Column(content, "RollCall", 8);
    Stretch(content, area);
    if (auto* g = dynamic_cast<ui::LayoutGroup*>(area->widget())) g->SetPadding({20, 20, 8, 12});
    roll.txt_RoomID = Text(area, "txt_RoomID", "", ui::text_size::Body, palette::TextMuted);
    Drop(area, "dp_SubjectsTeacher");
    // Drop returns the widget but this field takes the object, so it is fetched by the name given
    // on the line before.
    roll.dp_SubjectsTeacher = area->Child("dp_SubjectsTeacher");
    const struct {
        const char* title;
        const char* list;
        const char* notice;
        // A pointer to a member, so that the loop can store each notice in its own field of roll.
        Ref<Object> GetStudents_Atendence::*noticeField;
    } lists[] = {
        {"Hoje", "ClassicSRIA_Attendence_Today", "label_Today_WithoutContent", &GetStudents_Atendence::label_Today_WithoutContent},
        {"Próximas", "ClassicSRIA_Attendence_Nexts", "label_Nexts_WithoutContent", &GetStudents_Atendence::label_Nexts_WithoutContent},
        {"Anteriores", "ClassicSRIA_Attendence_Historics", "label_Historics_WithoutContent",
         &GetStudents_Atendence::label_Historics_WithoutContent},
    };
    // The bound has to match the number of rows in the table, and the tests on i below have to
    // follow their order.
    for (size_t i = 0; i < 3; ++i) {
        Text(area, "Caption", lists[i].title, ui::text_size::Button, palette::Accent, true);
        // Created before its list, so the notice appears between the caption and the rows.
        roll.*lists[i].noticeField = Notice(area, lists[i].notice);
        Object* list = ListView(area, lists[i].list, 120);
        // The three lists have the same factor and therefore share the spare height equally.
        Stretch(area, list);
        RollCallClassesAdapter* adapter = nullptr;
        // The adapters are of three different types, each with its own field, so they cannot be
        // created from the table. The base pointer is set in the same statement, and the template
        // below is assigned through it for all three.
        if (i == 0) roll.classicSRIA_Attendence_Today = AddAdapter<ClassicSRIA_Attendence_Today>(list), adapter = roll.classicSRIA_Attendence_Today.get();
        if (i == 1) roll.classicSRIA_Attendence_Nexts = AddAdapter<ClassicSRIA_Attendence_Nexts>(list), adapter = roll.classicSRIA_Attendence_Nexts.get();
        if (i == 2) roll.classicSRIA_Attendence_Historics = AddAdapter<ClassicSRIA_Attendence_Historics>(list), adapter = roll.classicSRIA_Attendence_Historics.get();
        adapter->Attendence_Prefab = [](Object& p) { return ClassRow(p, false); };
    }
    roll.bnt_HistoricSeeAll = Action(area, "bnt_HistoricSeeAll", "Ver todo o histórico", palette::FieldBackground, palette::Text);
}

void BuildHistoryPage(Page& page, GetStudents_Atendence& roll) {
    Object* content = viewkit::PageContent(page);
    Object* area = Column(content, "RollCallHistory", 8);
    Stretch(content, area);
    if (auto* g = dynamic_cast<ui::LayoutGroup*>(area->widget())) g->SetPadding({20, 20, 8, 12});
    // Kept as the widget here, unlike the subject dropdown of the calendar page, which is kept as
    // an object.
    roll.dp_FilterMonth_HistoricSeeAll = Drop(area, "dp_FilterMonth_HistoricSeeAll");
    roll.label_Historics_SeeAll_WithoutContent = Notice(area, "label_Historics_SeeAll_WithoutContent");
    Object* list = ListView(area, "ClassicSRIA_Attendence_Historics_SeeAll", 300);
    Stretch(area, list);
    auto* adapter = AddAdapter<ClassicSRIA_Attendence_Historics_SeeAll>(list);
    adapter->Attendence_Prefab = [](Object& p) { return ClassRow(p, true); };
    roll.classicSRIA_Attendence_Historics_SeeAll = adapter;
}

void BuildPresencePage(Page& page, GetStudents_Atendence& roll) {
    Object* content = viewkit::PageContent(page);
    Object* area = Column(content, "Presence", 8);
    Stretch(content, area);
    if (auto* g = dynamic_cast<ui::LayoutGroup*>(area->widget())) g->SetPadding({20, 20, 8, 12});

    // The code panel and its button.
    Object* code = Row(area, "Code");
    // Put together by hand instead of with Action, since this button holds a picture beside its
    // caption.
    Object* generate = code->CreateChild("bntGenerateToken");
    auto* gb = generate->SetWidget(new ui::Button);
    gb->SetColor(palette::FieldBackground);
    gb->SetCornerRadius(12);
    gb->setCursor(Qt::PointingHandCursor);
    ui::SetPreferredHeight(gb, 44);
    gb->setMinimumWidth(170);
    auto* inner = ui::InstallLayout(gb, new QHBoxLayout);
    inner->setContentsMargins(12, 0, 12, 0);
    auto* back = generate->CreateChild("Picture")->SetWidget(new ui::Image);
    back->SetPicture(Dot(QColor(174, 199, 255)));
    back->SetColor(ui::Color32(174, 199, 255, 10));
    back->setFixedSize(24, 24);
    ClickThrough(back);
    auto* caption = Text(generate, "Text", "Gerar código", ui::text_size::Button, palette::Text, true);
    caption->SetAlignment(Qt::AlignCenter);
    ClickThrough(caption);
    roll.bntGenerateToken = generate;
    Object* tokenPanel = Row(code, "Token_Panel");
    roll.txtToken = Text(tokenPanel, "txtToken", "", ui::text_size::Title, palette::Accent, true);
    roll.Token_Panel = tokenPanel;
    // The panel for the code starts hidden, so an empty label takes no room beside the button.
    tokenPanel->SetActive(false);

    // Two tabs: in person and online, each with its two captions.
    Object* tabs = Row(area, "Tabs");
    // Created without text: the captions are separate labels, because both PresenceTabs and roll
    // keep pointers to them.
    auto* inPersonTab = Action(tabs, "Tab_Presence", "", palette::Accent, palette::TextOnAccent, 40);
    auto* onlineTab = Action(tabs, "Tab_Online", "", palette::FieldBackground, palette::Text, 40);
    Stretch(tabs, tabs->Child("Tab_Presence"));
    Stretch(tabs, tabs->Child("Tab_Online"));
    Object* inPerson = Column(area, "InPerson");
    Object* online = Column(area, "Online");
    Stretch(area, inPerson);
    Stretch(area, online);
    // The captions made next are children of these buttons, so each button gets a layout for them
    // first.
    for (ui::Button* b : {inPersonTab, onlineTab}) ui::InstallLayout(b, new QHBoxLayout);
    roll.label_PresenceTab_1 =
        Text(tabs->Child("Tab_Presence"), "label_PresenceTab_1", "Presencial", ui::text_size::Body, palette::TextOnAccent, true);
    roll.label_PresenceTab_1->SetAlignment(Qt::AlignCenter);
    ClickThrough(roll.label_PresenceTab_1);
    roll.label_OnlineTab_1 = Text(tabs->Child("Tab_Online"), "label_OnlineTab_1", "Online", ui::text_size::Body, palette::Text, true);
    roll.label_OnlineTab_1->SetAlignment(Qt::AlignCenter);
    ClickThrough(roll.label_OnlineTab_1);
    // Takes the two panels, the two buttons and the captions that roll holds as well; of the
    // captions it changes only the colour.
    auto* switcher = tabs->AddComponent<PresenceTabs>();
    switcher->inPerson = inPerson;
    switcher->online = online;
    switcher->inPersonTab = inPersonTab;
    switcher->onlineTab = onlineTab;
    switcher->inPersonCaption = roll.label_PresenceTab_1;
    switcher->onlineCaption = roll.label_OnlineTab_1;

    roll.txt_RoomID_Info = Text(inPerson, "txt_RoomID_Info", "", ui::text_size::Small, palette::TextMuted);
    Object* header = Row(inPerson, "Header");
    roll.label_PresenceTab_2 = Text(header, "label_PresenceTab_2", "Presencial", ui::text_size::Button, palette::Text, true);
    Stretch(header, header->Child("label_PresenceTab_2"));
    Text(header, "SelectAllCaption", "Todos", ui::text_size::Small, palette::TextMuted);
    roll.toggle_SelectAll_Students = header->CreateChild("toggle_SelectAll_Students")->SetWidget(new ui::Toggle);
    roll.studentsPresents_SeeAll_WithoutContent = Notice(inPerson, "studentsPresents_SeeAll_WithoutContent");
    Object* students = ListView(inPerson, "ClassicSRIA_Attendence_ToggleStudents", 200);
    Stretch(inPerson, students);
    auto* toggles = AddAdapter<ClassicSRIA_Attendence_ToggleStudents>(students);
    // False gives rows with a toggle; the online list below passes true for rows with the mark.
    toggles->ToggleStudents_Prefab = [](Object& p) { return StudentRow(p, false); };
    roll.classicSRIA_Attendence_ToggleStudents = toggles;

    roll.txt_RoomID_Info_Online = Text(online, "txt_RoomID_Info_Online", "", ui::text_size::Small, palette::TextMuted);
    roll.label_OnlineTab_2 = Text(online, "label_OnlineTab_2", "Online", ui::text_size::Button, palette::Text, true);
    Object* confirmed = ListView(online, "ClassicSRIA_Attendence_ToggleToken", 200);
    Stretch(online, confirmed);
    auto* token = AddAdapter<ClassicSRIA_Attendence_ToggleToken>(confirmed);
    token->ToggleStudents_Prefab = [](Object& p) { return StudentRow(p, true); };
    roll.classicSRIA_Attendence_ToggleToken = token;

    // Two buttons with the same caption stand at the foot of the page. The accent one starts
    // hidden and the muted one visible, so the page opens with a single button. Whoever shows one
    // of them has to hide the other.
    Action(area, "bntSendListPresenceAndNotPresence", "SALVAR CHAMADA");
    roll.bntSendListPresenceAndNotPresence = area->Child("bntSendListPresenceAndNotPresence");
    Action(area, "bnt_SendChamada_FakeButton", "SALVAR CHAMADA", palette::FieldBackground, palette::TextMuted);
    roll.bnt_SendChamada_FakeButton = area->Child("bnt_SendChamada_FakeButton");
    roll.bntSendListPresenceAndNotPresence->SetActive(false);
}

// The busy overlay covers the presence page only: a save still on its way when the teacher
// leaves goes on unseen, and shows again with the page.
void BuildBusyOverlay(Page& presence, GetStudents_Atendence& roll) {
    // A child of the page object and not of its content, so it covers the whole page and is hidden
    // and shown along with it.
    Object* overlay = viewkit::AddShade(presence.gameObject(), "ScreenLoad_SendPresences");
    viewkit::CoverParent(overlay->widget());
    auto* text = Text(overlay, "Text", "", ui::text_size::Title, palette::Text, true);
    text->SetAlignment(Qt::AlignCenter);
    overlay->SetActive(false);
    roll.ScreenLoad_SendPresences = overlay;
}

// The yes/no dialog, over everything.
void BuildDialog(Engine& e, GetStudents_Atendence& roll) {
    Object* root = e.CreateObject("Confirmation");
    auto* dialog = root->AddComponent<Confirmation>();
    // The component sits on the root and the visible part is this panel below it. The dialog can
    // thus be hidden through Child_Hide while the component's own object stays active.
    Object* panel = viewkit::AddShade(root, "Child_Hide");
    Object* cardObject = viewkit::AddDialogCard(panel, "Card");
    dialog->Title = Text(cardObject, "Title", "", ui::text_size::Button, palette::Text, true);
    dialog->Title->SetAlignment(Qt::AlignCenter);
    // The questions run to four lines at this width.
    dialog->Title->setMinimumHeight(100);
    Object* buttons = Row(cardObject, "Buttons", 12);
    dialog->bnt_No = Action(buttons, "bnt_No", "Não", palette::FieldBackground, palette::Text, 48);
    dialog->bnt_Yes = Action(buttons, "bnt_Yes", "Sim", palette::Accent, palette::TextOnAccent, 48);
    // Equal factors give both answers the same width.
    Stretch(buttons, buttons->Child("bnt_No"));
    Stretch(buttons, buttons->Child("bnt_Yes"));
    dialog->Child_Hide = panel;
    // Each side needs the other: the dialog refers to the roll call, and the roll call opens the
    // dialog through confirmation. Both pointers are set here, once both objects exist.
    dialog->getStudents_Atendence = &roll;
    roll.confirmation = dialog;
}

}  // namespace

// Expects to be called once per set of pages, since each call creates another roll-call object and
// another dialog. Where a page is null its builder is skipped, and the fields of roll that it
// would fill stay unassigned.
GetStudents_Atendence* BuildLiveClasses(Engine& e, const Actives_Pages& pages) {
    e.BeginBuild();
    // The roll call gets an object of its own, because one component serves three pages and must
    // not depend on any one of them being shown.
    Object* holder = e.CreateObject("GetStudents_Atendence");
    auto* roll = holder->AddComponent<GetStudents_Atendence>();
    if (pages.Page_Live_Classes) BuildLivePage(*pages.Page_Live_Classes);
    if (pages.Page_SubjectsAttendences) BuildCalendarPage(*pages.Page_SubjectsAttendences, *roll);
    if (pages.Page_Presence_Historic_SeeAll) BuildHistoryPage(*pages.Page_Presence_Historic_SeeAll, *roll);
    if (pages.Page_StudentsAttendences) {
        BuildPresencePage(*pages.Page_StudentsAttendences, *roll);
        // After the presence page has been built, so that the overlay comes later among the page's
        // children and is drawn above them.
        BuildBusyOverlay(*pages.Page_StudentsAttendences, *roll);
    }
    // Built after the pages, in keeping with its place on top of them.
    BuildDialog(e, *roll);
    e.EndBuild();
    return roll;
}
