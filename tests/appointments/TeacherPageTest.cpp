// The teacher's appointments page: the subjects of the current school, the stored selection,
// the three lists by subject and status, and the answers it must not show.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AppointmentsKit.h"
#include "platform/ui/Dropdown.h"
#include "shell/Card_SchoolID.h"
#include "support/CapturingLog.h"

using namespace appttest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Builds one appointment for the teacher's lists. The subject is part of the key, so a key on a
// card tells which subject's answer was drawn. The school part is fixed, which is why keys start
// with "aurora_" even in the tests that switch to "horizonte".
Appt Of(const std::string& subject, const std::string& date, const std::string& status) {
    Appt a;
    a.subject = subject;
    a.date = date;
    a.key = "aurora_" + subject + "_" + date;
    a.status = status;
    return a;
}

struct TeacherWorld : World {
    TeacherWorld() { Login("Teacher_Calendly"); }
    // Returns the subject of each request to the path, in the order sent and with repeats kept, so
    // comparing with ElementsAre checks the number of requests as well as their subjects.
    std::vector<std::string> AskedSubjects(const char* path = "/prod/calendly/subject") {
        std::vector<std::string> out;
        for (const auto& r : app.http().Requests(path)) out.push_back(r.Query("subjectid"));
        return out;
    }
};

// ---- Subjects and the stored selection -------------------------------------------------------

struct IndexCase {
    int stored;         // preference "Current_SubjectID_Calendly"; INT32_MIN: none
    size_t subjects;    // of the current school
    // Index among the current school's subjects. It is not checked when there are none, because
    // the test returns before that.
    int selected;
    bool dropdownShown;
};

class StoredIndex : public ::testing::TestWithParam<IndexCase> {};

// The index counts only the current school's subjects. Stored 1 with two subjects stays 1 and
// selects Física; stored 3 with two subjects, or stored -1, falls back to 0 and selects Português.
TEST_P(StoredIndex, FallsBackToTheFirstSubjectAndShowsTheDropdownFromTwo) {
    const IndexCase& c = GetParam();
    TeacherWorld w;
    const std::vector<std::pair<std::string, std::string>> all = {
        {"horizonte", "Matemática"}, {"aurora", "Português"}, {"aurora", "Física"}, {"aurora", "Química"}};
    // Another school's subject is saved first, so an index applied to the unfiltered list would be
    // off by one: 0 would give Matemática instead of Português.
    std::vector<std::pair<std::string, std::string>> saved = {all[0]};
    // The table above holds three subjects of the current school, so a case may ask for three at
    // most.
    for (size_t i = 0; i < c.subjects; ++i) saved.push_back(all[1 + i]);
    w.TeacherSubjects(saved);
    w.app.prefs().SetInt("Current_SubjectID_Calendly", c.stored);
    w.app.http().OnGet("/prod/calendly/subject").Reply(FakeHttp::Ok("[]"));
    w.Open(0.2);

    Calendly_Teacher& page = w.teacher();
    std::vector<std::string> expected;
    for (size_t i = 0; i < c.subjects; ++i) expected.push_back(all[1 + i].second);
    EXPECT_EQ(page.SubjectID_Calendly, expected) << "only the current school's, in saved order";
    EXPECT_EQ(page.Dropdown()->Options(), expected);
    EXPECT_EQ(page.DropDown_ChangeSubjects->activeSelf(), c.dropdownShown);
    // Without a subject nothing may be requested, and the checks further down would index an empty
    // list.
    if (c.subjects == 0) {
        EXPECT_THAT(w.AskedSubjects(), IsEmpty());
        EXPECT_THAT(CardsUnder(page.Content_Calendly), IsEmpty()) << "no subject, no placeholder";
        return;
    }
    EXPECT_EQ(page.Current_SubjectID_Calendly, c.selected);
    // The corrected index is written back to the preference. The default of -9 matches no case, so
    // a missing value cannot pass for 0.
    EXPECT_EQ(w.app.prefs().GetInt("Current_SubjectID_Calendly", -9), c.selected);
    EXPECT_EQ(page.Dropdown()->Value(), c.selected);
    // Exactly one request: filling the dropdown and setting its value must not start a second
    // load.
    EXPECT_THAT(w.AskedSubjects(), ElementsAre(expected[static_cast<size_t>(c.selected)]));
    EXPECT_EQ(w.app.http().Last("/prod/calendly/subject")->Query("schoolid"), "aurora");
}

// Crosses the stored values -1, 0, 1 and 3 with zero, one and two subjects. Only stored 1 with two
// subjects keeps an index other than 0.
INSTANTIATE_TEST_SUITE_P(Teacher, StoredIndex,
                         ::testing::Values(IndexCase{-1, 0, 0, false}, IndexCase{0, 0, 0, false}, IndexCase{1, 0, 0, false},
                                           IndexCase{3, 0, 0, false}, IndexCase{-1, 1, 0, false}, IndexCase{0, 1, 0, false},
                                           IndexCase{1, 1, 0, false}, IndexCase{3, 1, 0, false}, IndexCase{-1, 2, 0, true},
                                           IndexCase{0, 2, 0, true}, IndexCase{1, 2, 1, true}, IndexCase{3, 2, 0, true}));

// ---- Lists by subject and status ---------------------------------------------------------------

TEST(TeacherPage, ShowsTheSelectedSubjectsAppointmentsByStatus) {
    TeacherWorld w;
    w.TeacherSubjects({{"aurora", "Português"}, {"aurora", "Física"}});
    // The same answer serves all three requests and includes one Física record. Português is
    // selected, so that record must show in none of the lists, even though the server sent it.
    const std::vector<Appt> answer = {Of("Português", "2024-03-08 10:00:00", "Scheduled"),
                                      Of("Física", "2024-03-05 10:00:00", "Scheduled"),
                                      Of("Português", "2024-03-06 10:00:00", "Scheduled"),
                                      Of("Português", "2024-02-06 10:00:00", "Completed"),
                                      Of("Português", "2024-02-07 10:00:00", "Canceled")};
    w.app.http().OnGet("/prod/calendly/subject").Reply(FakeHttp::Ok(ListJson(answer)));
    w.app.http().OnGet("/prod/calendly/subject/all/schedule").Reply(FakeHttp::Ok(ListJson(answer)));
    w.app.http().OnGet("/prod/calendly/subject/all/historic").Reply(FakeHttp::Ok(ListJson(answer)));
    w.Open(0.2);
    Calendly_Teacher& page = w.teacher();

    EXPECT_THAT(Keys(page.Content_Calendly),
                ElementsAre("aurora_Português_2024-03-06 10:00:00", "aurora_Português_2024-03-08 10:00:00"));
    // The teacher's past list takes completed appointments only, unlike the student's, where a
    // canceled one also counts as past.
    EXPECT_THAT(Keys(page.Content_HistoricCalendly), ElementsAre("aurora_Português_2024-02-06 10:00:00"))
        << "another status shows on the all-appointments page only";

    page.Open_Calendly_SeeAll();
    w.app.Advance(0.2);
    EXPECT_EQ(w.ShownPage(), "Page_Calendly_All");
    // No filter by status here: scheduled, completed and canceled records share one list, earliest
    // first.
    EXPECT_THAT(Keys(page.Content_Calendly_All),
                ElementsAre("aurora_Português_2024-02-06 10:00:00", "aurora_Português_2024-02-07 10:00:00",
                            "aurora_Português_2024-03-06 10:00:00", "aurora_Português_2024-03-08 10:00:00"));
    page.Open_Calendly_SeeAll_Historic();
    w.app.Advance(0.2);
    EXPECT_EQ(w.ShownPage(), "Page_Calendly_Historic_SeeAll");
    EXPECT_THAT(Keys(page.Content_HistoricCalendly_Historic_SeeAll), ElementsAre("aurora_Português_2024-02-06 10:00:00"));
    EXPECT_THAT(w.AskedSubjects("/prod/calendly/subject/all/historic"), ElementsAre("Português"));

    // A single step back from the history leads to the teacher's main page and not to the
    // all-appointments page opened before it.
    w.back().Back_ToScene();
    EXPECT_EQ(w.ShownPage(), "Page_Scheduled_Teachers");
    w.app.Advance(1.5);
    w.app.Screenshot("appointments-teacher-page");
}

TEST(TeacherPage, EmptyAnswersPutThePlaceholdersAtOnce) {
    TeacherWorld w;
    w.TeacherSubjects({{"aurora", "Português"}});
    w.app.http().OnGet("/prod/calendly/subject").Reply(FakeHttp::Ok("[]"));
    w.app.http().OnGet("/prod/calendly/subject/all/schedule").Reply(FakeHttp::Ok("[]"));
    // Only 0.1 s passes, well under the half second the student's page waits, so the placeholders
    // must come with the answer.
    w.Open(0.1);
    EXPECT_THAT(Subjects(w.teacher().Content_Calendly), ElementsAre("Você ainda nao tem nenhum agendamento marcado."));
    EXPECT_THAT(Subjects(w.teacher().Content_HistoricCalendly), ElementsAre("Você ainda nao tem nenhum histórico."));
    w.teacher().Open_Calendly_SeeAll();
    w.app.Advance(0.1);
    // The teacher's page of all appointments uses the same text as its upcoming list, while the
    // student's has a shorter one.
    EXPECT_THAT(Subjects(w.teacher().Content_Calendly_All), ElementsAre("Você ainda nao tem nenhum agendamento marcado."));
}

TEST(TeacherPage, TheDropdownSelectsStoresAndReloads) {
    TeacherWorld w;
    w.TeacherSubjects({{"aurora", "Português"}, {"aurora", "Física"}});
    // Each answer carries the subject that was asked for, so the card that appears shows which
    // request it came from.
    w.app.http().OnGet("/prod/calendly/subject").Handle([](const FakeHttp::Request& r) {
        return FakeHttp::Ok(ListJson({Of(r.Query("subjectid"), "2024-03-08 10:00:00", "Scheduled")}));
    });
    w.Open(0.2);
    // Changing the value is all the test does; storing the index and loading again have to follow
    // from it.
    w.teacher().Dropdown()->SetValue(1);
    w.app.Advance(0.2);
    EXPECT_EQ(w.app.prefs().GetInt("Current_SubjectID_Calendly", 0), 1);
    EXPECT_THAT(w.AskedSubjects(), ElementsAre("Português", "Física"));
    EXPECT_THAT(Keys(w.teacher().Content_Calendly), ElementsAre("aurora_Física_2024-03-08 10:00:00"));
}

TEST(TeacherPage, DropsAnAnswerForASubjectOrSchoolNoLongerSelected) {
    TeacherWorld w;
    w.TeacherSubjects({{"aurora", "Português"}, {"aurora", "Física"}, {"horizonte", "Matemática"}});
    w.app.http().OnGet("/prod/calendly/subject").Handle([](const FakeHttp::Request& r) {
        // The first subject's answer is slow.
        FakeHttp::Answer a = FakeHttp::Ok(ListJson({Of(r.Query("subjectid"), "2024-03-08 10:00:00", "Scheduled")}));
        // Português is asked for on opening and is due after about 1.0 s. Física is asked for
        // about 0.1 s later and is due at about 0.2 s, so the answers arrive in the reverse order
        // of the requests.
        return a.After(r.Query("subjectid") == "Português" ? 1.0 : 0.1);
    });
    w.Open(0.1);
    w.teacher().Dropdown()->SetValue(1);
    w.app.Advance(2);
    EXPECT_THAT(Keys(w.teacher().Content_Calendly), ElementsAre("aurora_Física_2024-03-08 10:00:00"))
        << "the slow answer for the first subject came last and was dropped";

    // A school switch while the new school's subject is asked for.
    w.app.prefs().SetString("SchoolID_User", "horizonte");
    w.teacher().Dropdown()->SetValue(0);  // back to Português, slow again
    w.app.RunFrames(1);
    // The subjects are rebuilt before the load, because the load asks for whichever subject is
    // selected.
    w.teacher().Reload_Dropdown_Subjects();
    w.teacher().LoadOnStart();
    w.app.Advance(2);
    EXPECT_EQ(w.teacher().SubjectID_Calendly, std::vector<std::string>{"Matemática"});
    EXPECT_THAT(Keys(w.teacher().Content_Calendly), ElementsAre("aurora_Matemática_2024-03-08 10:00:00"));
}

TEST(TeacherPage, AnAnswerThatIsNotTheListKeepsTheCardsAndLogsNoRecord) {
    CapturingLog log;
    TeacherWorld w;
    w.TeacherSubjects({{"aurora", "Português"}});
    Appt secret = Of("Português", "2024-03-08 10:00:00", "Scheduled");
    // The second reply is not JSON and the third is valid JSON but no list. Neither counts as an
    // empty list, which would replace the card with a placeholder as "[]" does.
    w.app.http().OnGet("/prod/calendly/subject")
        .Reply(FakeHttp::Ok(ListJson({secret})))
        .Reply(FakeHttp::Ok("não é JSON"))
        .Reply(FakeHttp::Ok("null"))
        .Reply(FakeHttp::Ok(ListJson({secret, Of("Português", "2024-03-09 10:00:00", "Scheduled")})));
    w.Open(0.2);
    w.teacher().LoadOnStart();
    w.app.Advance(0.1);
    EXPECT_EQ(Keys(w.teacher().Content_Calendly).size(), 1u);
    // The test makes no further call, so the second card can appear only through the page's own
    // retries.
    w.app.Advance(5);
    EXPECT_EQ(Keys(w.teacher().Content_Calendly).size(), 2u);
    // The log line gives the number of appointments and not their contents.
    EXPECT_TRUE(log.Contains("Calendly API: 2 appointments")) << log.Joined();
    EXPECT_FALSE(log.Contains("ana@escola.test")) << "no user record in the log";
}

TEST(TeacherPage, ASchoolSwitchBringsTheNewSchoolsSubjectsAndAppointments) {
    TeacherWorld w;
    w.TeacherSubjects({{"aurora", "Português"}, {"aurora", "Física"}, {"horizonte", "Matemática"}});
    List<Getdata_db::School> schools = List<Getdata_db::School>::Empty();
    for (const char* id : {"aurora", "horizonte"}) {
        auto school = std::make_shared<Getdata_db::School>();
        school->schoolid = id;
        school->name = id;
        schools.push_back(school);
    }
    // Saved before Open, so that the school's card exists when the test looks for it.
    SaveList(w.app.saveFile(), "Schools_List", schools);
    // Index 1 is Física at "aurora". The other school has a single subject, so the same index is
    // out of range after the switch and has to drop to 0.
    w.app.prefs().SetInt("Current_SubjectID_Calendly", 1);
    w.app.http().OnGet("/prod/calendly/subject").Handle([](const FakeHttp::Request& r) {
        return FakeHttp::Ok(ListJson({Of(r.Query("subjectid"), "2024-03-08 10:00:00", "Scheduled")}));
    });
    w.Open(0.5);
    EXPECT_THAT(w.AskedSubjects(), ElementsAre("Física"));

    Card_SchoolID* horizonte = nullptr;
    for (Card_SchoolID* card : w.app.engine().FindAll<Card_SchoolID>(true))
        if (card->SchoolID == "horizonte") horizonte = card;
    // Stops the test before a null card is used below.
    ASSERT_NE(horizonte, nullptr);
    // Choosing the card is the only step: unlike the test that drops late answers, this one calls
    // neither Reload_Dropdown_Subjects nor LoadOnStart.
    horizonte->ApplySchoolID();
    w.app.Advance(0.5);
    EXPECT_EQ(w.teacher().SubjectID_Calendly, std::vector<std::string>{"Matemática"});
    EXPECT_FALSE(w.teacher().DropDown_ChangeSubjects->activeSelf());
    EXPECT_EQ(w.app.prefs().GetInt("Current_SubjectID_Calendly", -1), 0) << "the stored index no longer fits";
    // One request per school; a repeated load during the switch would add a third entry.
    EXPECT_THAT(w.AskedSubjects(), ElementsAre("Física", "Matemática"));
    EXPECT_EQ(w.app.http().Last("/prod/calendly/subject")->Query("schoolid"), "horizonte");
    EXPECT_THAT(Keys(w.teacher().Content_Calendly), ElementsAre("aurora_Matemática_2024-03-08 10:00:00"));
}

TEST(TeacherPage, OnlyTheTeacherSideAsks) {
    for (const char* kind : {"Student", "Parent"}) {
        SCOPED_TRACE(kind);
        World w;
        w.Login(kind);
        // A subject of the current school is saved, so only the user's kind can be what holds the
        // request back.
        w.TeacherSubjects({{"aurora", "Português"}});
        w.Open(0.2);
        w.teacher().LoadOnStart();
        w.app.Advance(0.2);
        EXPECT_EQ(w.app.http().Count("/prod/calendly/subject"), 0);
    }
}

}  // namespace
