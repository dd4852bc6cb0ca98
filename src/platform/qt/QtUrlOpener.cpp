/*
 * Asks Qt to open an address and returns whether the handover succeeded.
 */
#include "platform/qt/QtUrlOpener.h"

#include <QDesktopServices>

bool QtUrlOpener::OpenWebUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }
