/*
 * Shows web pages and the app's own HTML in a panel laid over the app's window, with a back button
 * and a title above the view. Present() builds the panel and the browser profile on first use and
 * later only updates and shows them again. Loads then pass through GuardedPage, which decides
 * which navigations go ahead. Close() hides the panel but keeps it for the next page, while a
 * press of the back button also queues an event for the app.
 */
#include "platform/qt/WebEngineBrowser.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <unistd.h>

#include "platform/services/Log.h"
#include "platform/services/UrlOpener.h"

namespace {

// Only these two schemes pass: "https" gives true, while "file", "data" and "about" give false.
bool IsWeb(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// A page that stays on the web and asks the machine for nothing.
class GuardedPage final : public QWebEnginePage {
public:
    explicit GuardedPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
        QObject::connect(this, &QWebEnginePage::certificateError, this, [](QWebEngineCertificateError error) {
            Log("browser: certificate refused for " + UrlForLog(error.url().toString().toStdString()) + ": " +
                error.description().toStdString());
            // Rejecting ends the load, so a page with a bad certificate is not shown.
            error.rejectCertificate();
        });
        QObject::connect(this, &QWebEnginePage::featurePermissionRequested, this,
                         [this](const QUrl& origin, QWebEnginePage::Feature feature) {
                             // Answers at once with a denial, so a page asking for, say, the
                             // camera or the location gets no prompt.
                             setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
                         });
        QObject::connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
                         [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    }

    // The app's own HTML text arrives as one data: address; nothing else may use that scheme.
    bool ownHtmlNext = false;

protected:
    // Qt asks here before a navigation goes ahead. For ShowHtml, ownHtmlNext is true and the data:
    // address arrives in the main frame: it is accepted and the flag cleared, so a data: link
    // followed afterwards is refused. A data: address in a subframe is refused too and leaves the
    // flag as it was.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (IsWeb(url)) return true;
        if (isMainFrame && ownHtmlNext && url.scheme() == QLatin1String("data")) {
            ownHtmlNext = false;
            return true;
        }
        Log("browser: navigation refused (only http and https are): " + UrlForLog(url.toString().toStdString()));
        return false;
    }
    // An empty list is the answer of a cancelled file dialog, so an upload field stays empty.
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override { return {}; }
    // With no page returned, a link that asks for a new window or tab opens nothing.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
};

// Keeps the panel over the whole window.
class FollowWindow final : public QObject {
public:
    // The panel is the parent, so this filter goes when the panel does and needs no separate
    // cleanup.
    FollowWindow(QWidget* panel, QWidget* window) : QObject(panel), panel_(panel) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The panel sits in no layout of the window, so nothing else would resize it. The window's
        // rect() starts at 0,0, which matches the panel's coordinates as its child.
        if (event->type() == QEvent::Resize)
            if (auto* w = qobject_cast<QWidget*>(watched); w && panel_) panel_->setGeometry(w->rect());
        return false;
    }

private:
    QPointer<QWidget> panel_;
};

}  // namespace

void WebEngineBrowser::PrepareProcess() {
    // Chromium does not start as root with its sandbox on. A value already set in the environment
    // is kept, and other users keep the sandbox.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The web view draws through a context shared with the window's; only possible this early.
    if (!QCoreApplication::instance()) QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

// With a widget given, the application object already exists, so this call can only affect the
// sandbox variable. Sharing the OpenGL contexts takes an earlier PrepareProcess(), before the
// application is created.
WebEngineBrowser::WebEngineBrowser(QWidget* window) : window_(window) { PrepareProcess(); }

// The first profile starts Chromium and its helper processes (about 100 MB): only a page that
// is really opened pays for it.
QWebEngineProfile* WebEngineBrowser::Profile() {
    // Returns the existing profile, or null if there is none and the window is gone, so callers
    // must check the result.
    if (profile_ || !window_) return profile_;
    profile_ = new QWebEngineProfile(window_);  // no storage name: off the record
    // Cached pages stay in memory and go with the profile, as do cookies under the next setting.
    profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    QObject::connect(profile_, &QWebEngineProfile::downloadRequested, profile_, [](QWebEngineDownloadRequest* d) {
        Log("browser: download refused: " + UrlForLog(d->url().toString().toStdString()));
        // Cancelling here means no file is written for a link that leads to a download.
        d->cancel();
    });
    QWebEngineSettings* s = profile_->settings();
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    return profile_;
}

WebEngineBrowser::~WebEngineBrowser() {
    // The page must go before its profile.
    delete panel_.data();
    delete profile_.data();
}

void WebEngineBrowser::Present(const BrowserOptions& options) {
    // Built once; later calls reuse the panel. Profile() comes last in the test, so it starts no
    // browser engine when the panel exists or the window is gone.
    if (!panel_ && window_ && Profile()) {
        panel_ = new QWidget(window_);
        panel_->setObjectName("InAppBrowser");
        panel_->setAutoFillBackground(true);
        auto* column = new QVBoxLayout(panel_);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* bar = new QWidget(panel_);
        bar->setObjectName("InAppBrowserBar");
        bar->setStyleSheet("#InAppBrowserBar { background: #24273a; } QLabel { color: white; } "
                           "QPushButton { color: #ffd35c; background: transparent; border: none; }");
        bar->setFixedHeight(52);
        auto* row = new QHBoxLayout(bar);
        row->setContentsMargins(8, 0, 12, 0);
        back_ = new QPushButton(bar);
        back_->setObjectName("InAppBrowserBack");
        back_->setCursor(Qt::PointingHandCursor);
        QFont font = back_->font();
        font.setPixelSize(16);
        font.setBold(true);
        back_->setFont(font);
        title_ = new QLabel(bar);
        title_->setObjectName("InAppBrowserTitle");
        title_->setFont(font);
        title_->setAlignment(Qt::AlignCenter);
        row->addWidget(back_);
        row->addWidget(title_, 1);
        row->addSpacing(back_->sizeHint().width());
        column->addWidget(bar);
        view_ = new QWebEngineView(panel_);
        view_->setObjectName("InAppBrowserView");
        // The view is the page's parent and the panel is the view's, so deleting the panel deletes
        // the page too. The destructor relies on this to remove the page ahead of the profile.
        view_->setPage(new GuardedPage(profile_, view_));
        view_->setContextMenuPolicy(Qt::NoContextMenu);
        column->addWidget(view_, 1);
        // The panel is the connection's context, so the connection ends when the panel is deleted.
        QObject::connect(back_, &QPushButton::clicked, panel_, [this] { UserCloses(); });
        new FollowWindow(panel_, window_);
    }
    // Still null when there was no window to build on; open_ then stays as it was, and the callers
    // see a null view_.
    if (!panel_) return;
    // Set on every call, because a reused panel still carries the texts of the page before.
    back_->setText(QString::fromStdString(options.backButtonText.empty() ? std::string("Voltar") : options.backButtonText));
    title_->setText(QString::fromStdString(options.title));
    panel_->setGeometry(window_->rect());
    panel_->show();
    // Brings the panel above sibling widgets that were created or raised since it was last shown.
    panel_->raise();
    open_ = true;
}

bool WebEngineBrowser::OpenWebUrl(const QUrl& url, const BrowserOptions& options) {
    Present(options);
    if (!view_) return false;
    // Loading goes on after this returns, so true means the load was started, not that the page
    // arrived. The scheme is checked in acceptNavigationRequest.
    view_->load(url);
    return true;
}

bool WebEngineBrowser::ShowHtml(std::string_view html, const BrowserOptions& options) {
    Present(options);
    if (!view_) return false;
    // Must be set before setHtml, which navigates to a data: address that the page would otherwise
    // refuse.
    if (auto* page = dynamic_cast<GuardedPage*>(view_->page())) page->ownHtmlNext = true;
    view_->setHtml(QString::fromUtf8(html.data(), static_cast<qsizetype>(html.size())), QUrl("about:blank"));
    return true;
}

// Always false, and the panel is left as it is.
bool WebEngineBrowser::OpenLocalFile(std::string_view path, const BrowserOptions& /*options*/) {
    Log("browser: local files are not opened: " + UrlForLog(path));
    return false;
}

void WebEngineBrowser::ClearCache() {
    // Without a profile no page has been opened, so there is nothing to clear and no reason to
    // start the engine.
    if (profile_) profile_->clearHttpCache();
}

// Queues no event, so a close made by the app is not reported back as the user's. The profile
// stays, and its in-memory cookies are there for the next page.
void WebEngineBrowser::Close() {
    open_ = false;
    if (view_) view_->stop();
    if (panel_) panel_->hide();
}

bool WebEngineBrowser::IsOpen() const { return open_; }

// This and the two accessors below give null until Present() has built the panel.
QWebEngineView* WebEngineBrowser::view() const { return view_; }
QPushButton* WebEngineBrowser::backButton() const { return back_; }
QLabel* WebEngineBrowser::titleLabel() const { return title_; }

void WebEngineBrowser::UserCloses() {
    // One way back per page, however often the button is pressed.
    if (!open_) return;
    // Clears open_, so a second press queued behind this one stops at the check above.
    Close();
    Enqueue({BrowserEvent::Kind::ClosedByUser});
}
