/*
 * Hands web addresses to the system's URL opener and turns down local files and HTML texts with a
 * log line and false.
 */
#include "platform/qt/DesktopBrowser.h"

#include "platform/services/Log.h"
#include "platform/services/UrlOpener.h"

DesktopBrowser::DesktopBrowser(std::shared_ptr<UrlOpener> opener) : opener_(std::move(opener)) {}

bool DesktopBrowser::OpenWebUrl(const QUrl& url, const BrowserOptions& /*options*/) {
    if (!opener_ || !opener_->Open(url.toString(QUrl::FullyEncoded).toStdString())) return false;
    // Set only once the opener has accepted the address; from then on IsOpen() stays true until
    // Close().
    open_ = true;
    return true;
}

bool DesktopBrowser::OpenLocalFile(std::string_view path, const BrowserOptions& /*options*/) {
    Log("browser: packaged pages are not shown on the desktop: " + UrlForLog(path));
    return false;
}

bool DesktopBrowser::ShowHtml(std::string_view html, const BrowserOptions& /*options*/) {
    Log("browser: HTML pages are not shown on the desktop (" + std::to_string(html.size()) + " bytes)");
    return false;
}
