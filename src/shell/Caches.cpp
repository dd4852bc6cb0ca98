#include "shell/Caches.h"

#include "platform/json/Json.h"
#include "platform/runtime/Requests.h"
#include "platform/services/Device.h"
#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "platform/services/SaveFileRecords.h"
#include "shell/CourseCatalogueView.h"
#include "shell/Login_Main.h"
#include "shell/RemoteConfig.h"
#include "shell/Result.h"
#include "shell/SchoolProgressView.h"
#include "shell/StoredLogin.h"

namespace {
// Adds one finished download to the gate. A null gate is an ordinary case, because the same
// downloads also run when no start-up is waiting for them.
void CountForGate(Result* gate) {
    if (gate) gate->result += 1;
}

// Each failed attempt of a start-up download also goes to the gate's log.
std::function<void(const std::string&)> TellGate(Component& cache, Ref<Result>& gate) {
    return [&cache, &gate](const std::string& error) {
        if (Result* found = cache.Lazy(gate)) found->Log(error);
    };
}

// The course documents now match the version remote configuration last saw. A document that
// could not be saved records nothing, so that remote configuration asks for it again.
void RecordMovieVersion(Prefs& prefs, bool saved, RemoteConfig* config) {
    if (!saved) return;
    prefs.SetString("Change_Data_Movie", "NO");
    prefs.SetString("Movie_RemoteConfig_Value_CACHE", VersionOrZero(prefs.GetString("Movie_RemoteConfig_Value_API")));
    prefs.Save();
    // The component holds its own copy of the version and of the change flag, so both are brought
    // into line with the preferences just written.
    if (config) {
        config->Movie_RemoteConfig_Value_CACHE = prefs.GetString("Movie_RemoteConfig_Value_CACHE");
        config->Movie_Remote_ToChange = false;
    }
}
}  // namespace

// ---- Home rows -----------------------------------------------------------------------------

void HomeCourses_Cache::Start() {
    // These lookups only come early: the download calls Lazy again where it needs each one, so
    // GetCache does not depend on Start having run.
    Lazy(_result);
    Lazy(allCourses_Cache);
}

void HomeCourses_Cache::GetCache(std::string userid) {
    UserID = userid;
    StartRoutine(Download(std::move(userid)));
}

Routine HomeCourses_Cache::Download(std::string userid) {
    const std::string url = RestUrl(services(), "/prod/course", {{"userid", userid}});
    List<Getdata_db::HomeCourses> rows;
    HttpReply reply;
    co_await GetUntilRead(*services().http, url, "Home rows", ReadsInto(rows), &reply, TellGate(*this, _result));
    Log("Home - API: " + LogExcerpt(reply.text));
    homeCourses = rows;
    const bool saved = SaveList(*services().saveFile, "HomeCourses", homeCourses);
    CountForGate(Lazy(_result));
    RecordMovieVersion(*services().prefs, saved, Lazy(remoteConfig));
    if (AllCourses_Cache* catalogue = Lazy(allCourses_Cache)) catalogue->GetCache();
}


// ---- Course catalogue and the user's course progress ---------------------------------------

void AllCourses_Cache::Start() { Lazy(_result); }

void AllCourses_Cache::GetCache() { StartRoutine(Download()); }

// One attempt with a time limit and no loop, so that a failure reaches OnCatalogueFailed promptly
// instead of being retried here.
Routine AllCourses_Cache::Download() {
    const HttpReply reply =
        co_await services().http->Get(RestUrl(services(), "/prod/course/all"), JsonHeaders(), kTimeoutSeconds);
    std::string error = reply.error;
    List<Getdata_db::AllCourses> courses;
    if (reply.Ok()) {
        if (json::ReadList(reply.text, courses, &error)) {
            Log("API: Resultado: " + LogExcerpt(reply.text));
            // OnCatalogueFailed reads this count. If one of two catalogue downloads succeeds and
            // the other then fails, the count is 1 and the login is kept.
            ++succeeded_;
            allcourse = courses;
            const bool saved = SaveList(*services().saveFile, "AllCourses", allcourse);
            CountForGate(Lazy(_result));
            RecordMovieVersion(*services().prefs, saved, Lazy(remoteConfig));
            // The progress has its own retry loop and does not count for the gate, so a slow or
            // failing progress request does not hold up the start.
            StartRoutine(DownloadUserProgress());
            co_return;
        }
        error = "course catalogue unreadable: " + error;
    }
    if (Result* gate = Lazy(_result)) gate->Log(error);
    Log(error);
    OnCatalogueFailed(error);
}

void AllCourses_Cache::OnCatalogueFailed(const std::string&) {
    // Only the login scene, where this cache sits beside the form, undoes the start-up.
    Login_Main* form = GetComponent<Login_Main>();
    if (!form) return;
    Result* gate = Lazy(_result);
    // A catalogue already downloaded for this login (the other of its two downloads), or a gate
    // that has fired, leaves nothing to undo: the main scene opens with that catalogue.
    if (succeeded_ > 0 || (gate && gate->call)) {
        Log("course catalogue failed again; the one already downloaded is kept");
        return;
    }
    // Counts already made would carry over into the next login. If the home rows had counted 1
    // before this failure, the next attempt must still begin at 0.
    if (gate) gate->result = 0;
    // The other downloads of this login must not count for a login that no longer exists.
    for (Component* cache : std::initializer_list<Component*>{Find<HomeCourses_Cache>(), Find<AllSchool_Cache>(),
                                                              Find<GetSubjectUser_Cache>()})
        if (cache) cache->StopAllRoutines();
    // This component's own routines stop as well, including another catalogue download still
    // waiting for its reply.
    StopAllRoutines();
    ClearStoredLogin(services());
    form->FailLogin(Login_Main::kConnectionFailed);
}

Routine AllCourses_Cache::DownloadUserProgress() {
    const std::string url = RestUrl(services(), "/prod/course/all/user", {{"userid", services().prefs->GetString("UserID")}});
    Getdata_db::AllCourseslUser progress;
    co_await GetUntilRead(*services().http, url, "Course progress", ReadsInto(progress));
    allcourseUser = progress;
    SaveRecord(*services().saveFile, "AllCourseUsrNtV", allcourseUser);
    // The course page takes this catalogue and this progress and recomputes, with the home rows
    // downloaded beside them when there are new ones.
    if (CourseCatalogueView* page = Lazy(AllCourses, true)) {
        const HomeCourses_Cache* rows = GetComponent<HomeCourses_Cache>();
        page->TakeCatalogue(allcourse, allcourseUser, rows && rows->homeCourses.HasValue() ? &rows->homeCourses : nullptr);
    }
}

// ---- School tree ---------------------------------------------------------------------------

void AllSchool_Cache::Start() { Lazy(_result); }

// SchoolID marks the latest request. A download still running for an earlier school goes on, and
// compares its own id with this one when it finishes.
void AllSchool_Cache::GetCache(std::string schoolid) {
    SchoolID = schoolid;
    StartRoutine(Download(std::move(schoolid)));
}

// Everything this download stores is keyed by the school it asked for, whatever school is
// current when it finishes.
Routine AllSchool_Cache::Download(std::string schoolid) {
    const std::string url = RestUrl(services(), "/prod/school/all", {{"schoolid", schoolid}});
    List<Getdata_db::AllSchool> tree;
    HttpReply reply;
    co_await GetUntilRead(*services().http, url, "School tree", ReadsInto(tree), &reply, TellGate(*this, _result));
    Log("AllSchool API: " + LogExcerpt(reply.text));
    const bool saved = SaveList(*services().saveFile, "AllSchool_" + schoolid, tree);
    if (schoolid == SchoolID) allschool = tree;
    CountForGate(Lazy(_result));
    Prefs& prefs = *services().prefs;
    // A tree that could not be saved records no version: remote configuration asks again.
    if (saved) {
        const std::string version = VersionOrZero(prefs.GetString("Class_RemoteConfig_Value_API_" + schoolid));
        prefs.SetString("Class_RemoteConfig_Value_CACHE_" + schoolid, version);
        // The stale flag and the compared version belong to the current school only.
        if (schoolid == prefs.GetString("SchoolID_User")) {
            prefs.SetString("Change_Data_Class", "NO");
            if (RemoteConfig* config = Lazy(remoteConfig)) {
                config->Class_RemoteConfig_Value_CACHE = version;
                config->Class_Remote_ToChange = false;
            }
        }
        prefs.Save();
    }
    if (SchoolProgressView* page = Find<SchoolProgressView>(true)) page->Get_AllSchool_Cache();
}

// ---- Class progress ------------------------------------------------------------------------

void GetSubjectUser_Cache::Start() { Lazy(_result); }

// Both ids are kept as the latest request, and Download checks them before it replaces
// allSchoolUser.
void GetSubjectUser_Cache::GetCache(std::string schoolID, std::string /*levelID*/, std::string userID) {
    SchoolID = schoolID;
    UserID = userID;
    StartRoutine(Download(std::move(schoolID), std::move(userID)));
}

Routine GetSubjectUser_Cache::Download(std::string schoolID, std::string userID) {
    const std::string url = RestUrl(services(), "/prod/school/all/user", {{"schoolid", schoolID}, {"userid", userID}});
    Getdata_db::AllSchoolUser progress;
    co_await GetUntilRead(*services().http, url, "Class progress", ReadsInto(progress));
    if (schoolID == SchoolID && userID == UserID) allSchoolUser = progress;
    SaveRecord(*services().saveFile, "AllSchoolUsrNtV_" + schoolID, progress);
    CountForGate(Lazy(_result));
}

// ---- The current school tree ---------------------------------------------------------------

void AllSchool::Start() {
    services().device->SetFullScreen(false);
    SchoolID = services().prefs->GetString("SchoolID_School");
    LoadTree();
}

void AllSchool::Load_Start() { LoadTree(); }

void AllSchool::Get_AllSchool_Cache() { LoadTree(); }

// Reads the tree of the school that is current at the time of the call, so a call after a switch
// gets the new one. Loading goes through a local list: if it fails, the tree already in memory
// stays.
void AllSchool::LoadTree() {
    List<Getdata_db::AllSchool> tree;
    if (LoadList(*services().saveFile, "AllSchool_" + services().prefs->GetString("SchoolID_User"), tree))
        allschool = tree;
}
