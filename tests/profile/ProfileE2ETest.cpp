// The school switch and the logout against the local back end, through the real Qt HTTP
// client: the teacher with two schools chooses the second one, logs out, and the next user
// finds nothing of the first one's login state or documents.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>

#include "ProfileKit.h"
#include "support/LocalBackendApp.h"
#include "shell/Card_SchoolID.h"

using namespace profiletest;

namespace {

// Starts the back end before each test and drives the app through its own login form. Requests go
// over real HTTP, while the preferences, save file and credentials are the harness's fakes, so a
// test can look straight into them.
class ProfileEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here makes the framework skip the test body, so the tests can rely on
        // a running server and app.
        ASSERT_TRUE(world.Start()) << world.error;
        app->device().dataPath = data.path().toStdString();
    }

    // Looks through what the server has answered so far. An empty query accepts any query on that
    // path; otherwise the given text has to occur somewhere in it.
    bool Served(const QString& path, const QString& query = {}) const {
        for (const auto& s : server->served())
            if (s.path == path && (query.isEmpty() || s.query.contains(query))) return true;
        return false;
    }
    Screen_Controller* sc() { return app->Find<Screen_Controller>(true); }
    // A page counts as shown just when the loading page is gone as well. Without a controller the
    // answer is false, so this can be polled while the login scene is still open.
    bool Shows(Page* Actives_Pages::*slot) {
        Screen_Controller* s = sc();
        return s && (s->actives_Pages.*slot)->Shown() && !s->actives_Pages.Page_Load_Screen->Shown();
    }
    void LogInAs(const QString& user, const QString& password) {
        app->LoadScene("Login");
        app->RunFrames(2);
        ASSERT_EQ(app->engine().activeSceneName(), "Login");
        ASSERT_TRUE(app->Type("username", user));
        ASSERT_TRUE(app->Type("password", password));
        ASSERT_TRUE(app->Click("bntLogin"));
        // Real answers arrive at no fixed moment, so the test waits for the scene to change
        // instead of advancing by a set time.
        ASSERT_TRUE(app->RunUntil([&] { return app->engine().activeSceneName() == "Main"; }))
            << "the login of " << user.toStdString() << " never opened the main scene";
    }

    // Declared before the app's world so that it is destroyed after it; the folder then outlives
    // the app that uses it.
    QTemporaryDir data;
    LocalBackendApp world;
    // These references bind to members of world, so they must stay below it in the class.
    std::unique_ptr<backend::LocalBackend>& server = world.server;
    std::unique_ptr<AppHarness>& app = world.app;
};

TEST_F(ProfileEndToEnd, TheTeachersSchoolSwitchAndLogoutLeaveNothingForTheNextUser) {
    LogInAs("juliana.martins", "juliana123");
    ASSERT_TRUE(app->RunUntil([&] { return Shows(&Actives_Pages::Page_SelectSchool); }))
        << "a teacher with two schools starts on the school chooser";
    FakePrefs& prefs = app->prefs();
    ASSERT_EQ(prefs.GetString("SchoolID_User"), "aurora");

    auto* chooser = app->Find<Teacher_ChangeSchool>(true);
    const auto cards = Cards<Card_SchoolID>(chooser->Content_SchoolID.get());
    ASSERT_EQ(cards.size(), 2u);
    ASSERT_EQ(cards[1]->SchoolID, "horizonte");
    ASSERT_TRUE(app->Click(cards[1]->bnt_Card));

    FakeSaveFile& save = app->saveFile();
    // The two documents and the page change can finish in any order, so the wait ends when the
    // three conditions hold together.
    ASSERT_TRUE(app->RunUntil([&] {
        return save.Exists("AllSchool_horizonte") && save.Exists("AllSchoolUsrNtV_horizonte") &&
               Shows(&Actives_Pages::Page_Home_Courses);
    })) << "the second school's documents follow the switch";
    EXPECT_EQ(prefs.GetString("SchoolID_User"), "horizonte");
    EXPECT_EQ(prefs.GetString("Name_School"), "Escola Novo Horizonte");
    EXPECT_TRUE(Served("/prod/school/all", "schoolid=horizonte"));
    List<Getdata_db::AllSchool> tree;
    // Reading the document back as records checks that the new school's data was saved, not just
    // that something has its name.
    ASSERT_TRUE(LoadList(save, "AllSchool_horizonte", tree));
    ASSERT_FALSE(tree.empty());
    EXPECT_EQ(tree.front()->schoolid, "horizonte");
    EXPECT_EQ(app->Find<AllSchool_Cache>(true)->allschool.front()->schoolid, "horizonte");
    GetUserData* header = nullptr;
    // There is more than one header in the scene, so the one that belongs to the home page is
    // picked by its page link.
    for (GetUserData* h : app->engine().FindAll<GetUserData>(true))
        if (h->BackToPage.get() == sc()->actives_Pages.Page_Home_Courses) header = h;
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->txt_SchoolName->Text(), "Escola Novo Horizonte");

    // Logout, with a push token that must outlive it.
    prefs.SetString("DEVICE_ID", "token-do-aparelho");
    ASSERT_TRUE(app->Click(header->bnt_Loggout));
    auto* question = app->Find<WarningBallow>(true);
    ASSERT_TRUE(question->PanelShown());
    ASSERT_TRUE(app->Click(question->_bntYes));
    // The wait looks at the server's side, because the request leaves the login scene some time
    // after Yes is pressed.
    ASSERT_TRUE(app->RunUntil([&] { return Served("/prod/logoff"); })) << "the login scene unregisters the kept token";
    EXPECT_EQ(app->engine().activeSceneName(), "Login");
    EXPECT_TRUE(save.documents.empty());
    EXPECT_FALSE(app->credentials().Read(kPasswordCredential).has_value());

    // The second user logs in on the same running app, so state left in memory would show up as
    // well as state left in the stores.
    LogInAs("marcia.oliveira", "marcia123");
    ASSERT_TRUE(app->RunUntil([&] { return Shows(&Actives_Pages::Page_SelectChild); }));
    EXPECT_EQ(prefs.GetString("ProfileType"), "Parent");
    EXPECT_EQ(prefs.GetString("FullName"), "Márcia Oliveira");
    EXPECT_EQ(prefs.GetString("SchoolID_User"), "aurora") << "her first child's school";
    EXPECT_EQ(prefs.GetString("DEVICE_ID"), "token-do-aparelho") << "the device's token is the device's";
    // The teacher's list of schools has no meaning for a parent, so the key itself has to be gone,
    // not merely emptied.
    EXPECT_FALSE(prefs.HasKey("SchoolID_List"));
    // The stored values are of several types; just the strings are searched for the earlier user's
    // name, which occurs in a login name, e-mail and picture address.
    for (const auto& [key, value] : prefs.values())
        if (const auto* text = std::get_if<std::string>(&value)) {
            EXPECT_EQ(text->find("juliana"), std::string::npos) << key << " = " << *text;
        }
    for (const char* doc : {"AllSchool_horizonte", "AllSchoolUsrNtV_horizonte", "CalendlySchoolSubjectTeacher",
                            "FastDoubtTeacherStatus"})
        EXPECT_FALSE(save.Exists(doc)) << doc;
    // Documents carry user ids instead of login names, so the search here is for the id.
    for (const auto& [key, json] : save.documents) EXPECT_EQ(json.find("u-juliana"), std::string::npos) << key;
    EXPECT_EQ(app->credentials().Read(kPasswordCredential), "marcia123");
}

}  // namespace
