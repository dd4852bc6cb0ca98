/*
 * Lets a page open after its address passes the web check, and holds the browser's events between
 * the thread that queues them and the one that drains them; one mutex guards the queue.
 */
#include "platform/services/Browser.h"

#include "platform/services/Log.h"
#include "platform/services/UrlOpener.h"

bool InAppBrowser::OpenUrl(std::string_view url, const BrowserOptions& options) {
    const auto web = OpenableWebUrl(url);
    if (!web) {
        Log("browser: address not opened (only http and https are): " + UrlForLog(url));
        return false;
    }
    return OpenWebUrl(*web, options);
}

std::vector<BrowserEvent> InAppBrowser::Drain() {
    // Copy and clear share one lock, so an event queued meanwhile is kept for the next drain.
    std::lock_guard lock(mutex_);
    std::vector<BrowserEvent> out(queue_.begin(), queue_.end());
    queue_.clear();
    return out;
}

bool InAppBrowser::HasEvents() const {
    std::lock_guard lock(mutex_);
    return !queue_.empty();
}

void InAppBrowser::Enqueue(BrowserEvent event) {
    std::lock_guard lock(mutex_);
    queue_.push_back(event);
}
