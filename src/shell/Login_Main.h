#pragma once
#include <QImage>
#include <QPointer>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"
#include "records/Getdata_db.h"
#include "shell/Page.h"

class HomeCourses_Cache;
class GetSubjectUser_Cache;
class AllSchool_Cache;
class AllCourses_Cache;
class Result;

// The login form: the automatic login when a login is stored, else the login request, the
// dashboard read by profile kind, the login state written to the preferences and the save file,
// and the start of the data caches. It also draws its own look each frame.
class Login_Main final : public Component {
public:
    // Body of POST "/prod/login".
    struct GetUserDataLogin {
        Text username;
        Text password;
    };
    // The dashboard answers, by profile kind.
    struct StudentUser {
        Shared<Getdata_db::User> user;
        Shared<Getdata_db::School> school;
    };
    struct TeacherUser {
        Shared<Getdata_db::User> user;
        List<Getdata_db::School> schools;
        List<Getdata_db::CalendlySchoolSubjectTeacher> calendlyschoolsubjectteacher;
        List<Getdata_db::FastDoubtTeacherStatus> fastdoubtteacherstatus;
    };
    struct ParentsUser {
        Shared<Getdata_db::User> user;
        List<Getdata_db::User> children;
        List<Getdata_db::School> schools;
    };

    // Texts of `labelWrong`.
    static constexpr std::string_view kWrongCredentials = "Email ou senha estão incorretos!";
    static constexpr std::string_view kConnectionFailed = "Falha ao conectar. Por favor, efetue o login novamente";
    static constexpr std::string_view kUnreadableAnswer = "Não foi possível ler a resposta do servidor. Tente novamente.";
    static constexpr std::string_view kNoChild = "Nenhum aluno está vinculado a este responsável.";
    static constexpr std::string_view kUnknownProfile = "Este tipo de perfil não é atendido pelo aplicativo.";

    // Found by type when the form starts.
    Ref<::HomeCourses_Cache> HomeCourses_Cache;
    Ref<GetSubjectUser_Cache> SubjectUser_Cache;
    Ref<::AllSchool_Cache> AllSchool_Cache;
    Ref<::AllCourses_Cache> AllCourses_Cache;
    Ref<Result> _result;

    // Scene data: the form's widgets.
    QPointer<ui::TextInput> username;
    QPointer<ui::TextInput> password;
    QPointer<ui::Image> usernameImage;  // the fields' own images, which take the two sprites
    QPointer<ui::Image> passwordImage;
    QPointer<ui::Button> bntLogin;
    QPointer<ui::Button> ShowPassword;       // the show-password toggle
    QPointer<ui::Image> ShowPasswordImage;   // its image, shown while the password is masked
    QPointer<ui::Label> labelWrong;
    QPointer<ui::Image> imgLoad;
    QPointer<ui::Image> iconUsername;
    QPointer<ui::Image> iconPassword;
    QImage textSelected;     // field sprite once it holds text
    QImage textNotSelected;  // field sprite while empty
    ui::Color matSelected;   // the icons' two materials (their tint)
    ui::Color matNotSelected;
    Ref<Page> Load_ScreenUI;
    std::string SceneSucessfullLogin = "Main";

    bool isLoading = false;  // a request of the login is running
    bool done = false;       // set by the gate
    bool toggleView = false; // the password is shown in clear

    GetUserDataLogin loginSend;
    Getdata_db::User login;
    StudentUser studentUser;
    TeacherUser teacherUser;
    ParentsUser parentsUser;
    std::vector<std::string> schoolidList;

    void Start() override;
    void Update() override;

    void Login_Enter();
    void Call_Home();
    void LoadWhen_Done();
    void ShowPassword_Toggle();
    void Exit();
    void Loggout_Force();

    // Ends the running login: the form is idle again and shows the message.
    void FailLogin(std::string_view message);

    float SpinnerAngle() const { return spinnerAngle_; }
    // The colour the form gives a field's text (the field's style carries it).
    static ui::Color FieldTextColor(const ui::TextInput& field);

private:
    Routine Post_Login();
    Routine Get_Dashboard();
    Routine OpenMainScene();
    // Writes the login state of the dashboard answer; false (with the form's message) when the
    // answer does not make a login, and then nothing is stored.
    bool StoreLogin(const std::string& answer);
    void UpdateLook();

    float spinnerAngle_ = 0;
};

JSON_RECORD(Login_Main::GetUserDataLogin, username, password)
JSON_RECORD(Login_Main::StudentUser, user, school)
JSON_RECORD(Login_Main::TeacherUser, user, schools, calendlyschoolsubjectteacher, fastdoubtteacherstatus)
JSON_RECORD(Login_Main::ParentsUser, user, children, schools)
