/*
 * Builds the recorded-classes page, the notes area under the video and the note cards out of
 * runtime objects and widgets. Each builder works in the same order: it creates the object tree,
 * sets sizes and colours, then adds the component that runs it and fills that component's
 * pointers. Two templates tie the parts together: the same note card goes to Get_Notes and to
 * GetSubjectUser, and both also end up with the same list object to put cards in. Objects are
 * found by name or path, so the names given here and in the video page builder are part of the
 * contract.
 */
#include "content/RecordedViews.h"

#include <QPainter>
#include <QVBoxLayout>

#include "content/GetSubjectUser.h"
#include "content/Get_Notes.h"
#include "content/VideoViews.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Style.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/VerticalLayout.h"
#include "shell/Page.h"
#include "ui/ResizeContent.h"
#include "ui/SchoolYearTabs.h"
#include "ui/ViewKit.h"

namespace {
namespace palette = ui::palette;

// Starts with an empty text; the caller or the component that receives the label fills it in.
ui::Label* AddLabel(Object* parent, const char* name, int size, const ui::Color& color, bool bold = false) {
    return viewkit::AddText(parent, name, "", size, color, bold);
}

// Hides nothing of the shared button but its font size and corner radius, which are set after
// creation so that they replace whatever the shared builder chose.
ui::Button* AddTextButton(Object* parent, const char* name, std::string_view text, const ui::Color& fill,
                          const ui::Color& textColor, int height) {
    auto* button = viewkit::AddTextButton(parent, name, text, fill, textColor, height);
    button->SetFontSize(ui::text_size::Small);
    button->SetCornerRadius(10);
    return button;
}

// A captioned dropdown row of the page's fixed part.
ui::Dropdown* AddDropdownRow(Object* parent, const char* name, const char* caption) {
    // The row is 66 high: 40 for the dropdown and 4 of spacing leave 22 for the caption. Change
    // the three numbers together.
    Object* row = parent->CreateChild(name);
    auto* layout = row->SetWidget(new ui::VerticalLayout);
    layout->SetSpacing(4);
    ui::SetPreferredHeight(layout, 66);
    AddLabel(row, "Caption", ui::text_size::Small, palette::TextMuted)->SetText(caption);
    auto* drop = row->CreateChild(std::string(name) + "_Dropdown")->SetWidget(new ui::Dropdown);
    ui::SetPreferredHeight(drop, 40);
    return drop;
}
}  // namespace

// ---- Notes ---------------------------------------------------------------------------------

Template NoteCardTemplate() {
    // The lambda captures nothing, so the template can be copied and called at any later time;
    // each call adds one more card under the given parent and returns its object.
    return [](Object& parent) -> Object* {
        Object* o = parent.CreateChild("Counter_Notes");
        auto* card = o->SetWidget(new ui::VerticalLayout);
        card->SetColor(palette::CardBackground);
        card->SetCornerRadius(12);
        card->SetPadding(ui::Padding::All(10));
        card->SetSpacing(6);
        ui::SetPreferredHeight(card, 96);
        Object* top = o->CreateChild("Top");
        auto* topRow = top->SetWidget(new ui::HorizontalLayout);
        topRow->SetSpacing(6);
        auto* time = AddLabel(top, "txt_TitleTime", ui::text_size::Small, palette::Accent, true);
        // The time takes all the spare width, which pushes the three 64-wide buttons to the right
        // edge.
        topRow->BoxLayout()->setStretchFactor(time, 1);
        auto* edit = AddTextButton(top, "bnt_EditNote", "Editar", palette::FieldBackground, palette::Text, 26);
        edit->setFixedWidth(64);
        auto* save = AddTextButton(top, "bnt_SaveNote", "Salvar", palette::FieldBackground, palette::Text, 26);
        save->setFixedWidth(64);
        auto* close = AddTextButton(top, "bnt_CloseNote", "Excluir", palette::FieldBackground, palette::Text, 26);
        close->setFixedWidth(64);
        auto* shown = AddLabel(o, "label_showMessage", ui::text_size::Body, palette::Text);
        shown->SetWordWrap(true);
        AddLabel(o, "NotSaved_Mark", ui::text_size::Small, palette::Danger, true)->SetText(Get_Notes::kNotSavedYet);
        // AddLabel returns the widget, but showing and hiding is done on the object, so it is
        // fetched again by its name. The mark has its text from the start and is hidden until a
        // note is found unsaved.
        Object* notSaved = o->Child("NotSaved_Mark");
        notSaved->SetActive(false);
        auto* input = o->CreateChild("txt_Message")->SetWidget(new ui::TextInput);
        ui::SetPreferredHeight(input, 36);

        // The component is added once all its widgets exist, and gets direct pointers, so it need
        // not search the card by name.
        auto* c = o->AddComponent<Notes_Cards>();
        c->txt_TitleTime = time;
        c->label_showMessage = shown;
        c->txt_Message = input;
        c->bnt_CloseNote = close;
        c->bnt_EditNote = edit;
        c->bnt_SaveNote = save;
        c->NotSaved_Mark = notSaved;
        return o;
    };
}

Get_Notes* BuildVideoNotes(Engine& e, Page& videoPage) {
    // These names must match the ones BuildVideoPage gives, the spelling "Notes_Objetcts"
    // included. If either object is absent the function returns null before BeginBuild, so no
    // build is left open.
    Object* notesArea = videoPage.gameObject()->FindPath("Content/Notes_Objetcts");
    Object* scrollObject = notesArea ? notesArea->Child("Scroll_Notes") : nullptr;
    if (!notesArea || !scrollObject) return nullptr;
    e.BeginBuild();

    auto* add = AddTextButton(notesArea, "bnt_addNote", "+ Nova anotação", palette::Accent, palette::TextOnAccent, 34);
    // The area already holds its title (index 0) and the scroll view. Index 1 for the button and 2
    // for the panel give the order title, button, panel, list; without them both would follow the
    // list.
    notesArea->Child("bnt_addNote")->SetSiblingIndex(1);

    Object* panel = notesArea->CreateChild("Notes_Card_Add");
    panel->SetSiblingIndex(2);
    auto* panelColumn = panel->SetWidget(new ui::VerticalLayout);
    panelColumn->SetColor(palette::CardBackground);
    panelColumn->SetCornerRadius(12);
    panelColumn->SetPadding(ui::Padding::All(10));
    panelColumn->SetSpacing(6);
    auto* time = AddLabel(panel, "txt_NoteID", ui::text_size::Small, palette::Accent, true);
    auto* message = panel->CreateChild("if_NoteMessage")->SetWidget(new ui::TextInput);
    message->SetPlaceholder("Escreva sua anotação");
    ui::SetPreferredHeight(message, 40);
    auto* save = AddTextButton(panel, "bnt_saveNote", "Salvar anotação", palette::Accent, palette::TextOnAccent, 34);
    // Hidden only after its children are made; the page opens with just the add button and the
    // list.
    panel->SetActive(false);

    Object* list = scrollObject->CreateChild("Content_CounterNotes");
    auto* listColumn = list->SetWidget(new ui::VerticalLayout);
    listColumn->SetSpacing(8);
    listColumn->SetChildAlignment(Qt::AlignTop);
    // The multiplier repeats the spacing between the cards, 8 here and 12 in AddCardList, so a
    // change of one calls for the other.
    auto* resize = list->AddComponent<ResizeContent>();
    resize->isVertical = true;
    resize->sizeMultiplier = 8;

    auto* notes = videoPage.gameObject()->AddComponent<Get_Notes>();
    notes->bnt_addNote = add;
    notes->bnt_saveNote = save;
    notes->txt_NoteID = time;
    notes->if_NoteMessage = message;
    notes->Notes_Card_Add = panel;
    // A template, not a finished card: the component calls it to make a card when it has a note to
    // show.
    notes->Counter_Notes = NoteCardTemplate();
    notes->Content_CounterNotes = list;

    // The notes component binds both buttons and opens and closes the panel itself.
    e.EndBuild();
    return notes;
}

// ---- The recorded-classes page -------------------------------------------------------------

Object* AddCardList(Page& page, const char* name) {
    // Returns the object that carries the scroll view, not the view's inner content; callers
    // create their rows directly under it.
    Object* content = viewkit::PageContent(page);
    Object* list = content->CreateChild(name);
    auto* scroll = list->SetWidget(new ui::ScrollView(ui::ScrollView::Scroll::Vertical, Qt::Vertical));
    scroll->SetScrollbarVisible(false);
    scroll->Content()->SetPadding({20, 20, 4, 20});
    scroll->Content()->SetSpacing(12);
    scroll->Content()->SetChildAlignment(Qt::AlignTop);
    viewkit::Stretch(content, scroll, 1);
    auto* resize = list->AddComponent<ResizeContent>();
    resize->isVertical = true;
    resize->sizeMultiplier = 12;
    resize->extraSize = 24;
    return list;
}

GetSubjectUser* BuildRecordedClassesPage(Engine& e, Page& page) {
    e.BeginBuild();
    // The strip, the dropdowns and the class cards share this one list, so they scroll together.
    // The first three are created now and therefore stand above the cards added later.
    Object* scrollObject = AddCardList(page, "Content_Classes");

    // The page's own three children: the tab strip and the two dropdowns.
    Object* stripObject = scrollObject->CreateChild("scroll_Levels");
    auto* strip = stripObject->SetWidget(new ui::ScrollView(ui::ScrollView::Scroll::Horizontal, Qt::Horizontal));
    strip->SetScrollbarVisible(false);
    strip->SetBackground(ui::Color::Clear());
    strip->Content()->SetSpacing(8);
    strip->Content()->SetChildAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Leaves 8 more than the height of a tab.
    ui::SetPreferredHeight(strip, kLevelTabHeight + 8);
    Object* levels = stripObject->CreateChild("Content_Levels");
    auto* levelsRow = levels->SetWidget(new ui::HorizontalLayout);
    levelsRow->SetSpacing(8);
    levelsRow->SetChildAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* subjects = AddDropdownRow(scrollObject, "classes_subjects", "Disciplina");
    auto* seasons = AddDropdownRow(scrollObject, "classes_Seasons", "Módulo");

    // Content_Classes is the same object that holds the strip and the dropdowns, so code that
    // empties the list of cards has to spare those children.
    auto* classes = page.gameObject()->AddComponent<GetSubjectUser>();
    classes->classes_subjects = subjects;
    classes->classes_Seasons = seasons;
    classes->classesPrefab = CardTaskTemplate();
    classes->Content_Classes = scrollObject;
    classes->levelsPrefab = LevelTabTemplate();
    classes->Content_Levels = levels;
    classes->scroll_Levels = strip;
    classes->LevelSelected = LevelTabBackground(true);
    classes->LevelDesselected = LevelTabBackground(false);
    classes->Counter_Notes = NoteCardTemplate();
    // The notes component is looked up at build time, once. If none exists yet, get_Notes and
    // Content_CounterNotes keep their unset values, which is why the order of the two builders
    // matters.
    if (Get_Notes* notes = e.Find<Get_Notes>(true)) {
        classes->get_Notes = notes;
        classes->Content_CounterNotes = notes->Content_CounterNotes;
    }
    e.EndBuild();
    return classes;
}
