// The switch between the two pages of the classes tab, on fakes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "ProfileKit.h"
#include "shell/ClassesSwitch.h"

using namespace profiletest;
using ::testing::ElementsAre;

namespace {

using Slot = Page* Actives_Pages::*;

// The switch object on one page, or null.
Object* SwitchOn(Page* page) {
    Object* content = page ? page->gameObject()->Child("Content") : nullptr;
    return content ? content->Child("ClassesSwitch") : nullptr;
}

QWidget* Side(Page* page, const char* button) {
    Object* row = SwitchOn(page);
    Object* o = row ? row->Child(button) : nullptr;
    return o ? o->widget() : nullptr;
}

struct ShownCase {
    friend void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    const char* kind;
    Slot dropped;  // a page taken out of the kind's list before the scene starts; null: none
};

class ClassesSwitchShown : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ClassesSwitchShown, OnlyForAKindWhoseListHoldsBothPages) {
    const ShownCase& c = GetParam();
    MainWorld w;
    SeedLogin(w.app, c.kind, "1EM");
    w.app.LoadScene("Main");
    if (c.dropped) {
        auto& list = w.sc().Profiles[static_cast<size_t>(w.sc().Profile_Index)].AvaliablePages;
        list.erase(std::remove(list.begin(), list.end(), w.pages().*c.dropped), list.end());
    }
    w.app.Advance(1.6);
    for (Page* page : {w.pages().Page_Recorded_Classes, w.pages().Page_Live_Classes}) {
        ASSERT_NE(SwitchOn(page), nullptr) << page->Name;
        EXPECT_EQ(SwitchOn(page)->activeSelf(), !c.dropped) << page->Name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ClassesSwitchShown,
    ::testing::Values(ShownCase{"Student", "Student", nullptr}, ShownCase{"Parent", "Parent", nullptr},
                      ShownCase{"Teacher", "Teacher", nullptr}, ShownCase{"TeacherCalendly", "Teacher_Calendly", nullptr},
                      ShownCase{"TeacherFastDoubts", "Teacher_FastDoubts", nullptr},
                      ShownCase{"TeacherBoth", "Teacher_Calendly_FastDoubts", nullptr},
                      ShownCase{"WithoutLivePage", "Teacher", &Actives_Pages::Page_Live_Classes},
                      ShownCase{"WithoutRecordedPage", "Student", &Actives_Pages::Page_Recorded_Classes}),
    [](const ::testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

// From the classes tab to the live page and back; the tab follows the last press.
TEST(ClassesSwitch, LeadsBackAndForthAndTheTabOpensThePageLastChosen) {
    MainWorld w;
    SeedLogin(w.app, "Teacher", "1EM");
    w.Open(1.6);
    Page* recorded = w.pages().Page_Recorded_Classes;
    Page* live = w.pages().Page_Live_Classes;
    ASSERT_TRUE(w.app.Click("bnt_ClassesTab"));
    EXPECT_THAT(w.Shown(), ElementsAre(recorded->Name));

    // A press on the page's own side changes nothing.
    ASSERT_TRUE(w.app.Click(Side(recorded, "bnt_ToRecorded")));
    EXPECT_THAT(w.Shown(), ElementsAre(recorded->Name));
    EXPECT_FALSE(w.app.prefs().HasKey("Last_Mode"));

    ASSERT_TRUE(w.app.Click(Side(recorded, "bnt_ToLive")));
    EXPECT_THAT(w.Shown(), ElementsAre(live->Name));
    EXPECT_EQ(w.app.prefs().GetString("Last_Mode"), "Live");
    ASSERT_TRUE(w.app.Click("bnt_MessagesTab"));
    ASSERT_TRUE(w.app.Click("bnt_ClassesTab"));
    EXPECT_THAT(w.Shown(), ElementsAre(live->Name));

    ASSERT_TRUE(w.app.Click(Side(live, "bnt_ToRecorded")));
    EXPECT_THAT(w.Shown(), ElementsAre(recorded->Name));
    EXPECT_EQ(w.app.prefs().GetString("Last_Mode"), "Recorder");
    ASSERT_TRUE(w.app.Click("bnt_CoursesTab"));
    ASSERT_TRUE(w.app.Click("bnt_ClassesTab"));
    EXPECT_THAT(w.Shown(), ElementsAre(recorded->Name));
}

struct RestartCase {
    friend void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    const char* kind;
    const char* level;
    const char* startPage;  // where the scene lands after the restart
};

class ClassesModeRestart : public ::testing::TestWithParam<RestartCase> {};

// The live mode chosen before a restart: the start page is the kind's own, and the classes tab
// opens the live classes again, even when the start itself showed the recorded ones.
TEST_P(ClassesModeRestart, TheTabReopensTheLiveClassesAndTheStartStaysTheKinds) {
    const RestartCase& c = GetParam();
    MainWorld w;
    SeedLogin(w.app, c.kind, c.level);
    w.Open(1.6);
    ASSERT_TRUE(w.app.Click("bnt_ClassesTab"));
    ASSERT_TRUE(w.app.Click(Side(w.pages().Page_Recorded_Classes, "bnt_ToLive")));
    ASSERT_THAT(w.Shown(), ElementsAre("Page_Live_Classes"));

    w.Open(1.6);
    EXPECT_THAT(w.Shown(), ElementsAre(c.startPage));
    ASSERT_TRUE(w.app.Click("bnt_ClassesTab"));
    EXPECT_THAT(w.Shown(), ElementsAre("Page_Live_Classes"));
    ASSERT_TRUE(w.app.Click(Side(w.pages().Page_Live_Classes, "bnt_ToRecorded")));

    // And the recorded mode likewise.
    w.Open(1.6);
    EXPECT_THAT(w.Shown(), ElementsAre(c.startPage));
    ASSERT_TRUE(w.app.Click("bnt_ClassesTab"));
    EXPECT_THAT(w.Shown(), ElementsAre("Page_Recorder_Classes"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ClassesModeRestart,
    ::testing::Values(RestartCase{"Teacher", "Teacher", "", "Page_Home_Courses"},
                      RestartCase{"HighSchoolStudent", "Student", "1EM", "Page_Home_Courses"},
                      RestartCase{"PrimaryYearStudent", "Student", "2Ano", "Page_Recorder_Classes"}),
    [](const ::testing::TestParamInfo<RestartCase>& info) { return std::string(info.param.name); });

}  // namespace
