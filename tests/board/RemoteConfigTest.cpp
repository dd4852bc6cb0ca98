// Remote configuration: the version table, the entries it stores, which documents it has the
// caches download again, the update panel, and the caches recording what they hold.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BoardKit.h"
#include "shell/RemoteConfig.h"
#include "support/CapturingLog.h"

using namespace boardtest;

namespace {

struct VersionCase {
    const char* a;
    const char* b;
    int order;  // sign of the comparison
};

class Versions : public ::testing::TestWithParam<VersionCase> {};

// CompareVersions promises a sign and not a fixed value, so the result is reduced to -1, 0 or 1
// before it is compared.
TEST_P(Versions, ComparePartByPart) {
    const auto& c = GetParam();
    const int got = RemoteConfig::CompareVersions(c.a, c.b);
    EXPECT_EQ((got > 0) - (got < 0), c.order) << c.a << " vs " << c.b;
    // Swapping the arguments must flip the sign, which catches a comparison that looks at the
    // parts of one side alone.
    const int back = RemoteConfig::CompareVersions(c.b, c.a);
    EXPECT_EQ((back > 0) - (back < 0), -c.order) << c.b << " vs " << c.a;
}

// Parts compare as numbers: "1.2.10" is above "1.2.9", though as text it would come first. Missing
// parts count as 0, so "1.0" equals "1.0.0" and an empty version equals "0.0.0". A suffix such as
// "-beta" is ignored, and a text without digits reads as 0.
INSTANTIATE_TEST_SUITE_P(RemoteConfig, Versions,
                         ::testing::Values(VersionCase{"1.2.10", "1.2.9", 1}, VersionCase{"1.2.10", "1.3.0", -1},
                                           VersionCase{"0.0.0", "0.0.1", -1}, VersionCase{"", "1.0.0", -1},
                                           VersionCase{"", "0.0.0", 0}, VersionCase{"1.0", "1.0.0", 0},
                                           VersionCase{"2", "1.9.9", 1}, VersionCase{"10.0.0", "9.9.9", 1},
                                           VersionCase{"1.0.0-beta", "1.0.0", 0}, VersionCase{"versão", "0.0.0", 0}));

// Three entries are always present; an empty argument leaves its entry out instead of sending an
// empty value. Each optional entry brings its own leading comma, so any combination gives valid
// JSON.
std::string Config(const std::string& movie, const std::string& cls, const std::string& minAndroid) {
    std::string out = R"([{"name":"app_current_version","value":"1.4.0","schoolid":"aurora"},)"
                      R"({"name":"min_version_ios","value":"9.9.9","schoolid":"aurora"},)"
                      R"({"name":"algo_desconhecido","value":"7.0.0","schoolid":"aurora"})";
    if (!movie.empty()) out += R"(,{"name":"Varnotide_movie_current_version","value":")" + movie + R"(","schoolid":"aurora"})";
    if (!cls.empty()) out += R"(,{"name":"aurora_class_current_version","value":")" + cls + R"(","schoolid":"aurora"})";
    if (!minAndroid.empty()) out += R"(,{"name":"min_version_android","value":")" + minAndroid + R"(","schoolid":"aurora"})";
    return out + "]";
}

// A logged-in student whose documents are all saved, at the versions given.
struct ConfigWorld : MainWorld {
    // Opens the main scene with the versions the caches hold and the versions the server offers.
    // The optional seed runs last before the opening, so it can erase documents, replace answers
    // or make writes fail.
    ConfigWorld(const std::string& answer, const std::string& cachedMovie, const std::string& cachedClass,
                std::function<void(ConfigWorld&)> seed = {}) {
        SeedLogin(app, "Student");
        // An empty argument leaves the key absent; a test that needs an empty stored version sets
        // it through the seed.
        if (!cachedMovie.empty()) app.prefs().SetString("Movie_RemoteConfig_Value_CACHE", cachedMovie);
        if (!cachedClass.empty()) app.prefs().SetString("Class_RemoteConfig_Value_CACHE_aurora", cachedClass);
        // A missing document is stale by itself, so all of them are planted here and the versions
        // alone decide, unless a test erases one.
        for (const char* doc : {"HomeCourses", "AllCourses"}) app.saveFile().documents[doc] = "[]";
        app.saveFile().documents["AllSchool_aurora"] = profiletest::TreeOf("aurora");
        app.http().OnGet("/prod/remoteconfig").Reply(FakeHttp::Ok(answer));
        app.http().OnGet("/prod/course").Reply(FakeHttp::Ok("[]"));
        app.http().OnGet("/prod/course/all").Reply(FakeHttp::Ok("[]"));
        app.http().OnGet("/prod/course/all/user").Reply(FakeHttp::Ok("{}"));
        // Returns the tree of the school in the query, so a request for another school gets its
        // own data.
        app.http().OnGet("/prod/school/all").Handle([](const FakeHttp::Request& r) {
            return FakeHttp::Ok(profiletest::TreeOf(r.Query("schoolid")));
        });
        if (seed) seed(*this);
        Open(1.0);
    }
    RemoteConfig& config() { return *app.Find<RemoteConfig>(true); }
    // Counts the exact path; the catalogue and per-user requests below it are not included.
    int Homes() { return app.http().Count("/prod/course"); }
    int Trees() { return app.http().Count("/prod/school/all"); }
    bool PanelShown() { return config().ScreenRemoteConfig && config().ScreenRemoteConfig->activeSelf(); }
};

TEST(RemoteConfig, StoresEachKnownEntryUnderItsKeyAndIgnoresTheRest) {
    ConfigWorld w(Config("2.1.0", "3.0.1", "1.0.0"), "2.1.0", "3.0.1");
    const auto* request = w.app.http().Last("/prod/remoteconfig");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->Query("schoolid"), "aurora");
    EXPECT_EQ(request->Header("Accept"), "application/json");
    FakePrefs& p = w.app.prefs();
    EXPECT_EQ(p.GetString("App_RemoteConfig_Value_API"), "1.4.0");
    EXPECT_EQ(p.GetString("Movie_RemoteConfig_Value_API"), "2.1.0");
    EXPECT_EQ(p.GetString("MinVersionIOS_Value_API"), "9.9.9");
    EXPECT_EQ(p.GetString("MinVersionAndroid_Value_API"), "1.0.0");
    EXPECT_EQ(p.GetString("Class_RemoteConfig_Value_API_aurora"), "3.0.1");
    EXPECT_FALSE(p.HasKey("algo_desconhecido"));
    // All 6 entries of the answer are kept in the list, the unknown one too, although it gets no
    // key of its own.
    EXPECT_EQ(w.config().remote_Config.size(), 6u);
    EXPECT_EQ(w.Homes(), 0) << "current documents are not downloaded";
    EXPECT_EQ(w.Trees(), 0);
    // The iOS minimum in the answer is "9.9.9". It is stored, but it must not bring up the panel
    // on Android.
    EXPECT_FALSE(w.PanelShown()) << "the iOS minimum is not compared";
}

struct StaleCase {
    const char* name;
    const char* movieApi;
    const char* classApi;
    const char* cachedMovie;   // "" : nothing cached
    const char* cachedClass;
    bool homes, trees;
};

class StaleDocuments : public ::testing::TestWithParam<StaleCase> {};

// Follows the whole round: the comparison marks a document as stale, its cache downloads and saves
// it, and then records the new version and clears the mark. Documents that are current cause no
// request.
TEST_P(StaleDocuments, AreDownloadedAgainByTheirCache) {
    const auto& c = GetParam();
    ConfigWorld w(Config(c.movieApi, c.classApi, "1.0.0"), c.cachedMovie, c.cachedClass);
    EXPECT_EQ(w.Homes(), c.homes ? 1 : 0);
    EXPECT_EQ(w.Trees(), c.trees ? 1 : 0);
    // Once downloaded, nothing is stale any more.
    EXPECT_FALSE(w.config().Movie_Remote_ToChange);
    EXPECT_FALSE(w.config().Class_Remote_ToChange);
    // After the download the cached version must equal the server's; otherwise the next start
    // would download the same data again.
    if (c.homes) {
        EXPECT_EQ(w.app.http().Last("/prod/course")->Query("userid"), "u-1");
        EXPECT_EQ(w.app.http().Count("/prod/course/all"), 1) << "the home rows bring the catalogue";
        EXPECT_EQ(w.app.prefs().GetString("Change_Data_Movie"), "NO");
        EXPECT_EQ(w.config().Movie_RemoteConfig_Value_CACHE, c.movieApi);
    }
    if (c.trees) {
        EXPECT_EQ(w.app.http().Last("/prod/school/all")->Query("schoolid"), "aurora");
        EXPECT_EQ(w.app.prefs().GetString("Change_Data_Class"), "NO");
        // The class version is stored per school, with the school's id at the end of the key,
        // while the movie version has one key for all.
        EXPECT_EQ(w.app.prefs().GetString("Class_RemoteConfig_Value_CACHE_aurora"), c.classApi);
        EXPECT_EQ(w.config().Class_RemoteConfig_Value_CACHE, c.classApi);
    }
}

// "CachedNewerThanServer" has 1.10.0 against 1.3.0: 10 is above 3, so nothing is fetched, though a
// text comparison would say otherwise. "NothingCached" reads as 0.0.0, below 1.0.0, so both are
// fetched. In "EmptyCachedVersion" the server's 0.0.1 is above zero but its 0.0.0 is not, so just
// the courses are fetched.
INSTANTIATE_TEST_SUITE_P(
    RemoteConfig, StaleDocuments,
    ::testing::Values(StaleCase{"BothCurrent", "1.2.10", "2.0.0", "1.2.10", "2.0.0", false, false},
                      StaleCase{"CoursesOlder", "1.3.0", "2.0.0", "1.2.10", "2.0.0", true, false},
                      StaleCase{"CachedNewerThanServer", "1.3.0", "2.0.0", "1.10.0", "2.0.0", false, false},
                      StaleCase{"ClassesOlder", "1.0.0", "2.0.10", "1.0.0", "2.0.9", false, true},
                      StaleCase{"NothingCached", "1.0.0", "1.0.0", "", "", true, true},
                      StaleCase{"EmptyCachedVersion", "0.0.1", "0.0.0", "", "", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RemoteConfig, AnEmptyOrMissingVersionReadsAsZeroAndThePassGoesOn) {
    // No movie version at all, an empty cached one: the class and app steps still run.
    ConfigWorld w(Config("", "5.0.0", "9.0.0"), "", "4.0.0",
                  [](ConfigWorld& c) { c.app.prefs().SetString("Movie_RemoteConfig_Value_CACHE", ""); });
    // Both movie versions read as 0.0.0 and are equal, so no courses are fetched. The pass must go
    // on from there: 5.0.0 is above the cached 4.0.0, and the app is below the minimum of 9.0.0.
    EXPECT_EQ(w.Homes(), 0);
    EXPECT_EQ(w.Trees(), 1);
    EXPECT_TRUE(w.PanelShown());
}

// The versions are equal, so a check on versions alone would leave the app without its data.
TEST(RemoteConfig, ADocumentMissingFromTheSaveFileIsStaleWhateverTheVersionsSay) {
    ConfigWorld w(Config("1.0.0", "1.0.0", "1.0.0"), "1.0.0", "1.0.0", [](ConfigWorld& c) {
        c.app.saveFile().documents.erase("AllSchool_aurora");
        c.app.saveFile().documents.erase("AllCourses");
    });
    EXPECT_EQ(w.Trees(), 1);
    // The erased catalogue is fetched along with the home rows, which is why one request for the
    // rows is expected.
    EXPECT_EQ(w.Homes(), 1);
    EXPECT_TRUE(w.app.saveFile().Exists("AllSchool_aurora"));
    EXPECT_TRUE(w.app.saveFile().Exists("AllCourses"));
}

TEST(RemoteConfig, AnAppOlderThanTheAndroidMinimumShowsTheUpdatePanelWhoseButtonOpensTheStore) {
    // 1.0.9 is below 1.0.10 when the parts are compared as numbers; compared as text the app would
    // seem new enough and the panel would stay hidden.
    ConfigWorld w(Config("1.0.0", "1.0.0", "1.0.10"), "1.0.0", "1.0.0",
                  [](ConfigWorld& c) { c.app.device().appVersion = "1.0.9"; });
    EXPECT_EQ(w.config().BuildVersion, "1.0.9");
    EXPECT_TRUE(w.config().App_Remote_ToChange);
    EXPECT_TRUE(w.PanelShown());
    EXPECT_EQ(w.Homes() + w.Trees(), 0) << "the data versions are current";

    w.config().Load_Start();  // as a switch does: the button still opens one page per press
    w.app.Advance(0.5);
    ASSERT_TRUE(w.app.Click(w.config().bntOpenStore));
    // Exactly one page: if each start step added a further handler to the button, this single
    // press would open two.
    EXPECT_THAT(w.app.urlOpener().opened(), ::testing::ElementsAre(RemoteConfig::kStorePage));
}

TEST(RemoteConfig, TheRequestIsSentAgainUntilItAnswers) {
    // The "[]" passed here is replaced by the seed's three replies.
    ConfigWorld w("[]", "1.0.0", "1.0.0", [](ConfigWorld& c) {
        c.app.http().OnGet("/prod/remoteconfig").Reply(FakeHttp::Fail()).Reply(FakeHttp::Status(500)).Reply(FakeHttp::Ok(Config("2.0.0", "", "")));
    });
    w.app.Advance(4);
    EXPECT_EQ(w.app.http().Count("/prod/remoteconfig"), 3);
    // The third reply's 2.0.0 is above the cached 1.0.0, which shows that a late answer is still
    // compared and acted on. It has no class entry, so the classes read as zero and count as
    // current.
    EXPECT_EQ(w.Homes(), 1);
}

TEST(RemoteConfig, AnUnreadableAnswerStartsNoDownload) {
    CapturingLog log;
    // Nothing is cached, which with a readable answer of 1.0.0 would fetch both; here no
    // comparison may lead to a download.
    ConfigWorld w("<html>", "", "");
    EXPECT_TRUE(log.Contains("RemoteConfig: the answer is unreadable"));
    EXPECT_EQ(w.Homes() + w.Trees(), 0);
}

TEST(RemoteConfig, ADocumentThatCouldNotBeSavedRecordsNoVersionAndIsAskedForAgain) {
    // The world plants its documents before the seed turns writes off, so they do exist. They are
    // stale because 0.0.1 is below 1.0.0.
    ConfigWorld w(Config("1.0.0", "1.0.0", "1.0.0"), "0.0.1", "0.0.1", [](ConfigWorld& c) {
        // A full disk from the first frame on.
        c.app.saveFile().failWrites = true;
    });
    // One request each: a failed save must not set off another download within the same start.
    EXPECT_EQ(w.Homes(), 1);
    EXPECT_EQ(w.Trees(), 1);
    FakePrefs& p = w.app.prefs();
    // The old version has to stay. With 1.0.0 recorded here, the next start would take the old
    // document for the current one and never fetch it.
    EXPECT_EQ(p.GetString("Movie_RemoteConfig_Value_CACHE"), "0.0.1");
    EXPECT_EQ(p.GetString("Class_RemoteConfig_Value_CACHE_aurora"), "0.0.1");
    EXPECT_TRUE(w.config().Movie_Remote_ToChange);
    EXPECT_TRUE(w.config().Class_Remote_ToChange);
    EXPECT_EQ(p.GetString("Change_Data_Movie"), "YES");
    EXPECT_EQ(p.GetString("Change_Data_Class"), "YES");

    w.app.saveFile().failWrites = false;
    w.Open(1.0);  // the next main-scene start
    // The counts run on from the first start, so 2 means one more download each, this time saved
    // and recorded.
    EXPECT_EQ(w.Homes(), 2);
    EXPECT_EQ(w.Trees(), 2);
    EXPECT_EQ(p.GetString("Movie_RemoteConfig_Value_CACHE"), "1.0.0");
    EXPECT_EQ(p.GetString("Class_RemoteConfig_Value_CACHE_aurora"), "1.0.0");
}

TEST(RemoteConfig, OnlyTheCurrentSchoolsTreeSetsTheComparedClassVersion) {
    // Everything is current for "aurora", so no download of its own can interfere with the check.
    ConfigWorld w(Config("1.0.0", "2.0.0", "1.0.0"), "1.0.0", "2.0.0");
    RemoteConfig& config = w.config();
    // Raised by hand, so that a download which wrongly clears it can be seen.
    config.Class_Remote_ToChange = true;
    // The server's answer covered "aurora" alone, so the version that the other tree will record
    // is set here.
    w.app.prefs().SetString("Class_RemoteConfig_Value_API_horizonte", "7.0.0");
    w.app.Find<AllSchool_Cache>(true)->GetCache("horizonte");
    w.app.Advance(0.5);
    // The other school's version is stored under its own key, but the value and the mark used in
    // the comparison belong to the current school and must stay as they were.
    EXPECT_EQ(w.app.prefs().GetString("Class_RemoteConfig_Value_CACHE_horizonte"), "7.0.0");
    EXPECT_EQ(config.Class_RemoteConfig_Value_CACHE, "2.0.0") << "another school's tree";
    EXPECT_TRUE(config.Class_Remote_ToChange);
}

TEST(RemoteConfig, AStartStepForANewSchoolDropsTheDownloadOfTheSchoolLeft) {
    ConfigWorld w("[]", "1.0.0", "1.0.0", [](ConfigWorld& c) {
        c.app.http().OnGet("/prod/remoteconfig").Handle([](const FakeHttp::Request& r) {
            const std::string school = r.Query("schoolid");
            const std::string answer = R"([{"name":")" + school + R"(_class_current_version","value":")" +
                                       (school == "aurora" ? "9.9.9" : "1.0.0") + R"(","schoolid":")" + school + R"("}])";
            // The answer for "aurora" takes 2 s and the opening lasts 1 s, so it is still on its
            // way when the school changes; the one for "horizonte" comes at once.
            return FakeHttp::Ok(answer).After(school == "aurora" ? 2 : 0);
        });
    });
    w.app.prefs().SetString("SchoolID_User", "horizonte");
    w.config().Load_Start();
    // Goes past the moment when the slow answer would have arrived. Had it been handled, it would
    // have stored 9.9.9 for the school that was left, so the absent key shows that it was dropped.
    w.app.Advance(3);
    EXPECT_EQ(w.app.prefs().GetString("Class_RemoteConfig_Value_API_horizonte"), "1.0.0");
    EXPECT_FALSE(w.app.prefs().HasKey("Class_RemoteConfig_Value_API_aurora"));
}

}  // namespace
