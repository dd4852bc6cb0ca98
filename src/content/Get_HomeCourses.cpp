/*
 * Turns homeCourses into rows of course cards in two passes: Create_ContentCoursesCardsView makes
 * the empty rows, then PopulateCardsInfos_Curses fills them. Load_Start runs both in that order
 * and schedules End_Load. A row's position in homeCourses ties everything together: it indexes
 * allContents and becomes the category id handed to cards and to the category page. homeCourses is
 * read but not filled here, so it has to be set before Load_Start.
 */
#include "content/Get_HomeCourses.h"

#include <algorithm>

#include "content/AllCourses.h"
#include "content/Category_Courses.h"
#include "content/CourseCard.h"
#include "platform/services/Device.h"
#include "platform/services/Prefs.h"
#include "platform/ui/RichText.h"
#include "shell/Screen_Controller.h"
#include "ui/ResizeContent.h"

// ---- A row ---------------------------------------------------------------------------------

void ContentCourseCards::Awake() {
    // A new row empties the category page, unless a person is looking at it or a back step
    // will return to it: that would land on its title with no cards.
    Category_Courses* category = Lazy(category_Courses, true);
    if (!category || category->Kept()) return;
    category->Clear();
}

// Picks up cards that already sit under CardsRoot. A row can be enabled more than once, so cards
// are compared by identity and listed a single time.
void ContentCourseCards::OnEnable() {
    Object* root = CardsRoot.get();
    if (!root) return;
    for (Object* child : root->children()) {
        CourseCard* card = child->GetComponent<CourseCard>();
        if (!card) continue;
        const bool known = std::any_of(listCards.begin(), listCards.end(),
                                       [card](const Ref<CourseCard>& c) { return c.get() == card; });
        if (!known) listCards.emplace_back(card);
    }
}

void ContentCourseCards::Start() {
    if (!bntSeeMore) return;
    Ref<ContentCourseCards> self(this);
    // Read once, so the button keeps the user who was stored when the row started.
    const std::string userid = services().prefs->GetString("UserID");
    bntSeeMore->SetListener([self, userid] {
        // A rebuild destroys the rows, so the captured Ref is tested at the click.
        if (!self) return;
        if (Category_Courses* category = self->Lazy(self->category_Courses, true))
            category->SeeMovieCategory_Click(userid, self->CategoryID, 0, self->CategoryTitle);
    });
}

// ---- The rows ------------------------------------------------------------------------------

std::string Get_HomeCourses::RowLabel(const Getdata_db::HomeCourses& row) {
    // Counts the whole category, not the cards on show: 5 courses read "(5)" above three cards.
    return row.title.Str() + "  (" + std::to_string(row.courses.size()) + ")";
}

std::string Get_HomeCourses::CategoryLabel(const Getdata_db::HomeCourses& row) {
    // The title is escaped because this label carries markup of its own; tags inside a title would
    // otherwise mix with the bold.
    return "<b>" + ui::EscapeRich(row.title.Str()) + "</b>" + " (" + std::to_string(row.courses.size()) + ")";
}

void Get_HomeCourses::Awake() {
    services().device->SetTargetFrameRate(60);
    services().device->SetNeverSleep(true);
}

void Get_HomeCourses::Start() {
    Lazy(AllCourses, true);
    Lazy(screen_Controller, true);
}

void Get_HomeCourses::Load_Start() {
    // Turned off again as soon as PopulateCardsInfos_Curses has made a card.
    if (Object* shimmer = Shimmer_Home.get()) shimmer->SetActive(true);
    allContents.clear();
    UserID = services().prefs->GetString("UserID");
    Create_ContentCoursesCardsView();
    PopulateCardsInfos_Curses();
    if (Object* content = Content_Curses.get())
        if (auto* resize = content->GetComponent<ResizeContent>()) resize->InvokeResize();
    Invoke(&Get_HomeCourses::End_Load, kLoadingHoldSeconds);
    reload = false;
}

void Get_HomeCourses::Create_ContentCoursesCardsView() {
    allContents.clear();
    Object* content = Content_Curses.get();
    if (!content) return;
    for (Object* child : content->children()) engine().Destroy(child);
    if (!ContentCoursesCards_Prefab) return;
    for (size_t i = 0; i < homeCourses.size(); ++i) {
        const auto& row = homeCourses[i];
        Object* made = engine().Instantiate(ContentCoursesCards_Prefab, *content);
        ContentCourseCards* view = made ? made->GetComponent<ContentCourseCards>() : nullptr;
        // Stopping here instead of skipping the row keeps allContents a prefix of homeCourses, so
        // equal indices still mean the same category.
        if (!view) return;
        view->CategoryID = static_cast<int>(i);
        // An empty entry still gets a row, with no title, so that the rows after it keep their
        // positions.
        view->CategoryTitle = row ? CategoryLabel(*row) : std::string();
        allContents.emplace_back(view);
    }
}

void Get_HomeCourses::PopulateCardsInfos_Curses() {
    const size_t rows = std::min(allContents.size(), homeCourses.size());
    for (size_t i = 0; i < rows; ++i) {
        ContentCourseCards* view = allContents[i].get();
        const auto& row = homeCourses[i];
        if (!view || !row) continue;
        if (view->txtNameLabel) view->txtNameLabel->SetText(RowLabel(*row));
        Object* root = view->CardsRoot.get();
        if (!root || !CourseCard_Prefab) continue;
        // 5 courses give 3 cards and 2 give 2. An empty entry among the first three uses up its
        // place, so that row shows fewer.
        const size_t shown = std::min<size_t>(row->courses.size(), kCardsPerRow);
        for (size_t k = 0; k < shown; ++k) {
            const auto& course = row->courses[k];
            if (!course) continue;
            Object* made = engine().Instantiate(CourseCard_Prefab, *root);
            CourseCard* card = made ? made->GetComponent<CourseCard>() : nullptr;
            if (!card) continue;
            if (card->sliderProgress) card->sliderProgress->SetValue(0);
            if (card->LabelName) card->LabelName->SetText(course->title.Str());
            card->CourseID = course->courseid.Str();
            card->urlCourse = course->thumburl.Str();
            card->thumbUrl = course->thumburl.Str();
            card->comingsoon = course->comingsoon.Str();
            card->profileid = course->profileid.Str();
            card->userid = UserID;
            card->page = 0;
            card->categoryid = static_cast<int>(i);
            if (Object* shimmer = Shimmer_Home.get()) shimmer->SetActive(false);
            card->LoadImages_Courses(course->thumburl.Str());
            card->BindButton();
            card->SetProgress(course->progressSeason);
            const bool known = std::any_of(view->listCards.begin(), view->listCards.end(),
                                           [card](const Ref<CourseCard>& c) { return c.get() == card; });
            if (!known) view->listCards.emplace_back(card);
        }
    }
}

void Get_HomeCourses::End_Load() {
    if (Screen_Controller* sc = Lazy(screen_Controller, true))
        if (Page* loading = sc->actives_Pages.Page_Load_Screen) loading->Hide();
}

void Get_HomeCourses::HomeCourses_Cache() { Create_ContentCoursesCardsView(); }

// Puts new progress values on a card that already exists, without rebuilding rows or loading
// pictures again.
void Get_HomeCourses::Reload_Progress() {
    const size_t rows = std::min(allContents.size(), homeCourses.size());
    for (size_t i = 0; i < rows; ++i) {
        ContentCourseCards* view = allContents[i].get();
        const auto& row = homeCourses[i];
        if (!view || !row || view->listCards.empty() || !view->listCards.front()) continue;
        CourseCard* first = view->listCards.front().get();
        // Matched by id, not position: if the first course entry is empty, the front card belongs
        // to the second.
        for (const auto& course : row->courses)
            if (course && course->courseid == first->CourseID) first->SetProgress(course->progressSeason);
    }
}

void Get_HomeCourses::ReloadCards() {
    reload = false;
    for (const auto& view : allContents) {
        if (!view) continue;
        for (const auto& card : view->listCards) {
            if (!card || !card->imgCourse) continue;
            // A card still showing its default picture counts as not loaded, and one such card is
            // enough to rebuild all rows.
            if (card->imgCourse->Picture() == card->defaultImage) {
                Load_Start();
                // Set after Load_Start, which resets it. The return must follow, because
                // Load_Start has cleared the list these loops walk.
                reload = true;
                return;
            }
        }
    }
}
