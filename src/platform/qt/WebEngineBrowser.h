#pragma once
// The in-app browser on Qt WebEngine (Chromium). Only the app and the tests that show a real
// web page link it: the library is large.
#include <QPointer>
#include <QWebEngineProfile>
#include <QWidget>

#include "platform/services/Browser.h"

class QLabel;
class QPushButton;
class QWebEngineView;

// A web view over the whole phone window, under a bar with the page's title and a back button.
// The user's back button queues ClosedByUser (once per page opened); the app decides what
// follows. Pages are held to the web: only http(s) is loaded, nothing is kept on disk
// (off-the-record), and local files, file pickers, downloads, permissions and bad certificates
// are all refused.
class WebEngineBrowser final : public InAppBrowser {
public:
    explicit WebEngineBrowser(QWidget* window);
    ~WebEngineBrowser() override;

    bool OpenLocalFile(std::string_view path, const BrowserOptions& options = {}) override;
    bool ShowHtml(std::string_view html, const BrowserOptions& options = {}) override;
    void ClearCache() override;
    void Close() override;
    bool IsOpen() const override;
    // Whether the web engine has been started (it is, at the first page opened).
    bool EngineStarted() const { return profile_ != nullptr; }

    // For tests and screenshots.
    QWebEngineView* view() const;
    QWidget* panel() const { return panel_; }
    QPushButton* backButton() const;
    QLabel* titleLabel() const;

    // Chromium's sandbox cannot run as root, and the web view wants a shared GL context; call
    // before the QApplication exists (the constructor repeats what can still be done then).
    static void PrepareProcess();

protected:
    bool OpenWebUrl(const QUrl& url, const BrowserOptions& options) override;

private:
    QWebEngineProfile* Profile();
    void Present(const BrowserOptions& options);
    void UserCloses();

    QPointer<QWidget> window_;
    QPointer<QWebEngineProfile> profile_;
    QPointer<QWidget> panel_;
    QPointer<QWebEngineView> view_;
    QPointer<QPushButton> back_;
    QPointer<QLabel> title_;
    bool open_ = false;
};
