// The record reader and writer and the save file on a catalogue of the size the app stores
// ("AllCourses", ~5 MB), measured side by side in one run:
//   reader      our reader into Getdata_db::AllCourses
//   ceiling     a bare simdjson On-Demand walk that touches every value (no records built)
//   nlohmann    nlohmann::json DOM parse plus conversion into the same records
// and, for the save file, a 1 KB save into an empty file against one into a file that already
// holds the catalogue. The ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <simdjson.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <random>

#include "BenchRatios.h"
#include "platform/json/Json.h"
#include "platform/qt/SqliteSaveFile.h"
#include "records/Getdata_db.h"

namespace {

using namespace Getdata_db;
namespace od = simdjson::ondemand;

// ---- The synthetic catalogue ---------------------------------------------------------------

class Catalogue {
public:
    // The generator starts from a fixed seed and nothing else feeds the text, so one build gives
    // the same catalogue on each run. Adding, removing or reordering a draw changes everything
    // generated after it.
    explicit Catalogue(unsigned seed) : rng_(seed) {}

    // Adds whole courses until their JSON sizes add up to at least targetBytes, so the result
    // overshoots by less than one course; a target of 0 gives an empty list. Cutting a course
    // short to hit the size exactly would leave an untypical last record.
    List<AllCourses> Make(std::size_t targetBytes) {
        List<AllCourses> courses = List<AllCourses>::Empty();
        std::size_t bytes = 0;
        for (int c = 0; bytes < targetBytes; ++c) {
            AllCourses& course = courses.Add();
            const std::string cid = "course-" + std::to_string(c);
            course.courseid = cid;
            course.title = Sentence(3, 7);
            course.description = Sentence(20, 60);
            course.thumburl = "https://cdn.escola.example/thumbs/" + cid + ".jpg";
            course.teaserurl = "https://cdn.escola.example/teasers/" + cid + ".mp4";
            course.levelidlist = "1Ano,2Ano,3Ano";
            course.comingsoon = Pick(10) == 0 ? "true" : "false";
            course.profileid = "Student";
            course.priority = Pick(100);
            course.currenttoprankingposition = Pick(50);
            // The bound is drawn again at each check, so the count leans low: a fifth season comes
            // with chance 4/5, a sixth then with 3/5. The result is 4 to 8 seasons, since at s = 8
            // the largest bound, 4 + 4, already stops the loop.
            for (int s = 0; s < 4 + Pick(5); ++s) {
                CoursesSeasons& season = course.courseseasons.Add();
                const std::string sid = "season-" + std::to_string(s);
                season.courseid_seasonid = cid + "_" + sid;
                season.title = "Temporada " + std::to_string(s + 1) + ": " + Sentence(2, 5);
                season.description = Sentence(10, 30);
                season.courseid = cid;
                season.seasonid = sid;
                season.position = s;
                // Redrawn at each check like the season bound: 6 to 13 movies.
                for (int m = 0; m < 6 + Pick(8); ++m) {
                    CoursesSeasonMovies& movie = season.courseseasonmovies.Add();
                    const std::string mid = "movie-" + std::to_string(m);
                    movie.courseid_seasonid_movieid = cid + "_" + sid + "_" + mid;
                    movie.title = Sentence(3, 8);
                    movie.description = Sentence(15, 40);
                    movie.movieid = mid;
                    movie.courseid = cid;
                    movie.seasonid = sid;
                    movie.url = "https://cdn.escola.example/videos/" + cid + "/" + sid + "/" + mid + ".m3u8";
                    movie.videotype = "hls";
                    movie.videoduration = std::to_string(60 + Pick(1800));
                    movie.thumb = "https://cdn.escola.example/thumbs/" + mid + ".jpg";
                    movie.exerciseshortmessage = Sentence(4, 10);
                    movie.position = m;
                    movie.filter = "todos";
                    // Written through the pointer without creating anything here, so a newly added
                    // movie must already hold its user record.
                    movie.movieseasonclassuser->courseid_seasonid_movieid_userid = movie.courseid_seasonid_movieid.Str() + "_u1";
                    movie.movieseasonclassuser->movieid = mid;
                    movie.movieseasonclassuser->courseid = cid;
                    movie.movieseasonclassuser->seasonid = sid;
                    movie.movieseasonclassuser->userid = "u1";
                    movie.notes = List<Notes_Courses>::Empty();
                    // Zero to two notes: the first needs a draw of 1 or 2, the second a draw of 2,
                    // and n = 2 can't pass because Pick(3) stops at 2. The exercises below work
                    // the same way and stop at three.
                    for (int n = 0; n < Pick(3); ++n) {
                        Notes_Courses& note = movie.notes.Add();
                        note.courseid_seasonid_movieid_userid_noteid = movie.courseid_seasonid_movieid.Str() + "_u1_" + std::to_string(n);
                        note.message = Sentence(5, 20);
                        note.movieid = mid;
                        note.courseid = cid;
                        note.seasonid = sid;
                        note.userid = "u1";
                        note.noteid = std::to_string(n);
                    }
                    movie.exercises = List<Exercises>::Empty();
                    for (int e = 0; e < Pick(4); ++e) {
                        Exercises& ex = movie.exercises.Add();
                        ex.courseid_seasonid_movieid_exerciseid = movie.courseid_seasonid_movieid.Str() + "_" + std::to_string(e);
                        ex.movieid = mid;
                        ex.question = Sentence(8, 20) + "?";
                        // A JSON array kept as text in a string field. Its quotes have to be
                        // escaped when the catalogue is written, which gives the readers strings
                        // to unescape.
                        ex.options = "[\"" + Sentence(1, 3) + "\",\"" + Sentence(1, 3) + "\",\"" + Sentence(1, 3) + "\"]";
                        ex.exerciseid = std::to_string(e);
                        ex.courseid = cid;
                        ex.seasonid = sid;
                        ex.answer = std::to_string(Pick(3));
                        ex.questiontype = "multiple";
                        ex.contenttype = "text";
                        ex.url = "";
                        ex.position = e;
                    }
                }
            }
            // Each course is serialised once just to be measured. The brackets and commas of the
            // surrounding array are not counted, so the final text is slightly longer than this
            // sum.
            bytes += json::Write(course).size();
        }
        return courses;
    }

private:
    // Uniform over 0 to n - 1, both ends included, so Pick(10) == 0 holds one time in ten. n must
    // be at least 1, because the distribution requires its lower bound not to exceed the upper.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    std::string Sentence(int minWords, int maxWords) {
        // The accented words are multi-byte UTF-8, and the entries with quotes and a newline must
        // be escaped in JSON. Plain ASCII words would let a reader take its fastest path
        // throughout and flatter the measured speeds.
        static const char* words[] = {"aula",  "matemática", "português", "ciências", "história", "geografia",
                                      "frações", "leitura",  "escrita",   "números",  "coração",  "ação",
                                      "exercício", "vídeo",  "revisão",   "prática",  "conteúdo", "básico",
                                      "avançado", "\"citação\"", "linha\nnova", "álgebra", "química", "física"};
        // Both limits are inclusive: Sentence(3, 7) gives 3 + Pick(5), so 3 to 7 words.
        const int n = minWords + Pick(maxWords - minWords + 1);
        std::string s;
        for (int i = 0; i < n; ++i) {
            if (i) s += ' ';
            s += words[Pick(static_cast<int>(std::size(words)))];
        }
        return s;
    }
    std::mt19937 rng_;
};

// Built on the first call and kept until exit, so the benchmarks all read the same bytes and may
// hold the reference. A first call inside a timed loop would charge the whole generation to that
// benchmark.
const std::string& CatalogueText() {
    static const std::string text = [] {
        Catalogue c(20240501);
        return json::Write(c.Make(5u << 20));
    }();
    return text;
}

// ---- The ceiling: simdjson touching every value ----------------------------------------------

std::uint64_t Touch(od::value v);

// On-Demand parses lazily and moves forward through the text, so each key and value is consumed
// here, in document order, before the loop advances. The key is unescaped too, as a reader that
// matches field names may have to do.
std::uint64_t TouchObject(od::object o) {
    std::uint64_t sum = 0;
    for (auto field : o) {
        std::string_view key;
        if (field.unescaped_key().get(key)) std::abort();
        sum += key.size();
        sum += Touch(field.value());
    }
    return sum;
}

// Returns a number that depends on the values visited, so that the parsing can't be dropped as
// unused work. For {"a":[true,"xy"]} the key adds 1, true adds 1 and the string adds its length 2,
// giving 4. An error aborts, since a walk that stopped early would report a ceiling that is too
// high.
std::uint64_t Touch(od::value v) {
    od::json_type t;
    if (v.type().get(t)) std::abort();
    switch (t) {
        case od::json_type::object: {
            od::object o;
            if (v.get_object().get(o)) std::abort();
            return TouchObject(o);
        }
        case od::json_type::array: {
            std::uint64_t sum = 0;
            od::array a;
            if (v.get_array().get(a)) std::abort();
            for (auto item : a) sum += Touch(item.value());
            return sum;
        }
        case od::json_type::string: {
            std::string_view s;
            if (v.get_string().get(s)) std::abort();
            return s.size();
        }
        case od::json_type::number: {
            double d;
            if (v.get_double().get(d)) std::abort();
            return static_cast<std::uint64_t>(d);
        }
        case od::json_type::boolean: {
            bool b;
            if (v.get_bool().get(b)) std::abort();
            return b;
        }
        case od::json_type::null: return v.is_null().value_unsafe() ? 1 : 0;
    }
    return 0;
}

// ---- nlohmann: DOM, then the same records through the same field tables -----------------------

void FromDom(const nlohmann::json& j, const json::RecordInfo& info, void* record);

// Stores one JSON value into the field at slot, whose real type must be the one kind names, as the
// casts are unchecked. record is used for Kind::Record alone and list for Kind::List alone, so
// other kinds may pass null for both. A JSON null resets a text, record or list; for a number or
// bool, nlohmann throws, as it does for a mismatched type such as a number where text is expected.
void ValueFromDom(const nlohmann::json& j, json::Kind kind, const json::RecordInfo& (*record)(),
                  const json::ListOps* list, void* slot) {
    using json::Kind;
    switch (kind) {
        case Kind::Text:
            // get_ref gives a reference to the string inside the DOM, so the text is copied once,
            // straight into the field, with no temporary.
            if (j.is_null()) static_cast<Text*>(slot)->Reset();
            else static_cast<Text*>(slot)->Mutable() = j.get_ref<const std::string&>();
            return;
        case Kind::Int: *static_cast<int*>(slot) = j.get<int>(); return;
        case Kind::Long: *static_cast<std::int64_t*>(slot) = j.get<std::int64_t>(); return;
        case Kind::Float: *static_cast<float*>(slot) = j.get<float>(); return;
        case Kind::Double: *static_cast<double*>(slot) = j.get<double>(); return;
        case Kind::Bool: *static_cast<bool*>(slot) = j.get<bool>(); return;
        case Kind::Record: {
            const auto& info = record();
            if (j.is_null()) info.sharedReset(slot);
            else FromDom(j, info, info.sharedMake(slot));
            return;
        }
        case Kind::List:
            if (j.is_null()) {
                list->reset(slot);
                return;
            }
            // Done before the loop so that [] leaves an empty list, while null above leaves a
            // reset one. Reserving from the known size then saves regrowth while appending.
            list->makeEmpty(slot);
            list->reserve(slot, j.size());
            for (const auto& item : j) {
                // Elements that aren't records get no record or list operations, so they must be
                // text, numbers or bools: a list directly inside a list has nothing to build it
                // with.
                if (list->elem == Kind::Record) FromDom(item, list->record(), list->append(slot));
                else ValueFromDom(item, list->elem, nullptr, nullptr, list->append(slot));
            }
            return;
    }
}

// Driven by the field table, not by the JSON: each field is looked up by name, a missing one keeps
// the value the record already has, and JSON keys outside the table are ignored. Nested records
// and lists come back here through ValueFromDom.
void FromDom(const nlohmann::json& j, const json::RecordInfo& info, void* record) {
    for (const auto& f : info.fields) {
        const auto it = j.find(f.name);
        if (it != j.end()) ValueFromDom(*it, f.kind, f.record, f.list, f.at(record));
    }
}

// ---- Benchmarks ----------------------------------------------------------------------------

// The records built by one reading are freed outside the timed part (as an app frees the
// previous catalogue whenever it is done with it); the ceiling builds nothing to free.
void BM_Read_Records(benchmark::State& state) {
    const std::string& text = CatalogueText();
    for (auto _ : state) {
        List<AllCourses> courses;
        if (!json::ReadList(text, courses)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(courses);
        // The clock stops before the records are released. Left to the end of the loop body, their
        // destruction would be timed; by then the list is already empty.
        state.PauseTiming();
        courses = List<AllCourses>();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Read_Records)->Unit(benchmark::kMillisecond);

// The same with the previous reading's records freed inside the timed part, for the record.
void BM_Read_RecordsIncludingFree(benchmark::State& state) {
    const std::string& text = CatalogueText();
    for (auto _ : state) {
        List<AllCourses> courses;
        if (!json::ReadList(text, courses)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(courses);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Read_RecordsIncludingFree)->Unit(benchmark::kMillisecond);

void BM_Read_SimdjsonCeiling(benchmark::State& state) {
    const std::string& text = CatalogueText();
    // simdjson reads a little past the end of the text and needs padding there. The padded copy
    // and the parser, whose buffers are reused, are made once outside the loop, so the ceiling
    // pays for neither.
    const simdjson::padded_string padded(text);
    od::parser parser;
    for (auto _ : state) {
        od::document doc = parser.iterate(padded);
        od::array a;
        if (doc.get_array().get(a)) std::abort();
        std::uint64_t sum = 0;
        for (auto item : a) sum += Touch(item.value());
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Read_SimdjsonCeiling)->Unit(benchmark::kMillisecond);

// Times the parse into a DOM and the conversion together. The records are freed off the clock as
// in BM_Read_Records, but the DOM goes at the end of the loop body, after timing resumes, so
// freeing it counts as a cost of this approach.
void BM_Read_NlohmannRecords(benchmark::State& state) {
    const std::string& text = CatalogueText();
    const auto& info = json::InfoOf<AllCourses>();
    for (auto _ : state) {
        const nlohmann::json dom = nlohmann::json::parse(text);
        List<AllCourses> courses = List<AllCourses>::Empty();
        courses.reserve(dom.size());
        for (const auto& item : dom) FromDom(item, info, &courses.Add());
        benchmark::DoNotOptimize(courses);
        state.PauseTiming();
        courses = List<AllCourses>();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Read_NlohmannRecords)->Unit(benchmark::kMillisecond);

// The records come from reading the catalogue text back, outside the timing. The bytes are summed
// from what is actually written rather than taken from the input's size.
void BM_Write_Records(benchmark::State& state) {
    List<AllCourses> courses;
    if (!json::ReadList(CatalogueText(), courses)) std::abort();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string out = json::Write(courses);
        bytes += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_Write_Records)->Unit(benchmark::kMillisecond);

// The process id in the directory name keeps two simultaneous runs apart. The library may call a
// benchmark function several times while it settles the iteration count, so each call clears the
// old database along with SQLite's -wal and -shm side files, which must not be left to pair up
// with a new database. Removing a file that doesn't exist is no error.
std::string ScratchFile(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / ("escola-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / name;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
    return path.string();
}

// Repeatedly replaces one small document, with or without the catalogue stored beforehand under
// another key. Both cases run the same loop, so the gap between their times is what the rest of
// the file adds to a small save.
void SaveSmall(benchmark::State& state, bool withCatalogue) {
    const std::string path = ScratchFile(withCatalogue ? "full.db" : "empty.db");
    SqliteSaveFile file(path);
    if (withCatalogue && !file.Save("AllCourses", CatalogueText())) state.SkipWithError("save failed");
    std::string doc = "{\"version\":0,\"body\":\"" + std::string(1000, 'x') + "\"}";
    int version = 0;
    for (auto _ : state) {
        // Index 11 is the digit after {"version": and changes on each pass, 1 to 9 and then 0, so
        // no save repeats the content of the one before it. The length stays fixed, which keeps
        // the byte count below right.
        doc[11] = static_cast<char>('0' + (++version % 10));
        if (!file.Save("Schools_List", doc)) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
    file.DeleteFile();
}

void BM_SaveFile_1KB_IntoEmpty(benchmark::State& state) { SaveSmall(state, false); }
void BM_SaveFile_1KB_BesideCatalogue(benchmark::State& state) { SaveSmall(state, true); }
BENCHMARK(BM_SaveFile_1KB_IntoEmpty)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveFile_1KB_BesideCatalogue)->Unit(benchmark::kMicrosecond);

// The ratios of this run.
class CatalogueRatios : public RatioReporter {
public:
    // Call it after the benchmarks have run. The names must match the benchmark functions exactly:
    // an unknown one yields 0 and its ratio is silently left out, just as when a filter skips a
    // benchmark. Speed is the inverse of time, so the ceiling's time goes on top: 2 ms against the
    // reader's 4 ms prints 50 %.
    void PrintRatios() const {
        const auto get = [&](const char* name) { return Seconds(name); };
        const double reader = get("BM_Read_Records"), ceiling = get("BM_Read_SimdjsonCeiling"),
                     nlohmann = get("BM_Read_NlohmannRecords"), empty = get("BM_SaveFile_1KB_IntoEmpty"),
                     beside = get("BM_SaveFile_1KB_BesideCatalogue");
        std::printf("\nCatalogue: %.2f MB\n", static_cast<double>(CatalogueText().size()) / 1e6);
        if (reader > 0 && ceiling > 0)
            std::printf("reader / simdjson ceiling: %.0f %% of the ceiling's speed (target >= 40 %%)\n", 100 * ceiling / reader);
        if (reader > 0 && nlohmann > 0)
            std::printf("reader / nlohmann:         %.1fx faster (target >= 5x)\n", nlohmann / reader);
        if (empty > 0 && beside > 0)
            std::printf("1 KB save beside the catalogue / into an empty file: %.2fx (target < 3x)\n", beside / empty);
    }
};

}  // namespace

// Initialize takes the library's own flags out of argv, so whatever is left is a mistake and ends
// the run before the catalogue is built. The targets are printed for reading only: a missed one
// doesn't change the exit code.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CatalogueText();  // built before any timing
    CatalogueRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
