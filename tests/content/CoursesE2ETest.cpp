// The home rows and a category page against the local back end, through the real Qt HTTP
// client and picture downloader: a student logs in, sees the rows with their pictures and
// progress, and opens a category.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "CoursesKit.h"
#include "backend/LocalBackend.h"
#include "platform/qt/QtHttp.h"
#include "platform/qt/QtImageDownloader.h"

using namespace coursetest;

namespace {

// Runs the app against a server in the same process. Members are destroyed in reverse order of
// declaration, so the app goes first, then the HTTP client and the server, and the data folder
// last. Keep that order when adding members.
class CoursesEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        backend::BackendOptions options;
        // A fixed date keeps the server's data the same whatever day the test runs.
        options.today = QDate(2024, 5, 8);
        options.log = [](const QString&) {};
        server = std::make_unique<backend::LocalBackend>(options);
        // The server must be running before the app is built, because its addresses are read from
        // it just below.
        ASSERT_TRUE(server->Start(0)) << server->error().toStdString();
        http = std::make_shared<QtHttp>();
        // The downloader shares the app's HTTP client and writes below the temporary folder, so no
        // picture from an earlier run can be found there.
        auto pictures = std::make_shared<QtImageDownloader>(http, ImageFolders::ForDataPath(data.path().toStdString()));
        app = std::make_unique<AppHarness>(
            AppHarness::RealHttp{http, server->restBase().toStdString(), server->webSocketUrl().toStdString()}, pictures);
        app->device().dataPath = data.path().toStdString();
    }

    // What the video page would have posted earlier: a watched video of the student.
    void Watched(const char* course, const char* season, const char* movie) {
        // The ids are pasted into the JSON without escaping, so they must not contain quotes or
        // backslashes.
        const std::string body = std::string(R"({"courseid":")") + course + R"(","seasonid":")" + season +
                                 R"(","movieid":")" + movie + R"(","userid":"u-pedro","videostatus":"completed","videowatched":"3000"})";
        auto call = http->Post(server->restBase().toStdString() + "/prod/course/season/movie/user", body, JsonHeaders());
        // RunUntil keeps the app running while it waits, which lets the reply be processed; a
        // plain blocking wait would hold it up.
        ASSERT_TRUE(app->RunUntil([&] { return call->Done(); }));
        ASSERT_TRUE(call->Reply().Ok()) << call->Reply().error;
    }

    // Returns once the main scene is active. Its downloads may still be under way, so callers have
    // to wait for what they need.
    void LogIn() {
        app->LoadScene("Login");
        app->RunFrames(2);
        ASSERT_TRUE(app->Type("username", "pedro.lima"));
        ASSERT_TRUE(app->Type("password", "pedro123"));
        ASSERT_TRUE(app->Click("bntLogin"));
        ASSERT_TRUE(app->RunUntil([&] { return app->engine().activeSceneName() == "Main"; }));
    }

    // Counts requests for one path since servedBeforeMain was noted, which leaves out those made
    // during login.
    int ServedInMain(const QString& path) const {
        int n = 0;
        for (size_t i = servedBeforeMain; i < server->served().size(); ++i) n += server->served()[i].path == path;
        return n;
    }

    // Rows and cards may be missing while the home screen is still being built, so each level is
    // checked. The result is a snapshot of raw pointers and should be taken again after the app
    // has run.
    std::vector<CourseCard*> HomeCards() {
        std::vector<CourseCard*> out;
        if (auto* home = app->Find<Get_HomeCourses>(true))
            for (auto& row : home->allContents)
                if (row)
                    for (auto& card : row->listCards)
                        if (card) out.push_back(card.get());
        return out;
    }
    // A course can stand in several rows; the first card found is used, and null means there is
    // none yet.
    CourseCard* CardOf(const std::vector<CourseCard*>& cards, const std::string& id) {
        for (CourseCard* c : cards)
            if (c->CourseID == id) return c;
        return nullptr;
    }
    // The default image is a picture too, so it is ruled out explicitly; otherwise a card would
    // pass before its download finished.
    static bool PictureShown(CourseCard* c) {
        return c && c->imgCourse && c->imgCourse->HasPicture() && c->imgCourse->Picture() != c->defaultImage;
    }

    QTemporaryDir data;
    std::unique_ptr<backend::LocalBackend> server;
    std::shared_ptr<QtHttp> http;
    std::unique_ptr<AppHarness> app;
    size_t servedBeforeMain = 0;
};

TEST_F(CoursesEndToEnd, AStudentSeesTheRowsWithPicturesAndProgressAndOpensACategory) {
    // Both records are posted before the login so that they are on the server when the app asks
    // for the progress.
    Watched("robotica", "t1", "v1");
    Watched("xadrez", "t1", "v2");
    LogIn();
    // Noted straight after the login, so that the wait below needs a progress request made by the
    // main scene.
    servedBeforeMain = server->served().size();
    Screen_Controller* sc = app->Find<Screen_Controller>(true);
    ASSERT_NE(sc, nullptr);

    // The main scene downloads the progress itself and shows it, whatever the login's own
    // download managed before its scene ended.
    ASSERT_TRUE(app->RunUntil([&] {
        // Fetched again on each pass, since the rows may be rebuilt between two passes.
        const auto cards = HomeCards();
        // The test for an empty list is needed because all_of is true for no cards at all, which
        // would end the wait at once.
        return ServedInMain("/prod/course/all/user") >= 1 && !sc->actives_Pages.Page_Load_Screen->Shown() &&
               !cards.empty() && std::all_of(cards.begin(), cards.end(), PictureShown) &&
               CoursesWorld::ProgressOn(CardOf(cards, "xadrez")) == "50%";
    })) << "home rows with pictures and progress";
    EXPECT_TRUE(app->saveFile().Exists("AllCourseUsrNtV"));
    const auto cards = HomeCards();
    EXPECT_EQ(app->Find<Get_HomeCourses>(true)->allContents.size(), 4u);
    // One watched video is worth 20% here and 50% in "xadrez", so the two values also show that
    // progress is worked out for each course separately.
    EXPECT_EQ(CoursesWorld::ProgressOn(CardOf(cards, "robotica")), "20%");
    EXPECT_TRUE(sc->actives_Pages.Page_Home_Courses->Shown());
    EXPECT_TRUE(QFileInfo::exists(app->Screenshot("e2e_home_course_rows")));

    // "Tecnologia e ciência": robotics and astronomy.
    auto* row = app->Find<Get_HomeCourses>(true)->allContents[1].get();
    ASSERT_TRUE(app->Click(row->bntSeeMore));
    auto* category = app->Find<Category_Courses>(true);
    ASSERT_TRUE(app->RunUntil([&] {
        // The size and the pointer are checked before the card is used, since the cards appear
        // before they are filled. The CourseID is part of the wait for the same reason.
        return category->allCards.size() == 2 && category->allCards[0] && PictureShown(category->allCards[0].get()) &&
               !category->allCards[0]->CourseID.empty();
    })) << "the category's cards";
    EXPECT_TRUE(sc->actives_Pages.Page_Category_Courses->Shown());
    EXPECT_EQ(category->allCards[0]->CourseID, "robotica");
    // The same 20% as on the home row, so both pages agree about the course.
    EXPECT_EQ(CoursesWorld::ProgressOn(category->allCards[0].get()), "20%");
    EXPECT_EQ(category->allCards[1]->comingsoon, "true");
    // Two more frames let the last changes be drawn before the picture is taken.
    app->RunFrames(2);
    EXPECT_TRUE(QFileInfo::exists(app->Screenshot("e2e_category_courses")));
}

}  // namespace
