// The data caches, in the main scene (no gate) unless a test says otherwise.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ShellTestKit.h"
#include "platform/services/SaveFileRecords.h"
#include "shell/Caches.h"
#include "shell/StoredLogin.h"
#include "support/CapturingLog.h"

using namespace shelltest;
using ::testing::ElementsAre;

namespace {

// Drives the data caches of a running main scene through GetCache and checks the requests sent,
// the documents saved and the preferences written. The fixture stores a student's login, loads the
// scene, lets its own start-up traffic pass and then erases the traces of it, so what a test finds
// afterwards comes from the calls it made. A test registers its fake replies first, calls a cache
// and then advances time, since answers and repeated attempts arrive as frames run. The last test
// builds its own harness, because its preferences and saved tree have to exist before the scene
// loads.
struct CachesInMainScene : ::testing::Test {
    AppHarness app;
    void SetUp() override {
        app.prefs().SetString("ProfileType", "Student");
        app.prefs().SetString("UserID", "u-ana");
        app.prefs().SetString("SchoolID_User", "aurora");
        // The course page downloads the user's progress at start and saves the catalogue it
        // computed; those are not what these tests look at.
        app.http().OnGet("/prod/course/all/user")
            .Reply(FakeHttp::Ok(R"({"movieseasonclassuserList":[],"movieseasonclassusernoteList":[]})"));
        // The recorded-classes page likewise downloads the user's class progress at start.
        app.http().OnGet("/prod/school/all/user").Reply(FakeHttp::Ok("{}"));
        app.LoadScene("Main");
        // The start-up requests have to go out and be answered before the record is cleared;
        // without these frames they would turn up in Paths() and in the request counts.
        app.RunFrames(3);
        app.http().ClearRequests();
        // With both documents gone, a later Exists or Load succeeds because the test's own
        // download saved them, not the start-up one.
        app.saveFile().Delete("AllCourses");
        app.saveFile().Delete("AllCourseUsrNtV");
    }
    template <class T>
    T& Cache() {
        T* c = app.Find<T>();
        // A function that returns a value cannot use ASSERT_NE, which needs a void return, so a
        // missing component is reported with EXPECT_NE.
        EXPECT_NE(c, nullptr);
        return *c;
    }
    // The caches' requests; the pages of the main scene load their own lists beside them.
    std::vector<std::string> Paths() const {
        std::vector<std::string> out;
        // The comparison is on the whole path, so "/prod/course/all" does not count as
        // "/prod/course". Requests are walked in sending order, which lets a test check the
        // sequence as well as the set.
        for (const auto& r : const_cast<AppHarness&>(app).http().Requests())
            for (const char* cache : {"/prod/course", "/prod/course/all", "/prod/course/all/user", "/prod/school/all",
                                      "/prod/school/all/user"})
                if (r.path == cache) out.push_back(r.path);
        return out;
    }
};

TEST_F(CachesInMainScene, HomeRowsLeadToTheCatalogueAndThenTheUsersCourseProgress) {
    ServeStartUp(app.http());
    // Registered after ServeStartUp, so the answer with one completed video is the one the checks
    // on the saved progress rely on.
    app.http().OnGet("/prod/course/all/user")
        .Reply(FakeHttp::Ok(R"({"movieseasonclassuserList":[{"movieid":"m1","videostatus":"completed"}],)"
                            R"("movieseasonclassusernoteList":[]})"));
    // This is the single cache the test calls; the catalogue and progress requests checked below
    // follow from the home rows' answer.
    Cache<HomeCourses_Cache>().GetCache("u-ana");
    app.Advance(1);

    EXPECT_THAT(Paths(), ElementsAre("/prod/course", "/prod/course/all", "/prod/course/all/user"));
    EXPECT_EQ(app.http().Last("/prod/course")->Query("userid"), "u-ana");
    EXPECT_EQ(app.http().Last("/prod/course/all")->timeoutSeconds, 15);
    EXPECT_EQ(app.http().Last("/prod/course/all/user")->Query("userid"), "u-ana");
    for (const char* path : {"/prod/course", "/prod/course/all", "/prod/course/all/user"})
        EXPECT_EQ(app.http().Last(path)->Header("Accept"), "application/json") << path;

    EXPECT_EQ(Cache<HomeCourses_Cache>().homeCourses.size(), 1u);
    auto& catalogue = Cache<AllCourses_Cache>();
    ASSERT_EQ(catalogue.allcourse.size(), 1u);
    EXPECT_EQ(catalogue.allcourse[0]->title, "Redação");
    ASSERT_EQ(catalogue.allcourseUser.movieseasonclassuserList.size(), 1u);

    // The first checks looked at the lists in memory; from here on the same data is read back from
    // the save file, which is what a later start would have.
    List<Getdata_db::HomeCourses> home;
    ASSERT_TRUE(LoadList(app.saveFile(), "HomeCourses", home));
    EXPECT_EQ(home[0]->title, "Destaques");
    List<Getdata_db::AllCourses> all;
    ASSERT_TRUE(LoadList(app.saveFile(), "AllCourses", all));
    EXPECT_EQ(all[0]->courseid, "k1");
    Getdata_db::AllCourseslUser progress;
    ASSERT_TRUE(LoadRecord(app.saveFile(), "AllCourseUsrNtV", progress));
    EXPECT_EQ(progress.movieseasonclassuserList[0]->videostatus, "completed");
}

TEST_F(CachesInMainScene, ACatalogueFailureHereOnlyLogs) {
    CapturingLog log;
    app.http().OnGet("/prod/course/all").Reply(FakeHttp::Status(500, "boom"));
    app.credentials().Write(kPasswordCredential, "ana123");
    // Comparing a full copy of the preferences catches a key that was removed as well as one that
    // was changed or added. The same failure during a login does clear them, so the difference
    // matters.
    const auto before = app.prefs().values();
    Cache<AllCourses_Cache>().GetCache();
    // Sixty seconds is far longer than the pauses the school tree download makes between its
    // attempts, so a repeated catalogue request would show up in the count.
    app.Advance(60);

    EXPECT_EQ(app.http().Count("/prod/course/all"), 1) << "never sent again";
    // The progress request follows a catalogue that arrived, so a failed catalogue must not lead
    // to it.
    EXPECT_EQ(app.http().Count("/prod/course/all/user"), 0);
    EXPECT_EQ(app.prefs().values(), before);
    EXPECT_TRUE(app.credentials().Read(kPasswordCredential).has_value());
    EXPECT_FALSE(app.saveFile().Exists("AllCourses"));
    EXPECT_TRUE(log.Contains("500")) << log.Joined();
}

struct VersionCase {
    const char* name;
    const char* api;     // stored API version; nullptr: none
    const char* cached;  // what the download stores as its cached version
};

// CachesInMainScene already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class CachedVersion : public CachesInMainScene, public ::testing::WithParamInterface<VersionCase> {};

// An empty cached version could never be compared with the API's, so it is stored as "0.0.0".
TEST_P(CachedVersion, IsTheApiVersionOrZero) {
    const VersionCase& c = GetParam();
    // A null api leaves both keys absent, while "" stores them empty; the two cases take different
    // routes to the same "0.0.0". The movie version has one key for the app, the class version one
    // key per school.
    if (c.api) {
        app.prefs().SetString("Movie_RemoteConfig_Value_API", c.api);
        app.prefs().SetString("Class_RemoteConfig_Value_API_aurora", c.api);
    }
    // Both flags start at "YES", so the "NO" found at the end must have been written by the
    // downloads.
    app.prefs().SetString("Change_Data_Movie", "YES");
    app.prefs().SetString("Change_Data_Class", "YES");
    ServeStartUp(app.http());
    Cache<HomeCourses_Cache>().GetCache("u-ana");
    Cache<AllSchool_Cache>().GetCache("aurora");
    app.Advance(1);

    EXPECT_EQ(app.prefs().GetString("Movie_RemoteConfig_Value_CACHE", "<none>"), c.cached);
    EXPECT_EQ(app.prefs().GetString("Class_RemoteConfig_Value_CACHE_aurora", "<none>"), c.cached);
    EXPECT_EQ(app.prefs().GetString("Change_Data_Movie"), "NO");
    EXPECT_EQ(app.prefs().GetString("Change_Data_Class"), "NO");
    EXPECT_TRUE(app.prefs().SavedHas("Movie_RemoteConfig_Value_CACHE"));
}

INSTANTIATE_TEST_SUITE_P(Caches, CachedVersion,
                         ::testing::Values(VersionCase{"NoApiVersion", nullptr, "0.0.0"},
                                           VersionCase{"EmptyApiVersion", "", "0.0.0"},
                                           VersionCase{"ApiVersion", "1.4.2", "1.4.2"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A download started for one school keeps to that school's keys even when another school
// became current before it finished.
TEST_F(CachesInMainScene, ASchoolTreeNeverLandsUnderAnotherSchoolsKeys) {
    app.prefs().SetString("Class_RemoteConfig_Value_API_aurora", "2.0.0");
    app.prefs().SetString("Class_RemoteConfig_Value_API_horizonte", "3.0.0");
    // Aurora is asked first but answers after two seconds, while Horizonte answers without a
    // delay. The answers therefore arrive in the reverse order of the requests.
    app.http().OnGet("/prod/school/all").WithQuery({{"schoolid", "aurora"}})
        .Reply(FakeHttp::Ok(R"([{"schoolid":"aurora","title":"Aurora"}])").After(2));
    app.http().OnGet("/prod/school/all").WithQuery({{"schoolid", "horizonte"}})
        .Reply(FakeHttp::Ok(R"([{"schoolid":"horizonte","title":"Horizonte"}])"));
    auto& tree = Cache<AllSchool_Cache>();
    tree.GetCache("aurora");
    // One frame passes between the first call and the change of school, so the first download is
    // under way with "aurora" when the preference changes.
    app.RunFrames(1);
    app.prefs().SetString("SchoolID_User", "horizonte");
    tree.GetCache("horizonte");
    app.Advance(0.2);
    EXPECT_EQ(app.prefs().GetString("Change_Data_Class"), "NO");
    // By now Horizonte's answer has set the flag to "NO". Putting it back to "YES" makes a wrong
    // write by Aurora's late answer visible, at about two seconds and within the three that
    // follow.
    app.prefs().SetString("Change_Data_Class", "YES");  // remote configuration marks it stale again
    app.Advance(3);

    List<Getdata_db::AllSchool> saved;
    ASSERT_TRUE(LoadList(app.saveFile(), "AllSchool_aurora", saved));
    EXPECT_EQ(saved[0]->title, "Aurora");
    ASSERT_TRUE(LoadList(app.saveFile(), "AllSchool_horizonte", saved));
    EXPECT_EQ(saved[0]->title, "Horizonte");
    EXPECT_EQ(app.prefs().GetString("Class_RemoteConfig_Value_CACHE_aurora"), "2.0.0");
    EXPECT_EQ(app.prefs().GetString("Class_RemoteConfig_Value_CACHE_horizonte"), "3.0.0");
    EXPECT_EQ(app.prefs().GetString("Change_Data_Class"), "YES") << "the old school's answer leaves the current flag alone";
    // The tree in memory belongs to the current school: Aurora's answer came last and was saved,
    // but it must not replace Horizonte's tree here.
    ASSERT_EQ(tree.allschool.size(), 1u);
    EXPECT_EQ(tree.allschool[0]->title, "Horizonte");
}

TEST_F(CachesInMainScene, TheClassProgressRequestIgnoresTheSchoolYear) {
    app.http().OnGet("/prod/school/all/user").Reply(FakeHttp::Ok("{}"));
    auto& progress = Cache<GetSubjectUser_Cache>();
    progress.GetCache("aurora", "3Ano", "u-ana");
    progress.GetCache("aurora", "1EM", "u-ana");
    app.Advance(0.5);
    const auto sent = app.http().Requests("/prod/school/all/user");
    ASSERT_EQ(sent.size(), 2u);
    // The two calls differ in the year alone, so equal URLs prove that it is not sent in any form,
    // under whatever parameter name.
    EXPECT_EQ(sent[0].url, sent[1].url);
    EXPECT_EQ(sent[0].Query("schoolid"), "aurora");
    EXPECT_EQ(sent[0].Query("userid"), "u-ana");
    EXPECT_TRUE(app.saveFile().Exists("AllSchoolUsrNtV_aurora"));
}

TEST_F(CachesInMainScene, QueryValuesArePercentEncoded) {
    // Silent replies leave the requests unanswered, so the last request on each path is the one
    // sent by the calls below.
    app.http().OnGet("/prod/course").Reply(FakeHttp::Silent());
    app.http().OnGet("/prod/school/all/user").Reply(FakeHttp::Silent());
    Cache<HomeCourses_Cache>().GetCache("ana souza&x=1/é");
    Cache<GetSubjectUser_Cache>().GetCache("a#b", "3Ano", "u?1");
    app.RunFrames(1);
    const auto* home = app.http().Last("/prod/course");
    // The space becomes %20, "&" %26, "=" %3D and "/" %2F, while "é" is two bytes in UTF-8 and
    // gives %C3%A9. Unencoded, "&x=1/é" would be read as a second parameter.
    EXPECT_EQ(home->url, "https://escola.test/prod/course?userid=ana%20souza%26x%3D1%2F%C3%A9");
    EXPECT_EQ(home->Query("userid"), "ana souza&x=1/é");
    const auto* progress = app.http().Last("/prod/school/all/user");
    // A bare "#" would start the URL's fragment and cut off the rest of the query, the user id
    // included.
    EXPECT_EQ(progress->Query("schoolid"), "a#b");
    EXPECT_EQ(progress->Query("userid"), "u?1");
}

TEST_F(CachesInMainScene, FailedAndUnreadableDownloadsAreSentAgainAfterGrowingPauses) {
    // The replies are used in turn: a transport failure, an HTTP error, a successful status with a
    // body that is not JSON, and then a valid tree. That makes four requests with three pauses
    // between them.
    app.http().OnGet("/prod/school/all")
        .Reply(FakeHttp::Fail())
        .Reply(FakeHttp::Status(500))
        .Reply(FakeHttp::Ok("<html>"))
        .Reply(FakeHttp::Ok(R"([{"schoolid":"aurora"}])"));
    Cache<AllSchool_Cache>().GetCache("aurora");
    app.Advance(10);
    const auto sent = app.http().Requests("/prod/school/all");
    ASSERT_EQ(sent.size(), 4u);
    double previous = 0;
    for (size_t i = 1; i < sent.size(); ++i) {
        const double gap = sent[i].time - sent[i - 1].time;
        EXPECT_GE(gap, 0.39);
        // Each pause must be at least 1.2 times the one before: after 0.5 s the next has to reach
        // 0.6 s and the third 0.72 s or more. For the first gap previous is 0, so only the 0.39 s
        // floor applies.
        EXPECT_GE(gap, previous * 1.2) << "attempt " << i;
        previous = gap;
    }
    EXPECT_TRUE(app.saveFile().Exists("AllSchool_aurora"));
    app.Advance(60);
    EXPECT_EQ(app.http().Count("/prod/school/all"), 4) << "no request once it succeeded";
}

TEST(AllSchool, ReadsTheCurrentSchoolsTreeFromTheSaveFile) {
    AppHarness app;
    // The two school keys differ on purpose: "SchoolID_User" selects the saved document, while
    // "SchoolID_School" is what ends up in the component's SchoolID.
    app.prefs().SetString("SchoolID_User", "aurora");
    app.prefs().SetString("SchoolID_School", "aurora-school");
    // Written straight into the save file before the scene loads, because the component reads its
    // tree at start.
    app.saveFile().documents["AllSchool_aurora"] = R"([{"schoolid":"aurora","levelid":"3Ano"}])";
    app.LoadScene("Main");
    app.RunFrames(1);
    auto* tree = app.Find<AllSchool>();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->SchoolID, "aurora-school");
    ASSERT_EQ(tree->allschool.size(), 1u);
    EXPECT_EQ(tree->allschool[0]->levelid, "3Ano");
    // The course page leaves full screen at start as well.
    EXPECT_THAT(app.device().SettingsOf("FullScreen"),
                ::testing::AllOf(::testing::Not(::testing::IsEmpty()), ::testing::Each(std::string("FullScreen=false"))));

    // A school without a saved tree leaves the one it holds.
    app.prefs().SetString("SchoolID_User", "horizonte");
    // No document exists for "horizonte" yet, so the one entry read for Aurora has to survive this
    // call.
    tree->Load_Start();
    EXPECT_EQ(tree->allschool.size(), 1u);
    // Two entries instead of one, so the size alone shows that the tree was replaced.
    app.saveFile().documents["AllSchool_horizonte"] = R"([{"schoolid":"horizonte"},{"schoolid":"horizonte"}])";
    tree->Get_AllSchool_Cache();
    EXPECT_EQ(tree->allschool.size(), 2u);
}

}  // namespace
