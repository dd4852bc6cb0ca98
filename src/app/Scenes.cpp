#include "app/Scenes.h"

#include "app/SceneKit.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Label.h"
#include "platform/ui/Style.h"
#include "platform/ui/VerticalLayout.h"

namespace {
// The booking scene's own page comes with the appointments work; until then, a titled page.
void BuildBookingScene(Engine& e) {
    Object* page = e.CreateObject("BookingPage");
    auto* layout = page->SetWidget(new ui::VerticalLayout);
    layout->SetColor(scenekit::kBackground);
    layout->SetChildAlignment(Qt::AlignCenter);
    auto* title = page->CreateChild("Title")->SetWidget(new ui::Label("Agendamento"));
    title->SetFontSize(ui::text_size::Header);
    title->SetBold(true);
    title->SetAlignment(Qt::AlignCenter);
}
}  // namespace

void RegisterAppScenes(Engine& engine) {
    engine.RegisterScene("Login", BuildLoginScene);
    engine.RegisterScene("Main", BuildMainScene);
    engine.RegisterScene("Booking", BuildBookingScene);
    engine.RegisterScene("Developer", BuildDeveloperScene);
}
