#pragma once
#include <string>

#include "platform/runtime/Runtime.h"
#include "shell/Login_Main.h"

class TeacherDoubtsView;
class Toast;
class User_Screen;

// Reads the profile's dashboard again at every start of the main scene (and after a school or
// child switch): refreshes the stored user data and, when the account changed in a way the
// loaded screens cannot follow (a student's school or school year, a teacher's kind or number
// of schools), shows a toast and restarts the main scene 3 s later. A parent's re-read never
// restarts it.
class Reload_Dashboard final : public Component {
public:
    // The dashboard answers, as at login.
    using TeacherUser = Login_Main::TeacherUser;
    using StudentUser = Login_Main::StudentUser;
    using ParentsUser = Login_Main::ParentsUser;

    static constexpr const char* kTeacherChanged =
        "Foi detectado diferença no tipo de professor, estamos reiniciando a aplicação!";
    static constexpr const char* kStudentChanged =
        "Foi detectado que houve mudança de escola e/ou ano escolar, estamos reiniciando a aplicação!";
    static constexpr double kRestartDelay = 3;

    std::string userid;
    std::string profileType;
    std::string newProfileChecked;
    bool hasDifferenceLogin = false;
    bool isTeacher = false, isStudent = false, isParent = false;
    TeacherUser teacherUser;
    StudentUser studentUser;
    ParentsUser parentsUser;
    Ref<::Toast> toast;
    Ref<TeacherDoubtsView> professorArea;  // the teacher's fast-doubt area
    Ref<User_Screen> user_Screen;

    void Start() override;
    void Load_OnStart();
    void Reload_TeacherStatus();
    void ReloadScene_ChangesCheck();

private:
    Routine Get_Dashboard();
    void ReadTeacher(TeacherUser read);
    void ReadStudent(StudentUser read);
    void ReadParent(ParentsUser read);
    void RestartTeacher(const TeacherUser& answer);
    void Restart(const char* notice);
    void StoreUserKeys(const Getdata_db::User& user, bool withIdAndRoom);
    void ReloadHeaders();
};
