// A school or child switch has remote configuration compare the new school afresh, the
// dashboard read again and the activities page load again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BoardKit.h"
#include "content/Activity.h"
#include "shell/Card_SchoolID.h"
#include "shell/Card_SelectChild.h"
#include "shell/RemoteConfig.h"

using namespace boardtest;

namespace {

// The kind goes to the login and also picks the way of switching: exactly "Parent" selects a
// child, any other value selects a school. The school named here must be the one behind the second
// card, as the test always presses that one.
struct SwitchCase {
    const char* name;
    const char* kind;
    const char* newSchool;
};

class Switches : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(Switches, ReloadRemoteConfigurationTheDashboardAndTheActivities) {
    const auto& c = GetParam();
    MainWorld w;
    SeedLogin(w.app, c.kind);
    const bool parent = std::string(c.kind) == "Parent";
    // Two children or two schools are seeded so that the second card is a real change from the
    // first.
    if (parent) profiletest::SeedChildren(w.app, 2);
    else profiletest::SeedSchools(w.app, 2);
    // Builds the tree from the school id in the query, so this one route answers for the old
    // school and the new one.
    w.app.http().OnGet("/prod/school/all").Handle([](const FakeHttp::Request& r) { return FakeHttp::Ok(profiletest::TreeOf(r.Query("schoolid"))); });
    w.app.http().OnGet("/prod/school/all/user").Reply(FakeHttp::Ok(profiletest::ProgressOf()));
    w.app.http().OnGet("/prod/school/activity/level").Reply(FakeHttp::Ok("[]"));
    w.app.http().OnGet("/prod/school/activity/level/teacher").Reply(FakeHttp::Ok("[]"));
    w.Open(1.6);
    RemoteConfig& config = *w.app.Find<RemoteConfig>(true);
    // Raised by hand after start-up, so finding them false at the end shows that the switch itself
    // lowered them.
    config.Movie_Remote_ToChange = config.Class_Remote_ToChange = config.App_Remote_ToChange = true;
    // Taken once the scene is open, so start-up requests are left out and the checks below see
    // only what the switch adds.
    const int dashboards = w.app.http().Count("/prod/user/dashboard");
    const int activities = w.app.http().Count("/prod/school/activity/level");
    // The new school's tree is saved already, so its cached version stays what it was.
    w.app.saveFile().Save("AllSchool_" + std::string(c.newSchool), profiletest::TreeOf(c.newSchool));
    // Stored under the new school's key alone and before the switch. Finding 4.5.6 in the
    // component later shows that it read the cache again for the new school.
    w.app.prefs().SetString("Class_RemoteConfig_Value_CACHE_" + std::string(c.newSchool), "4.5.6");

    if (parent) {
        auto cards = profiletest::Cards<Card_SelectChild>(w.app.Find<Children_Screen>(true)->Content_Childs.get());
        // The exact count guards the index 1 used next.
        ASSERT_EQ(cards.size(), 2u);
        cards[1]->SelectChildren();
    } else {
        auto cards = profiletest::Cards<Card_SchoolID>(w.app.Find<Teacher_ChangeSchool>(true)->Content_SchoolID.get());
        ASSERT_EQ(cards.size(), 2u);
        cards[1]->ApplySchoolID();
    }
    w.app.Advance(0.2);

    EXPECT_FALSE(config.Movie_Remote_ToChange);
    EXPECT_FALSE(config.Class_Remote_ToChange);
    EXPECT_FALSE(config.App_Remote_ToChange);
    EXPECT_EQ(config.SchoolID, c.newSchool);
    EXPECT_EQ(config.Class_RemoteConfig_Value_CACHE, "4.5.6");
    EXPECT_EQ(w.app.http().Last("/prod/remoteconfig")->Query("schoolid"), c.newSchool);
    EXPECT_EQ(w.app.http().Count("/prod/user/dashboard"), dashboards + 1);
    // A parent's reload is counted and must name the second child, u-beatriz. A teacher's goes to
    // a different route, where the school id of the last request is checked instead.
    if (parent) {
        EXPECT_EQ(w.app.http().Count("/prod/school/activity/level"), activities + 1);
        EXPECT_EQ(w.app.http().Last("/prod/school/activity/level")->Query("studentid"), "u-beatriz");
    } else {
        EXPECT_EQ(w.app.http().Last("/prod/school/activity/level/teacher")->Query("schoolid"), c.newSchool);
    }
}

// The case name becomes the end of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Board, Switches,
                         ::testing::Values(SwitchCase{"TeacherSchool", "Teacher_Calendly", "horizonte"},
                                           SwitchCase{"ParentChild", "Parent", "horizonte"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
