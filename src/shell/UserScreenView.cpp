/*
 * Lays out the profile page inside a vertical scroll view and connects its widgets to a
 * User_Screen component. Values are not read here: the component fills the fields from the stored
 * data when it starts. Listeners are split between the two: the picture buttons and "Voltar" get
 * theirs here, while the save and eye buttons get theirs in User_Screen::Start. The widgets
 * therefore have to be assigned to the component before it starts.
 */
#include "shell/UserScreenView.h"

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
#include "shell/GoBack.h"
#include "shell/Page.h"
#include "shell/ProfileFields.h"
#include "shell/User_Screen.h"
#include "ui/Icons.h"
#include "ui/ViewKit.h"

using namespace viewkit;
using profileviews::AddField;
using profileviews::kButtonHeight;
namespace palette = ui::palette;
using icons::Glyph;

User_Screen* BuildUserScreen(Engine& e, Page& page) {
    e.BeginBuild();
    Object* content = PageContent(page);
    Object* scrollObject = content->CreateChild("UserScreen");
    auto* scroll = scrollObject->SetWidget(new ui::ScrollView(ui::ScrollView::Scroll::Vertical));
    scroll->SetScrollbarVisible(false);
    scroll->Content()->SetPadding({24, 24, 2, 16});
    scroll->Content()->SetSpacing(10);
    Stretch(content, scroll, 1);
    // The component goes on the page's own object, while the widgets hang under the scroll view.
    auto* screen = page.gameObject()->AddComponent<User_Screen>();
    // Set before the picture is built, which shows it at once. Fill() also falls back to it when
    // no picture address is stored.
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
    picture->setGeometry(0, 0, 96, 96);
    picture->SetCircular(true);
    picture->SetPicture(screen->defaultIcon);
    // The picture covers the whole button, so a press on it has to go through to the button below.
    PassClicks(picture);
    auto* change = AddTextButton(scrollObject, "bnt_ChangePicture", "Alterar foto", ui::Color::Clear(), palette::Accent, 26);
    change->SetFontSize(ui::text_size::Body);

    // Fill() writes the user name, full name, school year and room, but saving does not read them
    // back. Of the text fields, only the e-mail and the password go into the edit.
    screen->if_Nickname = AddField(scrollObject, "Field_UserName", "if_Nickname", "Usuário", false);
    screen->if_Fullname = AddField(scrollObject, "Field_FullName", "if_Fullname", "Nome completo", false);
    screen->if_Class = AddField(scrollObject, "Field_Class", "if_Class", "Ano escolar", false);
    screen->if_Room = AddField(scrollObject, "InputField_UserScreen_Sala", "if_Room", "Sala", false);
    screen->if_Email = AddField(scrollObject, "Field_Email", "if_Email", "E-mail", true);
    screen->if_Email->SetPlaceholder("seu@email.com");

    // Built by hand instead of with AddField, because the input shares its row with the eye
    // button.
    Object* passGroup = scrollObject->CreateChild("Field_Password");
    passGroup->SetWidget(new ui::VerticalLayout)->SetSpacing(5);
    AddText(passGroup, "Caption", "Senha", ui::text_size::Small, palette::TextMuted);
    Object* passRow = passGroup->CreateChild("PasswordRow");
    auto* passLayout = passRow->SetWidget(new ui::HorizontalLayout);
    passLayout->SetSpacing(8);
    auto* pass = passRow->CreateChild("if_Pass")->SetWidget(new ui::TextInput);
    // Starts masked to agree with passwordShown, which starts false; the slash over the eye starts
    // visible for the same reason. Password_View_Click flips all three together.
    pass->SetContentType(ui::TextInput::ContentType::Password);
    // The page tints this field by (175, 179, 192); lighter underneath, it matches the others.
    pass->SetBackground(ui::Color::FromBytes(67, 71, 93));
    ui::SetPreferredHeight(pass, 40);
    Stretch(passRow, pass, 1);
    Object* eyeObject = passRow->CreateChild("ShowPassword");
    auto* eye = eyeObject->SetWidget(new ui::Button);
    eye->SetPicture(icons::Icon(Glyph::Eye));
    eye->SetColor(palette::TextMuted);
    eye->setFixedSize(40, 40);
    eye->setCursor(Qt::PointingHandCursor);
    auto* slash = eyeObject->CreateChild("ShowPasswordImage")->SetWidget(new ui::Image);
    slash->SetPicture(icons::Icon(Glyph::Slash));
    slash->SetColor(palette::TextMuted);
    // Same size as the eye button, so the slash lies right across the eye. Only its graphic is
    // switched on and off later.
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
    ui::SetPreferredHeight(actionsLayout, 58);
    auto* back = AddTextButton(actions, "bnt_Back", "Voltar", palette::FieldBackground, palette::Text, kButtonHeight);
    // With the save button's 3 below, the free width is shared 2 to 3: of 300 pixels, "Voltar"
    // gets 120 and the save button 180.
    Stretch(actions, back, 2);
    Object* saveObject = actions->CreateChild("bnt_SaveDataChanged");
    // No colours are set here because UpdateLook() paints the button and its text, both when idle
    // and while an edit runs.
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
    // The button is 50 high and the spinner 24, so a top offset of (50 - 24) / 2 = 13 centres it
    // vertically. It turns only while an edit runs, and UpdateLook() hides it otherwise.
    spinner->setGeometry(12, 13, 24, 24);
    PassClicks(spinner);
    auto* version = AddText(scrollObject, "txtVersionApp", "", ui::text_size::Small, palette::TextMuted);
    version->SetAlignment(Qt::AlignCenter);

    screen->IconProfile = picture;
    // The loader draws into the same image the page shows, so a stored picture replaces the
    // default icon in place.
    screen->cacheImage.user = picture;
    screen->bnt_SaveDataChanged = save;
    screen->imgLoad = spinner;
    screen->txtVersionApp = version;

    // The listeners hold a Ref and test it on each press, because the buttons and the component
    // sit on different objects and need not go away together.
    Ref<User_Screen> self(screen);
    const auto pickImage = [self] {
        if (self) self->PickImage();
    };
    pick->SetListener(pickImage);
    change->SetListener(pickImage);
    // goBack is looked up in User_Screen::Start, so it is tested as well; without one the press
    // does nothing.
    back->SetListener([self] {
        if (self && self->goBack) self->goBack->Back_ToScene();
    });
    e.EndBuild();
    return screen;
}
