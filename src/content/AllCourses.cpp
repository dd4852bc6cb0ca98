/*
 * Loads the course catalogue and the user's progress, first from the save file and then from the
 * server, and turns them into the progress that the home rows show. Stored documents, a finished
 * download and a catalogue handed in by a caller each replace the held lists and then go through
 * Get_Percentage, which computes, refreshes the home page and saves. Those lists are shared state,
 * so each path fills them before that call.
 */
#include "content/AllCourses.h"

#include <utility>

#include "content/CourseProgress.h"
#include "content/Get_HomeCourses.h"
#include "content/Update_ScreenHome.h"
#include "platform/runtime/Requests.h"
#include "platform/services/Device.h"
#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "platform/services/SaveFileRecords.h"
#include "shell/Caches.h"
#include "shell/StoredLogin.h"

Getdata_db::AllCourseslUser AllCourses::EmptyUserRecord() {
    Getdata_db::AllCourseslUser user;
    user.movieseasonclassuserList = List<Getdata_db::MovieSeasonClassUser>::Empty();
    user.movieseasonclassusernoteList = List<Getdata_db::Notes_Courses>::Empty();
    return user;
}

void AllCourses::Start() {
    services().device->SetFullScreen(false);
    Lazy(AllCourse, true);
    Lazy(get_HomeCourses, true);
    Load_Start();
    BindCoursePage();
    // The download started above reads the id from the preferences itself, so it does not depend
    // on this field being set.
    UserID = services().prefs->GetString("UserID");
}

void AllCourses::Load_Start() {
    // This one key decides for all three stored documents: without a stored catalogue, the stored
    // progress and home rows are not read here either.
    if (services().saveFile->Exists("AllCourses")) Get_AllCourses_Cache();
    StartRoutine(Get_AllCourseUser_Video());
}

void AllCourses::Get_AllCourses_Cache() {
    SaveFile& save = *services().saveFile;
    List<Getdata_db::AllCourses> courses;
    // Each document is read into a local first, so a failed read leaves the held list as it was.
    if (LoadList(save, "AllCourses", courses)) allcourse = courses;
    Get_AllCourseUser_Note_Videos_Cache();
    if (Get_HomeCourses* home = Lazy(get_HomeCourses, true)) {
        List<Getdata_db::HomeCourses> rows;
        if (LoadList(save, "HomeCourses", rows)) home->homeCourses = rows;
    }
    Get_Percentage(true, nullptr);
}

void AllCourses::Get_AllCourseUser_Note_Videos_Cache() {
    Getdata_db::AllCourseslUser user;
    if (LoadRecord(*services().saveFile, "AllCourseUsrNtV", user)) allcourseUser = user;
}

Routine AllCourses::Get_AllCourseUser_Video() {
    const std::string url =
        RestUrl(services(), "/prod/course/all/user", {{"userid", services().prefs->GetString("UserID")}});
    // A failure shows what is held once; the attempts after it only wait for the answer.
    bool heldShown = false;
    FailureNote showHeld = [this, &heldShown](const std::string&) {
        if (std::exchange(heldShown, true)) return;
        Get_Percentage(true, nullptr);
    };
    // The answer goes into a fresh record, so allcourseUser keeps its earlier content for as long
    // as the attempts go on failing.
    Getdata_db::AllCourseslUser progress;
    co_await GetUntilRead(*services().http, url, "Course progress", ReadsInto(progress), nullptr, std::move(showHeld));
    allcourseUser = progress;
    SaveRecord(*services().saveFile, "AllCourseUsrNtV", allcourseUser);
    Get_Percentage(true, nullptr);
}

void AllCourses::TakeCatalogue(const List<Getdata_db::AllCourses>& catalogue, const Getdata_db::AllCourseslUser& progress,
                               const List<Getdata_db::HomeCourses>* homeRows) {
    allcourse = catalogue;
    allcourseUser = progress;
    // A null homeRows keeps the home rows already held. New rows must be in place before
    // Get_Percentage, which writes the progress into them.
    if (Get_HomeCourses* home = get_HomeCourses.get(); home && homeRows) home->homeCourses = *homeRows;
    Get_Percentage(true, nullptr);
}

void AllCourses::Get_Percentage(bool reloadUI, Update_ScreenHome* update_ScreenHome) {
    Log("Atualizando dados de user!");
    Get_HomeCourses* home = Lazy(get_HomeCourses, true);
    List<Getdata_db::HomeCourses> noRows;
    // Both branches are lvalues of one type, so the computation gets the home list itself, not a
    // copy, and its results land in the rows. Without a home component the empty list stands in
    // and the catalogue is still computed.
    ComputeCourseProgress(allcourse, allcourseUser, home ? home->homeCourses : noRows);
    if (reloadUI) {
        // reloadUI takes precedence: when it is true the refresher argument is ignored.
        if (home) home->Load_Start();
    } else if (update_ScreenHome) {
        update_ScreenHome->Invoke(&Update_ScreenHome::Reload_Progress_Courses, 0.1);
    }
    // A catalogue never loaded is not saved as an empty one: the missing document has to stay
    // missing, so remote configuration downloads it again.
    SaveFile& save = *services().saveFile;
    if (!IsNullOrEmpty(allcourse) || save.Exists("AllCourses")) SaveList(save, "AllCourses", allcourse);
}
