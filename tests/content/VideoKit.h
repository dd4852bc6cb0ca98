/*
 * Sets up an app on the course page and makes the video cards that tests click to start playback.
 * VideoWorld prepares preferences and answers, loads the main scene, clears the back history and
 * opens the course page, in that order. Cards are added to that page by hand, so a test decides
 * their ids, watched time and status. What playback did is then read from the fake player, the
 * visible pages and the bodies of the posted requests.
 */
#pragma once
// The main scene with a logged-in student, a video page on the fake player and video cards to
// launch it from, for the video tests.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "app/Scenes.h"
#include "content/Card_Task.h"
#include "content/FullScreenMode.h"
#include "content/Get_Exercises.h"
#include "content/PlayerVideo.h"
#include "content/VideoViews.h"
#include "platform/json/Json.h"
#include "platform/ui/LayoutElement.h"
#include "records/Getdata_db.h"
#include "shell/GoBack.h"
#include "shell/Page.h"
#include "ui/ViewKit.h"
#include "shell/Screen_Controller.h"
#include "support/AppHarness.h"
#include "ui/Toast.h"

namespace videotest {

inline constexpr const char* kUrl = "https://videos.escola.test/aula-1.mp4";

// Fills the movie and its nested user record with the same three ids, so the progress belongs to
// this movie. Movie("c1", "s1", "m1") gets a URL ending in c1-s1-m1.mp4 and, as watched time and
// status, a single space.
inline Shared<Getdata_db::CoursesSeasonMovies> Movie(std::string course, std::string season, std::string movie,
                                                     std::string filter = " ", std::string watched = " ",
                                                     std::string status = " ") {
    auto m = std::make_shared<Getdata_db::CoursesSeasonMovies>();
    m->courseid = course;
    m->seasonid = season;
    m->movieid = movie;
    m->title = "Vídeo " + movie;
    m->url = "https://videos.escola.test/" + course + "-" + season + "-" + movie + ".mp4";
    // One minute, equal to the default video length of VideoWorld.
    m->videoduration = "01:00";
    m->filter = filter;
    m->movieseasonclassuser->courseid = course;
    m->movieseasonclassuser->seasonid = season;
    m->movieseasonclassuser->movieid = movie;
    m->movieseasonclassuser->videowatched = watched;
    m->movieseasonclassuser->videostatus = status;
    return m;
}

// Sets no school, description or duration; a test that depends on one of these fills it in. The
// URL is built from the class id alone.
inline Shared<Getdata_db::SchoolLevelSubjectSeasonClasses> Class(std::string level, std::string subject,
                                                                 std::string season, std::string id) {
    auto c = std::make_shared<Getdata_db::SchoolLevelSubjectSeasonClasses>();
    c->levelid = level;
    c->subjectid = subject;
    c->seasonid = season;
    c->classid = id;
    c->title = "Aula " + id;
    c->url = "https://videos.escola.test/" + id + ".mp4";
    return c;
}

struct VideoWorld {
    AppHarness app{RegisterAppScenes};
    QTemporaryDir data;

    explicit VideoWorld(int64_t durationMs = 60000) {
        app.device().dataPath = data.path().toStdString();
        // Set before the scene loads, so that the players created later report this length.
        app.video().Defaults().durationMs = durationMs;
        FakePrefs& p = app.prefs();
        p.SetString("ProfileType", "Student");
        p.SetString("UserID", "u-1");
        p.SetString("SchoolID_User", "aurora");
        p.SetString("LevelID", "1EM");   // not a primary year: the shaping opens no class page
        app.http().OnPost(PlayerVideo::kCoursesPath).Reply(FakeHttp::Ok("{}"));
        app.http().OnPost(PlayerVideo::kClassesPath).Reply(FakeHttp::Ok("{}"));
        app.LoadScene("Main");
        // Startup runs first, because the next two lines undo its traces.
        app.Advance(0.7);
        // Cleared before the navigation, so back steps left by startup do not reach the test.
        back().BackToPage.clear();
        sc().NavigateToPage(pages().Page_Infos_Courses);
    }

    Screen_Controller& sc() { return *app.Find<Screen_Controller>(true); }
    const Actives_Pages& pages() { return sc().actives_Pages; }
    GoBack& back() { return *app.Find<GoBack>(true); }
    FakeDevice& device() { return app.device(); }
    PlayerVideo& page() { return *app.Find<PlayerVideo>(true); }
    FullScreenMode& layout() { return *app.Find<FullScreenMode>(true); }
    // Valid once the page has a player; the cast exposes the fake's controls.
    FakeStreamingPlayer& player() { return *dynamic_cast<FakeStreamingPlayer*>(page().mediaPlayer); }

    // A course card on the course page, as the page fills one.
    Card_Task& CourseCard(const std::string& movie, const std::string& watched = " ", const std::string& status = " ",
                          const std::string& url = kUrl) {
        // Each call adds one more card to the page's content and leaves earlier ones in place. The
        // scene owns it, so the returned reference lasts as long as the object does.
        Object* list = viewkit::PageContent(*pages().Page_Infos_Courses);
        Object* o = app.engine().Instantiate(CardTaskTemplate(), *list);
        Card_Task& c = *o->GetComponent<Card_Task>();
        c.isCourses = true;
        c.CourseID = "c1";
        c.SeasonID = "s1";
        c.MovieID = movie;
        c.urlCourse = url;
        c.txtTitle->SetText("1. Vídeo " + movie);
        // Fixed at one minute even when VideoWorld was given another length.
        c.durationVideo = 60000;
        // Called last, when the ids and the duration are already in place.
        c.GetWatchedTime(watched, status);
        return c;
    }
    Card_Task& ClassCard(const std::string& id, const std::string& watched = " ") {
        // Starts from a course card and turns it into a class card. The course and movie ids are
        // cleared so that just the class ids identify it, while the season "s1" and the title stay
        // as CourseCard set them. The watched time has been applied before the flags change.
        Card_Task& c = CourseCard(id, watched);
        c.isCourses = false;
        c.isClasses = true;
        c.CourseID.clear();
        c.MovieID.clear();
        c.ClassID = id;
        c.LevelID = "3Ano";
        c.SubjectID = "mat";
        c.SchoolID = "aurora";
        return c;
    }

    // The notice on screen, "" when none shows.
    std::string ToastText() {
        Toast* t = app.Find<Toast>(true);
        // No toast, a hidden toast and a toast without a label all give the empty string, so tests
        // can compare without checking for null.
        return t && t->ToastShown() && t->txtMessage ? t->txtMessage->Text() : std::string();
    }

    std::vector<FakeHttp::Request> CoursePosts() { return app.http().Requests("POST", PlayerVideo::kCoursesPath); }
    std::vector<FakeHttp::Request> ClassPosts() { return app.http().Requests("POST", PlayerVideo::kClassesPath); }
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        // Null entries and pages that are current but not visible are left out.
        for (Page* p : sc().CurrentPages())
            if (p && p->Shown()) out.push_back(p->Name);
        return out;
    }
    // Leaves the video page, as a tab or a back step does.
    void Leave() { sc().NavigateToPage(pages().Page_Home_Courses); }
    // A drag of the seek slider by the user.
    void DragSeekTo(float value) {
        ui::Slider* s = page().sliderSeek;
        // Press, change, release: the order of a real drag. The value changes while the slider is
        // held, which sets it apart from a change made by playback.
        s->onPointerDown.Invoke();
        s->SetValue(value);
        s->onPointerUp.Invoke();
    }
};

// Parses a posted course body back into a record, so tests compare fields and not JSON text. The
// season id is not copied and keeps its default. A body that cannot be read marks the test as
// failed, yet a record is still returned.
inline Getdata_db::MovieSeasonClassUser Progress(const std::string& body) {
    PlayerVideo::CoursesToPost post;
    EXPECT_TRUE(json::Read(body, post)) << body;
    Getdata_db::MovieSeasonClassUser out;
    out.courseid = post.courseid;
    out.movieid = post.movieid;
    out.videostatus = post.videostatus;
    out.videowatched = post.videowatched;
    return out;
}

}  // namespace videotest
