// Pictures of the profile pages for a person to look at (test artifacts).
#include <gtest/gtest.h>

#include <QImage>

#include "ProfileKit.h"

using namespace profiletest;

namespace {

// Brings the main scene to the profile pages and saves a picture of each. Shot logs in, seeds the
// children or schools and runs the start for 2 s, past the loading page. Tests then assert that
// the wanted page or panel is up before they pass the path from Screenshot to ExpectPicture. That
// order matters, because ExpectPicture only checks that the file loads and measures 390 by 844,
// which a picture of the wrong page would pass as well.
void ExpectPicture(const QString& path) {
    const QImage img(path);
    ASSERT_FALSE(img.isNull()) << path.toStdString();
    EXPECT_EQ(img.size(), QSize(390, 844));
}

struct Shot : MainWorld {
    Shot(const std::string& kind, size_t count) {
        SeedLogin(app, kind, "1EM");
        if (kind == "Parent") SeedChildren(app, count);
        else SeedSchools(app, count);
        Open(2.0);
    }
};

TEST(ProfileScreenshots, SchoolChooser) {
    Shot s("Teacher_Calendly", 3);
    ASSERT_EQ(s.Shown(), std::vector<std::string>{"Page_SelectSchool"});
    ExpectPicture(s.app.Screenshot("profile-school-chooser"));
}

TEST(ProfileScreenshots, ChildChooser) {
    Shot s("Parent", 2);
    ASSERT_EQ(s.Shown(), std::vector<std::string>{"Page_SelectChild"});
    ExpectPicture(s.app.Screenshot("profile-child-chooser"));
    Children_Screen& chooser = *s.app.Find<Children_Screen>(true);
    ASSERT_TRUE(s.app.Click(chooser.bnt_OpenScreenChildrenInfos));
    s.app.Advance(0.2);
    // The pointer is tested first, so an unset page fails the assertion instead of crashing the
    // test.
    ASSERT_TRUE(chooser.Page_ChildrenInfos && chooser.Page_ChildrenInfos->Shown()) << "the click opened the child's data";
    ExpectPicture(s.app.Screenshot("profile-child-data"));
}

TEST(ProfileScreenshots, ProfilePageAndHeader) {
    Shot s("Student", 0);
    ASSERT_EQ(s.Shown(), std::vector<std::string>{"Page_Home_Courses"});
    ExpectPicture(s.app.Screenshot("profile-header-home"));
    ASSERT_TRUE(s.app.Click(s.HeaderOn(s.pages().Page_Home_Courses)->bnt_OpenUserScreen));
    s.app.Advance(0.2);
    ASSERT_EQ(s.Shown(), std::vector<std::string>{"Page_User"}) << "the click opened the profile page";
    ExpectPicture(s.app.Screenshot("profile-page"));
}

TEST(ProfileScreenshots, ParentHeaderAndLogoutQuestion) {
    Shot s("Parent", 2);
    // Two children open the chooser at the start, so the test moves on to a page that carries the
    // header.
    s.sc().NavigateToPage(s.pages().Page_Messages);
    s.app.Advance(0.2);
    ASSERT_EQ(s.Shown(), std::vector<std::string>{"Page_Messages"});
    ExpectPicture(s.app.Screenshot("profile-header-parent"));
    ASSERT_TRUE(s.app.Click(s.HeaderOn(s.pages().Page_Messages)->bnt_Loggout));
    s.app.Advance(0.1);
    ASSERT_TRUE(s.app.Find<WarningBallow>(true)->PanelShown()) << "the click opened the question";
    ExpectPicture(s.app.Screenshot("profile-logout-question"));
}

}  // namespace
