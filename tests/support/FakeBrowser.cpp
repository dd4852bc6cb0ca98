/*
 * Each open call appends a record, marks the browser open and reports success, so no page is
 * really shown.
 */
#include "support/FakeBrowser.h"

bool FakeInAppBrowser::OpenWebUrl(const QUrl& url, const BrowserOptions& options) {
    shown_.push_back({Shown::Kind::Url, url.toString().toStdString(), options});
    open_ = true;
    return true;
}

bool FakeInAppBrowser::OpenLocalFile(std::string_view path, const BrowserOptions& options) {
    shown_.push_back({Shown::Kind::LocalFile, std::string(path), options});
    open_ = true;
    return true;
}

bool FakeInAppBrowser::ShowHtml(std::string_view html, const BrowserOptions& options) {
    shown_.push_back({Shown::Kind::Html, std::string(html), options});
    open_ = true;
    return true;
}

void FakeInAppBrowser::Close() {
    // Counts requests from the app, even with nothing open. UserCloses leaves this count alone and
    // queues an event instead, which lets tests tell the two apart.
    ++closes_;
    open_ = false;
}

void FakeInAppBrowser::UserCloses() {
    open_ = false;
    Enqueue({BrowserEvent::Kind::ClosedByUser});
}
