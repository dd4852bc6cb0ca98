#include "content/CourseProgress.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

using Getdata_db::CoursesSeasonMovies;
using Getdata_db::MovieSeasonClassUser;

std::size_t Mix(std::size_t seed, const Text& t) {
    return seed ^ (std::hash<Text>{}(t) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}
std::size_t KeyHash(const Text& course, const Text& season, const Text& movie) {
    return Mix(Mix(Mix(0, course), season), movie);
}

// How far ahead the walks ask for memory they will read: a big catalogue does not fit in the
// caches, and a walk that waits for each video in turn is bound by memory latency.
constexpr std::size_t kFar = 16;
constexpr std::size_t kNear = 8;
constexpr std::size_t kNearest = 4;

void Prefetch(const void* p) { __builtin_prefetch(p); }
void PrefetchVideo(const CoursesSeasonMovies* v) {
    if (!v) return;
    Prefetch(&v->movieid);
    Prefetch(&v->seasonid);
    Prefetch(&v->movieseasonclassuser);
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

// The three ids of a record, copied side by side so that a look-up compares them without
// reading the record itself: per id a presence byte (absent and empty stay distinct, as the
// records compare them), its length and its bytes.
class KeyArena {
public:
    void Clear() { bytes_.clear(); }
    std::uint32_t Add(const Text& course, const Text& season, const Text& movie) {
        const auto at = static_cast<std::uint32_t>(bytes_.size());
        for (const Text* t : {&course, &season, &movie}) {
            const auto n = static_cast<std::uint32_t>(t->size());
            bytes_.push_back(t->HasValue() ? 1 : 0);
            bytes_.append(reinterpret_cast<const char*>(&n), sizeof n);
            bytes_.append(t->Str());
        }
        return at;
    }
    const char* At(std::uint32_t offset) const { return bytes_.data() + offset; }
    bool Equal(std::uint32_t offset, const Text& course, const Text& season, const Text& movie) const {
        const char* p = bytes_.data() + offset;
        for (const Text* t : {&course, &season, &movie}) {
            if ((*p != 0) != t->HasValue()) return false;
            std::uint32_t n;
            std::memcpy(&n, p + 1, sizeof n);
            if (n != t->size() || std::memcmp(p + 1 + sizeof n, t->Str().data(), n) != 0) return false;
            p += 1 + sizeof n + n;
        }
        return true;
    }

private:
    std::string bytes_;
};

// The user's last record for each course, season and video: a small open-addressing table of
// positions into a dense list of entries, each with its key and whether its record is completed.
class RecordIndex {
public:
    // One cache line: a short key is kept inline (per id a byte, 0 absent or its length + 1,
    // then its bytes); a longer one in the arena.
    struct alignas(64) Entry {
        std::size_t hash;
        const MovieSeasonClassUser* raw;
        const Shared<MovieSeasonClassUser>* record;
        std::uint32_t key;  // the arena's offset, when `inlined` is kInArena
        std::uint8_t inlined;
        bool completed;
        char bytes[34];
    };
    static constexpr std::uint8_t kInArena = 0xFF;

    RecordIndex(const List<MovieSeasonClassUser>& records, PageArray<std::uint32_t>& slots, std::vector<Entry>& entries,
                KeyArena& keys, std::vector<std::size_t>& hashes)
        : entries_(entries), keys_(keys) {
        std::size_t capacity = 16;
        while (capacity < records.size() * 2) capacity <<= 1;
        slots_ = slots.Zeroed(capacity);  // 0: empty; else an entry's position + 1
        mask_ = capacity - 1;
        entries_.clear();
        keys_.Clear();
        // Hashed kFar ahead, their slots fetched then; the entries of taken slots kNear ahead.
        hashes.assign(records.size(), 0);
        const auto hashOf = [&](std::size_t k) {
            if (const auto& r = records[k]) hashes[k] = KeyHash(r->courseid, r->seasonid, r->movieid);
        };
        for (std::size_t k = 0; k < records.size() && k < kFar; ++k) hashOf(k);
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (i + 2 * kFar < records.size()) Prefetch(records[i + 2 * kFar].get());
            if (i + kFar < records.size()) {
                hashOf(i + kFar);
                Prefetch(&slots_[hashes[i + kFar] & mask_]);
            }
            if (i + kNear < records.size())
                if (const std::uint32_t slot = slots_[hashes[i + kNear] & mask_]) Prefetch(&entries_[slot - 1]);
            const auto& record = records[i];
            if (!record) continue;
            const MovieSeasonClassUser& r = *record;
            const std::size_t h = hashes[i];
            const bool completed = r.videostatus == "completed";
            for (std::size_t at = h & mask_;; at = (at + 1) & mask_) {
                std::uint32_t& slot = slots_[at];
                if (slot == 0) {
                    Entry& e = entries_.emplace_back();
                    e.hash = h;
                    e.raw = record.get();
                    e.record = &record;
                    e.completed = completed;
                    if (!Inline(e, r.courseid, r.seasonid, r.movieid)) {
                        e.inlined = kInArena;
                        e.key = keys_.Add(r.courseid, r.seasonid, r.movieid);
                    }
                    slot = static_cast<std::uint32_t>(entries_.size());
                    break;
                }
                Entry& e = entries_[slot - 1];
                if (e.hash == h && Matches(e, r.courseid, r.seasonid, r.movieid)) {
                    e.completed = completed;  // a later record wins
                    e.raw = record.get();
                    e.record = &record;
                    break;
                }
            }
        }
    }

    const std::uint32_t* Home(std::size_t hash) const { return &slots_[hash & mask_]; }

    const Entry* Find(std::size_t h, const CoursesSeasonMovies& video) const {
        for (std::size_t at = h & mask_;; at = (at + 1) & mask_) {
            const std::uint32_t slot = slots_[at];
            if (slot == 0) return nullptr;
            const Entry& e = entries_[slot - 1];
            if (e.hash == h && Matches(e, video.courseid, video.seasonid, video.movieid)) return &e;
        }
    }

    // Where an entry's key lies beyond the entry itself (null when it is inline).
    const char* ArenaKey(const Entry& e) const { return e.inlined == kInArena ? keys_.At(e.key) : nullptr; }

private:
    static bool Inline(Entry& e, const Text& course, const Text& season, const Text& movie) {
        std::size_t at = 0;
        for (const Text* t : {&course, &season, &movie}) {
            const std::size_t n = t->size();
            if (n > 253 || at + 1 + n > sizeof e.bytes) return false;
            e.bytes[at++] = static_cast<char>(t->HasValue() ? n + 1 : 0);
            std::memcpy(e.bytes + at, t->Str().data(), n);
            at += n;
        }
        e.inlined = static_cast<std::uint8_t>(at);
        return true;
    }
    bool Matches(const Entry& e, const Text& course, const Text& season, const Text& movie) const {
        if (e.inlined == kInArena) return keys_.Equal(e.key, course, season, movie);
        const char* p = e.bytes;
        for (const Text* t : {&course, &season, &movie}) {
            const auto mark = static_cast<std::uint8_t>(*p++);
            if (!t->HasValue()) {
                if (mark != 0) return false;
                continue;
            }
            const std::size_t n = t->size();
            if (mark != n + 1 || std::memcmp(p, t->Str().data(), n) != 0) return false;
            p += n;
        }
        return true;
    }

    std::uint32_t* slots_ = nullptr;
    std::size_t mask_ = 0;
    std::vector<Entry>& entries_;
    KeyArena& keys_;
};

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

// A record as its constructor leaves it: what a video without progress carries.
bool IsBlank(const MovieSeasonClassUser& r) {
    return r.videostatus == " " && r.videowatched == " " && r.courseid_seasonid_movieid_userid.IsAbsent() &&
           r.movieid.IsAbsent() && r.courseid.IsAbsent() && r.seasonid.IsAbsent() && r.userid.IsAbsent();
}

struct VideoRef {
    CoursesSeasonMovies* video;
    Getdata_db::CoursesSeasons* season;
    std::size_t hash;
};

// Working memory kept from one computation to the next: fresh pages for a big catalogue at
// every call cost more than the computation itself (the app computes on the main thread only).
struct Scratch {
    PageArray<std::uint32_t> slots;
    std::vector<RecordIndex::Entry> entries;
    KeyArena keys;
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
    const RecordIndex records(user.movieseasonclassuserList, scratch.slots, scratch.entries, scratch.keys, scratch.hashes);

    // Counts start again, and every video is listed, in catalogue order.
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

    // Each video takes its record (or a blank one) and counts when it is completed. The video
    // 2 * kFar ahead is fetched, the one kFar ahead hashed and its slot fetched, the one kNear
    // ahead has its entry and its attached record fetched.
    const std::size_t n = videos.size();
    const auto hashOf = [&](std::size_t k) {
        const CoursesSeasonMovies& v = *videos[k].video;
        videos[k].hash = KeyHash(v.courseid, v.seasonid, v.movieid);
    };
    for (std::size_t k = 0; k < n && k < kFar; ++k) {
        PrefetchVideo(videos[k].video);
        if (k + kFar < n) PrefetchVideo(videos[k + kFar].video);
    }
    for (std::size_t k = 0; k < n && k < kFar; ++k) hashOf(k);
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 2 * kFar < n) PrefetchVideo(videos[i + 2 * kFar].video);
        if (i + kFar < n) {
            hashOf(i + kFar);
            Prefetch(records.Home(videos[i + kFar].hash));
        }
        if (i + kNear < n) {
            if (const std::uint32_t slot = *records.Home(videos[i + kNear].hash)) Prefetch(&scratch.entries[slot - 1]);
            Prefetch(videos[i + kNear].video->movieseasonclassuser.get());
        }
        if (i + kNearest < n)
            if (const std::uint32_t slot = *records.Home(videos[i + kNearest].hash))
                if (const char* key = records.ArenaKey(scratch.entries[slot - 1])) Prefetch(key);
        CoursesSeasonMovies& video = *videos[i].video;
        if (const RecordIndex::Entry* found = records.Find(videos[i].hash, video)) {
            if (video.movieseasonclassuser.get() != found->raw) video.movieseasonclassuser = *found->record;
            if (found->completed) ++videos[i].season->watchedVideos;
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
