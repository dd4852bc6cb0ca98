#pragma once
#include <memory>

#include "support/FakeBrowser.h"
#include "support/FakeClipboard.h"
#include "support/FakeCredentials.h"
#include "support/FakeDevice.h"
#include "support/FakeDeviceClock.h"
#include "support/FakeNotifications.h"
#include "support/FakePrefs.h"
#include "support/FakePush.h"
#include "support/FakeSound.h"
#include "support/FakeUrlOpener.h"

struct Services;

// One fake of each small system service, kept by the test so it can look into them.
struct FakeSystemServices {
    std::shared_ptr<FakePrefs> prefs = std::make_shared<FakePrefs>();
    std::shared_ptr<FakeCredentials> credentials = std::make_shared<FakeCredentials>();
    std::shared_ptr<FakeDevice> device = std::make_shared<FakeDevice>();
    std::shared_ptr<FakeDeviceClock> clock = std::make_shared<FakeDeviceClock>();
    std::shared_ptr<FakeUrlOpener> urlOpener = std::make_shared<FakeUrlOpener>();
    std::shared_ptr<FakeInAppBrowser> browser = std::make_shared<FakeInAppBrowser>();
    std::shared_ptr<FakeNotifications> notifications = std::make_shared<FakeNotifications>();
    std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
    std::shared_ptr<FakeSound> sound = std::make_shared<FakeSound>();
    std::shared_ptr<FakePushClient> push = std::make_shared<FakePushClient>();

    // Puts them into `services` (the clock also among its tickers, to follow virtual time).
    void Fill(Services& services) const;
};
