// The parent's child chooser, the child's data and the child switch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ProfileKit.h"
#include "shell/Card_SelectChild.h"

using namespace profiletest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A parent with two saved children (Lucas in aurora, Beatriz in horizonte), Lucas selected.
struct ParentWorld : MainWorld {
    // The seed callback runs after the default login, children and answers are in place but before
    // the scene opens, so a test can override stored values that the scene reads at start.
    explicit ParentWorld(std::function<void(ParentWorld&)> seed = {}) {
        SeedLogin(app, "Parent");
        app.prefs().SetString("LevelID", "2Ano");
        SeedChildren(app, 2);
        // The answer is built from the school named in the query, so a request for the wrong
        // school shows up as a tree with the wrong schoolid.
        app.http().OnGet("/prod/school/all").Handle([](const FakeHttp::Request& r) {
            return FakeHttp::Ok(TreeOf(r.Query("schoolid")));
        });
        app.http().OnGet("/prod/school/all/user").Reply(FakeHttp::Ok(ProgressOf()));
        // A parent's doubts page loads the child's doubts.
        app.http().OnGet("/prod/fastdoubt/user").Reply(FakeHttp::Ok(R"({"fastDoubtList":[],"fastDoubtLevelSubjectList":[]})"));
        if (seed) seed(*this);
        // 1.6 seconds is well past the 0.75 seconds the cards wait before they show, so tests
        // start with cards that can be pressed.
        Open(1.6);
    }
    Children_Screen& chooser() { return *app.Find<Children_Screen>(true); }
    std::vector<Card_SelectChild*> cards(bool activeOnly = true) {
        return Cards<Card_SelectChild>(chooser().Content_Childs.get(), activeOnly);
    }
    // The assertions end just this helper when they fail; the calling test runs on, and its own
    // checks then fail as well.
    void Press(int index) {
        auto all = cards();
        ASSERT_LT(static_cast<size_t>(index), all.size());
        ASSERT_TRUE(app.Click(all[static_cast<size_t>(index)]->bnt_Card));
    }
};

TEST(ChildChooser, BuildsOneCardPerChildThatShowsItselfAfterThreeQuartersOfASecond) {
    // This test opens the scene itself instead of through ParentWorld, whose 1.6 seconds would
    // skip the moment before the cards appear.
    MainWorld w;
    SeedLogin(w.app, "Parent");
    SeedChildren(w.app, 2);
    w.Open(0.7);
    auto* chooser = w.app.Find<Children_Screen>(true);
    // Passing false also counts inactive cards, which proves that both are already built at 0.7
    // seconds and are merely hidden.
    auto all = Cards<Card_SelectChild>(chooser->Content_Childs.get(), false);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(Cards<Card_SelectChild>(chooser->Content_Childs.get()).empty()) << "not yet shown";
    // 0.7 + 0.1 = 0.8 seconds, just past the 0.75 second mark, so the two checks enclose the
    // moment of showing.
    w.app.Advance(0.1);
    all = Cards<Card_SelectChild>(chooser->Content_Childs.get());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->namechildren->Text(), "Lucas Oliveira");
    EXPECT_EQ(all[1]->namechildren->Text(), "Beatriz Oliveira");
    EXPECT_EQ(all[1]->index, 1);
    EXPECT_EQ(all[1]->SchoolID, "horizonte");
    EXPECT_EQ(all[1]->LevelID, "4Ano");
    EXPECT_EQ(chooser->txt_NameChildSelected->Text(), "Selecionado: Lucas Oliveira");
    w.app.Advance(0.2);
    int lucas = 0;
    // The second child's stored picture address is a single blank. The loop makes sure that the
    // blank is not requested as if it were an address, while it counts the requests for the first
    // child's picture.
    for (const auto& seen : w.app.pictures().Requests()) {
        EXPECT_NE(seen.request.url, " ") << "a blank address is no picture";
        lucas += seen.request.url == "https://escola.test/media/img/avatar-lucas.png";
    }
    EXPECT_GE(lucas, 1) << "Lucas's card loads his picture through the picture cache";
    EXPECT_EQ(all[1]->imgChild->Picture(), w.app.Find<User_Screen>(true)->defaultIcon) << "Beatriz has none";
}

TEST(ChildChooser, AParentWithoutSavedChildrenHasNoCards) {
    MainWorld w;
    SeedLogin(w.app, "Parent");
    w.Open(1.6);
    EXPECT_TRUE(Cards<Card_SelectChild>(w.app.Find<Children_Screen>(true)->Content_Childs.get(), false).empty());
}

TEST(ChildSwitch, WritesTheChildsSchoolAndYearReloadsItsDocumentsAndGoesBack) {
    ParentWorld w;
    // Drops the requests made while the scene opened, so the counts further down cover the switch
    // alone.
    w.app.http().ClearRequests();
    w.Press(1);

    FakePrefs& prefs = w.app.prefs();
    EXPECT_EQ(prefs.GetInt("CurrentChildSelected"), 1);
    EXPECT_EQ(prefs.GetString("SchoolID_User"), "horizonte");
    // The three year keys must move together; one left at the old value would mix the years of two
    // children.
    for (const char* key : {"LevelID", "Custom_LevelID", "Custom_LevelID_live"}) EXPECT_EQ(prefs.GetString(key), "4Ano") << key;
    // The stored name still has its seeded value after the switch, while the header below already
    // shows the new school, so the header cannot be reading this key.
    EXPECT_EQ(prefs.GetString("Name_School"), "Colégio Aurora") << "a parent's header names the school from the list";
    EXPECT_EQ(w.ToastText(), "Aguarde, carregando filho!.");
    EXPECT_EQ(w.chooser().txt_NameChildSelected->Text(), "Selecionado: Beatriz Oliveira");
    GetUserData* header = w.HeaderOn(w.pages().Page_Home_Courses);
    EXPECT_EQ(header->txt_LevelSchool->Text(), "Beatriz Oliveira");
    EXPECT_EQ(header->txt_SchoolName->Text(), "Escola Novo Horizonte");

    // The chooser is still open 0.45 seconds after the press and the home page is there at 0.55,
    // so the step back falls between the two.
    w.app.Advance(0.45);
    EXPECT_THAT(w.Shown(), ElementsAre("Page_SelectChild"));
    w.app.Advance(0.1);
    EXPECT_THAT(w.Shown(), ElementsAre("Page_Home_Courses"));
    // At 1.15 seconds after the press the notice is gone and both downloads have been stored under
    // names that end in the new school's id.
    w.app.Advance(0.6);
    EXPECT_EQ(w.ToastText(), "");
    EXPECT_EQ(w.app.http().Count("/prod/school/all"), 1);
    EXPECT_EQ(w.app.http().Count("/prod/school/all/user"), 1) << "the progress shown belongs to the new school";
    EXPECT_TRUE(w.app.saveFile().Exists("AllSchool_horizonte"));
    EXPECT_TRUE(w.app.saveFile().Exists("AllSchoolUsrNtV_horizonte"));
}

TEST(ChildSwitch, TheCurrentChildChangesNothingButStillGoesBack) {
    ParentWorld w;
    // A copy of the whole store is compared later, so a write to a key that this test does not
    // name is caught too.
    const auto before = w.app.prefs().values();
    w.app.http().ClearRequests();
    w.Press(0);
    EXPECT_EQ(w.app.prefs().values(), before);
    EXPECT_EQ(w.ToastText(), "");
    w.app.Advance(0.6);
    EXPECT_THAT(w.Shown(), ElementsAre("Page_Home_Courses"));
    EXPECT_THAT(w.app.http().Requests(), IsEmpty());
}

TEST(ChildSwitch, ASavedTreeIsTakenWithoutARequest) {
    ParentWorld w([](ParentWorld& p) {
        // Both the tree and the progress are saved beforehand, since the switch downloads each of
        // them when it is missing, and a single request would fail the check for none.
        p.app.saveFile().Save("AllSchool_horizonte", TreeOf("horizonte"));
        p.app.saveFile().Save("AllSchoolUsrNtV_horizonte", ProgressOf());
    });
    w.app.http().ClearRequests();
    w.Press(1);
    w.app.Advance(1);
    EXPECT_THAT(w.app.http().Requests(), IsEmpty());
    // With no request made, the new school's id in the loaded tree can come just from the saved
    // document.
    EXPECT_EQ(w.app.Find<AllSchool>(true)->allschool.front()->schoolid, "horizonte");
}

TEST(ChildChooser, AStoredChildIndexOutsideTheListReadsAsTheFirstChild) {
    // Two children make 0 and 1 the valid indexes, so 7 points past the end of the list.
    ParentWorld w([](ParentWorld& p) { p.app.prefs().SetInt("CurrentChildSelected", 7); });
    EXPECT_EQ(w.chooser().txt_NameChildSelected->Text(), "Selecionado: Lucas Oliveira");
    GetUserData* header = w.HeaderOn(w.pages().Page_Home_Courses);
    EXPECT_EQ(header->txt_LevelSchool->Text(), "Lucas Oliveira");
    EXPECT_EQ(header->txt_SchoolName->Text(), "Colégio Aurora");
}

TEST(ChildChooser, TheChildsDataOpenOverTheChooserAndOneBackStepReturnsToIt) {
    // Selecting the second child makes the fields below differ from the first record, so a page
    // that ignored the stored index would fail.
    ParentWorld w([](ParentWorld& p) { p.app.prefs().SetInt("CurrentChildSelected", 1); });
    ASSERT_TRUE(w.app.Click(w.chooser().bnt_OpenScreenChildrenInfos));
    EXPECT_THAT(w.Shown(), ElementsAre("Page_Childrens"));
    Children_Screen& c = w.chooser();
    EXPECT_EQ(c.if_Nickname->Text(), "u-beatriz.login");
    EXPECT_EQ(c.if_Fullname->Text(), "Beatriz Oliveira");
    EXPECT_EQ(c.if_Class->Text(), "4Ano");
    EXPECT_EQ(c.if_Email->Text(), "u-beatriz@escola.test");
    EXPECT_FALSE(c.IconProfile->Picture().isNull()) << "a child without a picture shows the default icon";
    EXPECT_EQ(c.txtVersionApp->Text(), "Versão: 1.0.0");
    w.back().Back_ToScene();
    EXPECT_THAT(w.Shown(), ElementsAre("Page_SelectChild"));
}

}  // namespace
