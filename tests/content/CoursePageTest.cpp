// The course page: one course's seasons remembered by their texts, the filter dropdown, the
// video cards with the user's progress and notes, and the note cards of a launched video.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RecordedKit.h"
#include "content/CourseCard.h"
#include "content/HomeViews.h"

#include <QFileInfo>

using namespace recordedtest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using VideoPtr = Shared<Getdata_db::CoursesSeasonMovies>;

// Every video lasts "01:00", so a watched time in seconds divided by 60 is the expected slider
// value. The link is made from course and id without the season, so ids must be unique within a
// course.
VideoPtr Video(const std::string& course, const std::string& season, const std::string& id, const std::string& filter) {
    auto v = std::make_shared<Getdata_db::CoursesSeasonMovies>();
    v->courseid = course;
    v->seasonid = season;
    v->movieid = id;
    v->title = "Vídeo " + id;
    v->url = "https://videos.escola.test/" + course + "-" + id + ".mp4";
    v->videoduration = "01:00";
    v->filter = filter;
    return v;
}

// The videos are taken by value and moved into the season, which then shares ownership of the
// records with anyone else holding them.
Shared<Getdata_db::CoursesSeasons> CourseSeason(const std::string& course, const std::string& id,
                                                const std::string& title, std::vector<VideoPtr> videos) {
    auto s = std::make_shared<Getdata_db::CoursesSeasons>();
    s->courseid = course;
    s->seasonid = id;
    s->title = title;
    s->courseseasonmovies = List<Getdata_db::CoursesSeasonMovies>(std::move(videos));
    return s;
}

// Title and description are derived from the id, so a test can tell from the texts which course is
// on the page.
Shared<Getdata_db::AllCourses> Course(const std::string& id, std::vector<Shared<Getdata_db::CoursesSeasons>> seasons) {
    auto c = std::make_shared<Getdata_db::AllCourses>();
    c->courseid = id;
    c->title = "Curso " + id;
    c->description = "Sobre " + id;
    c->courseseasons = List<Getdata_db::CoursesSeasons>(std::move(seasons));
    return c;
}

// Puts two courses into the catalogue and opens the course page without filling it; each test
// calls Populate_ScreenCourses itself. Both courses have a season called "Módulo 2" at position 1,
// which the test of the remembered season depends on.
struct CourseWorld : RecordedWorld {
    CourseWorld() {
        // Robotics: a season with two filter values, a season without any, and a season whose
        // title repeats the first one's.
        courses().allcourse = List<Getdata_db::AllCourses>{
            Course("robotica", {CourseSeason("robotica", "t1", "Módulo 1",
                                             {Video("robotica", "t1", "v1", "Básico"), Video("robotica", "t1", "v2", " "),
                                              Video("robotica", "t1", "v3", "Avançado"), Video("robotica", "t1", "v4", ""),
                                              Video("robotica", "t1", "v5", "Básico")}),
                                CourseSeason("robotica", "t2", "Módulo 2", {Video("robotica", "t2", "w1", " "),
                                                                            Video("robotica", "t2", "w2", "")}),
                                CourseSeason("robotica", "t3", "Módulo 1", {Video("robotica", "t3", "z1", " ")})}),
            Course("xadrez", {CourseSeason("xadrez", "x1", "Abertura", {Video("xadrez", "x1", "k1", " ")}),
                              CourseSeason("xadrez", "x2", "Módulo 2", {Video("xadrez", "x2", "k2", " ")})}),
        };
        sc().NavigateToPage(sc().actives_Pages.Page_Infos_Courses);
        app.RunFrames(1);
    }
    // The content also holds fixed children that are not video cards, so those without a Card_Task
    // are skipped. The pointers are good only until the page rebuilds its cards, so fetch them
    // again after each change.
    std::vector<Card_Task*> CourseCards() {
        std::vector<Card_Task*> out;
        for (Object* o : courses().Content_Courses->children())
            if (auto* c = o->GetComponent<Card_Task>()) out.push_back(c);
        return out;
    }
    // The video ids in the order the cards stand on the page.
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        for (Card_Task* c : CourseCards()) out.push_back(c->MovieID);
        return out;
    }
    // The dropdown is shown by moving it under another parent, so its parent is tested here and
    // not an active flag.
    bool FilterShown() { return courses().FilterRoot->parent() == courses().obj_Show_DropFilter.get(); }
};

// The season is remembered by its title. "Módulo 2" is found at position 1, while no preference
// and the unknown title "Final" both fall back to 0.
TEST(CoursePage, FillsTheCourseAndFallsBackToTheFirstSeason) {
    struct Case {
        const char* remembered;   // null: no preference
        int season;
    };
    for (const Case& c : {Case{nullptr, 0}, Case{"Módulo 2", 1}, Case{"Final", 0}}) {
        SCOPED_TRACE(c.remembered ? c.remembered : "(none)");
        CourseWorld w;
        // Written before the page is filled, because that is when the remembered title is looked
        // up.
        if (c.remembered) w.app.prefs().SetString("Custom_Courses", c.remembered);
        w.courses().Populate_ScreenCourses("robotica");
        AllCourses& page = w.courses();
        EXPECT_EQ(page.titleCourse->Text(), "Curso robotica");
        EXPECT_EQ(page.descriptionCourse->Text(), "Sobre robotica");
        // Equal titles stay as separate options, so an option's position matches its season's
        // position.
        EXPECT_THAT(page.courses_Items->Options(), ElementsAre("Módulo 1", "Módulo 2", "Módulo 1"));
        EXPECT_EQ(page.courses_Items->Value(), c.season);
        // Counts what is really under the content, so cards left from an earlier fill would be
        // noticed as well as missing ones.
        EXPECT_EQ(page.Content_Courses->childCount(), AllCourses::kFixedCourseChildren + w.CourseCards().size());
    }
}

// For an unknown id the dropdown, the filter and the cards are cleared, but the title and
// description of the last course remain.
TEST(CoursePage, AnUnknownCourseKeepsThePreviousTextsAndShowsNoCards) {
    CourseWorld w;
    w.courses().Populate_ScreenCourses("robotica");
    w.app.Advance(0.6);
    EXPECT_TRUE(QFileInfo::exists(w.app.Screenshot("course_page")));
    w.courses().Populate_ScreenCourses("astronomia");
    EXPECT_EQ(w.courses().titleCourse->Text(), "Curso robotica");
    EXPECT_THAT(w.courses().courses_Items->Options(), IsEmpty());
    EXPECT_THAT(w.CourseCards(), IsEmpty());
    EXPECT_FALSE(w.FilterShown());
}

// The preference holds a title and no course id, so a choice made in one course carries over to
// any other course with a season of that name.
TEST(CoursePage, ASeasonChosenInOneCourseIsShownFirstInAnotherWithTheSameTitle) {
    CourseWorld w;
    w.courses().Populate_ScreenCourses("robotica");
    // SetValue, unlike SetValueWithoutNotify, runs the listeners, and they store the choice.
    w.courses().courses_Items->SetValue(1);
    EXPECT_EQ(w.app.prefs().GetString("Custom_Courses"), "Módulo 2");
    w.courses().Populate_ScreenCourses("xadrez");
    EXPECT_EQ(w.courses().courses_Items->Value(), 1);
    EXPECT_THAT(w.Shown(), ElementsAre("k2"));
}

// A video is shown if its filter equals the chosen one or if it has none, where both a blank and
// an empty text count as none. For "Básico" that hides only v3; for "Avançado" it hides v1 and v5.
TEST(CoursePage, TheFilterShowsItsVideosAndThoseWithoutAFilterValue) {
    CourseWorld w;
    w.courses().Populate_ScreenCourses("robotica");
    AllCourses& page = w.courses();
    EXPECT_THAT(page.courses_Filter->Options(), ElementsAre("Básico", "Avançado")) << "first seen first";
    EXPECT_TRUE(page.hasFilter);
    EXPECT_TRUE(w.FilterShown());
    EXPECT_THAT(w.Shown(), ElementsAre("v1", "v2", "v4", "v5")) << "an empty filter counts as none";
    // The number in the title counts the cards shown, not the season's videos: v4 is fourth in its
    // season but third on the page.
    EXPECT_EQ(w.CourseCards()[2]->txtTitle->Text(), "3. Vídeo v4");

    page.courses_Filter->SetValue(1);
    EXPECT_THAT(w.Shown(), ElementsAre("v2", "v3", "v4"));
    // The key ends in the season's position, here 0, so each season can remember its own filter.
    EXPECT_EQ(w.app.prefs().GetString("Custom_CoursesFilter_0"), "Avançado");
    EXPECT_FALSE(w.app.prefs().HasKey("Custom_CoursesFilter_1")) << "stored under its season's position only";

    // The playlist of a card follows the same rule.
    w.CourseCards()[0]->WatchCourse_Video();
    std::vector<std::string> playlist;
    for (const auto& v : w.video().listVideosCourses) playlist.push_back(v->movieid.Str());
    EXPECT_THAT(playlist, ElementsAre("v2", "v3", "v4"));

    // No video of the second season has a filter value, so the dropdown loses its options, is
    // hidden, and all videos show.
    page.courses_Items->SetValue(1);
    EXPECT_THAT(page.courses_Filter->Options(), IsEmpty());
    EXPECT_FALSE(w.FilterShown());
    EXPECT_THAT(w.Shown(), ElementsAre("w1", "w2"));

    // Returning to the first season restores "Avançado" and not the first option, which shows that
    // the stored choice survived the visit to a season without filters.
    page.courses_Items->SetValue(0);
    EXPECT_EQ(page.courses_Filter->OptionText(page.courses_Filter->Value()), "Avançado") << "remembered";
}

// Options 0 and 2 read the same, so a lookup by title would show the cards of t1. Choosing 2 must
// lead to t3.
TEST(CoursePage, SeasonsWithTheSameTitleAreToldApartByPosition) {
    CourseWorld w;
    w.courses().Populate_ScreenCourses("robotica");
    w.courses().courses_Items->SetValue(2);
    EXPECT_THAT(w.Shown(), ElementsAre("z1"));
    EXPECT_EQ(w.CourseCards()[0]->SeasonID, "t3");
}

// Progress and notes are stored for several users in the same lists, so each lookup has to match
// the user as well as the course, season and video. The user here is u-ana.
TEST(CoursePage, CardsShowTheUsersOwnProgressAndNotes) {
    CourseWorld w;
    AllCourses& page = w.courses();
    // Course and season are the same for all records; only the video, the user and the watched
    // time vary, so a mismatch in the results comes from one of these.
    const auto record = [](const char* movie, const char* user, const char* watched) {
        auto r = std::make_shared<Getdata_db::MovieSeasonClassUser>();
        r->courseid = "robotica";
        r->seasonid = "t1";
        r->movieid = movie;
        r->userid = user;
        r->videowatched = watched;
        r->videostatus = "watching";
        return r;
    };
    const auto note = [](const char* movie, const char* user, const char* id, const char* text) {
        auto n = std::make_shared<Getdata_db::Notes_Courses>();
        n->courseid = "robotica";
        n->seasonid = "t1";
        n->movieid = movie;
        n->userid = user;
        n->noteid = id;
        n->message = text;
        return n;
    };
    // The lists must be filled before Populate_ScreenCourses, because the cards take their
    // progress and notes while they are built.
    page.allcourseUser.movieseasonclassuserList =
        List<Getdata_db::MovieSeasonClassUser>{record("v1", "u-ana", "00:15"), record("v2", "u-joao", "00:45")};
    page.allcourseUser.movieseasonclassusernoteList = List<Getdata_db::Notes_Courses>{
        note("v1", "u-ana", "00:00:20", "segundo"), note("v1", "u-joao", "00:00:05", "de outro"),
        note("v1", "u-ana", "00:00:10", "primeiro")};
    page.Populate_ScreenCourses("robotica");

    const auto cards = w.CourseCards();
    // 15 of 60 seconds gives 0.25. Had the record of u-joao been used, the second card would show
    // 0.75.
    EXPECT_FLOAT_EQ(cards[0]->timeClassSlider->Value(), 0.25f);
    EXPECT_FLOAT_EQ(cards[1]->timeClassSlider->Value(), 0.f) << "another user's record";
    EXPECT_TRUE(cards[0]->hasTaskNote);
    EXPECT_FALSE(cards[1]->hasTaskNote);
    EXPECT_EQ(cards[0]->CourseID, "robotica");
    EXPECT_EQ(cards[0]->SeasonID, "t1");

    cards[0]->WatchCourse_Video();
    EXPECT_TRUE(w.notes().isCourses);
    EXPECT_FALSE(w.notes().isClasses);
    // Of the three notes for v1 the one by u-joao is left out. The other two keep the order of the
    // list, so 20 seconds comes before 10; they are not sorted by time.
    EXPECT_THAT(w.NoteTimes(), ElementsAre("00:00:20", "00:00:10")) << "one card per note, in list order";
    EXPECT_EQ(w.NoteCards()[1]->label_showMessage->Text(), "primeiro");
}

TEST(CoursePage, ACourseCardOpensThePageForItsCourse) {
    CourseWorld w;
    w.sc().NavigateToPage(w.sc().actives_Pages.Page_Home_Courses);
    // The card is made under the home page and given nothing but a CourseID, so the id alone must
    // be enough to fill and open the course page.
    Object* card = MakeCourseCard(*w.sc().actives_Pages.Page_Home_Courses->gameObject());
    CourseCard* c = card->GetComponent<CourseCard>();
    c->CourseID = "xadrez";
    c->Infos_Course();
    EXPECT_EQ(w.courses().CourseID_Text, "xadrez");
    EXPECT_THAT(w.Shown(), ElementsAre("k1"));
    EXPECT_TRUE(w.sc().actives_Pages.Page_Infos_Courses->Shown());
}

// The progress the video page keeps for a course video comes back onto the page's cards.
TEST(CoursePage, TheVideoPagesProgressRebuildsTheCards) {
    CourseWorld w;
    w.courses().Populate_ScreenCourses("xadrez");
    // Starts the video through the card's button, so the whole path from click to playback is
    // covered.
    w.CourseCards()[0]->bnt_Class->Click();
    w.app.Advance(0.5);
    // Jumps to the middle so that a few seconds of play give a clear value: 30 seconds plus about
    // 6 of play is 36, and 36 / 60 = 0.6. The tolerance of 0.05 allows 3 seconds either way for
    // timing.
    w.player().SeekMs(30000);
    w.app.Advance(5.5);
    w.sc().NavigateToPage(w.sc().actives_Pages.Page_Infos_Courses);
    // Leaves time for the progress to be read back and for the cards to be built again after the
    // page change.
    w.app.Advance(1.5);
    // The cards are fetched anew here, since the one clicked above may have been replaced. A count
    // of one also shows that the rebuild did not add a second card beside the old one.
    ASSERT_EQ(w.CourseCards().size(), 1u);
    EXPECT_NEAR(w.CourseCards()[0]->timeClassSlider->Value(), 0.6f, 0.05f) << "36 of 60 seconds";
}

}  // namespace
