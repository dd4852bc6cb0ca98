/*
 * Runs a streaming player from a per-frame update: it resumes a video at its stored position,
 * decides when it counts as watched, records and posts progress, and moves on through a playlist
 * whose first entry is the video playing. Update handles player events first, then copies position
 * and duration into members that the slider, the watched test and Post_Video read. Flags such as
 * VideoLoaded, LoadedOnStart and nextVideo keep steps from repeating every frame, and closing sets
 * them back. Post_Video needs the position and the ids, so it has to run before ForgetPosition and
 * Reset_VideoInfos wipe them.
 */
#include "content/PlayerVideo.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include <QString>

#include "content/AllCourses.h"
#include "content/FullScreenMode.h"
#include "content/GetSubjectUser.h"
#include "content/VideoPosts.h"
#include "content/VideoTime.h"
#include "platform/json/Json.h"
#include "platform/services/Device.h"
#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "platform/services/SaveFileRecords.h"
#include "shell/GoBack.h"
#include "shell/Page.h"
#include "shell/StoredLogin.h"
#include "ui/Toast.h"

namespace {
constexpr double kSeekArmSeconds = 5.0;
constexpr double kHideButtonsSeconds = 3.0;
constexpr float kAdvanceAt = 0.998f;
constexpr double kMaxPlainRate = 4.0;   // no option plays faster; larger numbers are percentages

// A video's user record; one read as null from a document gets a blank one, as the catalogue
// attaches to a video never watched.
Getdata_db::MovieSeasonClassUser& UserOf(Getdata_db::CoursesSeasonMovies& video) {
    // The blank record is attached to the video, not just returned, so a status written through
    // the reference stays with the playlist entry.
    if (!video.movieseasonclassuser) video.movieseasonclassuser = std::make_shared<Getdata_db::MovieSeasonClassUser>();
    return *video.movieseasonclassuser;
}
Getdata_db::SchoolLevelSubjectSeasonClassUser& UserOf(Getdata_db::SchoolLevelSubjectSeasonClasses& video) {
    if (!video.schoollevelsubjectseasonclassuser)
        video.schoollevelsubjectseasonclassuser = std::make_shared<Getdata_db::SchoolLevelSubjectSeasonClassUser>();
    return *video.schoollevelsubjectseasonclassuser;
}

// Marks the entry at the front, the one playing, so it must run before that entry is erased. An
// empty list or a null entry is passed over.
template <class T>
void MarkFirstCompleted(List<T>& playlist) {
    if (!playlist.empty() && playlist[0]) UserOf(*playlist[0]).videostatus = "completed";
}

}  // namespace

PlayerVideo::PlayerVideo() = default;
PlayerVideo::~PlayerVideo() = default;

// ownedPlayer_ holds the player; mediaPlayer is a plain pointer to it and playerVideo wraps it by
// reference. A null player leaves both null, which is what the other methods test for.
void PlayerVideo::SetPlayer(std::unique_ptr<StreamingVideoPlayer> player) {
    ownedPlayer_ = std::move(player);
    mediaPlayer = ownedPlayer_.get();
    playerVideo = mediaPlayer ? std::make_unique<HostedVideoPlayer>(*mediaPlayer) : nullptr;
}

void PlayerVideo::Awake() {
    // A player set before this point is kept. With no video service there is none, and Update then
    // returns at once.
    if (!mediaPlayer && services().video) SetPlayer(services().video->CreateStreamingPlayer());
}

void PlayerVideo::Start() {
    Lazy(subjectUser, true);
    Lazy(goBack);
    Lazy(allCourses, true);
    LoadedOnStart = false;
    if (SpeedTime_Dropdown) SpeedTime_Dropdown->SetCaptionText("1x");
}

// ---- The playback loop -------------------------------------------------------------------

void PlayerVideo::Update() {
    if (!mediaPlayer || !playerVideo) return;
    // Comes before the open test so that a failure has already set failed_ when the load icon is
    // decided below.
    ReadPlayerEvents();
    if (!mediaPlayer->HasVideoOpen()) {
        // With nothing open the icon means loading, except after a failure, when failed_ keeps it
        // hidden until a video opens.
        ShowLoadIcon(!failed_);
        playerVideo->SetResolution(HostedVideoPlayer::Resolution::P360);
    } else {
        failed_ = false;
        GetTimeVideo_Update();
        if (!Playing || mediaPlayer->IsPlaying()) {
            ShowLoadIcon(false);
            // Opening asks for 360p; once the video is open and not buffering it goes to adaptive.
            // The comparison keeps this from being set again every frame.
            if (playerVideo->GetResolution() != HostedVideoPlayer::Resolution::Adaptive)
                playerVideo->SetResolution(HostedVideoPlayer::Resolution::Adaptive);
            playerVideo->LoadAndPlay();
        } else {
            ShowLoadIcon(true);   // the user's state is playing while the player buffers
        }

        // The resume seek, once per opening; it waits for a known duration so that it lands.
        if (mediaPlayer->IsPlaying() && !VideoLoaded && !videoWatchedFull && duration > 0) {
            VideoLoaded = true;
            // Turns the stored milliseconds into a slider fraction: 90000 of 600000 gives 0.15,
            // which OnVideoSeekSlider multiplies back to 90000. The slider is set without
            // notifying, so the seek is made by the direct call that follows.
            if (sliderSeek) sliderSeek->SetValueWithoutNotify(std::clamp(startVideoTimeMS / duration, 0.f, 1.f));
            OnVideoSeekSlider();
        }

        AutoRotate();

        // Playing is false after a close, so this one toggle starts playback. The flag stays set
        // through an advance, where a second toggle would pause the next video.
        if (!LoadedOnStart) {
            LoadedOnStart = true;
            TogglePlayPauseVideo(0);
        }

        const float value = SeekValue();
        // A video at its very end counts as watched even before the arm, or one shorter than
        // the arm could never count.
        const bool armed = canStartSeek || mediaPlayer->IsEnded() || value > kAdvanceAt;
        // Until armed, a slider value at or past endVideoTime does not complete the video; one
        // already watched still keeps endOfVideo set.
        if (!armed) {
            if (videoWatchedFull) endOfVideo = true;
        } else if (videoWatchedFull) {
            endOfVideo = true;
        } else if (value >= endVideoTime) {
            if (!endOfVideo) {
                // Order matters for the three steps here: endOfVideo must be set first for
                // Post_Video to send "completed", and videoWatchedFull only afterwards, because
                // Post_Video returns early once it is set.
                endOfVideo = true;
                Log("Video assistido com sucesso!");
                Post_Video();
                videoWatchedFull = true;
                MarkFirstCompleted(listVideosClasses);
                MarkFirstCompleted(listVideosCourses);
            }
        } else {
            // Reached only by an armed video not yet watched in full, so a close at this point
            // posts "watching".
            endOfVideo = false;
        }

        // nextVideo is a latch: it is set after the advance and released only when the slider
        // reads 0.998 or less, so a slider resting at the end cannot skip several videos.
        if (value > kAdvanceAt && !nextVideo) {
            AutomaticAdvance();
            nextVideo = true;
        } else if (value <= kAdvanceAt) {
            nextVideo = false;
        }
    }

    // Hiding the screen is what ends the opening. Launched() is tested as well so that a video
    // still loading is closed too.
    if ((mediaPlayer->HasVideoOpen() || Launched()) && ScreenMovie && !ScreenMovie->Shown()) CloseVideo();
}

bool PlayerVideo::Launched() const { return playerVideo && playerVideo->Loaded(); }

void PlayerVideo::ReadPlayerEvents() {
    // The queue is emptied in one go, and when it holds several errors the last message is the one
    // reported.
    std::optional<std::string> failure;
    for (const VideoEvent& e : playerVideo->TakeEvents())
        if (e.kind == VideoEvent::Kind::Error) failure = e.message;
    // A failure of a video already replaced (the advance opened the next one) ends nothing.
    if (failure && Launched() && !mediaPlayer->HasVideoOpen()) EndOnFailure(*failure);
}

void PlayerVideo::EndOnFailure(const std::string& message) {
    Log("Video: the opening ended on a failure: " + message);
    CloseVideo();
    // Set after the close and cleared only by Update once a video is open, so the icon does not
    // come back while nothing plays.
    failed_ = true;
    ShowLoadIcon(false);
    if (Toast* t = Lazy(toast, true)) t->ShowToast(kCannotPlay);
}

void PlayerVideo::OnApplicationPause(bool paused) {
    if (!paused || !mediaPlayer || !playerVideo) return;
    // A pending failure is handled first. It closes the video, which posts by itself, and the open
    // test below then prevents a second post.
    ReadPlayerEvents();
    if (mediaPlayer->HasVideoOpen()) Post_Video();
}

// Quitting takes the same path as going to the background, so the last position is posted then
// too.
void PlayerVideo::OnApplicationQuit() { OnApplicationPause(true); }

void PlayerVideo::GetTimeVideo_Update() {
    // Position and duration are kept in milliseconds. While the duration is unknown, d is 0 rather
    // than the result of a division by zero.
    time = static_cast<float>(mediaPlayer->PositionMs());
    duration = static_cast<float>(mediaPlayer->DurationMs());
    d = duration > 0 ? std::clamp(time / duration, 0.f, 1.f) : 0.f;

    // The slider follows the player while it plays, and once at the end, which a short video
    // may reach between two frames.
    if (mediaPlayer->IsPlaying() || mediaPlayer->IsEnded()) SetSeekSliderShown(d);

    // The position is read in every frame, so a seek while paused is what a close posts.
    const VideoTimeParts parts = SplitVideoTime(VideoTimeText(time));
    // The split parts are in milliseconds, so each is divided by the length of its unit: two
    // minutes arrive as 120000 and become 2.
    hours = parts.hours / 3600000.f;
    minutes = parts.minutes / 60000.f;
    seconds = parts.seconds / 1000.f;
    timeWatchedVideo = VideoTimeText(time);
    if (txtCurrentTimeVideo) txtCurrentTimeVideo->SetText(timeWatchedVideo);
    if (txtMaxTimeVideo) txtMaxTimeVideo->SetText(timeWatchedVideo + " / " + VideoTimeText(duration));
}

// Without a slider the fraction played stands in, so the watched test and the advance still work.
float PlayerVideo::SeekValue() const { return sliderSeek ? sliderSeek->Value() : d; }

void PlayerVideo::SetSeekSliderShown(float value) {
    // The finite test has to come first, because clamp lets a NaN through.
    if (!std::isfinite(value)) value = 0;
    value = std::clamp(value, 0.f, 1.f);
    if (sliderSeek) sliderSeek->SetValueWithoutNotify(value);
    // Remembers what the code itself showed, so OnVideoSeekSlider can tell the user's drag from
    // the slider following playback.
    _setVideoSeekSliderValue = value;
}

void PlayerVideo::ShowLoadIcon(bool shown) {
    // Called every frame, so the object is touched only when its state changes.
    if (Object* icon = LoadIcon.get(); icon && icon->activeSelf() != shown) icon->SetActive(shown);
}

// Runs delayed through Invoke; CloseVideo cancels a pending call.
void PlayerVideo::WaitSliderSeek() { canStartSeek = true; }

// Takes the ids from the given video, switches the layout to live and hides the notes before
// opening the link. CloseVideo undoes isLive, and Reset_VideoInfos shows the notes again.
void PlayerVideo::PlayLiveClass(const ClassVideo& video) {
    isClasses = video.isClasses;
    isCourses = video.isCourses;
    ClassID = video.ClassID;
    SeasonID = video.SeasonID;
    SubjectID = video.SubjectID;
    videoWatchedFull = video.videoWatchedFull;
    // There is no stored position to resume from, so any position above 0 can be posted.
    startVideoTimeMS = 0;
    if (txtTitleCourseMovie && video.title) txtTitleCourseMovie->SetText(*video.title);
    if (FullScreenMode* layout = fullScreenMode.get()) {
        layout->isLive = true;
        layout->FullScreen(false);
        if (layout->ScreenLive) layout->gameObject()->SetParent(layout->ScreenLive.get());
        layout->Change_AspectioVideo();
        if (Object* notes = layout->Notes_Objetcts.get()) notes->SetActive(false);
    }
    Invoke(&PlayerVideo::WaitSliderSeek, 5.0);
    if (!playerVideo) return;
    playerVideo->SetLink(video.link);
    playerVideo->Load(video.link);
    playerVideo->LoadAndPlay();
    playerVideo->Play();
}

void PlayerVideo::TogglePlayPauseVideo(float timeHideButtons) {
    // Playing records what the user wants, not what the player does. Update compares the two and
    // shows the load icon while they differ.
    const bool wasPlaying = Playing;
    Playing = !Playing;
    if (wasPlaying) {
        mediaPlayer->Pause();
        if (PlayPause_Image) PlayPause_Image->SetPicture(ImgPlay);
        // While paused the controls must stay, so a pending hide is cancelled.
        CancelHideButtons();
    } else {
        mediaPlayer->Play();
        if (PlayPause_Image) PlayPause_Image->SetPicture(ImgPause);
        ScheduleHideButtons(timeHideButtons);
    }
    // The volume is applied on each toggle, so the first play of an opening already uses the
    // slider's value.
    if (_audioVolumeSlider) mediaPlayer->SetVolume(_audioVolumeSlider->Value());
}

void PlayerVideo::AutoRotate() {
    Device* device = services().device.get();
    if (!device) return;
    // Starts from the device's current flags and changes only two of them. Both setters are called
    // only on a difference, since this runs every frame; CloseVideo goes back to portrait.
    AutoRotationFlags flags = device->AutoRotation();
    flags.landscapeLeft = true;
    flags.portrait = true;
    if (!(device->AutoRotation() == flags)) device->SetAutoRotation(flags);
    if (device->Orientation() != ScreenOrientation::AutoRotation) device->SetOrientation(ScreenOrientation::AutoRotation);
}

void PlayerVideo::OnVideoSeekSlider() {
    if (!mediaPlayer || !sliderSeek || !playerVideo) return;
    const float value = sliderSeek->Value();
    // An equal value is the one SetSeekSliderShown put there, not a move by the user; without this
    // test playback would keep seeking to its own position.
    if (value == _setVideoSeekSliderValue) return;
    // The fraction times the duration gives milliseconds: 0.25 of 600000 seeks to 150000.
    playerVideo->Streaming().SeekMs(static_cast<int64_t>(std::llround(static_cast<double>(value) * duration)));
}

// ---- Progress ------------------------------------------------------------------------------

void PlayerVideo::Post_Video() {
    // Progress only moves forward: with 90000 stored, a close at 80000 records nothing. A video
    // already watched in full is not recorded again, so "watching" cannot replace its "completed".
    // After ForgetPosition the time is 0, so a repeated close posts nothing either.
    if (!(startVideoTimeMS < time) || videoWatchedFull) {
        Log(kNotPastStored);
        return;
    }
    // Both bodies are blanked so that no field of an earlier post is carried into this one.
    postClasses = {"", "", "", "", "", "", "", "", ""};
    postCourses = {"", "", "", "", "", "", ""};
    videoStatus = endOfVideo ? "completed" : "watching";

    Prefs& prefs = *services().prefs;
    const std::string userid = prefs.GetString("UserID");
    if (isClasses) {
        const std::string schoolid = prefs.GetString("SchoolID_User");
        postClasses.classid = ClassID;
        postClasses.seasonid = SeasonID;
        postClasses.levelid =
            prefs.HasKey("Custom_LevelID") ? prefs.GetString("Custom_LevelID") : prefs.GetString("LevelID");
        postClasses.subjectid = SubjectID;
        postClasses.schoolid = schoolid;
        postClasses.userid = userid;
        postClasses.videostatus = videoStatus;
        postClasses.videowatched = timeWatchedVideo;
        postClasses.exercisestatus = " ";
        if (GetSubjectUser* classes = Lazy(subjectUser, true)) {
            Shared<Getdata_db::SchoolLevelSubjectSeasonClassUser> found;
            // A record belongs to this video only when all six ids agree; null entries are
            // skipped.
            for (const auto& r : classes->allSchoolUser.schoollevelsubjectseasonclassuserList)
                if (r && r->levelid == LevelID && r->subjectid == SubjectID && r->seasonid == SeasonID &&
                    r->classid == ClassID && r->schoolid == schoolid && r->userid == userid) {
                    found = r;
                    break;
                }
            if (!found) {
                found = std::make_shared<Getdata_db::SchoolLevelSubjectSeasonClassUser>();
                found->levelid = LevelID;
                found->schoolid = schoolid;
                found->seasonid = SeasonID;
                found->classid = ClassID;
                found->subjectid = SubjectID;
                found->userid = userid;
                classes->allSchoolUser.schoollevelsubjectseasonclassuserList.push_back(found);
            }
            // `found` shares its record with the list, whether matched or just added, so these
            // writes change the progress that is saved next.
            found->videostatus = videoStatus;
            found->videowatched = timeWatchedVideo;
            // Saved before the post starts and before the delayed reload, which reads this same
            // document back.
            SaveRecord(*services().saveFile, GetSubjectUser::ProgressDocument(schoolid), classes->allSchoolUser);
        }
        StartRoutine(Post_VideoWatched(postClasses));
        Invoke(&PlayerVideo::Reload_Subject_Cache, 1.0);
    } else if (isCourses) {
        // The same steps for a course, with a record matched on four ids. A video that is neither
        // a class nor a course is not recorded at all.
        postCourses.courseid = CourseID;
        postCourses.seasonid = SeasonID;
        postCourses.movieid = MovieID;
        postCourses.userid = userid;
        postCourses.videostatus = videoStatus;
        postCourses.videowatched = timeWatchedVideo;
        postCourses.exercisestatus = " ";
        if (AllCourses* catalogue = Lazy(allCourses, true)) {
            Shared<Getdata_db::MovieSeasonClassUser> found;
            for (const auto& r : catalogue->allcourseUser.movieseasonclassuserList)
                if (r && r->courseid == CourseID && r->seasonid == SeasonID && r->userid == userid && r->movieid == MovieID) {
                    found = r;
                    break;
                }
            if (!found) {
                found = std::make_shared<Getdata_db::MovieSeasonClassUser>();
                found->courseid = CourseID;
                found->movieid = MovieID;
                found->seasonid = SeasonID;
                found->userid = userid;
                catalogue->allcourseUser.movieseasonclassuserList.push_back(found);
            }
            found->videostatus = videoStatus;
            found->videowatched = timeWatchedVideo;
            SaveRecord(*services().saveFile, "AllCourseUsrNtV", catalogue->allcourseUser);
        }
        StartRoutine(Post_CourseWatched(postCourses));
        Invoke(&PlayerVideo::Reload_Courses_Cache, 1.0);
    }
}

// This is a plain function returning a routine: the JSON text is made during the call, so a later
// Post_Video may blank postClasses without changing what this one sends.
Routine PlayerVideo::Post_VideoWatched(ClassesToPost body) {
    // The local copy keeps the progress whatever the server answers.
    return videoposts::PostUntilAccepted(*this, kClassesPath, json::Write(body), "Post Video Watched: ");
}

Routine PlayerVideo::Post_CourseWatched(CoursesToPost body) {
    return videoposts::PostUntilAccepted(*this, kCoursesPath, json::Write(body), "Post Course Watched: ");
}

void PlayerVideo::Reload_Subject_Cache() {
    GetSubjectUser* classes = Lazy(subjectUser, true);
    if (!classes) return;
    Getdata_db::AllSchoolUser stored;
    // If the document cannot be loaded, the progress in memory stays, and the classes are
    // populated from that.
    if (LoadRecord(*services().saveFile, GetSubjectUser::ProgressDocument(services().prefs->GetString("SchoolID_User")),
                   stored))
        classes->allSchoolUser = std::move(stored);
    classes->Populate_Classes();
}

void PlayerVideo::Reload_Courses_Cache() {
    AllCourses* catalogue = Lazy(allCourses, true);
    if (!catalogue) return;
    Getdata_db::AllCourseslUser stored;
    // As with the classes, a failed load leaves the progress in memory in place.
    if (LoadRecord(*services().saveFile, "AllCourseUsrNtV", stored)) catalogue->allcourseUser = std::move(stored);
    catalogue->Populate_CoursesMovies();
}

// Returns milliseconds, the unit in which startVideoTimeMS is compared with the player's position.
// The separate parts stay behind in h, m and s.
float PlayerVideo::Convert_TimeToMS(const std::string& text) {
    const VideoTimeParts parts = SplitVideoTime(text);
    h = parts.hours;
    m = parts.minutes;
    s = parts.seconds;
    return parts.Total();
}

// ---- Advance and close ---------------------------------------------------------------------

void PlayerVideo::AutomaticAdvance() {
    // The front entry is the one ending, so a list of one has nothing after it. A video that is
    // neither a class nor a course always counts as last.
    const bool last = isClasses ? listVideosClasses.size() <= 1 : isCourses ? listVideosCourses.size() <= 1 : true;
    if (last) {
        // The end of a playlist (or of a single video) closes the opening properly, so the next
        // launch makes its first play toggle and its resume seek and can post again.
        if (isClasses) MarkFirstCompleted(listVideosClasses);
        if (isCourses) MarkFirstCompleted(listVideosCourses);
        if (isClasses && !listVideosClasses.empty()) listVideosClasses.Items().erase(listVideosClasses.begin());
        if (isCourses && !listVideosCourses.empty()) listVideosCourses.Items().erase(listVideosCourses.begin());
        const bool backStep = isClasses || isCourses;
        if (backStep) ++currentVideoWatching;
        CloseVideo();
        if (backStep)
            if (GoBack* back = Lazy(goBack)) back->Back_ToScene();
        return;
    }

    // Closes only the player's video. The full CloseVideo would also clear the ids, turn the
    // device to portrait and reset the play state, which the next video still needs.
    mediaPlayer->CloseVideo();
    // The position and the end reached were the ending video's: the next one has reached
    // nothing until it plays, so a failure to open it posts and stores nothing for it.
    ForgetPosition();
    std::string title, url, watched, status;
    if (isClasses) {
        MarkFirstCompleted(listVideosClasses);
        // At least two entries were present, so after the erase index 0 is the next video.
        listVideosClasses.Items().erase(listVideosClasses.begin());
        ++currentVideoWatching;
        const auto& next = listVideosClasses[0];
        // The ids must change before the notes are populated. LevelID and SubjectID are kept as
        // they are from the ending video.
        ClassID = next->classid.Str();
        SeasonID = next->seasonid.Str();
        if (GetSubjectUser* classes = Lazy(subjectUser, true))
            classes->Populate_Notes(services().prefs->GetString("SchoolID_User"), LevelID, SubjectID, ClassID, SeasonID);
        title = next->title.Str();
        url = next->url.Str();
        // A video without a user record gets a blank one here, so the two reads need no null test.
        watched = UserOf(*next).videowatched.Str();
        status = UserOf(*next).videostatus.Str();
    } else {
        MarkFirstCompleted(listVideosCourses);
        // As for classes: the ended entry leaves the front, and the ids move on before the notes
        // are fetched.
        listVideosCourses.Items().erase(listVideosCourses.begin());
        ++currentVideoWatching;
        const auto& next = listVideosCourses[0];
        CourseID = next->courseid.Str();
        MovieID = next->movieid.Str();
        SeasonID = next->seasonid.Str();
        if (AllCourses* catalogue = Lazy(allCourses, true))
            catalogue->Populate_Notes(CourseID, MovieID, SeasonID, services().prefs->GetString("UserID"));
        title = next->title.Str();
        url = next->url.Str();
        watched = UserOf(*next).videowatched.Str();
        status = UserOf(*next).videostatus.Str();
    }
    // A next video stored as completed plays without being posted again. For the others, the
    // stored time becomes the mark that Post_Video must pass.
    videoWatchedFull = status == "completed";
    startVideoTimeMS = Convert_TimeToMS(watched);
    // The index counts from 0 and the title from 1: index 1 shows as "2. " and the title.
    if (txtTitleCourseMovie) txtTitleCourseMovie->SetText(std::to_string(currentVideoWatching + 1) + ". " + title);
    // The slider belongs to the new video now, so the ending one's value never counts for it.
    SetSeekSliderShown(0);
    playerVideo->SetLink(url);
    Invoke(&PlayerVideo::WaitSliderSeek, kSeekArmSeconds);
    playerVideo->Load(url);
    playerVideo->Play();
}

void PlayerVideo::CloseVideo() {
    if (mediaPlayer) mediaPlayer->Pause();
    Playing = false;
    if (PlayPause_Image) PlayPause_Image->SetPicture(ImgPlay);
    if (FullScreenMode* mode = fullScreenMode.get()) mode->isLive = false;
    // Needs the position, endOfVideo and the ids, all of which are wiped further down.
    Post_Video();
    if (playerVideo) playerVideo->Close();
    else if (mediaPlayer) mediaPlayer->CloseVideo();
    // The position belongs to this opening: a next one that never opens must not post it.
    ForgetPosition();
    // These flags let the next opening make its own resume seek and first play toggle.
    VideoLoaded = false;
    LoadedOnStart = false;
    videoWatchedFull = false;
    // The home cards show the new course and season progress when the home page shows again.
    if (AllCourses* catalogue = Lazy(allCourses, true)) catalogue->Get_Percentage(false, nullptr);
    if (Device* device = services().device.get()) {
        AutoRotationFlags flags = device->AutoRotation();
        flags.landscapeLeft = false;
        flags.portrait = false;
        device->SetAutoRotation(flags);
        device->SetOrientation(ScreenOrientation::Portrait);
        device->SetFullScreen(false);
    }
    // An arm still pending from this opening would otherwise fire during the next one and count
    // its slider too early.
    CancelInvoke(&PlayerVideo::WaitSliderSeek);
    Reset_VideoInfos();
}

void PlayerVideo::ForgetPosition() {
    time = 0;
    duration = 0;
    d = 0;
    // The text is what gets posted as the watched time, so it is set back along with the numbers.
    timeWatchedVideo = VideoTimeText(0);
    endOfVideo = false;
}

void PlayerVideo::Reset_VideoInfos() {
    nextVideo = false;
    canStartSeek = false;
    _setAudioVolumeSliderValue = 0.5f;
    if (_audioVolumeSlider) _audioVolumeSlider->SetValueWithoutNotify(0.5f);
    if (SpeedTime_Dropdown) {
        // The selection and the caption are set separately: the last option is selected, and the
        // caption reads "1x" whatever that option says.
        SpeedTime_Dropdown->SetValueWithoutNotify(SpeedTime_Dropdown->OptionCount() - 1);
        SpeedTime_Dropdown->SetCaptionText("1x");
    }
    // The caption reads "1x" again, so the next video plays at that speed too.
    if (playerVideo) playerVideo->Streaming().SetPlaybackRate(1.0);
    if (playerVideo) playerVideo->SetResolution(HostedVideoPlayer::Resolution::P360);
    SetSeekSliderShown(0);
    videoWatchedFull = false;
    endOfVideo = false;
    // The ids go last in a close, after Post_Video has used them. isClasses and isCourses are left
    // as they are.
    MovieID.clear();
    LevelID.clear();
    ClassID.clear();
    SeasonID.clear();
    SubjectID.clear();
    CourseID.clear();
    if (FullScreenMode* mode = fullScreenMode.get()) {
        if (mode->Notes_Objetcts) mode->Notes_Objetcts->SetActive(true);
        mode->fullscreen = false;
    }
}

// ---- Controls ------------------------------------------------------------------------------

void PlayerVideo::ScheduleHideButtons(double delaySeconds) {
    // One pending hide at a time: an older one would cut the new showing short.
    if (FullScreenMode* mode = fullScreenMode.get()) mode->InvokeReplacing(&FullScreenMode::HideButtons, delaySeconds);
}

void PlayerVideo::CancelHideButtons() {
    if (FullScreenMode* mode = fullScreenMode.get()) mode->CancelInvoke(&FullScreenMode::HideButtons);
}

// Values up to 4 are taken as they are and larger ones as percentages: 1.5 stays 1.5, while 150
// becomes 1.5.
double PlayerVideo::RateForSpeed(float xSpeed) {
    return xSpeed > kMaxPlainRate ? static_cast<double>(xSpeed) / 100.0 : static_cast<double>(xSpeed);
}

void PlayerVideo::SpeedIncrease_DropDown() {
    if (!SpeedTime_Dropdown) return;
    std::string text = SpeedTime_Dropdown->OptionText(SpeedTime_Dropdown->Value());
    std::erase(text, 'x');
    Log("<b><Color=Red>STRING VALUE: " + text + " </Color></b>");
    float number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be a number: "1.5x" loses its x and passes, but "1.5 fast" stops early
    // and is refused. from_chars also accepts "inf" and "nan", hence the finite test, and a rate
    // of zero or less is refused too.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(number) || number <= 0) {
        Log("speed option is not a number: \"" + text + "\"");
        return;
    }
    // Formatting the number again drops needless digits, so an option "2.0x" is shown as "2x".
    const std::string shown = QString::number(static_cast<double>(number)).toStdString();
    Log("<b><Color=Magenta>FLOAT VALUE: " + shown + " </Color></b>");
    IncreaseSpeed(number);
    SpeedTime_Dropdown->SetCaptionText(shown + "x");
    ScheduleHideButtons(kHideButtonsSeconds);
}

void PlayerVideo::IncreaseSpeed(float xSpeed) {
    Log("speed: " + QString::number(static_cast<double>(xSpeed)).toStdString());
    if (playerVideo) playerVideo->Streaming().SetPlaybackRate(RateForSpeed(xSpeed));
}

void PlayerVideo::OnVideoSliderDown() {
    if (!mediaPlayer) return;
    // Remembered so that the release resumes only a video that was playing. Pausing also stops
    // GetTimeVideo_Update from moving the slider under the finger, as it follows only a playing or
    // ended video.
    _wasPlayingOnScrub = mediaPlayer->IsPlaying();
    if (_wasPlayingOnScrub) {
        mediaPlayer->Pause();
        CancelHideButtons();
    }
}

void PlayerVideo::OnVideoSliderUp() {
    // A video that was paused before the drag stays paused after it.
    if (!mediaPlayer || !_wasPlayingOnScrub) return;
    mediaPlayer->Play();
    _wasPlayingOnScrub = false;
    ScheduleHideButtons(kHideButtonsSeconds);
}

void PlayerVideo::OnAudioVolumeSlider() {
    if (!mediaPlayer || !_audioVolumeSlider || !mediaPlayer->HasVideoOpen()) return;
    const float value = _audioVolumeSlider->Value();
    if (value != _setAudioVolumeSliderValue) mediaPlayer->SetVolume(value);
}

void PlayerVideo::SeekClamped(double positionMs) {
    if (!playerVideo) return;
    double limit = static_cast<double>(playerVideo->Streaming().DurationMs());
    // While the player reports no duration, the last one copied by Update is used. If that is
    // unknown too, only the lower bound holds.
    if (limit <= 0) limit = duration;
    positionMs = std::max(0.0, positionMs);
    // In a 600000 ms video, ten seconds forward from 595000 stops at 600000, and ten seconds back
    // from 4000 stops at 0.
    if (limit > 0) positionMs = std::min(positionMs, limit);
    playerVideo->Streaming().FastSeekMs(static_cast<int64_t>(std::llround(positionMs)));
}

// The step is given in seconds and the position in milliseconds, hence the factor; `time` is the
// position read in the last update.
void PlayerVideo::AvanceVideo(float timeSeconds) { SeekClamped(time + static_cast<double>(timeSeconds) * 1000.0); }

void PlayerVideo::Recede(float timeSeconds) { SeekClamped(time - static_cast<double>(timeSeconds) * 1000.0); }
