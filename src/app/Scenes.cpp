#include "app/Scenes.h"

#include "app/SceneKit.h"
#include "appointments/BrowserOpener.h"
#include "devtools/DeveloperScene.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Style.h"
#include "platform/ui/VerticalLayout.h"
#include "shell/LoginViews.h"
#include "shell/Login_Main.h"

namespace {
// Makes the preferences durable when the app goes to the background or quits: a phone may kill
// it there, and a page's last choice must not be lost with it.
class SavePrefsOnLeave final : public Component {
public:
    void OnApplicationPause(bool paused) override {
        if (paused) Save();
    }
    void OnApplicationQuit() override { Save(); }

private:
    void Save() {
        if (services().prefs) services().prefs->Save();
    }
};

// Every scene keeps the preferences this way.
template <void (*Build)(Engine&)>
void WithPrefsSaved(Engine& e) {
    Build(e);
    e.CreateObject("SavePrefsOnLeave")->AddComponent<SavePrefsOnLeave>();
}

// The booking scene: the in-app browser opens over it; behind it, a titled page with a way
// back for when no browser could be shown.
void BuildBookingScene(Engine& e) {
    Object* page = e.CreateObject("BookingPage");
    auto* layout = page->SetWidget(new ui::VerticalLayout);
    layout->SetColor(scenekit::kBackground);
    layout->SetChildAlignment(Qt::AlignCenter);
    layout->SetSpacing(18);
    layout->SetPadding({32, 32, 0, 0});
    auto* title = page->CreateChild("Title")->SetWidget(new ui::Label("Agendamento"));
    title->SetFontSize(ui::text_size::Header);
    title->SetBold(true);
    title->SetAlignment(Qt::AlignCenter);
    auto* caption = page->CreateChild("Caption")->SetWidget(new ui::Label("Abrindo a página de agendamento…"));
    caption->SetFontSize(ui::text_size::Body);
    caption->SetColor(ui::palette::TextMuted);
    caption->SetAlignment(Qt::AlignCenter);
    auto* back = page->CreateChild("bnt_ReturnToBase")->SetWidget(new ui::Button("Voltar"));
    back->SetColor(ui::palette::FieldBackground);
    back->SetTextColor(ui::palette::Text);
    back->SetFontSize(ui::text_size::Button);
    back->SetBold(true);
    back->SetCornerRadius(14);
    ui::SetPreferredHeight(back, 48);

    auto* opener = page->AddComponent<BrowserOpener>();
    // The listener holds a Ref and tests it on each tap, so a tap that arrives once the opener is
    // gone does nothing instead of calling through a dangling pointer.
    Ref<BrowserOpener> self(opener);
    back->SetListener([self] {
        if (self) self->ReturnToBase();
    });
}
}  // namespace

// The login page, and above it the loading overlay seen while the automatic login runs.
void BuildLoginScene(Engine& e) {
    Login_Main* form = BuildLoginPage(e);
    form->Load_ScreenUI = scenekit::BuildLoadingPage(e, "Load_ScreenUI", "Load_ScreenUI", "Entrando…");
}

void RegisterAppScenes(Engine& engine) {
    engine.RegisterScene("Login", WithPrefsSaved<BuildLoginScene>);
    engine.RegisterScene("Main", WithPrefsSaved<BuildMainScene>);
    engine.RegisterScene("Booking", WithPrefsSaved<BuildBookingScene>);
    engine.RegisterScene("Developer", WithPrefsSaved<BuildDeveloperScene>);
}
