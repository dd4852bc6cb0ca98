// The live-classes page and its class cards: the page's school year and query by profile kind,
// the subject and date options, which classes each list shows, and what a card launches.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RollCallKit.h"
#include "content/FullScreenMode.h"
#include "content/PlayerVideo.h"
#include "platform/services/SaveFileRecords.h"
#include "platform/ui/LayoutElement.h"
#include "shell/SchoolSwitch.h"
#include "ui/SchoolYearTabs.h"

using namespace rolltest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// This path is the beginning of the next one, so a test that counts subject requests has to keep
// them apart from class requests.
constexpr const char* kLiveSubjects = "/prod/school/live/level/subject";
constexpr const char* kLiveClasses = "/prod/school/live/level/subject/class";

// One class of a fake answer. The defaults fit the world's school and year, so a test spells out
// just what differs, in this field order: {"mat", "X1", "Abril", "outra"} is a class of another
// school.
struct Cls {
    std::string subject = "mat";
    std::string title = "Aula";
    // The date range the class is listed under, offered in the date drop-down.
    std::string filter = "Maio";
    std::string school = "aurora";
    std::string level = "3A";
    std::string url = "https://video.test/a";
};

// Builds the class answer. Description and room come with blanks around them, so that tests can
// see them trimmed. Values are pasted in unescaped, so a quote or backslash in one would break the
// JSON.
std::string ClassesJson(const std::vector<Cls>& list) {
    std::string out = "[";
    for (size_t i = 0; i < list.size(); ++i) {
        const Cls& c = list[i];
        // The first operand has to be a std::string, as two plain literals cannot be added. The
        // comma goes before each class but the first.
        out += std::string(i ? "," : "") + R"({"schoolid":")" + c.school + R"(","levelid":")" + c.level +
               R"(","subjectid":")" + c.subject + R"(","title":")" + c.title + R"(","description":" Sobre ",)" +
               R"("url":")" + c.url + R"(","roomid":" A ","videoduration":"00:45:00","filter":")" + c.filter + R"("})";
    }
    return out + "]";
}

// Adds the subjects answer to the world before the app opens, as the page asks for it while
// loading. Class answers are left to the test: Recorded() and Live() split one address by its
// subject, so both lists can be fed apart.
struct LiveWorld : World {
    explicit LiveWorld(const std::string& kind = "Teacher") : World(kind) {
        app.http().OnGet(kLiveSubjects)
            .Reply(FakeHttp::Ok(R"([{"schoolid":"aurora","levelid":"3A","subjectid":"AoVivo","title":"Ao vivo"},)"
                                R"({"schoolid":"aurora","levelid":"3A","subjectid":"mat","title":"Matemática & Física"},)"
                                R"({"schoolid":"aurora","levelid":"3A","subjectid":"port","title":"Português"}])"));
    }
    // Needs an opened app. The page is found even when it is not the one on screen, which several
    // tests rely on.
    Get_Lives& page() { return *app.Find<Get_Lives>(true); }
    void Recorded(const std::vector<Cls>& list) {
        // Matches by exclusion because recorded classes are asked for by the subject's title, such
        // as "Português", while live ones are asked for by the id AoVivo.
        app.http().OnGet(kLiveClasses).When([](const FakeHttp::Request& r) { return r.Query("subjectid") != "AoVivo"; })
            .Reply(FakeHttp::Ok(ClassesJson(list)));
    }
    // Calling it again later gives the next load a new answer, which is how a test rebinds a row
    // to another class.
    void Live(const std::vector<Cls>& list) {
        app.http().OnGet(kLiveClasses).When([](const FakeHttp::Request& r) {
            return r.Query("subjectid") == "AoVivo";
        }).Reply(FakeHttp::Ok(ClassesJson(list)));
    }
    std::vector<std::string> Titles(const std::vector<LivesCard::ExpandableLivesCard>& data) {
        std::vector<std::string> out;
        for (const auto& m : data) out.push_back(m.Title);
        return out;
    }
    // A parent's stored child, whom the page asks for.
    void StoreChild() {
        // Has to run before Open(), since the page looks the child up while loading.
        List<Getdata_db::User> children = List<Getdata_db::User>::Empty();
        auto lucas = std::make_shared<Getdata_db::User>();
        lucas->userid = "u-lucas";
        children.push_back(lucas);
        SaveList(app.saveFile(), "Childrens", children);
    }
    // Runs a few frames first so that the list can lay out its rows. Gives null for a row that is
    // not in view, which the caller has to check.
    Lives_Cards* CardAt(LiveClassesListAdapter& list, int at) {
        app.RunFrames(3);
        auto* holder = list.GetItemViewsHolderIfVisible(at);
        return holder ? holder->card() : nullptr;
    }
    // The live page shown with one live class; that class's card.
    Lives_Cards* ShowOneLiveClass() {
        // The answer is queued first and the app opened after it. A test using this helper must
        // therefore add its own answers and stored child beforehand, and must not call Open()
        // itself.
        Live({{"AoVivo", "Um", "", "aurora", "3A", "https://meet.test/um"}});
        Open(0.5);
        sc().NavigateToPage(sc().actives_Pages.Page_Live_Classes);
        return CardAt(*page().classicSRIA_Lives, 0);
    }
};

// ---- Level and query by profile kind ----------------------------------------------------------

struct KindCase {
    const char* name;
    const char* kind;
    const char* customLive;  // preference "Custom_LevelID_live"; null: none
    bool child;              // a stored child at "CurrentChildSelected"
    const char* level;       // null: nothing asked
    // The student id expected in the query; it is looked at just when a level is expected.
    const char* studentid;
};

class PageLevel : public ::testing::TestWithParam<KindCase> {};

// The year and the child are read while the page loads, so preferences and the stored child are
// put in place before Open(). Subjects and classes must be asked for with the same year and child.
TEST_P(PageLevel, AsksForTheKindsSchoolYearWithTheParentsChild) {
    const KindCase& c = GetParam();
    LiveWorld w(c.kind);
    if (c.customLive) w.app.prefs().SetString("Custom_LevelID_live", c.customLive);
    if (c.child) w.StoreChild();
    w.Open(0.5);
    const auto asked = w.app.http().Requests(kLiveSubjects);
    // Without a child there is nobody to ask for, and neither address may be called. The return
    // keeps the checks below from reading a request that does not exist.
    if (!c.level) {
        EXPECT_THAT(asked, IsEmpty());
        EXPECT_EQ(w.app.http().Count(kLiveClasses), 0);
        return;
    }
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().Query("levelid"), c.level);
    EXPECT_EQ(asked.back().Query("schoolid"), "aurora");
    EXPECT_EQ(asked.back().Query("studentid"), c.studentid);
    const auto live = w.app.http().Last(kLiveClasses);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->Query("levelid"), c.level);
    EXPECT_EQ(live->Query("studentid"), c.studentid);
}

// A student keeps the own year 3A even with 9Z stored, while a teacher and a parent follow the
// stored 2B. A teacher with nothing stored falls back to 3A.
INSTANTIATE_TEST_SUITE_P(
    Live, PageLevel,
    ::testing::Values(KindCase{"Student", "Student", "9Z", false, "3A", ""},
                      KindCase{"TeacherOnAnotherTab", "Teacher", "2B", false, "2B", ""},
                      KindCase{"TeacherWithoutTab", "Teacher", nullptr, false, "3A", ""},
                      KindCase{"Parent", "Parent", "2B", true, "2B", "u-lucas"},
                      KindCase{"ParentWithoutChild", "Parent", nullptr, false, nullptr, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Options and lists ------------------------------------------------------------------------

TEST(LivePage, OffersSubjectsButAoVivoAndDistinctDateRangesWithTheLastSelected) {
    LiveWorld w;
    w.Recorded({{"mat", "A1", "Março"}, {"mat", "A2", ""}, {"mat", "A3", "Abril"}, {"mat", "A4", " "},
                {"mat", "A5", "Março"}, {"mat", "A6", "Abril"}, {"port", "P1", "Junho"},
                {"mat", "X1", "Abril", "outra"}, {"mat", "X2", "Abril", "aurora", "1A"}});
    w.Live({{"AoVivo", " Ao vivo 1 ", ""}, {"AoVivo", "Outra escola", "", "outra"}, {"AoVivo", "Outro ano", "", "aurora", "1A"}});
    w.Open(0.5);
    Get_Lives& p = w.page();
    EXPECT_THAT(p.subjects_drop->Options(), ElementsAre("Matemática & Física", "Português"));
    // This pointer just guards the front() call below, which needs at least one logged request.
    const auto* asked = w.app.http().Last(kLiveClasses);
    ASSERT_NE(asked, nullptr);
    // The title contains an ampersand. Unencoded it would end the parameter early and the server
    // would see a shortened subject.
    EXPECT_NE(w.app.http().Requests(kLiveClasses).front().url.find("subjectid=Matem%C3%A1tica%20%26%20F%C3%ADsica"),
              std::string::npos)
        << "the title travels encoded";
    // A2 and A4 have a blank range and offer no option, and repeats are dropped in order of first
    // appearance: Março, Abril. Junho belongs to P1, of the other subject. The last option is
    // preselected, hence value 1.
    EXPECT_THAT(p.date_drop->Options(), ElementsAre("Março", "Abril"));
    EXPECT_EQ(p.date_drop->Value(), 1);
    EXPECT_THAT(w.Titles(p.classicSRIA_Classes->Data), ElementsAre("A3", "A6")) << "only the range, school and year";
    // The index is the place before the date range is applied: A1 is 0, A2 is 1, A3 is 2. A3 keeps
    // it although it is the first row shown.
    EXPECT_EQ(p.classicSRIA_Classes->Data[0].index, 2);
    EXPECT_THAT(w.Titles(p.classicSRIA_Lives->Data), ElementsAre("Ao vivo 1"));
    // Sent as " A " and trimmed on the way in, like the live class's title.
    EXPECT_EQ(p.classicSRIA_Lives->Data[0].roomid, "A");
    EXPECT_TRUE(p.classicSRIA_Lives->Data[0].canOpenURL);
    // The list changes with no time advanced: choosing a range filters the classes already loaded
    // and waits for no answer.
    p.date_drop->SetValue(0);
    EXPECT_THAT(w.Titles(p.classicSRIA_Classes->Data), ElementsAre("A1", "A5"));
}

// The old subject's classes must not stay on screen under the new subject's name, so one
// placeholder replaces them until the answer comes.
TEST(LivePage, ASubjectChangeShowsOneLoadingCardUntilItsClassesArrive) {
    LiveWorld w;
    w.Recorded({{"mat", "A1"}, {"mat", "A2"}});
    w.Open(0.5);
    Get_Lives& p = w.page();
    ASSERT_EQ(p.classicSRIA_Classes->Data.size(), 2u);
    // Recorded() matches this subject too, so the newer and narrower answer has to win. Its delay
    // of 1 s opens the window in which the placeholder can be looked at.
    w.app.http().OnGet(kLiveClasses).When([](const FakeHttp::Request& r) { return r.Query("subjectid") == "Português"; })
        .Reply(FakeHttp::Ok(ClassesJson({{"port", "P1"}})).After(1));
    w.sc().NavigateToPage(w.sc().actives_Pages.Page_Live_Classes);
    w.app.RunFrames(2);
    p.subjects_drop->SetValue(1);
    // Two rows have become one within SetValue() itself, before any time passes.
    ASSERT_EQ(p.classicSRIA_Classes->Data.size(), 1u);
    EXPECT_EQ(p.classicSRIA_Classes->Data[0].Title, "Carregando...");
    EXPECT_EQ(p.classicSRIA_Classes->Data[0].videoDuration, "00:00");
    w.app.Advance(0.2);
    Lives_Cards* loading = w.CardAt(*p.classicSRIA_Classes, 0);
    ASSERT_NE(loading, nullptr);
    // As it stands, without the row number and the leading blanks of a class's row.
    EXPECT_EQ(loading->Title->Text(), "Carregando...");
    EXPECT_EQ(loading->Description->Text(), "");
    EXPECT_EQ(loading->txtVideoDuration->Text(), "00:00");
    // One corner pixel and the size are compared, enough to tell the loading picture from a
    // class's own without comparing whole images.
    EXPECT_EQ(loading->cacheImage.user->Picture().pixelColor(0, 0), p.spriteVideLoading.pixelColor(0, 0));
    EXPECT_EQ(loading->cacheImage.user->Picture().size(), p.spriteVideLoading.size());
    // A tap on it plays nothing: it has no link.
    PlayerVideo* video = w.app.Find<PlayerVideo>(true);
    // Noted before the tap, because the player may already hold a link; what matters is that the
    // tap does not change it.
    const std::string linkBefore = video->playerVideo->GetLink();
    loading->gameObject()->widgetAs<ui::Button>()->Click();
    EXPECT_EQ(w.ShownPage(), "Page_Live_Classes");
    EXPECT_EQ(video->playerVideo->GetLink(), linkBefore);
    // A pending slider call would mean that playback had been started, even with page and link
    // unchanged.
    EXPECT_FALSE(video->IsInvoking(&PlayerVideo::WaitSliderSeek));
    // The clock passes the 1 s delay, and the real class takes the placeholder's place.
    w.app.Advance(1.5);
    EXPECT_THAT(w.Titles(p.classicSRIA_Classes->Data), ElementsAre("P1"));
}

// ---- Cards ------------------------------------------------------------------------------------

TEST(ClassCard, ARecordedTapPlaysFromTheStartWithoutNotesOrBrowser) {
    LiveWorld w;
    w.Recorded({{"mat", "Frações", "Maio", "aurora", "3A", "  https://video.test/fracoes  "}});
    w.Open(0.5);
    w.sc().NavigateToPage(w.sc().actives_Pages.Page_Live_Classes);
    Lives_Cards* card = w.CardAt(*w.page().classicSRIA_Classes, 0);
    ASSERT_NE(card, nullptr);
    PlayerVideo* video = w.app.Find<PlayerVideo>(true);
    // Stale values planted on purpose: without them the checks after the tap would pass even if
    // nothing were reset.
    video->isClasses = true;
    video->ClassID = "old";
    video->startVideoTimeMS = 99;
    const int height = ui::PreferredHeight(card->gameObject()->widget());
    card->gameObject()->widgetAs<ui::Button>()->Click();
    EXPECT_EQ(w.ShownPage(), "Page_Video");
    // The page to return to has to be stored when the player is shown, or going back would not
    // lead to the live classes.
    EXPECT_EQ(w.back().BackToPage.back(), w.sc().actives_Pages.Page_Live_Classes);
    EXPECT_FALSE(video->isClasses);
    EXPECT_EQ(video->ClassID, "");
    EXPECT_EQ(video->startVideoTimeMS, 0);
    EXPECT_EQ(video->playerVideo->GetLink(), "https://video.test/fracoes");
    // Compared with the card's own text and not with "Frações", since a class's row adds its
    // number and leading blanks to the title.
    EXPECT_EQ(video->txtTitleCourseMovie->Text(), card->Title->Text());
    // The layout and its notes may be absent, so each is checked just when it is there.
    if (FullScreenMode* layout = video->fullScreenMode.get()) {
        EXPECT_TRUE(layout->isLive);
        if (layout->Notes_Objetcts) {
            EXPECT_FALSE(layout->Notes_Objetcts->activeSelf());
        }
    }
    EXPECT_TRUE(video->IsInvoking(&PlayerVideo::WaitSliderSeek));
    EXPECT_THAT(w.app.urlOpener().opened(), IsEmpty());
    // The recorded row never expands: the card stays as high as it was.
    w.app.Advance(0.5);
    EXPECT_FALSE(card->gameObject()->GetComponent<ui::ExpandCollapseOnClick>()->expanded);
    EXPECT_EQ(ui::PreferredHeight(card->gameObject()->widget()), height);
}

// The link has to be that of the class the row shows at the time of the click. One remembered from
// the first binding would open class one from class two's card.
TEST(ClassCard, ALiveLinkOpensTrimmedAndARowReboundToAnotherClassOpensThatOne) {
    LiveWorld w;
    w.Live({{"AoVivo", "Um", "", "aurora", "3A", " https://meet.test/um "}});
    w.Open(0.5);
    w.sc().NavigateToPage(w.sc().actives_Pages.Page_Live_Classes);
    Get_Lives& p = w.page();
    Lives_Cards* card = w.CardAt(*p.classicSRIA_Lives, 0);
    ASSERT_NE(card, nullptr);
    card->bnt_LiveCard->Click();
    EXPECT_THAT(w.app.urlOpener().opened(), ElementsAre("https://meet.test/um"));
    w.Live({{"AoVivo", "Dois", "", "aurora", "3A", "https://meet.test/dois"}});
    p.UpdateView();
    w.app.Advance(0.5);
    Lives_Cards* again = w.CardAt(*p.classicSRIA_Lives, 0);
    // Without a reused card the second click would prove nothing about rebinding.
    ASSERT_EQ(again, card) << "the same row, bound to the new class";
    card->bnt_LiveCard->Click();
    EXPECT_EQ(w.app.urlOpener().last(), "https://meet.test/dois");
}

// A student's card has a code button and no roll-call button. Teachers and parents have it the
// other way round, but a parent's click must neither leave the page nor ask for the roll call's
// subjects.
TEST(ClassCard, OnlyATeachersCardOpensTheRollCallAndOnlyAStudentsSendsACode) {
    for (const char* kind : {"Teacher", "Parent", "Student"}) {
        SCOPED_TRACE(kind);
        LiveWorld w(kind);
        if (std::string(kind) == "Parent") w.StoreChild();
        w.app.http().OnGet(kCalendar).Reply(FakeHttp::Ok(CalendarJson({Entry{}})));
        // Opens the app as well, so the child and the calendar answer have to be in place by now.
        Lives_Cards* card = w.ShowOneLiveClass();
        ASSERT_NE(card, nullptr);
        const bool student = std::string(kind) == "Student";
        EXPECT_EQ(card->bnt_SendToken != nullptr, student);
        EXPECT_EQ(card->bnt_Attendence == nullptr, student);
        if (card->bnt_Attendence) {
            card->bnt_Attendence->Click();
            w.app.Advance(0.5);
            const bool teacher = std::string(kind) == "Teacher";
            EXPECT_EQ(w.ShownPage(), teacher ? "Page_SubjectsAttendences" : "Page_Live_Classes");
            EXPECT_EQ(w.app.http().Count(kSubjects), teacher ? 1 : 0);
            if (teacher) {
                // The card hands its room on to the roll call: the answer's " A " arrives trimmed,
                // and the heading joins it with the year 3A and the school's name.
                EXPECT_EQ(w.roll().roomID, "A");
                EXPECT_EQ(w.roll().txt_RoomID->Text(), "Sala: 3A - A\nEscola: Escola Aurora");
            }
        }
    }
}

// The card's body is itself a button, and its click must not toggle the expander sitting on the
// same object. The height is compared as well as the flag, since a change of layout could happen
// without it.
TEST(ClassCard, ATapOnALiveCardsBodyLeavesItAsHighAsItWas) {
    for (const char* kind : {"Teacher", "Parent", "Student"}) {
        SCOPED_TRACE(kind);
        LiveWorld w(kind);
        if (std::string(kind) == "Parent") w.StoreChild();
        Lives_Cards* card = w.ShowOneLiveClass();
        ASSERT_NE(card, nullptr);
        auto* expander = card->gameObject()->GetComponent<ui::ExpandCollapseOnClick>();
        QWidget* body = card->gameObject()->widget();
        const int height = ui::PreferredHeight(body);
        card->gameObject()->widgetAs<ui::Button>()->Click();
        w.app.Advance(0.5);
        EXPECT_FALSE(expander->expanded);
        EXPECT_EQ(ui::PreferredHeight(body), height);
        // The student's card opens its code field from its arrow.
        if (card->bnt_arrowDown) {
            card->bnt_arrowDown->Click();
            w.app.Advance(0.5);
            EXPECT_TRUE(expander->expanded);
        }
    }
}

}  // namespace

namespace {

// ---- School-year tabs -------------------------------------------------------------------------

std::string LevelsJson(const std::vector<std::string>& levels) {
    // The year "3A" in first place becomes levelid 3A, title "Ano 3A" and position 1; positions
    // count from 1 while the tabs are indexed from 0.
    std::string out = "[";
    for (size_t i = 0; i < levels.size(); ++i)
        out += std::string(i ? "," : "") + R"({"schoolid":"aurora","levelid":")" + levels[i] + R"(","title":"Ano )" +
               levels[i] + R"(","position":)" + std::to_string(i + 1) + "}";
    return out + "]";
}

struct TabCase {
    const char* name;
    std::vector<std::string> levels;
    const char* chosen;  // "Custom_LevelID_live"
    int highlighted;     // -1: none
    // Where the strip is scrolled to, from 0 at the left end to 1 at the right. Read just when a
    // tab is highlighted.
    float position;
};

class Tabs : public ::testing::TestWithParam<TabCase> {};

// The strip is there soon after opening, but the highlight comes half a second later, so the tabs
// are checked first and their colours after a further 0.7 s.
TEST_P(Tabs, BuildsTheStripSavesItAndHighlightsThePagesYearHalfASecondLater) {
    const TabCase& c = GetParam();
    LiveWorld w;
    w.app.prefs().SetString("Custom_LevelID_live", c.chosen);
    w.app.http().OnGet("/prod/school/live/level/teacher").Reply(FakeHttp::Ok(LevelsJson(c.levels)));
    w.Open(0.2);
    w.sc().NavigateToPage(w.sc().actives_Pages.Page_Live_Classes);
    Get_Lives& p = w.page();
    const auto tabs = p.Tabs();
    // Stops here on a mismatch, as the loops below index the tabs and the expected years together.
    ASSERT_EQ(tabs.size(), c.levels.size());
    EXPECT_TRUE(w.app.saveFile().Exists("LevelsSchools_aurora"));
    for (size_t i = 0; i < tabs.size(); ++i) {
        EXPECT_EQ(tabs[i]->levelid, c.levels[i]);
        // The suffix that makes a tab write the live page's own year preference,
        // Custom_LevelID_live.
        EXPECT_EQ(tabs[i]->live, "_live");
        EXPECT_EQ(tabs[i]->get_Lives.get(), &p);
    }
    w.app.Advance(0.7);
    // Each tab is checked both ways: the chosen one must be black and the others must not be. With
    // -1 no index matches, so no tab may be black.
    for (size_t i = 0; i < tabs.size(); ++i)
        EXPECT_EQ(tabs[i]->Title->GetColor().ToColor32() == ui::Color32(0, 0, 0, 255), int(i) == c.highlighted) << i;
    if (c.highlighted >= 0) {
        EXPECT_EQ(p.Index, c.highlighted);
        EXPECT_FLOAT_EQ(p.scroll_Levels->HorizontalNormalizedPosition(), c.position);
    }
}

// The position is the tab's index over the last index: 4A is 3 of 6, so 0.5. A single tab would
// make that 0 of 0, and the expected result is 0. In Missing the stored year is not among the
// tabs.
INSTANTIATE_TEST_SUITE_P(Live, Tabs,
                         ::testing::Values(TabCase{"OneTab", {"3A"}, "3A", 0, 0.f},
                                           TabCase{"Middle", {"1A", "2A", "3A", "4A", "5A", "6A", "7A"}, "4A", 3, 0.5f},
                                           TabCase{"Missing", {"1A", "2B"}, "9Z", -1, 0.f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The long teacher kind counts as a teacher too, and the test tells by finding "Teacher" in the
// name. For the others the strip exists but is hidden, and hiding it must not take the live list
// along.
TEST(Tabs, OnlyATeachersLivePageShowsTheStripOfSchoolYears) {
    for (const char* kind : {"Teacher", "Teacher_Calendly_FastDoubts", "Student", "Parent"}) {
        SCOPED_TRACE(kind);
        LiveWorld w(kind);
        if (std::string(kind) == "Parent") w.StoreChild();
        w.app.http().OnGet("/prod/school/live/level/teacher").Reply(FakeHttp::Ok(LevelsJson({"3A", "3B"})));
        w.Open(0.2);
        w.sc().NavigateToPage(w.sc().actives_Pages.Page_Live_Classes);
        w.app.RunFrames(2);
        const bool teacher = std::string(kind).find("Teacher") != std::string::npos;
        Get_Lives& p = w.page();
        ASSERT_NE(p.scroll_Levels, nullptr);
        // isVisibleTo() tells whether the strip would show if the window did, so the answer does
        // not depend on the window being on screen.
        EXPECT_EQ(p.scroll_Levels->isVisibleTo(w.app.window()), teacher);
        EXPECT_TRUE(w.page().classicSRIA_Lives->gameObject()->widget()->isVisibleTo(w.app.window())) << "the live list stays";
    }
}

// The live page and the recorded page keep their years under separate keys, and a click here may
// touch the live one alone.
TEST(TabClick, AClickStoresTheLiveYearAndReloadsThePage) {
    LiveWorld w;
    w.app.http().OnGet("/prod/school/live/level/teacher").Reply(FakeHttp::Ok(LevelsJson({"3A", "2B"})));
    w.Open(0.5);
    Get_Lives& p = w.page();
    ASSERT_EQ(p.Tabs().size(), 2u);
    // Empties the log, so that the subjects request found below can only come from the click.
    w.app.http().ClearRequests();
    p.Tabs()[1]->button->Click();
    w.app.Advance(0.3);
    EXPECT_EQ(w.app.prefs().GetString("Custom_LevelID_live"), "2B");
    EXPECT_EQ(w.app.prefs().GetString("Custom_LevelID"), "") << "the recorded page's year is its own";
    const auto* asked = w.app.http().Last(kLiveSubjects);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->Query("levelid"), "2B");
}

}  // namespace

namespace {

// Runs with the page hidden and with it shown, because the reload has to leave it as it found it
// in both cases.
TEST(SchoolSwitch, ReloadsTheLivePageForTheNewSchoolAndGivesItsLayerBack) {
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        LiveWorld w;
        w.Open(0.5);
        if (shown) w.sc().NavigateToPage(w.sc().actives_Pages.Page_Live_Classes);
        Page* live = w.sc().actives_Pages.Page_Live_Classes;
        ASSERT_EQ(live->Shown(), shown);
        // The new school goes into the preferences before the reload, which takes the school for
        // its requests from there.
        w.app.prefs().SetString("SchoolID_User", "horizonte");
        w.app.http().ClearRequests();
        ReloadForNewSchool(w.page());
        // Checked before time runs on: the page must be back in its former state when the call
        // returns, not just after the answers arrive.
        EXPECT_EQ(live->Shown(), shown);
        w.app.Advance(0.3);
        const auto* asked = w.app.http().Last(kLiveSubjects);
        ASSERT_NE(asked, nullptr);
        EXPECT_EQ(asked->Query("schoolid"), "horizonte");
        EXPECT_EQ(w.app.http().Last("/prod/school/live/level/teacher")->Query("schoolid"), "horizonte");
    }
}

}  // namespace

namespace {

// A reply that arrives but cannot be parsed counts as a failure, just like a request that fails
// outright. Both lead to another try without any action by the user.
TEST(LivePageFailures, AFailedOrUnreadableAnswerIsAskedAgainUntilItArrives) {
    LiveWorld w;
    w.app.http().OnGet(kLiveSubjects)
        .Reply(FakeHttp::Fail())
        .Reply(FakeHttp::Ok("<html>manutenção</html>"))
        .Reply(FakeHttp::Ok(R"([{"schoolid":"aurora","levelid":"3A","subjectid":"mat","title":"Matemática"}])"));
    w.Open(0.1);
    // Nothing usable has come yet, so the drop-down must stay without options and not offer
    // something made from the HTML page.
    EXPECT_EQ(w.page().subjects_drop->OptionCount(), 0);
    w.app.Advance(5);
    // The 5 s cover both pauses. Exactly three requests also shows that the asking stops once a
    // readable answer has arrived.
    EXPECT_EQ(w.app.http().Count(kLiveSubjects), 3);
    EXPECT_THAT(w.page().subjects_drop->Options(), ElementsAre("Matemática"));
}

}  // namespace
