// The roll call's calendar: the split into today, next and historic around the edges of the
// device's date, the class card's texts, the history by month and opening a class.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RollCallKit.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/LayoutElement.h"

using namespace rolltest;
using ::testing::ElementsAre;

namespace {

// ---- Split ------------------------------------------------------------------------------------

struct SplitCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    QDateTime now;
    const char* date;
    const char* teacher;
    // The raw text from the data. Only the exact spelling "true" counts as open.
    const char* open;
    CalendarSlot slot;
};

class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, PutsEachEntryInItsList) {
    const SplitCase& c = GetParam();
    Getdata_db::ClassCalendarBySchoolidLevelidSubjectid e;
    e.date = c.date;
    e.teacherid = c.teacher;
    e.isattendanceopen = c.open;
    // The last argument is the teacher who is looking. An entry lands in Today only if it is open,
    // dated on the current day and belongs to that teacher; an open entry failing either of the
    // other two goes to Next.
    EXPECT_EQ(SplitCalendarEntry(e, c.now, "u-me"), c.slot);
}

QDateTime At(int y, int m, int d, int h, int min) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

// The calendar day decides, not the hours: a class at 08:00 is still today's at 23:59, and two
// minutes later an open class of the day before is Next. A flag that is not exactly "true" gives
// Historic even for the teacher's own class of today. An open entry whose date cannot be read goes
// to Next. A T between date and time is read like a space.
INSTANTIATE_TEST_SUITE_P(
    Calendar, Split,
    ::testing::Values(
        SplitCase{"OwnToday", At(2021, 1, 31, 23, 59), "2021-01-31 08:00:00", "u-me", "true", CalendarSlot::Today},
        SplitCase{"JustPastMidnightTheDayBeforeIsNext", At(2021, 2, 1, 0, 1), "2021-01-31 23:00:00", "u-me", "true",
                  CalendarSlot::Next},
        SplitCase{"NewDayIsToday", At(2021, 2, 1, 0, 1), "2021-02-01 10:00:00", "u-me", "true", CalendarSlot::Today},
        SplitCase{"LeapDay", At(2024, 2, 29, 12, 0), "2024-02-29 07:30:00", "u-me", "true", CalendarSlot::Today},
        SplitCase{"YearEnd", At(2021, 12, 31, 23, 59), "2021-12-31 23:00:00", "u-me", "true", CalendarSlot::Today},
        SplitCase{"AnotherTeachersToday", At(2021, 5, 4, 9, 0), "2021-05-04 10:00:00", "u-other", "true",
                  CalendarSlot::Next},
        SplitCase{"SameDayNextYearIsNotToday", At(2021, 5, 4, 9, 0), "2022-05-04 10:00:00", "u-me", "true",
                  CalendarSlot::Next},
        SplitCase{"CapitalTrueIsHistoric", At(2021, 5, 4, 9, 0), "2021-05-04 10:00:00", "u-me", "True",
                  CalendarSlot::Historic},
        SplitCase{"BlankTrueIsHistoric", At(2021, 5, 4, 9, 0), "2021-05-04 10:00:00", "u-me", " true",
                  CalendarSlot::Historic},
        SplitCase{"EmptyIsHistoric", At(2021, 5, 4, 9, 0), "2021-05-04 10:00:00", "u-me", "", CalendarSlot::Historic},
        SplitCase{"UnparsableOpenIsNext", At(2021, 5, 4, 9, 0), "amanhã", "u-me", "true", CalendarSlot::Next},
        SplitCase{"OffsetTurnedToLocalTime", At(2021, 5, 4, 9, 0), "2021-05-04T10:00:00", "u-me", "true",
                  CalendarSlot::Today}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Card texts -------------------------------------------------------------------------------

struct TextCase {
    const char* start;
    const char* end;
    // Three results of one call: the full line on the card, the date alone and the hours alone.
    const char* shown;
    const char* startDate;
    const char* hour;
};

class CardText : public ::testing::TestWithParam<TextCase> {};

TEST_P(CardText, ShowsWeekdayDateAndHours) {
    const TextCase& c = GetParam();
    const ClassDateTexts t = FormatClassDates(c.start, c.end);
    EXPECT_EQ(t.shown, c.shown);
    EXPECT_EQ(t.formatedStartDate, c.startDate);
    EXPECT_EQ(t.formatedHour, c.hour);
}

// 4 May 2021 is a Tuesday and 8 May a Saturday, hence "Ter" and "Sáb". Without a time of day the
// start is shown as it came, followed by "das " and no hours, though the separate date is still
// formatted. If the start cannot be read, the date and hours stay empty, even with a good end.
INSTANTIATE_TEST_SUITE_P(
    Calendar, CardText,
    ::testing::Values(TextCase{"2021-05-04 10:00:00", "2021-05-04 11:30:00", "Ter - 04/05/2021 das 10h00 às 11h30",
                               "04/05/2021", "10:00 às 11:30"},
                      TextCase{"2021-05-08 07:05:00", "2021-05-08 08:00:00", "Sáb - 08/05/2021 das 07h05 às 08h00",
                               "08/05/2021", "07:05 às 08:00"},
                      TextCase{"2021-05-04", "2021-05-04", "2021-05-04 das ", "04/05/2021", ""},
                      TextCase{"talvez", "2021-05-04 11:30:00", "talvez das ", "", ""}));

// ---- Calendar page ----------------------------------------------------------------------------

TEST(CalendarPage, RoomSubjectsFillTheKeyedDropdownAndTheSplitFillsTheListsAndNotices) {
    World w;
    w.Open();
    Entry mine;                       // today, this teacher
    Entry other = mine;
    other.teacher = "u-rita";         // today, another teacher: next
    other.date = "2021-05-04 14:00:00";
    Entry closed = mine;
    closed.open = "false";
    closed.date = "2021-04-20 10:00:00";
    w.OpenRoom({mine, other, closed});

    GetStudents_Atendence& r = w.roll();
    Dropdown_Keys* keys = r.SubjectKeys();
    ASSERT_NE(keys, nullptr);
    // Three entries share one subject, so the dropdown offers it once.
    ASSERT_EQ(keys->dropOptions.size(), 1u);
    EXPECT_EQ(keys->dropOptions[0].key, "Matemática");
    // The calendar request must carry the subject's key, the room and the signed-in teacher, since
    // these choose the entries returned.
    const auto* asked = w.app.http().Last(kCalendar);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->Query("subjectid"), "Matemática");
    EXPECT_EQ(asked->Query("roomid"), "A");
    EXPECT_EQ(asked->Query("userid"), "u-fernanda");
    ASSERT_EQ(r.todayList.size(), 1u);
    EXPECT_EQ(r.todayList[0]->teacherid, "u-fernanda");
    ASSERT_EQ(r.nextList.size(), 1u);
    EXPECT_EQ(r.nextList[0]->teacherid, "u-rita");
    EXPECT_EQ(r.historicList.size(), 1u);
    // The notice for an empty list stays hidden while the list has an entry.
    EXPECT_FALSE(r.label_Today_WithoutContent->activeSelf());

    // The lists are filled by now, but the holders are bound during frames, so these must run
    // before one is asked for.
    w.app.RunFrames(2);
    auto* holder = r.classicSRIA_Attendence_Today->GetItemViewsHolderIfVisible(0);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->card()->date->Text(), "Ter - 04/05/2021 das 10h00 às 11h30");

    // Opening a room with no entries has to empty the lists of the room before, which brings the
    // notices up.
    w.OpenRoom({});
    EXPECT_TRUE(r.label_Today_WithoutContent->activeSelf());
    EXPECT_EQ(r.label_Today_WithoutContent->widgetAs<ui::Label>()->Text(), "Você não tem nenhuma chamada hoje");
    EXPECT_EQ(r.label_Nexts_WithoutContent->widgetAs<ui::Label>()->Text(), "Você não tem nenhuma chamada agendada");
    EXPECT_EQ(r.label_Historics_WithoutContent->widgetAs<ui::Label>()->Text(), "Você não tem nenhum histórico ainda");
}

TEST(CalendarPage, AnAnswerForARoomLeftMeanwhileIsDropped) {
    World w;
    w.Open();
    w.OpenRoom({Entry{}});
    GetStudents_Atendence& r = w.roll();
    // The late answer holds two entries where one is shown now, so the count alone tells whether
    // it got through.
    w.app.http().OnGet(kCalendar).Reply(FakeHttp::Ok(CalendarJson({Entry{}, Entry{}})).After(1));
    r.GetTeacherSubjectsAttendence("Matemática");
    r.OpenRoom("aurora", "3B", "B", "u-fernanda");  // another room before the answer
    // Runs past the delay of one second, so the answer has arrived and been dropped, not merely
    // failed to come yet.
    w.app.Advance(1.5);
    EXPECT_EQ(r.todayList.size(), 1u) << "the old room's answer must not fill the new room's lists";
}

TEST(HistoryPage, KeepsOnlyClosedClassesFirstMonthSelectedAndFiltersByMonth) {
    World w;
    w.Open();
    w.OpenRoom({Entry{}});
    Entry april;
    april.open = "false";
    april.filter = "Abril";
    april.date = "2021-04-20 10:00:00";
    Entry march = april;
    march.filter = "Março";
    march.date = "2021-03-10 10:00:00";
    // An open class among the closed ones, with a month of its own: if it were kept, "Junho" would
    // appear in the dropdown.
    Entry stillOpen = april;
    stillOpen.open = "true";
    stillOpen.filter = "Junho";
    // A second class in April, placed after March in the answer. The month must still be listed
    // once, and both April classes must show together.
    Entry april2 = april;
    april2.date = "2021-04-27 10:00:00";
    w.app.http()
        .OnGet("/prod/school/level/subject/class/calendar/all/historic")
        .Reply(FakeHttp::Ok(CalendarJson({april, stillOpen, march, april2})));
    GetStudents_Atendence& r = w.roll();
    r.GetTeacherSubjectsAttendence_Historic_SeeAll();
    w.app.Advance(0.3);
    EXPECT_EQ(w.ShownPage(), "Page_Presence_Historic_SeeAll");
    EXPECT_THAT(r.dp_FilterMonth_HistoricSeeAll->Options(), ElementsAre("Abril", "Março"));
    EXPECT_EQ(r.dp_FilterMonth_HistoricSeeAll->Value(), 0);
    // A reference to the adapter's own models, so after the month changes below it shows the new
    // contents without being fetched again.
    auto& shown = r.classicSRIA_Attendence_Historics_SeeAll->Data;
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].date, april.date);
    EXPECT_EQ(shown[1].date, april2.date);
    // The last row is marked within the filtered month, not within the full history.
    EXPECT_TRUE(shown[1].isLast);
    r.dp_FilterMonth_HistoricSeeAll->SetValue(1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].date, march.date);
    // Filtering changes only what is shown; the three closed classes stay stored, so another month
    // can be picked without a new request.
    EXPECT_EQ(r.historicList_SeeAll.size(), 3u);
}

// ---- Opening a class --------------------------------------------------------------------------

struct OpenCase {
    const char* name;
    bool own;
    bool yes;       // the other teacher's question's answer
    bool opened;    // the presence page shown, students asked for
};

class OpenClass : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenClass, OwnOpensAtOnceAnotherTeachersAsksFirst) {
    const OpenCase& c = GetParam();
    World w;
    w.Open();
    Entry e;
    if (!c.own) e.teacher = "u-rita";
    e.token = "K7";
    // The clock is set before the room opens, because the split into lists compares the entry with
    // this day. The teacher's own class then lands in today's list and the other teacher's in the
    // next one.
    w.app.clock().Set(QDateTime(QDate(2021, 5, 4), QTime(9, 0)));
    w.OpenRoom({e});
    w.sc().NavigateToPage(w.sc().actives_Pages.Page_SubjectsAttendences);
    w.app.http().OnGet(kStudents).Reply(FakeHttp::Ok(StudentsJson({{"s1", true}})));
    GetStudents_Atendence& r = w.roll();
    // Stands for an id left from a class opened earlier, which must not be counted as present in
    // this one.
    r.useridPresentList.Add("old");
    ClassicSRIA_Attendence_Today* today = c.own ? r.classicSRIA_Attendence_Today.get() : nullptr;
    if (c.own) w.OpenCard(today);
    else {
        w.app.RunFrames(2);
        auto* holder = r.classicSRIA_Attendence_Nexts->GetItemViewsHolderIfVisible(0);
        ASSERT_NE(holder, nullptr);
        // Another teacher's class only brings up the question here; the page changes after the
        // answer.
        holder->card()->Open_StudentsAtendence();
        EXPECT_TRUE(w.dialog().Shown());
        EXPECT_EQ(w.dialog().Title->Text(), "Essa aula não é sua. \nDeseja realmente abrir a chamada?");
        (c.yes ? w.dialog().bnt_Yes : w.dialog().bnt_No)->Click();
        EXPECT_FALSE(w.dialog().Shown());
    }
    w.app.Advance(0.5);
    // The details checked from here to the information text are expected even when the answer is
    // No, so they are taken over whether or not the page opens.
    EXPECT_EQ(r.isMyAttendance, c.own);
    EXPECT_EQ(r.date, e.date);
    EXPECT_EQ(r.schoolid_levelid_subjectid_date, e.Key());
    EXPECT_EQ(r.TokenInUse, "K7");
    EXPECT_TRUE(r.Token_Generated);
    EXPECT_FALSE(r.useridPresentList.Contains("old")) << "another class's ids are gone";
    EXPECT_EQ(r.txt_RoomID_Info->Text(),
              "Sala: Matemática - 3A (A)\nEscola: Escola Aurora\nData: Ter - 04/05/2021 - 10h00 às 11h30\nProfessor: "
              "Fernanda Lima");
    EXPECT_EQ(w.ShownPage(), c.opened ? "Page_StudentsAttendences" : "Page_SubjectsAttendences");
    // After a No, no students are requested, since the page that needs them is not shown.
    EXPECT_EQ(w.app.http().Count(kStudents), c.opened ? 1 : 0);
    if (c.opened) {
        // The page the teacher came from is on top of the back stack, so going back returns there.
        EXPECT_EQ(w.back().BackToPage.back(), w.sc().actives_Pages.Page_SubjectsAttendences);
        EXPECT_THAT(w.InPersonIds(), ElementsAre("s1"));
    }
}

// The own class has no question, so its answer has no effect and one case is enough for it.
INSTANTIATE_TEST_SUITE_P(Calendar, OpenClass,
                         ::testing::Values(OpenCase{"Own", true, false, true}, OpenCase{"OtherYes", false, true, true},
                                           OpenCase{"OtherNo", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OpeningAClass, ATapOpensTheClassAndNeverExpandsTheCard) {
    World w;
    w.Open();
    w.OpenRoom({Entry{}});
    w.sc().NavigateToPage(w.sc().actives_Pages.Page_SubjectsAttendences);
    w.app.http().OnGet(kStudents).Reply(FakeHttp::Ok(StudentsJson({{"s1", true}})));
    w.app.RunFrames(2);
    auto* holder = w.roll().classicSRIA_Attendence_Today->GetItemViewsHolderIfVisible(0);
    ASSERT_NE(holder, nullptr);
    QWidget* row = holder->card()->gameObject()->widget();
    const int height = ui::PreferredHeight(row);
    // Without a real height to start with, the comparison at the end would prove nothing.
    ASSERT_GT(height, 0);
    // The row has both a card and an expander, and the click goes to the button they share. Half a
    // second is longer than an expansion takes, so a height that grew would show in the checks
    // below.
    holder->card()->gameObject()->widgetAs<ui::Button>()->Click();
    w.app.Advance(0.5);
    EXPECT_EQ(w.ShownPage(), "Page_StudentsAttendences");
    EXPECT_FALSE(holder->card()->gameObject()->GetComponent<ui::ExpandCollapseOnClick>()->expanded);
    EXPECT_EQ(ui::PreferredHeight(row), height);
}

TEST(OpeningAClass, AClassWithoutCodeHidesThePanelAndAHistoryCardReturnsToTheHistory) {
    World w;
    w.Open();
    w.OpenRoom({Entry{}});
    GetStudents_Atendence& r = w.roll();
    // A code left over from another class, so the empty value below shows that it was cleared.
    r.TokenInUse = "OLD";
    Entry e;
    // Blanks alone count as no code: the panel is hidden and TokenInUse ends up empty, not three
    // spaces.
    e.token = "   ";
    GetStudents_Atendence::OpenedClass c;
    c.teacherid = "u-fernanda";
    c.attendancetoken = e.token;
    c.realDateString = e.date;
    // Decides where going back leads: to the full history instead of the page with the three
    // lists.
    c.isHistoric_SeeAll = true;
    c.schoolid = "aurora";
    c.levelid = "3A";
    c.subjectid = "Matemática";
    w.app.http().OnGet(kStudents).Reply(FakeHttp::Ok(StudentsJson({})));
    r.OpenClass(c);
    EXPECT_FALSE(r.Token_Panel->activeSelf());
    EXPECT_EQ(r.TokenInUse, "");
    EXPECT_FALSE(r.Token_Generated);
    EXPECT_EQ(w.back().BackToPage.back(), w.sc().actives_Pages.Page_Presence_Historic_SeeAll);
}

}  // namespace
