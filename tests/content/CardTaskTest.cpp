// The video card: its size, the watched slider, the launch with its playlist, and the local
// progress copy the video page keeps in the catalogue.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "VideoKit.h"
#include "content/AllCourses.h"
#include "platform/services/SaveFileRecords.h"
#include "support/IdleWatch.h"

using namespace videotest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Keeps the list's order and duplicates, so ElementsAre on the result checks the playlist's
// sequence and not just its contents.
std::vector<std::string> MovieIds(const List<Getdata_db::CoursesSeasonMovies>& list) {
    std::vector<std::string> out;
    for (const auto& m : list) out.push_back(m->movieid.Str());
    return out;
}
// Does for class videos what the function above does for course videos; the two record types name
// their id differently.
std::vector<std::string> ClassIds(const List<Getdata_db::SchoolLevelSubjectSeasonClasses>& list) {
    std::vector<std::string> out;
    for (const auto& c : list) out.push_back(c->classid.Str());
    return out;
}

// The card is as tall as its content at its width: a task adds its button, a task text its
// lines, and an empty task text no blank line.
TEST(Card_Task, FitsItsContentAndIsTallerWithATaskAndItsText) {
    struct Case {
        bool task;
        const char* taskText;
    };
    VideoWorld w;
    // Collected over the cases in order of growing content, for the comparison after the loop.
    std::vector<int> heights;
    for (const Case& k : {Case{false, ""}, Case{true, ""},
                          Case{true, "Responda às três perguntas sobre o vídeo."}}) {
        SCOPED_TRACE(k.taskText);
        // Each case uses a new card, so a height or a hidden panel left over from the previous
        // case cannot influence it.
        Card_Task& c = w.CourseCard("m1");
        c.HasTask = k.task;
        c.descriptionTask->SetText(k.taskText);
        c.UpdateSize_Element();
        // Showing the panel and setting the text only request a new layout, so some frames have to
        // pass before the sizes are read.
        w.app.RunFrames(3);
        QWidget* card = c.gameObject()->widget();
        EXPECT_EQ(c.PanelTask->activeSelf(), k.task);
        // The text counts as present when its first character is not the terminator, so an empty
        // string expects a hidden label even if the task panel is shown.
        EXPECT_EQ(c.descriptionTask->isVisibleTo(card), k.task && *k.taskText);
        EXPECT_EQ(card->height(), card->layout()->totalHeightForWidth(card->width()));
        // The lowest button depends on the case: the task button if there is a task, otherwise the
        // class button.
        QWidget* last = k.task ? static_cast<QWidget*>(c.bnt_Task) : static_cast<QWidget*>(c.bnt_Class);
        // The button's bottom edge is converted into the card's coordinates, and at most 10 pixels
        // may remain below it. This catches a card that reserves room for a hidden panel.
        EXPECT_LE(card->height() - (last->mapTo(card, QPoint()).y() + last->height()), 10) << "nothing empty below";
        heights.push_back(card->height());
        // Removed before the next case so that the cards do not pile up in the list.
        w.app.engine().Destroy(c.gameObject());
    }
    EXPECT_LT(heights[0], heights[1]);
    EXPECT_LT(heights[1], heights[2]);
}

// A card on screen whose content did not change does no work: no layout request, no queued
// refit. A change of its text refits it once, and then it is quiet again.
TEST(Card_Task, SettlesOnScreenAndRefitsOnceAfterAChange) {
    VideoWorld w;
    Card_Task& c = w.CourseCard("m1");
    c.txtDescription->SetText("Uma linha.");
    c.UpdateSize_Element();
    // The first fitting has to be over before the watch begins, or its layout work would count as
    // restlessness.
    w.app.Advance(1.0);
    QWidget* card = c.gameObject()->widget();
    ASSERT_TRUE(card->isVisible());
    {
        // The inner block limits this watch to the quiet second, so the refit caused by the text
        // change below is not part of its total.
        IdleWatch watch;
        w.app.Advance(1.0);
        EXPECT_EQ(watch.total(), 0) << watch.Busiest();
    }
    const int before = card->height();
    c.txtDescription->SetText("Uma descrição bem mais longa, que ocupa várias linhas do cartão quando ele é estreito "
                              "como o de um telefone, e por isso pede mais altura.");
    w.app.Advance(1.0);  // the refit, and the list's resize half a second later
    EXPECT_GT(card->height(), before);
    EXPECT_EQ(card->height(), card->layout()->totalHeightForWidth(card->width()));
    // A second watch starts only after the refit and the list's resize are done. It would catch a
    // refit that keeps triggering itself.
    IdleWatch watch;
    w.app.Advance(1.0);
    EXPECT_EQ(watch.total(), 0) << watch.Busiest();
}

TEST(Card_Task, WatchedTimeFillsTheSliderAndABlankLeavesIt) {
    struct Case {
        const char* watched;
        const char* status;
        float slider;
        bool full;
    };
    // The expected values follow from a card of 60 seconds: 30 / 60 = 0.5 and 15 / 60 = 0.25.
    VideoWorld w;
    for (const Case& c : {Case{"00:30", "watching", 0.5f, false}, Case{"00:15", "completed", 0.25f, true},
                          Case{" ", "completed", 0.f, false}, Case{"", "completed", 0.f, false}}) {
        SCOPED_TRACE(c.watched);
        Card_Task& card = w.CourseCard("m1");
        // Sets a known start value, so a blank time that leaves the slider alone reads as 0.
        card.timeClassSlider->SetValueWithoutNotify(0);
        card.GetWatchedTime(c.watched, c.status);
        EXPECT_FLOAT_EQ(card.timeClassSlider->Value(), c.slider);
        // The flag follows the status and not the time: 15 seconds with "completed" is full at a
        // slider of 0.25. With a blank time the status is not taken over at all.
        EXPECT_EQ(card.videoWatchedFull, c.full);
    }
}

TEST(Card_Task, ACompletedVideoKeepsItsSliderFull) {
    VideoWorld w;
    Card_Task& c = w.CourseCard("m1", "00:15", "completed");
    w.app.RunFrames(1);
    // The watched time alone would give a quarter, so the completed status has to override it.
    EXPECT_EQ(c.timeClassSlider->Value(), 1.f);
    // Moves the slider without telling its listeners, so only the card's work in the next frame
    // can bring it back to full.
    c.timeClassSlider->SetValueWithoutNotify(0.3f);
    w.app.RunFrames(1);
    EXPECT_EQ(c.timeClassSlider->Value(), 1.f);
}

TEST(Card_Task, ZeroDurationLeavesTheSliderEmpty) {
    VideoWorld w;
    Card_Task& c = w.CourseCard("m1");
    // The share is the watched time divided by the duration, so zero needs a guard: 30 / 0 would
    // be infinite.
    c.durationVideo = 0;
    c.GetWatchedTime(Text("00:30"), Text("watching"));
    EXPECT_EQ(c.valueSliderWatched, 0.f);
}

TEST(Card_Task, LaunchFillsTheVideoPageAndPushesTheWayBack) {
    VideoWorld w;
    // The 20 seconds watched so far come back below as a start position of 20000 milliseconds.
    Card_Task& c = w.CourseCard("m7", "00:20");
    c.WatchCourse_Video();
    PlayerVideo& p = w.page();
    EXPECT_THAT(w.Shown(), ElementsAre("Page_Video"));
    // The page from which the video was launched is pushed, so a back step can return to it.
    EXPECT_THAT(w.back().BackToPage, ElementsAre(w.pages().Page_Infos_Courses));
    EXPECT_TRUE(p.isCourses);
    EXPECT_FALSE(p.isClasses);
    EXPECT_EQ(p.CourseID, "c1");
    EXPECT_EQ(p.SeasonID, "s1");
    EXPECT_EQ(p.MovieID, "m7");
    EXPECT_EQ(p.startVideoTimeMS, 20000.f);
    EXPECT_EQ(p.txtTitleCourseMovie->Text(), "1. Vídeo m7");
    EXPECT_EQ(p.playerVideo->GetLink(), kUrl);
    // The seek to the start position is still pending at this point, not carried out during the
    // launch.
    EXPECT_TRUE(p.IsInvoking(&PlayerVideo::WaitSliderSeek));
    // The whole list is compared, so opening the same link twice would fail as well.
    EXPECT_EQ(w.player().opens, std::vector<std::string>{kUrl});
    EXPECT_FALSE(w.layout().fullscreen);
    EXPECT_EQ(w.layout().gameObject()->parent(), w.layout().Screen16x9.get());

    Card_Task& k = w.ClassCard("a3");
    // The launch pushes whichever page is current, so the test moves to the class page first to
    // get a different way back.
    w.sc().NavigateToPage(w.pages().Page_Recorded_Classes);
    k.WatchCourse_Video();
    // Only the last entry is checked, as the one from the course launch is still below it.
    EXPECT_EQ(w.back().BackToPage.back(), w.pages().Page_Recorded_Classes);
    EXPECT_TRUE(w.page().isClasses);
    EXPECT_EQ(w.page().ClassID, "a3");
    EXPECT_EQ(w.page().LevelID, "3Ano");
    EXPECT_EQ(w.page().SubjectID, "mat");
}

TEST(Card_Task, CoursePlaylistTakesTheSeasonsShownVideosFromTheLaunchedOne) {
    List<Getdata_db::CoursesSeasons> seasons = List<Getdata_db::CoursesSeasons>::Empty();
    auto s1 = std::make_shared<Getdata_db::CoursesSeasons>();
    // Videos without a level are shown at any chosen level; m2 and m4 carry one and are shown only
    // when it is chosen.
    s1->courseseasonmovies = {Movie("c1", "s1", "m1"), Movie("c1", "s1", "m2", "Básico"), Movie("c1", "s1", "m3"),
                              Movie("c1", "s1", "m4", "Avançado"), Movie("c1", "s1", "m5")};
    auto s2 = std::make_shared<Getdata_db::CoursesSeasons>();
    // Each of these differs from the launched video's course or season in one id, so matching on
    // only one of the two would let one of them in.
    s2->courseseasonmovies = {Movie("c1", "s2", "m6"), Movie("c9", "s1", "m7")};
    seasons.push_back(s1);
    seasons.push_back(s2);

    CoursePlaylist basic = BuildCoursePlaylist(seasons, std::string("Básico"), "c1", "s1", "m2");
    EXPECT_THAT(MovieIds(basic.videos), ElementsAre("m2", "m3", "m5"));
    // The index counts within all shown videos, m1, m2, m3 and m5, whereas the returned list
    // already starts at m2. It is therefore not a position in that returned list.
    EXPECT_EQ(basic.index, 1);
    EXPECT_EQ(basic.videos[0], s1->courseseasonmovies[1]) << "the season's own records";

    // Without a chosen level, the videos that carry one are left out.
    CoursePlaylist none = BuildCoursePlaylist(seasons, std::nullopt, "c1", "s1", "m1");
    EXPECT_THAT(MovieIds(none.videos), ElementsAre("m1", "m3", "m5"));
    EXPECT_EQ(none.index, 0);

    CoursePlaylist hidden = BuildCoursePlaylist(seasons, std::string("Básico"), "c1", "s1", "m4");
    EXPECT_THAT(hidden.videos, IsEmpty());
    // When the launched video itself is not shown, there is no place to start from: the list is
    // empty and the index is -1.
    EXPECT_EQ(hidden.index, -1);
}

TEST(Card_Task, ClassPlaylistOfTheThirdOfFive) {
    auto season = std::make_shared<Getdata_db::SchoolLevelSubjectSeasons>();
    // b1 belongs to another season id and stands between a3 and a4, so the result must skip it and
    // go on instead of ending there.
    season->schoollevelsubjectseasonclasses = {Class("3Ano", "mat", "t1", "a1"), Class("3Ano", "mat", "t1", "a2"),
                                               Class("3Ano", "mat", "t1", "a3"), Class("3Ano", "mat", "t2", "b1"),
                                               Class("3Ano", "mat", "t1", "a4"), Class("3Ano", "mat", "t1", "a5")};
    auto other = std::make_shared<Getdata_db::SchoolLevelSubjectSeasons>();
    other->schoollevelsubjectseasonclasses = {Class("3Ano", "por", "t1", "p1"), Class("4Ano", "mat", "t1", "q1")};
    auto subject = std::make_shared<Getdata_db::SchoolLevelSubjects>();
    subject->schoollevelsubjectseasons = {season, other};
    List<Getdata_db::SchoolLevelSubjects> subjects = {subject};

    ClassPlaylist p = BuildClassPlaylist(subjects, "t1", "mat", "3Ano", "a3");
    EXPECT_THAT(ClassIds(p.videos), ElementsAre("a3", "a4", "a5"));
    // a3 follows a1 and a2, hence 2, counted among the matching classes only.
    EXPECT_EQ(p.index, 2);
}

TEST(Card_Task, CourseLaunchTakesItsPlaylistFromTheOpenCourse) {
    VideoWorld w;
    AllCourses& catalogue = *w.app.Find<AllCourses>(true);
    auto season = std::make_shared<Getdata_db::CoursesSeasons>();
    season->courseseasonmovies = {Movie("c1", "s1", "m1"), Movie("c1", "s1", "m2"), Movie("c1", "s1", "m3")};
    // The playlist is built from the seasons of the open course, so they have to be set before the
    // launch.
    catalogue.coursesSeasons = {season};
    w.CourseCard("m2").WatchCourse_Video();
    EXPECT_THAT(MovieIds(w.page().listVideosCourses), ElementsAre("m2", "m3"));
    EXPECT_EQ(w.page().currentVideoInList, 1);
    EXPECT_EQ(w.page().currentVideoWatching, 1);
}

TEST(Card_Task, ProgressIsCopiedLocallyAtOnceReadBackAndRecomputedOnClose) {
    VideoWorld w;
    AllCourses& catalogue = *w.app.Find<AllCourses>(true);
    // A course with one season of two videos.
    auto course = std::make_shared<Getdata_db::AllCourses>();
    course->courseid = "c1";
    auto season = std::make_shared<Getdata_db::CoursesSeasons>();
    season->courseid = "c1";
    season->seasonid = "s1";
    season->courseseasonmovies = {Movie("c1", "s1", "m1"), Movie("c1", "s1", "m2")};
    course->courseseasons = {season};
    catalogue.allcourse = {course};
    catalogue.allcourseUser = AllCourses::EmptyUserRecord();

    // Set before the launch, because the player takes its duration from here when the video is
    // opened.
    w.app.video().Defaults().durationMs = 8000;
    w.CourseCard("m1").WatchCourse_Video();
    // 7.8 of 8 seconds is 97.5 percent, while the 95 percent mark lies at 7.6 seconds.
    w.app.Advance(7.8);   // past 95 %
    ASSERT_EQ(catalogue.allcourseUser.movieseasonclassuserList.size(), 1u);
    const auto record = catalogue.allcourseUser.movieseasonclassuserList[0];
    EXPECT_EQ(record->movieid, "m1");
    EXPECT_EQ(record->userid, "u-1");
    EXPECT_EQ(record->videostatus, "completed");
    Getdata_db::AllCourseslUser stored;
    // Read straight from the save file, to show that the copy was stored and not only kept in
    // memory.
    ASSERT_TRUE(LoadRecord(w.app.saveFile(), "AllCourseUsrNtV", stored));
    ASSERT_EQ(stored.movieseasonclassuserList.size(), 1u);
    EXPECT_EQ(stored.movieseasonclassuserList[0]->videostatus, "completed");

    w.app.Advance(1.1);   // the read-back a second later
    // Fetched through the list again, since a list read back may hold other objects than the
    // record kept above.
    EXPECT_EQ(catalogue.allcourseUser.movieseasonclassuserList[0]->videostatus, "completed");

    w.Leave();
    w.app.Advance(0.1);
    // The totals are checked only after leaving the page, which is when they are recomputed: one
    // completed video of two gives 0.5.
    EXPECT_EQ(course->watchedVideos, 1);
    EXPECT_FLOAT_EQ(course->progressSeason, 0.5f);
    List<Getdata_db::AllCourses> saved;
    ASSERT_TRUE(LoadList(w.app.saveFile(), "AllCourses", saved));
    EXPECT_EQ(saved[0]->watchedVideos, 1);
}

}  // namespace
