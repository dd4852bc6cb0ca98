#pragma once
#include <memory>

#include "platform/services/Browser.h"

class UrlOpener;

// Stands in for the in-app browser on the desktop: web addresses open in the system's browser
// through the URL opener; packaged files and HTML texts are not shown (logged). Nothing ever
// closes it but Close(), so it queues no events.
class DesktopBrowser final : public InAppBrowser {
public:
    explicit DesktopBrowser(std::shared_ptr<UrlOpener> opener);

    bool OpenLocalFile(std::string_view path, const BrowserOptions& options = {}) override;
    bool ShowHtml(std::string_view html, const BrowserOptions& options = {}) override;
    void ClearCache() override {}
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }

protected:
    bool OpenWebUrl(const QUrl& url, const BrowserOptions& options) override;

private:
    std::shared_ptr<UrlOpener> opener_;
    bool open_ = false;
};
