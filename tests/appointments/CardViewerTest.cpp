// Appointment cards and the viewer: what a card shows, how it fills the viewer by profile kind
// and list, the meeting link, and the finalisation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AppointmentsKit.h"
#include "support/CapturingLog.h"

using namespace appttest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Everything in this appointment comes from Appt's defaults, while the tests below compare against
// fixed texts such as "Ana Souza", "Como usar a crase?" and "Amanhã às 10:00". A changed default
// in Appt has to be carried into those expectations.
const Appt kUpcoming{};
// The booking text holds three parts split by commas: name, question and kind of meeting. The link
// is a complete web address, so an inactive link button for this appointment cannot be put down to
// an empty link.
const Appt kPast{.key = "aurora_Português_2024-02-20 14:00:00", .date = "2024-02-20 14:00:00",
                 .booking = "Ana Souza,Dúvida antiga,Presencial", .status = "Completed",
                 .url = "https://meet.jit.si/antiga"};

// The main scene of a student or a teacher whose lists hold one upcoming and one past
// appointment (every list: page, all-appointments, history).
struct Lists : World {
    // The login and the answers come before Open, because the page asks for its lists while it
    // opens. Both the user and the subject endpoints are filled whatever the kind, so one
    // constructor serves students and teachers.
    explicit Lists(const std::string& kind) {
        Login(kind);
        TeacherSubjects({{"aurora", "Português"}});
        app.http().OnGet("/prod/calendly/user").Reply(FakeHttp::Ok(ByUserJson({kUpcoming, kPast})));
        app.http().OnGet("/prod/calendly/user/all/schedule").Reply(FakeHttp::Ok(ListJson({kUpcoming, kPast})));
        app.http().OnGet("/prod/calendly/user/all/historic").Reply(FakeHttp::Ok(ListJson({kPast})));
        app.http().OnGet("/prod/calendly/subject").Reply(FakeHttp::Ok(ListJson({kUpcoming, kPast})));
        app.http().OnGet("/prod/calendly/subject/all/schedule").Reply(FakeHttp::Ok(ListJson({kUpcoming, kPast})));
        app.http().OnGet("/prod/calendly/subject/all/historic").Reply(FakeHttp::Ok(ListJson({kPast})));
        app.pictures().Serve(kUpcoming.imageurl, FakeImageDownloader::Picture(QColor(200, 100, 50)));
        Open(0.5);
    }
    // The cast only lets a const method reach prefs(); nothing is changed. A kind other than
    // exactly "Student" is handled as a teacher by the helpers below.
    bool IsStudent() const { return const_cast<Lists*>(this)->app.prefs().GetString("ProfileType") == "Student"; }
    Page* OwnPage() { return IsStudent() ? pages().Page_Scheduled_Student_Classes : pages().Page_Scheduled_Teacher_Classes; }
    Ref<Object> Upcoming() { return IsStudent() ? student().Content_Calendly : teacher().Content_Calendly; }
    Ref<Object> Past() { return IsStudent() ? student().Content_HistoricCalendly : teacher().Content_HistoricCalendly; }
    // More than a getter: it navigates to the all-appointments page, which adds to the back stack,
    // then runs the clock 0.2 seconds so that the cards exist before the list is returned.
    Ref<Object> All() {
        IsStudent() ? student().Open_Calendly_SeeAll() : teacher().Open_Calendly_SeeAll();
        app.Advance(0.2);
        return IsStudent() ? student().Content_Calendly_All : teacher().Content_Calendly_All;
    }
    Ref<Object> History() {
        IsStudent() ? student().Open_Calendly_SeeAll_Historic() : teacher().Open_Calendly_SeeAll_Historic();
        app.Advance(0.2);
        return IsStudent() ? student().Content_HistoricCalendly_SeeAll
                           : teacher().Content_HistoricCalendly_Historic_SeeAll;
    }
    // Gives null for an empty list. Only the first card test checks for that; the other callers
    // use the result straight away, so their lists must hold a card.
    Calendy_SchedulesCard* FirstCard(const Ref<Object>& list) {
        auto cards = CardsUnder(list);
        return cards.empty() ? nullptr : cards.front();
    }
};

// ---- What a card shows -----------------------------------------------------------------------

TEST(Card, ShowsSubjectRelativeDateAndTheStudentOnlyToATeacher) {
    for (const char* kind : {"Student", "Teacher_Calendly"}) {
        SCOPED_TRACE(kind);
        Lists w(kind);
        Calendy_SchedulesCard* card = w.FirstCard(w.Upcoming());
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->txt_Subject->Text(), "Português");
        // With that clock, 2024-03-05 10:00 is one day ahead and reads as tomorrow. The past card
        // checked below lies thirteen days back and shows a plain date without seconds:
        // "2024-02-20 14:00:00" becomes "20/02/2024 - 14:00".
        EXPECT_EQ(card->txt_Scheduled->Text(), "Amanhã às 10:00") << "the fake clock reads 2024-03-04 09:00";
        EXPECT_EQ(card->txt_Student->Text(), std::string(kind) == "Student" ? "" : "Aluno: ana.souza - 1EM-A");
        EXPECT_EQ(card->ResultName, "Ana Souza");
        EXPECT_EQ(card->ResultMessage, "Como usar a crase?");
        EXPECT_EQ(card->ResultType, "Videochamada");
        EXPECT_EQ(w.FirstCard(w.Past())->txt_Scheduled->Text(), "20/02/2024 - 14:00");
    }
}

TEST(Card, WithoutBookingTextOrStudentKeepsItsTemplateAndStillOpens) {
    World w;
    w.Login("Teacher_Calendly");
    w.TeacherSubjects({{"aurora", "Português"}});
    Appt bare{.booking = "", .withStudent = false};
    w.app.http().OnGet("/prod/calendly/subject").Reply(FakeHttp::Ok(ListJson({bare})));
    w.Open(0.5);
    auto cards = CardsUnder(w.teacher().Content_Calendly);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]->txt_Subject->Text(), "") << "a card without booking text keeps what its template says";
    Tap(w.app, cards[0]);
    EXPECT_EQ(w.ShownPage(), "Page_CalendlyViewer");
    EXPECT_EQ(w.viewer().txt_StudentName->Text(), "");
    EXPECT_EQ(w.viewer().txt_Question->Text(), "Dúvida:\n");
    EXPECT_EQ(w.viewer().cacheImage.user->Picture(), w.viewer().defaultIcon);
}

// ---- Filling the viewer by kind and list -----------------------------------------------------

enum class L { Upcoming, Past, All, History };

// One row of the table below: who taps the first card of which list, then what the viewer must
// show. The name ends up in the test's name, so it must be unique and hold only letters and
// digits.
struct FillCase {
    const char* name;
    const char* kind;
    L list;
    bool linkActive;
    bool finishShown;
    std::vector<const char*> stack;  // the back stack after the tap, bottom first
};

class Fill : public ::testing::TestWithParam<FillCase> {};

TEST_P(Fill, SetsLinkFinaliseAndTheWayBack) {
    const FillCase& c = GetParam();
    Lists w(c.kind);
    // All() and History() navigate, so only the branch the case needs may run. Calling all four up
    // front would leave extra pages on the back stack compared below.
    Ref<Object> list = c.list == L::Upcoming ? w.Upcoming() : c.list == L::Past ? w.Past() : c.list == L::All ? w.All() : w.History();
    // Scheduled first in the all-appointments list; the history holds the past one only.
    Tap(w.app, w.FirstCard(list));

    Calendly_Viewer& v = w.viewer();
    EXPECT_EQ(w.ShownPage(), "Page_CalendlyViewer");
    EXPECT_EQ(v.LinkButton()->IsInteractable(), c.linkActive);
    const ui::Color colour = c.linkActive ? ui::Color::FromBytes(253, 212, 72, 255) : ui::Color::FromBytes(164, 147, 91, 255);
    // The count is fixed first because the loop would pass without checking anything if there were
    // no icons.
    ASSERT_EQ(v.LinkIcons().size(), 3u);
    for (ui::Image* icon : v.LinkIcons()) EXPECT_EQ(icon->GetColor(), colour);
    Object* finish = v.bnt_FinallySchedules.get();
    // Hiding the button takes two changes that must agree: its own active flag goes off and it
    // moves under Buttons_Hide. Showing it has to undo both.
    EXPECT_EQ(finish->activeSelf(), c.finishShown);
    EXPECT_EQ(finish->parent(), c.finishShown ? v.Buttons_Bottom.get() : v.Buttons_Hide.get());
    EXPECT_EQ(v.isStudent, std::string(c.kind) == "Student");

    std::vector<std::string> stack;
    for (Page* p : w.back().BackToPage) stack.push_back(p->Name);
    std::vector<std::string> expected(c.stack.begin(), c.stack.end());
    EXPECT_EQ(stack, expected);
    // Each back step returns along the stack.
    for (auto it = expected.rbegin(); it != expected.rend(); ++it) {
        // For TeacherAll the steps show Page_Calendly_All and then Page_Scheduled_Teachers twice:
        // the doubled entry at the bottom is expected and takes a back step of its own.
        w.back().Back_ToScene();
        EXPECT_EQ(w.ShownPage(), *it);
    }
}

// In these rows the link is active for Upcoming and All and inactive for Past and History,
// whatever the kind. The finish button follows the link for teachers and stays hidden for
// students. The last row puts a second teacher kind through the same rules.
INSTANTIATE_TEST_SUITE_P(
    Viewer, Fill,
    ::testing::Values(
        FillCase{"StudentUpcoming", "Student", L::Upcoming, true, false, {"Page_Scheduled_Students"}},
        FillCase{"StudentPast", "Student", L::Past, false, false, {"Page_Scheduled_Students"}},
        FillCase{"StudentAll", "Student", L::All, true, false,
                 {"Page_Scheduled_Students", "Page_Scheduled_Students", "Page_Calendly_All"}},
        FillCase{"StudentHistory", "Student", L::History, false, false,
                 {"Page_Scheduled_Students", "Page_Calendly_Historic_SeeAll"}},
        FillCase{"TeacherUpcoming", "Teacher_Calendly", L::Upcoming, true, true, {"Page_Scheduled_Teachers"}},
        FillCase{"TeacherPast", "Teacher_Calendly", L::Past, false, false, {"Page_Scheduled_Teachers"}},
        FillCase{"TeacherAll", "Teacher_Calendly", L::All, true, true,
                 {"Page_Scheduled_Teachers", "Page_Scheduled_Teachers", "Page_Calendly_All"}},
        FillCase{"TeacherHistory", "Teacher_Calendly_FastDoubts", L::History, false, false,
                 {"Page_Scheduled_Teachers", "Page_Calendly_Historic_SeeAll"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Viewer, ShowsTheBookingsDetailsAndTheStudentsPhoto) {
    Lists w("Teacher_Calendly");
    Calendy_SchedulesCard* card = w.FirstCard(w.Upcoming());
    Tap(w.app, card);
    w.app.Advance(0.2);
    Calendly_Viewer& v = w.viewer();
    EXPECT_EQ(v.txt_StudentName->Text(), "Ana Souza");
    EXPECT_EQ(v.txt_Subject->Text(), "Assunto: Português");
    EXPECT_EQ(v.txt_School->Text(), "1EM-A");
    EXPECT_EQ(v.txt_Status->Text(), "Tipo de atendimento: Videochamada");
    EXPECT_EQ(v.txt_Date->Text(), "Data e hora: Amanhã às 10:00");
    EXPECT_EQ(v.txt_Question->Text(), "Dúvida:\nComo usar a crase?");
    EXPECT_EQ(v.urlMeet, kUpcoming.url);
    // The viewer keeps the key for later: it goes unchanged into the finalisation's post as
    // schoolid_subjectid_date. Keys begin with the school, as in "aurora_Português_...", and
    // schoolid has to match that part.
    EXPECT_EQ(v.schoolid_subjectid_date, kUpcoming.key);
    EXPECT_EQ(v.schoolid, "aurora");
    EXPECT_EQ(w.app.pictures().Downloads(kUpcoming.imageurl), 1);
    EXPECT_NE(v.cacheImage.user->Picture(), v.defaultIcon);
    w.app.Advance(1.5);  // the loading page has gone
    w.app.Screenshot("appointments-teacher-viewer");
}

TEST(Viewer, AStudentWithoutPhotoShowsTheDefaultIcon) {
    World w;
    w.Login("Teacher_Calendly");
    w.TeacherSubjects({{"aurora", "Português"}});
    Appt blank;
    // The address is a single space, not an empty text, so a blank value has to count as no photo.
    // The empty request list shows that no download is even attempted.
    blank.imageurl = " ";
    w.app.http().OnGet("/prod/calendly/subject").Reply(FakeHttp::Ok(ListJson({blank})));
    w.Open(0.5);
    Tap(w.app, CardsUnder(w.teacher().Content_Calendly).at(0));
    EXPECT_EQ(w.viewer().cacheImage.user->Picture(), w.viewer().defaultIcon);
    EXPECT_TRUE(w.app.pictures().Requests().empty());
}

// ---- The meeting link -------------------------------------------------------------------------

struct LinkCase {
    const char* name;
    const char* url;
    bool opens;
    bool waitNotice;
};

class Link : public ::testing::TestWithParam<LinkCase> {};

TEST_P(Link, OpensOnlyARealWebLinkAndReloadsWhileTheRoomIsMade) {
    const LinkCase& c = GetParam();
    World w;
    w.Login("Student");
    Appt shown;
    shown.url = c.url;
    w.app.http().OnGet("/prod/calendly/user").Reply(FakeHttp::Ok(ByUserJson({shown})));
    w.Open(0.5);
    Tap(w.app, CardsUnder(w.student().Content_Calendly).at(0));
    // Counted after the tap and before the click, so that only loads caused by the click make up
    // the difference.
    const int loads = w.app.http().Count("/prod/calendly/user");
    w.viewer().LinkButton()->Click();
    w.app.Advance(0.2);

    EXPECT_EQ(w.app.urlOpener().opened().size(), c.opens ? 1u : 0u);
    EXPECT_EQ(w.app.prefs().GetInt("GoToCalendly", 0), c.opens ? 1 : 0);
    EXPECT_EQ(w.ToastText(), c.waitNotice ? "Aguarde enquanto a sala está sendo criada." : "");
    EXPECT_EQ(w.app.http().Count("/prod/calendly/user"), loads + (c.waitNotice ? 1 : 0));
}

// The link "null" is a text of four letters, and it alone leads to the notice and the reload. The
// last two rows have other schemes, which shows that a link with some text in it is not enough to
// be opened.
INSTANTIATE_TEST_SUITE_P(Viewer, Link,
                         ::testing::Values(LinkCase{"Real", "https://meet.jit.si/sala-ana", true, false},
                                           LinkCase{"RoomBeingMade", "null", false, true},
                                           LinkCase{"Empty", "", false, false},
                                           LinkCase{"Script", "javascript:alert(1)", false, false},
                                           LinkCase{"LocalFile", "file:///etc/passwd", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Viewer, AReloadHandsTheShownAppointmentsNewLinkWithOneNotice) {
    World w;
    w.Login("Student");
    // waiting and ready share the default key, so they are one appointment before and after its
    // room exists. other has its own key and a link from the start, which must not reach the
    // viewer; its later date leaves the waiting card first.
    Appt waiting, ready, other;
    waiting.url = "null";
    ready.url = "https://meet.jit.si/pronta";
    other.key = "aurora_Português_2024-03-09 10:00:00";
    other.date = "2024-03-09 10:00:00";
    other.url = "https://meet.jit.si/outra";
    // Three answers serve four loads, since the last one repeats: opening the page, a reload with
    // the link still "null", one with the new link, and one with that same link again.
    w.app.http().OnGet("/prod/calendly/user")
        .Reply(FakeHttp::Ok(ByUserJson({waiting, other})))
        .Reply(FakeHttp::Ok(ByUserJson({waiting, other})))
        .Reply(FakeHttp::Ok(ByUserJson({ready, other})));
    w.Open(0.5);
    Tap(w.app, CardsUnder(w.student().Content_Calendly).at(0));

    w.student().LoadOnStart();
    w.app.Advance(0.2);
    EXPECT_EQ(w.viewer().urlMeet, "null");
    EXPECT_EQ(w.ToastText(), "") << "no notice while the room is still being made";

    w.student().LoadOnStart();
    w.app.Advance(0.2);
    EXPECT_EQ(w.viewer().urlMeet, "https://meet.jit.si/pronta");
    EXPECT_EQ(w.ToastText(), "Url gerada com sucesso!");

    // Waits until the earlier toast has gone; otherwise its text would still be there and the
    // check for no notice could not tell old from new.
    w.app.Advance(3.5);
    w.student().LoadOnStart();
    w.app.Advance(0.2);
    EXPECT_EQ(w.ToastText(), "") << "the same link again is no news";
}

// ---- Finalisation ------------------------------------------------------------------------------

struct Finalising : ::testing::Test {
    Lists w{"Teacher_Calendly"};
    void SetUp() override {
        // Set by hand so that the tests can tell the outcomes apart: an OK removes this entry, a
        // refusal leaves it at 1.
        w.app.prefs().SetInt("GoToCalendly", 1);
        // Ten cards fill the viewer one after the other; the last one is finalised.
        for (int i = 0; i < 10; ++i) {
            Tap(w.app, w.FirstCard(w.Upcoming()));
            w.back().Back_ToScene();
        }
        Tap(w.app, w.FirstCard(w.Upcoming()));
        ASSERT_EQ(w.ShownPage(), "Page_CalendlyViewer");
    }
    // The answer is registered before the click that sends the request. Loading must be up
    // straight after that click, before a frame has run, and the second click must add no post.
    // Callers advance the clock themselves to reach the outcome.
    void Finalise(FakeHttp::Answer answer) {
        w.app.http().OnPost("/prod/calendly/status").Reply(answer);
        w.viewer().FinishButton()->Click();
        EXPECT_TRUE(Loading());
        w.viewer().FinishButton()->Click();  // a second tap while the first is on its way
        w.app.RunFrames(1);
    }
    bool Loading() { return w.viewer().Loading->activeSelf(); }
};

TEST_F(Finalising, OneTapSendsOneExactPostAndOkReloadsAndGoesBack) {
    const int loads = w.app.http().Count("/prod/calendly/subject");
    Finalise(FakeHttp::Ok("OK"));
    w.app.Advance(0.3);

    const auto posts = w.app.http().Requests("POST", "/prod/calendly/status");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].body, R"({"userid":"u-fernanda","schoolid_subjectid_date":")" + kUpcoming.key + R"("})");
    EXPECT_EQ(posts[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(posts[0].Header("Accept"), "application/json");
    EXPECT_EQ(w.app.http().Count("/prod/calendly/subject"), loads + 1) << "the teacher's own page reloads";
    EXPECT_EQ(w.ShownPage(), "Page_Scheduled_Teachers");
    EXPECT_FALSE(Loading());
    // HasKey tells a removed entry from one set back to 0, which GetInt with a default of 0 could
    // not.
    EXPECT_FALSE(w.app.prefs().HasKey("GoToCalendly"));
}

struct RefusedCase {
    const char* name;
    FakeHttp::Answer answer;
};

// Finalising is already a Test, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second Test base.
class Refused : public Finalising, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(Refused, ShowsTheNoticeAndStepsBackThreeSecondsLater) {
    FakeHttp::Answer answer = GetParam().answer;
    Finalise(answer.After(0.2));
    // The answer lands 0.2 seconds after the click and the step back follows three seconds later,
    // at about 3.2. The first checks look at 0.5 and the later ones at 3.5, one on each side of
    // it.
    w.app.Advance(0.5);
    EXPECT_EQ(w.ToastText(), "Houve um problema na finalização! Tente novamente!");
    EXPECT_EQ(w.ShownPage(), "Page_CalendlyViewer");
    EXPECT_TRUE(Loading());
    w.app.Advance(3.0);
    EXPECT_EQ(w.ShownPage(), "Page_Scheduled_Teachers");
    EXPECT_FALSE(Loading());
    EXPECT_EQ(w.app.http().Count("POST", "/prod/calendly/status"), 1) << "an answer is never sent again";
    EXPECT_EQ(w.app.prefs().GetInt("GoToCalendly", 0), 1);
}

// Success needs both a good status and exactly "OK": "ok" fails on its case, and the 500 row fails
// though its body is right.
INSTANTIATE_TEST_SUITE_P(Finalise, Refused,
                         ::testing::Values(RefusedCase{"OtherText", FakeHttp::Ok("not found")},
                                           RefusedCase{"OkLowerCase", FakeHttp::Ok("ok")},
                                           RefusedCase{"ServerError", FakeHttp::Status(500, "OK")}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Finalising, ADroppedConnectionIsTriedAgainUnchangedForAboutTenSeconds) {
    CapturingLog log;
    Finalise(FakeHttp::Fail("Connection refused"));
    w.app.Advance(5);
    EXPECT_EQ(w.ToastText(), "") << "still trying";
    EXPECT_TRUE(Loading());
    double waited = 5;
    // Quarter-second steps find the moment the notice appears, and the limit of 20 ends the loop
    // if it never does. The five seconds already spent are counted, so waited is roughly the time
    // since the tap.
    while (w.ToastText().empty() && waited < 20) {
        w.app.Advance(0.25);
        waited += 0.25;
    }
    EXPECT_GE(waited, 10);
    EXPECT_LE(waited, 16);
    const auto posts = w.app.http().Requests("POST", "/prod/calendly/status");
    ASSERT_GE(posts.size(), 3u);
    ASSERT_LE(posts.size(), 8u) << "paced, not a hot loop";
    for (const auto& p : posts) EXPECT_EQ(p.body, posts[0].body);
    EXPECT_EQ(w.ToastText(), "Houve um problema na finalização! Tente novamente!");
    w.app.Advance(3.5);
    EXPECT_FALSE(Loading());
    EXPECT_EQ(w.ShownPage(), "Page_Scheduled_Teachers");
}

TEST_F(Finalising, ARetryThatGetsThroughFinalises) {
    // Finalise registers a single answer, so it does not fit here: this needs a failure first and
    // then an OK.
    w.app.http().OnPost("/prod/calendly/status").Reply(FakeHttp::Fail()).Reply(FakeHttp::Ok("OK"));
    w.viewer().FinishButton()->Click();
    w.app.Advance(3);
    EXPECT_EQ(w.app.http().Count("POST", "/prod/calendly/status"), 2);
    EXPECT_EQ(w.ShownPage(), "Page_Scheduled_Teachers");
    EXPECT_EQ(w.ToastText(), "");
}

TEST_F(Finalising, TheLateStepBackLeavesAPageTheUserWentToAlone) {
    Finalise(FakeHttp::Ok("Erro"));
    w.app.Advance(0.5);
    // The user leaves during the three seconds between notice and step back. When that delay ends,
    // the viewer must still take Loading down but must not move a user who is no longer on its
    // page.
    w.sc().NavigateToPage(w.pages().Page_Home_Courses);
    w.app.Advance(3.0);
    EXPECT_EQ(w.ShownPage(), "Page_Home_Courses");
    EXPECT_FALSE(Loading());
}

}  // namespace

namespace {

// A silent connection gives neither an answer nor an error, so a timeout has to end each attempt.
// That is why silenceTimeoutSeconds must be above zero on every post. The loop's limit of 40 keeps
// the test finite.
TEST_F(Finalising, ASilentConnectionEndsWithTheNoticeAndTheViewerTakesTapsAgain) {
    Finalise(FakeHttp::Silent());
    double waited = 0;
    while (w.ToastText().empty() && waited < 40) {
        w.app.Advance(0.5);
        waited += 0.5;
    }
    EXPECT_EQ(w.ToastText(), "Houve um problema na finalização! Tente novamente!") << "a hung connection must end";
    EXPECT_GE(waited, w.viewer().retrySeconds);
    const auto posts = w.app.http().Requests("POST", "/prod/calendly/status");
    ASSERT_GE(posts.size(), 2u) << "the silent attempt is tried again";
    for (const auto& p : posts) EXPECT_GT(p.silenceTimeoutSeconds, 0);
    w.app.Advance(3.5);
    EXPECT_FALSE(Loading());
    EXPECT_EQ(w.ShownPage(), "Page_Scheduled_Teachers");

    // Opens the viewer again to show that the guard against second taps was released. posts is a
    // copy taken earlier, so its size plus one means the old attempts and a single new post.
    Tap(w.app, w.FirstCard(w.Upcoming()));
    w.app.http().OnPost("/prod/calendly/status").Reply(FakeHttp::Ok("OK"));
    w.viewer().FinishButton()->Click();
    w.app.Advance(0.5);
    EXPECT_EQ(w.app.http().Count("POST", "/prod/calendly/status"), static_cast<int>(posts.size()) + 1);
    EXPECT_EQ(w.ShownPage(), "Page_Scheduled_Teachers");
    EXPECT_FALSE(Loading());
}

struct RetriedCase {
    const char* name;
    const char* statusInTheLists;
    bool finalised;
};

class RetriedAndAnsweredOtherwise : public Finalising, public ::testing::WithParamInterface<RetriedCase> {};

// The first attempt got through but its answer was lost; the retry is refused because the
// appointment is already finalised. Only the lists, read again, can tell.
TEST_P(RetriedAndAnsweredOtherwise, ReadsTheListsAgainBeforeTheNotice) {
    // Same key as the shown appointment with only the status changed, so it can be found again in
    // the new list. The viewer on screen was filled from the earlier answer.
    Appt now = kUpcoming;
    now.status = GetParam().statusInTheLists;
    w.app.http().OnGet("/prod/calendly/subject").Reply(FakeHttp::Ok(ListJson({now, kPast})));
    const int lists = w.app.http().Count("/prod/calendly/subject");
    w.app.http().OnPost("/prod/calendly/status").Reply(FakeHttp::Fail()).Reply(FakeHttp::Ok("Agendamento já finalizado"));
    w.viewer().FinishButton()->Click();
    // Two seconds cover the retry and the new reading but stay below the three-second wait before
    // the step back, so the refused case can still see Loading.
    w.app.Advance(2);

    EXPECT_EQ(w.app.http().Count("POST", "/prod/calendly/status"), 2);
    EXPECT_GT(w.app.http().Count("/prod/calendly/subject"), lists) << "the lists are read again";
    if (GetParam().finalised) {
        EXPECT_EQ(w.ToastText(), "");
        EXPECT_EQ(w.ShownPage(), "Page_Scheduled_Teachers");
        EXPECT_FALSE(Loading());
        EXPECT_FALSE(w.app.prefs().HasKey("GoToCalendly"));
        EXPECT_THAT(Keys(w.Past()), ::testing::Contains(kUpcoming.key)) << "the page shows it among the past ones";
    } else {
        EXPECT_EQ(w.ToastText(), "Houve um problema na finalização! Tente novamente!");
        EXPECT_TRUE(Loading());
        EXPECT_EQ(w.app.prefs().GetInt("GoToCalendly", 0), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Finalise, RetriedAndAnsweredOtherwise,
                         ::testing::Values(RetriedCase{"AlreadyCompleted", "Completed", true},
                                           RetriedCase{"StillScheduled", "Scheduled", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Opened from the all-appointments page, the viewer has two pages to return to.
TEST_F(Finalising, AnOkAfterTheUserWentBackStepsNoFurther) {
    w.back().Back_ToScene();
    Tap(w.app, w.FirstCard(w.All()));
    ASSERT_EQ(w.ShownPage(), "Page_CalendlyViewer");
    // The OK comes one second after the click, which leaves time for the user's own back step. If
    // the viewer then stepped back as well, it would go past the all-appointments page to
    // Page_Scheduled_Teachers.
    Finalise(FakeHttp::Ok("OK").After(1.0));
    w.back().Back_ToScene();
    w.app.RunFrames(1);
    const std::string all = w.pages().Page_Calendly_All->Name;
    ASSERT_EQ(w.ShownPage(), all);
    w.app.Advance(1.5);
    EXPECT_EQ(w.ShownPage(), all) << "the user's own back step was the one the viewer owed";
    // Leaving early cancels only the page change; Loading and the stored mark are still cleared.
    EXPECT_FALSE(Loading());
    EXPECT_FALSE(w.app.prefs().HasKey("GoToCalendly"));
}

}  // namespace
