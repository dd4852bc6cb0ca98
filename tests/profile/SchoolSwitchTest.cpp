// The teacher's school chooser and the school switch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ProfileKit.h"
#include "shell/Card_SchoolID.h"

using namespace profiletest;
using ::testing::ElementsAre;

namespace {

// A teacher with three saved schools, in school "aurora", on the school chooser.
struct TeacherWorld : MainWorld {
    // The optional seed runs after the login, the schools and the default replies but before Open,
    // so a test can save files that the scene finds at its start. An empty std::function throws
    // when called, hence the check before the call.
    explicit TeacherWorld(std::function<void(TeacherWorld&)> seed = {}) {
        SeedLogin(app, "Teacher_Calendly");
        SeedSchools(app, 3);
        // The reply is built from the schoolid in the request, so a test can tell from a
        // downloaded tree which school it was asked for.
        app.http().OnGet("/prod/school/all").Handle([](const FakeHttp::Request& r) {
            return FakeHttp::Ok(TreeOf(r.Query("schoolid")));
        });
        app.http().OnGet("/prod/school/all/user").Reply(FakeHttp::Ok(ProgressOf()));
        if (seed) seed(*this);
        // 1.6 s is past the loading page, and three schools without a booking return lead to the
        // chooser.
        Open(1.6);
    }
    Teacher_ChangeSchool& chooser() { return *app.Find<Teacher_ChangeSchool>(true); }
    std::vector<Card_SchoolID*> cards() { return Cards<Card_SchoolID>(chooser().Content_SchoolID.get()); }
    // Gives null for an ID without a card. Press checks for that, but tests that use the result
    // directly must name a seeded school.
    Card_SchoolID* Card(const std::string& id) {
        for (Card_SchoolID* c : cards())
            if (c->SchoolID == id) return c;
        return nullptr;
    }
    // ASSERT_ leaves only this helper, not the test that called it. After a failed press the test
    // runs on, so the first failure reported is the one to read.
    void Press(const std::string& id) {
        Card_SchoolID* card = Card(id);
        ASSERT_NE(card, nullptr) << id;
        ASSERT_TRUE(app.Click(card->bnt_Card)) << "the card is on screen";
    }
};

TEST(SchoolChooser, ShowsOneCardPerSavedSchoolUnderTheTitleWithTheCurrentSchool) {
    TeacherWorld w;
    EXPECT_THAT(w.Shown(), ElementsAre("Page_SelectSchool"));
    EXPECT_EQ(w.chooser().labelTitle->Text(), "Ecolha uma das unidades:\nSelecionada: Colégio Aurora");
    std::vector<std::string> names;
    for (Card_SchoolID* c : w.cards()) names.push_back(c->txt_schoolID->Text());
    EXPECT_THAT(names, ElementsAre("Colégio Aurora", "Escola Novo Horizonte", "Colégio Litoral"));
    // isVisibleTo asks whether the mark would show if the card did, so the answer does not depend
    // on the chooser being visible.
    EXPECT_TRUE(w.Card("aurora")->txt_Selected->isVisibleTo(w.Card("aurora")->bnt_Card));
    EXPECT_FALSE(w.Card("horizonte")->txt_Selected->isVisibleTo(w.Card("horizonte")->bnt_Card));
}

struct SwitchCase {
    const char* name;
    const char* target;
    // Which of the two documents are in the save file before the scene starts.
    bool treeSaved, progressSaved;
    // Requests expected from the tap alone, since those of the start are cleared first.
    int treeRequests, progressRequests;
};

class SchoolSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SchoolSwitch, RewritesTheSchoolTakesItsDocumentsAndGoesBackHalfASecondLater) {
    const SwitchCase& c = GetParam();
    TeacherWorld w([&](TeacherWorld& t) {
        if (c.treeSaved) t.app.saveFile().Save(std::string("AllSchool_") + c.target, TreeOf(c.target));
        if (c.progressSaved) t.app.saveFile().Save(std::string("AllSchoolUsrNtV_") + c.target, ProgressOf());
    });
    const bool changes = std::string(c.target) != "aurora";
    // Copied before the tap, so the expected name does not depend on what the switch does to the
    // cards.
    const std::string name = w.Card(c.target)->SchoolName;
    // Drops the requests made during the start, which would otherwise be added to the counts
    // below.
    w.app.http().ClearRequests();
    w.Press(c.target);

    FakePrefs& prefs = w.app.prefs();
    EXPECT_EQ(prefs.GetString("SchoolID_User"), c.target);
    EXPECT_EQ(prefs.GetString("Name_School"), name);
    // Seeding leaves SchoolID_User out of the saved prefs, so finding it there proves that the
    // switch saved it. Tapping the current school must save nothing.
    EXPECT_EQ(prefs.SavedHas("SchoolID_User"), changes) << "a switch is made durable at once";
    EXPECT_EQ(w.ToastText(), changes ? "Aguarde, carregando escola!" : "");
    GetUserData* header = w.HeaderOn(w.pages().Page_Home_Courses);
    EXPECT_EQ(header->txt_SchoolName->Text(), name) << "the headers follow at once";
    EXPECT_EQ(w.chooser().labelTitle->Text(), "Ecolha uma das unidades:\nSelecionada: " + name);

    // Together with the next step this brackets the half second: at 0.45 s the chooser is still
    // up, at 0.55 s it is gone.
    w.app.Advance(0.45);
    EXPECT_THAT(w.Shown(), ElementsAre("Page_SelectSchool"));
    w.app.Advance(0.1);
    EXPECT_THAT(w.Shown(), ElementsAre("Page_Home_Courses")) << "one back step, to the page under the chooser";
    // Now 1.15 s after the tap, just past the end of the notice.
    w.app.Advance(0.6);
    EXPECT_EQ(w.ToastText(), "") << "the notice lasts 1 s";

    EXPECT_EQ(w.app.http().Count("/prod/school/all"), c.treeRequests);
    EXPECT_EQ(w.app.http().Count("/prod/school/all/user"), c.progressRequests);
    if (changes) {
        EXPECT_TRUE(w.app.saveFile().Exists(std::string("AllSchool_") + c.target));
        EXPECT_TRUE(w.app.saveFile().Exists(std::string("AllSchoolUsrNtV_") + c.target));
        // The tree that is current now: read from the save file, or the one just downloaded.
        const auto& tree = c.treeSaved ? w.app.Find<AllSchool>(true)->allschool : w.app.Find<AllSchool_Cache>(true)->allschool;
        // Stops here on an empty list, because front() on one would be undefined.
        ASSERT_FALSE(tree.empty());
        EXPECT_EQ(tree.front()->schoolid, c.target);
    }
}

// Each document is fetched only if it is not saved, independently of the other: OnlyTheTreeSaved
// expects 0 tree requests and 1 progress request. SameSchool still steps back, but without a
// notice or a download.
INSTANTIATE_TEST_SUITE_P(Switch, SchoolSwitch,
                         ::testing::Values(SwitchCase{"SameSchool", "aurora", true, true, 0, 0},
                                           SwitchCase{"SavedDocuments", "horizonte", true, true, 0, 0},
                                           SwitchCase{"NothingSaved", "horizonte", false, false, 1, 1},
                                           SwitchCase{"OnlyTheTreeSaved", "litoral", true, false, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SchoolSwitch, ASecondTapWhileTheWayBackIsPendingStepsBackOnlyOnce) {
    TeacherWorld w;
    // Two pages on the stack make a second back step visible: one step ends on Page_Home_Courses
    // with Page_Messages left, two would end on Page_Messages.
    w.back().BackToPage = {w.pages().Page_Messages, w.pages().Page_Home_Courses};
    w.Press("horizonte");
    // Falls inside the half second in which the first tap's back step is pending.
    w.app.Advance(0.2);
    w.Press("litoral");
    // Ends 1.2 s after the first tap. A back step started by the second tap would have come at 0.7
    // s, so it could not go unnoticed.
    w.app.Advance(1.0);
    EXPECT_THAT(w.Shown(), ElementsAre("Page_Home_Courses"));
    EXPECT_THAT(w.Stack(), ElementsAre(w.pages().Page_Messages));
    EXPECT_EQ(w.app.prefs().GetString("SchoolID_User"), "horizonte") << "the second tap was not a switch";
}

// Another page's pending back step is not this chooser's: a tap still switches.
TEST(SchoolSwitch, ABackStepPendingElsewhereDoesNotSwallowATap) {
    TeacherWorld w;
    // Starts a back step on the shared back object without a card tap, and it is still pending
    // when the card is pressed.
    w.back().Back_ToScene_Delay(2.0);
    w.Press("horizonte");
    EXPECT_EQ(w.app.prefs().GetString("SchoolID_User"), "horizonte");
}

// A slow download for the school that was left finishes after the one for the school that
// was chosen next: each document lands under its own school, and the current school, its tree
// and the headers stay with the last choice.
TEST(SchoolSwitch, OverlappingTreeDownloadsLeaveTheLastChosenSchoolCurrent) {
    TeacherWorld w;
    FakeHttp& http = w.app.http();
    // Delays only the tree of "horizonte" by 3 s; other schools still get the reply set up in
    // TeacherWorld.
    http.OnGet("/prod/school/all").WithQuery({{"schoolid", "horizonte"}}).Reply(FakeHttp::Ok(TreeOf("horizonte")).After(3));
    w.Press("horizonte");
    // Lets the back step at 0.5 s happen, so that the home page's header can be clicked while the
    // download is still running.
    w.app.Advance(0.6);
    ASSERT_TRUE(w.app.Click(w.HeaderOn(w.pages().Page_Home_Courses)->bnt_Labels));
    w.app.Advance(0.1);
    ASSERT_THAT(w.Shown(), ElementsAre("Page_SelectSchool"));
    w.Press("litoral");
    // 1.3 s have passed since the first tap, so the tree of "litoral" is in and the one of
    // "horizonte" is not.
    w.app.Advance(0.6);
    ASSERT_TRUE(w.app.saveFile().Exists("AllSchool_litoral"));
    EXPECT_FALSE(w.app.saveFile().Exists("AllSchool_horizonte")) << "still on its way";

    // Goes to 4.3 s after the first tap, past the delayed reply.
    w.app.Advance(3);
    SaveFile& save = w.app.saveFile();
    List<Getdata_db::AllSchool> tree;
    ASSERT_TRUE(LoadList(save, "AllSchool_horizonte", tree));
    EXPECT_EQ(tree.front()->schoolid, "horizonte");
    FakePrefs& prefs = w.app.prefs();
    EXPECT_EQ(prefs.GetString("SchoolID_User"), "litoral");
    EXPECT_EQ(prefs.GetString("Name_School"), "Colégio Litoral");
    // The late tree was saved under its own key but must not replace the current one in memory.
    EXPECT_EQ(w.app.Find<AllSchool_Cache>(true)->allschool.front()->schoolid, "litoral");
    EXPECT_EQ(prefs.GetString("Class_RemoteConfig_Value_CACHE_horizonte"), "0.0.0");
    EXPECT_EQ(prefs.GetString("Class_RemoteConfig_Value_CACHE_litoral"), "0.0.0");
    EXPECT_EQ(w.HeaderOn(w.pages().Page_Home_Courses)->txt_SchoolName->Text(), "Colégio Litoral");
    EXPECT_THAT(w.Shown(), ElementsAre("Page_Home_Courses"));
}

TEST(SchoolChooser, BackAndLogoutButtons) {
    TeacherWorld w;
    ASSERT_TRUE(w.app.Click(w.app.Widget("Page_SelectSchool")->findChild<QWidget*>("bnt_Back")));
    EXPECT_THAT(w.Shown(), ElementsAre("Page_Home_Courses"));
    // Puts the stack back to what it holds when the scene opens on the chooser, before the page is
    // shown again by hand.
    w.back().BackToPage = {w.pages().Page_Home_Courses};
    w.sc().NavigateToPage(w.pages().Page_SelectSchool);
    ASSERT_TRUE(w.app.Click(w.app.Widget("Page_SelectSchool")->findChild<QWidget*>("bnt_Loggout")));
    EXPECT_TRUE(w.app.Find<WarningBallow>(true)->PanelShown());
}

}  // namespace
