// The school activities pages: the first page's classroom links and next tasks, the month page,
// the teacher's school-year tabs, the parent's chosen child and the links the cards open.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BoardKit.h"
#include "content/Activity.h"
#include "support/CapturingLog.h"

using namespace boardtest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The defaults describe a scheduled task for May without a link, so a test spells out only what
// matters to it: {"ano-2", "prova"} leaves the status, month and link as they are here. The link
// defaults to one space, not to an empty string.
struct Act {
    std::string id, type = "prova", status = "Schedule", filter = "Maio", url = " ";
};

// Builds the JSON by joining strings without escaping, so no value may hold a quote or a
// backslash. The title and description carry the id, which is how the tests recognise a card: id
// "prova" gives "Título prova".
std::string ActivityJson(const Act& a) {
    return R"({"schoolid":"aurora","levelid":"3Ano","taskid":")" + a.id + R"(","date":"2024-05-10 08:00:00","title":"Título )" +
           a.id + R"(","description":"Descrição )" + a.id + R"(","url":")" + a.url + R"(","type":")" + a.type +
           R"(","thumb":" ","filter":")" + a.filter + R"(","roomid":"","profileid":"Student","visibility":"true","duration":"1 h","status":")" +
           a.status + R"("})";
}

std::string Activities(const std::vector<Act>& items) {
    std::string out = "[";
    // The text starts as "[" with size 1, so the comma is left out before the first item and put
    // before each later one. An empty list gives "[]".
    for (const auto& a : items) out += (out.size() > 1 ? "," : "") + ActivityJson(a);
    return out + "]";
}

// One answer that covers the cases the page must separate: classroom links against other types,
// scheduled against completed, and a task whose month is blank. The months first appear as Maio,
// Abril, Junho, which gives them the dropdown indexes 0, 1 and 2 used below.
const std::vector<Act> kMix = {
    {"sala-mat", "googleclassroom", "Schedule", "Maio", "https://classroom.google.com/c/mat"},
    {"prova", "prova", "Schedule", "Maio", " "},
    {"velha", "prova", "Completed", "Abril", " "},
    {"sala-velha", "googleclassroom", "Completed", "Abril", "https://classroom.google.com/c/velha"},
    {"trabalho", "trabalho", "Schedule", "Junho", "https://escola.test/trabalho"},
    {"sem-mes", "tarefa", "Schedule", " ", ""},
};

// Logs in as the given kind, sets up the answers and opens the main scene on the activities page.
// The login, the answers and the seed must all be in place before Open, because the scene reads
// the stored choices and sends its requests as it starts.
struct ActivityWorld : MainWorld {
    explicit ActivityWorld(const std::string& kind, const std::string& answer = Activities(kMix),
                           std::function<void(ActivityWorld&)> seed = {}) {
        SeedLogin(app, kind);
        app.http().OnGet("/prod/school/activity/level").Reply(FakeHttp::Ok(answer));
        app.http().OnGet("/prod/school/activity/level/teacher")
            .Reply(FakeHttp::Ok(R"([{"schoolid":"aurora","levelid":"1EM","title":"1º EM","position":1},)"
                                R"({"schoolid":"aurora","levelid":"2EM","title":"2º EM","position":2},)"
                                R"({"schoolid":"aurora","levelid":"3EM","title":"3º EM","position":3}])"));
        // The seed runs after the login and the standard answers, so a test can change what they
        // stored.
        if (seed) seed(*this);
        Open(1.0);
        // Nothing else here hides the loading page, and it would take the taps meant for the
        // cards.
        pages().Page_Load_Screen->Hide();
        app.RunFrames(2);
        sc().NavigateToPage(pages().Page_Activity);
    }
    // Looked up at each call, so after the scene is loaded again it gives the new page and not the
    // old one.
    Activity& page() { return *app.Find<Activity>(true); }
    // Reads a list's cards as text. The card shown for an empty list has no title, so its
    // description is given in brackets; a placeholder can then never pass for a numbered activity.
    std::vector<std::string> Titles(Object* list) {
        std::vector<std::string> out;
        for (Card_Activity* c : profiletest::Cards<Card_Activity>(list))
            out.push_back(c->Title ? c->Title->Text() : "[" + c->description->Text() + "]");
        return out;
    }
    std::vector<std::string> Classroom() { return Titles(page().Content_Activity_ClassRoom.get()); }
    std::vector<std::string> Tasks() { return Titles(page().Content_Activity_Task.get()); }
    std::vector<std::string> Month() { return Titles(page().Content_Activity_SeeAll_Task.get()); }
    std::vector<LevelID_Selector*> Tabs() { return profiletest::Cards<LevelID_Selector>(page().Content_LevelID.get()); }
};

TEST(Activities, AStudentSeesTheScheduledLinksAndTasksOfTheStoredYear) {
    ActivityWorld w("Student");
    const auto* request = w.app.http().Last("/prod/school/activity/level");
    ASSERT_NE(request, nullptr);
    // The whole query is compared, so an extra parameter, such as the studentid a parent sends,
    // would fail here.
    EXPECT_EQ(request->query, (std::map<std::string, std::string>{{"schoolid", "aurora"}, {"levelid", "3Ano"}, {"userid", "u-1"}}));
    EXPECT_EQ(request->Header("Content-Type"), "application/json");
    EXPECT_EQ(w.app.http().Count("/prod/school/activity/level/teacher"), 0);
    EXPECT_FALSE(w.page().Scroll_LevelID->activeSelf()) << "no school-year tabs but a teacher's";

    // The completed link sala-velha is left out, and the numbers count the cards shown in each
    // list, not the positions in the answer.
    EXPECT_THAT(w.Classroom(), ElementsAre("1. Título sala-mat"));
    // The blank month of sem-mes does not keep it out of the next tasks; only its type and status
    // count here.
    EXPECT_THAT(w.Tasks(), ElementsAre("1. Título prova", "2. Título trabalho", "3. Título sem-mes"));
    // The options follow the first appearance in the answer, not the calendar, so Maio stands
    // before Abril. Completed items add their month too, while the blank month adds no option.
    EXPECT_THAT(w.page().drop_MonthFilter->Options(), ElementsAre("Maio", "Abril", "Junho"));
}

TEST(Activities, NothingScheduledShowsTheTwoEmptyCards) {
    // The only item is completed, so both lists of the first page end up empty although the answer
    // is not.
    ActivityWorld w("Student", Activities({{"velha", "prova", "Completed", "Abril", " "}}));
    EXPECT_THAT(w.Classroom(), ElementsAre("[Sem atividades virtuais no momento]"));
    EXPECT_THAT(w.Tasks(), ElementsAre("[Sem próximas atividades no momento]"));
}

// How many scheduled items of one type the answer holds, and how many cards the page should make
// of them.
struct CountCase {
    const char* name;
    const char* type;
    int scheduled;
    size_t cards;
};

class ActivityCounts : public ::testing::TestWithParam<CountCase> {};

// Tasks are cut to the first seven in the order of the answer, while classroom links are all
// shown. With eight tasks a1 to a8 the last card reads "7. Título a7".
TEST_P(ActivityCounts, TasksStopAtSevenLinksDoNot) {
    const CountCase& c = GetParam();
    std::vector<Act> items;
    for (int i = 1; i <= c.scheduled; ++i) items.push_back({"a" + std::to_string(i), c.type, "Schedule", "Maio", " "});
    ActivityWorld w("Student", Activities(items));
    // The type decides which of the two lists receives the cards, so the count is taken from that
    // one.
    const auto cards = std::string(c.type) == "googleclassroom" ? w.Classroom() : w.Tasks();
    // Fatal on a mismatch, because front() and back() below need at least one card.
    ASSERT_EQ(cards.size(), c.cards);
    EXPECT_EQ(cards.front(), "1. Título a1");
    EXPECT_EQ(cards.back(), std::to_string(c.cards) + ". Título a" + std::to_string(c.cards));
}

// Seven sits exactly on the limit and eight just past it; ten links show that the limit does not
// hold for the other list.
INSTANTIATE_TEST_SUITE_P(Activities, ActivityCounts,
                         ::testing::Values(CountCase{"EightTasks", "prova", 8, 7}, CountCase{"SevenTasks", "tarefa", 7, 7},
                                           CountCase{"TenLinks", "googleclassroom", 10, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Activities, TheMonthPageListsEveryTaskOfTheChosenMonthWhateverItsStatus) {
    // The month is stored as an index into the options, so 1 stands for Abril. It is seeded before
    // the scene opens, which is when the page reads it.
    ActivityWorld w("Student", Activities(kMix), [](ActivityWorld& a) { a.app.prefs().SetInt("Month_Activity", 1); });
    EXPECT_EQ(w.page().drop_MonthFilter->Value(), 1);
    EXPECT_THAT(w.Month(), ElementsAre("1. Título velha")) << "April: the completed task, not the classroom link";

    // One change of the dropdown both stores the new index and redraws the list; 2 stands for
    // Junho.
    w.page().drop_MonthFilter->SetValue(2);
    EXPECT_EQ(w.app.prefs().GetInt("Month_Activity", -1), 2);
    EXPECT_THAT(w.Month(), ElementsAre("1. Título trabalho"));

    w.page().bnt_SeeMore->Click();
    EXPECT_TRUE(w.pages().Page_Activity_SeeAll->Shown());
    // The page just left is on the stack, so going back leads to the first activities page.
    EXPECT_THAT(w.Stack(), ElementsAre(w.pages().Page_Activity));
}

TEST(Activities, AStoredMonthBeyondTheOptionsChoosesTheLastAndNoMonthsShowNothing) {
    // Index 9 with three options falls to the last one, 2, which is Junho. This happens when the
    // stored choice comes from an answer that had more months.
    ActivityWorld w("Student", Activities(kMix), [](ActivityWorld& a) { a.app.prefs().SetInt("Month_Activity", 9); });
    EXPECT_EQ(w.page().drop_MonthFilter->Value(), 2);
    EXPECT_THAT(w.Month(), ElementsAre("1. Título trabalho"));

    // Here the month is an empty string instead of the blank one in kMix; both give no option.
    // With nothing to choose, the month page shows its own empty card, whose text carries the bold
    // tags.
    ActivityWorld none("Student", Activities({{"sem-mes", "tarefa", "Schedule", "", " "}}));
    EXPECT_EQ(none.page().drop_MonthFilter->OptionCount(), 0);
    EXPECT_THAT(none.Month(), ElementsAre("[<b>Sem próximas atividades no momento</b>]"));
}

TEST(Activities, AParentsRequestNamesTheChosenChild) {
    // The chosen child is stored as an index, and 1 is the second of the two seeded children.
    // School, year and studentid come from that child, while userid stays the parent's own.
    ActivityWorld w("Parent", Activities(kMix), [](ActivityWorld& a) {
        profiletest::SeedChildren(a.app, 2);
        a.app.prefs().SetInt("CurrentChildSelected", 1);
    });
    const auto* request = w.app.http().Last("/prod/school/activity/level");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->query, (std::map<std::string, std::string>{
                                  {"schoolid", "horizonte"}, {"levelid", "4Ano"}, {"userid", "u-1"}, {"studentid", "u-beatriz"}}));
    EXPECT_FALSE(w.page().Scroll_LevelID->activeSelf());

    // No children are saved here, so index 3 points at nobody. A request without a student would
    // have no school or year of a child to ask for.
    ActivityWorld orphan("Parent", Activities(kMix), [](ActivityWorld& a) { a.app.prefs().SetInt("CurrentChildSelected", 3); });
    EXPECT_EQ(orphan.app.http().Count("/prod/school/activity/level"), 0) << "without the chosen child nothing is asked";
}

TEST(Activities, ATeachersTabsChooseTheYearAndOnlyTheActivitiesAreRequestedAgain) {
    // The year is stored by its id and not by its position, so the page has to find 2EM among the
    // three years answered; that is index 1.
    ActivityWorld w("Teacher_Calendly", Activities(kMix),
                    [](ActivityWorld& a) { a.app.prefs().SetString("Activity_LevelID_Selected", "2EM"); });
    EXPECT_TRUE(w.page().isTeacher);
    EXPECT_TRUE(w.page().Scroll_LevelID->activeSelf());
    EXPECT_EQ(w.app.http().Last("/prod/school/activity/level/teacher")->Query("schoolid"), "aurora");
    EXPECT_EQ(w.app.http().Last("/prod/school/activity/level")->Query("levelid"), "2EM");
    auto tabs = w.Tabs();
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_EQ(tabs[1]->levelTitle->Text(), "2º EM");
    EXPECT_EQ(w.page().Index, 1);
    EXPECT_EQ(tabs[1]->background->Picture(), w.page().LevelSelected);
    EXPECT_EQ(tabs[0]->background->Picture(), w.page().LevelDesselected);
    // The chosen tab is marked twice, by its picture and by its black label; the others keep the
    // page's label colour.
    EXPECT_EQ(tabs[1]->levelTitle->GetColor(), ui::Color(ui::Color32(0, 0, 0, 255)));
    EXPECT_EQ(tabs[0]->levelTitle->GetColor(), ui::Color(Activity::kTabLabel));

    ASSERT_TRUE(w.app.Click(tabs[2]->button));
    // Time for the tap to take effect and for the new request to be sent and answered.
    w.app.Advance(0.6);
    EXPECT_EQ(w.app.prefs().GetString("Activity_LevelID_Selected"), "3EM");
    EXPECT_EQ(w.app.http().Last("/prod/school/activity/level")->Query("levelid"), "3EM");
    // Still one request for the list of years: choosing a tab asks for the activities again but
    // not for the tabs.
    EXPECT_EQ(w.app.http().Count("/prod/school/activity/level/teacher"), 1);
    EXPECT_EQ(w.page().Index, 2);
    // The tabs are fetched again, so the check does not rest on pointers taken before the page was
    // redrawn.
    EXPECT_EQ(w.Tabs()[2]->background->Picture(), w.page().LevelSelected);
}

TEST(Activities, AnAnswerForAYearNoLongerChosenIsDropped) {
    ActivityWorld w("Teacher", Activities(kMix));
    // The answer for 2EM is held back by 2 seconds and the one for 3EM comes without delay, so the
    // two arrive in the opposite order to their requests.
    w.app.http().OnGet("/prod/school/activity/level").Handle([](const FakeHttp::Request& r) {
        if (r.Query("levelid") == "2EM") return FakeHttp::Ok(Activities({{"ano-2", "prova"}})).After(2);
        return FakeHttp::Ok(Activities({{"ano-3", "prova"}}));
    });
    w.Tabs()[1]->Change_LevelID();
    w.app.Advance(0.2);
    // 3EM is chosen 0.2 seconds after 2EM, while the first answer is still on its way. The 3
    // seconds that follow carry the test past that late answer, which would put ano-2 on the page
    // if it were not compared with the year now chosen.
    w.Tabs()[2]->Change_LevelID();
    w.app.Advance(3);
    EXPECT_THAT(w.Tasks(), ElementsAre("1. Título ano-3"));
}

TEST(Activities, RequestsAreSentAgainUntilTheyAnswer) {
    MainWorld w;
    SeedLogin(w.app, "Student");
    // A failed connection, an error status and then a good answer: both kinds of failure must lead
    // to another try, and the third request must be the last.
    w.app.http().OnGet("/prod/school/activity/level").Reply(FakeHttp::Fail()).Reply(FakeHttp::Status(502)).Reply(FakeHttp::Ok(Activities(kMix)));
    w.Open(5);
    EXPECT_EQ(w.app.http().Count("/prod/school/activity/level"), 3);
    // The page keeps all six items it received, completed ones included; the filters apply only
    // when the cards are made.
    EXPECT_EQ(w.app.Find<Activity>(true)->activity.size(), kMix.size());
}

// The arrow shows for exactly the links the opener takes.
TEST(Activities, OnlyCardsWithAWebLinkShowTheArrowAndOpenIt) {
    // One web link, two without any address, and three with a scheme the opener turns down.
    const std::vector<Act> links = {{"http", "googleclassroom", "Schedule", "Maio", "https://classroom.google.com/c/x"},
                                    {"blank", "googleclassroom", "Schedule", "Maio", " "},
                                    {"empty", "googleclassroom", "Schedule", "Maio", ""},
                                    {"script", "googleclassroom", "Schedule", "Maio", "javascript:alert(1)"},
                                    {"mail", "googleclassroom", "Schedule", "Maio", "mailto:secretaria@escola.test"},
                                    {"file", "googleclassroom", "Schedule", "Maio", "file:///etc/passwd"}};
    ActivityWorld w("Student", Activities(links));
    const auto cards = profiletest::Cards<Card_Activity>(w.page().Content_Activity_ClassRoom.get());
    ASSERT_EQ(cards.size(), 6u);
    std::vector<bool> marks;
    for (auto* c : cards) marks.push_back(c->Arrow->activeSelf());
    EXPECT_THAT(marks, ElementsAre(true, false, false, false, false, false));
    // Each card takes the tap, with or without an arrow; what differs is what the tap leads to.
    for (auto* c : cards) ASSERT_TRUE(w.app.Click(c->button));
    EXPECT_THAT(w.app.urlOpener().opened(), ElementsAre("https://classroom.google.com/c/x"));
    // The blank and the empty link appear in neither list, so they are dropped before they reach
    // the opener. The other three do reach it and are turned down there.
    EXPECT_THAT(w.app.urlOpener().refused(),
                ElementsAre("javascript:alert(1)", "mailto:secretaria@escola.test", "file:///etc/passwd"));
    // The answer holds no tasks, so this list has only its empty card. Its handler is called
    // directly, and the count of opened links must stay at one.
    for (auto* c : profiletest::Cards<Card_Activity>(w.page().Content_Activity_Task.get())) c->Open_URL();
    EXPECT_EQ(w.app.urlOpener().opened().size(), 1u) << "the empty card opens nothing";
}

// The phone kills the app in the background right after the choices: both are on disk.
TEST(Activities, TheChosenYearAndMonthSurviveAKill) {
    ActivityWorld w("Teacher", Activities(kMix));
    ASSERT_TRUE(w.app.Click(w.Tabs()[2]->button));
    w.app.Advance(0.6);
    // Index 2 is the last of the three months, so a choice that was lost would show as another
    // month after the restart.
    w.page().drop_MonthFilter->SetValue(2);
    ASSERT_EQ(w.page().drop_MonthFilter->Value(), 2);
    w.app.prefs().Restart();   // killed: only what was saved comes back
    EXPECT_EQ(w.app.prefs().GetString("Activity_LevelID_Selected"), "3EM");
    EXPECT_EQ(w.app.prefs().GetInt("Month_Activity", -1), 2);

    // Loading the scene again makes the page read the restored values, so the year and month come
    // from storage and not from the old page's fields.
    w.app.LoadScene("Main");
    w.app.Advance(1.0);
    EXPECT_EQ(w.app.http().Last("/prod/school/activity/level")->Query("levelid"), "3EM");
    EXPECT_EQ(w.page().drop_MonthFilter->Value(), 2);
    EXPECT_THAT(w.Month(), ElementsAre("1. Título trabalho"));
}

}  // namespace
