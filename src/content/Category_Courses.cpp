/*
 * Opens the page of one course category, asks the back end for its courses and shows them as
 * cards. SeeMovieCategory_Click empties the page and starts the request routine; the routine
 * stores the answer and creates the cards, and a delayed second pass fills them in. The two passes
 * are joined by position: card i in allCards belongs to entry i of
 * seeallmoviecategory.categorycourseList. generation_ ties an answer to the click that asked for
 * it. Progress comes from the rows held by Get_HomeCourses, and Reload_Progress copies it again
 * without a new request.
 */
#include "content/Category_Courses.h"

#include <algorithm>
#include <utility>

#include "content/AllCourses.h"
#include "content/CourseCard.h"
#include "content/Get_HomeCourses.h"
#include "platform/runtime/Requests.h"
#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "shell/GoBack.h"
#include "shell/Screen_Controller.h"
#include "shell/StoredLogin.h"
#include "ui/ResizeContent.h"
#include "ui/Toast.h"

// Runs from Start and again at each opening, so these references do not depend on Start having run
// first.
void Category_Courses::LookUp() {
    Lazy(screen_Controller, true);
    Lazy(goBack, true);
    Lazy(toast, true);
    Lazy(allCourses, true);
    Lazy(get_HomeCourses, true);
}

void Category_Courses::Start() {
    UserID = services().prefs->GetString("UserID");
    allCards.clear();
    LookUp();
}

bool Category_Courses::Shown() const {
    const Page* page = gameObject()->GetComponentInParent<Page>();
    return page && page->Shown();
}

bool Category_Courses::Kept() {
    if (Shown()) return true;
    const Page* page = gameObject()->GetComponentInParent<Page>();
    const GoBack* back = Lazy(goBack, true);
    return back && back->Holds(page);
}

// Destroys whatever sits under the content object, even children that allCards does not list, then
// drops the references so that no later pass walks the old category's cards.
void Category_Courses::Clear() {
    if (Object* content = Content_Category.get())
        for (Object* child : content->children()) engine().Destroy(child);
    allCards.clear();
}

void Category_Courses::SeeMovieCategory_Click(std::string userid, int categoryid, int page, std::string categoryTitle) {
    LookUp();
    // Checked before anything is touched: a closed category leaves the cards, the title and a
    // running request as they were.
    if (comingsoon == "true") {
        if (toast) toast->ShowToast(CourseCard::kComingSoon, ToastOptions::Timed(1.5));
        return;
    }
    Clear();
    if (txt_CategoryName) {
        txt_CategoryName->SetRich(true);
        txt_CategoryName->SetText(categoryTitle);
    }
    _userid = userid;
    _categoryid = categoryid;
    _page = page;
    // Only the category opened last may fill the page.
    ++generation_;
    if (request_) StopRoutine(request_);
    // The fill is scheduled 0.1 s after the cards are made, so one for the previous category may
    // still be pending; stopping the routine does not cover it.
    CancelInvoke(&Category_Courses::PopulateCardsInfos_Category);
    request_ = StartRoutine(SeeMovieCategory(UserID, categoryid, page));
    if (Object* shimmer = Shimmer_Category.get()) shimmer->SetActive(true);
    Screen_Controller* sc = screen_Controller.get();
    if (GoBack* back = goBack.get(); back && sc) back->Open(&Actives_Pages::Page_Category_Courses, &Actives_Pages::Page_Home_Courses);
}

Routine Category_Courses::SeeMovieCategory(std::string userid, int categoryid, int page) {
    const int generation = generation_;
    seeallmoviecategory = Getdata_db::SeeAllCoursesCategory{};
    // The first attempt asks with the arguments given, every later one with those kept for it.
    RequestMaker next = [this, first = true, userid, categoryid, page]() mutable {
        // The exchange returns the old flag and clears it: the first call gets again = false, the
        // second and later ones true. The flag lives in the lambda, which is why it is mutable.
        const bool again = !std::exchange(first, false);
        const QueryParams query{{"userid", again ? _userid : userid},
                                {"categoryid", std::to_string(again ? _categoryid : categoryid)},
                                {"page", std::to_string(again ? _page : page)}};
        HttpRequest request = DeadlinedJson("GET", RestUrl(services(), "/prod/course/category", query));
        request.timeoutSeconds = kTimeoutSeconds;  // its own, shorter than the shared cap
        return request;
    };
    // Read into a local, so a reply that is dropped below never reaches the entries the page is
    // using.
    Getdata_db::SeeAllCoursesCategory answer;
    HttpReply reply;
    co_await SendUntilRead(*services().http, std::move(next), "Category Courses", ReadsInto(answer), &reply);
    // If the first click ran with 1 and a second raised generation_ to 2, the first routine finds
    // 1 != 2 here and leaves the newer page alone.
    if (generation != generation_) co_return;
    Log("Category Courses - API: " + LogExcerpt(reply.text));
    seeallmoviecategory = std::move(answer);
    Create_ContentCategoryCardsView();
}

void Category_Courses::Create_ContentCategoryCardsView() {
    Object* content = Content_Category.get();
    if (!content || !Card_Prefab) return;
    // A null entry gets a card too; skipping it would shift every later card onto the wrong
    // course.
    for (const auto& entry : seeallmoviecategory.categorycourseList) {
        (void)entry;
        Object* made = engine().Instantiate(Card_Prefab, *content);
        CourseCard* card = made ? made->GetComponent<CourseCard>() : nullptr;
        if (!card) return;
        allCards.emplace_back(card);
    }
    Invoke(&Category_Courses::PopulateCardsInfos_Category, 0.1);
}

void Category_Courses::PopulateCardsInfos_Category() {
    const auto& entries = seeallmoviecategory.categorycourseList;
    // The lists may differ in length by the time this runs; with 5 cards and 3 entries only the
    // first 3 cards are filled.
    const size_t n = std::min(allCards.size(), entries.size());
    Get_HomeCourses* home = Lazy(get_HomeCourses, true);
    for (size_t i = 0; i < n; ++i) {
        CourseCard* card = allCards[i].get();
        const auto& entry = entries[i];
        if (!card || !entry) continue;
        if (card->LabelName) card->LabelName->SetText(entry->title.Str());
        card->thumbUrl = entry->thumburl.Str();
        card->userid = UserID;
        card->page = 0;
        card->categoryid = 0;
        if (Object* shimmer = Shimmer_Category.get()) shimmer->SetActive(false);
        card->LoadImages_Courses(entry->thumburl.Str());
        card->CourseID = entry->courseid.Str();
        card->comingsoon = entry->comingsoon.Str();
        card->profileid = entry->profileid.Str();
        // The tap reads the card's fields when it happens, so later changes to them need no new
        // binding.
        card->BindButton();
        // The progress of the home rows' copies, not the answer's (the last matching entry decides).
        if (home)
            for (const auto& row : home->homeCourses) {
                if (!row) continue;
                for (const auto& course : row->courses)
                    if (course && course->courseid == card->CourseID) card->SetProgress(course->progressSeason);
            }
    }
    if (Object* content = Content_Category.get())
        if (auto* resize = content->GetComponent<ResizeContent>()) {
            resize->ResizeDelta();  // the cards show now, not half a second later
            resize->InvokeResize();
        }
}

// Refreshes the cards already on the page, matched by CourseID. A card whose course is in no home
// row keeps the progress it shows.
void Category_Courses::Reload_Progress() {
    Get_HomeCourses* home = Lazy(get_HomeCourses, true);
    if (!home) return;
    for (const auto& cardRef : allCards) {
        CourseCard* card = cardRef.get();
        if (!card) continue;
        for (const auto& row : home->homeCourses) {
            if (!row) continue;
            for (const auto& course : row->courses) {
                if (course && course->courseid == card->CourseID) {
                    card->SetProgress(course->progressSeason);
                    // Leaves only this row's search: a course found in rows 1 and 3 ends with the
                    // value from row 3.
                    break;
                }
            }
        }
    }
}
