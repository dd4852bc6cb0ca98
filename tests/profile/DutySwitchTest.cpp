// The switch between the two pages of the doubts-and-appointments tab, on fakes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ProfileKit.h"
#include "shell/DutySwitch.h"

using namespace profiletest;
using ::testing::ElementsAre;

namespace {

// One user kind and the pair of pages it would use. The pages are named by pointers to members
// because the cases are built before a scene exists; each test applies them to its own page set.
struct SwitchCase {
    const char* name;
    const char* kind;
    bool both;                  // the kind has both pages of the pair
    Page* Actives_Pages::*doubts;
    Page* Actives_Pages::*appointments;
};

class DutySwitchPair : public ::testing::TestWithParam<SwitchCase> {};

// The switch object on one page, or null.
Object* SwitchOn(Page* page) {
    // A missing page, content object or switch gives null, which the test reports through its
    // ASSERT_NE checks instead of crashing.
    Object* content = page ? page->gameObject()->Child("Content") : nullptr;
    return content ? content->Child("DutySwitch") : nullptr;
}

TEST_P(DutySwitchPair, ShowsOnlyWithBothPagesAndLeadsBackAndForth) {
    const SwitchCase& c = GetParam();
    MainWorld w;
    SeedLogin(w.app, c.kind, "1EM");
    w.Open(1.6);
    Page* doubts = w.pages().*c.doubts;
    Page* appointments = w.pages().*c.appointments;
    ASSERT_NE(SwitchOn(doubts), nullptr);
    ASSERT_NE(SwitchOn(appointments), nullptr);
    // The switch object exists on both pages for each kind listed here; what differs is its own
    // active flag.
    EXPECT_EQ(SwitchOn(doubts)->activeSelf(), c.both);
    EXPECT_EQ(SwitchOn(appointments)->activeSelf(), c.both);
    if (!c.both) return;

    w.sc().NavigateToPage(doubts);
    w.app.RunFrames(2);
    ASSERT_TRUE(w.app.Click(SwitchOn(doubts)->Child("bnt_ToAppointments")->widget()));
    EXPECT_THAT(w.Shown(), ElementsAre(appointments->Name));
    // The tab reopens the page last seen.
    w.sc().NavigateToPage(w.pages().Page_Messages);
    // Moving to the messages page first forces the tab to choose between its two pages again, and
    // it must pick the one seen last.
    w.sc().NavigateToPage_Name_ProfileType();
    EXPECT_THAT(w.Shown(), ElementsAre(appointments->Name));
    // A tap on the page's own side changes nothing; the other side leads back.
    ASSERT_TRUE(w.app.Click(SwitchOn(appointments)->Child("bnt_ToAppointments")->widget()));
    EXPECT_THAT(w.Shown(), ElementsAre(appointments->Name));
    // Both buttons are pressed on the appointments page's own copy of the switch, as each page
    // carries one.
    ASSERT_TRUE(w.app.Click(SwitchOn(appointments)->Child("bnt_ToDoubts")->widget()));
    EXPECT_THAT(w.Shown(), ElementsAre(doubts->Name));
}

// A parent shares the student's pages but gets no switch, and a teacher gets it just when the kind
// covers both calendly and fast doubts. The first string becomes part of the test's name, so it
// must be unique and hold nothing but letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DutySwitchPair,
    ::testing::Values(
        SwitchCase{"Student", "Student", true, &Actives_Pages::Page_Doubts_Student_Classes,
                   &Actives_Pages::Page_Scheduled_Student_Classes},
        SwitchCase{"Parent", "Parent", false, &Actives_Pages::Page_Doubts_Student_Classes,
                   &Actives_Pages::Page_Scheduled_Student_Classes},
        SwitchCase{"TeacherCalendly", "Teacher_Calendly", false, &Actives_Pages::Page_Doubts_Teacher_Classes,
                   &Actives_Pages::Page_Scheduled_Teacher_Classes},
        SwitchCase{"TeacherFastDoubts", "Teacher_FastDoubts", false, &Actives_Pages::Page_Doubts_Teacher_Classes,
                   &Actives_Pages::Page_Scheduled_Teacher_Classes},
        SwitchCase{"TeacherBoth", "Teacher_Calendly_FastDoubts", true, &Actives_Pages::Page_Doubts_Teacher_Classes,
                   &Actives_Pages::Page_Scheduled_Teacher_Classes}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

}  // namespace
