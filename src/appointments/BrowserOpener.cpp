/*
 * Builds a booking address from values kept in Prefs, opens it in the in-app browser after a short
 * delay, then checks every frame whether the user wants out and loads the Main scene.
 * COURSENAME_OPEN_CALENDLY has to be stored before this scene starts, as
 * Calendly_Card::OpenCalendly does.
 */
#include "appointments/BrowserOpener.h"

#include "appointments/AppointmentText.h"
#include "platform/services/Browser.h"
#include "platform/services/Device.h"
#include "platform/services/Input.h"
#include "platform/services/Log.h"
#include "platform/services/Prefs.h"

void BrowserOpener::Awake() {
    // The phone's status bar stays visible over the booking page.
    if (services().device) services().device->SetFullScreen(false);
}

void BrowserOpener::Start() { StartRoutine(OpenAfterDelay()); }

Routine BrowserOpener::OpenAfterDelay() {
    co_await RealSeconds{kOpenDelaySeconds};
    OnButtonClicked();
}

void BrowserOpener::OnButtonClicked() {
    const Prefs& prefs = *services().prefs;
    const std::string userid = prefs.GetString("UserID");
    const std::string name = prefs.GetString("UserName");
    const std::string email = prefs.GetString("Email");
    const std::string path = prefs.GetString("COURSENAME_OPEN_CALENDLY");
    Log("Booking page: " + path);
    // Built before the browser check, so pageToOpen holds the address even where there is no
    // browser to show it.
    pageToOpen = appointments::BookingAddress(services().backend.Booking(), path, name, email, userid);
    if (!services().browser) return;
    BrowserOptions options;
    options.title = "Agende seu Horário";
    options.backButtonText = " Voltar";
    services().browser->OpenUrl(pageToOpen, options);
}

void BrowserOpener::Update() {
    bool leave = services().input && services().input->BackKeyDown();
    if (InAppBrowser* browser = services().browser.get())
        for (const BrowserEvent& event : browser->Drain()) leave |= event.kind == BrowserEvent::Kind::ClosedByUser;
    if (leave) ReturnToBase();
}

void BrowserOpener::ReturnToBase() {
    // Update can ask again in the frames before Main takes over; the flag keeps that to one close
    // and one LoadScene.
    if (returned_) return;
    returned_ = true;
    if (InAppBrowser* browser = services().browser.get(); browser && browser->IsOpen()) browser->Close();
    engine().LoadScene("Main");
}

void BrowserOpener::OnClearCacheClicked() {
    if (services().browser) services().browser->ClearCache();
}
