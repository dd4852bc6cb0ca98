/*
 * Runs the login form from typed credentials to stored profile. `Login_Enter` starts `Post_Login`,
 * which on a valid user record starts `Get_Dashboard`; that passes its answer to `StoreLogin`,
 * which writes the preferences, the password and the saved lists and then starts the four caches.
 * `isLoading` spans this chain: it locks the form, and `FailLogin` releases it with a message.
 * With a stored user and password, `Start` skips the chain and opens the main scene after a short
 * delay. The main scene after a typed login is opened by `LoadWhen_Done`, not by the chain itself.
 */
#include "shell/Login_Main.h"

#include <cmath>

#include "platform/json/Json.h"
#include "platform/runtime/Requests.h"
#include "platform/services/Credentials.h"
#include "platform/services/Device.h"
#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "platform/services/SaveFileRecords.h"
#include "shell/Caches.h"
#include "shell/Result.h"
#include "shell/StoredLogin.h"

namespace {

// Text made only of blanks gives an empty string, since `b` runs up to `e`.
std::string Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

// A teacher's school ids, in order; always at least one (possibly empty) id.
std::vector<std::string> SplitIds(std::string_view ids) {
    // "12, 7" gives "12" and "7"; "3," gives "3" and an empty id; an empty text gives one empty
    // id. Because something is pushed before the loop can return, `front()` on the result is
    // valid.
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        const size_t comma = ids.find(',', from);
        out.push_back(Trim(ids.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from)));
        if (comma == std::string_view::npos) return out;
        from = comma + 1;
    }
}

}  // namespace

ui::Color Login_Main::FieldTextColor(const ui::TextInput& field) { return field.TextColor(); }

void Login_Main::Start() {
    Services& s = services();
    s.device->SetTargetFrameRate(60);
    Prefs& prefs = *s.prefs;
    const std::string storedPassword = s.credentials->Read(kPasswordCredential).value_or("");
    // Both halves are needed: a user id without a stored password shows the form again, with the
    // stored user name filled in.
    const bool autoLogin = prefs.HasKey("UserID") && !storedPassword.empty();
    // The overlay stays only while the automatic login runs: kept up without one, it would hide
    // the form for good.
    if (!autoLogin)
        if (Page* overlay = Load_ScreenUI.get()) overlay->Hide();
    if (autoLogin) Invoke(&Login_Main::Call_Home, 0.4);

    if (Result* gate = Lazy(_result)) gate->Log("Started");
    if (username) username->SetText(Trim(prefs.GetString("UserName")));
    if (password) password->SetText(Trim(storedPassword));

    Ref<Login_Main> self(this);
    if (bntLogin)
        bntLogin->SetListener([self] {
            if (self) self->Login_Enter();
        });
    if (password)
        password->onSubmit.AddListener([self](const std::string&) {
            if (self) self->Login_Enter();
        });
    if (ShowPassword)
        ShowPassword->SetListener([self] {
            if (self) self->ShowPassword_Toggle();
        });

    // The `::` names the global class; inside this class the member of the same name would hide
    // it.
    HomeCourses_Cache = Find<::HomeCourses_Cache>();
    SubjectUser_Cache = Find<GetSubjectUser_Cache>();
    AllSchool_Cache = Find<::AllSchool_Cache>();
    AllCourses_Cache = Find<::AllCourses_Cache>();
    s.device->SetNeverSleep(true);
    // Called here as well as in `Update`, so the form has its proper look before the first update.
    UpdateLook();
}

void Login_Main::Update() {
    if (isLoading) {
        // Turns by 100 degrees a second, whatever the frame rate: a frame of 0.02 s takes off 2
        // degrees. `fmod` keeps the sign, so -359 goes to -361 and wraps to -1, and the angle does
        // not grow without bound.
        spinnerAngle_ = static_cast<float>(std::fmod(spinnerAngle_ - 100.0 * engine().deltaTime(), 360.0));
        if (imgLoad) imgLoad->SetRotation(spinnerAngle_);
    }
    UpdateLook();
}

// Derives the whole look from `isLoading` and the field texts on each call. Nothing else has to
// restore colours or interactivity: changing the flag is enough, and the next update shows it.
void Login_Main::UpdateLook() {
    const bool loading = isLoading;
    // Alpha is in bytes: 102 of 255 is 40 percent opacity, 5 of 255 about 2 percent, and 255 is
    // opaque when idle.
    const auto alpha = [loading](int whileLoading) { return loading ? whileLoading : 255; };
    if (imgLoad) imgLoad->SetGraphicEnabled(loading);
    if (username) username->SetInteractable(!loading);
    if (password) password->SetInteractable(!loading);
    if (bntLogin) {
        bntLogin->SetTextColor(ui::Color::FromBytes(53, 53, 54, alpha(5)));
        bntLogin->SetColor(ui::Color::FromBytes(255, 211, 92, alpha(102)));
    }
    const ui::Color fieldColor = ui::Color::FromBytes(255, 255, 255, alpha(102));
    if (usernameImage) usernameImage->SetColor(fieldColor);
    if (passwordImage) passwordImage->SetColor(fieldColor);
    if (username) username->SetTextColor(fieldColor);
    if (password) password->SetTextColor(fieldColor);

    const auto look = [this](ui::Image* image, ui::Image* icon, const ui::TextInput* field) {
        const bool empty = !field || field->text().isEmpty();
        const QImage& sprite = empty ? textNotSelected : textSelected;
        // The cache keys are compared because this runs every frame; the picture is set only when
        // the field turns from empty to filled or back.
        if (image && image->Picture().cacheKey() != sprite.cacheKey()) image->SetPicture(sprite);
        if (icon) icon->SetColor(empty ? matNotSelected : matSelected);
    };
    look(usernameImage, iconUsername, username);
    look(passwordImage, iconPassword, password);
}

// Reached from both the button and the password field's submit. An empty name or password sends
// nothing and shows no message.
void Login_Main::Login_Enter() {
    if (!username || !password) return;
    const std::string user = username->Text();
    const std::string secret = password->Text();
    if (user.empty() || secret.empty()) return;
    if (isLoading) return;  // one login at a time: a second tap would run every download twice
    // Kept in the member because two later steps read it: `Post_Login` sends it and `StoreLogin`
    // stores its password.
    loginSend.username = user;
    loginSend.password = secret;
    // Registered before the request, whose errors go to the log.
    RegisterLogSecret(secret);
    // Set before the routine starts, so a submit that follows at once already meets the guard
    // above.
    isLoading = true;
    StartRoutine(Post_Login());
}

Routine Login_Main::Post_Login() {
    // A login that hangs fails like a refused one, and the user sends again.
    const HttpRequest request = DeadlinedJson("POST", RestUrl(services(), "/prod/login"), json::Write(loginSend));
    const HttpReply reply = co_await services().http->Send(request);
    if (!reply.Ok()) {
        // A refused certificate or a server that is down must not look like a tap that did
        // nothing; the user sends again.
        Log(reply.error);
        FailLogin(kConnectionFailed);
        co_return;
    }
    Getdata_db::User user;
    std::string error;
    // Readable JSON is not enough: a record without a user id would leave the dashboard request
    // with no one to ask for, so it counts as no user.
    const bool isUser = json::Read(reply.text, user, &error) && !user.userid.empty();
    if (!isUser) {
        // A refusal is told by the word "error" anywhere in an answer that did arrive; other text
        // that is not a user is reported as unreadable instead.
        if (reply.text.find("error") != std::string::npos) {
            FailLogin(kWrongCredentials);
            StopAllRoutines();
            co_return;
        }
        Log("Login: the answer is not a user record" + (error.empty() ? std::string() : ": " + error));
        FailLogin(kUnreadableAnswer);
        co_return;
    }
    // The password the server echoes is not kept: the typed one is what the store gets.
    user.password = Text("");
    login = user;
    StartRoutine(Get_Dashboard());
}

// The records and the reader are locals of the coroutine, so they live on across the `co_await`
// while the answer is being read into them.
Routine Login_Main::Get_Dashboard() {
    const std::string url = RestUrl(services(), "/prod/user/dashboard", {{"userid", login.userid.Str()}});
    // Read here by the profile kind only to tell a readable answer; StoreLogin reads it again.
    const std::string kind = login.profileid.Str();
    StudentUser student;
    TeacherUser teacher;
    ParentsUser parent;
    // The default accepts any answer. A kind that matches no branch below therefore gets past the
    // download and is refused by `StoreLogin` with its own message.
    AnswerReader read = [](const std::string&, std::string*) { return true; };
    if (kind == "Student") read = ReadsInto(student);
    else if (kind == "Teacher") read = ReadsInto(teacher);
    else if (kind == "Parent") read = ReadsInto(parent);
    HttpReply reply;
    co_await GetUntilRead(*services().http, url, "Login dashboard", read, &reply);
    StoreLogin(reply.text);
}

// Returns false, with the form released and nothing stored, when the answer is unreadable, a
// parent has no child or the kind is unknown. Otherwise it stores everything, starts the caches
// and returns true.
bool Login_Main::StoreLogin(const std::string& answer) {
    Services& s = services();
    Prefs& prefs = *s.prefs;
    SaveFile& save = *s.saveFile;
    const std::string kind = login.profileid.Str();
    std::string error;
    std::string cacheSchool;
    // What the caches load for: a student's or teacher's level stays the one from the login
    // record, and a parent's is replaced by the child's.
    std::string cacheLevel = login.levelid.Str();
    const auto unreadable = [&] {
        Log("Login: the dashboard answer is unreadable: " + error);
        FailLogin(kUnreadableAnswer);
        return false;
    };
    // The first school of an answer that has them.
    const auto storeSchools = [&](const List<Getdata_db::School>& schools) {
        // Absent and empty differ: an absent list leaves the saved one alone, while an empty list
        // is saved as such but gives no school id or name.
        if (schools.IsAbsent()) return;
        SaveList(save, "Schools_List", schools);
        if (schools.empty()) return;
        prefs.SetString("SchoolID_School", schools.front()->schoolid.Str());
        prefs.SetString("Name_School", schools.front()->name.Str());
    };

    // Each branch reads and checks its answer before it stores anything.
    if (kind == "Student") {
        StudentUser read;
        if (!json::Read(answer, read, &error)) return unreadable();
        // Blanked before the record is copied to the member, so the copy carries no password
        // either.
        if (read.user) read.user->password = Text("");
        studentUser = read;
        const Getdata_db::User& user = read.user ? *read.user : login;
        // A missing school becomes a blank record, so the school preferences are overwritten with
        // its blank fields and do not keep an earlier user's values.
        const Getdata_db::School school = read.school ? *read.school : Getdata_db::School{};
        prefs.SetString("ProfileType", "Student");
        prefs.SetString("SchoolID_User", user.schoolid.Str());
        prefs.SetString("SchoolID_School", school.schoolid.Str());
        prefs.SetString("Name_School", school.name.Str());
        prefs.SetString("LevelID", user.levelid.Str());
        cacheSchool = login.schoolid.Str();
    } else if (kind == "Teacher") {
        TeacherUser read;
        if (!json::Read(answer, read, &error)) return unreadable();
        if (read.user) read.user->password = Text("");
        teacherUser = read;
        schoolidList = SplitIds(login.schoolid.Str());
        prefs.SetString("LevelID", "1EM");
        prefs.SetStringArray("SchoolID_List", schoolidList);
        // The first id is the teacher's starting school: "12, 7" stores both in the list and "12"
        // here and for the caches.
        prefs.SetString("SchoolID_User", schoolidList.front());
        cacheSchool = schoolidList.front();
        storeSchools(read.schools);
        // The two lists decide the stored kind. Subjects without a doubt status give
        // "Teacher_Calendly", the reverse gives "Teacher_FastDoubts", both give the combined kind
        // and neither gives plain "Teacher". These strings are compared literally elsewhere, as in
        // `IsTeacherKind`.
        const bool calendly = !read.calendlyschoolsubjectteacher.empty();
        const bool fastDoubts = !read.fastdoubtteacherstatus.empty();
        prefs.SetString("ProfileType", calendly && fastDoubts ? "Teacher_Calendly_FastDoubts"
                                       : calendly             ? "Teacher_Calendly"
                                       : fastDoubts           ? "Teacher_FastDoubts"
                                                              : "Teacher");
        if (calendly) SaveList(save, "CalendlySchoolSubjectTeacher", read.calendlyschoolsubjectteacher);
        if (fastDoubts) SaveList(save, "FastDoubtTeacherStatus", read.fastdoubtteacherstatus);
    } else if (kind == "Parent") {
        ParentsUser read;
        if (!json::Read(answer, read, &error)) return unreadable();
        // Checked before anything is stored, and before `front()` below, which needs at least one
        // child.
        if (read.children.empty()) {
            Log("Login: the parent's dashboard lists no child");
            FailLogin(kNoChild);
            return false;
        }
        // The children's passwords are never kept, in memory or in "Childrens".
        for (auto& child : read.children) child->password = Text("");
        if (read.user) read.user->password = Text("");
        parentsUser = read;
        // The first child sets the level and school, in line with index 0, which the user header
        // takes when no choice is stored.
        const Getdata_db::User& child = *read.children.front();
        prefs.SetString("LevelID", child.levelid.Str());
        prefs.SetString("SchoolID_User", child.schoolid.Str());
        cacheSchool = child.schoolid.Str();
        cacheLevel = child.levelid.Str();
        storeSchools(read.schools);
        prefs.SetString("ProfileType", "Parent");
        SaveList(save, "Childrens", read.children);
    } else {
        // Storing the user without a kind would log straight into a main scene that has no pages
        // for it at every later start.
        Log("Login: the profile kind \"" + kind + "\" is not served; nothing is stored");
        FailLogin(kUnknownProfile);
        return false;
    }

    // Written only after a branch has accepted the answer, because `Start` takes a stored user id
    // together with a password as leave to log in by itself.
    prefs.SetString("UserID", login.userid.Str());
    prefs.SetString("FullName", login.fullname.Str());
    prefs.SetString("Email", login.email.Str());
    prefs.SetString("UserName", login.username.Str());
    prefs.SetString("ImageURL", login.imageurl.Str());
    prefs.SetString("RoomID", login.roomid.Str());
    // A failed write does not fail the login: the session goes on.
    if (!s.credentials->Write(kPasswordCredential, loginSend.password.Str()))
        Log("Login: the password could not be stored; the next start asks for it again");
    prefs.Save();

    // The caches start last, when the profile they belong to is already stored. Each is looked up
    // if needed, and a missing one is skipped.
    if (::AllSchool_Cache* tree = Lazy(AllSchool_Cache)) tree->GetCache(cacheSchool);
    if (GetSubjectUser_Cache* progress = Lazy(SubjectUser_Cache))
        progress->GetCache(cacheSchool, cacheLevel, login.userid.Str());
    if (::HomeCourses_Cache* home = Lazy(HomeCourses_Cache)) home->GetCache(login.userid.Str());
    if (::AllCourses_Cache* catalogue = Lazy(AllCourses_Cache)) catalogue->GetCache();
    return true;
}

// Clearing the flag unlocks the form at the next `UpdateLook`; the typed texts stay, so the user
// can send again.
void Login_Main::FailLogin(std::string_view message) {
    isLoading = false;
    if (labelWrong) labelWrong->SetText(message);
}

void Login_Main::Call_Home() { engine().LoadScene(SceneSucessfullLogin); }

void Login_Main::LoadWhen_Done() { StartRoutine(OpenMainScene()); }

// `done` is read after a frame's wait, so a value set later in the calling frame still counts. If
// it is false the scene stays.
Routine Login_Main::OpenMainScene() {
    co_await NextFrame();
    if (!done) co_return;
    Log("Result OK!");
    engine().LoadScene(SceneSucessfullLogin);
}

void Login_Main::ShowPassword_Toggle() {
    toggleView = !toggleView;
    // The image is drawn while the password is masked and hidden while it can be read.
    if (ShowPasswordImage) ShowPasswordImage->SetGraphicEnabled(!toggleView);
    if (password) {
        password->SetContentType(toggleView ? ui::TextInput::ContentType::Standard : ui::TextInput::ContentType::Password);
        password->ActivateInputField();
    }
}

void Login_Main::Exit() {
    Log("Quit");
    engine().Quit();
}

// Drops the saved downloads one by one and then the stored login. Unlike `LogOut` it leaves the
// rest of the save file and the picture folder in place and loads no scene.
void Login_Main::Loggout_Force() {
    SaveFile& save = *services().saveFile;
    const auto drop = [&save](const std::string& key) {
        if (save.Exists(key)) save.Delete(key);
    };
    for (const char* key : {"AllCourses", "HomeCourses", "MessagesCache", "AllCourseUsrNtV"}) drop(key);
    List<Getdata_db::School> schools;
    // The school list supplies the names of the per-school entries, so it is read here and dropped
    // only after the loop. A school with id "12" drops "AllSchool_12" and "AllSchoolUsrNtV_12".
    if (LoadList(save, "Schools_List", schools)) {
        for (const auto& school : schools) {
            drop("AllSchool_" + school->schoolid.Str());
            drop("AllSchoolUsrNtV_" + school->schoolid.Str());
        }
    }
    drop("Schools_List");
    ClearStoredLogin(services());
}
