// Pictures of the login form and the main scene for a person to look at (test artifacts).
#include <gtest/gtest.h>

#include <QImage>

#include "ShellTestKit.h"
#include "shell/Screen_Controller.h"

using namespace shelltest;

namespace {

// Reads the saved file back, so a missing or undecodable picture gives a null image. The assertion
// then leaves just this helper, before a pixel is read. The size must match exactly, and the pixel
// near the top left corner must have the background colour.
void ExpectPicture(const QString& path) {
    const QImage img(path);
    ASSERT_FALSE(img.isNull()) << path.toStdString();
    EXPECT_EQ(img.size(), QSize(390, 844));
    EXPECT_EQ(img.pixelColor(5, 5), ui::palette::PageBackground.ToQColor()) << "the dark page fills the window";
}

TEST(Screenshots, LoginForm) {
    AppHarness app;
    OpenLoginScene(app);
    ExpectPicture(app.Screenshot("login-form"));
}

TEST(Screenshots, LoginFormWithWrongCredentials) {
    AppHarness app;
    // The reply has to be set up before `LogIn` sends the request. The refusal comes as an
    // ordinary `Ok` reply whose body holds the error text.
    app.http().OnPost("/prod/login").Reply(FakeHttp::Ok("error: usuário ou senha incorretos"));
    OpenLoginScene(app);
    LogIn(app, "ana.souza", "senha-errada");
    app.Advance(0.5);
    // Makes sure the message is showing before the picture is taken.
    ASSERT_EQ(app.Find<Login_Main>()->labelWrong->Text(), Login_Main::kWrongCredentials);
    ExpectPicture(app.Screenshot("login-form-wrong-credentials"));
}

TEST(Screenshots, LoginFormWhileLoading) {
    AppHarness app;
    // No answer arrives, so the form stays in its loading state for the picture.
    app.http().OnPost("/prod/login").Reply(FakeHttp::Silent());
    OpenLoginScene(app);
    LogIn(app, "ana.souza", "ana123");
    app.Advance(0.4);
    ASSERT_TRUE(app.Find<Login_Main>()->isLoading) << "the tap sent the login";
    ExpectPicture(app.Screenshot("login-form-loading"));
}

TEST(Screenshots, MainSceneLoadingPage) {
    AppHarness app;
    app.prefs().SetString("ProfileType", "Student");
    app.LoadScene("Main");
    app.Advance(0.3);
    ExpectPicture(app.Screenshot("main-loading-page"));
}

TEST(Screenshots, MainScenePageWithTheTabBar) {
    AppHarness app;
    app.prefs().SetString("ProfileType", "Student");
    app.LoadScene("Main");
    app.RunFrames(1);
    auto* sc = app.Find<Screen_Controller>();
    // Navigation does not hide the loading page, so it is hidden by hand before the tab is
    // clicked.
    sc->actives_Pages.Page_Load_Screen->Hide();
    ASSERT_TRUE(app.Click("bnt_ClassesTab"));
    app.RunFrames(1);
    ASSERT_TRUE(sc->actives_Pages.Page_Recorded_Classes->Shown()) << "the tab opened the recorded classes";
    ExpectPicture(app.Screenshot("main-recorded-classes"));
}

}  // namespace
