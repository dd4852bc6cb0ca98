// The in-app browser on the real web view, on 127.0.0.1: what it refuses, the booking page it
// shows, and its one way back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "backend/LocalBackend.h"
#include "WebViewKit.h"
#include "platform/qt/WebEngineBrowser.h"
#include "support/AppHarness.h"
#include "support/CapturingLog.h"

namespace {

using webtest::HasInk;

// Turns Qt's event loop until done() holds, since page loads and script results arrive as events
// and would never come if the test simply blocked. The condition is tested before the deadline, so
// one that already holds returns true at once; otherwise false comes back after capMs
// milliseconds.
bool PumpUntil(const std::function<bool()>& done, int capMs = 30000) {
    QDeadlineTimer deadline(capMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(5);
    }
    return true;
}

// Runs a script in the page and waits for its result.
QVariant Evaluate(QWebEngineView* view, const QString& script) {
    QVariant result;
    bool done = false;
    // runJavaScript returns before the script has run. The callback fills the two locals, and the
    // pump below holds this function open while it waits for them. If no result comes in time the
    // EXPECT fails and the caller gets an invalid QVariant, which reads as 0 or as an empty
    // string.
    view->page()->runJavaScript(script, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return done; })) << script.toStdString();
    return result;
}

// Each test has its own window, browser and local server. The window is declared first and so
// destroyed last, because the browser is built on a pointer to it.
struct WebView : ::testing::Test {
    QWidget window;
    std::unique_ptr<WebEngineBrowser> browser;
    std::unique_ptr<backend::LocalBackend> server;

    void SetUp() override {
        window.resize(390, 844);
        window.show();
        browser = std::make_unique<WebEngineBrowser>(&window);
        backend::BackendOptions options;
        // A fixed day keeps the booking pages independent of the date on which the tests run.
        options.today = QDate(2024, 5, 8);
        options.log = [](const QString&) {};
        server = std::make_unique<backend::LocalBackend>(options);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on against a
        // server that did not start.
        ASSERT_TRUE(server->Start(0)) << server->error().toStdString();
    }
    void TearDown() override {
        // The browser goes first, while the window it was given and the server its page came from
        // still exist.
        browser.reset();
        server.reset();
    }
    // True only when the address was accepted, the load ended within PumpUntil's cap and the
    // engine reported success; a refused address returns false without waiting.
    bool OpenAndLoad(const std::string& url) {
        bool loaded = false, ok = false;
        BrowserOptions options;
        options.title = "Agende seu Horário";
        options.backButtonText = " Voltar";
        if (!browser->OpenUrl(url, options)) return false;
        // The view is null until a page has been opened, so the signal can be connected only after
        // OpenUrl. The load ends through the event loop, which turns again only in PumpUntil, so
        // the signal is not missed. The lambda writes to locals of this function; the single-shot
        // connection drops it after the first load, so later loads in a test do not reach it.
        QObject::connect(browser->view(), &QWebEngineView::loadFinished, browser->view(), [&](bool success) {
            loaded = true;
            ok = success;
        }, Qt::SingleShotConnection);
        return PumpUntil([&] { return loaded; }) && ok;
    }
};

TEST_F(WebView, RefusesEverythingButTheWeb) {
    // The ftp address names the same host as the pages that are accepted, so it is the scheme that
    // decides. The open state is checked after each address, because a refusal must not leave an
    // empty browser on the screen.
    for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "data:text/html,<b>x</b>", "ftp://127.0.0.1/x"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(browser->OpenUrl(url));
        EXPECT_FALSE(browser->IsOpen());
    }
    EXPECT_FALSE(browser->OpenLocalFile("/etc/passwd"));
    EXPECT_FALSE(browser->IsOpen());
}

// The engine (about 100 MB with its helper processes) waits for the first page really opened;
// the profile made then keeps nothing on disk.
TEST_F(WebView, StartsTheEngineOnlyForTheFirstPageOpened) {
    // None of these three calls may create the engine: a refused address, clearing a cache that
    // does not exist yet, and closing what was never opened.
    EXPECT_FALSE(browser->OpenUrl("file:///etc/passwd"));
    browser->ClearCache();
    browser->Close();
    EXPECT_FALSE(browser->EngineStarted());
    EXPECT_EQ(browser->view(), nullptr);

    ASSERT_TRUE(OpenAndLoad(server->restBase().toStdString() + "/agendar?a1=u-ana"));
    EXPECT_TRUE(browser->EngineStarted());
    // The profile is reached through the view's page, so it can be examined only after a page has
    // been opened.
    QWebEngineProfile* profile = browser->view()->page()->profile();
    EXPECT_TRUE(profile->isOffTheRecord());
    EXPECT_EQ(profile->persistentCookiesPolicy(), QWebEngineProfile::NoPersistentCookies);
    EXPECT_FALSE(profile->settings()->testAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls));
    browser->ClearCache();
}

TEST_F(WebView, ShowsTheBookingFormUnderItsBarAndKeepsThePageOnTheWeb) {
    CapturingLog log;
    // The query fills the form in advance: name=ana.souza must turn up below as the value of the
    // field called name. The %40 is an escaped @.
    const std::string url = server->restBase().toStdString() + "/agendar/portugues?name=ana.souza&email=ana%40x.br&a1=u-ana";
    ASSERT_TRUE(OpenAndLoad(url));
    EXPECT_TRUE(browser->IsOpen());
    EXPECT_EQ(browser->titleLabel()->text(), "Agende seu Horário");
    EXPECT_EQ(browser->backButton()->text(), " Voltar");
    EXPECT_EQ(Evaluate(browser->view(), "document.forms.length").toInt(), 1);
    EXPECT_EQ(Evaluate(browser->view(), "document.getElementById('name').value").toString(), "ana.souza");
    // The panel covers the whole window, so nothing of the app behind it can be seen or tapped
    // beside the page.
    EXPECT_EQ(browser->panel()->geometry(), window.rect());
    // The page is drawn a few frames after it has loaded.
    EXPECT_TRUE(PumpUntil([&] { return HasInk(browser->view()->grab().toImage()); }, 10000));
    window.grab().save(TestArtifactsDir() + "/appointments-booking-page.png");

    // The page tries to leave the web, and so does a load of a local file from outside.
    Evaluate(browser->view(), "location.href = 'file:///etc/passwd'; 1");
    // The protocol is read from the document now in the view; http: means that the booking page is
    // still there.
    EXPECT_EQ(Evaluate(browser->view(), "location.protocol").toString(), "http:");
    // Loading through the view goes around OpenUrl and its check of the address, so this refusal
    // has to come from the page's own navigation handling.
    browser->view()->load(QUrl("file:///etc/passwd"));
    EXPECT_TRUE(PumpUntil([&] { return log.Contains("navigation refused"); }, 10000)) << log.Joined();
    EXPECT_EQ(Evaluate(browser->view(), "location.protocol").toString(), "http:");
    // The form is still there, so the refused load did not put an error page in place of the
    // booking page.
    EXPECT_EQ(Evaluate(browser->view(), "document.forms.length").toInt(), 1);
}

TEST_F(WebView, TheBackButtonQueuesOneWayBack) {
    ASSERT_TRUE(OpenAndLoad(server->restBase().toStdString() + "/agendar?a1=u-ana"));
    browser->backButton()->click();
    // Both clicks come before the queue is read, so a browser that queued one event per click
    // would hand out two.
    browser->backButton()->click();
    // Drain empties the queue as it hands the events over, which lets the second Drain below show
    // that Close added nothing.
    const auto events = browser->Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, BrowserEvent::Kind::ClosedByUser);
    EXPECT_FALSE(browser->IsOpen());
    EXPECT_FALSE(browser->panel()->isVisible());
    browser->Close();  // closing from code queues nothing
    EXPECT_TRUE(browser->Drain().empty());
}

}  // namespace
