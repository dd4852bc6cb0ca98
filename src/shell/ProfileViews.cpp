/*
 * Builds the widgets and components of the profile area. Each builder creates its objects under a
 * page's content (the logout question under a root of its own), adds the component that drives
 * them and hands it pointers to the widgets it works with, then returns it. The helpers in the
 * anonymous namespace make the pieces the builders share. Listeners set here only forward to the
 * component, through a Ref tested on each click. The profile shaping makes no widgets: it looks
 * objects up by name, so it has to run after the builders that create them.
 */
#include "shell/ProfileViews.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Style.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/VerticalLayout.h"
#include "shell/Card_SchoolID.h"
#include "shell/Card_SelectChild.h"
#include "shell/Children_Screen.h"
#include "shell/GetUserData.h"
#include "shell/GoBack.h"
#include "shell/Page.h"
#include "shell/PagesAndObjectsToHideByProfiles.h"
#include "shell/Parents_ChangeChild.h"
#include "shell/Teacher_ChangeSchool.h"
#include "shell/User_Screen.h"
#include "shell/WarningBallow.h"
#include "ui/Icons.h"
#include "ui/ViewKit.h"

using namespace viewkit;

namespace {

namespace palette = ui::palette;
using icons::Glyph;

// ---- Widgets on scene objects ----------------------------------------------------------------

constexpr int kButtonHeight = 50;

// A caption over an input field, in a group of its own (which can be hidden as a whole).
ui::TextInput* AddField(Object* parent, const char* groupName, const char* inputName, std::string_view caption,
                        bool editable) {
    // Only the input is returned. The group has to be reached by its name, so a name that other
    // code looks up belongs on the group and not on the input.
    Object* group = parent->CreateChild(groupName);
    auto* layout = group->SetWidget(new ui::VerticalLayout);
    layout->SetSpacing(5);
    AddText(group, "Caption", caption, ui::text_size::Small, palette::TextMuted);
    auto* input = group->CreateChild(inputName)->SetWidget(new ui::TextInput);
    ui::SetPreferredHeight(input, 40);
    // With false the field is for display: the component can fill in the text, but the user cannot
    // type in it.
    input->SetInteractable(editable);
    return input;
}

// A round picture of a fixed size, centred in a row of its own.
ui::Image* AddRoundPicture(Object* parent, const char* rowName, const char* name, int size, QImage placeholder) {
    Object* row = parent->CreateChild(rowName);
    auto* layout = row->SetWidget(new ui::HorizontalLayout);
    layout->SetChildAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    auto* picture = row->CreateChild(name)->SetWidget(new ui::Image);
    // Equal sides, so that the circular cut gives a circle and not an ellipse.
    picture->setFixedSize(size, size);
    picture->SetCircular(true);
    picture->SetPicture(placeholder);
    return picture;
}

// "Voltar" and, when asked, "Sair", side by side.
std::pair<ui::Button*, ui::Button*> AddBackAndLogout(Object* parent, bool logout) {
    Object* row = parent->CreateChild("Buttons");
    auto* layout = row->SetWidget(new ui::HorizontalLayout);
    layout->SetSpacing(12);
    ui::SetPreferredHeight(layout, 50);
    auto* back = AddTextButton(row, "bnt_Back", "Voltar", palette::FieldBackground, palette::Text, kButtonHeight);
    // Both buttons get a stretch of 1, so they share the row equally: 312 wide less the spacing of
    // 12 leaves 300, which is 150 each. Without the logout button this one has the row to itself.
    Stretch(row, back, 1);
    // Stays null when logout is false. A caller may use the second pointer untested only if it
    // asked for the button, as both callers here do.
    ui::Button* out = nullptr;
    if (logout) {
        out = AddTextButton(row, "bnt_Loggout", "Sair", ui::Color::Clear(), palette::Danger, kButtonHeight);
        Stretch(row, out, 1);
    }
    return {back, out};
}

// A page's own area under its title, with side margins.
Object* AddArea(Page& page, const char* name, ui::Padding padding, int spacing) {
    Object* content = PageContent(page);
    Object* area = content->CreateChild(name);
    auto* layout = area->SetWidget(new ui::VerticalLayout);
    layout->SetPadding(padding);
    layout->SetSpacing(spacing);
    // The area claims the height that is left in the page's content, so a list or spacer inside it
    // has room to grow into.
    Stretch(content, layout, 1);
    return area;
}

// A card of a chooser list: a tappable row whose children line up inside it.
ui::Button* CardButton(Object* card, QHBoxLayout*& row) {
    // The button is the card's own widget, not a child of it, which makes the whole row the tap
    // target. Whatever is put on top of it has to let clicks through.
    auto* button = card->SetWidget(new ui::Button);
    button->SetColor(palette::CardBackground);
    button->SetCornerRadius(16);
    button->setCursor(Qt::PointingHandCursor);
    ui::SetPreferredHeight(button, 68);
    // The layout goes back to the caller through `row` because a stretch factor can be set only
    // later: QBoxLayout::setStretchFactor looks for the widget among the layout's items and
    // changes nothing if it has not been added yet.
    row = ui::InstallLayout(button, new QHBoxLayout);
    row->setContentsMargins(14, 0, 16, 0);
    row->setSpacing(14);
    return button;
}

}  // namespace

// ---- The profile page -------------------------------------------------------------------------

User_Screen* BuildUserScreen(Engine& e, Page& page) {
    e.BeginBuild();
    Object* content = PageContent(page);
    Object* scrollObject = content->CreateChild("UserScreen");
    auto* scroll = scrollObject->SetWidget(new ui::ScrollView(ui::ScrollView::Scroll::Vertical));
    scroll->SetScrollbarVisible(false);
    scroll->Content()->SetPadding({24, 24, 2, 16});
    scroll->Content()->SetSpacing(10);
    Stretch(content, scroll, 1);
    // The component sits on the page's object, while its widgets live in the scroll view below, so
    // it reaches them through the pointers assigned here and not through its own children.
    auto* screen = page.gameObject()->AddComponent<User_Screen>();
    // Set before the picture is built, which takes this icon as its first content.
    screen->defaultIcon = icons::DefaultProfileIcon();

    Object* pictureRow = scrollObject->CreateChild("PictureRow");
    auto* rowLayout = pictureRow->SetWidget(new ui::HorizontalLayout);
    rowLayout->SetChildAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Object* pickObject = pictureRow->CreateChild("bnt_PickImage");
    auto* pick = pickObject->SetWidget(new ui::Button);
    pick->SetColor(ui::Color::Clear());
    pick->setFixedSize(96, 96);
    pick->setCursor(Qt::PointingHandCursor);
    auto* picture = pickObject->CreateChild("IconProfile")->SetWidget(new ui::Image);
    // The button has no layout, so the picture is placed by hand. It covers the full 96 x 96 of
    // the button, which is why its clicks have to be passed on for the button to work.
    picture->setGeometry(0, 0, 96, 96);
    picture->SetCircular(true);
    picture->SetPicture(screen->defaultIcon);
    PassClicks(picture);
    auto* change = AddTextButton(scrollObject, "bnt_ChangePicture", "Alterar foto", ui::Color::Clear(), palette::Accent, 26);
    change->SetFontSize(ui::text_size::Body);

    // Of the fields made with AddField on this page only the e-mail is editable; the others show
    // data the user cannot change here.
    screen->if_Nickname = AddField(scrollObject, "Field_UserName", "if_Nickname", "Usuário", false);
    screen->if_Fullname = AddField(scrollObject, "Field_FullName", "if_Fullname", "Nome completo", false);
    screen->if_Class = AddField(scrollObject, "Field_Class", "if_Class", "Ano escolar", false);
    // BuildProfileShaping finds this group by exactly this name. Change it in both places
    // together, or the room field is no longer found and cannot be hidden.
    screen->if_Room = AddField(scrollObject, "InputField_UserScreen_Sala", "if_Room", "Sala", false);
    screen->if_Email = AddField(scrollObject, "Field_Email", "if_Email", "E-mail", true);
    screen->if_Email->SetPlaceholder("seu@email.com");

    // Built by hand and not with AddField, because the input shares its line with the eye button:
    // the caption stands above a horizontal row that holds the two.
    Object* passGroup = scrollObject->CreateChild("Field_Password");
    passGroup->SetWidget(new ui::VerticalLayout)->SetSpacing(5);
    AddText(passGroup, "Caption", "Senha", ui::text_size::Small, palette::TextMuted);
    Object* passRow = passGroup->CreateChild("PasswordRow");
    auto* passLayout = passRow->SetWidget(new ui::HorizontalLayout);
    passLayout->SetSpacing(8);
    auto* pass = passRow->CreateChild("if_Pass")->SetWidget(new ui::TextInput);
    pass->SetContentType(ui::TextInput::ContentType::Password);
    // The page tints this field by (175, 179, 192); lighter underneath, it matches the others.
    pass->SetBackground(ui::Color::FromBytes(67, 71, 93));
    ui::SetPreferredHeight(pass, 40);
    // Only the input stretches. The eye keeps its 40 and the spacing takes 8, so in a row 312 wide
    // the input gets 264.
    Stretch(passRow, pass, 1);
    Object* eyeObject = passRow->CreateChild("ShowPassword");
    auto* eye = eyeObject->SetWidget(new ui::Button);
    eye->SetPicture(icons::Icon(Glyph::Eye));
    eye->SetColor(palette::TextMuted);
    eye->setFixedSize(40, 40);
    eye->setCursor(Qt::PointingHandCursor);
    // Laid over the eye at the same 40 x 40, so that the two icons read as one crossed-out eye
    // while the slash shows. It is an object of its own, so it can be shown or hidden without
    // touching the eye.
    auto* slash = eyeObject->CreateChild("ShowPasswordImage")->SetWidget(new ui::Image);
    slash->SetPicture(icons::Icon(Glyph::Slash));
    slash->SetColor(palette::TextMuted);
    slash->setGeometry(0, 0, 40, 40);
    PassClicks(slash);
    screen->if_Pass = pass;
    screen->ShowPassword = eye;
    screen->ShowPasswordImage = slash;

    // "Voltar" and the save button side by side under the fields.
    Object* actions = scrollObject->CreateChild("Buttons");
    auto* actionsLayout = actions->SetWidget(new ui::HorizontalLayout);
    actionsLayout->SetSpacing(12);
    actionsLayout->SetPadding({0, 0, 8, 0});
    // 58 is the 50 of the buttons plus the 8 of padding; change one of them and this sum has to
    // follow.
    ui::SetPreferredHeight(actionsLayout, 58);
    auto* back = AddTextButton(actions, "bnt_Back", "Voltar", palette::FieldBackground, palette::Text, kButtonHeight);
    // Shares of 2 and 3 make saving the wider button: in a row 312 wide, 300 remain after the
    // spacing, 120 for this one and 180 for the save button.
    Stretch(actions, back, 2);
    Object* saveObject = actions->CreateChild("bnt_SaveDataChanged");
    auto* save = saveObject->SetWidget(new ui::Button("Salvar alterações"));
    save->SetFontSize(ui::text_size::Button);
    save->SetBold(true);
    save->SetCornerRadius(14);
    save->setCursor(Qt::PointingHandCursor);
    ui::SetPreferredHeight(save, 50);
    Stretch(actions, save, 3);
    auto* spinner = saveObject->CreateChild("imgLoad")->SetWidget(new ui::Image);
    spinner->SetPicture(icons::Spinner(64));
    spinner->SetColor(palette::PageBackground);
    // Placed by hand near the left end of the save button. The 13 centres it in height: (50 - 24)
    // / 2. If the button's height changes, this has to change with it.
    spinner->setGeometry(12, 13, 24, 24);
    PassClicks(spinner);
    auto* version = AddText(scrollObject, "txtVersionApp", "", ui::text_size::Small, palette::TextMuted);
    version->SetAlignment(Qt::AlignCenter);

    // IconProfile and cacheImage.user point to the same Image, so whatever is set through either
    // one appears in the one round picture.
    screen->IconProfile = picture;
    screen->cacheImage.user = picture;
    screen->bnt_SaveDataChanged = save;
    screen->imgLoad = spinner;
    screen->txtVersionApp = version;

    // The listeners belong to the buttons and could run when the component is gone. They hold a
    // Ref and test it, so such a click does nothing.
    Ref<User_Screen> self(screen);
    // One listener for two targets: tapping the picture and tapping "Alterar foto" do the same.
    const auto pickImage = [self] {
        if (self) self->PickImage();
    };
    pick->SetListener(pickImage);
    change->SetListener(pickImage);
    back->SetListener([self] {
        // goBack is read at the moment of the click, not captured here, so it may be assigned
        // after this builder has returned. While it is empty the button does nothing.
        if (self && self->goBack) self->goBack->Back_ToScene();
    });
    e.EndBuild();
    return screen;
}

// ---- The school chooser -----------------------------------------------------------------------

Teacher_ChangeSchool* BuildSchoolChooser(Engine& e, Page& page) {
    e.BeginBuild();
    Object* area = AddArea(page, "SelectSchool", {24, 24, 4, 20}, 14);
    auto* chooser = page.gameObject()->AddComponent<Teacher_ChangeSchool>();
    auto* title = AddText(area, "labelTitle", "", ui::text_size::Body, palette::Text);
    title->SetWordWrap(true);
    // The list is fetched again by this name further down, so the two strings have to stay equal.
    AddList(area, "Content_SchoolID", 10);
    const auto [back, logout] = AddBackAndLogout(area, true);

    chooser->labelTitle = title;
    chooser->Content_SchoolID = area->Child("Content_SchoolID");
    // Makes one card under the given parent on each call. The lambda captures nothing, so the
    // chooser can keep it and call it long after this builder has returned.
    chooser->cardTemplate = [](Object& parent) {
        Object* card = parent.CreateChild("Card_SchoolID");
        // Switched off before anything is added, so a half-built card is not seen. It is returned
        // still inactive, and showing it is up to the caller.
        card->SetActive(false);
        QHBoxLayout* row = nullptr;
        auto* button = CardButton(card, row);
        auto* icon = card->CreateChild("Icon")->SetWidget(new ui::Image);
        icon->SetPicture(icons::Icon(Glyph::School));
        icon->SetColor(palette::Accent);
        icon->setFixedSize(30, 30);
        PassClicks(icon);
        auto* name = AddText(card, "txt_schoolID", "", ui::text_size::Button, palette::Text, true);
        name->SetWordWrap(true);
        PassClicks(name);
        // The name takes the width that the icon and the "Atual" mark leave over, which keeps the
        // mark at the right end of the row. This has to come after the name was added to the card.
        row->setStretchFactor(name, 1);
        auto* selected = AddText(card, "txt_Selected", "Atual", ui::text_size::Small, palette::Accent, true);
        PassClicks(selected);
        auto* c = card->AddComponent<Card_SchoolID>();
        c->txt_schoolID = name;
        c->txt_Selected = selected;
        c->bnt_Card = button;
        return card;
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

// ---- The child chooser and the child's data ---------------------------------------------------

Children_Screen* BuildChildChooser(Engine& e, Page& chooserPage, Page& childPage) {
    e.BeginBuild();
    Object* area = AddArea(chooserPage, "SelectChild", {24, 24, 4, 20}, 14);
    // Both components sit on the chooser page, although Children_Screen also fills the widgets of
    // the child page. Parents_ChangeChild is made first, because the screen gets a pointer to it
    // and both "Voltar" buttons lead to it.
    auto* changeChild = chooserPage.gameObject()->AddComponent<Parents_ChangeChild>();
    auto* screen = chooserPage.gameObject()->AddComponent<Children_Screen>();
    auto* selected = AddText(area, "txt_NameChildSelected", "", ui::text_size::Button, palette::Text, true);
    selected->SetWordWrap(true);
    AddList(area, "Content_Childs", 10);
    auto* open = AddTextButton(area, "bnt_OpenScreenChildrenInfos", "Ver dados do aluno", palette::Accent, palette::TextOnAccent, kButtonHeight);
    const auto [back, logout] = AddBackAndLogout(area, true);

    screen->txt_NameChildSelected = selected;
    screen->Content_Childs = area->Child("Content_Childs");
    screen->bnt_OpenScreenChildrenInfos = open;
    screen->parents_ChangeChild = changeChild;
    screen->Page_ChildrenInfos = &childPage;
    screen->cardTemplate = [](Object& parent) {
        Object* card = parent.CreateChild("Card_SelectChild");
        card->SetActive(false);
        QHBoxLayout* row = nullptr;
        auto* button = CardButton(card, row);
        auto* picture = card->CreateChild("imgChild")->SetWidget(new ui::Image);
        picture->setFixedSize(44, 44);
        picture->SetCircular(true);
        // Drawn at 88 for a picture shown at 44, twice the size, so that it stays sharp on dense
        // displays. The header does the same with 104 for 52 and 44 for 22.
        picture->SetPicture(icons::DefaultProfileIcon(88));
        PassClicks(picture);
        auto* name = AddText(card, "namechildren", "", ui::text_size::Button, palette::Text, true);
        name->SetWordWrap(true);
        PassClicks(name);
        row->setStretchFactor(name, 1);
        auto* level = AddText(card, "txt_LevelID", "", ui::text_size::Small, palette::Accent, true);
        PassClicks(level);
        auto* c = card->AddComponent<Card_SelectChild>();
        c->namechildren = name;
        c->txt_LevelID = level;
        c->bnt_Card = button;
        c->imgChild = picture;
        // Each card has a cache entry of its own, tied to its own picture, so one child's photo
        // does not land on another child's card.
        c->cacheImage.user = picture;
        return card;
    };

    // From here on the widgets go to the second page, but their pointers are still stored in the
    // same Children_Screen.
    Object* info = AddArea(childPage, "ChildInfo", {24, 24, 4, 20}, 12);
    auto* picture = AddRoundPicture(info, "PictureRow", "IconProfile", 104, icons::DefaultProfileIcon());
    screen->IconProfile = picture;
    screen->cacheImage.user = picture;
    screen->if_Nickname = AddField(info, "Field_UserName", "if_Nickname", "Usuário", false);
    screen->if_Fullname = AddField(info, "Field_FullName", "if_Fullname", "Nome completo", false);
    screen->if_Class = AddField(info, "Field_Class", "if_Class", "Ano escolar", false);
    // Read-only here, unlike the e-mail on the profile page: the child's data is only shown. There
    // is no room field on this page either.
    screen->if_Email = AddField(info, "Field_Email", "if_Email", "E-mail", false);
    auto* spacer = info->CreateChild("Spacer")->SetWidget(new ui::Panel);
    // An empty panel that takes all the spare height and so pushes the button and the version text
    // to the bottom of the page.
    Stretch(info, spacer, 1);
    auto* infoBack = AddTextButton(info, "bnt_Back", "Voltar", palette::FieldBackground, palette::Text, kButtonHeight);
    auto* version = AddText(info, "txtVersionApp", "", ui::text_size::Small, palette::TextMuted);
    version->SetAlignment(Qt::AlignCenter);
    screen->txtVersionApp = version;

    Ref<Parents_ChangeChild> self(changeChild);
    back->SetListener([self] {
        if (self) self->BackButton();
    });
    // The same method serves the back button of both pages, so BackButton has to cope with being
    // called from either of them.
    infoBack->SetListener([self] {
        if (self) self->BackButton();
    });
    logout->SetListener([self] {
        if (self) self->Parent_Loggout();
    });
    e.EndBuild();
    return screen;
}

// ---- The user header --------------------------------------------------------------------------

GetUserData* BuildUserHeader(Engine& e, Page& page) {
    e.BeginBuild();
    Object* content = PageContent(page);
    Object* holder = content->CreateChild("UserHeader");
    // The page's content may already have children by now. Moving the holder to index 0 puts the
    // header above them whatever the order of building.
    holder->SetSiblingIndex(0);
    auto* outer = holder->SetWidget(new ui::VerticalLayout);
    outer->SetPadding({16, 16, 2, 6});
    Object* cardObject = holder->CreateChild("HeaderCard");
    auto* card = cardObject->SetWidget(new ui::HorizontalLayout);
    card->SetColor(palette::CardBackground);
    card->SetCornerRadius(18);
    card->SetPadding({12, 8, 8, 8});
    card->SetSpacing(12);
    ui::SetPreferredHeight(card, 82);

    // The component sits on the header's own holder and not on the page, so every call makes an
    // independent header that remembers the page it was built for.
    auto* header = holder->AddComponent<GetUserData>();
    header->BackToPage = &page;

    Object* openObject = cardObject->CreateChild("bnt_OpenUserScreen");
    auto* open = openObject->SetWidget(new ui::Button);
    open->SetColor(ui::Color::Clear());
    open->setFixedSize(52, 52);
    open->setCursor(Qt::PointingHandCursor);
    auto* picture = openObject->CreateChild("iconProfile")->SetWidget(new ui::Image);
    picture->setGeometry(0, 0, 52, 52);
    picture->SetCircular(true);
    picture->SetPicture(icons::DefaultProfileIcon(104));
    PassClicks(picture);
    Object* childMark = openObject->CreateChild("Icon_Child");
    auto* ring = childMark->SetWidget(new ui::Panel(palette::Accent));
    // Half of 26, which turns the square panel into a disc. The child's picture, 22 wide and set
    // in by 2 on each side, leaves a rim of 2 in the accent colour around it.
    ring->SetCornerRadius(13);
    ring->setGeometry(26, 26, 26, 26);  // inside the 52 x 52 button, which clips its children
    PassClicks(ring);
    auto* childPicture = childMark->CreateChild("imgChild")->SetWidget(new ui::Image);
    childPicture->setGeometry(2, 2, 22, 22);
    childPicture->SetCircular(true);
    childPicture->SetPicture(icons::DefaultProfileIcon(44));
    PassClicks(childPicture);
    // Hidden from the start, together with the picture inside it; the header component gets the
    // object as Icon_Child to switch it on.
    childMark->SetActive(false);

    Object* labelsObject = cardObject->CreateChild("bnt_Labels");
    auto* labels = labelsObject->SetWidget(new ui::Button);
    labels->SetColor(ui::Color::Clear());
    labels->setCursor(Qt::PointingHandCursor);
    auto* lines = ui::InstallLayout(labels, new QVBoxLayout);
    lines->setContentsMargins(0, 4, 0, 4);
    lines->setSpacing(1);
    // The labels take what the fixed parts leave. In a card 328 wide, 20 go to padding, 36 to
    // three gaps, 52 to the picture and 72 to the two icon buttons, so the texts get 148.
    Stretch(cardObject, labels, 1);
    auto* name = AddText(labelsObject, "txt_UserName", "", ui::text_size::Body, palette::Text, true);
    auto* school = AddText(labelsObject, "txt_SchoolName", "", ui::text_size::Small, palette::TextMuted);
    auto* level = AddText(labelsObject, "txt_LevelSchool", "", ui::text_size::Small, palette::Accent);
    // The texts lie on top of the labels button, so a tap on any of the three lines has to count
    // as a tap on that button.
    for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(school), static_cast<QWidget*>(level)}) PassClicks(w);

    const auto iconButton = [&](const char* objectName, icons::Glyph glyph) {
        auto* b = cardObject->CreateChild(objectName)->SetWidget(new ui::Button);
        b->SetPicture(icons::Icon(glyph));
        b->SetColor(palette::TextMuted);
        b->SetPreserveAspect(true);
        b->setFixedSize(36, 36);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    // Mind the names: bnt_IconLoggout carries the swap glyph, while bnt_Loggout carries the exit
    // glyph.
    auto* swap = iconButton("bnt_IconLoggout", Glyph::Swap);
    auto* logout = iconButton("bnt_Loggout", Glyph::Exit);

    header->txt_UserName = name;
    header->txt_SchoolName = school;
    header->txt_LevelSchool = level;
    header->iconProfile = picture;
    header->cacheImage.user = picture;
    header->cacheImage_Children.user = childPicture;
    header->Icon_Child = childMark;
    header->bnt_OpenUserScreen = open;
    header->bnt_Labels = labels;
    header->bnt_IconLoggout = swap;
    header->bnt_Loggout = logout;
    e.EndBuild();
    return header;
}

// ---- The logout question ----------------------------------------------------------------------

WarningBallow* BuildWarningBallow(Engine& e, bool justQuit) {
    e.BeginBuild();
    // Has no page as parent: the question gets an object of its own in the scene, so it does not
    // depend on which page is open.
    Object* root = e.CreateObject("WarningBallow");
    auto* question = root->AddComponent<WarningBallow>();
    question->justQuit = justQuit;

    // The card is built inside the shade, so hiding the shade hides the whole dialog. The
    // component sits one level higher, on the root, which stays active meanwhile.
    Object* dim = AddShade(root, "Child_Hide");
    Object* cardObject = AddDialogCard(dim, "Ballow");
    auto* text = AddText(cardObject, "_txtHeader", WarningBallow::kQuestion, ui::text_size::Title, palette::Text, true);
    text->SetAlignment(Qt::AlignCenter);
    text->SetWordWrap(true);
    Object* row = cardObject->CreateChild("Buttons");
    auto* rowLayout = row->SetWidget(new ui::HorizontalLayout);
    rowLayout->SetSpacing(12);
    ui::SetPreferredHeight(rowLayout, 48);
    auto* no = AddTextButton(row, "_bntNo", "Não", palette::FieldBackground, palette::Text, 48);
    auto* yes = AddTextButton(row, "_bntYes", "Sim", palette::Accent, palette::TextOnAccent, 48);
    Stretch(row, no, 1);
    Stretch(row, yes, 1);

    question->_txtHeader = text;
    question->_bntNo = no;
    question->_bntYes = yes;
    question->Child_Hide = dim;
    e.EndBuild();
    return question;
}

// ---- The profile shaping ----------------------------------------------------------------------

PagesAndObjectsToHideByProfiles* BuildProfileShaping(Engine& e, Object& holder) {
    auto* shaping = holder.AddComponent<PagesAndObjectsToHideByProfiles>();
    // The lookups happen once, here. An object created later is not picked up, and a name that
    // finds nothing leaves its field without a target.
    shaping->bnt_CoursesTab = e.FindObject("bnt_CoursesTab");
    shaping->bnt_PlantoesTab = e.FindObject("bnt_PlantoesTab");
    shaping->bnt_ActivityTab = e.FindObject("bnt_ActivityTab");
    shaping->Scroll_LevelID_Live = e.FindObject("Scroll_LevelID_Live");
    shaping->Content_Classes_Live = e.FindObject("Content_Classes_Live");
    shaping->InputField_UserScreen_Sala = e.FindObject("InputField_UserScreen_Sala");
    // These two need the Image on the object and not the object itself, so the result is tested
    // before widgetAs is called on it.
    if (Object* o = e.FindObject("Button_CalendlyToSelect")) shaping->Button_CalendlyToSelect = o->widgetAs<ui::Image>();
    if (Object* o = e.FindObject("Button_ClassesToSelect")) shaping->Button_ClassesToSelect = o->widgetAs<ui::Image>();
    // Looked up by type, so the child chooser also has to be built before the shaping.
    shaping->children_Screen = e.Find<Children_Screen>(true);
    return shaping;
}
