/*
 * Builds the desktop implementations and stores them in the caller's Services, replacing what
 * those members held.
 */
#include "platform/qt/SystemServices.h"

#include "platform/qt/DesktopBrowser.h"
#include "platform/qt/DesktopDevice.h"
#include "platform/qt/DesktopSystem.h"
#include "platform/qt/KeychainCredentials.h"
#include "platform/qt/QtUrlOpener.h"
#include "platform/qt/SqlitePrefs.h"
#include "platform/services/Services.h"

void AddSystemServices(Services& services, QWidget* window) {
    services.prefs = std::make_shared<SqlitePrefs>(SqlitePrefs::DefaultPath());
    services.credentials = OpenSystemCredentials();
    services.device = std::make_shared<DesktopDevice>(window);
    services.clock = std::make_shared<SystemClock>();
    // Kept in a local because the browser shares this same opener with services.urlOpener, so it
    // has to exist before the browser is built.
    auto opener = std::make_shared<QtUrlOpener>();
    services.urlOpener = opener;
    services.browser = std::make_shared<DesktopBrowser>(opener);
    services.notifications = std::make_shared<DesktopNotifications>();
    services.clipboard = std::make_shared<QtClipboard>();
    services.sound = std::make_shared<DesktopSound>();
    // Members not assigned above keep their earlier values.
    services.push = std::make_shared<DesktopPush>();
}
