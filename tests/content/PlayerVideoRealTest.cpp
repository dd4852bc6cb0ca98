// The video page on the real Qt Multimedia player, against the local back end on 127.0.0.1:
// a demo course video is played for real, left at half and resumed, then watched to the end;
// the progress reaches the back end and the home row. Pictures of the page in portrait and in
// full screen are written for a person to look at.
#include <gtest/gtest.h>

#include "VideoKit.h"
#include "content/AllCourses.h"
#include "content/Get_HomeCourses.h"
#include <QPainter>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

#include "platform/qt/QtVideo.h"
#include "shell/StoredLogin.h"
#include "support/LocalBackendApp.h"

using namespace videotest;

namespace {

class RealVideo : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Start()) << world.error;
        for (const auto& login : world.server->store().Logins())
            if (login.profile == "Student") demo = login;
        ASSERT_FALSE(demo.username.isEmpty());
        app().LoadScene("Login");
        app().RunFrames(2);
        ASSERT_TRUE(app().Type("username", demo.username));
        ASSERT_TRUE(app().Type("password", demo.password));
        ASSERT_TRUE(app().Click("bntLogin"));
        ASSERT_TRUE(app().RunUntil([&] { return app().engine().activeSceneName() == "Main"; }));
        // The catalogue and the user's progress arrive.
        ASSERT_TRUE(app().RunUntil([&] { return Catalogue() && !Catalogue()->allcourse.empty(); }));
        app().RunUntil([] { return false; }, 1500);   // let the shaping settle on its first page

        // The page plays into the real player.
        auto real = std::make_unique<QtStreamingVideoPlayer>();
        QWidget* view = real->View();
        Page().SetPlayer(std::move(real));
        Page().ScreenMovie->gameObject()->FindPath("Content/With_Aspectio_Area/Screen16x9/VideoArea/Screen")->SetWidget(view);
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    AppHarness& app() { return *world.app; }
    AllCourses* Catalogue() { return app().Find<AllCourses>(true); }
    PlayerVideo& Page() { return *app().Find<PlayerVideo>(true); }
    Screen_Controller& Switcher() { return *app().Find<Screen_Controller>(true); }

    // The first video of the first course that the user has not watched.
    Shared<Getdata_db::CoursesSeasonMovies> Unwatched() {
        for (const auto& course : Catalogue()->allcourse)
            for (const auto& season : course->courseseasons)
                for (const auto& movie : season->courseseasonmovies)
                    if (const auto& r = movie->movieseasonclassuser;
                        r->videostatus != "completed" && (r->videowatched == " " || IsNullOrEmpty(r->videowatched)))
                        return movie;
        return nullptr;
    }

    Card_Task& Card(const Getdata_db::CoursesSeasonMovies& movie) {
        Switcher().NavigateToPage(Switcher().actives_Pages.Page_Infos_Courses);
        Object* list = viewkit::PageContent(*Switcher().actives_Pages.Page_Infos_Courses);
        Card_Task& c = *app().engine().Instantiate(CardTaskTemplate(), *list)->GetComponent<Card_Task>();
        c.isCourses = true;
        c.CourseID = movie.courseid.Str();
        c.SeasonID = movie.seasonid.Str();
        c.MovieID = movie.movieid.Str();
        c.urlCourse = movie.url.Str();
        c.txtTitle->SetText("1. " + movie.title.Str());
        c.Convert_TimeToMS(movie.videoduration.Str());
        c.durationVideo = c.totalMilliseconds;
        c.GetWatchedTime(movie.movieseasonclassuser->videowatched, movie.movieseasonclassuser->videostatus);
        return c;
    }

    // The user's progress record for a video, as the back end holds it.
    Getdata_db::MovieSeasonClassUser Stored(const Getdata_db::CoursesSeasonMovies& movie) {
        const std::string url = RestUrl(app().engine().services(), "/prod/course/all/user",
                                        {{"userid", app().prefs().GetString("UserID")}});
        HttpCallPtr call = app().engine().services().http->Get(url, JsonHeaders());
        EXPECT_TRUE(app().RunUntil([&] { return call->Done(); }));
        Getdata_db::AllCourseslUser all;
        EXPECT_TRUE(json::Read(call->Reply().text, all)) << call->Reply().text;
        for (const auto& r : all.movieseasonclassuserList)
            if (r->movieid == movie.movieid && r->seasonid == movie.seasonid && r->courseid == movie.courseid) return *r;
        return {};
    }

    // The controls, as a tap on the video shows them.
    void ShowControls() {
        FullScreenMode& layout = *Page().fullScreenMode;
        layout.CancelInvoke(&FullScreenMode::HideButtons);
        layout.Buttons_Video->SetActive(true);
        app().RunFrames(2);
    }

    // The window's picture with the video's current frame drawn where the player shows it:
    // the player draws into a window of its own, which a widget picture leaves out.
    void Shot(const QString& name) {
        const QString path = app().Screenshot(name);
        auto* view = qobject_cast<QVideoWidget*>(Page().mediaPlayer->View());
        ASSERT_NE(view, nullptr);
        const QImage frame = view->videoSink()->videoFrame().toImage();
        EXPECT_FALSE(frame.isNull()) << "the player shows a frame";
        QImage shot(path);
        QPainter painter(&shot);
        const QRect where(view->mapTo(view->window(), QPoint(0, 0)), view->size());
        const QImage scaled = frame.scaled(where.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter.fillRect(where, Qt::black);
        painter.drawImage(where.topLeft() + QPoint((where.width() - scaled.width()) / 2, (where.height() - scaled.height()) / 2),
                          scaled);
        // The controls lie over the picture.
        QWidget* controls = Page().fullScreenMode->Buttons_Video->widget();
        QPixmap over(controls->size());
        over.fill(Qt::transparent);
        controls->render(&over, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.drawPixmap(controls->mapTo(controls->window(), QPoint(0, 0)), over);
        painter.end();
        shot.save(path);
    }

    LocalBackendApp world;
    backend::DemoLogin demo;
};

TEST_F(RealVideo, PlaysResumesAndCompletesADemoVideo) {
    auto movie = Unwatched();
    ASSERT_NE(movie, nullptr);
    ASSERT_NE(movie->url.Str().find("/media/clip.mp4"), std::string::npos);
    const std::string courseid = movie->courseid.Str();
    const auto progressOf = [&] {
        for (const auto& c : Catalogue()->allcourse)
            if (c->courseid == courseid) return c->progressSeason;
        return -1.f;
    };
    const float before = progressOf();
    const auto homeProgressOf = [&] {
        float best = -1;
        for (const auto& row : app().Find<Get_HomeCourses>(true)->homeCourses)
            for (const auto& c : row->courses)
                if (c->courseid == courseid) best = std::max(best, c->progressSeason);
        return best;
    };
    const float homeBefore = homeProgressOf();
    ASSERT_GE(homeBefore, 0.f) << "the course is in a home row";

    // Play for real, stop at about half.
    Card(*movie).WatchCourse_Video();
    StreamingVideoPlayer* player = Page().mediaPlayer;
    ASSERT_TRUE(app().RunUntil([&] { return player->IsPlaying() && player->PositionMs() >= 1200; }, 20000))
        << player->Error();
    Page().TogglePlayPauseVideo(0);
    app().RunUntil([] { return false; }, 300);
    ShowControls();
    Shot("video-page-portrait");

    // Full screen, as the device turned to landscape would show it.
    Page().fullScreenMode->FullScreen(true);
    app().window()->resize(844, 390);
    app().RunFrames(3);
    ShowControls();
    Shot("video-page-fullscreen");
    Page().fullScreenMode->FullScreen(true);
    app().window()->resize(390, 844);
    app().RunFrames(3);

    const std::string watched = Page().timeWatchedVideo;
    Switcher().NavigateToPage(Switcher().actives_Pages.Page_Home_Courses);
    ASSERT_TRUE(app().RunUntil([&] { return Stored(*movie).videostatus == "watching"; }));
    EXPECT_EQ(Stored(*movie).videowatched, watched);
    EXPECT_EQ(movie->movieseasonclassuser->videowatched, watched) << "the local copy holds it too";

    // Reopened: it resumes there.
    Card_Task& again = Card(*movie);
    EXPECT_GT(again.watchedTime_MS, 0.f);
    again.WatchCourse_Video();
    ASSERT_TRUE(app().RunUntil([&] { return Page().VideoLoaded; }, 20000)) << player->Error();
    app().RunUntil([] { return false; }, 300);
    EXPECT_GE(player->PositionMs(), static_cast<int64_t>(again.watchedTime_MS) - 100);

    // Watched to the end: completed here and on the back end, and the course's progress moves.
    ASSERT_TRUE(app().RunUntil([&] { return !player->HasVideoOpen(); }, 20000));
    EXPECT_EQ(movie->movieseasonclassuser->videostatus, "completed");
    ASSERT_TRUE(app().RunUntil([&] { return Stored(*movie).videostatus == "completed"; }));
    EXPECT_GT(progressOf(), before);
    EXPECT_GT(homeProgressOf(), homeBefore) << "the home row shows the new progress";
    Card_Task& done = Card(*movie);
    app().RunFrames(2);
    EXPECT_TRUE(done.videoWatchedFull);
    EXPECT_EQ(done.timeClassSlider->Value(), 1.f) << "the card shows the video complete";
    EXPECT_NE(Switcher().actives_Pages.Page_Video->Shown(), true) << "the end of the video stepped back";
}

}  // namespace
