// Pages, the page switcher, the back stack and the back key, in the main scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "support/AppHarness.h"
#include "shell/GoBack.h"
#include "shell/Page.h"
#include "shell/Save_States.h"
#include "shell/Screen_Controller.h"
#include "platform/ui/Panel.h"
#include "ui/ColorBG.h"

namespace {

// The order matters: the page-list test compares entry i with Screen_Controller::Profiles[i], and
// the selection test expects the same positions as Profile_Index, 0 for Student up to 5 for the
// last kind.
const char* const kKinds[] = {"Student", "Parent", "Teacher", "Teacher_Calendly", "Teacher_FastDoubts",
                              "Teacher_Calendly_FastDoubts"};

// Each test builds its own MainScene, so prefs, shown pages and the back stack start afresh. Tests
// then act through sc (navigation), back (the stack) or the harness (clicks, back key, virtual
// time), and read the result from Shown(), BackToPage and the fake prefs. The raw pointers belong
// to the engine inside app and are valid only while app lives.
struct MainScene {
    AppHarness app;
    Screen_Controller* sc = nullptr;
    GoBack* back = nullptr;

    // The kind and any seeded prefs must be stored before LoadScene, because the scene's
    // components pick them up as they start. The seed runs after the kind is written, so it could
    // replace it.
    explicit MainScene(const std::string& kind, std::function<void(FakePrefs&)> seed = {}) {
        app.prefs().SetString("ProfileType", kind);
        // An empty std::function tests false. Calling one would throw std::bad_function_call, so
        // the default argument is skipped here.
        if (seed) seed(app.prefs());
        app.LoadScene("Main");
        app.RunFrames(1);
        sc = app.Find<Screen_Controller>();
        back = app.Find<GoBack>();
    }
    const Actives_Pages& pages() const { return sc->actives_Pages; }
    // Comparing the result with a one-element vector checks two things at once: that page is shown
    // and no other page is. With two pages shown the order follows the engine's search, so compare
    // without order.
    std::vector<Page*> Shown() const {
        std::vector<Page*> out;
        for (Page* p : AllPages())
            if (p->Shown()) out.push_back(p);
        return out;
    }
    std::vector<Page*> AllPages() const {
        std::vector<Page*> out;
        // Passing true includes inactive objects, so hidden pages are found too. The const_cast is
        // needed because AppHarness::engine() has no const overload.
        for (Page* p : const_cast<AppHarness&>(app).engine().FindAll<Page>(true)) out.push_back(p);
        return out;
    }
    // Looks up by the page's Name, which can differ from its field: the field
    // Page_Recorded_Classes holds the page named Page_Recorder_Classes. An unknown name gives
    // nullptr, so check before dereferencing.
    Page* ByName(const std::string& name) const {
        for (Page* p : AllPages())
            if (p->Name == name) return p;
        return nullptr;
    }
    // Leaves the loading page, as the first-page step will.
    void Open(Page* page) {
        // Navigation hides only pages in the kind's list, and the loading page is in none of them.
        // Without this line Shown() would report it next to the opened page.
        pages().Page_Load_Screen->Hide();
        sc->NavigateToPage(page);
    }
};

// ---- The scene's pages ------------------------------------------------------------------------

TEST(MainScenePages, ThirtyDistinctPagesEachWithANameAndAColourSet) {
    MainScene s("Student");
    const auto all = s.AllPages();
    // The sets collapse duplicates, so two pages sharing a name would leave 29 names against 30
    // distinct pages and fail the count below.
    std::set<Page*> distinct(all.begin(), all.end());
    std::set<std::string> names;
    for (Page* p : all) {
        names.insert(p->Name);
        EXPECT_NE(p->GetComponent<ColorBG>(), nullptr) << p->Name;
        EXPECT_FALSE(p->Name.empty());
    }
    EXPECT_EQ(distinct.size(), 30u);
    EXPECT_EQ(names.size(), 30u);
    EXPECT_TRUE(s.pages().Page_Load_Screen->Shown()) << "the scene starts under the loading page";
}

TEST(MainScenePages, EveryKindsListHasTheClassesPageAndTheNamesItsTabRulesLookFor) {
    MainScene s("Student");
    // An ASSERT, since the loop below indexes Profiles[0] to Profiles[5] and must not run on a
    // shorter list.
    ASSERT_EQ(s.sc->Profiles.size(), 6u);
    // Teacher has an empty entry because it needs neither a doubts page nor an appointments page.
    // The entry must still exist: wanted.at() throws for a kind that is missing from the map.
    const std::map<std::string, std::vector<std::string>> wanted = {
        {"Student", {"Page_Doubts_Students"}},
        {"Parent", {"Page_Doubts_Students"}},
        {"Teacher", {}},
        {"Teacher_Calendly", {"Page_Scheduled_Teachers"}},
        {"Teacher_FastDoubts", {"Page_Doubts_Teachers"}},
        {"Teacher_Calendly_FastDoubts", {"Page_Scheduled_Teachers", "Page_Doubts_Teachers"}},
    };
    for (size_t i = 0; i < 6; ++i) {
        const Screens_Profile& kind = s.sc->Profiles[i];
        EXPECT_EQ(kind.Profile, kKinds[i]);
        const auto& list = kind.AvaliablePages;
        // Membership is by pointer, so a list has to hold the scene's own page object, not merely
        // one with the same name.
        const auto holds = [&](const Page* p) { return std::find(list.begin(), list.end(), p) != list.end(); };
        EXPECT_TRUE(holds(s.pages().Page_Recorded_Classes)) << kind.Profile;
        EXPECT_TRUE(holds(s.pages().Page_Home_Courses)) << kind.Profile;
        EXPECT_FALSE(holds(s.pages().Page_Load_Screen)) << "its owners hide it, not a navigation";
        for (const std::string& name : wanted.at(kind.Profile)) EXPECT_TRUE(holds(s.ByName(name))) << kind.Profile << " " << name;
    }
}

// Matching is case-sensitive: "Teacher" gives index 2, while "teacher" matches nothing and stays
// at 0. ProfileType still keeps the unmatched text as stored; only the index falls back.
TEST(MainScenePages, TheKindSelectsItsListAndAnUnknownKindKeepsTheFirst) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"Student", 0}, {"Parent", 1}, {"Teacher", 2}, {"Teacher_Calendly", 3}, {"Teacher_FastDoubts", 4},
        {"Teacher_Calendly_FastDoubts", 5}, {"teacher", 0}, {"", 0}};
    for (const auto& [kind, index] : cases) {
        MainScene s(kind);
        EXPECT_EQ(s.sc->ProfileType, kind);
        EXPECT_EQ(s.sc->Profile_Index, index) << kind;
    }
}

// ---- Navigation -------------------------------------------------------------------------------

TEST(Navigation, APageOutsideTheKindsListChangesNothing) {
    MainScene s("Student");
    s.Open(s.pages().Page_Home_Courses);
    const auto before = s.Shown();
    // A copy of all stored values, taken after the valid navigation. Comparing the whole set later
    // shows that a refused navigation neither adds a key nor changes one, the remembered tab
    // indexes included.
    const auto prefs = s.app.prefs().values();
    s.sc->NavigateToPage(s.pages().Page_SelectSchool);
    s.sc->NavigateToPage(nullptr);
    EXPECT_EQ(s.Shown(), before);
    EXPECT_EQ(s.app.prefs().values(), prefs);
}

TEST(Navigation, HidesOnlyTheListsPagesAndRepaintsTheTarget) {
    MainScene s("Student");
    Page* target = s.pages().Page_User;
    auto* colors = target->GetComponent<ColorBG>();
    // Guards the [0] access below. Entry 0 of imagesToChangeColor is paired with entry 0 of color,
    // which is what the final check relies on.
    ASSERT_FALSE(colors->imagesToChangeColor.empty());
    auto* panel = dynamic_cast<ui::Panel*>(colors->imagesToChangeColor[0].data());
    ASSERT_NE(panel, nullptr);
    // Spoils the colour first so that a repaint can be seen. The value has to differ from
    // color[0], or the check would pass even if navigation painted nothing.
    panel->SetColor(ui::Color32(200, 0, 0));
    // Shown directly, without navigating, so there is a listed page for the navigation to hide.
    // Open() is avoided on purpose in this test: the loading page must still be up to prove that
    // an unlisted page is left alone.
    s.pages().Page_Home_Courses->Show();

    s.sc->NavigateToPage(target);
    EXPECT_THAT(s.Shown(), ::testing::UnorderedElementsAre(s.pages().Page_Load_Screen, target));
    EXPECT_EQ(panel->GetColor(), colors->color[0]);
}

struct TabIndexCase {
    const char* kind;
    // A pointer to member, because the table is built before any scene exists. The test resolves
    // it with `s.pages().*c.page` once its own scene is loaded.
    Page* Actives_Pages::*page;
    const char* key;  // nullptr: nothing stored
    int stored;       // the index in the kind's page list that is stored
};

class TabIndex : public ::testing::TestWithParam<TabIndexCase> {};

// One navigation may write at most one of the three keys, so the other two are checked for
// absence. With a null key in the case, all three must be absent.
TEST_P(TabIndex, IsRememberedByPageGroupAndSide) {
    const TabIndexCase& c = GetParam();
    MainScene s(c.kind);
    Page* page = s.pages().*c.page;
    s.sc->NavigateToPage(page);
    for (const char* key : {"lastPageIndex_Page_Recorder_Classes", "lastPageIndex_Page_Teachers", "lastPageIndex_Page_Students"}) {
        // c.key is tested for null before the comparison, and the std::string makes it compare
        // text rather than addresses. The default of -1 is no valid index, so a missing key cannot
        // pass as a stored one.
        if (c.key && std::string(key) == c.key) EXPECT_EQ(s.app.prefs().GetInt(key, -1), c.stored) << key;
        else EXPECT_FALSE(s.app.prefs().HasKey(key)) << key;
    }
}

// The stored number is a position in the kind's own list, so one page can have different numbers:
// the student doubts page is 4 for Student but 3 for Parent. Live and recorded classes share one
// key. Reordering a kind's list means updating these numbers.
INSTANTIATE_TEST_SUITE_P(
    Pages, TabIndex,
    ::testing::Values(TabIndexCase{"Student", &Actives_Pages::Page_Recorded_Classes, "lastPageIndex_Page_Recorder_Classes", 7},
                      TabIndexCase{"Teacher", &Actives_Pages::Page_Live_Classes, "lastPageIndex_Page_Recorder_Classes", 4},
                      TabIndexCase{"Student", &Actives_Pages::Page_Doubts_Student_Classes, "lastPageIndex_Page_Students", 4},
                      TabIndexCase{"Student", &Actives_Pages::Page_Scheduled_Student_Classes, "lastPageIndex_Page_Students", 3},
                      TabIndexCase{"Parent", &Actives_Pages::Page_Doubts_Student_Classes, "lastPageIndex_Page_Students", 3},
                      TabIndexCase{"Teacher_FastDoubts", &Actives_Pages::Page_Doubts_Teacher_Classes, "lastPageIndex_Page_Teachers", 4},
                      TabIndexCase{"Teacher_Calendly", &Actives_Pages::Page_Scheduled_Teacher_Classes, "lastPageIndex_Page_Teachers", 4},
                      TabIndexCase{"Teacher_Calendly_FastDoubts", &Actives_Pages::Page_Scheduled_Teacher_Classes,
                                   "lastPageIndex_Page_Teachers", 5},
                      TabIndexCase{"Student", &Actives_Pages::Page_Home_Courses, nullptr, -1}));

// ---- The two tab re-openers -------------------------------------------------------------------

struct ReopenCase {
    // Used as the test's name suffix, so it must be unique in the table and made of characters
    // googletest accepts in names.
    const char* name;
    const char* kind;
    const char* key;         // the stored index's key; nullptr: none stored
    const char* storedPage;  // Name of the page at `storedIndex` of the kind's list; "" for none
    // Ignored when key is null. When key is set but storedPage is empty, the index is stored
    // without being checked against the list, which is how the zero, 99 and wrong-group cases get
    // in.
    int storedIndex;
    bool classesTab;         // else the doubts-and-appointments tab
    const char* opens;       // Name of the page shown afterwards
};

class TabReopener : public ::testing::TestWithParam<ReopenCase> {};

TEST_P(TabReopener, OpensTheLastPageOfItsGroupOrTheKindsDefault) {
    const ReopenCase& c = GetParam();
    MainScene s(c.kind);
    if (c.key) {
        if (*c.storedPage) {
            // Checks the table against the scene before using it: if a list is reordered, the case
            // stops here instead of failing later with a misleading page. The bounds check must
            // come before the indexing.
            ASSERT_LT(static_cast<size_t>(c.storedIndex), s.sc->CurrentPages().size());
            ASSERT_EQ(s.sc->CurrentPages()[static_cast<size_t>(c.storedIndex)]->Name, c.storedPage);
        }
        s.app.prefs().SetInt(c.key, c.storedIndex);
    }
    s.pages().Page_Load_Screen->Hide();
    // Puts another listed page on screen, so the re-opener has to hide it as well as open its own;
    // otherwise two pages would be shown.
    s.pages().Page_Messages->Show();
    if (c.classesTab) s.sc->NavigateToPage_Classes();
    else s.sc->NavigateToPage_Name_ProfileType();
    const auto shown = s.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->Name, c.opens);
}

// A classes index of 0 counts as nothing stored, and an index past the list, such as 99, falls
// back to the default too. On the other tab the default depends on the kind: a plain Teacher lands
// on index 0, Page_Home_Courses, and the kind with both features gets doubts, not appointments. A
// teacher kind does not read the students' key, so its stored 3 has no effect.
INSTANTIATE_TEST_SUITE_P(
    Pages, TabReopener,
    ::testing::Values(
        ReopenCase{"ClassesNoneStored", "Student", nullptr, "", 0, true, "Page_Recorder_Classes"},
        ReopenCase{"ClassesZeroIsNone", "Student", "lastPageIndex_Page_Recorder_Classes", "", 0, true, "Page_Recorder_Classes"},
        ReopenCase{"ClassesLive", "Teacher", "lastPageIndex_Page_Recorder_Classes", "Page_Live_Classes", 4, true, "Page_Live_Classes"},
        ReopenCase{"ClassesOutOfList", "Parent", "lastPageIndex_Page_Recorder_Classes", "", 99, true, "Page_Recorder_Classes"},
        ReopenCase{"CalendlyTeacherNoneStored", "Teacher_Calendly", nullptr, "", 0, false, "Page_Scheduled_Teachers"},
        ReopenCase{"TeacherNoneStoredIsIndexZero", "Teacher", nullptr, "", 0, false, "Page_Home_Courses"},
        ReopenCase{"FastDoubtsTeacherNoneStored", "Teacher_FastDoubts", nullptr, "", 0, false, "Page_Doubts_Teachers"},
        ReopenCase{"BothTeacherNoneStored", "Teacher_Calendly_FastDoubts", nullptr, "", 0, false, "Page_Doubts_Teachers"},
        ReopenCase{"StudentNoneStored", "Student", nullptr, "", 0, false, "Page_Doubts_Students"},
        ReopenCase{"ParentNoneStored", "Parent", nullptr, "", 0, false, "Page_Doubts_Students"},
        ReopenCase{"StudentStoredAppointments", "Student", "lastPageIndex_Page_Students", "Page_Scheduled_Students", 3, false,
                   "Page_Scheduled_Students"},
        ReopenCase{"BothTeacherStoredAppointments", "Teacher_Calendly_FastDoubts", "lastPageIndex_Page_Teachers",
                   "Page_Scheduled_Teachers", 5, false, "Page_Scheduled_Teachers"},
        ReopenCase{"CalendlyTeacherOutOfList", "Teacher_Calendly", "lastPageIndex_Page_Teachers", "", 99, false,
                   "Page_Scheduled_Teachers"},
        ReopenCase{"StudentsIndexIgnoredByTeacher", "Teacher_FastDoubts", "lastPageIndex_Page_Students", "", 3, false,
                   "Page_Doubts_Teachers"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TabBar, ATabOpensItsPageAndIsPaintedAsSelected) {
    MainScene s("Student");
    s.pages().Page_Load_Screen->Hide();
    // Click returns false when the widget is missing or hidden, so the ASSERT separates a broken
    // tab button from a wrong navigation. The page is expected to change within the click, with no
    // frame run.
    ASSERT_TRUE(s.app.Click("bnt_ClassesTab"));
    EXPECT_EQ(s.Shown(), std::vector<Page*>{s.pages().Page_Recorded_Classes});
    for (const auto& image : s.sc->Buttons_TabBar) {
        // The clicked widget and the painted image are different objects. Every image that is not
        // the selected one must be white, so an earlier highlight left behind would fail.
        const bool selected = image->objectName() == "Button_ClassesToSelect";
        EXPECT_EQ(image->GetColor().ToColor32(), selected ? ui::Color32(254, 212, 74, 255) : ui::Color32(255, 255, 255, 255))
            << image->objectName().toStdString();
    }
    ASSERT_TRUE(s.app.Click("bnt_MessagesTab"));
    EXPECT_EQ(s.Shown(), std::vector<Page*>{s.pages().Page_Messages});
}

// ---- The back step ----------------------------------------------------------------------------

TEST(BackStep, AnEmptyStackOnlyArmsTheWayHomeAndTheNextStepGoesThere) {
    MainScene s("Student");
    s.Open(s.pages().Page_User);
    // With nothing to return to, the first step leaves Page_User up and pushes Page_Home_Courses.
    // The second step finds that entry, opens it and pops it, leaving the stack empty again.
    s.back->Back_ToScene();
    EXPECT_EQ(s.Shown(), std::vector<Page*>{s.pages().Page_User});
    EXPECT_EQ(s.back->BackToPage, std::vector<Page*>{s.pages().Page_Home_Courses});
    s.back->Back_ToScene();
    EXPECT_EQ(s.Shown(), std::vector<Page*>{s.pages().Page_Home_Courses});
    EXPECT_TRUE(s.back->BackToPage.empty());
}

TEST(BackStep, ReturnsToTheLastPushedPageAndRemovesIt) {
    MainScene s("Student");
    s.Open(s.pages().Page_Activity_SeeAll);
    // The end of the vector is the top of the stack, so Page_Activity is opened and removed first
    // while Page_Home_Courses stays for a later step.
    s.back->BackToPage = {s.pages().Page_Home_Courses, s.pages().Page_Activity};
    s.back->Back_ToScene();
    EXPECT_EQ(s.Shown(), std::vector<Page*>{s.pages().Page_Activity});
    EXPECT_EQ(s.back->BackToPage, std::vector<Page*>{s.pages().Page_Home_Courses});
}

TEST(BackStep, ADelayedStepRunsAfterItsDelay) {
    MainScene s("Student");
    s.Open(s.pages().Page_User);
    s.back->BackToPage = {s.pages().Page_Messages};
    s.back->Back_ToScene_Delay(0.5);
    // Virtual time, so nothing sleeps: 0.45 s is short of the 0.5 s delay, and the further 0.1 s
    // makes 0.55 s, just past it.
    s.app.Advance(0.45);
    EXPECT_EQ(s.Shown(), std::vector<Page*>{s.pages().Page_User});
    s.app.Advance(0.1);
    EXPECT_EQ(s.Shown(), std::vector<Page*>{s.pages().Page_Messages});
}

// A screen that opens another page names both by their fields: the page it shows and the one a
// back step returns to.
struct OpenCase {
    const char* kind;
    Page* Actives_Pages::*to;
    Page* Actives_Pages::*from;
};

class OpenFrom : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenFrom, ShowsThePageAndTheNextBackStepReturnsWhereItCameFrom) {
    const OpenCase& c = GetParam();
    MainScene s(c.kind);
    s.Open(s.pages().*c.from);
    // Starts from an empty stack, so the checks below see only what Open pushes.
    s.back->BackToPage.clear();
    // The destination comes first and the page to return to second. Both have the same type, so
    // swapping them would compile and open the wrong page.
    s.back->Open(c.to, c.from);
    EXPECT_EQ(s.Shown(), std::vector<Page*>{s.pages().*c.to});
    EXPECT_EQ(s.back->BackToPage, std::vector<Page*>{s.pages().*c.from});
    EXPECT_TRUE(s.back->Holds(s.pages().*c.from));
    EXPECT_FALSE(s.back->Holds(s.pages().*c.to));
    s.back->Back_ToScene();
    EXPECT_EQ(s.Shown(), std::vector<Page*>{s.pages().*c.from});
    EXPECT_TRUE(s.back->BackToPage.empty());
    // Holds follows the stack's contents: true from the push until the back step pops the page.
    EXPECT_FALSE(s.back->Holds(s.pages().*c.from));
}

// Kinds repeat in this table, so the index is appended to keep names unique, as in Student_0 and
// Student_3. Both pages of a case must be in its kind's list, or navigation would ignore them.
INSTANTIATE_TEST_SUITE_P(
    Pages, OpenFrom,
    ::testing::Values(OpenCase{"Student", &Actives_Pages::Page_Activity_SeeAll, &Actives_Pages::Page_Activity},
                      OpenCase{"Teacher", &Actives_Pages::Page_SubjectsAttendences, &Actives_Pages::Page_Live_Classes},
                      OpenCase{"Parent", &Actives_Pages::Page_MessagesInbox, &Actives_Pages::Page_Messages},
                      OpenCase{"Student", &Actives_Pages::Page_Chat, &Actives_Pages::Page_Doubts_Student_Classes}),
    [](const auto& info) { return std::string(info.param.kind) + "_" + std::to_string(info.index); });

TEST(BackStack, APageTheSceneDoesNotHaveIsNothingToReturnTo) {
    MainScene s("Student");
    s.Open(s.pages().Page_Messages);
    s.back->BackToPage.clear();
    // Clears the field after loading to stand for a scene without that page. It goes through sc
    // because pages() is const. The pointer to member passed below is itself not null; only the
    // field it leads to is, so the null shows up only once it is resolved.
    s.sc->actives_Pages.Page_Calendly_All = nullptr;
    s.back->Push(&Actives_Pages::Page_Calendly_All);
    s.back->Open(&Actives_Pages::Page_MessagesInbox, &Actives_Pages::Page_Calendly_All);
    EXPECT_TRUE(s.back->BackToPage.empty());
    EXPECT_FALSE(s.back->Holds(nullptr));
    EXPECT_EQ(s.Shown(), std::vector<Page*>{s.pages().Page_MessagesInbox}) << "the page itself still opens";
    // A push of a page that does exist must still work, which shows that the stack stayed empty
    // because of the null page and not because Push does nothing.
    s.back->Push(&Actives_Pages::Page_Messages);
    EXPECT_EQ(s.back->BackToPage, std::vector<Page*>{s.pages().Page_Messages});
}

// ---- The back key -----------------------------------------------------------------------------

struct BackKeyCase {
    const char* kind;
    Page* Actives_Pages::*page;
    bool quits;
};

class BackKey : public ::testing::TestWithParam<BackKeyCase> {};

TEST_P(BackKey, QuitsAtOnceOnTheRootPagesAndStepsBackElsewhere) {
    const BackKeyCase& c = GetParam();
    MainScene s(c.kind);
    s.Open(s.pages().*c.page);
    // Makes sure the page really opened. If it were not in the kind's list, navigation would do
    // nothing and the key would be judged against some other page.
    ASSERT_TRUE((s.pages().*c.page)->Shown());
    // A filled stack makes a back step visible at once as Page_User. On an empty one the step
    // would only push Page_Home_Courses and leave the shown page unchanged.
    s.back->BackToPage = {s.pages().Page_User};
    s.app.PressBack();
    // The key press is seen by the app on the next frame, so neither a quit nor a back step can be
    // checked before one has run.
    s.app.RunFrames(1);
    EXPECT_EQ(s.app.engine().quitRequested(), c.quits);
    if (c.quits) EXPECT_EQ(s.back->BackToPage.size(), 1u) << "the stack does not matter on a root page";
    else EXPECT_EQ(s.Shown(), std::vector<Page*>{s.pages().Page_User});
}

// The kinds are chosen so that each page is in the list: the teachers' appointments page needs
// Teacher_Calendly and their doubts page Teacher_FastDoubts. The last three cases are pages
// reached from other pages, where the key steps back instead of quitting.
INSTANTIATE_TEST_SUITE_P(
    Pages, BackKey,
    ::testing::Values(BackKeyCase{"Student", &Actives_Pages::Page_Home_Courses, true},
                      BackKeyCase{"Student", &Actives_Pages::Page_Live_Classes, true},
                      BackKeyCase{"Student", &Actives_Pages::Page_Recorded_Classes, true},
                      BackKeyCase{"Student", &Actives_Pages::Page_Scheduled_Student_Classes, true},
                      BackKeyCase{"Student", &Actives_Pages::Page_Doubts_Student_Classes, true},
                      BackKeyCase{"Teacher_Calendly", &Actives_Pages::Page_Scheduled_Teacher_Classes, true},
                      BackKeyCase{"Teacher_FastDoubts", &Actives_Pages::Page_Doubts_Teacher_Classes, true},
                      BackKeyCase{"Parent", &Actives_Pages::Page_Activity, true},
                      BackKeyCase{"Teacher", &Actives_Pages::Page_Messages, true},
                      BackKeyCase{"Student", &Actives_Pages::Page_Activity_SeeAll, false},
                      BackKeyCase{"Teacher", &Actives_Pages::Page_SubjectsAttendences, false},
                      BackKeyCase{"Parent", &Actives_Pages::Page_SelectChild, false}),
    [](const auto& info) { return std::string(info.param.kind) + "_" + std::to_string(info.index); });

TEST(BackKey, WithNoPageShownBesidesTheLoadingPageItStepsBack) {
    MainScene s("Student");
    for (Page* p : s.sc->CurrentPages()) p->Hide();  // before the profile's first page opens
    s.app.PressBack();
    s.app.RunFrames(1);
    EXPECT_FALSE(s.app.engine().quitRequested());
    // The stack was empty, so the evidence of a back step is the pushed Page_Home_Courses, not a
    // change of page.
    EXPECT_EQ(s.back->BackToPage, std::vector<Page*>{s.pages().Page_Home_Courses});
}

TEST(BackStack, ShowingTheRecordedClassesPageEmptiesTheStackOnceEachTime) {
    MainScene s("Student");
    s.Open(s.pages().Page_Home_Courses);
    s.back->BackToPage = {s.pages().Page_Messages, s.pages().Page_User};
    s.sc->NavigateToPage(s.pages().Page_Recorded_Classes);
    // The stack is checked only after a frame, in which GoBack notices that the recorded classes
    // page is up, empties the stack and sets isClassesHome.
    s.app.RunFrames(1);
    EXPECT_TRUE(s.back->BackToPage.empty());
    EXPECT_TRUE(s.back->isClassesHome);

    // Pushed while it stays shown: kept.
    s.back->BackToPage.push_back(s.pages().Page_Home_Courses);
    // While isClassesHome stays set, further frames must not empty the stack again, or pages
    // opened from here would lose their way back.
    s.app.RunFrames(3);
    EXPECT_EQ(s.back->BackToPage.size(), 1u);

    // Shown again after another page: emptied again.
    s.sc->NavigateToPage(s.pages().Page_Video);
    // This frame lets GoBack see another page on screen and drop isClassesHome, which arms the
    // emptying for the next visit. The entry pushed above is what the last check expects to be
    // gone.
    s.app.RunFrames(1);
    EXPECT_FALSE(s.back->isClassesHome);
    s.sc->NavigateToPage(s.pages().Page_Recorded_Classes);
    s.app.RunFrames(1);
    EXPECT_TRUE(s.back->BackToPage.empty());
}

// ---- Save_States ------------------------------------------------------------------------------

TEST(SaveStates, RemembersTheClassesModeAndOpensItAgain) {
    MainScene s("Student");
    auto* states = s.app.Find<Save_States>();
    ASSERT_NE(states, nullptr);
    s.pages().Page_Load_Screen->Hide();
    const std::vector<std::pair<std::string, Page*>> cases = {
        {"Live", s.pages().Page_Live_Classes}, {"Recorder", s.pages().Page_Recorded_Classes}};
    for (const auto& [mode, page] : cases) {
        states->Save(mode);
        EXPECT_EQ(s.app.prefs().GetString("Last_Mode"), mode);
        // Moves away first, so that Load has to open the page itself rather than find it already
        // shown.
        s.sc->NavigateToPage(s.pages().Page_Home_Courses);
        // Load takes the name of the prefs key, not a mode: it reads the mode that Save stored
        // under Last_Mode and opens the page for it.
        states->Load("Last_Mode");
        EXPECT_EQ(s.Shown(), std::vector<Page*>{page}) << mode;
    }
    // Any text can be saved as a mode; one that is neither Live nor Recorder ends on the recorded
    // classes page.
    states->Save("Other");
    states->Load("Last_Mode");
    EXPECT_EQ(s.Shown(), std::vector<Page*>{s.pages().Page_Recorded_Classes});
}

}  // namespace
