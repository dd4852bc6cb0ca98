// The category page: its request, its cards with the home rows' progress, failures and answers
// that come too late.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFileInfo>

#include "CoursesKit.h"
#include "support/CapturingLog.h"

using namespace coursetest;
using ::testing::ElementsAre;

namespace {

// Drives the category page in a simulated app: the fixture seeds two home rows and one progress
// record, a fake HTTP route gives the course list, and the tests click a row's button, move the
// clock on and read back the cards, title, placeholder and back stack. Tests that expect cards set
// the route's reply before they click. Cards are made when the answer arrives and filled in a
// later step, so how far a test advances the clock decides which of the two states it sees.
std::string Answer(std::vector<std::pair<std::string, std::string>> courses) {
    Getdata_db::SeeAllCoursesCategory page;
    page.pages = "1";
    page.categorycourseList = List<Getdata_db::CategoryCoursesList>::Empty();
    for (const auto& [id, title] : courses) {
        auto& c = page.categorycourseList.Add();
        c.courseid = id;
        c.title = title;
        c.thumburl = "https://escola.test/media/img/curso-" + id + ".png";
        // The id alone decides this: a course "soon" gets a card that only shows a notice when
        // clicked, while other ids give cards that open the course page.
        c.comingsoon = id == "soon" ? "true" : "false";
        c.profileid = "Student";
        // Neither 90 nor 0.9 matches the 0%, 50% or 100% the tests expect, so a card that took its
        // progress from the answer would fail them.
        c.userprogress = "90";
        c.progressSeason = 0.9f;  // the page never shows the answer's own progress
    }
    return json::Write(page);
}

struct CategoryPage : ::testing::Test {
    CoursesWorld w;
    void SetUp() override {
        // Both rows hold the same two courses in opposite order, so row 0 and row 1 differ in
        // title and position but not in their count of 2. The ids "fora" and "soon", used in some
        // answers, are in neither row.
        w.Seed(SmallCatalogue(), {Row("Destaques", {Entry("c1"), Entry("c2")}), Row("Todos", {Entry("c2"), Entry("c1")})});
        // Only c1 has a completed record, which is why the tests expect 50% on c1 and 0% on c2.
        // The reply is set before Open so that it is there when the app asks for progress.
        w.ServeProgress(FakeHttp::Ok(json::Write(Progress({Record("c1", "s1", "m1", "completed")}))));
        w.Open(2.0);
    }
    void SeeMore(size_t row) { ASSERT_TRUE(w.app.Click(w.home().allContents[row]->bntSeeMore)); }
    std::vector<std::string> CardIds() {
        std::vector<std::string> out;
        for (CourseCard* c : w.CategoryCards()) out.push_back(c->CourseID);
        return out;
    }
    // Returns the route so that further replies can be chained for the requests that follow.
    // Calling it again on the same path puts new replies in place of the old ones, and a lone
    // reply serves repeated requests as well.
    FakeHttp::Route& Serve(FakeHttp::Answer answer) { return w.app.http().OnGet("/prod/course/category").Reply(std::move(answer)); }
};

TEST_F(CategoryPage, AsksForTheRowByItsPositionAndShowsTheHomeRowsProgress) {
    Serve(FakeHttp::Ok(Answer({{"c2", "Curso c2"}, {"c1", "Curso c1"}, {"fora", "Curso de fora"}})));
    SeeMore(1);
    EXPECT_TRUE(w.pages().Page_Category_Courses->Shown());
    EXPECT_THAT(w.back().BackToPage, ElementsAre(w.pages().Page_Home_Courses));
    // The number in the title is the home row's own count. It reads 2 before any answer has come,
    // and the answer then brings three courses.
    EXPECT_EQ(w.category().txt_CategoryName->Text(), "<b>Todos</b> (2)");
    EXPECT_TRUE(w.category().txt_CategoryName->IsRich());
    EXPECT_TRUE(w.category().Shimmer_Category->activeSelf());

    w.app.Advance(0.05);
    const auto* sent = w.app.http().Last("/prod/course/category");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->Query("userid"), "u-1");
    EXPECT_EQ(sent->Query("categoryid"), "1") << "the row's position, not its id";
    EXPECT_EQ(sent->Query("page"), "0");
    EXPECT_EQ(sent->timeoutSeconds, 10);
    EXPECT_EQ(sent->Header("Accept"), "application/json");
    EXPECT_EQ(w.CategoryCards().size(), 3u) << "one card per course";
    EXPECT_TRUE(w.category().Shimmer_Category->activeSelf()) << "filled a tenth of a second later";

    // Brings the total to 0.15 s, past the tenth of a second after which the cards get their texts
    // and progress.
    w.app.Advance(0.1);
    EXPECT_THAT(CardIds(), ElementsAre("c2", "c1", "fora"));
    const auto cards = w.CategoryCards();
    EXPECT_EQ(cards[1]->LabelName->Text(), "Curso c1");
    EXPECT_EQ(CoursesWorld::ProgressOn(cards[0]), "0%");
    EXPECT_EQ(CoursesWorld::ProgressOn(cards[1]), "50%");
    EXPECT_EQ(CoursesWorld::ProgressOn(cards[2]), "0%") << "a course in no home row keeps the card's own";
    EXPECT_FLOAT_EQ(cards[2]->sliderProgress->Value(), 0.0f);
    EXPECT_FALSE(w.category().Shimmer_Category->activeSelf());
    EXPECT_EQ(cards[0]->urlCourse.empty(), true) << "the picture is loaded directly";
    EXPECT_GE(w.app.pictures().Downloads("https://escola.test/media/img/curso-c2.png"), 1);
}

TEST_F(CategoryPage, ACardOpensTheCoursePageAndTheWayBackLeadsHereThenHome) {
    Serve(FakeHttp::Ok(Answer({{"c1", "Curso c1"}, {"soon", "Em preparo"}})));
    SeeMore(0);
    w.app.Advance(0.3);
    auto cards = w.CategoryCards();
    ASSERT_EQ(cards.size(), 2u);
    // The closed course is clicked first, because its click must leave the category page in front
    // for the next one.
    ASSERT_TRUE(w.app.Click(cards[1]->button));
    EXPECT_EQ(w.ToastText(), "Em breve!");
    EXPECT_TRUE(w.pages().Page_Category_Courses->Shown());

    ASSERT_TRUE(w.app.Click(cards[0]->button));
    EXPECT_TRUE(w.pages().Page_Infos_Courses->Shown());
    EXPECT_THAT(w.back().BackToPage, ElementsAre(w.pages().Page_Home_Courses, w.pages().Page_Category_Courses));
    // Pages come back last in, first out: the stack holds home, then category, so the first step
    // shows the category with its cards kept and the second shows home.
    w.back().Back_ToScene();
    EXPECT_TRUE(w.pages().Page_Category_Courses->Shown());
    EXPECT_EQ(w.CategoryCards().size(), 2u);
    w.back().Back_ToScene();
    EXPECT_TRUE(w.pages().Page_Home_Courses->Shown());
}

TEST_F(CategoryPage, AFailedRequestIsSentAgainWithPausesAndTheSameArguments) {
    Serve(FakeHttp::Fail());
    SeeMore(1);
    w.app.Advance(10);
    const auto sent = w.app.http().Requests("/prod/course/category");
    ASSERT_GE(sent.size(), 3u);
    // The two bounds together prove the pauses: a page that never asked again would send 1 request
    // in these 10 s, and one that asked on every frame far more than 7.
    EXPECT_LE(sent.size(), 7u);
    for (const auto& r : sent) EXPECT_EQ(r.Query("categoryid"), "1");
    EXPECT_TRUE(w.category().Shimmer_Category->activeSelf());
    EXPECT_TRUE(w.CategoryCards().empty());

    // Nothing is clicked after the route recovers, so the card can only come from the page's own
    // resend. The 20 s leave room for a pause already under way.
    Serve(FakeHttp::Ok(Answer({{"c1", "Curso c1"}})));
    w.app.Advance(20);
    EXPECT_THAT(CardIds(), ElementsAre("c1"));
}

TEST_F(CategoryPage, ATimedOutRequestIsSentAgain) {
    Serve(FakeHttp::Silent());
    SeeMore(0);
    // The request expires at 10 s and the resend follows a pause: at 10.2 s there is still one
    // request, at 11.2 s there are two.
    w.app.Advance(10.2);
    EXPECT_EQ(w.app.http().Count("/prod/course/category"), 1);
    w.app.Advance(1.0);
    EXPECT_EQ(w.app.http().Count("/prod/course/category"), 2);
}

// Opened once on an answer it cannot read, then again on one that never comes: each time it
// asks again by itself and shows the courses.
TEST_F(CategoryPage, AnUnreadableAnswerAndThenOneThatNeverComesAreAskedAgainUntilTheCoursesShow) {
    CapturingLog log;
    // The first reply succeeds as a transfer and fails only when its body is read as JSON, so this
    // covers a different failure from a lost or timed-out request.
    Serve(FakeHttp::Ok("<html>erro</html>")).Reply(FakeHttp::Ok(Answer({{"c1", "Curso c1"}})));
    SeeMore(0);
    w.app.Advance(0.2);
    EXPECT_EQ(w.app.http().Count("/prod/course/category"), 1);
    EXPECT_TRUE(w.CategoryCards().empty());
    EXPECT_TRUE(w.category().Shimmer_Category->activeSelf()) << "the placeholder stays meanwhile";
    w.app.Advance(2);
    EXPECT_EQ(w.app.http().Count("/prod/course/category"), 2);
    EXPECT_THAT(CardIds(), ElementsAre("c1"));
    EXPECT_FALSE(w.category().Shimmer_Category->activeSelf());
    EXPECT_TRUE(log.Contains("the answer is unreadable")) << log.Joined();
    EXPECT_FALSE(log.Contains("<html>erro</html>")) << "the body stays out of the log";

    w.back().Back_ToScene();
    // Clears the two requests of the first opening, so the counts below start from zero.
    w.app.http().ClearRequests();
    Serve(FakeHttp::Silent()).Reply(FakeHttp::Ok(Answer({{"c2", "Curso c2"}, {"c1", "Curso c1"}})));
    SeeMore(1);
    w.app.Advance(5);
    EXPECT_EQ(w.app.http().Count("/prod/course/category"), 1);
    EXPECT_TRUE(w.CategoryCards().empty());
    // Reaches 15 s in all, enough for the 10 s timeout and the pause before the resend.
    w.app.Advance(10);
    const auto sent = w.app.http().Requests("/prod/course/category");
    ASSERT_EQ(sent.size(), 2u) << "asked again once its 10 s have passed";
    EXPECT_EQ(sent[1].Query("categoryid"), "1");
    EXPECT_THAT(CardIds(), ElementsAre("c2", "c1"));
}

TEST_F(CategoryPage, ALateAnswerForAnotherCategoryIsDropped) {
    // The first category answers slowly, the second at once.
    w.app.http().OnGet("/prod/course/category").Handle([](const FakeHttp::Request& r) {
        if (r.Query("categoryid") == "0")
            return FakeHttp::Ok(Answer({{"c1", "Curso c1"}, {"c2", "Curso c2"}, {"c3", "Curso c3"}, {"c4", "c4"}, {"c5", "c5"}}))
                .After(2);
        return FakeHttp::Ok(Answer({{"c2", "Curso c2"}, {"fora", "Curso de fora"}, {"c1", "Curso c1"}}));
    });
    SeeMore(0);
    w.app.Advance(0.5);
    w.back().Back_ToScene();
    SeeMore(1);
    // The first answer is due 2 s after its request, at a time when the second category's cards
    // are already on screen. Running to 5.5 s makes sure it has come and been ignored.
    w.app.Advance(5);
    EXPECT_THAT(CardIds(), ElementsAre("c2", "fora", "c1"));
    // Counts the children of the container as well as the cards: had the late answer's five
    // courses been added, there would be eight.
    EXPECT_EQ(w.category().Content_Category->childCount(), 3u);
    EXPECT_EQ(w.category().txt_CategoryName->Text(), "<b>Todos</b> (2)");
    // The late answer's third course is c3, so this label also shows that its texts were not
    // written into the new cards.
    EXPECT_EQ(w.CategoryCards()[2]->LabelName->Text(), "Curso c1");
}

TEST_F(CategoryPage, OpeningAnotherCategoryBeforeTheCardsAreFilledShowsOnlyTheNewOne) {
    w.app.http().OnGet("/prod/course/category").Handle([](const FakeHttp::Request& r) {
        if (r.Query("categoryid") == "0") return FakeHttp::Ok(Answer({{"c1", "Curso c1"}, {"c2", "Curso c2"}}));
        // The delay puts this answer at about 0.33 s, after the first category's fill was due at
        // about 0.1 s. A fill left pending would therefore run while the new cards do not exist
        // yet.
        return FakeHttp::Ok(Answer({{"fora", "Curso de fora"}})).After(0.3);
    });
    SeeMore(0);
    w.app.Advance(1.0 / 30);  // cards made, not yet filled
    ASSERT_EQ(w.CategoryCards().size(), 2u);
    w.back().Back_ToScene();
    SeeMore(1);
    w.app.Advance(1);
    EXPECT_THAT(CardIds(), ElementsAre("fora"));
    EXPECT_EQ(w.CategoryCards()[0]->LabelName->Text(), "Curso de fora");
}

TEST_F(CategoryPage, RebuildingTheHomeRowsEmptiesItOnlyWhenItIsNotOnScreen) {
    Serve(FakeHttp::Ok(Answer({{"c1", "Curso c1"}})));
    SeeMore(0);
    w.app.Advance(0.3);
    // Rebuilds the home rows. The same call is made with the page shown and then with the page
    // left, and only the second may empty it.
    w.catalogue().Get_Percentage(true, nullptr);
    EXPECT_EQ(w.CategoryCards().size(), 1u) << "the page a person is looking at stays";
    w.back().Back_ToScene();
    w.catalogue().Get_Percentage(true, nullptr);
    EXPECT_TRUE(w.CategoryCards().empty());
    EXPECT_EQ(w.category().Content_Category->childCount(), 0u);
}

// A late download rebuilds the home rows while a course opened from the category is on screen.
TEST_F(CategoryPage, ACategoryOnTheBackStackKeepsItsCardsAcrossARebuildOfTheRows) {
    Serve(FakeHttp::Ok(Answer({{"c1", "Curso c1"}, {"c2", "Curso c2"}})));
    SeeMore(1);
    w.app.Advance(0.3);
    // Opening the course hides the category but puts it on the back stack, so it can still be
    // returned to. Being hidden is therefore not enough reason to empty it.
    ASSERT_TRUE(w.app.Click(w.CategoryCards()[0]->button));
    ASSERT_TRUE(w.pages().Page_Infos_Courses->Shown());
    w.catalogue().Get_Percentage(true, nullptr);
    w.app.Advance(0.2);
    w.back().Back_ToScene();
    EXPECT_TRUE(w.pages().Page_Category_Courses->Shown());
    EXPECT_EQ(w.category().txt_CategoryName->Text(), "<b>Todos</b> (2)");
    EXPECT_THAT(CardIds(), ElementsAre("c1", "c2"));
    EXPECT_EQ(CoursesWorld::ProgressOn(w.CategoryCards()[0]), "50%");
    EXPECT_TRUE(w.CategoryCards()[1]->button->isVisibleTo(w.app.window()));

    // Back home, the category is off the stack: the next rebuild empties it.
    w.back().Back_ToScene();
    w.catalogue().Get_Percentage(true, nullptr);
    EXPECT_TRUE(w.CategoryCards().empty());
}

TEST_F(CategoryPage, AClosedCategoryOnlySaysSo) {
    // This flag belongs to the page, not to a card: the click stops at the notice, before any page
    // change or request.
    w.category().comingsoon = "true";
    SeeMore(0);
    EXPECT_EQ(w.ToastText(), "Em breve!");
    EXPECT_TRUE(w.pages().Page_Home_Courses->Shown());
    w.app.Advance(0.2);
    EXPECT_EQ(w.app.http().Count("/prod/course/category"), 0);
}

TEST_F(CategoryPage, ABackStepRefreshesTheCategoryCardsWhenTheRefresherIsTheCategorys) {
    Serve(FakeHttp::Ok(Answer({{"c2", "Curso c2"}})));
    SeeMore(0);
    w.app.Advance(0.3);
    Update_ScreenHome& refresher = *w.app.Find<Update_ScreenHome>(true);
    // These two flags choose which cards the refresher updates.
    refresher.isHome = false;
    refresher.isCategory = true;
    // The record goes straight into the progress held in memory, with no download, so the card can
    // reach 100% only if the refresh works it out again from this list.
    w.catalogue().allcourseUser.movieseasonclassuserList.push_back(Record("c2", "s1", "m1", "completed"));
    refresher.Reload_Progress_UI();
    w.app.Advance(0.2);
    EXPECT_EQ(CoursesWorld::ProgressOn(w.CategoryCards()[0]), "100%");
}

TEST_F(CategoryPage, Screenshot) {
    Serve(FakeHttp::Ok(Answer({{"c2", "Curso c2"}, {"c1", "Curso c1"}, {"fora", "Curso de fora"}, {"soon", "Em preparo"}})));
    SeeMore(1);
    w.app.Advance(1.0);
    EXPECT_TRUE(QFileInfo::exists(w.app.Screenshot("category_courses")));
    // What it pictures: the category page with its title and its four cards.
    EXPECT_TRUE(w.pages().Page_Category_Courses->Shown());
    // The file's existence shows only that a picture was written, so the widgets are checked for
    // what it should contain.
    EXPECT_TRUE(w.category().txt_CategoryName->isVisibleTo(w.app.window()));
    EXPECT_THAT(CardIds(), ElementsAre("c2", "c1", "fora", "soon"));
    for (CourseCard* c : w.CategoryCards()) EXPECT_TRUE(c->LabelName->isVisibleTo(w.app.window())) << c->CourseID;
}

}  // namespace
