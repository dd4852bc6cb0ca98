#pragma once
#include <QPointer>
#include <optional>
#include <string>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "records/Getdata_db.h"
#include "ui/CacheImage.h"

class AllCourses;
class Get_Exercises;
class GetSubjectUser;
class GoBack;
class PlayerVideo;
class Screen_Controller;

// The card of one video in the course page's season list and in the recorded-classes list: its
// number and title, description, duration, thumbnail, the share already watched, an exercise
// panel when the video has one, and the button that launches the video page with the videos
// that follow it in the same season. The building page fills the fields and binds bnt_Class to
// WatchCourse_Video.
class Card_Task final : public Component {
public:
    QPointer<ui::Label> txtTitle;
    QPointer<ui::Label> txtDescription;
    QPointer<ui::Label> timeWatched;
    std::string urlCourse;
    CacheImage cacheImage;
    bool HasTask = false;
    QPointer<ui::Label> descriptionTask;
    bool isCourses = false;
    bool isClasses = false;
    float durationVideo = 0;
    std::string SeasonID, CourseID, MovieID;
    std::string ClassID, LevelID, SubjectID, SchoolID;
    std::string UserID;
    bool hasTaskNote = false;
    // The video's own exercises, which its task button opens in the quiz.
    List<Getdata_db::Exercises> exercises = List<Getdata_db::Exercises>::Empty();

    float watchedTime_MS = 0;
    float valueSliderWatched = 0;
    bool videoWatchedFull = false;
    float hours = 0, minutes = 0, seconds = 0, totalMilliseconds = 0;
    // The phone canvas's card heights with and without a task. The card fits its content
    // instead: at this window's widths these left a tall empty band under the task button.
    int SizeTask = 480;
    int SizeNoTask = 240;

    QPointer<ui::Image> checkTaskDone;
    QPointer<ui::Slider> timeClassSlider;
    QPointer<ui::Button> bnt_Task;
    QPointer<ui::Button> bnt_TaskNote;
    QPointer<ui::Button> bnt_Class;
    Ref<Object> PanelTask;
    bool watchedCourseMovie = false;

    Ref<AllCourses> allCourses;
    Ref<GetSubjectUser> subjectUser;
    Ref<Screen_Controller> screen_Controller;
    Ref<PlayerVideo> _playerVideo;
    Ref<Get_Exercises> get_Exercises;
    Ref<GoBack> goBack;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Shows the task panel exactly when the video has a task and fits the card's height to its
    // content at its width, again whenever the width changes.
    void UpdateSize_Element();
    void FitHeight();
    void Convert_TimeToMS(const std::string& time);
    void GetWatchedTime(const Text& watched, const Text& status);
    void WatchCourse_Video();
    // The task button: the quiz with this video's exercises, with a way back to this list.
    void OpenExercises();

private:
    QPointer<QObject> refit_;   // refits the card when its width or content changes; dies with the widget
};

// The playlist a card launches: the videos of the card's season that the course page shows
// (the selected filter's, and those with the filter " "), in list order, from the launched one
// on. A launched video missing from the list leaves it empty: it plays alone.
struct CoursePlaylist {
    List<Getdata_db::CoursesSeasonMovies> videos = List<Getdata_db::CoursesSeasonMovies>::Empty();
    int index = -1;   // the launched video's position in the full list; -1 when it is not there
};
CoursePlaylist BuildCoursePlaylist(const List<Getdata_db::CoursesSeasons>& seasons,
                                   const std::optional<std::string>& selectedFilter, const std::string& courseid,
                                   const std::string& seasonid, const std::string& movieid);

struct ClassPlaylist {
    List<Getdata_db::SchoolLevelSubjectSeasonClasses> videos =
        List<Getdata_db::SchoolLevelSubjectSeasonClasses>::Empty();
    int index = -1;
};
// The classes of one season of one subject of the school tree, from the launched class on.
ClassPlaylist BuildClassPlaylist(const List<Getdata_db::SchoolLevelSubjects>& subjects, const std::string& seasonid,
                                 const std::string& subjectid, const std::string& levelid,
                                 const std::string& classid);
