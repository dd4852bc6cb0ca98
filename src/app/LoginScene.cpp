// The login scene: the form, the start-up gate, the device unregistration and the four data
// caches on one object, and the loading overlay above them.
#include <QHBoxLayout>

#include "app/SceneKit.h"
#include "platform/services/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Style.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/VerticalLayout.h"
#include "shell/Caches.h"
#include "shell/Login_Main.h"
#include "shell/Quit.h"
#include "shell/RemoveDeviceID.h"
#include "shell/Result.h"

using icons::Glyph;

namespace {
// One size for the sprites and the row: BuildField draws the starting picture at it and uses its
// height, and BuildLoginScene draws both of the form's sprites at it, so swapping them does not
// change the field's size.
constexpr QSize kFieldSize{326, 54};

void Gap(Object* parent, int height) {
    auto* gap = parent->CreateChild("Gap")->SetWidget(new ui::Panel);
    ui::SetPreferredHeight(gap, height);
}

// Takes the room that is left, shared with the other spacers by weight.
void Spacer(Object* parent, ui::VerticalLayout* layout, int weight) {
    auto* spacer = parent->CreateChild("Spacer")->SetWidget(new ui::Panel);
    // Qt finds the widget only once it is in this layout, so the panel is created under the parent
    // first. The login form passes 2 above and 3 below: with 200 pixels to spare, about 80 go to
    // the top and 120 to the bottom.
    layout->BoxLayout()->setStretchFactor(spacer, weight);
}

ui::Label* Caption(Object* parent, const char* name, std::string_view text, int size, const ui::Color& color, bool bold = false) {
    auto* label = parent->CreateChild(name)->SetWidget(new ui::Label(text));
    label->SetFontSize(size);
    label->SetBold(bold);
    label->SetColor(color);
    label->SetAlignment(Qt::AlignCenter);
    return label;
}

// The handles BuildField returns, so the caller can wire them into Login_Main. The object is kept
// as well because the password field gets one more child, the show-password toggle.
struct Field {
    ui::Image* image = nullptr;
    ui::Image* icon = nullptr;
    ui::TextInput* input = nullptr;
    Object* object = nullptr;
};

// An input field: its image (the sprite), an icon and the text input, in a row.
Field BuildField(Object* parent, const char* fieldName, const char* iconName, const char* inputName, Glyph glyph,
                 std::string_view placeholder) {
    Field f;
    f.object = parent->CreateChild(fieldName);
    f.image = f.object->SetWidget(new ui::Image);
    f.image->SetPicture(scenekit::FieldSprite(kFieldSize, false));
    ui::SetPreferredHeight(f.image, kFieldSize.height());
    // The row sits on the image widget itself, so whatever is placed in it is drawn on top of the
    // sprite. It is installed before the icon and the input are created under the same object.
    auto* row = new QHBoxLayout(f.image);
    row->setContentsMargins(16, 0, 10, 0);
    row->setSpacing(12);

    f.icon = f.object->CreateChild(iconName)->SetWidget(new ui::Image);
    f.icon->SetPicture(icons::Icon(glyph, 44));
    f.icon->setFixedSize(20, 20);

    f.input = f.object->CreateChild(inputName)->SetWidget(new ui::TextInput);
    f.input->SetFrameless(true);  // drawn over the field's picture
    f.input->SetPlaceholder(placeholder);
    return f;
}
}  // namespace

// Rows are stacked in the order they are created here, so moving a block moves it on the screen.
// The components come after the widgets because Login_Main is handed pointers to them.
void BuildLoginScene(Engine& e) {
    Object* root = e.CreateObject("Login");
    auto* layout = root->SetWidget(new ui::VerticalLayout);
    layout->SetColor(scenekit::kBackground);
    layout->SetPadding({32, 32, 0, 20});

    Spacer(root, layout, 2);
    auto* logo = root->CreateChild("Logo")->SetWidget(new ui::Image);
    logo->SetPicture(icons::Emblem(176));
    // The emblem is drawn at 176 and shown 88 high, half that; its proportions are kept because
    // the row can be much wider than the picture.
    logo->SetPreserveAspect(true);
    ui::SetPreferredHeight(logo, 88);
    Gap(root, 18);
    Caption(root, "Title", "Minha Escola", ui::text_size::Header, ui::palette::Text, true);
    Gap(root, 6);
    Caption(root, "Subtitle", "Entre com seu usuário e senha", ui::text_size::Body, ui::palette::TextMuted);
    Gap(root, 36);

    const Field user = BuildField(root, "UsernameField", "iconUsername", "username", Glyph::Person, "Usuário");
    Gap(root, 14);
    const Field pass = BuildField(root, "PasswordField", "iconPassword", "password", Glyph::Lock, "Senha");
    pass.input->SetContentType(ui::TextInput::ContentType::Password);

    // The show-password toggle: an eye, crossed out by its image while the password is masked.
    Object* toggleObject = pass.object->CreateChild("ShowPassword");
    auto* toggle = toggleObject->SetWidget(new ui::Button);
    toggle->SetPicture(icons::Icon(Glyph::Eye, 64));
    toggle->SetColor(ui::palette::TextMuted);
    toggle->setFixedSize(34, 34);
    toggle->setCursor(Qt::PointingHandCursor);
    auto* slash = toggleObject->CreateChild("ShowPasswordImage")->SetWidget(new ui::Image);
    slash->SetPicture(icons::Icon(Glyph::Slash, 64));
    slash->SetColor(ui::palette::TextMuted);
    // The slash covers the toggle's whole 34 by 34 face, so clicks have to pass through it to
    // reach the button.
    slash->setAttribute(Qt::WA_TransparentForMouseEvents);
    scenekit::KeepCentered(slash, {34, 34});

    auto* wrong = Caption(root, "labelWrong", "", 14, ui::palette::Danger);
    wrong->SetWordWrap(true);
    // The label starts empty but holds 52 pixels from the start, so the button below does not jump
    // when a message appears.
    ui::SetPreferredHeight(wrong, 52);

    Object* buttonObject = root->CreateChild("bntLogin");
    auto* button = buttonObject->SetWidget(new ui::Button("Entrar"));
    button->SetFontSize(ui::text_size::Button);
    button->SetBold(true);
    button->SetCornerRadius(14);
    button->setCursor(Qt::PointingHandCursor);
    ui::SetPreferredHeight(button, 54);
    auto* spinner = buttonObject->CreateChild("imgLoad")->SetWidget(new ui::Image);
    spinner->SetPicture(icons::Spinner(64, ui::palette::PageBackground.ToQColor()));
    spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    scenekit::KeepCentered(spinner, {28, 28});

    Spacer(root, layout, 3);
    Caption(root, "Footer", "Versão " + e.services().device->AppVersion(), ui::text_size::Small, ui::palette::TextMuted);

    // The fields below are filled after AddComponent has returned, so nothing Login_Main runs
    // while it is being added can rely on them.
    auto* form = root->AddComponent<Login_Main>();
    form->username = user.input;
    form->password = pass.input;
    form->usernameImage = user.image;
    form->passwordImage = pass.image;
    form->iconUsername = user.icon;
    form->iconPassword = pass.icon;
    form->ShowPassword = toggle;
    form->ShowPasswordImage = slash;
    form->labelWrong = wrong;
    form->bntLogin = button;
    form->imgLoad = spinner;
    form->textNotSelected = scenekit::FieldSprite(kFieldSize, false);
    form->textSelected = scenekit::FieldSprite(kFieldSize, true);
    form->matNotSelected = ui::palette::TextMuted;
    form->matSelected = ui::palette::Accent;
    // The scene is given by name, as text the compiler cannot check.
    form->SceneSucessfullLogin = "Main";

    auto* gate = root->AddComponent<Result>();
    gate->login_Main = form;
    root->AddComponent<RemoveDeviceID>();
    // BuildMainScene adds the same four cache types to its own scene, so adding or dropping one
    // here raises the same question there.
    root->AddComponent<HomeCourses_Cache>();
    root->AddComponent<AllCourses_Cache>();
    root->AddComponent<AllSchool_Cache>();
    root->AddComponent<GetSubjectUser_Cache>();
    root->AddComponent<Quit>();

    // Above the form: seen while the automatic login runs.
    form->Load_ScreenUI = scenekit::BuildLoadingPage(e, "Load_ScreenUI", "Load_ScreenUI", "Entrando…");
}
