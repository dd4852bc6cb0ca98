/*
 * Hands the test's fakes to a Services object.
 */
#include "support/FakeSystemServices.h"

#include "platform/services/Services.h"

void FakeSystemServices::Fill(Services& services) const {
    services.prefs = prefs;
    services.credentials = credentials;
    services.device = device;
    services.clock = clock;
    services.urlOpener = urlOpener;
    services.browser = browser;
    services.notifications = notifications;
    services.clipboard = clipboard;
    services.sound = sound;
    services.push = push;
    // Appended rather than assigned, so filling the same Services twice would list the clock
    // twice.
    services.tickers.push_back(clock);
}
