/*
 * Fetches the logged-in user's dashboard when the component starts and brings the stored keys and
 * lists up to date with it. The stored ProfileType decides which record the answer is read into;
 * ReadTeacher, ReadStudent or ReadParent then writes it to Prefs and SaveFile and ends in
 * ReloadHeaders, which saves. If a teacher's profile or number of schools, or a student's school
 * or level, differs from the stored one, the scene is loaded again after a notice. Old values
 * therefore have to be compared before they are overwritten.
 */
#include "shell/Reload_Dashboard.h"

#include "platform/json/Json.h"
#include "platform/runtime/Requests.h"
#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "platform/services/SaveFileRecords.h"
#include "shell/SchoolSwitch.h"
#include "shell/StoredLogin.h"
#include "shell/TeacherDoubtsView.h"
#include "shell/User_Screen.h"
#include "ui/Toast.h"

void Reload_Dashboard::Start() {
    Lazy(toast, true);
    Lazy(user_Screen, true);
    Lazy(professorArea, true);
    hasDifferenceLogin = false;
    Prefs& prefs = *services().prefs;
    userid = prefs.GetString("UserID");
    profileType = prefs.GetString("ProfileType");
    // Looks for the word anywhere in the text, so "Teacher_Calendly" counts as a teacher too,
    // while "Student" and "Parent" have to match exactly. With any other value all three flags
    // stay false and the answer is fetched but not used.
    isTeacher = profileType.find("Teacher") != std::string::npos;
    isStudent = !isTeacher && profileType == "Student";
    isParent = !isTeacher && !isStudent && profileType == "Parent";
    Load_OnStart();
}

void Reload_Dashboard::Load_OnStart() { StartRoutine(Get_Dashboard()); }

Routine Reload_Dashboard::Get_Dashboard() {
    const std::string url = RestUrl(services(), "/prod/user/dashboard", {{"userid", userid}});
    // The student's reader fills its record by reference. As locals of a coroutine the records
    // survive the co_await below.
    TeacherUser teacher;
    StudentUser student;
    ParentsUser parent;
    AnswerReader read = [](const std::string&, std::string*) { return true; };
    if (isTeacher) read = ReadsInto(teacher);
    else if (isParent) read = ReadsInto(parent);
    else if (isStudent)
        read = [&student](const std::string& text, std::string* error) {
            // ReadStudent uses the user without testing it, so an answer that lacks one must be
            // refused here.
            if (!json::Read(text, student, error)) return false;
            if (!student.user && error) *error = "no user in the student's answer";
            return static_cast<bool>(student.user);
        };
    co_await GetUntilRead(*services().http, url, "Dashboard", read);
    if (isTeacher) ReadTeacher(std::move(teacher));
    else if (isStudent) ReadStudent(std::move(student));
    else if (isParent) ReadParent(std::move(parent));
}

void Reload_Dashboard::Reload_TeacherStatus() {
    if (TeacherDoubtsView* area = Lazy(professorArea, true)) area->Reload_TeacherStatus();
}

void Reload_Dashboard::ReloadScene_ChangesCheck() { engine().LoadScene(engine().activeSceneIndex()); }

void Reload_Dashboard::Restart(const char* notice) {
    // The notice is timed with the same delay as the reload that follows it.
    if (Toast* t = Lazy(toast, true)) t->ShowToast(notice, ToastOptions::Timed(kRestartDelay, false));
    // A second reason in the same re-read restarts the scene once all the same.
    if (!IsInvoking(&Reload_Dashboard::ReloadScene_ChangesCheck))
        Invoke(&Reload_Dashboard::ReloadScene_ChangesCheck, kRestartDelay);
}

// Does not save; ReloadHeaders does that last. Only a teacher's answer passes true. ReadStudent
// writes RoomID itself, and for a parent UserID and RoomID stay as they were.
void Reload_Dashboard::StoreUserKeys(const Getdata_db::User& user, bool withIdAndRoom) {
    Prefs& prefs = *services().prefs;
    if (withIdAndRoom) prefs.SetString("UserID", user.userid.Str());
    prefs.SetString("FullName", user.fullname.Str());
    prefs.SetString("Email", user.email.Str());
    prefs.SetString("UserName", user.username.Str());
    prefs.SetString("ImageURL", user.imageurl.Str());
    if (withIdAndRoom) prefs.SetString("RoomID", user.roomid.Str());
}

void Reload_Dashboard::ReloadHeaders() {
    services().prefs->Save();
    if (User_Screen* profile = Lazy(user_Screen, true)) profile->Reload_Headers();
    else RefreshHeaders(CollectHeaders(*this));
}

// ---- Teacher -------------------------------------------------------------------------------

void Reload_Dashboard::ReadTeacher(TeacherUser read) {
    // Blanked before the answer is kept in teacherUser.
    if (read.user) read.user->password = Text("");
    teacherUser = read;
    Prefs& prefs = *services().prefs;
    SaveFile& save = *services().saveFile;

    const bool calendly = !read.calendlyschoolsubjectteacher.empty();
    const bool fastDoubts = !read.fastdoubtteacherstatus.empty();
    // The profile follows from which lists have entries: subjects but no doubt status gives
    // "Teacher_Calendly". If "Teacher" was stored, that is a difference; the new value is stored,
    // so the next start finds them equal and does not restart again.
    newProfileChecked = calendly && fastDoubts ? "Teacher_Calendly_FastDoubts"
                        : calendly             ? "Teacher_Calendly"
                        : fastDoubts           ? "Teacher_FastDoubts"
                                               : "Teacher";
    if (fastDoubts) SaveList(save, "FastDoubtTeacherStatus", read.fastdoubtteacherstatus);
    if (calendly) SaveList(save, "CalendlySchoolSubjectTeacher", read.calendlyschoolsubjectteacher);
    if (fastDoubts) Invoke(&Reload_Dashboard::Reload_TeacherStatus, 1);
    if (newProfileChecked != profileType) {
        prefs.SetString("ProfileType", newProfileChecked);
        hasDifferenceLogin = true;
    }

    // An answer without `schools` says nothing about their number: comparing it would restart
    // the scene at every start.
    List<Getdata_db::School> saved;
    if (read.schools.HasValue() && save.Exists("Schools_List") && LoadList(save, "Schools_List", saved)) {
        // Only the number is compared: 2 saved and 3 received restarts the scene. RestartTeacher
        // saves the 3, so the next comparison is equal.
        if (saved.size() != read.schools.size()) {
            Log("TEM DIFERENCA");
            RestartTeacher(read);
            saved = read.schools;
        }
        if (saved.size() == read.schools.size()) Log("NAO TEM DIFERENCA");
    }
    // A list stored earlier is replaced even if the answer has no subjects. An absent list becomes
    // an empty one, so old subjects do not linger.
    if (save.Exists("CalendlySchoolSubjectTeacher")) {
        List<Getdata_db::CalendlySchoolSubjectTeacher> subjects = read.calendlyschoolsubjectteacher;
        if (subjects.IsAbsent()) subjects = List<Getdata_db::CalendlySchoolSubjectTeacher>::Empty();
        SaveList(save, "CalendlySchoolSubjectTeacher", subjects);
    }
    if (hasDifferenceLogin) RestartTeacher(read);
    if (read.user) StoreUserKeys(*read.user, true);
    if (TeacherDoubtsView* area = Lazy(professorArea, true)) area->Load_OnStart();
    ReloadHeaders();
}

void Reload_Dashboard::RestartTeacher(const TeacherUser& answer) {
    // A changed profile can lead here with an answer that has no schools; the stored ones are then
    // left alone.
    if (answer.schools.HasValue()) {
        Prefs& prefs = *services().prefs;
        SaveList(*services().saveFile, "Schools_List", answer.schools);
        if (!answer.schools.empty() && answer.schools.front()) {
            prefs.SetString("SchoolID_School", answer.schools.front()->schoolid.Str());
            prefs.SetString("Name_School", answer.schools.front()->name.Str());
        }
    }
    Restart(kTeacherChanged);
}

// ---- Student -------------------------------------------------------------------------------

void Reload_Dashboard::ReadStudent(StudentUser read) {
    read.user->password = Text("");
    studentUser = read;
    Prefs& prefs = *services().prefs;
    const Getdata_db::User& user = *read.user;
    // Has to come before the writes below, which replace both stored values.
    if (user.schoolid.Str() != prefs.GetString("SchoolID_User") || user.levelid.Str() != prefs.GetString("LevelID"))
        Restart(kStudentChanged);
    prefs.SetString("ProfileType", "Student");
    prefs.SetString("SchoolID_User", user.schoolid.Str());
    if (read.school) {
        prefs.SetString("SchoolID_School", read.school->schoolid.Str());
        prefs.SetString("Name_School", read.school->name.Str());
    }
    StoreUserKeys(user, false);
    prefs.SetString("RoomID", user.roomid.Str());
    prefs.SetString("LevelID", user.levelid.Str());
    ReloadHeaders();
}

// ---- Parent --------------------------------------------------------------------------------

void Reload_Dashboard::ReadParent(ParentsUser read) {
    // The children's passwords are never kept.
    for (auto& child : read.children)
        if (child) child->password = Text("");
    if (read.user) read.user->password = Text("");
    parentsUser = read;
    Prefs& prefs = *services().prefs;
    SaveFile& save = *services().saveFile;
    prefs.SetString("ProfileType", "Parent");
    if (read.schools.HasValue()) {
        SaveList(save, "Schools_List", read.schools);
        if (!read.schools.empty() && read.schools.front()) {
            prefs.SetString("SchoolID_School", read.schools.front()->schoolid.Str());
            prefs.SetString("Name_School", read.schools.front()->name.Str());
        }
    }
    // Without children in the answer, the stored list and the chosen index stay untouched.
    if (!read.children.empty()) {
        // The index was stored in an earlier session and may no longer fit: a stored 2 with only
        // two children left fails 2 < 2 and becomes 0.
        int index = prefs.GetInt("CurrentChildSelected", 0);
        // A child no longer listed: the first one is chosen instead.
        if (index < 0 || static_cast<size_t>(index) >= read.children.size() || !read.children[static_cast<size_t>(index)]) {
            Log("Dashboard: the chosen child is no longer listed; the first one is chosen");
            index = 0;
            prefs.SetInt("CurrentChildSelected", 0);
        }
        // Tested once more because after the fallback the first entry can itself be null; LevelID
        // and SchoolID_User then keep their old values.
        if (const auto& child = read.children[static_cast<size_t>(index)]) {
            prefs.SetString("LevelID", child->levelid.Str());
            prefs.SetString("SchoolID_User", child->schoolid.Str());
        }
        SaveList(save, "Childrens", read.children);
    }
    if (read.user) StoreUserKeys(*read.user, false);
    ReloadHeaders();
}
