// Course and season progress, the catalogue's start-up load, the progress download and what
// the computation refreshes and saves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "CoursesKit.h"
#include "content/CourseProgress.h"
#include "content/Percentages_Courses.h"
#include "shell/Caches.h"
#include "support/CapturingLog.h"

using namespace coursetest;
using ::testing::ElementsAre;

namespace {

// ---- The computation --------------------------------------------------------------------------

struct ProgressCase {
    // Becomes the suffix of the generated test's name through the lambda at the end of the
    // instantiation, so it has to be unique in the list and made of letters, digits or
    // underscores.
    const char* name;
    // Order matters here: two records for the same video are applied in list order, and the
    // duplicate cases below rely on it.
    std::vector<Shared<MovieSeasonClassUser>> records;
    int c1Watched;            // of c1's two videos
    float c1Share;
    // A single blank, not an empty string, stands for a video that no record matched.
    const char* c1m1Status;   // the status attached to c1's first video
    int c2Watched;            // of c2's one video
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure;
    // without it the struct would be dumped as raw bytes.
    friend void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }
};

class ProgressRules : public ::testing::TestWithParam<ProgressCase> {};

// Every case gets a fresh catalogue and fresh rows, because the computation writes its results
// into the objects it is given and one case's totals would otherwise be the next one's input.
TEST_P(ProgressRules, CountsOnlyCompletedRecordsOfTheSameCourseSeasonAndVideo) {
    const ProgressCase& c = GetParam();
    List<db::AllCourses> catalogue = SmallCatalogue();
    // The entries cover the ways an entry can relate to the catalogue: c1 sits in both rows, c3 is
    // a course without seasons, and "fora" is in no catalogue course. The shares 0.2 and 0.4 are
    // there to show that the last two are left untouched.
    List<HomeCourses> rows = {Row("Destaques", {Entry("c1"), Entry("c3", 0.2f), Entry("fora", 0.4f)}),
                              Row("Todos", {Entry("c2"), Entry("c1")})};
    ComputeCourseProgress(catalogue, Progress(c.records), rows);

    // A reference to the course inside the list, so the checks below read what the computation
    // wrote in place.
    db::AllCourses& c1 = *catalogue[0];
    EXPECT_EQ(c1.allVideos, 2);
    EXPECT_EQ(c1.watchedVideos, c.c1Watched);
    // The course's share counts the videos of all its seasons. c1's second season is empty and
    // adds nothing, so course and first season have the same share: one completed video of two
    // gives 1 / 2 = 0.5 for both.
    EXPECT_FLOAT_EQ(c1.progressSeason, c.c1Share);
    EXPECT_EQ(c1.courseseasons[0]->watchedVideos, c.c1Watched);
    EXPECT_FLOAT_EQ(c1.courseseasons[0]->progressSeason, c.c1Share);
    EXPECT_EQ(c1.courseseasons[0]->courseseasonmovies[0]->movieseasonclassuser->videostatus, c.c1m1Status);
    EXPECT_EQ(catalogue[1]->watchedVideos, c.c2Watched);

    // An empty season shows 0, never NaN.
    EXPECT_EQ(c1.courseseasons[1]->allVideos, 0);
    // Compared exactly on purpose: 0 / 0 in floating point is NaN, and NaN equals nothing, so an
    // unguarded division would fail here.
    EXPECT_EQ(c1.courseseasons[1]->progressSeason, 0.0f);
    // A course without seasons keeps its stored share and its home entry.
    EXPECT_FLOAT_EQ(catalogue[2]->progressSeason, 0.7f);
    EXPECT_FLOAT_EQ(rows[0]->courses[1]->progressSeason, 0.2f);
    EXPECT_EQ(rows[0]->courses[1]->title, "Entrada c3");
    // A course in two rows: both entries take the catalogue's data and progress.
    for (const auto& entry : {rows[0]->courses[0], rows[1]->courses[1]}) {
        EXPECT_FLOAT_EQ(entry->progressSeason, c.c1Share);
        // The entry came with its own title, as "Entrada c3" above shows for c3, so this proves
        // that the catalogue's text replaced it.
        EXPECT_EQ(entry->title, "Curso c1");
        EXPECT_EQ(entry->description, "Sobre c1");
        EXPECT_EQ(entry->priority, 3);
        EXPECT_EQ(entry->currenttoprankingposition, 7);
    }
    // An entry of a course the catalogue does not hold keeps its own values.
    EXPECT_FLOAT_EQ(rows[0]->courses[2]->progressSeason, 0.4f);
    EXPECT_EQ(rows[0]->courses[2]->title, "Entrada fora");
}

// A course, season and video id must all match before a record counts. The cases change one of
// these at a time, or the status, or the order of two records for the same video. For example,
// completed followed by watching leaves c1 at 0 watched, and the reverse order leaves it at 1 of
// 2, or 0.5.
INSTANTIATE_TEST_SUITE_P(
    Courses, ProgressRules,
    ::testing::Values(
        ProgressCase{"NoRecords", {}, 0, 0.0f, " ", 0},
        ProgressCase{"HalfWatched", {Record("c1", "s1", "m1", "completed")}, 1, 0.5f, "completed", 0},
        ProgressCase{"AllWatched", {Record("c1", "s1", "m1", "completed"), Record("c1", "s1", "m2", "completed")}, 2, 1.0f,
                     "completed", 0},
        ProgressCase{"LaterDuplicateWinsBack", {Record("c1", "s1", "m1", "completed"), Record("c1", "s1", "m1", "watching")},
                     0, 0.0f, "watching", 0},
        ProgressCase{"LaterDuplicateWins", {Record("c1", "s1", "m1", "watching"), Record("c1", "s1", "m1", "completed")}, 1,
                     0.5f, "completed", 0},
        // The same season and video ids in another course belong to that course only.
        ProgressCase{"AnotherCoursesRecord", {Record("c2", "s1", "m1", "completed")}, 0, 0.0f, " ", 1},
        ProgressCase{"AnotherCoursesRecordAfterOurs",
                     {Record("c1", "s1", "m1", "completed"), Record("c2", "s1", "m1", "watching")}, 1, 0.5f, "completed", 0},
        ProgressCase{"CaseMatters", {Record("c1", "s1", "m1", "Completed")}, 0, 0.0f, "Completed", 0},
        ProgressCase{"WatchingIsNotWatched", {Record("c1", "s1", "m1", "watching")}, 0, 0.0f, "watching", 0},
        ProgressCase{"AnotherSeason", {Record("c1", "s2", "m1", "completed")}, 0, 0.0f, " ", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Progress, AttachesTheUsersOwnRecordAndANewBlankOneOtherwise) {
    List<db::AllCourses> catalogue = SmallCatalogue();
    List<HomeCourses> rows;
    // Kept in a variable so that the test can compare pointers later: the video must hold this
    // very object, not a copy with equal fields.
    const auto mine = Record("c1", "s1", "m1", "watching", "00:02:10");
    ComputeCourseProgress(catalogue, Progress({mine}), rows);
    // A reference to the season's own list, so each later look at videos[0] or videos[1] sees the
    // record attached by the latest computation.
    const auto& videos = catalogue[0]->courseseasons[0]->courseseasonmovies;
    EXPECT_EQ(videos[0]->movieseasonclassuser, mine) << "the record itself, which the video page updates";
    const auto blank = videos[1]->movieseasonclassuser;
    // A video without a record still has an object attached, so code that reads its status needs
    // no null check after a computation. The assertion stops the test here because the next lines
    // dereference it.
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->videostatus, " ");
    EXPECT_EQ(blank->videowatched, " ");
    // The absent movie id is what tells a blank record from a user's record; the random comparison
    // further down uses the same sign.
    EXPECT_TRUE(blank->movieid.IsAbsent());

    // A record that is gone is not kept on the video.
    ComputeCourseProgress(catalogue, Progress({}), rows);
    EXPECT_EQ(videos[0]->movieseasonclassuser->videostatus, " ");

    // A blank record something wrote to is not taken for a blank one.
    const auto written = videos[1]->movieseasonclassuser;
    // Only the watched time changes, while the status and the ids stay blank. A check of the
    // status or the ids alone would still take this record for an unused one and keep it.
    written->videowatched = "00:00:40";
    ComputeCourseProgress(catalogue, Progress({}), rows);
    // The local pointer keeps the old record alive, so a new one cannot be given the same address
    // and the comparison of pointers is reliable.
    EXPECT_NE(videos[1]->movieseasonclassuser, written);
    EXPECT_EQ(videos[1]->movieseasonclassuser->videowatched, " ");
}

TEST(Progress, LongAbsentAndEmptyIdsMatchExactly) {
    // The ids are 60 and 50 characters long, so a comparison or key that cuts ids at some shorter
    // length would mix up the two season ids used below, which differ only in their last letter.
    const std::string longCourse(60, 'c'), longSeason = "temporada-" + std::string(40, 's');
    List<db::AllCourses> catalogue = {Course(longCourse, {Season(longCourse, longSeason, 2)}), Course("k", {Season("k", "", 1)})};
    // An absent season id is not an empty one.
    auto absent = Video("k", "", "m2");
    // The video now has no season id, although it is placed in a season whose id is the empty
    // string. Matching therefore has to go by the video's own ids, not by those of the season
    // around it.
    absent->seasonid.Reset();
    catalogue[1]->courseseasons[0]->courseseasonmovies.push_back(absent);
    List<HomeCourses> rows;
    auto noSeason = Record("k", "", "m2", "completed");
    noSeason->seasonid.Reset();
    // Four records, three of which match: the second has a 49-letter season id instead of the
    // 50-letter one, so it must not reach the long course's second video.
    ComputeCourseProgress(catalogue,
                          Progress({Record(longCourse, longSeason, "m1", "completed"),
                                    Record(longCourse, longSeason.substr(0, longSeason.size() - 1), "m2", "completed"),
                                    Record("k", "", "m1", "completed"), noSeason}),
                          rows);
    const auto& longVideos = catalogue[0]->courseseasons[0]->courseseasonmovies;
    EXPECT_EQ(longVideos[0]->movieseasonclassuser->videostatus, "completed");
    EXPECT_EQ(longVideos[1]->movieseasonclassuser->videostatus, " ") << "one letter shorter is another season";
    EXPECT_EQ(catalogue[0]->watchedVideos, 1);
    const auto& shortVideos = catalogue[1]->courseseasons[0]->courseseasonmovies;
    EXPECT_EQ(shortVideos[0]->movieseasonclassuser->videostatus, "completed") << "empty season ids match";
    EXPECT_EQ(shortVideos[1]->movieseasonclassuser, noSeason) << "absent season ids match";
    // Both the empty and the absent season id found their record, so the course counts 2 of 2.
    EXPECT_EQ(catalogue[1]->watchedVideos, 2);

    // An absent id never matches an empty one, either way round.
    auto emptyNotAbsent = Record("k", "", "m2", "completed");
    // The former records are not carried over: this call gets one record with an empty season id,
    // and the video without a season id must go back to a blank record.
    ComputeCourseProgress(catalogue, Progress({emptyNotAbsent}), rows);
    EXPECT_EQ(shortVideos[1]->movieseasonclassuser->videostatus, " ");
}

TEST(Progress, TextIsTheSlidersValueInWholePercents) {
    EXPECT_EQ(ProgressText(0.5f), "50%");
    EXPECT_EQ(ProgressText(0.0f), "0%");
    EXPECT_EQ(ProgressText(1.0f), "100%");
    // 2 / 7 is 0.2857, or 28.57 percent, so the text is rounded to the nearest whole percent;
    // cutting off the decimals would give 28%.
    EXPECT_EQ(ProgressText(2.0f / 7.0f), "29%");
    // NaN has no meaningful conversion to a whole number, so it needs a case of its own before the
    // text is made.
    EXPECT_EQ(ProgressText(std::nanf("")), "0%");
    EXPECT_EQ(WatchedShare(0, 0), 0.0f);
}

// The indexed computation gives what the plain walk of every record per video gives (with the
// three ids matched), on a random catalogue with duplicates, strays and repeated courses.
void Reference(List<db::AllCourses>& catalogue, const AllCourseslUser& user, List<HomeCourses>& rows) {
    for (auto& course : catalogue) {
        course->allVideos = 0;
        // The totals are added up season by season, so they have to start from zero; otherwise a
        // second run over the same course would count its videos twice.
        course->watchedVideos = 0;
        for (auto& season : course->courseseasons) {
            season->allVideos = static_cast<int>(season->courseseasonmovies.size());
            season->watchedVideos = 0;
            course->allVideos += season->allVideos;
            for (auto& video : season->courseseasonmovies) {
                // Starting from a new blank record drops whatever an earlier run attached and
                // makes sure the status can be read below even if nothing matches.
                video->movieseasonclassuser = std::make_shared<MovieSeasonClassUser>();
                // There is no break after a match, so the last matching record in the list wins.
                // The indexed version has to keep this rule when two records share the same three
                // ids.
                for (const auto& r : user.movieseasonclassuserList)
                    if (r->movieid == video->movieid && r->seasonid == video->seasonid && r->courseid == video->courseid)
                        video->movieseasonclassuser = r;
                // An exact, case-sensitive comparison: "Completed" does not count as watched.
                if (video->movieseasonclassuser->videostatus == "completed") ++season->watchedVideos;
            }
            course->watchedVideos += season->watchedVideos;
            season->progressSeason = WatchedShare(season->watchedVideos, season->allVideos);
            // This stands inside the season loop, so a course without seasons never gets here and
            // keeps its stored share. With several seasons the value is overwritten each time, and
            // the last pass has the full totals: seasons with 1 of 2 and 0 of 2 give 0.5 first,
            // then 0.25.
            course->progressSeason = WatchedShare(course->watchedVideos, course->allVideos);
            // The rows are also reached only from within a season, so entries of a course without
            // seasons stay as they were. If two catalogue courses share an id, the later one that
            // has seasons writes last and wins.
            for (auto& row : rows)
                for (auto& entry : row->courses)
                    if (entry->courseid == course->courseid) {
                        entry->title = course->title;
                        entry->progressSeason = course->progressSeason;
                    }
        }
    }
}

TEST(Progress, IndexedComputationMatchesThePlainWalk) {
    // A fixed seed, so a failure can be repeated with the same sequence of numbers.
    std::mt19937 rng(7);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const auto make = [&] {
        List<db::AllCourses> catalogue = List<db::AllCourses>::Empty();
        // The generator is created anew with the same seed on each call, so two calls build equal
        // catalogues out of separate objects.
        std::mt19937 local(11);
        // Thirty courses use only 25 ids: courses 25 to 29 repeat c0 to c4. This tests which of
        // two courses with the same id ends up in the home rows.
        for (int c = 0; c < 30; ++c) {
            std::vector<Shared<CoursesSeasons>> seasons;
            for (int s = 0; s < static_cast<int>(local() % 4); ++s)
                seasons.push_back(Season("c" + std::to_string(c % 25), "s" + std::to_string(s), static_cast<int>(local() % 6)));
            // The share of 0.3 is a stored value that must survive in a course that happens to get
            // no seasons.
            catalogue.push_back(Course("c" + std::to_string(c % 25), seasons, 0.3f));
        }
        return catalogue;
    };
    AllCourseslUser user = ::AllCourses::EmptyUserRecord();
    const char* statuses[] = {"completed", "watching", "Completed", " "};
    // The ranges reach beyond the catalogue on purpose: course ids run to c26 while the catalogue
    // ends at c24, and season s3 is never built. Such records are strays that must match nothing.
    // The order in which the four picks run is left to the compiler, but both computations receive
    // the same user, so the comparison holds either way.
    for (int i = 0; i < 400; ++i)
        user.movieseasonclassuserList.push_back(Record("c" + std::to_string(pick(27)), "s" + std::to_string(pick(4)),
                                                       "m" + std::to_string(1 + pick(6)), statuses[pick(4)]));
    const auto rowsOf = [] {
        List<HomeCourses> rows;
        for (int r = 0; r < 4; ++r) {
            std::vector<Shared<Courses>> entries;
            // The 28 possible ids include c25 to c27, which no course has. Row 1 with k = 6 gives
            // 7 + 18 = 25, an entry that must keep its own title and share.
            for (int k = 0; k < 8; ++k) entries.push_back(Entry("c" + std::to_string((r * 7 + k * 3) % 28)));
            rows.push_back(Row("r" + std::to_string(r), entries));
        }
        return rows;
    };
    // Both computations write into the courses and entries, so each needs its own set; with a
    // shared one the second run would hide the first one's results.
    List<db::AllCourses> fast = make(), slow = make();
    List<HomeCourses> fastRows = rowsOf(), slowRows = rowsOf();
    ComputeCourseProgress(fast, user, fastRows);
    Reference(slow, user, slowRows);
    ASSERT_EQ(fast.size(), slow.size());
    for (size_t c = 0; c < fast.size(); ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(fast[c]->allVideos, slow[c]->allVideos);
        EXPECT_EQ(fast[c]->watchedVideos, slow[c]->watchedVideos);
        // Exact equality is intended: the same counts must lead to the same float, not just to a
        // close one.
        EXPECT_EQ(fast[c]->progressSeason, slow[c]->progressSeason);
        for (size_t s = 0; s < fast[c]->courseseasons.size(); ++s) {
            const auto& a = fast[c]->courseseasons[s];
            const auto& b = slow[c]->courseseasons[s];
            EXPECT_EQ(a->watchedVideos, b->watchedVideos);
            EXPECT_EQ(a->progressSeason, b->progressSeason);
            // A matched video must hold the same record object in both results, as both were given
            // the same user. Blank records are created separately by each run, so their pointers
            // differ, and an absent movie id on both sides counts as equal instead.
            for (size_t v = 0; v < a->courseseasonmovies.size(); ++v)
                EXPECT_EQ(a->courseseasonmovies[v]->movieseasonclassuser == b->courseseasonmovies[v]->movieseasonclassuser ||
                              (a->courseseasonmovies[v]->movieseasonclassuser->movieid.IsAbsent() &&
                               b->courseseasonmovies[v]->movieseasonclassuser->movieid.IsAbsent()),
                          true);
        }
    }
    // The stray and repeated ids in the rows are compared too, which checks that both versions
    // agree on the last writer and on the entries to leave alone.
    for (size_t r = 0; r < fastRows.size(); ++r)
        for (size_t k = 0; k < fastRows[r]->courses.size(); ++k) {
            EXPECT_EQ(fastRows[r]->courses[k]->progressSeason, slowRows[r]->courses[k]->progressSeason);
            EXPECT_EQ(fastRows[r]->courses[k]->title, slowRows[r]->courses[k]->title);
        }
}

// ---- The component ------------------------------------------------------------------------

TEST(Catalogue, StartsFromTheSaveFileThenDownloadsAndSavesTheProgress) {
    CoursesWorld w;
    w.Seed(SmallCatalogue(), {Row("Destaques", {Entry("c1"), Entry("c2")})});
    // The stored progress has one of c1's two videos completed and the served one has both, so 50%
    // on the card can only come from the save file and 100% only from the download.
    w.SeedProgress(Progress({Record("c1", "s1", "m1", "completed")}));
    w.ServeProgress(FakeHttp::Ok(json::Write(Progress(
        {Record("c1", "s1", "m1", "completed"), Record("c1", "s1", "m2", "completed")}))));
    w.app.LoadScene("Main");
    // One frame is enough to show the stored documents, and the answer has not been applied yet. A
    // longer wait here would miss the state that the next checks are about.
    w.app.RunFrames(1);

    // The stored documents show at once.
    ASSERT_EQ(w.catalogue().allcourse.size(), 3u);
    EXPECT_FLOAT_EQ(w.catalogue().allcourse[0]->progressSeason, 0.5f);
    // An assertion rather than an expectation, because the cards are indexed right after it.
    ASSERT_EQ(w.HomeCards().size(), 2u);
    EXPECT_EQ(CoursesWorld::ProgressOn(w.HomeCards()[0]), "50%");
    EXPECT_EQ(w.catalogue().UserID, "u-1");

    w.app.Advance(0.1);
    const auto* sent = w.app.http().Last("/prod/course/all/user");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->Query("userid"), "u-1");
    EXPECT_EQ(sent->Header("Content-Type"), "application/json");
    // No time-out of its own, but a hang or an endless trickle still ends.
    EXPECT_EQ(sent->silenceTimeoutSeconds, kAnswerSilenceSeconds);
    EXPECT_EQ(sent->timeoutSeconds, kAnswerCapSeconds);
    EXPECT_EQ(w.catalogue().allcourseUser.movieseasonclassuserList.size(), 2u);
    // The cards are asked for again after the answer, so the check holds whether they were updated
    // or rebuilt.
    EXPECT_EQ(CoursesWorld::ProgressOn(w.HomeCards()[0]), "100%");

    AllCourseslUser saved;
    // The downloaded progress must be in the save file as well as in memory, since the next start
    // shows what is stored before any answer arrives.
    ASSERT_TRUE(LoadRecord(w.app.saveFile(), "AllCourseUsrNtV", saved));
    EXPECT_EQ(saved.movieseasonclassuserList.size(), 2u);
    // The catalogue is saved with the computed progress and each video's attached record.
    List<db::AllCourses> stored;
    ASSERT_TRUE(LoadList(w.app.saveFile(), "AllCourses", stored));
    EXPECT_EQ(stored[0]->watchedVideos, 2);
    EXPECT_EQ(stored[0]->courseseasons[0]->courseseasonmovies[1]->movieseasonclassuser->videostatus, "completed");
    // c2 has no record, and its blank one is saved with the catalogue too.
    EXPECT_EQ(stored[1]->courseseasons[0]->courseseasonmovies[0]->movieseasonclassuser->videostatus, " ");
}

TEST(Catalogue, WithNothingStoredWaitsForTheDownloadAndShowsItsResult) {
    CoursesWorld w;
    w.ServeProgress(FakeHttp::Ok(NoProgress()));
    w.Open(0.2);
    EXPECT_TRUE(w.catalogue().allcourse.empty());
    // The answer is saved even though it holds no records: an empty progress is a valid result,
    // unlike the missing catalogue below.
    EXPECT_TRUE(w.app.saveFile().Exists("AllCourseUsrNtV"));
    // A catalogue never downloaded is not saved as an empty one: it stays missing, so remote
    // configuration has it downloaded.
    EXPECT_FALSE(w.app.saveFile().Exists("AllCourses"));
}

struct FailureCase {
    const char* name;
    FakeHttp::Answer answer;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

// Each kind of failure goes through the same test, so a refused connection, an error status and an
// unusable body must all lead to the same retries.
class ProgressDownloadFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ProgressDownloadFailure, IsSentAgainWithGrowingPausesAndShowsWhatIsHeldOnce) {
    CoursesWorld w;
    w.Seed(SmallCatalogue(), {Row("Destaques", {Entry("c1")})});
    w.SeedProgress(Progress({Record("c1", "s1", "m1", "completed")}));
    w.ServeProgress(GetParam().answer);
    CapturingLog log;
    w.app.LoadScene("Main");
    w.app.RunFrames(1);  // the stored documents are shown; the first attempt is on its way
    // Loading the scene already computes once and may save, so the counts are taken after it and
    // only the differences are checked.
    const int savesAtStart = w.app.saveFile().saves;
    const int computedAtStart = log.Count("Atualizando dados de user!");
    w.app.Advance(20);

    const auto sent = w.app.http().Requests("/prod/course/all/user");
    ASSERT_GE(sent.size(), 4u);
    EXPECT_LE(sent.size(), 8u) << "paced, not a hot loop";
    // The loop compares neighbouring pauses, which takes three requests, hence the start at 2.
    // Each pause may be at most about 0.3 seconds shorter than the one before, to allow for frame
    // steps: after a pause of 2 seconds the next has to exceed 1.7.
    for (size_t i = 2; i < sent.size(); ++i)
        EXPECT_GT(sent[i].time - sent[i - 1].time, sent[i - 1].time - sent[i - 2].time - 0.3);
    EXPECT_EQ(log.Count("Atualizando dados de user!") - computedAtStart, 1) << "once, not at every attempt";
    // The failure path saves a single time; repeated attempts must not write the same data over
    // and over.
    EXPECT_EQ(w.app.saveFile().saves - savesAtStart, 1);
    EXPECT_EQ(w.catalogue().allcourseUser.movieseasonclassuserList.size(), 1u) << "the stored progress stays";
    EXPECT_EQ(CoursesWorld::ProgressOn(w.HomeCards()[0]), "50%");

    // It goes on until an answer comes.
    w.ServeProgress(FakeHttp::Ok(NoProgress()));
    // The pauses have grown by now, so the wait has to be long enough for the next attempt to fall
    // inside it.
    w.app.Advance(40);
    // A good answer replaces the stored records instead of being merged with them, so an empty one
    // takes the card from 50% back to 0%.
    EXPECT_TRUE(w.catalogue().allcourseUser.movieseasonclassuserList.empty());
    EXPECT_EQ(CoursesWorld::ProgressOn(w.HomeCards()[0]), "0%");
}

// The last two cases arrive with a success status: one body is not JSON at all, the other is valid
// JSON but an array where the progress record is expected. Checking the status alone would accept
// both.
INSTANTIATE_TEST_SUITE_P(Courses, ProgressDownloadFailure,
                         ::testing::Values(FailureCase{"Refused", FakeHttp::Fail()},
                                           FailureCase{"ServerError", FakeHttp::Status(500, "erro")},
                                           FailureCase{"NotJson", FakeHttp::Ok("<html>manutenção</html>")},
                                           FailureCase{"WrongShape", FakeHttp::Ok("[1,2,3]")}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Catalogue, TheCatalogueCacheHandsOverItsListAndProgressAndTheRowsAreRebuilt) {
    CoursesWorld w;
    w.Seed(SmallCatalogue(), {Row("Destaques", {Entry("c1"), Entry("novo")})});
    w.ServeProgress(FakeHttp::Ok(NoProgress()));
    w.Open(0.2);
    // The catalogue has no course "novo" yet, so its entry has nothing to take progress from. This
    // is the starting point for the 25% checked below.
    ASSERT_EQ(CoursesWorld::ProgressOn(w.HomeCards()[1]), "0%");

    // Four videos with one completed record give 1 / 4, the 25% expected on the card.
    List<db::AllCourses> fresh = {Course("novo", {Season("novo", "s1", 4)})};
    w.app.http().OnGet("/prod/course/all").Reply(FakeHttp::Ok(json::Write(fresh)));
    w.ServeProgress(FakeHttp::Ok(json::Write(Progress({Record("novo", "s1", "m1", "completed")}))));
    auto* cache = w.app.Find<AllCourses_Cache>(true);
    cache->GetCache();
    w.app.Advance(0.2);

    ASSERT_EQ(w.catalogue().allcourse.size(), 1u);
    // Comparing pointers shows that the records are shared and not copied, so a change made
    // through the catalogue is also seen through the cache.
    EXPECT_EQ(w.catalogue().allcourse[0], cache->allcourse[0]) << "the same records as the cache's";
    EXPECT_EQ(w.catalogue().allcourseUser.movieseasonclassuserList.size(), 1u);
    // The row still has both cards, although c1 is no longer in the catalogue: the catalogue fills
    // entries in but does not remove them.
    ASSERT_EQ(w.HomeCards().size(), 2u);
    EXPECT_EQ(CoursesWorld::ProgressOn(w.HomeCards()[1]), "25%");
    EXPECT_EQ(w.HomeCards()[1]->LabelName->Text(), "Curso novo");
}

TEST(Catalogue, FreshHomeRowsDownloadedInTheSceneReachTheHomePage) {
    CoursesWorld w;
    w.Seed(SmallCatalogue(), {Row("Destaques", {Entry("c1")})});
    w.ServeProgress(FakeHttp::Ok(NoProgress()));
    w.Open(0.2);
    ASSERT_EQ(w.home().allContents.size(), 1u);

    // What remote configuration starts when the course data is stale.
    w.app.http().OnGet("/prod/course").Reply(FakeHttp::Ok(json::Write(
        List<HomeCourses>{Row("Novidades", {Entry("c2")}), Row("Todos", {Entry("c1"), Entry("c2")})})));
    // The catalogue's answer is prepared as well, because the cards' titles come from it and not
    // from the rows.
    w.app.http().OnGet("/prod/course/all").Reply(FakeHttp::Ok(json::Write(SmallCatalogue())));
    w.app.Find<HomeCourses_Cache>(true)->GetCache("u-1");
    w.app.Advance(0.3);
    ASSERT_EQ(w.home().allContents.size(), 2u);
    // The label is the row's name followed by its number of courses in brackets.
    EXPECT_EQ(w.home().allContents[0]->txtNameLabel->Text(), "Novidades  (1)");
    EXPECT_EQ(w.home().allContents[0]->listCards[0]->LabelName->Text(), "Curso c2");
}

TEST(Catalogue, ABackStepToHomeRefreshesTheCardsInPlace) {
    CoursesWorld w;
    w.Seed(SmallCatalogue(), {Row("Destaques", {Entry("c1"), Entry("c2")})});
    w.ServeProgress(FakeHttp::Ok(NoProgress()));
    w.Open(2.0);
    // The card pointers are kept to tell a refresh in place from a rebuild, which would create
    // other objects.
    const std::vector<CourseCard*> before = w.HomeCards();
    ASSERT_EQ(before.size(), 2u);

    // The video page recorded progress meanwhile (its own computation refreshes nothing).
    w.catalogue().allcourseUser.movieseasonclassuserList.push_back(Record("c2", "s1", "m1", "completed"));
    // The progress is computed but the cards are not touched, which the 0% two lines below
    // confirms. This sets up a difference that only the back step may bring on screen.
    w.catalogue().Get_Percentage(false, nullptr);
    w.app.Advance(0.5);
    EXPECT_EQ(CoursesWorld::ProgressOn(before[1]), "0%");

    w.back().BackToPage.push_back(w.pages().Page_Home_Courses);
    w.back().Back_ToScene();
    ASSERT_TRUE(w.pages().Page_Home_Courses->Shown());
    // Half of the tenth of a second that the refresh waits; together with the next step 0.15
    // seconds have passed, just beyond it.
    w.app.Advance(0.05);
    EXPECT_EQ(CoursesWorld::ProgressOn(before[1]), "0%") << "a tenth of a second later";
    w.app.Advance(0.1);
    EXPECT_EQ(CoursesWorld::ProgressOn(before[1]), "100%");
    // Compares the pointers in order, so neither a replaced card nor a changed order would pass.
    EXPECT_EQ(w.HomeCards(), before) << "the same cards, not rebuilt";
    EXPECT_EQ(before[1]->LabelName->Text(), "Curso c2");
}

TEST(Catalogue, ABackStepElsewhereLeavesTheHomeCardsAlone) {
    CoursesWorld w;
    w.Seed(SmallCatalogue(), {Row("Destaques", {Entry("c1")})});
    w.ServeProgress(FakeHttp::Ok(NoProgress()));
    w.Open(2.0);
    // Created after the scene has settled, so the computations of the start-up are not counted.
    CapturingLog log;
    w.back().BackToPage.push_back(w.pages().Page_User);
    w.back().Back_ToScene();
    // Well beyond the tenth of a second after which a step back to the home page would have
    // refreshed the cards.
    w.app.Advance(0.3);
    EXPECT_EQ(log.Count("Atualizando dados de user!"), 0);
}

}  // namespace

namespace {

TEST(PercentagesCourses, CopiesTheStoredProgressAndThenTheCatalogue) {
    AppHarness app([](Engine& e) {
        e.RegisterScene("Copies", [](Engine& engine) { engine.CreateObject("Holder")->AddComponent<Percentages_Courses>(); });
    });
    // Only the catalogue is stored at first. The progress is read before it, and without the
    // progress the component stops, so the list stays empty although the data is there.
    SaveList(app.saveFile(), "AllCourses", SmallCatalogue());
    app.LoadScene("Copies");
    app.RunFrames(1);
    EXPECT_TRUE(app.Find<Percentages_Courses>()->allcourse.empty()) << "no progress stored: nothing more is read";

    SaveRecord(app.saveFile(), "AllCourseUsrNtV", Progress({Record("c1", "s1", "m1", "completed")}));
    // Loading the scene again creates a new component that reads the save file afresh, so the
    // component has to be looked up again afterwards too.
    app.LoadScene("Copies");
    app.RunFrames(1);
    auto* copies = app.Find<Percentages_Courses>();
    EXPECT_EQ(copies->allcourseUser.movieseasonclassuserList.size(), 1u);
    EXPECT_EQ(copies->allcourse.size(), 3u);
}

}  // namespace
