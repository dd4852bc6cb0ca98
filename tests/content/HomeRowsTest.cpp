// The home rows: their cards, titles, pictures and progress, the loading page, and what a card
// does when it is tapped.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFileInfo>

#include "CoursesKit.h"

using namespace coursetest;
using ::testing::ElementsAre;

namespace {

// c1 and c2 sit in both rows, in opposite order, so a test can follow one course across two rows.
// The second title carries an ampersand and tags to show how markup from the server is treated.
List<HomeCourses> FiveAndTwo() {
    return {Row("Destaques", {Entry("c1"), Entry("c2"), Entry("c3"), Entry("c4"), Entry("c5")}),
            Row("Linguagens & <b>Redação</b>", {Entry("c2"), Entry("c1")})};
}

// GoogleTest builds a new fixture for each test, so nothing seeded into w carries over. Tests that
// need a different catalogue, progress answer or timing skip Open and seed w themselves.
struct HomeRows : ::testing::Test {
    CoursesWorld w;
    // Seeding has to come before w.Open, which starts the app on this data. The default 0.2
    // seconds ends while the loading page is still up; tests that tap a card or take a picture
    // pass 2.0 to get past it.
    void Open(const List<HomeCourses>& rows, double seconds = 0.2) {
        w.Seed(SmallCatalogue(), rows);
        w.SeedProgress(Progress({Record("c1", "s1", "m1", "completed")}));
        // The server answers with the same record that is stored, so the expected percentages hold
        // both before and after the download.
        w.ServeProgress(FakeHttp::Ok(json::Write(Progress({Record("c1", "s1", "m1", "completed")}))));
        // Pictures for c1 to c3 are enough: a row stops at three cards, so c4 and c5 get none.
        for (const char* id : {"c1", "c2", "c3"})
            w.app.pictures().Serve("https://escola.test/media/img/curso-" + std::string(id) + ".png",
                                   FakeImageDownloader::Picture(QColor(30, 140, 200)));
        w.Open(seconds);
    }
    Object* Shimmer() { return w.app.engine().FindObject("Shimmer_Home"); }
};

TEST_F(HomeRows, ARowShowsItsFirstThreeCoursesWithTheRowTitleAndItsCount) {
    Open(FiveAndTwo());
    Get_HomeCourses& home = w.home();
    // An assertion that stops the test, because the lines below index both rows.
    ASSERT_EQ(home.allContents.size(), 2u);
    ContentCourseCards& first = *home.allContents[0];
    ContentCourseCards& second = *home.allContents[1];
    // The count is of the row's courses, not its cards: five courses give "(5)" although three
    // cards are built. The label has two spaces before the count, CategoryTitle only one.
    EXPECT_EQ(first.txtNameLabel->Text(), "Destaques  (5)");
    EXPECT_FALSE(first.txtNameLabel->IsRich());
    EXPECT_EQ(first.CategoryTitle, "<b>Destaques</b> (5)");
    // CategoryID is the row's position, counted from zero.
    EXPECT_EQ(first.CategoryID, 0);
    EXPECT_EQ(second.CategoryID, 1);
    // A server title stays plain text, in the row and inside the page's own bold tags.
    EXPECT_EQ(second.txtNameLabel->Text(), "Linguagens & <b>Redação</b>  (2)");
    // Here the title goes inside markup, so "&" becomes "&amp;" and "<b>" becomes "&lt;b&gt;";
    // only the outer bold tags take effect.
    EXPECT_EQ(second.CategoryTitle, "<b>Linguagens &amp; &lt;b&gt;Redação&lt;/b&gt;</b> (2)");

    ASSERT_EQ(first.listCards.size(), 3u);
    EXPECT_EQ(first.CardsRoot->childCount(), 3u);
    std::vector<std::string> ids, titles, progress;
    for (auto& card : first.listCards) {
        ids.push_back(card->CourseID);
        titles.push_back(card->LabelName->Text());
        progress.push_back(CoursesWorld::ProgressOn(card.get()));
    }
    // The catalogue's data replaced the row's own; c3 has no seasons and keeps the entry's.
    EXPECT_THAT(ids, ElementsAre("c1", "c2", "c3"));
    EXPECT_THAT(titles, ElementsAre("Curso c1", "Curso c2", "Entrada c3"));
    // The only progress record is the completed m1 of c1, which comes to half of that course; c2
    // and c3 have no record.
    EXPECT_THAT(progress, ElementsAre("50%", "0%", "0%"));
    EXPECT_FLOAT_EQ(first.listCards[0]->sliderProgress->Value(), 0.5f);
    EXPECT_EQ(second.listCards.size(), 2u);
    // The second row lists c2 first, so its card at index 1 is c1.
    EXPECT_EQ(CoursesWorld::ProgressOn(second.listCards[1].get()), "50%") << "the same course in another row";
    EXPECT_FALSE(Shimmer()->activeSelf());
}

TEST_F(HomeRows, CardsLoadTheirPicturesThroughThePictureCache) {
    Open(FiveAndTwo());
    CourseCard* card = w.home().allContents[0]->listCards[0].get();
    EXPECT_EQ(card->urlCourse, "https://escola.test/media/img/curso-c1.png");
    EXPECT_EQ(card->thumbUrl, card->urlCourse);
    EXPECT_EQ(card->userid, "u-1");
    EXPECT_GE(w.app.pictures().Downloads("https://escola.test/media/img/curso-c1.png"), 1);
    ASSERT_TRUE(card->imgCourse->HasPicture());
    // This is the colour Open serves, so the downloaded picture itself reached the card.
    EXPECT_EQ(card->imgCourse->Picture().pixelColor(4, 4), QColor(30, 140, 200));
    bool underDb = false;
    for (const auto& seen : w.app.pictures().Requests())
        underDb |= seen.cachePath.find("/Images_DB/") != std::string::npos;
    EXPECT_TRUE(underDb);
}

TEST_F(HomeRows, EveryRebuildStartsAfreshWithoutDuplicates) {
    Open(FiveAndTwo());
    // Three more rebuilds on top of the first; if each one appended, there would be eight rows
    // instead of two.
    for (int i = 0; i < 3; ++i) w.catalogue().Get_Percentage(true, nullptr);
    w.app.Advance(0.1);
    EXPECT_EQ(w.home().allContents.size(), 2u);
    // The objects on the page are counted as well as the list, since clearing one does not prove
    // the other was cleared.
    EXPECT_EQ(w.home().Content_Curses->childCount(), 2u);
    EXPECT_EQ(w.home().allContents[0]->listCards.size(), 3u);
    EXPECT_EQ(w.HomeCards().size(), 5u);
}

TEST_F(HomeRows, TheLoadingPageHidesOneAndAHalfSecondsAfterTheRowsAreBuilt) {
    w.Seed(SmallCatalogue(), FiveAndTwo());
    w.ServeProgress(FakeHttp::Silent());
    w.app.LoadScene("Main");
    w.app.RunFrames(1);  // rows built from the stored documents
    EXPECT_TRUE(w.pages().Page_Load_Screen->Shown());
    // 1.45 and then 0.1 seconds put the two checks on either side of the 1.5 second mark.
    w.app.Advance(1.45);
    EXPECT_TRUE(w.pages().Page_Load_Screen->Shown());
    w.app.Advance(0.1);
    EXPECT_FALSE(w.pages().Page_Load_Screen->Shown());
    EXPECT_TRUE(w.pages().Page_Home_Courses->Shown());
}

TEST_F(HomeRows, WithNothingStoredTheRowsAndTheLoadingPageWaitForTheProgressDownload) {
    w.ServeProgress(FakeHttp::Ok(NoProgress()).After(3));
    // Two seconds is already longer than the 1.5 second delay, so a page still showing proves the
    // delay does not count from the start of the app.
    w.Open(2.0);
    EXPECT_TRUE(w.pages().Page_Load_Screen->Shown()) << "no rows have been built yet";
    w.app.Advance(1.2);  // the answer has come: the (empty) rows are built
    EXPECT_TRUE(w.pages().Page_Load_Screen->Shown());
    // The answer comes at 3 seconds, so the page is due to go at about 4.5; the clock now stands
    // at 4.7.
    w.app.Advance(1.5);
    EXPECT_FALSE(w.pages().Page_Load_Screen->Shown());
    EXPECT_TRUE(Shimmer()->activeSelf()) << "a document without rows leaves the placeholder";
}

TEST_F(HomeRows, AFailingDownloadStillUncoversTheFirstPage) {
    w.ServeProgress(FakeHttp::Fail());
    // The failure starts the same 1.5 second delay, with 0.2 seconds to spare.
    w.Open(1.7);
    EXPECT_FALSE(w.pages().Page_Load_Screen->Shown());
}

TEST_F(HomeRows, ACardOpensTheCoursePageAndComesBackHome) {
    Open(FiveAndTwo(), 2.0);
    CourseCard* card = w.home().allContents[0]->listCards[1].get();
    ASSERT_TRUE(w.app.Click(card->button));
    EXPECT_TRUE(w.pages().Page_Infos_Courses->Shown());
    EXPECT_FALSE(w.pages().Page_Home_Courses->Shown());
    // Opening the course page records the page it came from, and Back_ToScene uses that entry to
    // return.
    EXPECT_THAT(w.back().BackToPage, ElementsAre(w.pages().Page_Home_Courses));
    w.back().Back_ToScene();
    EXPECT_TRUE(w.pages().Page_Home_Courses->Shown());
}

TEST_F(HomeRows, ACourseThatIsNotOpenYetOnlySaysSo) {
    List<db::AllCourses> catalogue = SmallCatalogue();
    // The flag is the text "true", and it is set on the catalogue's course rather than the row's
    // entry, so it reaches the card only through the catalogue's data.
    catalogue[1]->comingsoon = "true";
    w.Seed(catalogue, FiveAndTwo());
    w.ServeProgress(FakeHttp::Ok(NoProgress()));
    w.Open(2.0);
    CourseCard* soon = w.home().allContents[0]->listCards[1].get();
    ASSERT_EQ(soon->comingsoon, "true");
    ASSERT_TRUE(w.app.Click(soon->button));
    EXPECT_EQ(w.ToastText(), "Em breve!");
    EXPECT_TRUE(w.pages().Page_Home_Courses->Shown());
    // An empty back list shows that the tap did not navigate at all.
    EXPECT_TRUE(w.back().BackToPage.empty());
    w.app.Advance(1.4);
    EXPECT_EQ(w.ToastText(), "Em breve!");
    w.app.Advance(0.2);
    EXPECT_EQ(w.ToastText(), "") << "shown for a second and a half";
}

TEST_F(HomeRows, TheScreenStaysAwakeAtSixtyFrames) {
    Open(FiveAndTwo());
    EXPECT_TRUE(w.app.device().NeverSleep());
    EXPECT_EQ(w.app.device().TargetFrameRate(), 60);
}

TEST_F(HomeRows, Screenshot) {
    Open(FiveAndTwo(), 2.0);
    // Stops here if the loading page would still cover the rows in the picture.
    ASSERT_FALSE(w.pages().Page_Load_Screen->Shown());
    const QString path = w.app.Screenshot("home_course_rows");
    EXPECT_TRUE(QFileInfo::exists(path));
    // What it pictures: the home page with its two rows of three and two cards.
    EXPECT_TRUE(w.pages().Page_Home_Courses->Shown());
    ASSERT_EQ(w.home().allContents.size(), 2u);
    for (size_t row = 0; row < 2; ++row) {
        ContentCourseCards& r = *w.home().allContents[row];
        // isVisibleTo asks whether the label would show if the window did, so it does not depend
        // on the window being on screen.
        EXPECT_TRUE(r.txtNameLabel->isVisibleTo(w.app.window()));
        EXPECT_EQ(r.listCards.size(), row == 0 ? 3u : 2u);
    }
}

}  // namespace
