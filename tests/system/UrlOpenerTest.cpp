/*
 * Checks which addresses may leave the app for a browser and what is recorded about the rest. A
 * table of addresses runs through an opener double that keeps opened and refused ones apart; later
 * tests cover the log line, a failed hand-over, an in-app browser double and the desktop browser,
 * which passes web addresses to an opener. Each test creates its CapturingLog before the first
 * call it watches.
 */
#include <gtest/gtest.h>

#include "platform/qt/DesktopBrowser.h"
#include "support/CapturingLog.h"
#include "support/FakeBrowser.h"
#include "support/FakeUrlOpener.h"

namespace {
struct UrlCase {
    const char* url;
    const char* opened;  // null: refused
};

TEST(UrlOpenerSchemes, OpensOnlyHttpAndHttpsAddresses) {
    // The accepted rows allow blanks and line ends around the address and a space in the path.
    // Apart from other schemes, the refused rows hold addresses with no host, no colon or no
    // scheme, an unclosed IPv6 bracket, and line breaks or tabs inside the text.
    const UrlCase cases[] = {
        {"https://calendly.com/escola/aula?x=1&y=2", "https://calendly.com/escola/aula?x=1&y=2"},
        {"http://escola.com.br", "http://escola.com.br"},
        {"HTTPS://Escola.COM.br/Path", "https://escola.com.br/Path"},
        {"  https://meet.google.com/abc-defg-hij\n", "https://meet.google.com/abc-defg-hij"},
        {"https://escola.com.br/material de apoio.pdf", "https://escola.com.br/material de apoio.pdf"},
        {"javascript:alert(document.cookie)", nullptr},
        {"JavaScript:alert(1)", nullptr},
        {" javascript:alert(1)", nullptr},
        {"file:///etc/passwd", nullptr},
        {"intent://scan/#Intent;scheme=zxing;package=com.google.zxing.client.android;end", nullptr},
        {"data:text/html,<script>alert(1)</script>", nullptr},
        {"ftp://escola.com.br/a", nullptr},
        {"mailto:secretaria@escola.com.br", nullptr},
        {"tel:+5511999999999", nullptr},
        {"ws://escola.com.br/prod", nullptr},
        {"about:blank", nullptr},
        {"content://media/external/images/1", nullptr},
        {"https:///no-host", nullptr},
        {"https//escola.com.br", nullptr},
        {"//escola.com.br/path", nullptr},
        {"escola.com.br", nullptr},
        {"http://[::1", nullptr},
        {"https://escola.com.br/\r\nSet-Cookie: a=b", nullptr},
        {"https://escola.com.br/\tx", nullptr},
        {"", nullptr},
        {"   ", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // New doubles for each row, so the counts of one below belong to this address alone.
        FakeUrlOpener opener;
        CapturingLog log;
        const bool opened = opener.Open(c.url);
        if (c.opened) {
            EXPECT_TRUE(opened);
            // An ASSERT, because the next line reads element 0 and must not run on an empty list.
            ASSERT_EQ(opener.opened().size(), 1u);
            EXPECT_EQ(QUrl(QString::fromStdString(opener.opened()[0])), QUrl(QString::fromUtf8(c.opened)));
            EXPECT_TRUE(opener.refused().empty());
            EXPECT_TRUE(log.lines().empty()) << log.Joined();
        } else {
            EXPECT_FALSE(opened);
            EXPECT_TRUE(opener.opened().empty());
            EXPECT_EQ(opener.refused().size(), 1u);
            EXPECT_TRUE(log.Contains("not opened")) << log.Joined();
        }
    }
}

TEST(UrlOpenerSchemes, RefusedAddressIsLoggedOnOneLineAndCut) {
    FakeUrlOpener opener;
    CapturingLog log;
    // The address has 11 + 1000 + 12 = 1023 characters and must be logged in under 300. If its
    // line break were kept, the tail would read as a log entry of its own.
    opener.Open("javascript:" + std::string(1000, 'a') + "\nforged line");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].find('\n'), std::string::npos);
    EXPECT_LT(log.lines()[0].size(), 300u);
}

TEST(UrlOpenerSchemes, AFailedHandOverIsReportedAndLogged) {
    FakeUrlOpener opener;
    // The address itself is acceptable, so the failure comes from the hand-over and not from the
    // scheme check.
    opener.succeed = false;
    CapturingLog log;
    EXPECT_FALSE(opener.Open("https://escola.com.br"));
    EXPECT_TRUE(log.Contains("could not be opened")) << log.Joined();
}

TEST(InAppBrowserFake, RecordsPagesWithOptionsAndTheUsersClose) {
    FakeInAppBrowser browser;
    CapturingLog log;
    EXPECT_FALSE(browser.OpenUrl("javascript:alert(1)", {"Agendar", "Voltar"}));
    EXPECT_TRUE(browser.shown().empty());
    EXPECT_FALSE(browser.IsOpen());

    ASSERT_TRUE(browser.OpenUrl("https://calendly.com/escola", {"Agendar", "Voltar"}));
    ASSERT_TRUE(browser.last());
    EXPECT_EQ(browser.last()->kind, FakeInAppBrowser::Shown::Kind::Url);
    EXPECT_EQ(browser.last()->options, (BrowserOptions{"Agendar", "Voltar"}));
    EXPECT_TRUE(browser.IsOpen());
    EXPECT_FALSE(browser.HasEvents());

    browser.Close();  // from code: no event
    EXPECT_FALSE(browser.HasEvents());
    // The browser is opened again so that the same double can be closed by the user, which does
    // leave an event.
    ASSERT_TRUE(browser.ShowHtml("<p>Olá</p>"));
    browser.UserCloses();
    EXPECT_FALSE(browser.IsOpen());
    // Drain hands over the waiting events and empties the queue, so the second call below finds
    // nothing.
    const auto events = browser.Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, BrowserEvent::Kind::ClosedByUser);
    EXPECT_TRUE(browser.Drain().empty());
}

TEST(DesktopBrowserStub, OpensWebAddressesThroughTheOpenerOnly) {
    auto opener = std::make_shared<FakeUrlOpener>();
    DesktopBrowser browser(opener);
    CapturingLog log;
    EXPECT_TRUE(browser.OpenUrl("https://calendly.com/escola?a=1", {"Agendar", "Voltar"}));
    EXPECT_TRUE(browser.IsOpen());
    EXPECT_FALSE(browser.OpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(browser.OpenLocalFile("booking/index.html"));
    EXPECT_FALSE(browser.ShowHtml("<p>x</p>"));
    ASSERT_EQ(opener->opened().size(), 1u);
    EXPECT_EQ(opener->opened()[0], "https://calendly.com/escola?a=1");
    // One line for each of the three calls that returned false; the refused addresses and contents
    // never reached the opener, whose list still has one entry.
    EXPECT_EQ(log.lines().size(), 3u) << log.Joined();
    browser.Close();
    EXPECT_FALSE(browser.IsOpen());
}
}  // namespace
