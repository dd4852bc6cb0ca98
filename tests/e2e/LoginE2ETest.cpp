// The login against the local back end, through the real Qt HTTP client: each demo profile
// kind logs in, the login state and the start-up documents are stored, the main scene opens
// once, and the next start logs in by itself.
#include <gtest/gtest.h>

#include <QDate>

#include "platform/services/SaveFileRecords.h"
#include "records/Getdata_db.h"
#include "shell/StoredLogin.h"
#include "support/LocalBackendApp.h"

namespace {

// Runs once per profile kind, with a new back end and app each time, so stored state does not pass
// from one kind to the next.
class LoginEndToEnd : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Start()) << world.error;
        // Takes the demo login from the back end's own store, so no user names are repeated here.
        // If several share the profile, the last one is used.
        for (const auto& login : server->store().Logins())
            if (login.profile == GetParam()) demo = login;
        ASSERT_FALSE(demo.username.isEmpty()) << "the demo network has a " << GetParam();
    }

    // Counts requests by exact path, which is how the test tells a login over the network from one
    // made from saved data.
    int Served(const QString& path) const {
        int n = 0;
        for (const auto& s : server->served()) n += s.path == path;
        return n;
    }
    bool InMain() { return app->engine().activeSceneName() == "Main"; }

    LocalBackendApp world;
    std::unique_ptr<backend::LocalBackend>& server = world.server;
    std::unique_ptr<AppHarness>& app = world.app;
    backend::DemoLogin demo;
};

// The first half logs in by hand and checks what was stored; the second restarts on that stored
// state and checks that it is enough.
TEST_P(LoginEndToEnd, StoresTheLoginOpensTheMainSceneOnceAndLogsInByItselfNextTime) {
    const std::string kind = GetParam();
    app->LoadScene("Login");
    app->RunFrames(2);
    ASSERT_TRUE(app->Type("username", demo.username));
    ASSERT_TRUE(app->Type("password", demo.password));
    ASSERT_TRUE(app->Click("bntLogin"));
    ASSERT_TRUE(app->RunUntil([&] { return InMain(); })) << "the gate never opened the main scene";

    FakePrefs& prefs = app->prefs();
    EXPECT_EQ(prefs.GetString("ProfileType"), kind);
    EXPECT_EQ(prefs.GetString("UserName"), demo.username.toStdString());
    EXPECT_EQ(prefs.GetString("FullName"), demo.fullname.toStdString());
    EXPECT_FALSE(prefs.GetString("UserID").empty());
    // The password is looked up in the credential store, separately from the preferences that hold
    // the rest of the login.
    EXPECT_EQ(app->credentials().Read(kPasswordCredential), demo.password.toStdString());
    // The school id is part of two document names below, so an empty one has to end the test here.
    const std::string school = prefs.GetString("SchoolID_User");
    ASSERT_FALSE(school.empty());
    EXPECT_FALSE(prefs.GetString("LevelID").empty());
    EXPECT_FALSE(prefs.GetString("Name_School").empty());
    EXPECT_EQ(prefs.GetString("Movie_RemoteConfig_Value_CACHE"), "0.0.0");

    for (const std::string& doc : {std::string("HomeCourses"), std::string("AllCourses"), "AllSchool_" + school,
                                   "AllSchoolUsrNtV_" + school})
        EXPECT_TRUE(app->saveFile().Exists(doc)) << doc;
    List<Getdata_db::AllSchool> tree;
    ASSERT_TRUE(LoadList(app->saveFile(), "AllSchool_" + school, tree));
    EXPECT_FALSE(tree.empty());
    // Kinds are matched by part of the name, so "Teacher_Calendly_FastDoubts" must have both extra
    // documents and plain "Teacher" neither. The equality checks fail on a surplus document as
    // well as on a missing one.
    if (kind.find("Teacher") != std::string::npos) {
        EXPECT_FALSE(prefs.GetStringArray("SchoolID_List").empty());
        EXPECT_EQ(prefs.GetStringArray("SchoolID_List").front(), school);
        EXPECT_TRUE(app->saveFile().Exists("Schools_List"));
        EXPECT_EQ(app->saveFile().Exists("CalendlySchoolSubjectTeacher"), kind.find("Calendly") != std::string::npos);
        EXPECT_EQ(app->saveFile().Exists("FastDoubtTeacherStatus"), kind.find("FastDoubts") != std::string::npos);
    }
    if (kind == "Parent") {
        List<Getdata_db::User> children;
        ASSERT_TRUE(LoadList(app->saveFile(), "Childrens", children));
        ASSERT_FALSE(children.empty());
        // The children's records are saved on the device, so their passwords must have been
        // blanked before that.
        for (const auto& child : children) EXPECT_TRUE(child->password.empty());
        EXPECT_EQ(school, children[0]->schoolid.Str());
    }

    // The extra frames give a second opening time to show itself. The expected count of 2 is the
    // login scene plus the main scene.
    app->RunFrames(30);
    EXPECT_EQ(app->engine().sceneLoadCount(), 2) << "the main scene opens once";
    EXPECT_EQ(Served("/prod/login"), 1);
    // Noted before the restart, so the later comparison shows that the automatic login asked for
    // no further dashboard.
    const int dashboards = Served("/prod/user/dashboard");

    // The app starts again: only what was saved is there.
    prefs.Restart();
    app->LoadScene("Login");
    ASSERT_TRUE(app->RunUntil([&] { return InMain(); }));
    EXPECT_EQ(Served("/prod/login"), 1) << "no login request at an automatic login";
    EXPECT_EQ(Served("/prod/user/dashboard"), dashboards);
    EXPECT_EQ(prefs.GetString("ProfileType"), kind);
}

// The kind itself becomes the test's suffix, so a failure names the profile instead of a number.
INSTANTIATE_TEST_SUITE_P(DemoProfiles, LoginEndToEnd,
                         ::testing::Values("Student", "Parent", "Teacher", "Teacher_Calendly", "Teacher_FastDoubts",
                                           "Teacher_Calendly_FastDoubts"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
