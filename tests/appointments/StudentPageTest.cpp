// The student's appointments page: the three lists, their order and routing, the placeholders,
// the subject cards and how the page copes with bad or overlapping answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AppointmentsKit.h"
#include "support/CapturingLog.h"

using namespace appttest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The key is made from the date, so two appointments with the same date would share a key. The
// question goes unescaped into the comma-separated booking text and should hold no comma.
Appt At(const std::string& date, const std::string& status, const std::string& question = "q") {
    Appt a;
    a.date = date;
    a.key = "aurora_Português_" + date;
    a.status = status;
    a.booking = "Ana Souza," + question + ",Videochamada";
    return a;
}

struct StudentWorld : World {
    // Signs in but does not open the page, so that each test can register its answers first.
    explicit StudentWorld(const std::string& kind = "Student") { Login(kind); }
};

TEST(StudentPage, ListsUpcomingAndPastEarliestFirstAndTheSubjectsAsReceived) {
    StudentWorld w;
    // The answer comes unsorted and mixed: the two scheduled ones must turn round to 6 and 8
    // March, and the other three must become 10 January, 1 February and 20 February.
    const std::vector<Appt> answer = {At("2024-03-08 10:00:00", "Scheduled", "c"), At("2024-02-01 09:00:00", "Completed", "a"),
                                      At("2024-03-06 15:00:00", "Scheduled", "b"), At("2024-02-20 09:00:00", "Canceled", "x"),
                                      At("2024-01-10 09:00:00", "Completed", "z")};
    w.app.http().OnGet("/prod/calendly/user").Reply(FakeHttp::Ok(ByUserJson(answer, {"Português", "Física", "Artes"})));
    w.Open(0.2);

    Calendly& page = w.student();
    EXPECT_EQ(w.app.http().Last("/prod/calendly/user")->Query("userid"), "u-ana");
    EXPECT_TRUE(w.app.http().Last("/prod/calendly/user")->headers.empty());
    EXPECT_THAT(Keys(page.Content_Calendly),
                ElementsAre("aurora_Português_2024-03-06 15:00:00", "aurora_Português_2024-03-08 10:00:00"));
    // Any status but "Scheduled" is past on this page.
    EXPECT_THAT(Keys(page.Content_HistoricCalendly),
                ElementsAre("aurora_Português_2024-01-10 09:00:00", "aurora_Português_2024-02-01 09:00:00",
                            "aurora_Português_2024-02-20 09:00:00"));
    for (auto* c : CardsUnder(page.Content_Calendly)) EXPECT_FALSE(c->isHistoric);
    for (auto* c : CardsUnder(page.Content_HistoricCalendly)) EXPECT_TRUE(c->isHistoric && !c->isHistoricSeeAllPage);

    std::vector<std::string> subjects;
    // Subjects are read in child order, which must match the answer: sorted by name, "Artes" would
    // come first.
    for (Object* o : page.Content_SubjectsAvaliables_Calendly->children()) {
        auto* card = o->GetComponent<Calendly_Card>();
        ASSERT_NE(card, nullptr);
        subjects.push_back(card->Title_Subject->Text());
        EXPECT_EQ(card->title, card->subjectid);
        EXPECT_EQ(card->schoolid, "aurora");
        EXPECT_EQ(card->levelid, "1EM");
    }
    EXPECT_THAT(subjects, ElementsAre("Português", "Física", "Artes"));
    w.app.Advance(1.5);
    // The world opens on the home page, so the appointments page has to be shown before the
    // picture is taken.
    w.sc().NavigateToPage(w.pages().Page_Scheduled_Student_Classes);
    w.app.RunFrames(2);
    w.app.Screenshot("appointments-student-page");
}

TEST(StudentPage, TheAllAndHistoryPagesShowWhatTheirRequestsSay) {
    StudentWorld w;
    w.app.http().OnGet("/prod/calendly/user").Reply(FakeHttp::Ok(ByUserJson({})));
    // Both requests get the same three appointments, so any difference is made by the page. The
    // all-appointments page keeps them all and sorts by date; the history keeps the completed one
    // and drops the canceled one, although the main page counts that status as past.
    const std::vector<Appt> all = {At("2024-03-08 10:00:00", "Scheduled"), At("2024-02-01 09:00:00", "Completed"),
                                   At("2024-02-20 09:00:00", "Canceled")};
    w.app.http().OnGet("/prod/calendly/user/all/schedule").Reply(FakeHttp::Ok(ListJson(all)));
    w.app.http().OnGet("/prod/calendly/user/all/historic").Reply(FakeHttp::Ok(ListJson(all)));
    w.Open(0.2);
    Calendly& page = w.student();

    page.Open_Calendly_SeeAll();
    EXPECT_EQ(w.ShownPage(), "Page_Calendly_All");
    w.app.Advance(0.2);
    EXPECT_THAT(Keys(page.Content_Calendly_All),
                ElementsAre("aurora_Português_2024-02-01 09:00:00", "aurora_Português_2024-02-20 09:00:00",
                            "aurora_Português_2024-03-08 10:00:00"));
    for (auto* c : CardsUnder(page.Content_Calendly_All)) EXPECT_TRUE(c->isSeAll && !c->isHistoric);

    page.Open_Calendly_SeeAll_Historic();
    EXPECT_EQ(w.ShownPage(), "Page_Calendly_Historic_SeeAll");
    w.app.Advance(0.2);
    EXPECT_THAT(Keys(page.Content_HistoricCalendly_SeeAll), ElementsAre("aurora_Português_2024-02-01 09:00:00"))
        << "the history shows finished appointments only";
    for (auto* c : CardsUnder(page.Content_HistoricCalendly_SeeAll)) EXPECT_TRUE(c->isHistoric && c->isHistoricSeeAllPage);
    EXPECT_EQ(w.app.http().Last("/prod/calendly/user/all/historic")->Query("userid"), "u-ana");
}

TEST(StudentPage, EmptyListsGetOnePlaceholderEachHalfASecondLater) {
    StudentWorld w;
    w.app.http().OnGet("/prod/calendly/user").Reply(FakeHttp::Ok(ByUserJson({})));
    w.app.http().OnGet("/prod/calendly/user/all/historic").Reply(FakeHttp::Ok("[]"));
    w.Open(0.2);
    Calendly& page = w.student();
    // Open has used 0.2 seconds; the 0.4 below take the clock to 0.6, just past the half second.
    // The all-appointments list gets its placeholder too, though its page has not been opened.
    EXPECT_THAT(Subjects(page.Content_Calendly), IsEmpty()) << "not before half a second";
    w.app.Advance(0.4);
    EXPECT_THAT(Subjects(page.Content_Calendly), ElementsAre("Você ainda nao tem nenhum agendamento marcado."));
    EXPECT_THAT(Subjects(page.Content_HistoricCalendly), ElementsAre("Você ainda nao tem nenhum histórico."));
    EXPECT_THAT(Subjects(page.Content_Calendly_All), ElementsAre("Você ainda nao tem nenhum agendamento."));

    // Another pass finds the lists holding their placeholder and adds none.
    page.Empty_Fields();
    EXPECT_EQ(CardsUnder(page.Content_Calendly).size(), 1u);
    Calendy_SchedulesCard* placeholder = CardsUnder(page.Content_Calendly).at(0);
    EXPECT_FALSE(placeholder->bntOpenCalendlyViewer->activeSelf());
    placeholder->OpenUrl_Click();  // nothing binds a placeholder, and it has no viewer page
    EXPECT_EQ(w.ShownPage(), "Page_Home_Courses");

    page.Open_Calendly_SeeAll_Historic();
    w.app.Advance(0.2);
    EXPECT_THAT(Subjects(page.Content_HistoricCalendly_SeeAll), ElementsAre("Você ainda nao tem nenhum histórico."))
        << "at once, on the history page";
}

TEST(StudentPage, AnUnreadableDateSortsLastAndShowsAsReceived) {
    StudentWorld w;
    // The unreadable date is received first, so finding it second shows that it was moved. Its
    // text cannot be formatted as a date and is shown raw.
    w.app.http().OnGet("/prod/calendly/user")
        .Reply(FakeHttp::Ok(ByUserJson({At("em breve", "Scheduled"), At("2024-03-08 10:00:00", "Scheduled")})));
    w.Open(0.2);
    const auto cards = CardsUnder(w.student().Content_Calendly);
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0]->date, "2024-03-08 10:00:00");
    EXPECT_EQ(cards[1]->txt_Scheduled->Text(), "em breve");
}

TEST(StudentPage, OnlyTheStudentSideAsks) {
    for (const char* kind : {"Student", "Parent", "Teacher", "Teacher_Calendly", "Teacher_FastDoubts",
                             "Teacher_Calendly_FastDoubts"}) {
        SCOPED_TRACE(kind);
        StudentWorld w(kind);
        w.Open(0.2);
        // Asks a second time directly, since opening the page is not the only trigger: a teacher's
        // kind must stop this call as well.
        w.student().LoadOnStart();
        w.app.Advance(0.2);
        // A kind without "Teacher" in it counts as the student side, so a Parent asks too.
        const bool studentSide = std::string(kind).find("Teacher") == std::string::npos;
        EXPECT_EQ(w.app.http().Count("/prod/calendly/user") > 0, studentSide);
    }
}

TEST(StudentPage, AnAnswerThatIsNotTheListKeepsTheCardsAndIsAskedAgainPaced) {
    CapturingLog log;
    StudentWorld w;
    // The first answer fills the page; the next three are bad in different ways: not JSON, JSON
    // whose list is a text, and a server error. Each leads to another request, and the good fifth
    // answer ends the series, so the count is exactly 5 even after ten more seconds.
    w.app.http().OnGet("/prod/calendly/user")
        .Reply(FakeHttp::Ok(ByUserJson({At("2024-03-08 10:00:00", "Scheduled")})))
        .Reply(FakeHttp::Ok("<html>erro</html>"))
        .Reply(FakeHttp::Ok(R"({"calendlyList":"não é lista"})"))
        .Reply(FakeHttp::Status(502))
        .Reply(FakeHttp::Ok(ByUserJson({At("2024-03-09 10:00:00", "Scheduled")})));
    w.Open(0.2);
    ASSERT_EQ(Keys(w.student().Content_Calendly).size(), 1u);

    w.student().LoadOnStart();
    w.app.Advance(0.1);
    EXPECT_THAT(Keys(w.student().Content_Calendly), ElementsAre("aurora_Português_2024-03-08 10:00:00"))
        << "the cards stay while the answers are bad";
    EXPECT_TRUE(log.Contains("the answer is unreadable")) << log.Joined();
    // The opening and the reload make two, so within a tenth of a second at most one retry is
    // allowed.
    const int early = w.app.http().Count("/prod/calendly/user");
    EXPECT_LE(early, 3) << "paced, not a hot loop";
    w.app.Advance(10);
    EXPECT_EQ(w.app.http().Count("/prod/calendly/user"), 5);
    EXPECT_THAT(Keys(w.student().Content_Calendly), ElementsAre("aurora_Português_2024-03-09 10:00:00"));
}

TEST(StudentPage, OverlappingReloadsKeepOneRequestInFlightAndEndWithTheLatest) {
    StudentWorld w;
    // The first answer takes 1 second and the second only 0.2. Sent together, the newer one would
    // arrive first and then be overwritten by the older.
    w.app.http().OnGet("/prod/calendly/user")
        .Reply(FakeHttp::Ok(ByUserJson({At("2024-03-08 10:00:00", "Scheduled")})).After(1))
        .Reply(FakeHttp::Ok(ByUserJson({At("2024-03-09 10:00:00", "Scheduled")})).After(0.2));
    w.Open(0.1);
    // A reconnect and a pushed refresh while the first request is on its way.
    w.student().LoadOnStart();
    w.student().LoadOnStart();
    // About 0.4 seconds in, both reloads are waiting behind the first request. It ends at 1.0; the
    // single follow-up that stands for both ends at about 1.2, and the checks at 1.4 and 1.9 see
    // two requests and the newer list.
    w.app.Advance(0.3);
    EXPECT_EQ(w.app.http().Count("/prod/calendly/user"), 1);
    EXPECT_EQ(w.app.http().Pending(), 1u);
    w.app.Advance(1.0);
    EXPECT_EQ(w.app.http().Count("/prod/calendly/user"), 2) << "one more, after the first answer";
    w.app.Advance(0.5);
    EXPECT_THAT(Keys(w.student().Content_Calendly), ElementsAre("aurora_Português_2024-03-09 10:00:00"));
}

TEST(SubjectCard, StoresThePlainPathMarksTheReturnAndOpensTheBookingScene) {
    StudentWorld w;
    w.app.http().OnGet("/prod/calendly/user").Reply(FakeHttp::Ok(ByUserJson({}, {"Educação Física"})));
    w.Open(0.2);
    Object* card = w.student().Content_SubjectsAvaliables_Calendly->child(0);
    card->widgetAs<ui::Button>()->Click();
    w.app.RunFrames(1);
    // Accents are dropped and capitals lowered while the space stays: "Educação Física" becomes
    // "educacao fisica". Code that reads this preference has to compare with that form.
    EXPECT_EQ(w.app.prefs().GetString("COURSENAME_OPEN_CALENDLY"), "educacao fisica");
    EXPECT_EQ(w.app.prefs().GetInt("GoToCalendly", 0), 1);
    EXPECT_EQ(w.app.engine().activeSceneName(), "Booking");
}

}  // namespace
