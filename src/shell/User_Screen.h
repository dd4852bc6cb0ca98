#pragma once
#include <QImage>
#include <QPointer>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"
#include "records/Getdata_db.h"
#include "ui/CacheImage.h"

class GetUserData;
class GoBack;
class Screen_Controller;

// The profile page: shows the user's data and posts a new e-mail address, password or picture
// to POST "/prod/user/edit".
class User_Screen final : public Component {
public:
    static constexpr const char* kPickTitle = "Selecione uma imagem";
    static constexpr int kPictureWidth = 512;
    // Shown when the edit did not go through.
    static constexpr std::string_view kEditFailed = "Não foi possível salvar as alterações. Tente novamente.";
    static constexpr std::string_view kEditUnreadable = "Não foi possível ler a resposta do servidor. Tente novamente.";
    // Shown instead of sending an emptied e-mail address or password.
    static constexpr std::string_view kEditEmptyField = "Preencha o e-mail e a senha antes de salvar.";

    QPointer<ui::TextInput> if_Nickname;
    QPointer<ui::TextInput> if_Fullname;
    QPointer<ui::TextInput> if_Class;
    QPointer<ui::TextInput> if_Email;
    QPointer<ui::TextInput> if_Pass;
    QPointer<ui::TextInput> if_Room;           // the room field, which some kinds do not see
    QPointer<ui::Button> ShowPassword;         // the eye button
    QPointer<ui::Image> ShowPasswordImage;     // crosses the eye out while the password is masked
    QPointer<ui::Button> bnt_SaveDataChanged;
    QPointer<ui::Image> IconProfile;
    CacheImage cacheImage;                     // loads the stored picture into IconProfile
    QImage defaultIcon;                        // where a user or child has no picture
    QPointer<ui::Label> txtVersionApp;
    QPointer<ui::Image> imgLoad;

    Getdata_db::EditUser editUser;
    Getdata_db::User user;       // the last edit answer (its password blanked)
    // The JPEG of a newly picked picture in Base64; empty while none is waiting to be sent. An
    // edit without one sends the stored picture's cached file as it is (see PictureToSend).
    std::string base64;
    int CompressionValue = 25;
    bool isLoading = false;
    bool passwordShown = false;

    std::vector<Ref<GetUserData>> getUserData;  // the headers to refresh; every header when empty
    Ref<Screen_Controller> screen_Controller;
    Ref<GoBack> goBack;

    void Start() override;
    void Update() override;

    void Open_Screen();
    void Close_Screen();
    void Reload_Headers();
    void Save_Data_Click();
    void PickImage();
    void Password_View_Click();

    float SpinnerAngle() const { return spinnerAngle_; }

private:
    void Fill();
    // What goes into `imagebase64`: the picked picture, else the cached file of the stored
    // picture byte for byte (never decoded and encoded again), else "" when none is cached.
    std::string PictureToSend();
    void UpdateLook();
    Routine Post_EditUser();
    Routine PickRoutine();
    void EndEdit(std::string_view message);

    float spinnerAngle_ = 0;
    bool lookLoading_ = false;  // the isLoading the look was last set for
};
