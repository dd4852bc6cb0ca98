// The logout question, the logout and the quit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "ProfileKit.h"
#include "platform/qt/SqliteSaveFile.h"
#include "shell/Quit.h"
#include "support/CapturingLog.h"

using namespace profiletest;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

// A teacher's main scene, settled and with the question not yet raised.
struct QuestionWorld : MainWorld {
    QuestionWorld() {
        SeedLogin(app, "Teacher");
        Open(1.6);
    }
    WarningBallow& question() { return *app.Find<WarningBallow>(true); }
};

TEST(LogoutQuestion, StaysSixSecondsAfterTheLastPress) {
    QuestionWorld w;
    EXPECT_FALSE(w.question().PanelShown());
    w.question().Activate();
    EXPECT_EQ(w.question()._txtHeader->Text(), "Deseja realmente sair?");
    // The second press comes at 4 seconds, so the next check falls 9.9 seconds after the first
    // press but 5.9 after the second. A timer that did not restart would have closed the panel at
    // 6.
    w.app.Advance(4);
    w.question().Activate();
    w.app.Advance(5.9);
    EXPECT_TRUE(w.question().PanelShown());
    w.app.Advance(0.2);
    EXPECT_FALSE(w.question().PanelShown());
}

TEST(LogoutQuestion, NoHidesItAndLogsNothingOut) {
    QuestionWorld w;
    w.question().Activate();
    ASSERT_TRUE(w.app.Click(w.question()._bntNo));
    EXPECT_FALSE(w.question().PanelShown());
    // Gives a scene change time to happen, so that staying on the main scene means something.
    w.app.Advance(0.1);
    EXPECT_EQ(w.app.engine().activeSceneName(), "Main");
    EXPECT_EQ(w.app.prefs().GetString("UserID"), "u-1");
}

TEST(LogoutQuestion, AQuitPanelQuitsAndStaysAQuitPanelAfterItsObjectWasAway) {
    QuestionWorld w;
    WarningBallow& q = w.question();
    q.justQuit = true;
    // Two rounds of off and on run the panel's enabling steps again; neither may turn it back into
    // a logout question.
    q.gameObject()->SetActive(false);
    q.gameObject()->SetActive(true);
    q.gameObject()->SetActive(false);
    q.gameObject()->SetActive(true);
    q.Activate();
    ASSERT_TRUE(w.app.Click(q._bntYes));
    EXPECT_TRUE(w.app.engine().quitRequested());
    // The user id would be gone after a logout, so finding it shows that Yes took the quit path.
    EXPECT_EQ(w.app.prefs().GetString("UserID"), "u-1") << "a quit is no logout";
}

TEST(BackKey, OnARootPageQuitsThroughTheQuestionsQuit) {
    CapturingLog log;
    QuestionWorld w;
    // A stack with a single page leaves nothing to go back to, which is what makes the back key
    // quit here.
    w.back().BackToPage = {w.pages().Page_Messages};
    w.app.PressBack();
    w.app.RunFrames(1);
    EXPECT_TRUE(w.app.engine().quitRequested());
    EXPECT_TRUE(log.Contains("Quit Game!"));
    EXPECT_FALSE(w.question().PanelShown()) << "no prompt";
}

// A scene without a back stack quits on the back key through the question's quit when it has
// that panel, and directly when it has none (the login scene).
TEST(BackKey, TheQuitComponentQuitsThroughThePanelWhereThereIsOne) {
    for (const bool withPanel : {true, false}) {
        SCOPED_TRACE(withPanel ? "with the panel" : "without");
        CapturingLog log;
        // A bare scene is registered so that no back stack takes the key first. The flag is
        // captured by value because the inner function runs later, when the scene is loaded.
        AppHarness app([withPanel](Engine& e) {
            e.RegisterScene("Bare", [withPanel](Engine& engine) {
                Object* root = engine.CreateObject("Root");
                if (withPanel) root->CreateChild("Question")->AddComponent<WarningBallow>();
                root->AddComponent<Quit>();
            });
        });
        app.LoadScene("Bare");
        app.RunFrames(2);
        app.PressBack();
        app.RunFrames(1);
        EXPECT_TRUE(app.engine().quitRequested());
        // "Quit App" is logged in both rounds, while "Quit Game!" appears just when the quit goes
        // through the panel; the pair of lines tells the two paths apart.
        EXPECT_TRUE(log.Contains("Quit App"));
        EXPECT_EQ(log.Contains("Quit Game!"), withPanel);
    }
}

// Yes logs out: only the push token stays, marked as not registered; the password, the save
// file and the folder beside it go; the picture cache stays; the login scene opens.
TEST(Logout, KeepsOnlyThePushTokenDeletesTheDocumentsAndOpensTheLoginScene) {
    QuestionWorld w;
    FakePrefs& prefs = w.app.prefs();
    // These values are spread over strings, numbers and an array, so the check of the remaining
    // keys covers more than the login's own entries.
    prefs.SetString("DEVICE_ID", "push-token-abc");
    prefs.SetInt("DEVICE_ID_REGISTERED", 1);
    prefs.SetInt("GoToCalendly", 1);
    prefs.SetInt("lastPageIndex_Page_Teachers", 3);
    prefs.SetInt("lastPageIndex_Page_Recorder_Classes", 2);
    prefs.SetStringArray("SchoolID_List", {"aurora", "horizonte"});
    w.app.saveFile().Save("AllSchool_aurora", TreeOf("aurora"));
    const QString data = w.data.path();
    // The nested folder means the logout has to delete recursively; removing just the top level's
    // files would leave it behind.
    ASSERT_TRUE(QDir(data).mkpath("Images_Cache/sub"));
    ASSERT_TRUE(QDir(data).mkpath("Images_DB"));
    // The temporary file object creates an empty file and closes it at the end of the statement.
    QFile(data + "/Images_Cache/sub/a.png").open(QIODevice::WriteOnly);
    QFile(data + "/Images_DB/b.png").open(QIODevice::WriteOnly);
    w.app.http().OnPost("/prod/logoff").Reply(FakeHttp::Ok("OK"));

    w.question().Activate();
    ASSERT_TRUE(w.app.Click(w.question()._bntYes));

    std::vector<std::string> keys;
    for (const auto& [key, value] : prefs.values()) keys.push_back(key);
    EXPECT_THAT(keys, UnorderedElementsAre("DEVICE_ID", "DEVICE_ID_REGISTERED"));
    EXPECT_EQ(prefs.GetString("DEVICE_ID"), "push-token-abc");
    // The default of -1 tells a missing key apart from the stored 0 that marks the token as not
    // registered.
    EXPECT_EQ(prefs.GetInt("DEVICE_ID_REGISTERED", -1), 0);
    EXPECT_TRUE(prefs.SavedHas("DEVICE_ID"));
    EXPECT_FALSE(prefs.SavedHas("UserID"));
    EXPECT_FALSE(w.app.credentials().Read(kPasswordCredential).has_value());
    // One delete of the file is expected in addition to the empty document list, so clearing the
    // documents one by one would not pass.
    EXPECT_EQ(w.app.saveFile().fileDeletes, 1);
    EXPECT_TRUE(w.app.saveFile().documents.empty());
    EXPECT_FALSE(QDir(data + "/Images_Cache").exists());
    EXPECT_TRUE(QFile::exists(data + "/Images_DB/b.png")) << "the picture cache stays";

    // The unregister request is counted after the login scene has had a moment to open, because
    // that scene is the one that sends it.
    w.app.Advance(0.2);
    EXPECT_EQ(w.app.engine().activeSceneName(), "Login");
    EXPECT_EQ(w.app.http().Count("/prod/logoff"), 1) << "the kept token is unregistered";
}

// The copies of the save file set aside as unreadable hold the same user's documents: the
// logout deletes them with the file, on the real save file.
TEST(Logout, AlsoDeletesTheCopiesOfTheSaveFileSetAside) {
    QuestionWorld w;
    const std::string path = w.data.filePath("SaveFile.db").toStdString();
    {
        // The inner block closes both files at its end, so their contents are on disk before the
        // real save file opens the same path.
        QFile old(QString::fromStdString(path + ".corrupt-20240101-000000"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("a copy of the previous user's documents");
        QFile damaged(QString::fromStdString(path));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a save file");
    }
    auto real = std::make_shared<SqliteSaveFile>(path);
    ASSERT_TRUE(real->Save("AllSchool_aurora", TreeOf("aurora")));  // sets the damaged one aside too
    // The swap must come before Yes is pressed, so that the logout works on the real file instead
    // of the fake one.
    w.app.engine().services().saveFile = real;
    // One copy is planted by the test and the other is made by the save just above, when it meets
    // the damaged file.
    ASSERT_EQ(QDir(w.data.path()).entryList({"SaveFile.db.corrupt-*"}, QDir::Files).size(), 2);

    w.question().Activate();
    ASSERT_TRUE(w.app.Click(w.question()._bntYes));
    // The pattern matches the save file, its copies and any other file whose name starts the same
    // way, so nothing with that prefix may remain.
    EXPECT_THAT(QDir(w.data.path()).entryList({"SaveFile.db*"}, QDir::Files), ::testing::IsEmpty());
}

}  // namespace
