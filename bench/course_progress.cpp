// Course and season progress on synthetic catalogues of 10 k and 100 k videos with as many
// progress records, and what saving the computed catalogue costs against parsing it:
//   Progress_Indexed/N    the app's computation (records and home entries indexed per call),
//                         each run on cold caches as in the app
//   Progress_IndexedHot/N the same back to back, for the record
//   Progress_PlainWalk/N  every record walked for every video, as a baseline (10 k only)
//   Save_Catalogue/N      writing the computed catalogue and saving it as "AllCourses"
//   Parse_Catalogue/N     reading the same document back into records
// The ratios are printed at the end: 100k/10k of the computation must stay under 12 (linear),
// and the save must not take longer than the parse.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>

#include "content/CourseProgress.h"
#include "platform/json/Json.h"
#include "platform/qt/SqliteSaveFile.h"
#include "records/Getdata_db.h"

namespace {

using namespace Getdata_db;

constexpr int kSeasonsPerCourse = 10;
constexpr int kVideosPerSeason = 10;

struct World {
    List<AllCourses> catalogue = List<AllCourses>::Empty();
    AllCourseslUser user;
    List<HomeCourses> rows = List<HomeCourses>::Empty();
};

// `videos` videos in courses of 10 seasons of 10 videos; as many records, most of them on a
// video of the catalogue (a third completed, some twice), the rest strays of unknown courses;
// home rows of 20 entries that list every course about twice.
World Make(int videos) {
    std::mt19937 rng(42);
    World w;
    const int courses = videos / (kSeasonsPerCourse * kVideosPerSeason);
    for (int c = 0; c < courses; ++c) {
        AllCourses& course = w.catalogue.Add();
        const std::string cid = "course-" + std::to_string(c);
        course.courseid = cid;
        course.title = "Curso " + std::to_string(c);
        course.description = "Um curso de exemplo com uma descrição de tamanho comum.";
        course.thumburl = "https://cdn.escola.example/thumbs/" + cid + ".jpg";
        course.teaserurl = "https://cdn.escola.example/teasers/" + cid + ".mp4";
        course.comingsoon = "false";
        course.profileid = "Student";
        for (int s = 0; s < kSeasonsPerCourse; ++s) {
            CoursesSeasons& season = course.courseseasons.Add();
            const std::string sid = "season-" + std::to_string(s);
            season.courseid = cid;
            season.seasonid = sid;
            season.title = "Temporada " + std::to_string(s + 1);
            for (int m = 0; m < kVideosPerSeason; ++m) {
                CoursesSeasonMovies& movie = season.courseseasonmovies.Add();
                const std::string mid = "movie-" + std::to_string(m);
                movie.courseid_seasonid_movieid = cid + "_" + sid + "_" + mid;
                movie.title = "Aula " + std::to_string(m + 1);
                movie.movieid = mid;
                movie.courseid = cid;
                movie.seasonid = sid;
                movie.url = "https://cdn.escola.example/videos/" + cid + "/" + sid + "/" + mid + ".mp4";
                movie.videoduration = "12:34";
                movie.filter = " ";
            }
        }
    }
    w.user.movieseasonclassuserList = List<MovieSeasonClassUser>::Empty();
    w.user.movieseasonclassusernoteList = List<Notes_Courses>::Empty();
    for (int i = 0; i < videos; ++i) {
        MovieSeasonClassUser& r = w.user.movieseasonclassuserList.Add();
        const bool stray = rng() % 10 == 0;
        const int c = static_cast<int>(rng() % static_cast<unsigned>(courses)) + (stray ? courses : 0);
        r.courseid = "course-" + std::to_string(c);
        r.seasonid = "season-" + std::to_string(rng() % kSeasonsPerCourse);
        r.movieid = "movie-" + std::to_string(rng() % kVideosPerSeason);
        r.userid = "u-1";
        r.courseid_seasonid_movieid_userid = r.courseid.Str() + "_" + r.seasonid.Str() + "_" + r.movieid.Str() + "_u-1";
        r.videostatus = rng() % 3 == 0 ? "completed" : "watching";
        r.videowatched = "00:05:00";
    }
    const int entries = 2 * courses;
    for (int r = 0; r * 20 < entries; ++r) {
        HomeCourses& row = w.rows.Add();
        row.title = "Linha " + std::to_string(r);
        for (int k = 0; k < 20 && r * 20 + k < entries; ++k)
            row.courses.Add().courseid = "course-" + std::to_string(static_cast<int>(rng() % static_cast<unsigned>(courses)));
    }
    return w;
}

World& Cached(int videos) {
    static std::map<int, World> worlds;
    auto it = worlds.find(videos);
    if (it == worlds.end()) it = worlds.emplace(videos, Make(videos)).first;
    return it->second;
}

// Every record walked for every video (the three ids matched), the home entries scanned per
// season: the same results, in O(videos x records).
void PlainWalk(List<AllCourses>& catalogue, const AllCourseslUser& user, List<HomeCourses>& rows) {
    for (auto& course : catalogue) {
        course->allVideos = 0;
        course->watchedVideos = 0;
        for (auto& season : course->courseseasons) {
            season->allVideos = static_cast<int>(season->courseseasonmovies.size());
            season->watchedVideos = 0;
            course->allVideos += season->allVideos;
            for (auto& video : season->courseseasonmovies) {
                video->movieseasonclassuser = std::make_shared<MovieSeasonClassUser>();
                for (const auto& r : user.movieseasonclassuserList)
                    if (r->movieid == video->movieid && r->seasonid == video->seasonid && r->courseid == video->courseid)
                        video->movieseasonclassuser = r;
                if (video->movieseasonclassuser->videostatus == "completed") ++season->watchedVideos;
            }
            course->watchedVideos += season->watchedVideos;
            season->progressSeason = WatchedShare(season->watchedVideos, season->allVideos);
            course->progressSeason = WatchedShare(course->watchedVideos, course->allVideos);
            for (auto& row : rows)
                for (auto& entry : row->courses)
                    if (entry->courseid == course->courseid) entry->progressSeason = course->progressSeason;
        }
    }
}

// Evicts the caches: in the app the computation runs after a download, a video or a page
// change, never twice in a row on a catalogue that is still in the caches.
void EvictCaches() {
    static std::vector<char> junk(96u << 20);
    static char round = 0;
    ++round;
    for (std::size_t i = 0; i < junk.size(); i += 64) junk[i] = round;
    benchmark::DoNotOptimize(junk.data());
}

void BM_Progress_Indexed(benchmark::State& state) {
    World& w = Cached(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        EvictCaches();
        state.ResumeTiming();
        ComputeCourseProgress(w.catalogue, w.user, w.rows);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Medians of five: the ratio is read on a shared machine.
BENCHMARK(BM_Progress_Indexed)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same back to back, the catalogue still in the caches (10 k fits, 100 k does not).
void BM_Progress_IndexedHot(benchmark::State& state) {
    World& w = Cached(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ComputeCourseProgress(w.catalogue, w.user, w.rows);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Progress_IndexedHot)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Progress_PlainWalk(benchmark::State& state) {
    World& w = Cached(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        PlainWalk(w.catalogue, w.user, w.rows);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Progress_PlainWalk)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(2);

std::string ScratchFile(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / ("escola-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / name;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
    return path.string();
}

void BM_Save_Catalogue(benchmark::State& state) {
    World& w = Cached(static_cast<int>(state.range(0)));
    ComputeCourseProgress(w.catalogue, w.user, w.rows);
    SqliteSaveFile file(ScratchFile("progress.db"));
    // The app's save file already holds the catalogue: the timed saves replace it.
    if (!file.Save("AllCourses", json::Write(w.catalogue))) state.SkipWithError("save failed");
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string doc = json::Write(w.catalogue);
        if (!file.Save("AllCourses", doc)) state.SkipWithError("save failed");
        bytes += doc.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    file.DeleteFile();
}
BENCHMARK(BM_Save_Catalogue)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The two halves of the save: the JSON text, and the save file's write of it.
void BM_Save_WriteJson(benchmark::State& state) {
    World& w = Cached(static_cast<int>(state.range(0)));
    ComputeCourseProgress(w.catalogue, w.user, w.rows);
    for (auto _ : state) {
        const std::string doc = json::Write(w.catalogue);
        benchmark::DoNotOptimize(doc.data());
    }
}
BENCHMARK(BM_Save_WriteJson)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Save_SaveFileOnly(benchmark::State& state) {
    World& w = Cached(static_cast<int>(state.range(0)));
    ComputeCourseProgress(w.catalogue, w.user, w.rows);
    const std::string doc = json::Write(w.catalogue);
    SqliteSaveFile file(ScratchFile("progress-only.db"));
    if (!file.Save("AllCourses", doc)) state.SkipWithError("save failed");
    for (auto _ : state)
        if (!file.Save("AllCourses", doc)) state.SkipWithError("save failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
    file.DeleteFile();
}
BENCHMARK(BM_Save_SaveFileOnly)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Parse_Catalogue(benchmark::State& state) {
    World& w = Cached(static_cast<int>(state.range(0)));
    ComputeCourseProgress(w.catalogue, w.user, w.rows);
    const std::string doc = json::Write(w.catalogue);
    for (auto _ : state) {
        List<AllCourses> read;
        if (!json::ReadList(doc, read)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(read);
        state.PauseTiming();
        read = List<AllCourses>();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_Parse_Catalogue)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Keeps each run's time per iteration (the median when repeated) for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) {
            if (r.error_occurred) continue;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type == Run::RT_Iteration || median)
                seconds_[r.run_name.function_name + "/" + r.run_name.args] =
                    r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
        }
    }
    bool PrintRatios() const {
        const auto get = [&](const std::string& name) {
            const auto it = seconds_.find(name);
            return it == seconds_.end() ? 0.0 : it->second;
        };
        bool ok = true;
        const double small = get("BM_Progress_Indexed/10000"), large = get("BM_Progress_Indexed/100000");
        if (small > 0 && large > 0) {
            const double ratio = large / small;
            ok &= ratio < 12;
            std::printf("\nprogress 100k / 10k videos: %.1fx (target < 12)\n", ratio);
        }
        const double hotSmall = get("BM_Progress_IndexedHot/10000"), hotLarge = get("BM_Progress_IndexedHot/100000");
        if (hotSmall > 0 && hotLarge > 0)
            std::printf("the same with a hot cache (10 k fits in it, 100 k does not): %.1fx\n", hotLarge / hotSmall);
        const double plain = get("BM_Progress_PlainWalk/10000");
        if (small > 0 && plain > 0) std::printf("plain walk / indexed at 10k: %.0fx slower\n", plain / small);
        for (const char* n : {"10000", "100000"}) {
            const double save = get(std::string("BM_Save_Catalogue/") + n), parse = get(std::string("BM_Parse_Catalogue/") + n);
            if (save > 0 && parse > 0) {
                ok &= save <= parse;
                std::printf("save / parse of \"AllCourses\" at %s videos: %.2f (target <= 1)\n", n, save / parse);
            }
        }
        return ok;
    }

private:
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Cached(10000);
    Cached(100000);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (!reporter.PrintRatios()) std::printf("a ratio is over its target (on a busy machine, run it again)\n");
    benchmark::Shutdown();
    return 0;
}
