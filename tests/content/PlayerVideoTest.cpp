// The video page on the fake player and virtual time: resume, the 95 % rule, the posts on close
// with their bodies, the playlist advance, the close when the page is hidden.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include <QFileInfo>

#include "VideoKit.h"
#include "content/AllCourses.h"
#include "content/GetSubjectUser.h"
#include "content/Get_Notes.h"
#include "content/VideoTime.h"
#include "platform/services/SaveFileRecords.h"
#include "support/CapturingLog.h"

using namespace videotest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Matches exact milliseconds, so a stored "00:30" must arrive as a seek to 30000; a seek one
// millisecond off would not be counted.
int Count(const std::vector<int64_t>& seeks, int64_t value) {
    return static_cast<int>(std::count(seeks.begin(), seeks.end(), value));
}

// The one second of open delay leaves room for a drag before the first frame. The stored position
// must still win, because the page sends its resume seek after loading, and it must do so a single
// time in each opening.
TEST(PlayerVideo, ResumesAtTheStoredPositionOncePerOpeningOverridingAnEarlierDrag) {
    VideoWorld w;
    w.app.video().Defaults().openDelay = 1.0;   // the user drags while it loads
    w.CourseCard("m1", "00:30").WatchCourse_Video();
    w.app.Advance(0.3);
    // On the default 60 s video this drag asks for 6 s, a value far from 30000, so the counts
    // below cannot mistake the drag for the resume.
    w.DragSeekTo(0.1f);
    w.app.Advance(1.5);
    FakeStreamingPlayer& p = w.player();
    ASSERT_TRUE(p.IsPlaying());
    EXPECT_EQ(Count(p.seeks, 30000), 1);
    EXPECT_EQ(p.seeks.back(), 30000) << "the resume seek comes after the drag";
    EXPECT_GE(p.PositionMs(), 30000);

    // Paused and played again in the same opening: no second resume.
    w.page().TogglePlayPauseVideo(0);
    w.app.Advance(0.2);
    // The first toggle paused a video already past its resume point and this one plays it again. A
    // resume tied to every start of playback, instead of to the opening, would throw the user back
    // to 30 s here.
    w.page().TogglePlayPauseVideo(0);
    w.app.Advance(1.0);
    EXPECT_EQ(Count(p.seeks, 30000), 1);

    // A new opening resumes again.
    w.Leave();
    w.app.Advance(0.1);
    w.CourseCard("m1", "00:30").WatchCourse_Video();
    w.app.Advance(1.5);
    // The fake keeps its seek list across openings and p still refers to the same player, so the
    // count is cumulative: one resume from the first opening plus one from this one.
    EXPECT_EQ(Count(p.seeks, 30000), 2);
}

TEST(PlayerVideo, FirstFrameStartsPlaybackAndHidesTheButtons) {
    VideoWorld w;
    // The buttons are switched on by hand first. Without that, the check that they are hidden
    // could pass just because they had never been shown.
    w.layout().Buttons_Video->SetActive(true);
    w.CourseCard("m1").WatchCourse_Video();
    w.app.Advance(0.1);
    EXPECT_TRUE(w.page().Playing);
    EXPECT_TRUE(w.page().LoadedOnStart);
    EXPECT_TRUE(w.player().IsPlaying());
    EXPECT_FALSE(w.layout().Buttons_Video->activeSelf());
    EXPECT_THAT(w.Shown(), ElementsAre("Page_Video"));
}

// When the seek slider reaches 95 % (before or after the 5 s arm), against the stored position.
struct NinetyFiveCase {
    // Becomes the test's name suffix through the generator lambda, so it has to be unique in the
    // table and made of characters that gtest accepts in a name.
    const char* name;
    double dragAt;          // seconds after the launch
    bool pauseFirst;        // the user pauses before the drag
    // A single blank means nothing is stored, which converts to 0 ms, so any later position counts
    // as past it.
    std::string stored;     // the stored position
    std::string status;     // the stored status
    int posts;              // "completed" posts in the whole opening, close included
    // For the rows that expect no post, this is just the moment at which the absence is checked.
    double postedBy;        // seconds after the launch by which it has posted
};

class NinetyFive : public ::testing::TestWithParam<NinetyFiveCase> {};

// The video is 600 s long, so the 95 % mark lies at 570 s and the drag to 0.96 lands at 576 s,
// which is 9:36. The rows then differ only in whether the arm has run and in what is stored: 576 s
// is past a blank but not past 9:50 (590 s).
TEST_P(NinetyFive, PostsCompletedOnceUnderTheRules) {
    const NinetyFiveCase& c = GetParam();
    VideoWorld w(600000);
    CapturingLog log;
    w.CourseCard("m1", c.stored, c.status).WatchCourse_Video();
    w.app.Advance(c.dragAt);
    // The toggle acts as a pause only because the video is already playing by now. Staying paused
    // holds the position at 576 s, so playback cannot carry it towards the stored 590 s while the
    // test waits for the arm.
    if (c.pauseFirst) w.page().TogglePlayPauseVideo(0);
    w.DragSeekTo(0.96f);
    w.app.Advance(0.05);
    if (c.dragAt < 5) {
        EXPECT_THAT(w.CoursePosts(), IsEmpty()) << "nothing before the arm";
    }
    // Together with the 0.05 s above, this stops the clock 0.05 s after postedBy. In the first row
    // that is 1.0 + 0.05 + 4.2 = 5.25 s, just past the 5 s arm.
    w.app.Advance(c.postedBy - c.dragAt);
    const auto posts = w.CoursePosts();
    // Has to be an assertion that ends the test, because posts[0] is read next and would be out of
    // range if nothing had been sent.
    ASSERT_EQ(static_cast<int>(posts.size()), c.posts) << log.Joined();
    if (c.posts > 0) {
        EXPECT_EQ(Progress(posts[0].body).videostatus, "completed");
        EXPECT_TRUE(w.page().videoWatchedFull);
    }
    // Closing runs the page's own progress post, which is a second way to send the same result.
    // After a "completed" post, or when the position is not past the stored one, it has to add
    // nothing.
    w.Leave();
    w.app.Advance(0.1);
    EXPECT_EQ(static_cast<int>(w.CoursePosts().size()), c.posts) << "the close posts nothing more";
    if (c.posts == 0) {
        // Both rows without a post have to leave this reason in the log, the row already stored as
        // completed included.
        EXPECT_TRUE(log.Contains(PlayerVideo::kNotPastStored));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, NinetyFive,
    ::testing::Values(NinetyFiveCase{"BeforeTheArm", 1.0, false, " ", " ", 1, 5.2},
                      NinetyFiveCase{"AfterTheArm", 6.0, false, " ", " ", 1, 6.2},
                      // Resumed at 9:50 and dragged back to 9:36 while paused.
                      NinetyFiveCase{"NotPastTheStoredPosition", 1.0, true, "09:50", " ", 0, 5.5},
                      NinetyFiveCase{"AlreadyComplete", 6.0, false, "02:00", "completed", 0, 6.5}),
    [](const auto& info) { return std::string(info.param.name); });

// Brackets the 5 s arm closely: 1.0 + 3.9 = 4.9 s finds nothing posted, and 0.2 s more, at 5.1 s,
// finds the arm set and one post. The drag itself is not repeated, so the page has to look at the
// slider again once it is armed.
TEST(PlayerVideo, BeforeTheArmThePostWaitsForTheFirstFrameAfterIt) {
    VideoWorld w(600000);
    w.CourseCard("m1").WatchCourse_Video();
    w.app.Advance(1.0);
    w.DragSeekTo(0.96f);
    w.app.Advance(3.9);   // 4.9 s after the launch
    EXPECT_THAT(w.CoursePosts(), IsEmpty());
    EXPECT_FALSE(w.page().canStartSeek);
    w.app.Advance(0.2);
    EXPECT_TRUE(w.page().canStartSeek);
    EXPECT_EQ(w.CoursePosts().size(), 1u);
}

TEST(PlayerVideo, ACompletedVideoPlaysFromItsStartNeverPostsAndIsAtItsEndAtOnce) {
    VideoWorld w;
    w.CourseCard("m1", "00:40", "completed").WatchCourse_Video();
    // Checked before any time passes: the launch itself drops the stored 40 s and marks the video
    // as fully watched, without waiting for a frame.
    EXPECT_EQ(w.page().startVideoTimeMS, 0.f);
    EXPECT_TRUE(w.page().videoWatchedFull);
    w.app.Advance(0.1);
    EXPECT_TRUE(w.page().endOfVideo);
    // Runs past the 5 s arm, so the missing post comes from the completed status and not from an
    // arm that has yet to run.
    w.app.Advance(8);
    EXPECT_THAT(w.player().seeks, IsEmpty());
    w.Leave();
    w.app.Advance(0.1);
    EXPECT_THAT(w.CoursePosts(), IsEmpty());
}

TEST(PlayerVideo, CloseAfterTheStoredPositionPostsWatchingWithTheCourseBody) {
    VideoWorld w;
    w.CourseCard("m1", "00:10").WatchCourse_Video();
    w.app.Advance(12.0);   // resumed at 10 s, now near 22 s
    // The position must stop moving before it is read. If the video went on playing, the close
    // would send a later time than the one the expected body is built from.
    w.page().TogglePlayPauseVideo(0);   // paused at a known position
    const int64_t at = w.player().PositionMs();
    w.app.Advance(0.1);
    w.Leave();
    w.app.Advance(0.1);
    const auto posts = w.CoursePosts();
    ASSERT_EQ(posts.size(), 1u);
    // Compares the whole text, so the field order and the blank exercisestatus are part of what is
    // checked; reading the JSON back would let a changed order or an extra field through.
    EXPECT_EQ(posts[0].body, R"({"courseid":"c1","seasonid":"s1","movieid":"m1","userid":"u-1","videostatus":"watching",)"
                             R"("videowatched":")" + VideoTimeText(static_cast<double>(at)) +
                                 R"(","exercisestatus":" "})");
    EXPECT_EQ(posts[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(posts[0].Header("Accept"), "application/json");
}

TEST(PlayerVideo, CloseBeforeTheStoredPositionPostsNothingAndSaysSo) {
    VideoWorld w;
    CapturingLog log;
    // With a load of 1 s and a close after 0.5 s, the resume seek has not happened and the
    // position is still 0. Posting it would overwrite the stored 30 s with less progress.
    w.app.video().Defaults().openDelay = 1.0;
    w.CourseCard("m1", "00:30").WatchCourse_Video();
    w.app.Advance(0.5);   // still loading: no resume, the position is 0
    w.Leave();
    w.app.Advance(0.1);
    EXPECT_THAT(w.CoursePosts(), IsEmpty());
    EXPECT_TRUE(log.Contains("Video ja foi assistido mais do que o momento atual, nao foi salvo o tempo atual"));
}

TEST(PlayerVideo, ClassPostCarriesTheSchoolFieldsAndTheCustomLevel) {
    for (const bool custom : {false, true}) {
        SCOPED_TRACE(custom ? "custom level" : "level");
        // A new world for each pass keeps the posts and the preference of one pass out of the
        // other, so one post is expected both times.
        VideoWorld w;
        if (custom) w.app.prefs().SetString("Custom_LevelID", "5Ano");
        w.ClassCard("a7").WatchCourse_Video();
        w.app.Advance(3.0);
        w.page().TogglePlayPauseVideo(0);
        const std::string at = VideoTimeText(static_cast<double>(w.player().PositionMs()));
        w.Leave();
        w.app.Advance(0.1);
        const auto posts = w.ClassPosts();
        ASSERT_EQ(posts.size(), 1u);
        // The preference replaces the level in levelid alone: "1EM" from the card becomes "5Ano",
        // and the other fields stay the same in both passes.
        EXPECT_EQ(posts[0].body, std::string(R"({"classid":"a7","seasonid":"s1","levelid":")") +
                                     (custom ? "5Ano" : "1EM") +
                                     R"(","subjectid":"mat","schoolid":"aurora","userid":"u-1",)"
                                     R"("videostatus":"watching","videowatched":")" + at +
                                     R"(","exercisestatus":" "})");
        // A class video must go to the class path only; a post on the course path would record
        // progress under the wrong kind.
        EXPECT_THAT(w.CoursePosts(), IsEmpty());
    }
}

// A retry that rebuilt its body from the page's current fields would send m2's data in the name of
// m1. The m1 post is made to fail four times so that its retries are still running while m2 is
// opened, closed and posted.
TEST(PlayerVideo, ARetrySendsItsOwnBodyEvenAfterAnotherVideoPosted) {
    VideoWorld w;
    // The condition applies the scripted failures to bodies that hold the quoted id "m1", so the
    // post for m2 does not use up any of them.
    w.app.http().OnPost(PlayerVideo::kCoursesPath)
        .When([](const FakeHttp::Request& r) { return r.body.find("\"m1\"") != std::string::npos; })
        .Reply(FakeHttp::Fail())
        .Reply(FakeHttp::Fail())
        .Reply(FakeHttp::Fail())
        .Reply(FakeHttp::Fail())
        .Reply(FakeHttp::Ok("{}"));
    w.CourseCard("m1").WatchCourse_Video();
    w.app.Advance(2.0);
    w.Leave();
    w.app.Advance(0.1);
    w.sc().NavigateToPage(w.pages().Page_Infos_Courses);
    w.CourseCard("m2").WatchCourse_Video();
    w.app.Advance(3.0);
    w.Leave();
    w.app.Advance(40);   // past any pause of the retry
    const auto posts = w.CoursePosts();
    // At least six: four failed attempts for m1, the fifth that is accepted, and one post for m2.
    ASSERT_GE(posts.size(), 6u);
    const std::string firstBody = posts[0].body;
    bool m2Seen = false, m1AfterM2 = false;
    for (const auto& r : posts) {
        const auto p = Progress(r.body);
        if (p.movieid == "m1") {
            EXPECT_EQ(r.body, firstBody) << "every attempt sends the body of its own video";
            // Turns true only when an m1 body follows an m2 body in the list. Without such an
            // order the body comparison would prove nothing about retries that outlive a change of
            // video.
            m1AfterM2 |= m2Seen;
        } else {
            EXPECT_EQ(p.movieid, "m2");
            m2Seen = true;
        }
    }
    EXPECT_TRUE(m2Seen);
    EXPECT_TRUE(m1AfterM2) << "the retries of the first post went on past the second video's post";
}

// The back end takes the progress post and never answers: it fails on the shared deadlines and
// goes out again, for either kind of video.
TEST(PlayerVideo, AHangingProgressPostFailsOnItsSilenceAndIsSentAgain) {
    for (const bool classes : {false, true}) {
        SCOPED_TRACE(classes ? "class" : "course");
        VideoWorld w;
        const char* path = classes ? PlayerVideo::kClassesPath : PlayerVideo::kCoursesPath;
        // The first request gets no answer at all and the second succeeds, so exactly two requests
        // are expected, however long the test goes on.
        w.app.http().OnPost(path).Reply(FakeHttp::Silent()).Reply(FakeHttp::Ok("{}"));
        (classes ? w.ClassCard("a7") : w.CourseCard("m1")).WatchCourse_Video();
        w.app.Advance(3.0);
        w.Leave();
        // Stops one second short of the silence limit, where the first request must still be the
        // only one. The 5 s that follow cover both the failure at the limit and the pause before
        // the second attempt.
        w.app.Advance(kAnswerSilenceSeconds - 1);
        ASSERT_EQ(w.app.http().Requests("POST", path).size(), 1u);
        w.app.Advance(5);
        const auto posts = w.app.http().Requests("POST", path);
        ASSERT_EQ(posts.size(), 2u);
        EXPECT_EQ(posts[1].body, posts[0].body);
        // The limits are carried by the request itself: one for the time without any answer, one
        // for the request as a whole.
        EXPECT_EQ(posts[0].silenceTimeoutSeconds, kAnswerSilenceSeconds);
        EXPECT_EQ(posts[0].timeoutSeconds, kAnswerCapSeconds);
        w.app.Advance(60);
        EXPECT_EQ(w.app.http().Requests("POST", path).size(), 2u) << "no more once it went through";
    }
}

// A progress post the server refuses for good is not sent again every 30 s for ever; one it may
// take later is. The local copy keeps the progress either way.
TEST(PlayerVideo, AProgressPostRefusedForGoodIsNotSentAgain) {
    struct Case {
        int status;
        bool forGood;
    };
    // Not every 4xx is final: 408 and 429 are retried like the 502, while 400 and 404 end the
    // attempts after the first request.
    for (const Case c : {Case{400, true}, Case{404, true}, Case{408, false}, Case{429, false}, Case{502, false}}) {
        SCOPED_TRACE(c.status);
        VideoWorld w;
        w.app.http().OnPost(PlayerVideo::kCoursesPath).Reply(FakeHttp::Status(c.status));
        w.CourseCard("m1").WatchCourse_Video();
        w.app.Advance(3.0);
        w.Leave();
        w.app.Advance(70);
        // In 70 s a status that may pass later has to bring at least five requests, while a final
        // one stays at the single request sent by the close.
        const size_t sent = w.CoursePosts().size();
        if (c.forGood) EXPECT_EQ(sent, 1u);
        else EXPECT_GE(sent, 5u);
        // Giving up on the server must not drop the record in memory. One entry, still "watching",
        // is expected whether the post was refused for good or is being retried.
        std::vector<std::string> kept;
        for (const auto& r : w.app.Find<AllCourses>(true)->allcourseUser.movieseasonclassuserList)
            kept.push_back(r->movieid.Str() + " " + r->videostatus.Str());
        EXPECT_THAT(kept, ElementsAre("m1 watching"));
    }
}

TEST(PlayerVideo, LeavingTheAppPostsTheProgressSoFar) {
    VideoWorld w;
    w.CourseCard("m1").WatchCourse_Video();
    w.app.Advance(3.0);
    // No time is advanced before the check below, so the post has to go out during the pause call
    // itself; an app that is being suspended may get no later frame.
    w.app.engine().SetPaused(true);
    ASSERT_EQ(w.CoursePosts().size(), 1u);
    EXPECT_EQ(Progress(w.CoursePosts()[0].body).videostatus, "watching");
    EXPECT_EQ(Progress(w.CoursePosts()[0].body).videowatched, w.page().timeWatchedVideo);
    w.app.engine().SetPaused(false);
    EXPECT_EQ(w.CoursePosts().size(), 1u) << "coming back posts nothing";
}

TEST(PlayerVideo, APausedSeekIsWhatTheCloseSends) {
    VideoWorld w;
    w.CourseCard("m1").WatchCourse_Video();
    w.app.Advance(2.0);
    w.page().TogglePlayPauseVideo(0);
    // Half of the 60 s video is 30 s, well away from the roughly 2 s where playback was paused.
    // The page has to follow the slider while paused, or the close would send the old position.
    w.DragSeekTo(0.5f);
    w.app.Advance(0.2);
    EXPECT_EQ(w.page().timeWatchedVideo, "00:00:30");
    w.Leave();
    w.app.Advance(0.1);
    ASSERT_EQ(w.CoursePosts().size(), 1u);
    EXPECT_EQ(Progress(w.CoursePosts()[0].body).videowatched, "00:00:30");
}

// The page moves the seek slider as the video plays. If those writes were taken for drags, each
// would seek the player; the list must stay empty although the slider has moved, by about 4 / 60 =
// 0.067 after 4 s.
TEST(PlayerVideo, TheOwnSliderWritesNeverSeek) {
    VideoWorld w;
    w.CourseCard("m1").WatchCourse_Video();
    w.app.Advance(4.0);
    EXPECT_THAT(w.player().seeks, IsEmpty());
    EXPECT_GT(w.page().sliderSeek->Value(), 0.05f);
}

// The slider shows position divided by duration, and 0 / 0 gives NaN. The page keeps the slider at
// a real number and also holds back the resume to the stored 10 s.
TEST(PlayerVideo, AZeroDurationShowsNothingWatchedInsteadOfNaN) {
    VideoWorld w(0);
    w.CourseCard("m1", "00:10").WatchCourse_Video();
    w.app.Advance(1.0);
    EXPECT_EQ(w.page().d, 0.f);
    EXPECT_FALSE(std::isnan(w.page().sliderSeek->Value()));
    EXPECT_THAT(w.player().seeks, IsEmpty()) << "no resume seek into an unknown length";
}

TEST(PlayerVideo, HidingThePageClosesTheVideoAndPutsTheScreenBack) {
    VideoWorld w;
    w.CourseCard("m1").WatchCourse_Video();
    w.app.Advance(6.0);
    // Moves the speed away from its default so that the reset on close can be seen in the caption,
    // the dropdown index and the player's rate.
    w.page().SpeedTime_Dropdown->SetValue(2);   // "2x"
    EXPECT_EQ(w.device().Orientation(), ScreenOrientation::AutoRotation);
    w.back().Back_ToScene();   // the card pushed the course page
    EXPECT_THAT(w.Shown(), ElementsAre("Page_Infos_Courses"));
    w.app.Advance(0.05);
    PlayerVideo& p = w.page();
    EXPECT_FALSE(w.player().HasVideoOpen());
    EXPECT_FALSE(p.Playing);
    EXPECT_FALSE(p.canStartSeek);
    EXPECT_FALSE(p.LoadedOnStart);
    EXPECT_FALSE(p.VideoLoaded);
    EXPECT_EQ(p.MovieID, "");
    EXPECT_EQ(p.CourseID, "");
    EXPECT_EQ(p.SpeedTime_Dropdown->CaptionText(), "1x");
    // The "1x" entry is the last option, not the first, so a reset to index 0 would select another
    // speed.
    EXPECT_EQ(p.SpeedTime_Dropdown->Value(), p.SpeedTime_Dropdown->OptionCount() - 1);
    EXPECT_EQ(w.player().PlaybackRate(), 1.0);
    EXPECT_EQ(p._audioVolumeSlider->Value(), 0.5f);
    EXPECT_EQ(w.device().Orientation(), ScreenOrientation::Portrait);
    EXPECT_FALSE(w.device().FullScreen());
    EXPECT_FALSE(w.device().AutoRotation().landscapeLeft);
    EXPECT_EQ(w.CoursePosts().size(), 1u);
}

// A playlist of three course videos, each 8 s long.
struct PlaylistWorld : VideoWorld {
    // The list is set after the launch because it has to replace the one the card made. The stored
    // time is the fifth argument of Movie but the second of CourseCard, so m2 starts with 7 s
    // stored.
    PlaylistWorld() : VideoWorld(8000) {
        Card_Task& card = CourseCard("m1");
        card.WatchCourse_Video();
        // The playlist the course page's card builds from the season.
        page().listVideosCourses = {Movie("c1", "s1", "m1"), Movie("c1", "s1", "m2", " ", "00:07"),
                                    Movie("c1", "s1", "m3")};
    }
};

TEST(PlayerVideo, AdvancesThroughThePlaylistAndStepsBackAfterTheLast) {
    PlaylistWorld w;
    // These handles point to the list's own entries, so the status the page writes there stays
    // readable through them after the playlist has moved on.
    auto first = w.page().listVideosCourses[0];
    auto second = w.page().listVideosCourses[1];
    w.app.Advance(8.3);
    PlayerVideo& p = w.page();
    EXPECT_EQ(first->movieseasonclassuser->videostatus, "completed");
    EXPECT_EQ(p.MovieID, "m2");
    // The index counts from 0 while the title counts from 1, so index 1 goes with the title "2.".
    EXPECT_EQ(p.currentVideoWatching, 1);
    EXPECT_EQ(p.txtTitleCourseMovie->Text(), "2. Vídeo m2");
    // The stored 7 s is kept as the mark that the next post must pass, but after an advance it is
    // not used as a resume point; the position checked below is under 1 s.
    EXPECT_EQ(p.startVideoTimeMS, 7000.f);
    EXPECT_EQ(w.player().Link(), "https://videos.escola.test/c1-s1-m2.mp4");
    EXPECT_LT(w.player().PositionMs(), 1000) << "an advanced video starts at its beginning";
    ASSERT_EQ(w.CoursePosts().size(), 1u);
    EXPECT_EQ(Progress(w.CoursePosts()[0].body).movieid, "m1");

    w.app.Advance(8.2);   // the second: 95 % at 7.6 s is past its stored 7 s
    EXPECT_EQ(p.MovieID, "m3");
    EXPECT_EQ(second->movieseasonclassuser->videostatus, "completed");
    ASSERT_EQ(w.CoursePosts().size(), 2u);
    EXPECT_EQ(Progress(w.CoursePosts()[1].body).movieid, "m2");
    EXPECT_THAT(w.Shown(), ElementsAre("Page_Video"));

    w.app.Advance(8.2);   // the last one ends: one back step to the course page
    EXPECT_THAT(w.Shown(), ElementsAre("Page_Infos_Courses"));
    // The launch pushed a single page, and the end of the last video takes exactly that one back.
    // A second back step would have left the course page as well.
    EXPECT_THAT(w.back().BackToPage, IsEmpty());
    ASSERT_EQ(w.CoursePosts().size(), 3u);
    EXPECT_EQ(Progress(w.CoursePosts()[2].body).movieid, "m3");
    EXPECT_FALSE(w.player().HasVideoOpen());
    EXPECT_FALSE(p.LoadedOnStart);
    EXPECT_FALSE(p.VideoLoaded);
    EXPECT_FALSE(p.videoWatchedFull);
    EXPECT_EQ(w.device().Orientation(), ScreenOrientation::Portrait);

    // The next launch resumes and posts again.
    w.CourseCard("m5", "00:03").WatchCourse_Video();
    w.app.Advance(2.0);
    EXPECT_TRUE(w.page().Playing);
    // Shows that the end of the playlist also cleared the state for resuming once per opening: a
    // new launch from a card seeks to its stored 3 s again.
    EXPECT_EQ(Count(w.player().seeks, 3000), 1);
    w.Leave();
    w.app.Advance(0.1);
    ASSERT_EQ(w.CoursePosts().size(), 4u);
    EXPECT_EQ(Progress(w.CoursePosts()[3].body).movieid, "m5");
}

// An entry may come with a null user record. The advance has to treat it as nothing stored, hence
// a start time of 0, and a record has to exist by the time "completed" is written to it.
TEST(PlayerVideo, AnAdvanceToAVideoWithoutAUserRecordGivesItOne) {
    VideoWorld w(8000);
    w.CourseCard("m1").WatchCourse_Video();
    auto bare = Movie("c1", "s1", "m2");
    bare->movieseasonclassuser = nullptr;   // a document that held null
    w.page().listVideosCourses = {Movie("c1", "s1", "m1"), bare};
    w.app.Advance(8.3);
    EXPECT_EQ(w.page().MovieID, "m2");
    EXPECT_EQ(w.page().startVideoTimeMS, 0.f);
    w.app.Advance(8.2);
    ASSERT_NE(bare->movieseasonclassuser, nullptr);
    EXPECT_EQ(bare->movieseasonclassuser->videostatus, "completed");
}

// At 3 s the video is over before the 5 s arm, so the 95 % rule never gets its chance. The end of
// the video has to send "completed" by itself, and the close that follows must not send it twice.
TEST(PlayerVideo, AVideoShorterThanTheArmCountsAsWatchedWhenItEnds) {
    VideoWorld w(3000);
    w.CourseCard("m1").WatchCourse_Video();
    w.app.Advance(3.5);
    const auto posts = w.CoursePosts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(Progress(posts[0].body).videostatus, "completed");
    EXPECT_THAT(w.Shown(), ElementsAre("Page_Infos_Courses")) << "its end stepped back";
}

TEST(PlayerVideo, ASingleVideoThatEndsClosesWithoutABackStepWhenItHasNoKind) {
    VideoWorld w(3000);
    // Opens the page directly, not through a card, so neither a course nor a class video is set.
    // The page then has nothing to post for and no card has pushed a page to go back to.
    w.sc().NavigateToPage(w.pages().Page_Video);
    PlayerVideo& p = w.page();
    p.playerVideo->SetLink(kUrl);
    // Queues WaitSliderSeek for 5 s, later than the 3 s length, so the video ends before it runs.
    p.Invoke(&PlayerVideo::WaitSliderSeek, 5.0);
    p.playerVideo->Load(kUrl);
    p.playerVideo->Play();
    w.app.Advance(3.5);
    EXPECT_FALSE(w.player().HasVideoOpen());
    EXPECT_THAT(w.Shown(), ElementsAre("Page_Video")) << "it stays on the loading icon";
    EXPECT_TRUE(p.LoadIcon->activeSelf());
    EXPECT_THAT(w.CoursePosts(), IsEmpty());
    EXPECT_THAT(w.ClassPosts(), IsEmpty());
}

// The network drops twenty seconds into the video: the opening ends as a close does.
TEST(PlayerVideo, AFailureMidVideoPostsThePositionReachedOnceAndTheNextLaunchResumesThere) {
    VideoWorld w(600000);
    w.app.video().Script(kUrl).failAtMs = 20000;
    w.CourseCard("m1", "00:05").WatchCourse_Video();
    w.app.Advance(13.0);   // resumed at 5 s, so 18 s in
    PlayerVideo& p = w.page();
    ASSERT_TRUE(w.player().IsPlaying());
    ASSERT_THAT(w.CoursePosts(), IsEmpty());
    // From about 18 s, three more seconds carry playback across the scripted failure at 20 s.
    w.app.Advance(3.0);
    ASSERT_FALSE(w.player().HasVideoOpen());

    const auto posts = w.CoursePosts();
    ASSERT_EQ(posts.size(), 1u);
    const auto posted = Progress(posts[0].body);
    EXPECT_EQ(posted.videostatus, "watching");
    // The posted text holds whole seconds only, so a failure at 20000 ms can read back as 19 s or
    // 20 s; the two bounds below allow for both.
    const float reachedMs = p.Convert_TimeToMS(posted.videowatched.Str());
    EXPECT_GE(reachedMs, 19000.f);
    EXPECT_LE(reachedMs, 20000.f);
    EXPECT_EQ(w.ToastText(), PlayerVideo::kCannotPlay);
    EXPECT_FALSE(p.LoadIcon->activeSelf()) << "no spinner over a video that will not come";
    EXPECT_TRUE(QFileInfo::exists(w.app.Screenshot("video_failed")));
    EXPECT_TRUE(w.app.Find<Toast>(true)->txtMessage->isVisibleTo(w.app.window())) << "the notice is pictured";
    EXPECT_THAT(w.Shown(), ElementsAre("Page_Video"));
    w.app.Find<Get_Notes>(true)->bnt_addNote->Click();
    EXPECT_FALSE(w.app.Find<Get_Notes>(true)->Notes_Card_Add->activeSelf()) << "no note for a video that is not there";
    EXPECT_FALSE(p.Playing);
    EXPECT_FALSE(p.VideoLoaded);
    EXPECT_FALSE(p.LoadedOnStart);
    EXPECT_FALSE(p.canStartSeek);
    EXPECT_FALSE(p.endOfVideo);
    EXPECT_TRUE(w.player().TakeEvents().empty()) << "the page read the player's events";

    // The local copy holds the position, for the next card built from it.
    const AllCourses& catalogue = *w.app.Find<AllCourses>(true);
    // Read from the catalogue and not from the posted body, because the next launch below is built
    // from this value. It has to match what was posted, or server and device would resume at
    // different places.
    std::string stored;
    for (const auto& r : catalogue.allcourseUser.movieseasonclassuserList)
        if (r && r->movieid == "m1") stored = r->videowatched.Str();
    EXPECT_EQ(stored, posted.videowatched.Str());

    // Pausing the app and leaving the page post nothing more.
    w.app.engine().SetPaused(true);
    w.app.engine().SetPaused(false);
    w.Leave();
    w.app.Advance(0.2);
    EXPECT_EQ(w.CoursePosts().size(), 1u);

    // A negative value switches the scripted failure off, so the same address plays through on the
    // next launch.
    w.app.video().Script(kUrl).failAtMs = -1;
    w.sc().NavigateToPage(w.pages().Page_Infos_Courses);
    w.CourseCard("m1", stored).WatchCourse_Video();
    w.app.Advance(1.0);
    EXPECT_TRUE(w.page().VideoLoaded);
    ASSERT_FALSE(w.player().seeks.empty());
    EXPECT_EQ(w.player().seeks.back(), static_cast<int64_t>(reachedMs)) << "the next launch resumes where it failed";
    EXPECT_FALSE(w.page().LoadIcon->activeSelf());
}

// A link that never plays, launched after a video watched to 20 s: the notice, no spinner, and
// no post of the earlier video's position.
struct BadLinkCase {
    const char* name;
    const char* url;
    bool failsToLoad;   // a web link whose load fails, instead of a refused address
};

class BadLink : public ::testing::TestWithParam<BadLinkCase> {};

// A good video is watched and closed first, which leaves a 20 s position and one post behind. The
// bad link then must not send that position under m2, so the total has to stay at one.
TEST_P(BadLink, StopsTheSpinnerTellsTheUserAndPostsNothing) {
    const BadLinkCase& c = GetParam();
    VideoWorld w;
    CapturingLog log;
    w.CourseCard("m1").WatchCourse_Video();
    w.app.Advance(20.0);
    w.Leave();
    w.app.Advance(0.1);
    ASSERT_EQ(w.CoursePosts().size(), 1u);

    if (c.failsToLoad) {
        w.app.video().Script(c.url).failOpen = true;
        // The load fails after 0.5 s, inside the 1 s that the test waits before it looks at the
        // page.
        w.app.video().Script(c.url).openDelay = 0.5;
    }
    w.sc().NavigateToPage(w.pages().Page_Infos_Courses);
    w.CourseCard("m2", " ", " ", c.url).WatchCourse_Video();
    w.app.Advance(1.0);
    PlayerVideo& p = w.page();
    EXPECT_THAT(w.Shown(), ElementsAre("Page_Video"));
    EXPECT_EQ(w.ToastText(), PlayerVideo::kCannotPlay);
    EXPECT_FALSE(p.LoadIcon->activeSelf());
    EXPECT_FALSE(p.Playing);
    EXPECT_FALSE(p.LoadedOnStart);
    if (!c.failsToLoad) {
        // The earlier good video has already been opened, so the list may hold an entry; what
        // matters is that the refused address was never handed to the player as the latest one.
        EXPECT_TRUE(w.player().opens.empty() || w.player().opens.back() != c.url) << "refused before the player";
        EXPECT_TRUE(log.Contains("Video not played (only http and https addresses are): " + std::string(c.url)))
            << log.Joined();
    }
    w.Leave();
    w.app.Advance(0.2);
    EXPECT_EQ(w.CoursePosts().size(), 1u) << "the failed opening posted nothing";

    // The page works again for the next good link.
    w.sc().NavigateToPage(w.pages().Page_Infos_Courses);
    w.CourseCard("m3").WatchCourse_Video();
    w.app.Advance(0.5);
    EXPECT_TRUE(w.page().Playing);
    EXPECT_TRUE(w.player().IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Table, BadLink,
                         ::testing::Values(BadLinkCase{"FileAddress", "file:///tmp/aula.mp4", false},
                                           BadLinkCase{"BarePath", "/tmp/aula.mp4", false},
                                           BadLinkCase{"Script", "javascript:alert(1)", false},
                                           BadLinkCase{"LoadFails", "https://videos.escola.test/sumiu.mp4", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A season whose second video has a link that cannot be played: the advance to it is refused
// at once, and the close of that failed opening must post and store nothing for it (the
// position and the end reached belong to the video before).
struct AdvanceToBadLinkCase {
    const char* name;
    bool classes;
    const char* url;
    bool failsToLoad = false;   // a web link whose load fails, instead of a refused address
};

class AdvanceToBadLink : public ::testing::TestWithParam<AdvanceToBadLinkCase> {};

// The first video reaches its end at 8 s and posts "completed", and the page then advances by
// itself to the bad entry. The end and position of the first video are still the latest ones
// known, and closing the failed opening must not credit them to the second.
TEST_P(AdvanceToBadLink, PostsAndStoresNothingFalseForTheRefusedVideo) {
    const AdvanceToBadLinkCase& c = GetParam();
    VideoWorld w(8000);
    if (c.failsToLoad) {
        w.app.video().Script(c.url).failOpen = true;
        w.app.video().Script(c.url).openDelay = 0.3;
    }
    const std::string first = c.classes ? "a1" : "m1";
    const std::string next = c.classes ? "a2" : "m2";
    if (c.classes) {
        w.ClassCard(first).WatchCourse_Video();
        auto bad = Class("3Ano", "mat", "s1", next);
        bad->url = c.url;
        w.page().listVideosClasses = {Class("3Ano", "mat", "s1", first), bad};
    } else {
        w.CourseCard(first).WatchCourse_Video();
        auto bad = Movie("c1", "s1", next);
        bad->url = c.url;
        w.page().listVideosCourses = {Movie("c1", "s1", first), bad};
    }
    w.app.Advance(8.3);   // the first ends, the advance to the second is refused
    // Needed by the row whose load fails 0.3 s after the advance; a refused address has failed
    // before this.
    w.app.Advance(0.5);
    EXPECT_EQ(w.ToastText(), PlayerVideo::kCannotPlay);

    // Only the first video's "completed" went out.
    const auto posts = c.classes ? w.ClassPosts() : w.CoursePosts();
    ASSERT_EQ(posts.size(), 1u);
    if (c.classes) {
        PlayerVideo::ClassesToPost body;
        ASSERT_TRUE(json::Read(posts[0].body, body));
        EXPECT_EQ(body.classid, first);
        EXPECT_EQ(body.videostatus, "completed");
    } else {
        EXPECT_EQ(Progress(posts[0].body).movieid, first);
        EXPECT_EQ(Progress(posts[0].body).videostatus, "completed");
    }
    w.Leave();
    w.app.Advance(1.5);   // past the reload of the local copy
    EXPECT_EQ((c.classes ? w.ClassPosts() : w.CoursePosts()).size(), 1u);

    // Neither the copy in memory nor the save file holds a record of the refused video.
    std::vector<std::string> inMemory, saved;
    if (c.classes) {
        const auto& progress = w.app.Find<GetSubjectUser>(true)->allSchoolUser;
        for (const auto& r : progress.schoollevelsubjectseasonclassuserList)
            inMemory.push_back(r->classid.Str() + " " + r->videostatus.Str());
        Getdata_db::AllSchoolUser stored;
        // Class progress is saved in one document per school, here the card's "aurora", while
        // course progress has a single fixed record name.
        ASSERT_TRUE(LoadRecord(w.app.saveFile(), GetSubjectUser::ProgressDocument("aurora"), stored));
        for (const auto& r : stored.schoollevelsubjectseasonclassuserList)
            saved.push_back(r->classid.Str() + " " + r->videostatus.Str());
    } else {
        const auto& progress = w.app.Find<AllCourses>(true)->allcourseUser;
        for (const auto& r : progress.movieseasonclassuserList)
            inMemory.push_back(r->movieid.Str() + " " + r->videostatus.Str());
        Getdata_db::AllCourseslUser stored;
        ASSERT_TRUE(LoadRecord(w.app.saveFile(), "AllCourseUsrNtV", stored));
        for (const auto& r : stored.movieseasonclassuserList)
            saved.push_back(r->movieid.Str() + " " + r->videostatus.Str());
    }
    // ElementsAre fixes the length as well, so even a record with a blank status for the refused
    // video would fail the check.
    EXPECT_THAT(inMemory, ElementsAre(first + " completed"));
    EXPECT_THAT(saved, ElementsAre(first + " completed"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, AdvanceToBadLink,
    ::testing::Values(AdvanceToBadLinkCase{"CourseFileAddress", false, "file:///tmp/aula-2.mp4"},
                      AdvanceToBadLinkCase{"CourseBarePath", false, "/tmp/aula-2.mp4"},
                      AdvanceToBadLinkCase{"ClassFileAddress", true, "file:///tmp/aula-2.mp4"},
                      AdvanceToBadLinkCase{"ClassBarePath", true, "/tmp/aula-2.mp4"},
                      AdvanceToBadLinkCase{"CourseLoadFails", false, "https://videos.escola.test/sumiu.mp4", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerVideo, ConvertsStoredTimes) {
    struct Case {
        const char* text;
        float ms;
    };
    VideoWorld w;
    PlayerVideo& p = w.page();
    p.Convert_TimeToMS("01:02:05");
    // Only two or three parts are accepted: "02:05" is 2 * 60 + 5 = 125 s, while "3000" and
    // "1:2:3:4" give 0. An unreadable part counts as 0, so "x:1" is 1 s, and fractions survive, as
    // "00:07.5" gives 7500 ms.
    for (const Case& c : {Case{"01:02:05", 3725000}, Case{"02:05", 125000}, Case{" ", 0}, Case{"", 0},
                          Case{"x:1", 1000}, Case{"1:2:3:4", 0}, Case{"3000", 0}, Case{"00:07.5", 7500}}) {
        EXPECT_EQ(p.Convert_TimeToMS(c.text), c.ms) << '"' << c.text << '"';
    }
    // The last row of the loop left 7.5 in the seconds field, so this blank has something to
    // clear. Stale parts would otherwise leak into the next use of h, m and s.
    EXPECT_EQ(p.Convert_TimeToMS(" "), 0.f);
    EXPECT_EQ(p.h + p.m + p.s, 0.f) << "a blank clears what an earlier conversion left";
}

TEST(PlayerVideo, TimeTextsShowPositionAndDuration) {
    VideoWorld w(3725000);
    w.CourseCard("m1", "01:00:00").WatchCourse_Video();
    // Resumed at 3600 s and played for about 2.5 s, the position is cut down to whole seconds and
    // shows 01:00:02. The extra half second keeps the small opening delay from dropping it to
    // 01:00:01.
    w.app.Advance(2.5);
    EXPECT_EQ(w.page().txtMaxTimeVideo->Text(), "01:00:02 / 01:02:05");
    EXPECT_EQ(w.page().timeWatchedVideo, "01:00:02");
}

}  // namespace
