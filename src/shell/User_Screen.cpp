/*
 * Runs the profile form: stored values go into the fields, and the e-mail, password and picture go
 * back out through one POST. Save_Data_Click checks the input and raises isLoading, Post_EditUser
 * sends the edit and stores the result, and EndEdit lowers the flag again. Update() watches that
 * flag to turn the spinner and restyle the form. A picked picture waits in base64 until a save
 * sends it or Fill() drops it.
 */
#include "shell/User_Screen.h"

#include <cmath>

#include "platform/json/Json.h"
#include "platform/services/Credentials.h"
#include "platform/services/Device.h"
#include "platform/services/Http.h"
#include "platform/services/Log.h"
#include "platform/services/Picker.h"
#include "platform/services/Pictures.h"
#include "platform/services/Prefs.h"
#include "shell/GetUserData.h"
#include "shell/GoBack.h"
#include "shell/Screen_Controller.h"
#include "shell/StoredLogin.h"
#include "ui/Toast.h"

void User_Screen::Start() {
    Lazy(screen_Controller, true);
    Lazy(goBack, true);
    Fill();
    Ref<User_Screen> self(this);
    if (bnt_SaveDataChanged)
        bnt_SaveDataChanged->SetListener([self] {
            if (self) self->Save_Data_Click();
        });
    if (ShowPassword)
        ShowPassword->SetListener([self] {
            if (self) self->Password_View_Click();
        });
    if (txtVersionApp) txtVersionApp->SetText("Versão: " + services().device->AppVersion());
    // Needed once here: isLoading and lookLoading_ both start false, so Update() sees no change
    // and would leave the first look unset.
    UpdateLook();
}

void User_Screen::Update() {
    if (isLoading) {
        // Turns 100 degrees a second whatever the frame rate. fmod keeps the sign, so the angle
        // stays above -360 and at most 0: from -350, a 0.2 s frame gives -370, which becomes -10.
        spinnerAngle_ = static_cast<float>(std::fmod(spinnerAngle_ - 100.0 * engine().deltaTime(), 360.0));
        if (imgLoad) imgLoad->SetRotation(spinnerAngle_);
    }
    // Restyled only when the edit starts or ends: an idle page repaints nothing.
    if (isLoading != lookLoading_) UpdateLook();
}

void User_Screen::UpdateLook() {
    // Records the state being painted, which stops Update() from calling this again until
    // isLoading changes.
    lookLoading_ = isLoading;
    // 102 of 255 is 40 percent opacity, the faded look while an edit runs.
    const int alpha = isLoading ? 102 : 255;
    if (imgLoad) imgLoad->SetGraphicEnabled(isLoading);
    if (if_Pass) {
        if_Pass->SetInteractable(!isLoading);
        if_Pass->SetColor(ui::Color::FromBytes(175, 179, 192, alpha));
        if_Pass->SetTextColor(ui::Color::FromBytes(255, 255, 255, alpha));
    }
    if (bnt_SaveDataChanged) {
        bnt_SaveDataChanged->SetTextColor(ui::Color::FromBytes(10, 10, 10, alpha));
        bnt_SaveDataChanged->SetColor(ui::Color::FromBytes(255, 255, 255, alpha));
    }
}

void User_Screen::Fill() {
    Prefs& prefs = *services().prefs;
    // Fields that are unset or already destroyed are skipped. Setting without notice keeps a
    // refill from looking like typing.
    const auto set = [](const QPointer<ui::TextInput>& field, const std::string& text) {
        if (field) field->SetTextWithoutNotify(text);
    };
    set(if_Nickname, prefs.GetString("UserName"));
    set(if_Fullname, prefs.GetString("FullName"));
    set(if_Class, prefs.GetString("LevelID"));
    set(if_Email, prefs.GetString("Email"));
    set(if_Room, prefs.GetString("RoomID"));
    set(if_Pass, services().credentials->Read(kPasswordCredential).value_or(""));
    // The page shows the stored picture again, so a picked one that was not saved is dropped.
    base64.clear();
    const std::string url = prefs.GetString("ImageURL");
    if (NoPicture(url)) {
        // An earlier load may still be running, and without the cancel it could paint its picture
        // over the default icon. The other branch needs no cancel, as a new load replaces the
        // earlier one itself.
        cacheImage.CancelPending();
        if (IconProfile && !defaultIcon.isNull()) IconProfile->SetPicture(defaultIcon);
    } else {
        cacheImage.ImageLoader_Cache(*this, url);
    }
}

void User_Screen::Open_Screen() {
    // Refilled before the page is shown, so text typed earlier and never saved does not reappear.
    Fill();
    if (Screen_Controller* sc = Lazy(screen_Controller, true)) sc->NavigateToPage(sc->actives_Pages.Page_User);
}

void User_Screen::Close_Screen() { Fill(); }

void User_Screen::Reload_Headers() {
    if (getUserData.empty()) {
        for (GetUserData* h : FindAll<GetUserData>(true)) h->Update_Data();
        return;
    }
    // Once the list has entries, only those headers are updated; entries whose header is gone are
    // skipped.
    for (const auto& h : getUserData)
        if (GetUserData* header = h.get()) header->Update_Data();
}

void User_Screen::Password_View_Click() {
    passwordShown = !passwordShown;
    if (ShowPasswordImage) ShowPasswordImage->SetGraphicEnabled(!passwordShown);
    if (if_Pass) {
        if_Pass->SetContentType(passwordShown ? ui::TextInput::ContentType::Standard : ui::TextInput::ContentType::Password);
        // Gives the field the focus again after the press on the eye, so typing can go on.
        if_Pass->ActivateInputField();
    }
}

void User_Screen::PickImage() { StartRoutine(PickRoutine()); }

// Each early return comes before the displayed picture and base64 are touched, so a cancelled or
// failed pick leaves the page as it was.
Routine User_Screen::PickRoutine() {
    Log("Escolher imagem");
    GalleryPicker* picker = services().picker.get();
    if (!picker) {
        Log("no gallery picker on this device");
        co_return;
    }
    // The picker answers through this request object, which is checked once a frame so the page
    // keeps running meanwhile.
    const PathRequestPtr pick = picker->PickImage(kPickTitle);
    Log("Permission result: " + std::string(PermissionName(pick->GetPermission())));
    while (!pick->Done()) co_await NextFrame();
    if (!pick->Path()) co_return;  // cancelled: nothing changes
    const std::string path = *pick->Path();
    Log("Image path: " + path);
    const auto bytes = pictures::ReadFile(path);
    // An unreadable file and an undecodable one both end as a null image, so one test below covers
    // both.
    const QImage picked = bytes ? pictures::DecodeRgb(*bytes) : QImage();
    if (picked.isNull() || picked.width() <= 0) {
        Log("the picked picture could not be read: " + path);
        co_return;
    }
    const QImage scaled = pictures::ScaleToWidth(picked, kPictureWidth);
    const QByteArray jpeg = pictures::EncodeJpeg(scaled, CompressionValue);
    if (jpeg.isEmpty()) {
        Log("the picked picture could not be encoded: " + path);
        co_return;
    }
    // A stored picture still on its way must not replace the picked one.
    cacheImage.CancelPending();
    if (IconProfile) IconProfile->SetPicture(scaled);
    // Nothing is sent yet; the next save takes the picture from here.
    base64 = pictures::ToBase64(jpeg);
}

std::string User_Screen::PictureToSend() {
    if (!base64.empty()) return base64;
    const std::string url = services().prefs->GetString("ImageURL");
    if (NoPicture(url)) return {};
    ImageDownloader* downloader = PictureDownloader(engine());
    if (!downloader) return {};
    // The file name is derived from the address, so RequestFor(url) leads to the same cache file
    // that the load in Fill() used.
    const auto bytes = downloader->StoredBytes(cacheImage.RequestFor(url));
    if (!bytes || bytes->isEmpty()) {
        Log("profile edit: the stored picture is not cached, none is sent");
        return {};
    }
    return pictures::ToBase64(*bytes);
}

void User_Screen::Save_Data_Click() {
    if (isLoading) return;  // one edit at a time
    // A back end that applied "" would no longer match the stored login.
    const std::string email = if_Email ? if_Email->Text() : std::string();
    const std::string password = if_Pass ? if_Pass->Text() : std::string();
    // An e-mail of spaces alone counts as empty, while spaces in a password count as characters.
    if (QString::fromStdString(email).trimmed().isEmpty() || password.empty()) {
        EndEdit(kEditEmptyField);
        return;
    }
    // Raised before the routine starts, so a second press is already turned away while the first
    // edit is under way.
    isLoading = true;
    StartRoutine(Post_EditUser());
}

// Every way out of Post_EditUser passes through here; a path that skipped it would leave the
// password field locked and saving blocked. An empty message means success and shows no toast.
void User_Screen::EndEdit(std::string_view message) {
    isLoading = false;
    if (!message.empty())
        if (Toast* toast = Find<Toast>(true)) toast->ShowToast(std::string(message));
}

Routine User_Screen::Post_EditUser() {
    Services& s = services();
    Prefs& prefs = *s.prefs;
    // Copied before the wait, so what is stored after the reply is what was sent, even if the
    // fields change in between.
    const std::string email = if_Email ? if_Email->Text() : std::string();
    const std::string password = if_Pass ? if_Pass->Text() : std::string();
    editUser.userid = prefs.GetString("UserID");
    editUser.email = email;
    editUser.password = password;
    editUser.imagebase64 = PictureToSend();
    RegisterLogSecret(password);
    // Kept to tell after the reply whether another picture was picked meanwhile. If A was sent and
    // B picked during the wait, base64 no longer equals A and B stays for the next save.
    const std::string sentPicture = base64;

    const HttpRequest request = DeadlinedJson("POST", RestUrl(s, "/prod/user/edit"), json::Write(editUser));
    const HttpReply reply = co_await s.http->Send(request);
    if (!reply.Ok()) {
        Log(reply.error);
        EndEdit(kEditFailed);
        co_return;
    }
    Getdata_db::User answer;
    std::string error;
    // An answer that parses but has no user id is refused too. Both cases return before anything
    // is stored, so the saved login stays as it was.
    if (!json::Read(reply.text, answer, &error) || answer.userid.empty()) {
        Log("profile edit: the answer is not a user record" + (error.empty() ? std::string() : ": " + error));
        EndEdit(kEditUnreadable);
        co_return;
    }
    answer.password = Text("");
    user = answer;
    // The picture's address comes from the answer, the e-mail from what was sent. Both are stored
    // before Reload_Headers() runs, so headers reading them there get the new values.
    prefs.SetString("ImageURL", answer.imageurl.Str());
    prefs.SetString("Email", email);
    prefs.Save();
    Log("User Edited");
    // The server has already accepted the edit at this point, so a failed write is only logged and
    // the edit still ends as a success.
    if (!s.credentials->Write(kPasswordCredential, password))
        Log("profile edit: the new password could not be stored; the next start asks for it");
    // The picture went up once; a later save sends it again only when another one is picked.
    if (base64 == sentPicture) base64.clear();
    EndEdit({});
    Reload_Headers();
}
