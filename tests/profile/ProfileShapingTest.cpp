// The first page of each profile kind, what each kind does not see, and the loading page.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ProfileKit.h"
#include "support/CapturingLog.h"

using namespace profiletest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

struct FirstPageCase {
    const char* name;
    const char* kind;
    const char* level;
    size_t schoolsOrChildren;  // saved schools for a teacher, saved children for a parent
    int goToCalendly;          // 0: not stored
    const char* page;          // shown once the scene has settled
    bool homeOnStack;          // the chooser's way back
};

class FirstPage : public ::testing::TestWithParam<FirstPageCase> {};

TEST_P(FirstPage, OpensThePageOfTheKindItsCountsAndTheBookingReturn) {
    const FirstPageCase& c = GetParam();
    MainWorld w;
    SeedLogin(w.app, c.kind, c.level);
    // The count means children for a parent and schools for the other kinds. The kind is wrapped
    // in a std::string because comparing two char pointers would compare addresses, not text.
    if (std::string(c.kind) == "Parent") SeedChildren(w.app, c.schoolsOrChildren);
    else SeedSchools(w.app, c.schoolsOrChildren);
    // Zero leaves the key out altogether rather than storing a 0.
    if (c.goToCalendly) w.app.prefs().SetInt("GoToCalendly", c.goToCalendly);

    // Two seconds outlast both loading times tested below, half a second and one and a half.
    w.Open(2.0);
    EXPECT_THAT(w.Shown(), ElementsAre(c.page));
    EXPECT_FALSE(w.pages().Page_Load_Screen->Shown());
    if (c.homeOnStack) EXPECT_THAT(w.Stack(), ElementsAre(w.pages().Page_Home_Courses));
    else EXPECT_THAT(w.Stack(), IsEmpty());
    // Holds for all cases, including kinds that have no appointments page and ignored the flag: it
    // must not linger and steer a later start.
    EXPECT_FALSE(w.app.prefs().HasKey("GoToCalendly")) << "the return flag is read once";
}

// The chooser appears from two saved entries up; with none or one the start goes home. A booking
// return comes before the chooser where the kind has an appointments page: with two schools and
// the flag set, "Teacher_Calendly" lands on its appointments, while a plain "Teacher" still gets
// the chooser.
INSTANTIATE_TEST_SUITE_P(
    Shaping, FirstPage,
    ::testing::Values(
        FirstPageCase{"StudentHome", "Student", "1EM", 0, 0, "Page_Home_Courses", false},
        FirstPageCase{"PrimaryStudentClasses", "Student", "2Ano", 0, 0, "Page_Recorder_Classes", false},
        FirstPageCase{"StudentBackFromBooking", "Student", "1EM", 0, 1, "Page_Scheduled_Students", false},
        FirstPageCase{"PrimaryStudentBackFromBookingStaysThere", "Student", "4Ano", 0, 1, "Page_Scheduled_Students", false},
        FirstPageCase{"TeacherNoSchoolSaved", "Teacher", "", 0, 0, "Page_Home_Courses", false},
        FirstPageCase{"TeacherOneSchool", "Teacher", "", 1, 0, "Page_Home_Courses", false},
        FirstPageCase{"TeacherTwoSchools", "Teacher", "", 2, 0, "Page_SelectSchool", true},
        FirstPageCase{"CalendlyTeacherBackFromBooking", "Teacher_Calendly", "", 2, 1, "Page_Scheduled_Teachers", false},
        FirstPageCase{"BothTeacherBackFromBooking", "Teacher_Calendly_FastDoubts", "", 1, 1, "Page_Scheduled_Teachers", false},
        // Kinds without an appointments page land where any start would take them.
        FirstPageCase{"TeacherBackFromBookingGetsItsChooser", "Teacher", "", 2, 1, "Page_SelectSchool", true},
        FirstPageCase{"FastDoubtsTeacherBackFromBooking", "Teacher_FastDoubts", "", 1, 1, "Page_Home_Courses", false},
        FirstPageCase{"ParentNoChildrenSaved", "Parent", "", 0, 0, "Page_Home_Courses", false},
        FirstPageCase{"ParentOneChild", "Parent", "", 1, 0, "Page_Home_Courses", false},
        FirstPageCase{"ParentTwoChildren", "Parent", "", 2, 0, "Page_SelectChild", true},
        FirstPageCase{"ParentBackFromBookingGetsItsChooser", "Parent", "", 2, 1, "Page_SelectChild", true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- What each kind does not see --------------------------------------------------------------

struct HiddenCase {
    const char* name;
    const char* kind;
    const char* level;
    int goToCalendly;
    bool courses, doubts, activity, room;  // still there
};

class HiddenByKind : public ::testing::TestWithParam<HiddenCase> {};

TEST_P(HiddenByKind, HidesTheTabsAndTheRoomFieldTheKindDoesNotUse) {
    const HiddenCase& c = GetParam();
    MainWorld w;
    SeedLogin(w.app, c.kind, c.level);
    if (c.goToCalendly) w.app.prefs().SetInt("GoToCalendly", c.goToCalendly);
    // The loading page is still up after 0.1 seconds, so the hiding has to be finished before the
    // user can see the tabs.
    w.Open(0.1);
    Engine& e = w.app.engine();
    EXPECT_EQ(e.FindObject("bnt_CoursesTab")->activeSelf(), c.courses);
    EXPECT_EQ(e.FindObject("bnt_PlantoesTab")->activeSelf(), c.doubts);
    EXPECT_EQ(e.FindObject("bnt_ActivityTab")->activeSelf(), c.activity);
    EXPECT_EQ(e.FindObject("InputField_UserScreen_Sala")->activeSelf(), c.room);
    // These two tabs stay for all kinds, so they are checked outside the case table.
    EXPECT_TRUE(e.FindObject("bnt_ClassesTab")->activeSelf());
    EXPECT_TRUE(e.FindObject("bnt_MessagesTab")->activeSelf());
}

// The student rows mark the level boundaries: "2Ano" loses the doubts tab, "3Ano" keeps it, and
// "1EM" loses nothing. The booking return changes none of this for the second year. The room field
// stays for students alone.
INSTANTIATE_TEST_SUITE_P(
    Shaping, HiddenByKind,
    ::testing::Values(HiddenCase{"HighSchoolStudent", "Student", "1EM", 0, true, true, true, true},
                      HiddenCase{"SecondYearStudent", "Student", "2Ano", 0, false, false, false, true},
                      HiddenCase{"ThirdYearStudentKeepsDoubts", "Student", "3Ano", 0, false, true, false, true},
                      HiddenCase{"SecondYearStudentBackFromBooking", "Student", "2Ano", 1, false, false, false, true},
                      HiddenCase{"Parent", "Parent", "", 0, true, false, true, false},
                      HiddenCase{"Teacher", "Teacher", "", 0, true, false, false, false},
                      HiddenCase{"FastDoubtsTeacher", "Teacher_FastDoubts", "", 0, true, true, true, false},
                      HiddenCase{"CalendlyTeacher", "Teacher_Calendly", "", 0, true, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Every name the shaping hides by stands in the main scene: a lookup that finds nothing hides
// nothing, and says so.
TEST(ShapingLookups, FindEveryObjectTheyNameInTheMainScene) {
    // Has to exist before the scene loads, as the lookups run and report during the start.
    CapturingLog log;
    MainWorld w;
    // This level hides three tabs, the most of the student cases, so its start goes through those
    // lookups.
    SeedLogin(w.app, "Student", "2Ano");
    w.Open(0.1);
    EXPECT_FALSE(log.Contains("Profile shaping: no object named")) << log.Joined();
    const auto* shaping = w.app.Find<PagesAndObjectsToHideByProfiles>(true);
    ASSERT_NE(shaping, nullptr);
    EXPECT_TRUE(shaping->Button_CalendlyToSelect && shaping->Button_ClassesToSelect);
}

// ---- The loading page -------------------------------------------------------------------------

TEST(LoadingPage, APrimaryYearStudentLeavesItForTheRecordedClassesAfterHalfASecond) {
    MainWorld w;
    SeedLogin(w.app, "Student", "5Ano");
    // The looks at 0.45 and 0.55 seconds lie on either side of the half second. At the first one
    // the home page is already current beneath the loading page, and the classes replace it as
    // that page goes.
    w.Open(0.45);
    EXPECT_TRUE(w.pages().Page_Load_Screen->Shown());
    EXPECT_THAT(w.Shown(), ElementsAre("Page_Home_Courses"));
    w.app.Advance(0.1);
    EXPECT_FALSE(w.pages().Page_Load_Screen->Shown());
    EXPECT_THAT(w.Shown(), ElementsAre("Page_Recorder_Classes"));
    auto* classesTab = w.app.engine().FindObject("Button_ClassesToSelect")->widgetAs<ui::Image>();
    EXPECT_EQ(classesTab->GetColor(), ui::Color::FromBytes(254, 212, 74, 255)) << "its tab is marked";
}

TEST(LoadingPage, OtherKindsSeeTheirFirstPageOneAndAHalfSecondsAfterStart) {
    for (const char* kind : {"Student", "Teacher", "Parent"}) {
        SCOPED_TRACE(kind);
        MainWorld w;
        SeedLogin(w.app, kind, "1EM");
        // With two schools the teacher is headed for the chooser and the student for the home
        // page; the time is the same, so the test does not ask which page follows.
        SeedSchools(w.app, 2);
        // 1.4 and then 1.6 seconds bracket the one and a half.
        w.Open(1.4);
        EXPECT_TRUE(w.pages().Page_Load_Screen->Shown());
        w.app.Advance(0.2);
        EXPECT_FALSE(w.pages().Page_Load_Screen->Shown());
    }
}

// Both kinds start with the flag set. The student has an appointments page to open and the plain
// teacher has none, so the teacher's tab must stay unmarked even though the flag is used up in
// both runs.
TEST(BookingReturn, MarksTheAppointmentsTabOnlyWhenItOpensTheAppointmentsPage) {
    for (const auto& [kind, marked] : {std::pair{"Student", true}, std::pair{"Teacher", false}}) {
        SCOPED_TRACE(kind);
        MainWorld w;
        SeedLogin(w.app, kind, "1EM");
        w.app.prefs().SetInt("GoToCalendly", 1);
        w.Open(0.1);
        auto* tab = w.app.engine().FindObject("Button_CalendlyToSelect")->widgetAs<ui::Image>();
        EXPECT_EQ(tab->GetColor() == ui::Color::FromBytes(254, 212, 74, 255), marked);
        EXPECT_TRUE(w.app.prefs().SavedHas("GoToCalendly") == false);
    }
}

}  // namespace
