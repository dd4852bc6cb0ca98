/*
 * Builds the widgets of the school chooser and of the child chooser with its data panel, and links
 * them to the components that run them. Each builder lays out a page, adds the components to the
 * page's object and fills in their widget fields. It also hands over a cardTemplate, a function
 * that makes one card under a given list when the cards are needed. Both templates start from the
 * same bare row from MakeChooserCard and then add their own card component.
 */
#include "shell/ChooserViews.h"

#include <QHBoxLayout>
#include <string_view>
#include <utility>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Style.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/VerticalLayout.h"
#include "shell/Card_SchoolID.h"
#include "shell/Card_SelectChild.h"
#include "shell/Children_Screen.h"
#include "shell/Page.h"
#include "shell/Parents_ChangeChild.h"
#include "shell/ProfileFields.h"
#include "shell/Teacher_ChangeSchool.h"
#include "ui/Icons.h"
#include "ui/ViewKit.h"

using namespace viewkit;
using profileviews::AddField;
using profileviews::kButtonHeight;

namespace {

namespace palette = ui::palette;
using icons::Glyph;

// A round picture of a fixed size, centred in a row of its own.
ui::Image* AddRoundPicture(Object* parent, const char* rowName, const char* name, int size, QImage placeholder) {
    Object* row = parent->CreateChild(rowName);
    auto* layout = row->SetWidget(new ui::HorizontalLayout);
    layout->SetChildAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    auto* picture = row->CreateChild(name)->SetWidget(new ui::Image);
    // A fixed size keeps the layout from stretching the picture, which leaves room for the row's
    // alignment to centre it.
    picture->setFixedSize(size, size);
    picture->SetCircular(true);
    picture->SetPicture(placeholder);
    return picture;
}

// "Voltar" and "Sair", side by side.
std::pair<ui::Button*, ui::Button*> AddBackAndLogout(Object* parent) {
    Object* row = parent->CreateChild("Buttons");
    auto* layout = row->SetWidget(new ui::HorizontalLayout);
    layout->SetSpacing(12);
    ui::SetPreferredHeight(layout, 50);
    auto* back = AddTextButton(row, "bnt_Back", "Voltar", palette::FieldBackground, palette::Text, kButtonHeight);
    // Both buttons get the same factor, so they share the width of the row equally.
    Stretch(row, back, 1);
    auto* out = AddTextButton(row, "bnt_Loggout", "Sair", ui::Color::Clear(), palette::Danger, kButtonHeight);
    Stretch(row, out, 1);
    return {back, out};
}

// A card of a chooser list: a tappable row of a picture, a name that takes the room left and a
// small mark at its end, all letting taps through to the card.
struct ChooserCard {
    // The object that the template adds its card component to and returns; the other fields are
    // the widgets to link to that component.
    Object* card;
    ui::Button* button;
    ui::Image* picture;
    ui::Label* name;
    // Holds a fixed word on school cards and the school year on child cards.
    ui::Label* mark;
};

// Makes only what the two kinds of card have in common. The picture comes back without an image or
// a size, and the name without text, so the template or its caller must supply them.
ChooserCard MakeChooserCard(Object& parent, const char* cardName, const char* pictureName, const char* nameName,
                            const char* markName, std::string_view markText) {
    Object* card = parent.CreateChild(cardName);
    // The card starts hidden, so it is not seen half filled. Whoever uses the template has to
    // activate it, as Populate_DropChildres does through the delayed EnableCard.
    card->SetActive(false);
    auto* button = card->SetWidget(new ui::Button);
    button->SetColor(palette::CardBackground);
    button->SetCornerRadius(16);
    button->setCursor(Qt::PointingHandCursor);
    ui::SetPreferredHeight(button, 68);
    // The layout is installed on the button itself, so the picture, name and mark all lie inside
    // the area that can be tapped.
    QHBoxLayout* row = ui::InstallLayout(button, new QHBoxLayout);
    row->setContentsMargins(14, 0, 16, 0);
    row->setSpacing(14);
    auto* picture = card->CreateChild(pictureName)->SetWidget(new ui::Image);
    auto* name = AddText(card, nameName, "", ui::text_size::Button, palette::Text, true);
    name->SetWordWrap(true);
    // Only the name stretches, which pushes the mark to the right end. This has to come after the
    // name is in the row, since setStretchFactor has no effect on a widget the layout does not
    // hold.
    row->setStretchFactor(name, 1);
    auto* mark = AddText(card, markName, markText, ui::text_size::Small, palette::Accent, true);
    // The casts give the braced list a single element type; without them the three different
    // pointer types would not compile.
    for (QWidget* w : {static_cast<QWidget*>(picture), static_cast<QWidget*>(name), static_cast<QWidget*>(mark)})
        PassClicks(w);
    // The order must match the fields of ChooserCard. Name and mark are both labels, so swapping
    // them would still compile and show each text in the other's place.
    return {card, button, picture, name, mark};
}

}  // namespace

// The returned chooser has its title label, list and template but no cards yet.
Teacher_ChangeSchool* BuildSchoolChooser(Engine& e, Page& page) {
    e.BeginBuild();
    Object* area = AddColumn(PageContent(page), "SelectSchool", {24, 24, 4, 20}, 14);
    auto* chooser = page.gameObject()->AddComponent<Teacher_ChangeSchool>();
    auto* title = AddText(area, "labelTitle", "", ui::text_size::Body, palette::Text);
    title->SetWordWrap(true);
    AddList(area, "Content_SchoolID", 10);
    const auto [back, logout] = AddBackAndLogout(area);

    chooser->labelTitle = title;
    // The list is fetched by the name given to AddList above, so the two strings must change
    // together.
    chooser->Content_SchoolID = area->Child("Content_SchoolID");
    // The template captures nothing, so it can be kept and called after this function's locals are
    // gone.
    chooser->cardTemplate = [](Object& parent) {
        // Every card is made with the word "Atual"; RefreshLook then shows it only where the
        // card's id equals the stored SchoolID_User.
        const ChooserCard card = MakeChooserCard(parent, "Card_SchoolID", "Icon", "txt_schoolID", "txt_Selected", "Atual");
        card.picture->SetPicture(icons::Icon(Glyph::School));
        card.picture->SetColor(palette::Accent);
        card.picture->setFixedSize(30, 30);
        // SchoolID, SchoolName and teacher_ChangeSchool are left to the caller of the template.
        // Without the last, a card guards only itself and a switch leaves the title unchanged.
        auto* c = card.card->AddComponent<Card_SchoolID>();
        c->txt_schoolID = card.name;
        c->txt_Selected = card.mark;
        c->bnt_Card = card.button;
        return card.card;
    };
    Ref<Teacher_ChangeSchool> self(chooser);
    back->SetListener([self] {
        if (self) self->BackButton();
    });
    logout->SetListener([self] {
        if (self) self->Teacher_Loggout();
    });
    e.EndBuild();
    return chooser;
}

// Both components sit on the chooser page's object, although half of the fields of Children_Screen
// point to widgets on the child page.
Children_Screen* BuildChildChooser(Engine& e, Page& chooserPage, Page& childPage) {
    e.BeginBuild();
    Object* area = AddColumn(PageContent(chooserPage), "SelectChild", {24, 24, 4, 20}, 14);
    auto* changeChild = chooserPage.gameObject()->AddComponent<Parents_ChangeChild>();
    auto* screen = chooserPage.gameObject()->AddComponent<Children_Screen>();
    auto* selected = AddText(area, "txt_NameChildSelected", "", ui::text_size::Button, palette::Text, true);
    selected->SetWordWrap(true);
    AddList(area, "Content_Childs", 10);
    auto* open = AddTextButton(area, "bnt_OpenScreenChildrenInfos", "Ver dados do aluno", palette::Accent, palette::TextOnAccent, kButtonHeight);
    const auto [back, logout] = AddBackAndLogout(area);

    screen->txt_NameChildSelected = selected;
    screen->Content_Childs = area->Child("Content_Childs");
    // Children_Screen::Start looks at this button and at txtVersionApp once. Both must be linked
    // before it runs, or the button would get no listener and the version would stay blank.
    screen->bnt_OpenScreenChildrenInfos = open;
    screen->parents_ChangeChild = changeChild;
    // Open_Screen looks for this page among the current pages to choose between navigating to it
    // and laying it over the chooser.
    screen->Page_ChildrenInfos = &childPage;
    screen->cardTemplate = [](Object& parent) {
        const ChooserCard card = MakeChooserCard(parent, "Card_SelectChild", "imgChild", "namechildren", "txt_LevelID", "");
        card.picture->setFixedSize(44, 44);
        card.picture->SetCircular(true);
        card.picture->SetPicture(icons::DefaultProfileIcon(88));
        auto* c = card.card->AddComponent<Card_SelectChild>();
        c->namechildren = card.name;
        c->txt_LevelID = card.mark;
        c->bnt_Card = card.button;
        c->imgChild = card.picture;
        c->cacheImage.user = card.picture;
        return card.card;
    };

    Object* info = AddColumn(PageContent(childPage), "ChildInfo", {24, 24, 4, 20}, 12);
    auto* picture = AddRoundPicture(info, "PictureRow", "IconProfile", 104, icons::DefaultProfileIcon());
    screen->IconProfile = picture;
    // The loader's target and IconProfile are the same image here, so the fallback in
    // Populate_UserData_Screen sets the default icon once.
    screen->cacheImage.user = picture;
    screen->if_Nickname = AddField(info, "Field_UserName", "if_Nickname", "Usuário", false);
    screen->if_Fullname = AddField(info, "Field_FullName", "if_Fullname", "Nome completo", false);
    screen->if_Class = AddField(info, "Field_Class", "if_Class", "Ano escolar", false);
    screen->if_Email = AddField(info, "Field_Email", "if_Email", "E-mail", false);
    auto* spacer = info->CreateChild("Spacer")->SetWidget(new ui::Panel);
    // The spacer takes the spare height, which keeps the back button and the version at the bottom
    // of the page.
    Stretch(info, spacer, 1);
    auto* infoBack = AddTextButton(info, "bnt_Back", "Voltar", palette::FieldBackground, palette::Text, kButtonHeight);
    auto* version = AddText(info, "txtVersionApp", "", ui::text_size::Small, palette::TextMuted);
    version->SetAlignment(Qt::AlignCenter);
    screen->txtVersionApp = version;

    Ref<Parents_ChangeChild> self(changeChild);
    back->SetListener([self] {
        if (self) self->BackButton();
    });
    // The back buttons of both pages call the same method, so the difference between leaving the
    // panel and leaving the chooser is not made here.
    infoBack->SetListener([self] {
        if (self) self->BackButton();
    });
    logout->SetListener([self] {
        if (self) self->Parent_Loggout();
    });
    e.EndBuild();
    return screen;
}
