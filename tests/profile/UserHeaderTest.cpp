// The user header on the pages that carry one: its lines by profile kind, its picture and its
// chooser button.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ProfileKit.h"

using namespace profiletest;
using ::testing::ElementsAre;

namespace {

// Checks the header that several pages carry, fetched for a given page with HeaderOn. One table
// compares its text lines by profile kind, another clicks its chooser button with different
// numbers of saved schools or children. The plain tests cover the picture, which is requested
// through the picture cache, and the buttons for the profile page and the exit. State is seeded
// before Open; a pref changed later shows only after Update_Data.
struct LinesCase {
    const char* name;
    const char* kind;
    const char* school;  // txt_SchoolName
    const char* level;   // txt_LevelSchool
    bool childMark;
};

class HeaderLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(HeaderLines, ShowTheUserAndBySchoolKindTheRoomTheWordProfessorOrTheChild) {
    const LinesCase& c = GetParam();
    MainWorld w;
    SeedLogin(w.app, c.kind, "1EM");
    // Children are saved for every kind, so the student and teacher rows also prove that their
    // headers ignore them.
    SeedChildren(w.app, 2);
    w.app.prefs().SetInt("CurrentChildSelected", 1);
    w.Open(0.2);
    // At 0.2 s the messages and recorded classes pages are not open yet, so their headers must be
    // filled without the page being shown.
    for (Page* page : {w.pages().Page_Home_Courses, w.pages().Page_Messages, w.pages().Page_Recorded_Classes}) {
        GetUserData* h = w.HeaderOn(page);
        ASSERT_NE(h, nullptr) << page->Name;
        EXPECT_EQ(h->txt_UserName->Text(), "Juliana Martins");
        EXPECT_EQ(h->txt_SchoolName->Text(), c.school);
        EXPECT_EQ(h->txt_LevelSchool->Text(), c.level);
        EXPECT_EQ(h->Icon_Child->activeSelf(), c.childMark);
    }
}

// The student's line is the room "3A", not the level "1EM" given at login. The parent row takes
// both school and name from the selected child, so it differs from the login's "Colégio Aurora".
INSTANTIATE_TEST_SUITE_P(
    Header, HeaderLines,
    ::testing::Values(LinesCase{"Student", "Student", "Colégio Aurora", "3A", false},
                      LinesCase{"Teacher", "Teacher", "Colégio Aurora", "Professor", false},
                      LinesCase{"CalendlyFastDoubtsTeacher", "Teacher_Calendly_FastDoubts", "Colégio Aurora", "Professor", false},
                      LinesCase{"Parent", "Parent", "Escola Novo Horizonte", "Beatriz Oliveira", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeaderPicture, LoadsTheStoredPictureThroughThePictureCacheAndShowsTheDefaultIconForNone) {
    MainWorld w;
    SeedLogin(w.app, "Student", "1EM");
    w.Open(0.2);
    GetUserData* h = w.HeaderOn(w.pages().Page_Home_Courses);
    const auto& seen = w.app.pictures().Requests();
    // front() below needs at least one recorded request.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().request.url, "https://escola.test/media/img/avatar-juliana.png");
    EXPECT_EQ(seen.front().request.folder, "Images_DB");
    // One pixel is enough to tell the loaded picture from the default icon.
    EXPECT_EQ(h->iconProfile->Picture().pixelColor(24, 24), QColor(200, 120, 60));

    // A lone space has to count as no picture, just as a missing one would.
    w.app.prefs().SetString("ImageURL", " ");
    h->Update_Data();
    EXPECT_EQ(h->iconProfile->Picture(), w.app.Find<User_Screen>(true)->defaultIcon);
}

struct ChooserCase {
    const char* name;
    const char* kind;
    size_t count;           // saved schools or children
    const char* opens;      // "" when the button does nothing
};

class HeaderChooserButton : public ::testing::TestWithParam<ChooserCase> {};

TEST_P(HeaderChooserButton, OpensTheChooserOnlyWithMoreThanOneSchoolOrChild) {
    const ChooserCase& c = GetParam();
    MainWorld w;
    SeedLogin(w.app, c.kind, "1EM");
    if (std::string(c.kind) == "Parent") SeedChildren(w.app, c.count);
    else SeedSchools(w.app, c.count);
    w.Open(1.6);
    // Start from the messages page, whose header then names it as the way back.
    w.back().BackToPage.clear();
    // Opened directly on an emptied stack, so whatever the stack holds later was put there by the
    // header button.
    w.sc().NavigateToPage(w.pages().Page_Messages);
    GetUserData* h = w.HeaderOn(w.pages().Page_Messages);
    // Click must succeed in the rows that open nothing too: the button is there and can be
    // pressed, it just leads nowhere.
    ASSERT_TRUE(w.app.Click(h->bnt_Labels));
    if (std::string(c.opens).empty()) {
        EXPECT_TRUE(w.app.Click(h->bnt_IconLoggout)) << "the chooser icon stays shown and does nothing";
        EXPECT_THAT(w.Shown(), ElementsAre("Page_Messages"));
        EXPECT_TRUE(w.Stack().empty());
        // The back step below needs an open chooser, so these rows end here.
        return;
    }
    EXPECT_THAT(w.Shown(), ElementsAre(c.opens));
    EXPECT_THAT(w.Stack(), ElementsAre(w.pages().Page_Messages)) << "pushed once";
    w.back().Back_ToScene();
    EXPECT_THAT(w.Shown(), ElementsAre("Page_Messages"));
}

// The kind counts as well as the number: the Student row has 2 saved schools and still opens
// nothing.
INSTANTIATE_TEST_SUITE_P(Header, HeaderChooserButton,
                         ::testing::Values(ChooserCase{"TeacherOneSchool", "Teacher", 1, ""},
                                           ChooserCase{"TeacherTwoSchools", "Teacher_FastDoubts", 2, "Page_SelectSchool"},
                                           ChooserCase{"ParentOneChild", "Parent", 1, ""},
                                           ChooserCase{"ParentTwoChildren", "Parent", 2, "Page_SelectChild"},
                                           ChooserCase{"Student", "Student", 2, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HeaderButtons, ThePictureOpensTheProfilePageAndTheExitAsksFirst) {
    MainWorld w;
    SeedLogin(w.app, "Student", "1EM");
    w.Open(1.6);
    GetUserData* h = w.HeaderOn(w.pages().Page_Home_Courses);
    ASSERT_TRUE(w.app.Click(h->bnt_OpenUserScreen));
    EXPECT_THAT(w.Shown(), ElementsAre("Page_User"));
    EXPECT_THAT(w.Stack(), ElementsAre(w.pages().Page_Home_Courses));
    // Goes back to the home page first, because h belongs to its header and the exit button is
    // clicked there.
    w.back().Back_ToScene();
    ASSERT_TRUE(w.app.Click(h->bnt_Loggout));
    auto* question = w.app.Find<WarningBallow>(true);
    EXPECT_TRUE(question->PanelShown());
    EXPECT_EQ(question->_txtHeader->Text(), "Deseja realmente sair?");
    EXPECT_EQ(w.app.engine().activeSceneName(), "Main") << "nothing happens before the answer";
}

}  // namespace
