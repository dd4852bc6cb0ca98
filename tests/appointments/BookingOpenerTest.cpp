// The booking scene: the booking page's address and when it opens, and the way back to the
// appointments page.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QUrl>

#include "AppointmentsKit.h"
#include "appointments/AppointmentText.h"
#include "appointments/BrowserOpener.h"

using namespace appttest;

namespace {

// Loads the "Booking" scene in place of the main one, so Opener() has something to find only after
// that scene is loaded.
struct Booking : World {
    BrowserOpener* Opener() { return app.Find<BrowserOpener>(true); }
    // Overwrites the name, email and id that Login wrote, so it has to come after Login. The path
    // becomes the last part of the booking address.
    void Store(const std::string& path, const std::string& name, const std::string& email, const std::string& id) {
        FakePrefs& p = app.prefs();
        p.SetString("COURSENAME_OPEN_CALENDLY", path);
        p.SetString("UserName", name);
        p.SetString("Email", email);
        p.SetString("UserID", id);
    }
};

TEST(BookingOpener, OpensTheBookingAddressHalfASecondAfterTheSceneStarts) {
    Booking w;
    w.Login("Student");
    w.Store("educacao fisica", "Ana Souza", "ana.souza@escola.test", "u-ana");
    // Switched on beforehand, so that the check below proves the scene itself turned it off.
    w.app.device().SetFullScreen(true);
    w.app.LoadScene("Booking");
    w.app.Advance(0.4);
    EXPECT_TRUE(w.app.browser().shown().empty()) << "not before half a second";
    EXPECT_FALSE(w.app.device().FullScreen()) << "the status bar shows over the booking page";
    // Brings the total to 0.6 s, just past the half second; the check at 0.4 s was just before it.
    w.app.Advance(0.2);

    ASSERT_EQ(w.app.browser().shown().size(), 1u);
    const auto& shown = *w.app.browser().last();
    // The spaces in the path and in the name both become %20, while the @ of the email stays as it
    // is. The user id travels as a1.
    const std::string expected = w.app.engine().services().backend.restBase +
                                 "/agendar/educacao%20fisica?name=Ana%20Souza&email=ana.souza@escola.test&a1=u-ana";
    EXPECT_EQ(w.Opener()->pageToOpen, expected) << "the default base is the local back end's stand-in";
    // Compared as parsed addresses, not as raw text.
    EXPECT_EQ(QUrl(QString::fromStdString(shown.target)), QUrl(QString::fromStdString(expected)));
    EXPECT_EQ(shown.options.title, "Agende seu Horário");
    EXPECT_EQ(shown.options.backButtonText, " Voltar");
}

// There is no Login or Store here, so path, name, email and id are all unset. The three query
// names still appear with empty values, and the slash at the end of the base is dropped:
// ".../rede/" becomes ".../rede?name=&email=&a1=".
TEST(BookingOpener, TakesTheBaseFromTheSettingAndOpensWithMissingValuesAllTheSame) {
    Booking w;
    w.app.engine().services().backend.bookingBase = "https://agenda.escola.test/rede/";
    w.app.LoadScene("Booking");
    w.app.Advance(0.6);
    EXPECT_EQ(w.Opener()->pageToOpen, "https://agenda.escola.test/rede?name=&email=&a1=");
    EXPECT_EQ(w.app.browser().shown().size(), 1u);
}

TEST(BookingOpener, BackButtonAndBackKeyTogetherReturnOnce) {
    Booking w;
    w.Login("Student");
    w.app.LoadScene("Booking");
    w.app.Advance(0.6);
    // Counted once the booking scene is up, so the difference at the end is the return alone.
    const int loads = w.app.engine().sceneLoadCount();
    // Both ways back are used before the test runs more frames. If each of them loaded the main
    // scene, the count would rise by two.
    w.app.browser().UserCloses();
    w.app.PressBack();
    w.app.RunFrames(3);
    EXPECT_EQ(w.app.engine().activeSceneName(), "Main");
    EXPECT_EQ(w.app.engine().sceneLoadCount(), loads + 1);
}

TEST(BookingOpener, TheBackKeyAloneReturnsAndClosesTheBrowser) {
    Booking w;
    w.Login("Student");
    w.app.LoadScene("Booking");
    w.app.Advance(0.6);
    // Without this check, the closing expected below would also pass for a browser that had never
    // opened.
    ASSERT_TRUE(w.app.browser().IsOpen());
    w.app.PressBack();
    w.app.RunFrames(3);
    EXPECT_EQ(w.app.engine().activeSceneName(), "Main");
    EXPECT_FALSE(w.app.browser().IsOpen());
}

// From the subject card to the booking page and back onto the kind's appointments page.
struct RoundTripCase {
    const char* kind;
    const char* page;
};

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, LandsOnTheAppointmentsPageWithItsTabMarked) {
    const RoundTripCase& c = GetParam();
    Booking w;
    w.Login(c.kind);
    w.TeacherSubjects({{"aurora", "Português"}});
    // Both kinds' addresses are answered, so one body serves each case. Empty lists will do, since
    // the test looks at the page, the tab and the number of requests, not at cards.
    w.app.http().OnGet("/prod/calendly/user").Reply(FakeHttp::Ok(ByUserJson({})));
    w.app.http().OnGet("/prod/calendly/subject").Reply(FakeHttp::Ok("[]"));
    // The student's subject card, or a meeting link opened from the viewer: both mark the return.
    w.app.prefs().SetInt("GoToCalendly", 1);
    w.app.LoadScene("Booking");
    // Past the half-second delay, so there is an open browser to close.
    w.app.Advance(0.6);
    w.app.browser().UserCloses();
    w.app.Advance(2.0);

    EXPECT_EQ(w.app.engine().activeSceneName(), "Main");
    EXPECT_EQ(w.ShownPage(), c.page);
    // The mark is used up by the return; left in place, it would send the next start of the main
    // scene to the appointments page too.
    EXPECT_FALSE(w.app.prefs().HasKey("GoToCalendly"));
    auto* tab = w.app.WidgetAs<ui::Image>("Button_CalendlyToSelect");
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->GetColor(), ui::Color::FromBytes(254, 212, 74, 255));
    const bool student = std::string(c.kind) == "Student";
    // A student's page reads the user address and a teacher's page the subject address, so only
    // the one that belongs to the kind is counted.
    EXPECT_GE(w.app.http().Count(student ? "/prod/calendly/user" : "/prod/calendly/subject"), 1)
        << "the appointments page reads its lists again";
}

// Both teacher kinds with "Calendly" in their name share the teachers' page.
INSTANTIATE_TEST_SUITE_P(Booking, RoundTrip,
                         ::testing::Values(RoundTripCase{"Student", "Page_Scheduled_Students"},
                                           RoundTripCase{"Teacher_Calendly", "Page_Scheduled_Teachers"},
                                           RoundTripCase{"Teacher_Calendly_FastDoubts", "Page_Scheduled_Teachers"}));

// The main scene's start reads the return mark once, whatever the kind.
struct ReturnCase {
    const char* kind;
    // Zero means the key is not written at all, not that a 0 is stored.
    int goToCalendly;
    const char* page;  // shown once the scene has settled
    bool tabMarked;
};

class ReturnMark : public ::testing::TestWithParam<ReturnCase> {};

TEST_P(ReturnMark, OpensTheKindsAppointmentsPageOnlyWhenMarkedAndForgetsTheMark) {
    const ReturnCase& c = GetParam();
    World w;
    w.Login(c.kind);
    if (c.goToCalendly) w.app.prefs().SetInt("GoToCalendly", c.goToCalendly);
    w.Open(2.0);
    EXPECT_EQ(w.ShownPage(), c.page);
    // This holds for kinds that stay on the home page too: their mark is removed although it
    // opened nothing.
    EXPECT_FALSE(w.app.prefs().HasKey("GoToCalendly"));
    auto* tab = w.app.WidgetAs<ui::Image>("Button_CalendlyToSelect");
    ASSERT_NE(tab, nullptr);
    // Compares two truth values, so an unmarked case fails if the tab has the marked colour.
    EXPECT_EQ(tab->GetColor() == ui::Color::FromBytes(254, 212, 74, 255), c.tabMarked);
}

// Each of the six kinds runs with and without the mark. It changes the page for Student,
// Teacher_Calendly and Teacher_Calendly_FastDoubts; Parent, Teacher and Teacher_FastDoubts stay on
// the home page either way.
INSTANTIATE_TEST_SUITE_P(
    Booking, ReturnMark,
    ::testing::Values(ReturnCase{"Student", 0, "Page_Home_Courses", false},
                      ReturnCase{"Student", 1, "Page_Scheduled_Students", true},
                      ReturnCase{"Parent", 0, "Page_Home_Courses", false},
                      ReturnCase{"Parent", 1, "Page_Home_Courses", false},
                      ReturnCase{"Teacher", 0, "Page_Home_Courses", false},
                      ReturnCase{"Teacher", 1, "Page_Home_Courses", false},
                      ReturnCase{"Teacher_Calendly", 0, "Page_Home_Courses", false},
                      ReturnCase{"Teacher_Calendly", 1, "Page_Scheduled_Teachers", true},
                      ReturnCase{"Teacher_FastDoubts", 0, "Page_Home_Courses", false},
                      ReturnCase{"Teacher_FastDoubts", 1, "Page_Home_Courses", false},
                      ReturnCase{"Teacher_Calendly_FastDoubts", 0, "Page_Home_Courses", false},
                      ReturnCase{"Teacher_Calendly_FastDoubts", 1, "Page_Scheduled_Teachers", true}));

}  // namespace
