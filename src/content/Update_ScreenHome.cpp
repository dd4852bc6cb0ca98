/*
 * Brings existing course cards up to date from the course catalogue. Reload_Progress_UI asks the
 * catalogue for new percentages and passes itself along; Reload_Progress_Courses then indexes the
 * catalogue by course id and rewrites each matching card of the home rows or of the category page.
 * Both look up their partners first, and a missing one ends the work quietly.
 */
#include "content/Update_ScreenHome.h"

#include <string>
#include <unordered_map>

#include "content/AllCourses.h"
#include "content/Category_Courses.h"
#include "content/CourseCard.h"
#include "content/Get_HomeCourses.h"

void Update_ScreenHome::LookUp() {
    Lazy(allCourses, true);
    Lazy(get_HomeCourses, true);
    Lazy(category_Courses, true);
}

void Update_ScreenHome::Reload_Progress_UI() {
    LookUp();
    if (AllCourses* catalogue = allCourses.get()) catalogue->Get_Percentage(false, this);
}

namespace {
using CourseIndex = std::unordered_map<std::string, const Getdata_db::AllCourses*>;

// A null card is skipped, and a card whose id is not in the catalogue keeps what it shows.
void Refresh(CourseCard* card, const CourseIndex& byId) {
    if (!card) return;
    const auto it = byId.find(card->CourseID);
    if (it == byId.end()) return;
    const Getdata_db::AllCourses& course = *it->second;
    card->SetProgress(course.progressSeason);
    card->thumbUrl = course.thumburl.Str();
    card->urlCourse = course.thumburl.Str();
    if (card->LabelName) card->LabelName->SetText(course.title.Str());
    card->CourseID = course.courseid.Str();
    card->comingsoon = course.comingsoon.Str();
    card->profileid = course.profileid.Str();
    card->LoadImages_Courses(course.thumburl.Str());
}
}  // namespace

void Update_ScreenHome::Reload_Progress_Courses() {
    LookUp();
    AllCourses* catalogue = allCourses.get();
    if (!catalogue) return;
    // The last catalogue course of an id decides, as each one in turn would overwrite the card.
    CourseIndex byId;
    // Null entries and courses without an id are left out. The index holds plain pointers into
    // allcourse, so it must not outlive this call or a change of that list.
    for (const auto& c : catalogue->allcourse)
        if (c && c->courseid.HasValue()) byId[c->courseid.Str()] = c.get();

    // isHome wins when both flags are set; with neither set, no card is touched.
    if (isHome) {
        if (Get_HomeCourses* home = get_HomeCourses.get())
            for (const auto& row : home->allContents)
                if (row)
                    for (const auto& card : row->listCards) Refresh(card.get(), byId);
    } else if (isCategory) {
        if (Category_Courses* category = category_Courses.get())
            for (const auto& card : category->allCards) Refresh(card.get(), byId);
    }
}
