#pragma once
#include <QUrl>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// How the in-app browser presents a page.
struct BrowserOptions {
    std::string title;           // shown in its top bar
    std::string backButtonText;  // the button that closes it
    bool operator==(const BrowserOptions&) const = default;
};

struct BrowserEvent {
    enum class Kind { ClosedByUser };
    Kind kind = Kind::ClosedByUser;
};

// The in-app browser, shown in a scene of its own. What happens in it is queued; the app drains
// the queue once a frame on its main thread.
class InAppBrowser {
public:
    virtual ~InAppBrowser() = default;

    // Only http(s) addresses are opened (anything else is refused with a log line).
    bool OpenUrl(std::string_view url, const BrowserOptions& options = {});
    // A page packaged with the app, by its path inside the app's files.
    virtual bool OpenLocalFile(std::string_view path, const BrowserOptions& options = {}) = 0;
    virtual bool ShowHtml(std::string_view html, const BrowserOptions& options = {}) = 0;
    virtual void ClearCache() = 0;
    virtual void Close() = 0;  // closing from code queues no event
    virtual bool IsOpen() const = 0;

    std::vector<BrowserEvent> Drain();
    bool HasEvents() const;

protected:
    // Called only with an address OpenableWebUrl accepted.
    virtual bool OpenWebUrl(const QUrl& url, const BrowserOptions& options) = 0;
    void Enqueue(BrowserEvent event);  // safe from any thread

private:
    mutable std::mutex mutex_;
    std::deque<BrowserEvent> queue_;
};
