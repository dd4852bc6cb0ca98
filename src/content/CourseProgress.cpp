#include "content/CourseProgress.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#if defined(__linux__)
#include <sys/mman.h>
#endif
#include <functional>
#include <unordered_map>
#include <vector>

namespace {

using Getdata_db::CoursesSeasonMovies;
using Getdata_db::MovieSeasonClassUser;

std::size_t Mix(std::size_t seed, const Text& t) {
    return seed ^ (std::hash<Text>{}(t) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}
std::size_t KeyHash(const Text& course, const Text& season, const Text& movie) {
    return Mix(Mix(Mix(0, course), season), movie);
}

bool SameVideo(const MovieSeasonClassUser& r, const Text& course, const Text& season, const Text& movie) {
    return r.courseid == course && r.seasonid == season && r.movieid == movie;
}

// How far ahead the walks ask for memory they will read: a big catalogue does not fit in the
// caches, and a walk that waits for each record, slot and video in turn is bound by memory
// latency, not by its work.
constexpr std::size_t kFar = 16;
constexpr std::size_t kNear = 8;

void Prefetch(const void* p) { __builtin_prefetch(p); }
// The lines of an object from `from` to `to` (bytes).
void PrefetchSpan(const void* object, std::size_t from, std::size_t to) {
    if (!object) return;
    for (std::size_t at = from; at < to; at += 64) Prefetch(static_cast<const char*>(object) + at);
}
// A record's ids and statuses; a video's ids and its attached record.
void PrefetchRecord(const MovieSeasonClassUser* r) { PrefetchSpan(r, 0, sizeof(MovieSeasonClassUser)); }
void PrefetchVideo(const CoursesSeasonMovies* v) {
    PrefetchSpan(v, offsetof(CoursesSeasonMovies, movieid), offsetof(CoursesSeasonMovies, seasonid) + sizeof(Text));
    if (v) Prefetch(&v->movieseasonclassuser);
}

// A zeroed array kept from one call to the next, on huge pages where the system gives them:
// the table of a big catalogue spans thousands of small pages, and each look-up would also miss
// the address translation cache.
template <class T>
class PageArray {
    static_assert(std::is_trivially_copyable_v<T>, "zeroed memory must be a valid T");

public:
    PageArray() = default;
    PageArray(const PageArray&) = delete;
    PageArray& operator=(const PageArray&) = delete;
    ~PageArray() { std::free(data_); }

    T* Zeroed(std::size_t n) {
        const std::size_t need = n * sizeof(T);
        if (need > bytes_) {
            const std::size_t align = need >= kHuge ? kHuge : 64;
            const std::size_t bytes = (need + align - 1) / align * align;
            std::free(data_);
            data_ = static_cast<T*>(std::aligned_alloc(align, bytes));
            bytes_ = data_ ? bytes : 0;
            if (!data_) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
            if (align == kHuge) madvise(data_, bytes, MADV_HUGEPAGE);
#endif
        }
        std::memset(static_cast<void*>(data_), 0, need);
        return data_;
    }

private:
    static constexpr std::size_t kHuge = std::size_t{2} << 20;
    T* data_ = nullptr;
    std::size_t bytes_ = 0;
};

// The user's last record for each course, season and video, in one flat open-addressing table.
// Absent and empty ids stay distinct, as the records compare them.
class RecordIndex {
public:
    struct Slot {
        std::size_t hash = 0;
        const MovieSeasonClassUser* raw = nullptr;
        const Shared<MovieSeasonClassUser>* record = nullptr;
    };

    RecordIndex(const List<MovieSeasonClassUser>& records, PageArray<Slot>& slots, std::vector<std::size_t>& hashes) {
        std::size_t capacity = 16;
        while (capacity < records.size() * 2) capacity <<= 1;
        slots_ = slots.Zeroed(capacity);
        mask_ = capacity - 1;
        hashes.assign(records.size(), 0);
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (i + kNear < records.size()) PrefetchRecord(records[i + kNear].get());
            if (const auto& r = records[i]) hashes[i] = KeyHash(r->courseid, r->seasonid, r->movieid);
        }
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (i + kFar < records.size()) Prefetch(&slots_[hashes[i + kFar] & mask_]);
            const auto& record = records[i];
            if (!record) continue;
            const std::size_t h = hashes[i];
            for (std::size_t at = h & mask_;; at = (at + 1) & mask_) {
                Slot& slot = slots_[at];
                if (!slot.raw) {
                    slot = {h, record.get(), &record};
                    break;
                }
                if (slot.hash == h && SameVideo(*slot.raw, record->courseid, record->seasonid, record->movieid)) {
                    slot.raw = record.get();  // a later record wins
                    slot.record = &record;
                    break;
                }
            }
        }
    }

    const Slot& Home(std::size_t hash) const { return slots_[hash & mask_]; }

    const Slot* Find(std::size_t h, const CoursesSeasonMovies& video) const {
        for (std::size_t at = h & mask_;; at = (at + 1) & mask_) {
            const Slot& slot = slots_[at];
            if (!slot.raw) return nullptr;
            if (slot.hash == h && SameVideo(*slot.raw, video.courseid, video.seasonid, video.movieid)) return &slot;
        }
    }

private:
    Slot* slots_ = nullptr;
    std::size_t mask_ = 0;
};

// A record as its constructor leaves it: what a video without progress carries.
bool IsBlank(const MovieSeasonClassUser& r) {
    return r.courseid_seasonid_movieid_userid.IsAbsent() && r.movieid.IsAbsent() && r.courseid.IsAbsent() &&
           r.seasonid.IsAbsent() && r.userid.IsAbsent() && r.videostatus == " " && r.videowatched == " ";
}

struct TextPtrHash {
    std::size_t operator()(const Text* t) const noexcept { return std::hash<Text>{}(*t); }
};
struct TextPtrEq {
    bool operator()(const Text* a, const Text* b) const { return *a == *b; }
};

void CopyInto(Getdata_db::Courses& entry, const Getdata_db::AllCourses& course) {
    entry.courseid = course.courseid;
    entry.title = course.title;
    entry.description = course.description;
    entry.thumburl = course.thumburl;
    entry.teaserurl = course.teaserurl;
    entry.levelidlist = course.levelidlist;
    entry.comingsoon = course.comingsoon;
    entry.profileid = course.profileid;
    entry.priority = course.priority;
    entry.currenttoprankingposition = course.currenttoprankingposition;
    entry.progressSeason = course.progressSeason;
}

struct VideoRef {
    CoursesSeasonMovies* video;
    Getdata_db::CoursesSeasons* season;
    std::size_t hash;
};

// Working memory kept from one computation to the next: fresh pages for a big catalogue at
// every call cost more than the computation itself (the app computes on the main thread only).
struct Scratch {
    PageArray<RecordIndex::Slot> slots;
    std::vector<std::size_t> hashes;
    std::vector<VideoRef> videos;
};
Scratch& ScratchMemory() {
    thread_local Scratch scratch;
    return scratch;
}

}  // namespace

float WatchedShare(int watched, int all) {
    if (all <= 0) return 0.0f;
    return static_cast<float>(watched) / static_cast<float>(all);
}

std::string ProgressText(float share) {
    if (!std::isfinite(share)) share = 0;
    // Whole percents; the share of a few videos is never a round binary fraction (0.29 * 100).
    return std::to_string(static_cast<long>(std::lround(share * 100.0))) + "%";
}

void ComputeCourseProgress(List<Getdata_db::AllCourses>& allcourse, const Getdata_db::AllCourseslUser& user,
                           List<Getdata_db::HomeCourses>& homeRows) {
    Scratch& scratch = ScratchMemory();
    const RecordIndex records(user.movieseasonclassuserList, scratch.slots, scratch.hashes);

    // Counts start again, and every video is listed with its key, in catalogue order.
    std::vector<VideoRef>& videos = scratch.videos;
    videos.clear();
    for (const auto& course : allcourse) {
        if (!course) continue;
        course->allVideos = 0;
        course->watchedVideos = 0;
        for (const auto& season : course->courseseasons) {
            if (!season) continue;
            season->allVideos = static_cast<int>(season->courseseasonmovies.size());
            season->watchedVideos = 0;
            course->allVideos += season->allVideos;
            for (const auto& video : season->courseseasonmovies)
                if (video) videos.push_back({video.get(), season.get(), 0});
        }
    }
    for (std::size_t i = 0; i < videos.size(); ++i) {
        if (i + kNear < videos.size()) PrefetchVideo(videos[i + kNear].video);
        const CoursesSeasonMovies& v = *videos[i].video;
        videos[i].hash = KeyHash(v.courseid, v.seasonid, v.movieid);
    }

    // Each video takes its record (or a blank one) and counts when it is completed; the found
    // record's ids are the video's, so only its status decides.
    for (std::size_t i = 0; i < videos.size(); ++i) {
        if (i + kFar < videos.size()) {
            Prefetch(&records.Home(videos[i + kFar].hash));
            PrefetchVideo(videos[i + kFar].video);
        }
        if (i + kNear < videos.size()) {
            PrefetchRecord(records.Home(videos[i + kNear].hash).raw);
            PrefetchRecord(videos[i + kNear].video->movieseasonclassuser.get());
        }
        CoursesSeasonMovies& video = *videos[i].video;
        if (const RecordIndex::Slot* found = records.Find(videos[i].hash, video)) {
            if (video.movieseasonclassuser.get() != found->raw) video.movieseasonclassuser = *found->record;
            if (found->raw->videostatus == "completed") ++videos[i].season->watchedVideos;
        } else if (!video.movieseasonclassuser || !IsBlank(*video.movieseasonclassuser)) {
            // A blank record that nobody has written to is as good as a new one.
            video.movieseasonclassuser = std::make_shared<MovieSeasonClassUser>();
        }
    }

    // The home entries of each course, in row order.
    std::unordered_map<const Text*, std::vector<Getdata_db::Courses*>, TextPtrHash, TextPtrEq> entries;
    for (const auto& row : homeRows) {
        if (!row) continue;
        for (const auto& entry : row->courses)
            if (entry) entries[&entry->courseid].push_back(entry.get());
    }

    // Shares per season and course; a course without seasons keeps its own and its entries.
    for (const auto& course : allcourse) {
        if (!course) continue;
        bool anySeason = false;
        for (const auto& season : course->courseseasons) {
            if (!season) continue;
            anySeason = true;
            course->watchedVideos += season->watchedVideos;
            season->progressSeason = WatchedShare(season->watchedVideos, season->allVideos);
        }
        if (!anySeason) continue;
        course->progressSeason = WatchedShare(course->watchedVideos, course->allVideos);
        if (const auto it = entries.find(&course->courseid); it != entries.end())
            for (Getdata_db::Courses* entry : it->second) CopyInto(*entry, *course);
    }
}
