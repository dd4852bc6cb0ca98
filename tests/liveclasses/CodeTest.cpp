// The roll-call code: the teacher's code request and its question, the student's typed code and
// its answers, and the pushed confirmations that move a student online.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RollCallKit.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

using namespace rolltest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The teacher's app, opened on a room with one class whose two students both start in the
// in-person list. A test clicks the code button, lets fake time run with Advance() so that queued
// answers can land, then reads the roll-call screen's public state. Nothing is answered until time
// is advanced, which is why a check right after a click sees the busy state. Each test builds its
// own world, so queued answers, the code in use and the lists do not leak from one test to
// another.
struct CodeWorld : World {
    Entry e;
    CodeWorld() {
        Open();
        OpenRoom({e});
        OpenClass(e, {{"s1", false}, {"s2", true}});
    }
    // Looked up afresh on each call and not owned by the caller. The roll-call screen has to
    // exist, which the constructor sees to.
    ui::Button* CodeButton() { return roll().bntGenerateToken->widgetAs<ui::Button>(); }
};

// The code's answer has to reach four places: the label, TokenInUse, the Token_Generated flag and
// the open class's calendar entry. The calendar itself must also be asked for again.
TEST(GenerateCode, TheAnswerBecomesTheOpenClassesCodeAndTheCalendarIsAskedAgain) {
    CodeWorld w;
    w.app.http().OnGet(kToken).Reply(FakeHttp::Ok("AB12"));
    // The test runs 0.3 s in total, far short of this 10 s. The code found in the calendar entry
    // further down must therefore have been written by the code's own answer and not by the
    // refreshed calendar.
    w.app.http().OnGet(kCalendar).Reply(FakeHttp::Ok(CalendarJson({w.e})).After(10));  // the refresh lands later
    GetStudents_Atendence& r = w.roll();
    w.CodeButton()->Click();
    // Checked before any time passes: the overlay and the lock have to come with the click itself,
    // or a quick second click could get through.
    EXPECT_TRUE(r.ScreenLoad_SendPresences->activeSelf());
    EXPECT_FALSE(w.CodeButton()->IsInteractable()) << "busy look";
    // Counted after the click and before the answer, so that a rise shows the answer led to a new
    // calendar request. It is the request that is counted, as its own answer is still on the way.
    const int calendars = w.app.http().Count(kCalendar);
    w.app.Advance(0.3);
    const auto* asked = w.app.http().Last(kToken);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->Query("date"), "2021-05-04 10:00:00");
    EXPECT_EQ(asked->Query("subjectid"), "Matemática");
    EXPECT_EQ(asked->Query("userid"), "u-fernanda");
    // Query() gives the decoded value, so the raw address is checked as well: the blank has to
    // travel as %20 and the colons as %3A.
    EXPECT_NE(asked->url.find("date=2021-05-04%2010%3A00%3A00"), std::string::npos) << asked->url;
    EXPECT_EQ(r.txtToken->Text(), "AB12");
    EXPECT_TRUE(r.Token_Panel->activeSelf());
    EXPECT_EQ(r.TokenInUse, "AB12");
    EXPECT_TRUE(r.Token_Generated);
    // The world's calendar was filled from one entry, the open class, so index 0 is that class.
    EXPECT_EQ(r.classCalendarBySchoolidLevelidSubjectid[0]->attendancetoken, "AB12");
    EXPECT_TRUE(w.CodeButton()->IsInteractable());
    EXPECT_FALSE(r.ScreenLoad_SendPresences->activeSelf());
    EXPECT_GT(w.app.http().Count(kCalendar), calendars);
    // The button's children are a mix of widgets, and those without an image are passed over. With
    // a code in place the images carry this nearly transparent tint, although the button itself
    // can be clicked again.
    for (Object* child : r.bntGenerateToken->children())
        if (auto* img = child->widgetAs<ui::Image>()) {
            EXPECT_EQ(img->GetColor().ToColor32(), ui::Color32(174, 199, 255, 10));
        }
}

// A new code makes the old one invalid, so a second press has to wait for a yes. The route hands
// out its two answers in order: AB12 goes to the first press, and ZZ99 stays queued until a
// request is really sent.
TEST(GenerateCode, ASecondCodeAsksFirstAndNoKeepsTheOldOne) {
    CodeWorld w;
    w.app.http().OnGet(kToken).Reply(FakeHttp::Ok("AB12")).Reply(FakeHttp::Ok("ZZ99"));
    GetStudents_Atendence& r = w.roll();
    w.CodeButton()->Click();
    w.app.Advance(0.3);
    w.CodeButton()->Click();
    ASSERT_TRUE(w.dialog().Shown());
    EXPECT_EQ(w.dialog().Title->Text(),
              "Você já tem um token gerado, se gerar outro, o antigo será invalidado. \nDeseja continuar?");
    w.dialog().bnt_No->Click();
    w.app.Advance(0.3);
    EXPECT_EQ(r.TokenInUse, "AB12");
    // The unchanged code alone would not prove that No sent nothing, since a request might have
    // gone out and had its answer dropped. The count of 1 settles it.
    EXPECT_EQ(w.app.http().Count(kToken), 1);
    w.CodeButton()->Click();
    w.dialog().bnt_Yes->Click();
    w.app.Advance(0.3);
    EXPECT_EQ(r.TokenInUse, "ZZ99");
}

// A failed request is tried again after a pause. A press within that pause must take the waiting
// retry's place and not run beside it, or two codes could be made and the first would be invalid
// at once.
TEST(GenerateCode, AFailureSaysTryAgainAndANewPressReplacesTheWaitingRetry) {
    CodeWorld w;
    w.app.http().OnGet(kToken).Reply(FakeHttp::Fail()).Reply(FakeHttp::Ok("OK42"));
    GetStudents_Atendence& r = w.roll();
    w.CodeButton()->Click();
    // Long enough for the failure to land and short enough to stay within the pause before the
    // retry.
    w.app.Advance(0.05);
    EXPECT_EQ(r.txtToken->Text(), "Tente novamente");
    EXPECT_TRUE(w.CodeButton()->IsInteractable());
    EXPECT_FALSE(r.ScreenLoad_SendPresences->activeSelf());
    w.CodeButton()->Click();  // during the pause before the retry
    w.app.Advance(2);
    EXPECT_EQ(r.TokenInUse, "OK42");
    // The failed request and the press make 2. Had the waiting retry survived the press, the two
    // seconds would have given it time to go out as a third.
    EXPECT_EQ(w.app.http().Count(kToken), 2) << "one request at a time";
}

// A request without any answer reports no failure, so a time limit has to end the wait. Otherwise
// the overlay and the locked button would stay for good.
TEST(GenerateCode, ARequestNeverAnsweredIsGivenUpInTimeAndTheNextPressShowsACode) {
    CodeWorld w;
    w.app.http().OnGet(kToken).Reply(FakeHttp::Silent()).Reply(FakeHttp::Ok("NEW1"));
    GetStudents_Atendence& r = w.roll();
    w.CodeButton()->Click();
    // The limit is approached from both sides: one second before it the screen still waits, and
    // the 1.2 s that follow end 0.2 s past it.
    w.app.Advance(kAnswerSilenceSeconds - 1);
    ASSERT_TRUE(r.ScreenLoad_SendPresences->activeSelf()) << "still waiting";
    w.app.Advance(1.2);
    EXPECT_FALSE(r.ScreenLoad_SendPresences->activeSelf());
    EXPECT_TRUE(w.CodeButton()->IsInteractable());
    for (Object* child : r.bntGenerateToken->children())
        if (auto* label = child->widgetAs<ui::Label>()) {
            EXPECT_EQ(label->GetColor().ToColor32(), ui::Color32(255, 255, 255, 255)) << "idle look";
        }
    EXPECT_EQ(r.txtToken->Text(), "Tente novamente");
    EXPECT_EQ(w.Banner(), "Sem resposta do servidor. Tente gerar o código novamente.");
    w.CodeButton()->Click();
    w.app.Advance(0.3);
    // One request that got no answer plus one press. The second press is served by the route's
    // next answer, NEW1, so the given-up request must not block it.
    EXPECT_EQ(w.app.http().Count(kToken), 2);
    EXPECT_EQ(r.txtToken->Text(), "NEW1");
    EXPECT_EQ(r.TokenInUse, "NEW1");
}

// Storing the code must not depend on finding the class in the calendar. The class opened here is
// dated a week before the calendar's one entry, so a lookup by date finds nothing, yet the code
// has to become the one in use.
TEST(GenerateCode, ACodeForAClassMissingFromTheCalendarStillBecomesItsCode) {
    CodeWorld w;
    Entry other = w.e;
    other.date = "2021-04-27 10:00:00";  // opened from the history: not in the calendar answer
    w.OpenClass(other, {{"s1", false}});
    w.app.http().OnGet(kToken).Reply(FakeHttp::Ok("HIST1"));
    GetStudents_Atendence& r = w.roll();
    w.CodeButton()->Click();
    w.app.Advance(0.3);
    EXPECT_EQ(r.TokenInUse, "HIST1");
    // A pushed confirmation is matched against TokenInUse. If HIST1 had not been stored there,
    // this one would count as another class's and s1 would stay where it was.
    r.ApplyPushedConfirmation("HIST1", "s1");
    EXPECT_TRUE(r.useridPresentOnlineList.Contains("s1")) << "its confirmations are not dropped";
}

// The code is asked for the 10:00 class, and the 14:00 class is opened before the answer lands at
// 1 s. The answer belongs to the class that asked: if it became the open class's code,
// confirmations meant for 10:00 would move students in the 14:00 roll call.
TEST(GenerateCode, ACodeLandingAfterAnotherClassOpenedOnlyUpdatesItsCalendarEntry) {
    CodeWorld w;
    w.app.http().OnGet(kToken).Reply(FakeHttp::Ok("LATE").After(1));
    w.app.http().OnGet(kCalendar).Reply(FakeHttp::Ok(CalendarJson({w.e})).After(10));
    GetStudents_Atendence& r = w.roll();
    w.CodeButton()->Click();
    Entry other = w.e;
    other.date = "2021-05-04 14:00:00";
    w.OpenClass(other, {{"s1", false}});
    // Past the code's 1 s but well before the calendar's 10 s, so the entry checked below was
    // changed by the late code and not by a refresh.
    w.app.Advance(1.5);
    EXPECT_EQ(r.TokenInUse, "");
    EXPECT_EQ(r.classCalendarBySchoolidLevelidSubjectid[0]->attendancetoken, "LATE");
}

// ---- Pushed confirmations ---------------------------------------------------------------------

TEST(PushedConfirmation, MovesTheStudentOnlineOnceAndIgnoresOtherClasses) {
    CodeWorld w;
    GetStudents_Atendence& r = w.roll();
    // Set directly, which leaves the code request out of this test.
    r.TokenInUse = "K7";
    r.ApplyPushedConfirmation("OTHER", "s1");
    EXPECT_THAT(w.InPersonIds(), ElementsAre("s1", "s2"));
    r.ApplyPushedConfirmation("K7", "s1");
    // The second push for s1 has two parts. Adding to the online list must be skipped, as s1 is
    // already there, but removal from the absent list must still happen. A check that returned
    // early for a student already online would leave s1 both online and absent.
    r.useridNotPresentList.Add("s1");  // marked by hand meanwhile
    r.ApplyPushedConfirmation("K7", "s1");
    EXPECT_THAT(r.useridPresentOnlineList.Items(), ElementsAre("s1"));
    EXPECT_FALSE(r.useridNotPresentList.Contains("s1")) << "the second push still takes it out";
    EXPECT_THAT(w.InPersonIds(), ElementsAre("s2"));
    // With the s1 row gone, s2 ends the list and has to carry the mark of the last row.
    EXPECT_TRUE(r.classicSRIA_Attendence_ToggleStudents->Data.back().isLast);
    EXPECT_THAT(w.OnlineIds(), ElementsAre("s1"));
    EXPECT_EQ(r.label_OnlineTab_1->Text(), "Online (1)");
    EXPECT_EQ(r.label_PresenceTab_1->Text(), "Presencial (1)");
    // The number on the tab counts the confirmed ids, while the rows need a student from the
    // class's answer. With s1 and ghost confirmed, the tab says 2 and the list still has the one
    // row.
    r.ApplyPushedConfirmation("K7", "ghost");  // not in the answer: counted, no row
    EXPECT_EQ(r.label_OnlineTab_1->Text(), "Online (2)");
    EXPECT_THAT(w.OnlineIds(), ElementsAre("s1"));
}

// Follows the whole way from the socket to the lists, then the way back after a lost connection.
// Confirmations may have been pushed while the socket was down, so the open class and the calendar
// have to be asked for again.
TEST(PushedConfirmation, ArrivesThroughTheChatAndTheReconnectAsksForTheOpenClassAgain) {
    CodeWorld w;
    GetStudents_Atendence& r = w.roll();
    r.TokenInUse = "K7";
    auto socket = w.app.webSockets().Latest();
    ASSERT_NE(socket, nullptr);
    w.app.Advance(0.5);
    // The two raw strings are joined into one JSON text. The type selects the handler, and the
    // teacher's id is that of the signed-in user.
    ASSERT_TRUE(socket->Push(R"({"type":"class_attendance_bytoken","class_attendance_token":"K7",)"
                             R"("class_attendance_userid":"s1","class_attendance_teacherid":"u-fernanda"})"));
    w.app.Advance(0.2);
    EXPECT_TRUE(r.useridPresentOnlineList.Contains("s1"));

    const int students = w.app.http().Count(kStudents);
    const int calendars = w.app.http().Count(kCalendar);
    // Both counts are taken before the drop, so whatever is added afterwards comes from the
    // reconnect. The 15 s leave room for it without fixing how long it takes.
    socket->Drop();
    w.app.Advance(15);
    const auto* asked = w.app.http().Last(kStudents);
    // Last() would also hand back the request made when the class was opened. The higher count is
    // what shows that the date checked next belongs to a new request.
    ASSERT_GT(w.app.http().Count(kStudents), students);
    EXPECT_EQ(asked->Query("date"), "2021-05-04 10:00:00");
    EXPECT_GT(w.app.http().Count(kCalendar), calendars);
}

// The receiver has to use the struct the dispatcher already filled. The first message pairs a
// filled struct with text that is not JSON, and the second pairs readable JSON with no struct.
TEST(PushedConfirmation, IsTakenAsTheDispatcherReadIt) {
    CodeWorld w;
    GetStudents_Atendence& r = w.roll();
    r.TokenInUse = "K7";
    // The message carries just this object's address, so the object has to outlive the hand-on
    // call.
    ws::Receive_Token token;
    token.class_attendance_token = "K7";
    token.class_attendance_userid = "s1";
    // The text is not read a second time: what the dispatcher read is what counts.
    HandOnPushed(w.app.engine(), {ws::kClassAttendanceByToken, "(lido pelo despachante)", false, &token});
    EXPECT_TRUE(r.useridPresentOnlineList.Contains("s1"));
    // The text names the code in use, so a receiver that parsed it again would find a match and
    // could add an entry. With a null struct the list has to stay at its one student.
    HandOnPushed(w.app.engine(), {ws::kClassAttendanceByToken, R"({"class_attendance_token":"K7"})", false, nullptr});
    EXPECT_EQ(r.useridPresentOnlineList.size(), 1u) << "nothing read, nothing applied";
}

// Opening a room clears the class, its code and its lists together. A leftover date would make the
// reconnect load a class that is no longer on screen, and a leftover code would let its
// confirmations in.
TEST(OpeningARoom, ForgetsTheOldClassSoAReconnectAsksForNothingOld) {
    CodeWorld w;
    GetStudents_Atendence& r = w.roll();
    r.OpenRoom("aurora", "3B", "B", "u-fernanda");
    EXPECT_EQ(r.date, "");
    EXPECT_EQ(r.TokenInUse, "");
    EXPECT_TRUE(r.useridPresentList.empty());
    // Counted after the room is opened, so that the comparison covers just the reload that
    // follows.
    const int students = w.app.http().Count(kStudents);
    r.ReloadAfterReconnect();
    w.app.Advance(0.3);
    EXPECT_EQ(w.app.http().Count(kStudents), students);
}

// Leaving a class with a code request under way has two sides: the busy look has to be undone at
// once, and the answer must not be applied later. The request's own end cannot be relied on for
// the clean-up, since the request is stopped.
TEST(OpeningARoom, StopsACodeRequestInFlightAndUndoesItsBusyLook) {
    CodeWorld w;
    w.app.http().OnGet(kToken).Reply(FakeHttp::Ok("SLOW").After(5));
    GetStudents_Atendence& r = w.roll();
    w.CodeButton()->Click();
    w.app.Advance(0.1);
    ASSERT_TRUE(r.ScreenLoad_SendPresences->activeSelf());
    ASSERT_FALSE(w.CodeButton()->IsInteractable());
    r.OpenRoom("aurora", "3B", "B", "u-fernanda");
    // No time has passed since OpenRoom(), so the overlay and the lock must be taken back within
    // that call.
    EXPECT_FALSE(r.ScreenLoad_SendPresences->activeSelf()) << "no overlay over the app";
    EXPECT_TRUE(w.CodeButton()->IsInteractable());
    for (Object* child : r.bntGenerateToken->children())
        if (auto* label = child->widgetAs<ui::Label>()) {
            EXPECT_EQ(label->GetColor().ToColor32(), ui::Color32(255, 255, 255, 255));
        }
    // The answer was due 5 s after the click, and this brings the clock to 6.1 s. An answer that
    // had merely been hidden would have landed by now.
    w.app.Advance(6);
    EXPECT_FALSE(r.ScreenLoad_SendPresences->activeSelf());
    EXPECT_EQ(r.TokenInUse, "") << "the stopped request's code never lands";
}

// ---- The student's typed code -----------------------------------------------------------------

struct AnswerCase {
    // Becomes the end of the test's name, so it must be unique in the suite and hold just
    // characters GoogleTest allows there.
    const char* name;
    // Handed out in order, one to each post. A second entry serves the post that is sent again
    // after the first one failed or went unanswered.
    std::vector<FakeHttp::Answer> answers;
    const char* banner;
    // Whether the answer closes the card. An accepted code does; a refused one leaves the field
    // open so that the student can correct it.
    bool collapsed;
    double wait = 2;  // seconds until the answer is looked at
};

class StudentCode : public ::testing::TestWithParam<AnswerCase> {};

// Every case ends with the controls usable again, whatever the answer. The fake answers are queued
// before the app opens, because the page loads its subjects and classes while opening.
TEST_P(StudentCode, ShowsTheAnswerAndGivesTheControlsBack) {
    const AnswerCase& c = GetParam();
    World w("Student");
    auto& route = w.app.http().OnPost(kSendToken);
    for (const auto& a : c.answers) route.Reply(a);
    w.app.http().OnGet("/prod/school/live/level/subject")
        .Reply(FakeHttp::Ok(R"([{"schoolid":"aurora","levelid":"3A","subjectid":"Mat","title":"Matemática"}])"));
    w.app.http().OnGet("/prod/school/live/level/subject/class")
        .Reply(FakeHttp::Ok(R"([{"schoolid":"aurora","levelid":"3A","subjectid":"Mat","title":" Aula ao vivo ",)"
                            R"("url":" https://meet.test/aula ","roomid":"A","filter":"Maio"}])"));
    w.Open(0.5);
    w.sc().NavigateToPage(w.sc().actives_Pages.Page_Live_Classes);
    // The list needs a few frames to lay out its rows; a row that is not in view has no holder.
    w.app.RunFrames(3);
    Get_Lives* page = w.app.Find<Get_Lives>(true);
    ASSERT_NE(page, nullptr);
    auto* holder = page->classicSRIA_Lives->GetItemViewsHolderIfVisible(0);
    ASSERT_NE(holder, nullptr);
    Lives_Cards* card = holder->card();
    ASSERT_NE(card->bnt_SendToken, nullptr);
    auto* expander = card->gameObject()->GetComponent<ui::ExpandCollapseOnClick>();
    expander->OnClicked();
    // Expanding is animated. The code is typed once the card has settled open, so that a collapse
    // seen later comes from the answer.
    w.app.Advance(0.5);
    ASSERT_TRUE(expander->expanded);
    card->if_SendToken->SetText(" ab 12 ");
    card->bnt_SendToken->Click();
    // The card is locked by the click itself, before any time passes, so the same code cannot be
    // sent twice while it waits.
    EXPECT_TRUE(card->imgLoadIcon->activeSelf());
    EXPECT_FALSE(card->if_SendToken->IsInteractable());
    w.app.Advance(0.05);
    w.app.Advance(c.wait);
    const auto posts = w.app.http().Requests("POST", kSendToken);
    ASSERT_FALSE(posts.empty());
    // Compared as a whole string, which fixes the order of the fields as well as their values. The
    // typed code goes out with its blanks, as the app leaves trimming to the receiver.
    EXPECT_EQ(posts[0].body, R"({"levelid":"3A","schoolid":"aurora","userid":"u-ana","token":" ab 12 "})");
    EXPECT_EQ(w.Banner(), c.banner);
    EXPECT_EQ(!expander->expanded, c.collapsed);
    EXPECT_FALSE(card->imgLoadIcon->activeSelf());
    EXPECT_TRUE(card->if_SendToken->IsInteractable());
    // isHidden() asks about the button's own state. isVisible() would also be false in a collapsed
    // card, where an ancestor hides it.
    EXPECT_FALSE(card->bnt_SendToken->isHidden());
}

// Among the answers given here OK alone collapses the card. FailureThenOk and SilenceThenOk show
// that the post is repeated without another click; the latter waits out the full silence limit
// plus 2 s for the second post and its answer.
INSTANTIATE_TEST_SUITE_P(
    Code, StudentCode,
    ::testing::Values(AnswerCase{"Ok", {FakeHttp::Ok("OK")}, "Código de chamada enviado com sucesso", true},
                      AnswerCase{"NotFound", {FakeHttp::Ok("token not found")}, "Código de chamada inválido", false},
                      AnswerCase{"NotOpen", {FakeHttp::Ok("attendance not open")}, "Esta chamada ja foi encerrada", false},
                      AnswerCase{"Other", {FakeHttp::Ok("talvez")}, "", false},
                      AnswerCase{"FailureThenOk", {FakeHttp::Fail(), FakeHttp::Ok("OK")},
                                 "Código de chamada enviado com sucesso", true},
                      AnswerCase{"SilenceThenOk", {FakeHttp::Silent(), FakeHttp::Ok("OK")},
                                 "Código de chamada enviado com sucesso", true, kAnswerSilenceSeconds + 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// List rows are reused, so the card that sent a code may show another class when the answer comes.
// The banner and the unlocking still apply, as the same widgets carry the lock, but collapsing
// would act on a class that sent nothing.
TEST(StudentCodeOnARecycledRow, AnAnswerForARowReboundToAnotherClassNeverCollapsesItButUnlocksIt) {
    World w("Student");
    w.app.http().OnPost(kSendToken).Reply(FakeHttp::Ok("OK").After(1));
    w.app.http().OnGet("/prod/school/live/level/subject")
        .Reply(FakeHttp::Ok(R"([{"schoolid":"aurora","levelid":"3A","subjectid":"Mat","title":"Matemática"}])"));
    auto& live = w.app.http().OnGet("/prod/school/live/level/subject/class");
    live.Reply(FakeHttp::Ok(R"([{"schoolid":"aurora","levelid":"3A","subjectid":"Mat","title":"Um","url":"https://a.test/1"}])"));
    w.Open(0.5);
    w.sc().NavigateToPage(w.sc().actives_Pages.Page_Live_Classes);
    w.app.RunFrames(3);
    Get_Lives* page = w.app.Find<Get_Lives>(true);
    Lives_Cards* card = page->classicSRIA_Lives->GetItemViewsHolderIfVisible(0)->card();
    auto* expander = card->gameObject()->GetComponent<ui::ExpandCollapseOnClick>();
    expander->OnClicked();
    w.app.Advance(0.5);
    card->if_SendToken->SetText("X1");
    card->bnt_SendToken->Click();
    // The list shows another class in that row before the answer.
    w.app.http().OnGet("/prod/school/live/level/subject/class")
        .Reply(FakeHttp::Ok(R"([{"schoolid":"aurora","levelid":"3A","subjectid":"Mat","title":"Dois","url":"https://a.test/2"}])"));
    page->UpdateView();
    w.app.Advance(0.3);
    // The test means something just when the very same card was rebound. The address check next to
    // it shows the rebinding happened at 0.3 s, before the answer due at 1 s.
    ASSERT_EQ(page->classicSRIA_Lives->GetItemViewsHolderIfVisible(0)->card(), card);
    ASSERT_EQ(card->TrimmedUrl(), "https://a.test/2");
    w.app.Advance(1.5);
    EXPECT_EQ(w.Banner(), "Código de chamada enviado com sucesso");
    EXPECT_TRUE(card->if_SendToken->IsInteractable());
    EXPECT_FALSE(card->imgLoadIcon->activeSelf());
    // Both checks are needed: a toggle caused by the answer would show up either as an open row or
    // as an animation still running.
    EXPECT_FALSE(expander->expanded);
    EXPECT_FALSE(expander->IsAnimating()) << "the other class's row is not toggled";
}

// The retry of a failed post belongs to the class it was sent for and not to the card. A new code
// from the reused row must not cancel it, or class one's student would stay unconfirmed without
// being told.
TEST(StudentCodeOnARecycledRow, AnotherClassesCodeFromTheSameRowLeavesTheFirstClassesPostGoing) {
    World w("Student");
    // Class one's post fails until the back end comes back; class two's is answered at once.
    bool down = true;
    // Answers by content and not by turn, since the repeated A1 posts and the single B2 post can
    // come in any order. The flag is captured by reference, so clearing it later changes what the
    // next A1 post gets.
    w.app.http().OnPost(kSendToken).Handle([&](const FakeHttp::Request& r) {
        if (r.body.find(R"("token":"B2")") != std::string::npos) return FakeHttp::Ok("token not found");
        return down ? FakeHttp::Fail() : FakeHttp::Ok("OK");
    });
    w.app.http().OnGet("/prod/school/live/level/subject")
        .Reply(FakeHttp::Ok(R"([{"schoolid":"aurora","levelid":"3A","subjectid":"Mat","title":"Matemática"}])"));
    w.app.http().OnGet("/prod/school/live/level/subject/class")
        .Reply(FakeHttp::Ok(R"([{"schoolid":"aurora","levelid":"3A","subjectid":"Mat","title":"Um","url":"https://a.test/1"}])"));
    w.Open(0.5);
    w.sc().NavigateToPage(w.sc().actives_Pages.Page_Live_Classes);
    w.app.RunFrames(3);
    Get_Lives* page = w.app.Find<Get_Lives>(true);
    Lives_Cards* card = page->classicSRIA_Lives->GetItemViewsHolderIfVisible(0)->card();
    card->if_SendToken->SetText("A1");
    card->bnt_SendToken->Click();
    w.app.Advance(0.2);
    ASSERT_TRUE(card->if_SendToken->IsInteractable()) << "a failure gives the controls back";
    // The row now shows class two, whose code is sent from it.
    w.app.http().OnGet("/prod/school/live/level/subject/class")
        .Reply(FakeHttp::Ok(R"([{"schoolid":"aurora","levelid":"3A","subjectid":"Mat","title":"Dois","url":"https://a.test/2"}])"));
    page->UpdateView();
    w.app.Advance(0.3);
    ASSERT_EQ(page->classicSRIA_Lives->GetItemViewsHolderIfVisible(0)->card(), card);
    card->if_SendToken->SetText("B2");
    card->bnt_SendToken->Click();
    w.app.Advance(0.3);
    EXPECT_EQ(w.Banner(), "Código de chamada inválido");
    // Reads the request log again on each call; a post counts as 1 when its body holds the code
    // A1.
    const auto firstClassPosts = [&] {
        int n = 0;
        for (const auto& p : w.app.http().Requests("POST", kSendToken)) n += p.body.find(R"("token":"A1")") != std::string::npos;
        return n;
    };
    // Taken after class two got its answer, so a rise within the next 5 s means its code left the
    // first post's retries alone.
    const int before = firstClassPosts();
    w.app.Advance(5);
    EXPECT_GT(firstClassPosts(), before) << "class one's post is still being sent";
    down = false;
    bool accepted = false;
    // Up to 80 steps of half a second, 40 s in all, because the pause between retries is not fixed
    // here. Looking after each step also keeps the test from depending on how long the banner
    // stays up.
    for (int i = 0; i < 80 && !accepted; ++i) {
        w.app.Advance(0.5);
        accepted = w.Banner() == "Código de chamada enviado com sucesso";
    }
    EXPECT_TRUE(accepted) << "class one's answer is shown";
    EXPECT_TRUE(card->if_SendToken->IsInteractable());
}

// Each card waits for its own post. The answers come in reverse: the second card's is due after
// 0.2 s and the first card's after 1 s, so a single shared request or lock would mix them up.
TEST(StudentCodeOnTwoCards, ASecondCardsCodeBeforeTheFirstAnswerLeavesBothCardsTheirOwnAnswers) {
    World w("Student");
    w.app.http().OnPost(kSendToken).Reply(FakeHttp::Ok("OK").After(1)).Reply(FakeHttp::Ok("token not found").After(0.2));
    w.app.http().OnGet("/prod/school/live/level/subject")
        .Reply(FakeHttp::Ok(R"([{"schoolid":"aurora","levelid":"3A","subjectid":"Mat","title":"Matemática"}])"));
    w.app.http().OnGet("/prod/school/live/level/subject/class")
        .Reply(FakeHttp::Ok(R"([{"schoolid":"aurora","levelid":"3A","subjectid":"Mat","title":"Um","url":"https://a.test/1"},)"
                            R"({"schoolid":"aurora","levelid":"3A","subjectid":"Mat","title":"Dois","url":"https://a.test/2"}])"));
    w.Open(0.5);
    w.sc().NavigateToPage(w.sc().actives_Pages.Page_Live_Classes);
    w.app.RunFrames(3);
    ClassicSRIA_Lives& list = *w.app.Find<Get_Lives>(true)->classicSRIA_Lives;
    ASSERT_NE(list.GetItemViewsHolderIfVisible(1), nullptr);
    Lives_Cards* cards[] = {list.GetItemViewsHolderIfVisible(0)->card(), list.GetItemViewsHolderIfVisible(1)->card()};
    const auto expander = [](Lives_Cards* c) { return c->gameObject()->GetComponent<ui::ExpandCollapseOnClick>(); };
    // One sign of waiting is enough to count as locked. A false result therefore means that the
    // icon is gone, the field takes input and the button is back.
    const auto locked = [](Lives_Cards* c) {
        return c->imgLoadIcon->activeSelf() || !c->if_SendToken->IsInteractable() || c->bnt_SendToken->isHidden();
    };
    // Room for both cards open at once, so that both rows stay in view while they wait.
    list.gameObject()->widget()->setMinimumHeight(600);
    w.app.RunFrames(3);
    for (Lives_Cards* c : cards) expander(c)->OnClicked();
    w.app.Advance(0.5);
    // Growing the list and expanding the cards may lay the rows out again, so this makes sure that
    // row 1 still uses the card picked up earlier.
    ASSERT_EQ(list.GetItemViewsHolderIfVisible(1)->card(), cards[1]);
    cards[0]->if_SendToken->SetText("A1");
    cards[0]->bnt_SendToken->Click();
    cards[1]->if_SendToken->SetText("B2");
    cards[1]->bnt_SendToken->Click();

    // Now at 0.5 s: past the second answer, short of the first.
    w.app.Advance(0.5);  // the second card's answer
    EXPECT_EQ(w.Banner(), "Código de chamada inválido");
    EXPECT_FALSE(locked(cards[1]));
    EXPECT_TRUE(locked(cards[0])) << "still waiting for its own answer";
    w.app.Advance(1);  // the first card's answer
    EXPECT_EQ(w.Banner(), "Código de chamada enviado com sucesso");
    EXPECT_FALSE(locked(cards[0]));
    EXPECT_FALSE(expander(cards[0])->expanded) << "accepted: collapsed";
    // The refused code leaves this card open, and the first card's success must not close it
    // either.
    EXPECT_TRUE(expander(cards[1])->expanded);
    const auto posts = w.app.http().Requests("POST", kSendToken);
    // Exactly two posts, in the order of the clicks: neither card's post was repeated or replaced
    // by the other's.
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_NE(posts[0].body.find(R"("token":"A1")"), std::string::npos);
    EXPECT_NE(posts[1].body.find(R"("token":"B2")"), std::string::npos);
}

}  // namespace
