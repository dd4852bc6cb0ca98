/*
 * Shows one course and opens its page on a tap. Whoever makes the card fills its public fields and
 * calls LoadImages_Courses, SetProgress and BindButton; the tap then runs Infos_Course, which
 * hands CourseID to the catalogue and navigates.
 */
#include "content/CourseCard.h"

#include "content/AllCourses.h"
#include "content/CourseProgress.h"
#include "shell/GoBack.h"
#include "shell/Screen_Controller.h"
#include "ui/Toast.h"

void CourseCard::LookUp() {
    Lazy(allCourses, true);
    Lazy(screen_Controller, true);
    Lazy(toast, true);
}

// Taken when the card is made, before any picture can arrive (a cached one comes within a frame).
void CourseCard::Awake() {
    if (imgCourse) defaultImage = imgCourse->Picture();
}

void CourseCard::Start() { LookUp(); }

void CourseCard::OnEnable() {
    if (!urlCourse.empty()) LoadImages_Courses(urlCourse);
}

void CourseCard::LoadImages_Courses(std::string url) {
    // Set only when empty, so a target assigned beforehand is kept.
    if (!cacheImage.user) cacheImage.user = imgCourse;
    cacheImage.ImageLoader_Cache(*this, std::move(url));
}

void CourseCard::SetProgress(float share) {
    // The slider goes first because the text is read back from it, which keeps the two in
    // agreement. A share of 2/3 reads "67%".
    if (sliderProgress) sliderProgress->SetValue(share);
    if (txtProgress) txtProgress->SetText(ProgressText(sliderProgress ? sliderProgress->Value() : share));
}

void CourseCard::BindButton() {
    if (!button) return;
    // The listener holds a Ref, not a bare this, so a tap arriving after the card is gone does
    // nothing.
    Ref<CourseCard> self(this);
    button->SetListener([self] {
        if (self) self->Infos_Course();
    });
}

void CourseCard::Infos_Course() {
    LookUp();
    if (comingsoon == "true") {
        if (toast) toast->ShowToast(kComingSoon, ToastOptions::Timed(1.5));
        return;
    }
    if (AllCourses* catalogue = Lazy(allCourses, true)) {
        // Puts the placeholder back first, so the previous course's teaser does not stand above
        // the new course's texts.
        if (catalogue->cacheImage.user) catalogue->cacheImage.user->SetPicture(catalogue->imgLoad);
        catalogue->Populate_ScreenCourses(CourseID);
    }
    Screen_Controller* sc = screen_Controller.get();
    if (!sc) return;
    // Remembers the page the tap came from, which must happen before navigating, while that page
    // still counts as shown.
    if (GoBack* back = Lazy(goBack, true))
        for (GoBack::PageSlot from : {&Actives_Pages::Page_Home_Courses, &Actives_Pages::Page_Category_Courses})
            if (Page* page = back->PageIn(from); page && page->Shown()) back->Push(page);
    sc->NavigateToPage(sc->actives_Pages.Page_Infos_Courses);
}

// Takes the progress from the catalogue, not the home rows, and finds the course through the
// courseid of its seasons. The last match wins; without one, progressValue is shown unchanged.
void CourseCard::Reload_ProgressSeasons() {
    AllCourses* catalogue = Lazy(allCourses, true);
    if (!catalogue) return;
    for (const auto& course : catalogue->allcourse) {
        if (!course) continue;
        for (const auto& season : course->courseseasons)
            if (season && season->courseid == CourseID) progressValue = course->progressSeason;
    }
    if (txtProgress) txtProgress->SetText(ProgressText(progressValue));
    if (sliderProgress) sliderProgress->SetValue(progressValue);
}
