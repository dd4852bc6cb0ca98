/*
 * Builds the course records in memory, stores them in the save file of a scene on fakes, and reads
 * back what the scene shows. Video, Season and Course nest into a catalogue, Entry and Row into
 * home rows, and Record into a user's progress; CoursesWorld saves the finished lists under the
 * document names and then loads the scene. Ids hold the layers together: the builders join
 * composite ids from the parts they are given, and Record and the world's prefs both name the user
 * u-1. Tests seed and script answers first, then call Open, and only then use the accessors, which
 * look their component up again on each call.
 */
#pragma once
// A small catalogue, home rows and progress records, and the main scene on fakes, shared by
// the course tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/AllCourses.h"
#include "content/Category_Courses.h"
#include "content/CourseCard.h"
#include "content/Get_HomeCourses.h"
#include "content/Update_ScreenHome.h"
#include "platform/json/Json.h"
#include "platform/services/SaveFileRecords.h"
#include "records/Getdata_db.h"
#include "shell/GoBack.h"
#include "shell/Page.h"
#include "shell/Screen_Controller.h"
#include "support/AppHarness.h"
#include "ui/Toast.h"

namespace coursetest {

namespace db = Getdata_db;
using Getdata_db::AllCourseslUser;
using Getdata_db::Courses;
using Getdata_db::CoursesSeasonMovies;
using Getdata_db::CoursesSeasons;
using Getdata_db::HomeCourses;
using Getdata_db::MovieSeasonClassUser;

inline Shared<CoursesSeasonMovies> Video(const std::string& course, const std::string& season, const std::string& movie) {
    auto v = std::make_shared<CoursesSeasonMovies>();
    v->courseid_seasonid_movieid = course + "_" + season + "_" + movie;
    v->title = "Aula " + movie;
    v->movieid = movie;
    v->courseid = course;
    v->seasonid = season;
    v->filter = " ";
    return v;
}

inline Shared<CoursesSeasons> Season(const std::string& course, const std::string& season, int videos) {
    auto s = std::make_shared<CoursesSeasons>();
    s->courseid_seasonid = course + "_" + season;
    s->title = "Temporada " + season;
    s->courseid = course;
    s->seasonid = season;
    // Starts from Empty(), so a season asked for with 0 videos, such as c1's s2, carries an
    // explicit empty list and not a default-constructed one.
    s->courseseasonmovies = List<CoursesSeasonMovies>::Empty();
    // Movie ids count from m1 in each season: Season("c1", "s1", 2) gives c1_s1_m1 and c1_s1_m2.
    // The bare movie id therefore repeats across seasons and courses, and only the joined id is
    // unique.
    for (int i = 1; i <= videos; ++i) s->courseseasonmovies.push_back(Video(course, season, "m" + std::to_string(i)));
    return s;
}

// The course id has to be given twice, here and in each Season, because nothing compares the two.
// The list takes the shared pointers, so a caller that keeps a season changes the course's own
// season through it.
inline Shared<db::AllCourses> Course(const std::string& id, std::vector<Shared<CoursesSeasons>> seasons,
                                 float storedProgress = 0) {
    auto c = std::make_shared<db::AllCourses>();
    c->courseid = id;
    c->title = "Curso " + id;
    c->description = "Sobre " + id;
    c->thumburl = "https://escola.test/media/img/curso-" + id + ".png";
    c->teaserurl = "https://escola.test/media/clip.mp4";
    c->levelidlist = "1EM";
    c->comingsoon = "false";
    c->profileid = "Student";
    c->priority = 3;
    c->currenttoprankingposition = 7;
    c->progressSeason = storedProgress;
    c->courseseasons = List<CoursesSeasons>::Empty();
    for (auto& s : seasons) c->courseseasons.push_back(s);
    return c;
}

// c1: s1 with two videos and s2 without any; c2: s1 with one video (the same season and video
// ids as c1's first); c3: no seasons and a progress it keeps.
inline List<db::AllCourses> SmallCatalogue() {
    return {Course("c1", {Season("c1", "s1", 2), Season("c1", "s2", 0)}), Course("c2", {Season("c2", "s1", 1)}),
            Course("c3", {}, 0.7f)};
}

// Title and image differ on purpose from those of Course: for c1 the title is "Entrada c1" here
// and "Curso c1" there, so a check can tell which of the two documents filled a card.
inline Shared<Courses> Entry(const std::string& id, float progress = 0) {
    auto c = std::make_shared<Courses>();
    c->courseid = id;
    c->title = "Entrada " + id;
    c->thumburl = "https://escola.test/media/img/entrada-" + id + ".png";
    c->comingsoon = "false";
    c->progressSeason = progress;
    return c;
}

inline Shared<HomeCourses> Row(const std::string& title, std::vector<Shared<Courses>> courses) {
    auto r = std::make_shared<HomeCourses>();
    r->title = title;
    // The title doubles as the id, so two rows of one test need different titles to have different
    // ids.
    r->id = title;
    r->type = "row";
    r->courses = List<Courses>::Empty();
    for (auto& c : courses) r->courses.push_back(c);
    return r;
}

// The user is always u-1, the one CoursesWorld logs in. Record("c1", "s1", "m2", ...) gets the key
// c1_s1_m2_u-1 and, unless told otherwise, one minute watched.
inline Shared<MovieSeasonClassUser> Record(const std::string& course, const std::string& season, const std::string& movie,
                                           const std::string& status, const std::string& watched = "00:01:00") {
    auto r = std::make_shared<MovieSeasonClassUser>();
    r->courseid_seasonid_movieid_userid = course + "_" + season + "_" + movie + "_u-1";
    r->movieid = movie;
    r->courseid = course;
    r->seasonid = season;
    r->userid = "u-1";
    r->videostatus = status;
    r->videowatched = watched;
    return r;
}

inline AllCourseslUser Progress(std::vector<Shared<MovieSeasonClassUser>> records) {
    // The global AllCourses is the scene component, while db::AllCourses is the catalogue record;
    // the leading colons keep the two apart. Records are appended in the given order and
    // duplicates are kept.
    AllCourseslUser u = ::AllCourses::EmptyUserRecord();
    for (auto& r : records) u.movieseasonclassuserList.push_back(r);
    return u;
}

// The JSON text of a progress answer with both lists present and empty, as opposed to an answer
// that lacks them.
inline std::string NoProgress() {
    return R"({"movieseasonclassuserList":[],"movieseasonclassusernoteList":[]})";
}

// The main scene of a logged-in student on fakes; documents are seeded before it opens.
struct CoursesWorld {
    AppHarness app;

    // The prefs are written in the constructor, so the student is logged in before any scene
    // loads. Year 1EM and profile Student are the same values that Course puts into its records.
    CoursesWorld() {
        FakePrefs& p = app.prefs();
        p.SetString("ProfileType", "Student");
        p.SetString("UserID", "u-1");
        p.SetString("FullName", "Ana Souza");
        p.SetString("SchoolID_User", "aurora");
        p.SetString("SchoolID_School", "aurora");
        p.SetString("LevelID", "1EM");
    }
    // Writes only to the save file and tells no component, so it belongs before Open.
    void Seed(const List<db::AllCourses>& catalogue, const List<HomeCourses>& rows) {
        SaveList(app.saveFile(), "AllCourses", catalogue);
        SaveList(app.saveFile(), "HomeCourses", rows);
    }
    void SeedProgress(const AllCourseslUser& progress) { SaveRecord(app.saveFile(), "AllCourseUsrNtV", progress); }
    void ServeProgress(FakeHttp::Answer answer) { app.http().OnGet("/prod/course/all/user").Reply(std::move(answer)); }
    // The short default advance gives start-up work a moment to run after the load; a test that
    // waits for something later passes more seconds or advances the app itself.
    void Open(double seconds = 0.05) {
        app.LoadScene("Main");
        app.Advance(seconds);
    }

    ::AllCourses& catalogue() { return *app.Find<::AllCourses>(true); }
    // These accessors dereference the found component directly, so the scene must have been opened
    // first.
    Get_HomeCourses& home() { return *app.Find<Get_HomeCourses>(true); }
    Category_Courses& category() { return *app.Find<Category_Courses>(true); }
    Screen_Controller& sc() { return *app.Find<Screen_Controller>(true); }
    const Actives_Pages& pages() { return sc().actives_Pages; }
    GoBack& back() { return *app.Find<GoBack>(true); }
    Toast& toast() { return *app.Find<Toast>(true); }

    // Flattens the cards row by row, in the order shown. Empty handles are skipped, so an index
    // here can differ from the one in listCards. The result is a snapshot of pointers it does not
    // own: take it again after the page rebuilds its rows.
    std::vector<CourseCard*> HomeCards() {
        std::vector<CourseCard*> out;
        for (auto& row : home().allContents)
            if (row)
                for (auto& card : row->listCards)
                    if (card) out.push_back(card.get());
        return out;
    }
    std::vector<CourseCard*> CategoryCards() {
        std::vector<CourseCard*> out;
        for (auto& card : category().allCards)
            if (card) out.push_back(card.get());
        return out;
    }
    // An empty string stands for three cases: no card, a card without a progress label, and a
    // label with no text.
    static std::string ProgressOn(CourseCard* card) { return card && card->txtProgress ? card->txtProgress->Text() : ""; }
    // The text counts only while the toast is up; a message left in the label after it has gone
    // reads as empty.
    std::string ToastText() {
        Toast& t = toast();
        return t.ToastShown() && t.txtMessage ? t.txtMessage->Text() : std::string();
    }
};

}  // namespace coursetest
