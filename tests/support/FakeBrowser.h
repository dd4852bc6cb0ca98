#pragma once
#include <string>
#include <vector>

#include "platform/services/Browser.h"

// Records what the app shows in the in-app browser; a test plays the user closing it.
class FakeInAppBrowser final : public InAppBrowser {
public:
    struct Shown {
        enum class Kind { Url, LocalFile, Html };
        Kind kind = Kind::Url;
        std::string target;  // the address, the file's path or the HTML text
        BrowserOptions options;
    };

    bool OpenLocalFile(std::string_view path, const BrowserOptions& options = {}) override;
    bool ShowHtml(std::string_view html, const BrowserOptions& options = {}) override;
    void ClearCache() override { ++cacheClears_; }
    void Close() override;
    bool IsOpen() const override { return open_; }

    // The user pressed the browser's back button.
    void UserCloses();

    const std::vector<Shown>& shown() const { return shown_; }
    const Shown* last() const { return shown_.empty() ? nullptr : &shown_.back(); }
    int cacheClearCount() const { return cacheClears_; }
    int closeCount() const { return closes_; }

protected:
    bool OpenWebUrl(const QUrl& url, const BrowserOptions& options) override;

private:
    std::vector<Shown> shown_;
    bool open_ = false;
    int cacheClears_ = 0;
    int closes_ = 0;
};
