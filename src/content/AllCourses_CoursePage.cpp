// The course page's screen: one course's texts and teaser, its season and filter dropdowns
// remembered by their texts, the merge of the user's progress and notes into the open course,
// the video cards, and the note cards of a course video on the video page.
#include <algorithm>

#include "content/AllCourses.h"
#include "content/Card_Task.h"
#include "content/Get_Exercises.h"
#include "content/Get_Notes.h"
#include "content/PendingNotes.h"
#include "content/PageChoices.h"
#include "platform/services/Prefs.h"
#include "ui/ResizeContent.h"

using pagechoices::ForEachVideo;
using pagechoices::OptionFor;

namespace {
// A video without a filter value (" " or nothing at all) shows under every filter.
bool WithoutFilter(const Text& filter) { return filter.empty() || filter == " "; }
}  // namespace

// The flag lets a second call return at once, so each dropdown gets its handler a single time. The
// handlers hold a Ref and test it, because the dropdowns may outlive this component.
void AllCourses::BindCoursePage() {
    if (coursePageBound_) return;
    coursePageBound_ = true;
    Lazy(get_Exercises, true);
    Lazy(get_Notes, true);
    Ref<AllCourses> self(this);
    if (courses_Items)
        courses_Items->AddListener([self](int) {
            if (self) self->Populate_CoursesMovies();
        });
    // A new filter changes only which cards are shown. Seasons, progress and notes stay as merged,
    // so rebuilding the cards is enough here, while a new season goes through the whole of
    // Populate_CoursesMovies.
    if (courses_Filter)
        courses_Filter->AddListener([self](int) {
            if (self) self->Create_Cards();
        });
}

void AllCourses::Populate_ScreenCourses(const std::string& CourseID) {
    CourseID_Text = CourseID;
    if (courses_Items) courses_Items->ClearOptions();
    // Only children that carry a Card_Task are destroyed, which leaves the page's own children in
    // the list.
    if (Object* list = Content_Courses.get())
        for (Object* child : list->children())
            if (child->GetComponent<Card_Task>()) engine().Destroy(child);

    // The last course with this id is the one shown, so the options line up with its seasons.
    Shared<Getdata_db::AllCourses> course;
    for (const auto& c : allcourse)
        if (c && c->courseid == CourseID) course = c;
    if (course) {
        if (titleCourse) titleCourse->SetText(course->title.Str());
        if (descriptionCourse) descriptionCourse->SetText(course->description.Str());
        cacheImage.ImageLoader_Cache(*this, course->teaserurl.Str());
        if (courses_Items) {
            std::vector<std::string> titles;
            for (const auto& season : course->courseseasons)
                if (season) titles.push_back(season->title.Str());
            courses_Items->AddOptions(titles);
        }
    }
    // The season is restored by its remembered title, not by a number. Setting it without
    // notifying keeps the listener quiet, so the page is filled once, by the call below.
    if (courses_Items && courses_Items->OptionCount() > 0)
        courses_Items->SetValueWithoutNotify(OptionFor(*courses_Items, services().prefs->GetString("Custom_Courses")));
    // Runs for an unknown id too: the season list then becomes empty and the cards of the course
    // shown before are removed.
    Populate_CoursesMovies();
}

// The dropdown's position is used directly as an index into coursesSeasons. With two seasons,
// position 1 gives the second one and position 2 gives null, as do a missing dropdown and a
// negative position.
Shared<Getdata_db::CoursesSeasons> AllCourses::SelectedSeason() const {
    if (!courses_Items) return nullptr;
    const int i = courses_Items->Value();
    if (i < 0 || static_cast<size_t>(i) >= coursesSeasons.size()) return nullptr;
    return coursesSeasons[static_cast<size_t>(i)];
}

// An empty result does not mean "show everything": Create_Cards and BuildCoursePlaylist then
// accept only videos without a filter value.
std::optional<std::string> AllCourses::SelectedFilter() const {
    if (!courses_Filter || courses_Filter->OptionCount() == 0) return std::nullopt;
    return courses_Filter->OptionText(courses_Filter->Value());
}

void AllCourses::Populate_CoursesMovies() {
    const int position = courses_Items ? courses_Items->Value() : -1;
    coursesSeasons = List<Getdata_db::CoursesSeasons>::Empty();
    // There is no early exit, so the last course with the id wins, the same choice that
    // Populate_ScreenCourses makes for the dropdown's titles.
    for (const auto& c : allcourse)
        if (c && c->courseid == CourseID_Text) coursesSeasons = c->courseseasons;

    // The quiz opens with the last video of the course that has exercises of its own season; each
    // card also carries its own video's exercises, which its task button opens.
    if (Get_Exercises* quiz = Lazy(get_Exercises, true))
        ForEachVideo(coursesSeasons, [&](const auto& v) {
            for (const auto& e : v->exercises)
                if (e && e->seasonid == v->seasonid) {
                    // Each match overwrites the one before: if two videos qualify, the quiz keeps
                    // the exercises and title of the second one visited.
                    quiz->exercises = v->exercises;
                    if (quiz->title_Season) quiz->title_Season->SetText(v->title.Str());
                }
        });

    // The choice is stored only while the page is visible, so filling it in the background does
    // not replace what the user last picked.
    if (courses_Items && position >= 0 && gameObject()->shownInHierarchy()) {
        services().prefs->SetString("Custom_Courses", courses_Items->OptionText(position));
        services().prefs->Save();
    }

    const std::string userid = services().prefs->GetString("UserID");
    // Only the selected season gets its progress records attached here. A record must agree on
    // course, video, season and user, and the last one that does wins. The video shares the record
    // with allcourseUser, and Create_Cards reads the watched time through it.
    if (const auto season = SelectedSeason()) {
        for (const auto& v : season->courseseasonmovies) {
            if (!v) continue;
            for (const auto& r : allcourseUser.movieseasonclassuserList)
                if (r && r->courseid == v->courseid && r->movieid == v->movieid && r->seasonid == v->seasonid &&
                    r->courseid == season->courseid && r->userid == userid)
                    v->movieseasonclassuser = r;
        }
    }
    // The order matters. Create_Cards asks the filter dropdown which videos to show and looks at
    // each video's notes to set hasTaskNote, so both have to be up to date before the cards are
    // built.
    Reload_Drop_Filter();
    PopulateNotes();
    Create_Cards();
}

// Drops repeats but keeps the order of first appearance: "B", "A", "B" gives "B", "A". Blank
// values are no option of their own, since their videos show under every filter.
void AllCourses::SeeFilter(const std::string& filter) {
    if (filter.empty() || filter == " ") return;
    if (std::find(listFilter.begin(), listFilter.end(), filter) == listFilter.end()) listFilter.push_back(filter);
}

void AllCourses::Reload_Drop_Filter() {
    if (courses_Filter) courses_Filter->ClearOptions();
    listFilter.clear();
    if (courses_Items && courses_Items->OptionCount() > 0)
        if (const auto season = SelectedSeason())
            for (const auto& v : season->courseseasonmovies)
                if (v && v->courseid == CourseID_Text) SeeFilter(v->filter.Str());
    if (courses_Filter) courses_Filter->AddOptions(listFilter);
    hasFilter = !listFilter.empty();
    // The filter row is shown or hidden by moving it between two holders. It is moved only when
    // its parent really changes, which spares a needless new layout.
    if (Object* holder = FilterRoot.get()) {
        Object* parent = hasFilter ? obj_Show_DropFilter.get() : obj_Hidden_DropFilter.get();
        if (parent && holder->parent() != parent) holder->SetParent(parent);
    }
    Resize_All_Contents();
    if (courses_Filter && courses_Filter->OptionCount() > 0) {
        // The filter is remembered per season position: the third season uses
        // "Custom_CoursesFilter_2". The course id is not part of the key, so seasons at the same
        // position in different courses share one remembered text. Create_Cards writes the same
        // key, and the two must stay alike.
        const std::string key = "Custom_CoursesFilter_" + std::to_string(courses_Items ? courses_Items->Value() : 0);
        courses_Filter->SetValueWithoutNotify(OptionFor(*courses_Filter, services().prefs->GetString(key)));
    }
}

void AllCourses::Resize_All_Contents() {
    for (const auto& r : allResizes)
        if (ResizeContent* resize = r.get()) resize->ResizeDelta();
    if (ResizeContent* root = ContentRoot.get()) root->InvokeResize();
}

// PopulateNotes appends, so without this reset each new fill would list the same notes once more.
void AllCourses::ClearNotesBeforeAdd() {
    ForEachVideo(coursesSeasons, [](const auto& v) { v->notes = List<Getdata_db::Notes_Courses>::Empty(); });
}

void AllCourses::PopulateNotes() {
    ClearNotesBeforeAdd();
    const std::string userid = services().prefs->GetString("UserID");
    // Notes not yet on the back end stay listed, whatever the last download said.
    pendingnotes::MergeInto(allcourseUser, pendingnotes::Load(*services().saveFile), userid);
    // Pending notes are merged into the user's record first, so this loop finds them like
    // downloaded ones. It covers all seasons of the course, not just the selected one, and a note
    // is attached only when course, video, season and user all agree.
    ForEachVideo(coursesSeasons, [&](const auto& v) {
        for (const auto& n : allcourseUser.movieseasonclassusernoteList)
            if (n && n->courseid == v->courseid && n->movieid == v->movieid && n->seasonid == v->seasonid &&
                n->userid == userid)
                v->notes.push_back(n);
    });
}

void AllCourses::Create_Cards() {
    Object* list = Content_Courses.get();
    if (!list) return;
    // The children are copied before any is destroyed, so the indexes stay valid whatever Destroy
    // does to the list. Starting at 2 spares the page's two fixed children.
    const std::vector<Object*> children = list->children();
    for (size_t i = kFixedCourseChildren; i < children.size(); ++i) engine().Destroy(children[i]);

    const std::optional<std::string> filter = SelectedFilter();
    int number = 0;
    if (const auto season = SelectedSeason()) {
        for (const auto& v : season->courseseasonmovies) {
            if (!v) continue;
            // With the filter "A", videos marked "A" or left blank pass and one marked "B" does
            // not. BuildCoursePlaylist applies the same test and has to change together with this
            // one, or the player would follow a different list from the page.
            const bool shown = (filter && v->filter == *filter) || WithoutFilter(v->filter);
            if (!shown) continue;
            Object* o = engine().Instantiate(coursesPrefab, *list);
            Card_Task* card = o ? o->GetComponent<Card_Task>() : nullptr;
            if (!card) continue;
            // Counts the cards made, not the places in the season: if the second video is filtered
            // out, the third one is titled "2. ".
            ++number;
            if (card->txtTitle) card->txtTitle->SetText(std::to_string(number) + ". " + v->title.Str());
            if (card->txtDescription) card->txtDescription->SetText(v->description.Str());
            if (card->timeWatched) card->timeWatched->SetText(v->videoduration.Str());
            card->urlCourse = v->url.Str();
            card->cacheImage.ImageLoader_Cache(*this, v->thumb.Str());
            card->HasTask = pagechoices::HasText(v->exerciseshortmessage.Str());
            if (card->descriptionTask) card->descriptionTask->SetText(v->exerciseshortmessage.Str());
            card->exercises = v->exercises;
            card->isCourses = true;
            // The conversion leaves its result in totalMilliseconds, which GetWatchedTime
            // overwrites with the watched time. The duration is therefore saved in durationVideo
            // first, and GetWatchedTime must come after, because it divides by it.
            card->Convert_TimeToMS(v->videoduration.Str());
            card->durationVideo = card->totalMilliseconds;
            if (const auto& r = v->movieseasonclassuser) card->GetWatchedTime(r->videowatched, r->videostatus);
            card->SeasonID = season->seasonid.Str();
            card->CourseID = season->courseid.Str();
            card->MovieID = v->movieid.Str();
            card->hasTaskNote = !v->notes.empty();
            if (card->bnt_Class) {
                Ref<Card_Task> cardRef(card);
                card->bnt_Class->SetListener([cardRef] {
                    if (cardRef) cardRef->WatchCourse_Video();
                });
            }
        }
    }
    if (auto* resize = list->GetComponent<ResizeContent>()) resize->InvokeResize();
    // Stored only when a filter is in force and the page is visible, so a season without filters
    // leaves the remembered text untouched.
    if (filter && gameObject()->shownInHierarchy()) {
        services().prefs->SetString("Custom_CoursesFilter_" + std::to_string(courses_Items ? courses_Items->Value() : 0),
                                    *filter);
        services().prefs->Save();
    }
}

// Rebuilds the note cards for one video of the open course; Card_Task calls it when a video is
// launched. It reads the notes that PopulateNotes attached, so that has to have run for this
// course. The cards go from the page's own container if it is set, otherwise from the one
// Get_Notes holds.
void AllCourses::Populate_Notes(const std::string& courseid, const std::string& movieid, const std::string& seasonid,
                                const std::string& userid) {
    Get_Notes* notes = Lazy(get_Notes, true);
    Object* content = Content_CounterNotes ? Content_CounterNotes.get() : notes ? notes->Content_CounterNotes.get() : nullptr;
    if (content)
        for (Object* child : content->children()) engine().Destroy(child);
    if (!notes) return;
    notes->isClasses = false;
    notes->isCourses = true;
    ForEachVideo(coursesSeasons, [&](const auto& v) {
        if (v->courseid != courseid || v->movieid != movieid || v->seasonid != seasonid) return;
        for (const auto& n : v->notes) {
            if (!n) continue;
            Notes_Cards* card = notes->MakeCard(n->noteid.Str(), n->message.Str());
            if (!card) continue;
            // The card keeps the full set of ids, so a note can be traced back to its video and
            // user from the card alone.
            card->courseid = courseid;
            card->seasonid = seasonid;
            card->movieid = movieid;
            card->userid = userid;
        }
    });
    // Both calls come after the loop, when all the new cards exist.
    notes->MarkPendingCards();
    notes->ResizeNotes();
}

// The index counts all children, the two fixed ones included, so the first video card is at 2. The
// position falls from 1 as the index grows: child 3 of 12 gives 1 - 3/12 = 0.75. The empty-list
// check also rules out a division by zero.
void AllCourses::ShowInTabControl(int index) {
    Object* content = Content_Courses.get();
    if (!scroll || !content || content->childCount() == 0) return;
    if (index < 0 || static_cast<size_t>(index) >= content->childCount()) return;
    const float sibling = static_cast<float>(content->child(static_cast<size_t>(index))->siblingIndex());
    scroll->SetVerticalNormalizedPosition(1.f - sibling / static_cast<float>(content->childCount()));
}
