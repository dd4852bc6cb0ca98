#pragma once
#include <QImage>
#include <QPointer>
#include <memory>
#include <string>

#include "platform/runtime/Runtime.h"
#include "platform/services/Video.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "records/Getdata_db.h"
#include "shell/ClassVideoPlayer.h"

class AllCourses;
class FullScreenMode;
class GetSubjectUser;
class GoBack;
class Page;
class Toast;

// The video page: plays one video or a playlist of course videos or recorded classes, resumes
// at the user's stored position, posts the watched progress at 95 % and on close, keeps the
// local copy of the progress, and advances through the playlist when a video ends. Launchers
// fill the public launch fields and navigate here; the page polls its player once a frame.
class PlayerVideo final : public ClassVideoPlayer {
public:
    // Body of POST "/prod/school/level/subject/season/class/user".
    struct ClassesToPost {
        Text classid;
        Text seasonid;
        Text levelid;
        Text subjectid;
        Text schoolid;
        Text userid;
        Text videostatus;
        Text videowatched;
        Text exercisestatus;
    };
    // Body of POST "/prod/course/season/movie/user".
    struct CoursesToPost {
        Text courseid;
        Text seasonid;
        Text movieid;
        Text userid;
        Text videostatus;
        Text videowatched;
        Text exercisestatus;
    };

    static constexpr const char* kClassesPath = "/prod/school/level/subject/season/class/user";
    static constexpr const char* kCoursesPath = "/prod/course/season/movie/user";
    static constexpr const char* kNotPastStored =
        "Video ja foi assistido mais do que o momento atual, nao foi salvo o tempo atual";
    static constexpr const char* kCannotPlay = "Não foi possível reproduzir o vídeo.";

    PlayerVideo();
    ~PlayerVideo() override;

    // ---- Launch fields ----
    bool isClasses = false;
    bool isCourses = false;
    std::string ClassID, SeasonID, SubjectID, CourseID, MovieID, LevelID;
    bool videoWatchedFull = false;
    float startVideoTimeMS = 0;
    QPointer<ui::Label> txtTitleCourseMovie;
    std::unique_ptr<HostedVideoPlayer> playerVideo;
    List<Getdata_db::SchoolLevelSubjectSeasonClasses> listVideosClasses = List<Getdata_db::SchoolLevelSubjectSeasonClasses>::Empty();
    List<Getdata_db::CoursesSeasonMovies> listVideosCourses = List<Getdata_db::CoursesSeasonMovies>::Empty();
    int currentVideoInList = 0;
    int currentVideoWatching = 0;
    Ref<FullScreenMode> fullScreenMode;

    // ---- State ----
    bool Playing = false;
    bool LoadedOnStart = false;
    bool VideoLoaded = false;
    bool canStartSeek = false;
    float endVideoTime = 0.95f;
    bool endOfVideo = false;
    bool nextVideo = false;
    float time = 0, duration = 0, d = 0;
    float hours = 0, minutes = 0, seconds = 0;
    float h = 0, m = 0, s = 0;
    std::string timeWatchedVideo = "00:00:00";
    std::string videoStatus;
    float _setVideoSeekSliderValue = -1;
    float _setAudioVolumeSliderValue = 0.5f;
    bool _wasPlayingOnScrub = false;
    // The bodies of the last posts, as filled; each request sends its own copy.
    ClassesToPost postClasses;
    CoursesToPost postCourses;

    // ---- Scene references ----
    Ref<Page> ScreenMovie;
    StreamingVideoPlayer* mediaPlayer = nullptr;   // owned below; the hosted player plays into it
    QImage ImgPlay, ImgPause;
    QPointer<ui::Image> PlayPause_Image;
    QPointer<ui::Slider> sliderSeek;
    QPointer<ui::Slider> _audioVolumeSlider;
    QPointer<ui::Dropdown> SpeedTime_Dropdown;
    QPointer<ui::Label> txtCurrentTimeVideo;
    QPointer<ui::Label> txtMaxTimeVideo;
    Ref<Object> LoadIcon;
    Ref<GoBack> goBack;
    Ref<AllCourses> allCourses;
    Ref<GetSubjectUser> subjectUser;
    Ref<Toast> toast;

    // The streaming player the page plays into (the hosted player wraps it); made from the
    // video service when the page wakes without one.
    void SetPlayer(std::unique_ptr<StreamingVideoPlayer> player);

    void Awake() override;
    void Start() override;
    void Update() override;
    // Leaving or quitting the app posts the progress so far (under the same rules as a close):
    // the app may never run on to close the page. A failure of the player not yet read ends its
    // opening first.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void WaitSliderSeek();
    void PlayLiveClass(const ClassVideo& video) override;
    void TogglePlayPauseVideo(float timeHideButtons);
    void CloseVideo();
    void Post_Video();
    float Convert_TimeToMS(const std::string& time);
    void OnVideoSeekSlider();
    void AutoRotate();
    void Reset_VideoInfos();
    void Reload_Subject_Cache();
    void Reload_Courses_Cache();
    Routine Post_VideoWatched(ClassesToPost body);
    Routine Post_CourseWatched(CoursesToPost body);

    // Controls.
    void SpeedIncrease_DropDown();
    void IncreaseSpeed(float xSpeed);
    void OnVideoSliderDown();
    void OnVideoSliderUp();
    void OnAudioVolumeSlider();
    void AvanceVideo(float timeSeconds);
    void Recede(float timeSeconds);

    // The playback rate a speed option's number stands for: options above 4 are percentages
    // ("150x" plays at 1.5), the others are the rate itself ("3x" plays at 3).
    static double RateForSpeed(float xSpeed);

private:
    // A link was launched and its opening not closed since, whether the player has it open or not.
    bool Launched() const;
    // Drains the player's events; a failure ends the opening it belongs to.
    void ReadPlayerEvents();
    // A failed opening ends as a close does (the position reached is posted and kept), and the
    // user is told instead of being left with a spinner.
    void EndOnFailure(const std::string& message);
    // Nothing of the video is reached yet: no position, no end.
    void ForgetPosition();
    void GetTimeVideo_Update();
    void AutomaticAdvance();
    void ShowLoadIcon(bool shown);
    float SeekValue() const;
    // The page's own write of the seek slider: it never seeks.
    void SetSeekSliderShown(float value);
    void ScheduleHideButtons(double delaySeconds);
    void CancelHideButtons();
    void SeekClamped(double positionMs);

    std::unique_ptr<StreamingVideoPlayer> ownedPlayer_;
    bool failed_ = false;   // the last opening ended on a failure; no spinner until the next
};

JSON_RECORD(PlayerVideo::ClassesToPost, classid, seasonid, levelid, subjectid, schoolid, userid, videostatus,
            videowatched, exercisestatus)
JSON_RECORD(PlayerVideo::CoursesToPost, courseid, seasonid, movieid, userid, videostatus, videowatched, exercisestatus)
