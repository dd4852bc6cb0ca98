/*
 * Runs one video card: shows how much was watched, keeps the card as tall as its content, and
 * opens the video page or the quiz. The page that builds the card fills its fields, the duration
 * before the watched time, and Start then reads them to show or hide the parts. Launching copies
 * the ids and the resume time to the player and hands it a playlist starting at the chosen video.
 * The two playlist builders collect a season's videos and share one helper that cuts off those
 * before the launched one.
 */
#include "content/Card_Task.h"

#include <QEvent>
#include <QLayout>
#include <QWidget>

#include "content/AllCourses.h"
#include "content/FullScreenMode.h"
#include "content/Get_Exercises.h"
#include "content/GetSubjectUser.h"
#include "content/PlayerVideo.h"
#include "content/VideoTime.h"
#include "platform/services/Prefs.h"
#include "shell/GoBack.h"
#include "shell/Page.h"
#include "shell/Screen_Controller.h"
#include "platform/ui/LayoutElement.h"
#include "ui/RectSize.h"
#include "ui/ResizeContent.h"

void Card_Task::Awake() {
    Lazy(subjectUser, true);
    Lazy(allCourses, true);
    Lazy(screen_Controller, true);
    UserID = services().prefs->GetString("UserID");
}

// Reads HasTask, hasTaskNote and the texts as they stand, so the building page must have set them
// by now; later changes to those flags do not reach the buttons by themselves.
void Card_Task::Start() {
    UpdateSize_Element();
    Lazy(_playerVideo, true);
    Lazy(get_Exercises, true);
    if (checkTaskDone) checkTaskDone->setVisible(watchedCourseMovie);
    if (bnt_TaskNote) bnt_TaskNote->setVisible(hasTaskNote);
    if (bnt_Task) {
        Ref<Card_Task> self(this);
        bnt_Task->AddListener([self] {
            if (self) self->OpenExercises();
        });
    }
}

void Card_Task::Update() {
    // A completed video always shows a full slider, even if its stored time stops short: a share
    // of 0.95 set by GetWatchedTime becomes 1 here. The comparison avoids setting the slider again
    // on each update.
    if (videoWatchedFull && timeClassSlider && timeClassSlider->Value() != 1.f) timeClassSlider->SetValueWithoutNotify(1.f);
}

namespace {
// Fits the card again when its width changes (its wrapped texts take more or fewer lines) or a
// part of it is laid out anew (a text, a button shown or hidden). The fit waits for the layout
// requests already posted, so it measures the new content.
class RefitOnChange final : public QObject {
public:
    // Being a child of the card's widget, the filter is deleted with it. It watches the card and
    // those parts that have a layout at this moment; parts added later are not watched.
    RefitOnChange(QWidget* card, Card_Task* owner) : QObject(card), owner_(owner), width_(card->width()) {
        card->installEventFilter(this);
        for (QWidget* part : card->findChildren<QWidget*>())
            if (part->layout()) part->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Resize && watched == parent()) {
            const int width = static_cast<QWidget*>(watched)->width();
            // A change of height alone is ignored. FitHeight changes the height itself, and
            // reacting to that would queue another fit for no new content.
            if (width == width_) return false;
            width_ = width;
        } else if (e->type() != QEvent::LayoutRequest) {
            return false;
        }
        // Many events in one pass lead to a single fit: the first one queues it and the rest see
        // the flag.
        if (!pending_) {
            pending_ = true;
            // With this object as context, Qt drops the queued call if the filter is deleted
            // before it runs.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Cleared before the fit, so that a change the fit itself brings about can
                    // still queue the next one.
                    pending_ = false;
                    if (Card_Task* card = owner_.get()) card->FitHeight();
                },
                Qt::QueuedConnection);
        }
        // The filter only observes; returning false lets each event reach its receiver.
        return false;
    }

private:
    Ref<Card_Task> owner_;
    int width_;
    bool pending_ = false;
};
}  // namespace

void Card_Task::UpdateSize_Element() {
    if (PanelTask) PanelTask->SetActive(HasTask);
    // An empty text would leave a blank line: under the title, above the task button.
    for (ui::Label* text : {txtDescription.data(), descriptionTask.data()})
        if (text) text->setVisible(!text->Text().empty());
    QWidget* card = gameObject()->widget();
    if (!card) return;
    // Calling this method again reuses the existing filter. The QPointer turns null when the
    // widget takes the filter with it, so no stale pointer is left.
    if (!refit_) refit_ = new RefitOnChange(card, this);
    FitHeight();
}

void Card_Task::FitHeight() {
    QWidget* card = gameObject()->widget();
    QLayout* layout = card ? card->layout() : nullptr;
    if (!layout) return;
    // No invalidate here: Qt has already dropped the measures of whatever changed, and an
    // invalidation would post the layout request that queues this fit again, for ever.
    const int width = card->width();
    // Wrapped text needs more height on a narrow card, so the height is asked for the current
    // width. Before the first layout the width can be 0, and the size hint is used instead.
    const int height = layout->hasHeightForWidth() && width > 0 ? layout->totalHeightForWidth(width)
                                                               : layout->totalSizeHint().height();
    // An unchanged height ends the work here, which also stops a chain of fits that trigger one
    // another.
    if (ui::PreferredHeight(card) == height) return;
    SetDeclaredHeight(card, static_cast<float>(height));
    // The list was sized from the card's earlier height.
    for (Object* o = gameObject()->parent(); o; o = o->parent())
        if (auto* resize = o->GetComponent<ResizeContent>()) {
            resize->InvokeResize();
            break;
        }
}

// Overwrites the card's time fields on each call, so a caller that needs an earlier total has to
// copy it first.
void Card_Task::Convert_TimeToMS(const std::string& time) {
    const VideoTimeParts parts = SplitVideoTime(time);
    hours = parts.hours;
    minutes = parts.minutes;
    seconds = parts.seconds;
    totalMilliseconds = parts.Total();
}

// A blank time returns before the status is looked at, so such a video counts as unwatched even
// when marked "completed". Otherwise the share is the watched total over durationVideo, both from
// the same conversion: 150 of 600 gives 0.25.
void Card_Task::GetWatchedTime(const Text& watched, const Text& status) {
    if (watched.empty() || watched == " ") return;
    Convert_TimeToMS(watched.Str());
    if (status == "completed") videoWatchedFull = true;
    watchedTime_MS = totalMilliseconds;
    // A video whose duration is unknown shows nothing watched rather than a broken slider.
    valueSliderWatched = durationVideo > 0 ? watchedTime_MS / durationVideo : 0.f;
    if (timeClassSlider) timeClassSlider->SetValueWithoutNotify(valueSliderWatched);
}

void Card_Task::WatchCourse_Video() {
    PlayerVideo* page = Lazy(_playerVideo, true);
    GoBack* back = Lazy(goBack, true);
    Screen_Controller* sc = Lazy(screen_Controller, true);
    // Checked before anything is changed, so without a player page or a screen controller the
    // click has no effect on the back stack.
    if (!page || !sc) return;

    // The list to come back to is pushed before the page changes. The flags tell which list this
    // card belongs to.
    if (back) {
        if (isCourses) back->Push(&Actives_Pages::Page_Infos_Courses);
        if (isClasses) back->Push(&Actives_Pages::Page_Recorded_Classes);
    }
    sc->NavigateToPage(sc->actives_Pages.Page_Video);

    page->isClasses = isClasses;
    page->isCourses = isCourses;
    page->ClassID = ClassID;
    page->SeasonID = SeasonID;
    page->SubjectID = SubjectID;
    page->CourseID = CourseID;
    page->MovieID = MovieID;
    page->LevelID = LevelID;
    // The video page shows notes of one video at a time, so they are rebuilt for this card's ids
    // on each launch.
    if (isCourses)
        if (AllCourses* catalogue = Lazy(allCourses, true)) catalogue->Populate_Notes(CourseID, MovieID, SeasonID, UserID);
    if (isClasses)
        if (GetSubjectUser* classes = Lazy(subjectUser, true))
            classes->Populate_Notes(SchoolID, LevelID, SubjectID, ClassID, SeasonID);
    page->videoWatchedFull = videoWatchedFull;

    if (FullScreenMode* layout = page->fullScreenMode.get()) {
        layout->FullScreen(false);
        if (layout->Screen16x9) layout->gameObject()->SetParent(layout->Screen16x9.get());
        layout->Change_AspectioVideo();
    }
    // A completed video starts again from the beginning; any other resumes where it was left, or
    // at 0 if never watched.
    page->startVideoTimeMS = videoWatchedFull ? 0.f : watchedTime_MS;
    if (page->txtTitleCourseMovie && txtTitle) page->txtTitleCourseMovie->SetText(txtTitle->Text());
    // Without a player the page still has its ids, notes and title, but no playlist is built.
    if (!page->playerVideo) return;
    page->playerVideo->SetLink(urlCourse);
    page->Invoke(&PlayerVideo::WaitSliderSeek, 5.0);
    page->playerVideo->Load(urlCourse);
    page->playerVideo->LoadAndPlay();
    page->playerVideo->Play();

    // Both lists are emptied, whichever kind is launched, so a playlist from an earlier launch of
    // the other kind cannot remain.
    page->listVideosClasses = List<Getdata_db::SchoolLevelSubjectSeasonClasses>::Empty();
    page->listVideosCourses = List<Getdata_db::CoursesSeasonMovies>::Empty();
    page->currentVideoWatching = 0;

    if (isClasses) {
        GetSubjectUser* classes = Lazy(subjectUser, true);
        if (!classes) return;
        ClassPlaylist playlist = BuildClassPlaylist(classes->levelsClasses, SeasonID, SubjectID, LevelID, ClassID);
        page->listVideosClasses = playlist.videos;
        if (playlist.index >= 0) {
            page->currentVideoInList = playlist.index;
            page->currentVideoWatching = playlist.index;
        }
    }
    if (isCourses) {
        AllCourses* catalogue = Lazy(allCourses, true);
        if (!catalogue) return;
        // Takes the filter selected on the course page at this moment, so the player follows the
        // videos the user sees listed there.
        CoursePlaylist playlist =
            BuildCoursePlaylist(catalogue->coursesSeasons, catalogue->SelectedFilter(), CourseID, SeasonID, MovieID);
        page->listVideosCourses = playlist.videos;
        if (playlist.index >= 0) {
            page->currentVideoInList = playlist.index;
            page->currentVideoWatching = playlist.index;
        }
    }
}

void Card_Task::OpenExercises() {
    Get_Exercises* quiz = Lazy(get_Exercises, true);
    if (!quiz) return;
    // Replaces the exercises that Populate_CoursesMovies put in the quiz by default with those of
    // this card's video.
    quiz->exercises = exercises;
    if (quiz->title_Season && txtTitle) quiz->title_Season->SetText(txtTitle->Text());
    if (GoBack* back = Lazy(goBack, true))
        back->Push(isClasses ? &Actives_Pages::Page_Recorded_Classes : &Actives_Pages::Page_Infos_Courses);
    quiz->Exercises_ShowScreen(isClasses);
}

// ---- Playlists -----------------------------------------------------------------------------

namespace {
// Cuts the list so that it begins at the launched video, but keeps that video's place in the full
// list as the index. Launching the third of five leaves three videos and index 2. The first match
// counts if an id occurs twice. Entries are dereferenced without a check, so callers must leave
// out null ones, as both builders do. Without a match the index stays -1.
template <class Playlist, class Id>
void FromLaunched(Playlist& playlist, const Id& idOf, const std::string& launched) {
    auto& items = playlist.videos.Items();
    for (size_t i = 0; i < items.size(); ++i) {
        if (idOf(*items[i]) == launched) {
            playlist.index = static_cast<int>(i);
            items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
    // A video missing from its own list plays alone.
    items.clear();
}
}  // namespace

CoursePlaylist BuildCoursePlaylist(const List<Getdata_db::CoursesSeasons>& seasons,
                                   const std::optional<std::string>& selectedFilter, const std::string& courseid,
                                   const std::string& seasonid, const std::string& movieid) {
    CoursePlaylist out;
    for (const auto& season : seasons) {
        if (!season) continue;
        for (const auto& video : season->courseseasonmovies) {
            if (!video) continue;
            // A video without a filter value, " " or none, shows under every filter.
            const bool shown = (selectedFilter && video->filter == *selectedFilter) || video->filter == " " ||
                               video->filter.empty();
            // All seasons are walked, but a video is chosen by its own course and season ids, so
            // the playlist ends with the season and does not run into the next.
            if (shown && video->courseid == courseid && video->seasonid == seasonid) out.videos.push_back(video);
        }
    }
    FromLaunched(out, [](const Getdata_db::CoursesSeasonMovies& v) { return v.movieid.Str(); }, movieid);
    return out;
}

// Walks subjects, their seasons and the classes in them, and keeps a class by the three ids it
// carries itself. No filter applies here, unlike for courses, so the whole season from the
// launched class on is played.
ClassPlaylist BuildClassPlaylist(const List<Getdata_db::SchoolLevelSubjects>& subjects, const std::string& seasonid,
                                 const std::string& subjectid, const std::string& levelid,
                                 const std::string& classid) {
    ClassPlaylist out;
    for (const auto& subject : subjects) {
        if (!subject) continue;
        for (const auto& season : subject->schoollevelsubjectseasons) {
            if (!season) continue;
            for (const auto& c : season->schoollevelsubjectseasonclasses)
                if (c && c->seasonid == seasonid && c->subjectid == subjectid && c->levelid == levelid)
                    out.videos.push_back(c);
        }
    }
    // Class ids are compared only after the list is narrowed to one season, subject and level, so
    // an equal id elsewhere in the tree cannot be picked.
    FromLaunched(out, [](const Getdata_db::SchoolLevelSubjectSeasonClasses& c) { return c.classid.Str(); }, classid);
    return out;
}
