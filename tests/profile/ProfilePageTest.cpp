// The profile page: what it shows and the edit it posts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QStringList>

#include "ProfileKit.h"
#include "platform/services/Pictures.h"
#include "support/CapturingLog.h"
#include "support/Unanswered.h"

using namespace profiletest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Must stay equal to the ImageURL that SeedLogin stores and to the address MainWorld serves a
// picture for; the cache lookups below are made with it.
constexpr const char* kStoredPicture = "https://escola.test/media/img/avatar-juliana.png";

// The answer carries an e-mail and a password that no test types, so an assertion can tell whether
// the page kept the typed values or the echoed ones.
std::string EditAnswer(const std::string& imageurl, const std::string& email = "servidor@escola.test") {
    Getdata_db::User u;
    u.userid = "u-1";
    u.password = "eco-do-servidor";
    u.email = email;
    u.fullname = "Juliana Martins";
    u.imageurl = imageurl;
    u.profileid = "Teacher";
    return json::Write(u);
}

struct ProfileWorld : MainWorld {
    explicit ProfileWorld(std::function<void(ProfileWorld&)> seed = {}) {
        SeedLogin(app, "Student", "1EM");
        if (seed) seed(*this);
        Open(1.6);
        app.Click(HeaderOn(pages().Page_Home_Courses)->bnt_OpenUserScreen);
        app.RunFrames(1);
    }
    User_Screen& page() { return *app.Find<User_Screen>(true); }
    void TypeInto(ui::TextInput* field, const QString& text) {
        // Clearing first makes the field end with just the typed text instead of a mix with the
        // stored one. A failed assertion here leaves this helper, not the calling test.
        field->clear();
        ASSERT_TRUE(app.Type(field->objectName(), text));
    }
    void Save() { ASSERT_TRUE(app.Click(page().bnt_SaveDataChanged)); }
    // Parses the latest edit request. When none was sent it records a failure and returns an empty
    // body, so the caller's own checks still run instead of following a null pointer.
    Getdata_db::EditUser LastBody() {
        Getdata_db::EditUser body;
        const FakeHttp::Request* r = app.http().Last("/prod/user/edit");
        EXPECT_NE(r, nullptr);
        if (r) {
            EXPECT_TRUE(json::Read(r->body, body));
        }
        return body;
    }
};

// A picture file of an odd size, for the 512-wide scaling.
std::string WritePicture(const QTemporaryDir& dir, QSize size) {
    // Saved as PNG, so a JPEG in the upload must come from the page's own encoding. The file name
    // is fixed: a second call with the same directory overwrites the first picture, and the file
    // lives as long as the directory object.
    QImage img(size, QImage::Format_RGB32);
    img.fill(QColor(30, 140, 220));
    const std::string path = dir.filePath("picked.png").toStdString();
    EXPECT_TRUE(img.save(QString::fromStdString(path)));
    return path;
}

// Counts the paint events of a widget and everything under it.
class PaintCounter : public QObject {
public:
    // The filter goes on the widgets that exist now; one created later under the root is not
    // counted, so build the counter once the page has settled.
    explicit PaintCounter(QWidget* root) {
        root->installEventFilter(this);
        for (QWidget* w : root->findChildren<QWidget*>()) w->installEventFilter(this);
    }
    int paints = 0;
    // Names of the painted widgets, used to say in a failure message who repainted.
    QStringList painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted << watched->objectName();
        }
        // False lets the event go on to its widget, so counting does not change what is drawn.
        return false;
    }
};

// Frames in which nothing changes restyle and repaint nothing on the page.
TEST(ProfilePage, IdleFramesPaintNothing) {
    ProfileWorld w;
    w.app.Advance(1);  // the pictures have arrived, the page has settled
    QWidget* page = w.pages().Page_User->gameObject()->widget();
    ASSERT_NE(page, nullptr);
    // A hidden widget gets no paint events, so without this check the zero below would prove
    // nothing.
    ASSERT_TRUE(page->isVisible());
    PaintCounter counter(page);
    w.app.RunFrames(120);
    EXPECT_EQ(counter.paints, 0) << counter.painted.join(", ").toStdString();

    // A change still shows: the start of an edit repaints the button it dims.
    w.app.http().OnPost("/prod/user/edit").Reply(FakeHttp::Silent());
    // The silent answer keeps the edit running, so the button is still dimmed while the two frames
    // pass. This half also shows that the counter does see paints; a filter that caught none would
    // satisfy the first half too.
    w.Save();
    w.app.RunFrames(2);
    EXPECT_GT(counter.paints, 0);
}

TEST(ProfilePage, ShowsTheStoredUserWithThePasswordMasked) {
    ProfileWorld w;
    User_Screen& p = w.page();
    EXPECT_THAT(w.Shown(), ElementsAre("Page_User"));
    EXPECT_EQ(p.if_Nickname->Text(), "juliana.martins");
    EXPECT_EQ(p.if_Fullname->Text(), "Juliana Martins");
    EXPECT_EQ(p.if_Class->Text(), "1EM");
    EXPECT_EQ(p.if_Email->Text(), "juliana@escola.test");
    EXPECT_EQ(p.if_Room->Text(), "3A");
    // The text comes from the credential store, where SeedLogin wrote it; the preferences hold no
    // password.
    EXPECT_EQ(p.if_Pass->Text(), "segredo-antigo");
    EXPECT_EQ(p.if_Pass->GetContentType(), ui::TextInput::ContentType::Password);
    EXPECT_EQ(p.txtVersionApp->Text(), "Versão: 1.0.0");
    EXPECT_FALSE(p.if_Nickname->IsInteractable()) << "only the e-mail, the password and the picture change here";
    // The same call toggles both ways: the first press shows the plain text, the second masks it
    // again.
    p.Password_View_Click();
    EXPECT_EQ(p.if_Pass->GetContentType(), ui::TextInput::ContentType::Standard);
    p.Password_View_Click();
    EXPECT_EQ(p.if_Pass->GetContentType(), ui::TextInput::ContentType::Password);
}

// An e-mail-only edit made while the stored picture is still loading and nothing of it is
// cached sends no picture at all: neither the placeholder nor a re-encoded copy of a picture.
TEST(ProfileEdit, AnEmailOnlyEditWithNothingCachedSendsNoPictureAndStoresTheTypedEmailAndTheAnswersPicture) {
    // Created before the world, so that it is in place while the scene starts and the password
    // check below covers the start as well.
    CapturingLog log;
    ProfileWorld w([](ProfileWorld& p) {
        // Drops the picture that MainWorld's constructor scripted, then leaves the request for the
        // stored one pending. Done after Open it would be too late, as the header would already
        // have filled the cache.
        p.app.pictures().ClearAnswers();
        p.app.pictures().Serve(kStoredPicture, FakeImageDownloader::Silent());
    });
    w.app.http().OnPost("/prod/user/edit").Reply(FakeHttp::Ok(EditAnswer("https://escola.test/media/upload/nova.jpg")));
    w.TypeInto(w.page().if_Email, "nova@escola.test");
    w.Save();
    // Checked before any time passes: the edit counts as running from the click itself, not from
    // the request's first progress.
    EXPECT_TRUE(w.page().isLoading);
    w.app.Advance(0.1);

    const FakeHttp::Request* r = w.app.http().Last("/prod/user/edit");
    ASSERT_NE(r, nullptr);
    // Comparing the raw text fixes the order of the fields and that the picture field is present
    // but empty, which a parsed body would not show.
    EXPECT_EQ(r->body, R"({"userid":"u-1","email":"nova@escola.test","password":"segredo-antigo","imagebase64":""})");
    EXPECT_EQ(r->Header("Content-Type"), "application/json");
    FakePrefs& prefs = w.app.prefs();
    EXPECT_EQ(prefs.GetString("Email"), "nova@escola.test") << "the typed address, not the answer's";
    EXPECT_EQ(prefs.GetString("ImageURL"), "https://escola.test/media/upload/nova.jpg");
    EXPECT_TRUE(prefs.SavedHas("Email"));
    EXPECT_FALSE(w.page().isLoading);
    EXPECT_TRUE(log.Contains("User Edited"));
    EXPECT_FALSE(log.Contains("segredo-antigo")) << log.Joined();
    EXPECT_FALSE(log.Contains("eco-do-servidor")) << "the answer is not logged";
    EXPECT_EQ(w.page().user.password, "") << "the echoed password is not kept";
    EXPECT_EQ(w.HeaderOn(w.pages().Page_Home_Courses)->imageURL, "https://escola.test/media/upload/nova.jpg")
        << "the headers follow the edit";
}

// An edit without a picked picture sends the stored picture's cached file exactly as it was
// downloaded: an empty one could make the back end drop the user's photo.
struct KeptPictureCase {
    const char* name;
    const char* email;     // typed, or null to leave the field as it is
    const char* password;  // typed, or null
    const char* body;      // with <picture> where the cached file's Base64 goes
};

class KeptPicture : public ::testing::TestWithParam<KeptPictureCase> {};

TEST_P(KeptPicture, AnEditWithoutAPickedPictureSendsTheCachedFileByteForByte) {
    ProfileWorld w;
    // A JPEG of its own quality: decoding and encoding again would change its bytes.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(200, 120, 60));
    const QByteArray cached = pictures::EncodeJpeg(picture, 93);
    const std::string path = w.app.pictures().CacheFilePath(w.page().cacheImage.RequestFor(kStoredPicture));
    // Without this check the assignment below would quietly create the entry, and the test would
    // pass even if the header had cached nothing under this path.
    ASSERT_TRUE(w.app.pictures().files.count(path)) << "the header loaded the stored picture into the cache";
    // Swaps in bytes known to the test, so that equality with the request proves that the file
    // itself was sent.
    w.app.pictures().files[path] = cached;
    w.app.http().OnPost("/prod/user/edit").Reply(FakeHttp::Ok(EditAnswer(kStoredPicture)));
    if (GetParam().email) w.TypeInto(w.page().if_Email, GetParam().email);
    if (GetParam().password) w.TypeInto(w.page().if_Pass, GetParam().password);
    w.Save();
    w.app.Advance(0.1);

    const FakeHttp::Request* r = w.app.http().Last("/prod/user/edit");
    ASSERT_NE(r, nullptr);
    std::string golden = GetParam().body;
    const std::string mark = "<picture>";
    // Each case's body must contain the mark: if it were missing, find would return npos and
    // replace would throw.
    golden.replace(golden.find(mark), mark.size(), pictures::ToBase64(cached));
    EXPECT_EQ(r->body, golden);
}

INSTANTIATE_TEST_SUITE_P(
    Edit, KeptPicture,
    ::testing::Values(
        KeptPictureCase{"EmailOnly", "nova@escola.test", nullptr,
                        R"({"userid":"u-1","email":"nova@escola.test","password":"segredo-antigo","imagebase64":"<picture>"})"},
        KeptPictureCase{"PasswordOnly", nullptr, "senhaNova2024",
                        R"({"userid":"u-1","email":"juliana@escola.test","password":"senhaNova2024","imagebase64":"<picture>"})"}),
    [](const auto& info) { return std::string(info.param.name); });

// An emptied e-mail or password is refused with a notice; nothing is sent or stored.
TEST(ProfileEdit, AnEmptiedEmailOrPasswordIsRefusedWithANotice) {
    for (const bool emptyEmail : {true, false}) {
        SCOPED_TRACE(emptyEmail ? "e-mail" : "password");
        ProfileWorld w;
        // A good answer is scripted although no request is expected, so an edit that slipped
        // through would succeed and show up in the count and in the stored values.
        w.app.http().OnPost("/prod/user/edit").Reply(FakeHttp::Ok(EditAnswer(kStoredPicture)));
        // The e-mail gets three blanks rather than nothing, which pins that blanks count as empty;
        // the password is cleared outright.
        if (emptyEmail) w.TypeInto(w.page().if_Email, "   ");
        else w.page().if_Pass->clear();
        w.Save();
        w.app.Advance(0.2);
        EXPECT_EQ(w.app.http().Count("/prod/user/edit"), 0);
        EXPECT_EQ(w.ToastText(), User_Screen::kEditEmptyField);
        EXPECT_FALSE(w.page().isLoading);
        EXPECT_EQ(w.app.prefs().GetString("Email"), "juliana@escola.test");
        EXPECT_EQ(w.app.credentials().Read(kPasswordCredential), "segredo-antigo");
    }
}

TEST(ProfileEdit, ANewPasswordGoesOnlyToTheCredentialStore) {
    CapturingLog log;
    ProfileWorld w;
    w.app.http().OnPost("/prod/user/edit").Reply(FakeHttp::Ok(EditAnswer(kStoredPicture)));
    w.TypeInto(w.page().if_Pass, "senhaNova2024");
    w.Save();
    w.app.Advance(0.1);
    EXPECT_EQ(w.LastBody().password, "senhaNova2024");
    EXPECT_EQ(w.app.credentials().Read(kPasswordCredential), "senhaNova2024");
    // Walks every stored preference instead of a known key, so a password written under a new name
    // is caught too. Values that are not text are passed over.
    for (const auto& [key, value] : w.app.prefs().values()) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            EXPECT_THAT(*text, Not(HasSubstr("senhaNova2024"))) << key;
        }
    }
    EXPECT_FALSE(log.Contains("senhaNova2024")) << log.Joined();
}

TEST(ProfileEdit, APickedPictureGoesUpOnceAs512WideJpegAndIsNotSentAgain) {
    QTemporaryDir dir;
    ProfileWorld w;
    w.app.http().OnPost("/prod/user/edit").Reply(FakeHttp::Ok(EditAnswer("https://escola.test/media/upload/foto.jpg")));
    // The picture is narrower than 512, so this case covers enlarging: the width becomes 512 and
    // the height follows in proportion.
    w.app.picker().ScriptPick(WritePicture(dir, {300, 199}));
    w.page().PickImage();
    w.app.Advance(0.1);
    EXPECT_THAT(w.app.picker().titles, ElementsAre("Selecione uma imagem"));
    ASSERT_FALSE(w.page().base64.empty());
    EXPECT_EQ(w.page().IconProfile->Picture().size(), QSize(512, 340)) << "199 * 512 / 300 = 339.6, rounded";
    // Gives a late load of the stored picture time to arrive, since it could otherwise overwrite
    // the preview after the first check.
    w.app.Advance(0.5);
    EXPECT_EQ(w.page().IconProfile->Picture().size(), QSize(512, 340)) << "the stored picture does not replace it";

    w.Save();
    w.app.Advance(0.1);
    const auto bytes = pictures::FromBase64(w.LastBody().imagebase64.Str());
    ASSERT_TRUE(bytes.has_value());
    // QBuffer's constructor wants a non-const array. The cast holds as long as the buffer is just
    // read, as the image reader does here.
    QBuffer buffer(const_cast<QByteArray*>(&*bytes));
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.size(), QSize(512, 340));

    // The first answer moved the stored address to foto.jpg, for which no picture is served here,
    // so this second body carries neither the pick nor a cached copy.
    w.Save();
    w.app.Advance(0.1);
    EXPECT_EQ(w.app.http().Count("/prod/user/edit"), 2);
    EXPECT_EQ(w.LastBody().imagebase64, "") << "a later save does not upload the picture again";
}

TEST(ProfileEdit, ACancelledOrUnreadablePickChangesNothing) {
    QTemporaryDir dir;
    ProfileWorld w;
    const QImage before = w.page().IconProfile->Picture();
    w.app.picker().ScriptCancel();
    w.page().PickImage();
    w.app.Advance(0.1);
    const std::string junk = dir.filePath("junk.jpg").toStdString();
    QFile f(QString::fromStdString(junk));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    // Closing flushes the text to disk before the picker hands out the path. The name ends in .jpg
    // but the content does not decode, so the refusal has to come from reading the file.
    f.close();
    w.app.picker().ScriptPick(junk);
    w.page().PickImage();
    w.app.Advance(0.1);
    // Checked once after both attempts: neither the cancelled pick nor the broken file may leave
    // data to upload or change the preview.
    EXPECT_TRUE(w.page().base64.empty());
    EXPECT_EQ(w.page().IconProfile->Picture(), before);
}

struct FailedEditCase {
    const char* name;
    FakeHttp::Answer answer;
    std::string_view message;
};

class FailedEdit : public ::testing::TestWithParam<FailedEditCase> {};

TEST_P(FailedEdit, EndsTheSpinnerWithAMessageKeepsTheTypedTextsAndIsNotSentAgain) {
    ProfileWorld w;
    w.app.http().OnPost("/prod/user/edit").Reply(GetParam().answer);
    w.TypeInto(w.page().if_Email, "nova@escola.test");
    w.Save();
    w.app.Advance(0.2);
    EXPECT_FALSE(w.page().isLoading);
    EXPECT_EQ(w.ToastText(), GetParam().message);
    // The field keeps the new address while the preferences keep the old one, so the user can
    // press save again without retyping.
    EXPECT_EQ(w.page().if_Email->Text(), "nova@escola.test");
    EXPECT_EQ(w.app.prefs().GetString("Email"), "juliana@escola.test");
    EXPECT_EQ(w.app.prefs().GetString("ImageURL"), kStoredPicture);
    // Five more seconds would reveal an automatic retry as a second request.
    w.app.Advance(5);
    EXPECT_EQ(w.app.http().Count("/prod/user/edit"), 1);
}

// The message depends on how far the answer got. A 500 status or no answer at all gives
// kEditFailed. An OK status whose body is no usable user gives kEditUnreadable: "OK" is not JSON,
// and {"email":"x"} is valid JSON but names no user.
INSTANTIATE_TEST_SUITE_P(
    Edit, FailedEdit,
    ::testing::Values(FailedEditCase{"ServerError", FakeHttp::Status(500, "erro"), User_Screen::kEditFailed},
                      FailedEditCase{"NoAnswer", FakeHttp::Fail(), User_Screen::kEditFailed},
                      FailedEditCase{"NotAUserRecord", FakeHttp::Ok("OK"), User_Screen::kEditUnreadable},
                      FailedEditCase{"RecordWithoutUser", FakeHttp::Ok("{\"email\":\"x\"}"), User_Screen::kEditUnreadable}),
    [](const auto& info) { return std::string(info.param.name); });

// A server that never answers, or trickles for ever, ends the edit at the shared deadlines.
TEST(ProfileEdit, AnEditThatHangsOrTricklesEndsAtItsDeadlineWithItsMessage) {
    for (const Unanswered& c : UnansweredAnswers(EditAnswer(kStoredPicture))) {
        SCOPED_TRACE(c.name);
        ProfileWorld w;
        w.app.http().OnPost("/prod/user/edit").Reply(c.answer);
        w.Save();
        // Looks one second before the case's deadline and, after two more, one second past it. The
        // margin on both sides keeps the test from hanging on the exact frame in which the edit
        // ends.
        w.app.Advance(c.deadline - 1);
        EXPECT_TRUE(w.page().isLoading) << "still waiting before its deadline";
        w.app.Advance(2);
        EXPECT_FALSE(w.page().isLoading);
        EXPECT_EQ(w.ToastText(), User_Screen::kEditFailed);
    }
}

TEST(ProfileEdit, WhileItRunsTheSpinnerTurnsThePasswordIsLockedAndASecondTapSendsNothing) {
    ProfileWorld w;
    // The answer comes one second after the request. The first look is at 0.5 seconds, in
    // mid-edit, and the second at 1.5, after the answer.
    w.app.http().OnPost("/prod/user/edit").Reply(FakeHttp::Ok(EditAnswer(kStoredPicture)).After(1));
    w.Save();
    w.app.Advance(0.5);
    User_Screen& p = w.page();
    EXPECT_TRUE(p.imgLoad->GraphicEnabled());
    // The angle runs negative, so half a second of turning has to bring it below -40, not above
    // 40.
    EXPECT_LT(p.SpinnerAngle(), -40.f);
    EXPECT_FALSE(p.if_Pass->IsInteractable());
    // Dimming changes the alpha alone: 102 is 0.4 of 255. The same alpha is expected on the
    // button, the password field and its text, and all three return to 255 after the answer.
    EXPECT_EQ(p.bnt_SaveDataChanged->GetColor(), ui::Color::FromBytes(255, 255, 255, 102));
    EXPECT_EQ(p.if_Pass->GetColor(), ui::Color::FromBytes(175, 179, 192, 102)) << "the field dims with the button";
    EXPECT_EQ(p.if_Pass->TextColor(), ui::Color::FromBytes(255, 255, 255, 102));
    // The style sheet is checked besides the getter, so the dimmed colour has to reach the widget
    // and not just the stored value.
    EXPECT_THAT(p.if_Pass->styleSheet().toStdString(), HasSubstr("rgba(255, 255, 255, 102)"));
    // Save asserts that the click succeeds, so the tap does arrive during the edit; it is the page
    // that has to ignore it, which the count of one shows.
    w.Save();
    w.app.Advance(1);
    EXPECT_EQ(w.app.http().Count("/prod/user/edit"), 1);
    EXPECT_FALSE(p.imgLoad->GraphicEnabled());
    EXPECT_TRUE(p.if_Pass->IsInteractable());
    EXPECT_EQ(p.bnt_SaveDataChanged->GetColor(), ui::Color::FromBytes(255, 255, 255, 255));
    EXPECT_EQ(p.if_Pass->GetColor(), ui::Color::FromBytes(175, 179, 192, 255));
    EXPECT_EQ(p.if_Pass->TextColor(), ui::Color::FromBytes(255, 255, 255, 255));
}

}  // namespace
