#include "content/CourseProgress.h"

#include <cmath>
#include <functional>
#include <unordered_map>
#include <vector>

namespace {

using Getdata_db::MovieSeasonClassUser;

// A video by its three ids, pointing into the records (no copies). Absent and empty ids stay
// distinct, as the records compare them.
struct VideoKey {
    const Text* course;
    const Text* season;
    const Text* movie;
    bool operator==(const VideoKey& o) const {
        return *course == *o.course && *season == *o.season && *movie == *o.movie;
    }
};

struct VideoKeyHash {
    std::size_t operator()(const VideoKey& k) const noexcept {
        const std::hash<Text> h;
        std::size_t seed = h(*k.course);
        for (const Text* t : {k.season, k.movie}) seed ^= h(*t) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
        return seed;
    }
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
    // The user's last record for each video.
    std::unordered_map<VideoKey, const Shared<MovieSeasonClassUser>*, VideoKeyHash> records;
    records.reserve(user.movieseasonclassuserList.size());
    for (const auto& record : user.movieseasonclassuserList) {
        if (!record) continue;
        records[VideoKey{&record->courseid, &record->seasonid, &record->movieid}] = &record;
    }

    // The home entries of each course, in row order.
    std::unordered_map<const Text*, std::vector<Getdata_db::Courses*>, TextPtrHash, TextPtrEq> entries;
    for (const auto& row : homeRows) {
        if (!row) continue;
        for (const auto& entry : row->courses)
            if (entry) entries[&entry->courseid].push_back(entry.get());
    }

    for (const auto& coursePtr : allcourse) {
        if (!coursePtr) continue;
        Getdata_db::AllCourses& course = *coursePtr;
        course.allVideos = 0;
        course.watchedVideos = 0;
        bool anySeason = false;
        for (const auto& seasonPtr : course.courseseasons) {
            if (!seasonPtr) continue;
            anySeason = true;
            Getdata_db::CoursesSeasons& season = *seasonPtr;
            season.allVideos = static_cast<int>(season.courseseasonmovies.size());
            season.watchedVideos = 0;
            course.allVideos += season.allVideos;
            for (const auto& videoPtr : season.courseseasonmovies) {
                if (!videoPtr) continue;
                Getdata_db::CoursesSeasonMovies& video = *videoPtr;
                const auto found = records.find(VideoKey{&video.courseid, &video.seasonid, &video.movieid});
                video.movieseasonclassuser =
                    found != records.end() ? *found->second : std::make_shared<MovieSeasonClassUser>();
                const MovieSeasonClassUser& attached = *video.movieseasonclassuser;
                if (attached.seasonid == video.seasonid && attached.courseid == video.courseid &&
                    attached.videostatus == "completed")
                    ++season.watchedVideos;
            }
            course.watchedVideos += season.watchedVideos;
            season.progressSeason = WatchedShare(season.watchedVideos, season.allVideos);
            course.progressSeason = WatchedShare(course.watchedVideos, course.allVideos);
        }
        if (!anySeason) continue;
        if (const auto it = entries.find(&course.courseid); it != entries.end())
            for (Getdata_db::Courses* entry : it->second) CopyInto(*entry, course);
    }
}
