// The presence page: the students answer, toggling by hand and select-all, the save (its exact
// body, its questions, its retries and its survival of the main scene), and leaving the page.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RollCallKit.h"
#include "liveclasses/Attendence_Toggle.h"
#include "platform/services/SaveFileRecords.h"
#include "support/CapturingLog.h"

using namespace rolltest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Every test builds its own world, so the scripted answers, the recorded requests and the save
// file start afresh each time. The constructor opens the main scene and then the room; a test
// still has to call OpenWith before it reads rows or lists.
struct PresenceWorld : World {
    // The class under test. Its defaults are the values the assertions spell out (aurora, 3A,
    // Matemática, room A, 2021-05-04 10:00:00). A test that needs another class copies it and
    // changes one field.
    Entry e;
    PresenceWorld() {
        Open();
        OpenRoom({e});
    }
    // Opening a class of another teacher (u-rita) raises a question first, so with own false the
    // helper answers yes and lets half a second pass for the opening to finish. The save question
    // in the Save test is a second one.
    void OpenWith(const std::vector<Student>& students, bool own = true) {
        Entry x = e;
        if (!own) x.teacher = "u-rita";
        OpenClass(x, students);
        if (!own) {
            dialog().bnt_Yes->Click();
            app.Advance(0.5);
        }
    }
    // Two frames run first so that pending row bindings are done. The result is null when that row
    // is not in view. Rows can be rebound, so ask again after a refresh instead of keeping the
    // pointer.
    Attendence_Toggle* Row(int at) {
        app.RunFrames(2);
        auto* holder = roll().classicSRIA_Attendence_ToggleStudents->GetItemViewsHolderIfVisible(at);
        return holder ? holder->card() : nullptr;
    }
    ui::Button* RealSave() { return roll().bntSendListPresenceAndNotPresence->widgetAs<ui::Button>(); }
    ui::Button* FakeSave() { return roll().bnt_SendChamada_FakeButton->widgetAs<ui::Button>(); }
};

TEST(StudentsAnswer, OnlineStudentsAreOnlyCountedAndCaptionsNeverShowZero) {
    PresenceWorld w;
    // The three fields are id, present and online. s3 is marked present as well as online, which
    // shows that online wins: s3 enters neither of the two in-person lists.
    w.OpenWith({{"s1", true}, {"s2", false}, {"s3", true, true}});
    GetStudents_Atendence& r = w.roll();
    EXPECT_THAT(w.InPersonIds(), ElementsAre("s1", "s2"));
    EXPECT_TRUE(r.classicSRIA_Attendence_ToggleStudents->Data.back().isLast);
    EXPECT_THAT(r.useridPresentList.Items(), ElementsAre("s1"));
    EXPECT_THAT(r.useridNotPresentList.Items(), ElementsAre("s2"));
    EXPECT_THAT(w.OnlineIds(), ElementsAre("s3"));
    // The number counts students marked present, not rows: two students are in person, only s1 is
    // present, so the caption says 1.
    EXPECT_EQ(r.label_PresenceTab_1->Text(), "Presencial (1)");
    EXPECT_EQ(r.label_OnlineTab_2->Text(), "Online (1)");
    EXPECT_FALSE(r.presenceChanged);

    // With s4 absent and nobody online both counts are zero, and the captions drop the brackets
    // instead of showing "(0)". The other label of each tab is read here, so both labels of a pair
    // must follow the count.
    w.OpenWith({{"s4", false}});
    EXPECT_EQ(r.label_PresenceTab_2->Text(), "Presencial");
    EXPECT_EQ(r.label_OnlineTab_1->Text(), "Online");
}

TEST(StudentsAnswer, TheLastRowShownHasNoSeparatorWhenTheLastStudentHasNoRecord) {
    PresenceWorld w;
    std::string answer = StudentsJson({{"s1", true}, {"s2", false}});
    // A last in-person entry without its student record gets no row.
    answer.replace(answer.rfind("]"), 1, R"(,{"userid":"s3","isonlineattendance":"false","ispresent":"false"}])");
    // The class opens empty so that the page already stands on it; the hand-made answer is then
    // fetched with the page's own keys, since an answer for another class would be dropped.
    w.OpenWith({});
    w.app.http().OnGet(kStudents).Reply(FakeHttp::Ok(answer));
    GetStudents_Atendence& r = w.roll();
    r.GetTeacherStudentsAtendence(r.schoolID, r.levelID, r.subjectID, r.date);
    w.app.Advance(0.5);
    ASSERT_THAT(w.InPersonIds(), ElementsAre("s1", "s2"));
    // The last mark must sit on s2, the last row really built. Taking it from the answer's last
    // entry would give it to s3, which has no row, and s2 would keep its separator.
    EXPECT_TRUE(r.classicSRIA_Attendence_ToggleStudents->Data.back().isLast);
    Attendence_Toggle* first = w.Row(0);
    Attendence_Toggle* last = w.Row(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    // What hides the row's separator (the page's rows may carry none).
    EXPECT_FALSE(first->isLast);
    EXPECT_TRUE(last->isLast);
    if (first->lineSeparator && last->lineSeparator) {
        EXPECT_TRUE(first->lineSeparator->activeSelf());
        EXPECT_FALSE(last->lineSeparator->activeSelf());
    }
}

TEST(StudentsAnswer, AChangeMadeBeforeANewAnswerOfTheSameClassStaysAndShowingRowsChangesNothing) {
    PresenceWorld w;
    w.OpenWith({{"s1", false}, {"s2", true}});
    GetStudents_Atendence& r = w.roll();
    Attendence_Toggle* first = w.Row(0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->toggle, nullptr);
    EXPECT_FALSE(first->toggle->IsOn());
    // Setting the toggle from the test runs the same change handling as a tap: it moves the id
    // between the lists, raises presenceChanged and swaps the placeholder button for the real one.
    first->toggle->SetIsOn(true);  // by hand
    EXPECT_TRUE(r.presenceChanged);
    EXPECT_TRUE(r.bntSendListPresenceAndNotPresence->activeSelf());
    EXPECT_FALSE(r.bnt_SendChamada_FakeButton->activeSelf());
    // The same class answered again (a reconnect): the teacher's change stays.
    r.GetTeacherStudentsAtendence(r.schoolID, r.levelID, r.subjectID, r.date);
    w.app.Advance(0.5);
    // The order tells the story: s2 was present at the opening, and s1 was appended by the toggle.
    // A list rebuilt from the students' order would read s1, s2.
    EXPECT_THAT(r.useridPresentList.Items(), ElementsAre("s2", "s1"));
    // Rebinding rows shows the state and never moves an id.
    r.classicSRIA_Attendence_ToggleStudents->Refresh();
    w.app.RunFrames(3);
    // Binding sets the toggle on from the stored state, which must not count as a change by hand.
    // The row is looked up again because the refresh may have handed it to another holder.
    EXPECT_TRUE(w.Row(0)->toggle->IsOn());
    EXPECT_THAT(r.useridNotPresentList.Items(), IsEmpty());
}

TEST(StudentsAnswer, AStaleAnswerForAnotherClassIsDropped) {
    PresenceWorld w;
    w.OpenWith({{"s1", true}});
    GetStudents_Atendence& r = w.roll();
    // The answer is held back one second, and the test later waits 1.5 seconds. A shorter wait
    // would pass without the answer having arrived at all.
    w.app.http().OnGet(kStudents).Reply(FakeHttp::Ok(StudentsJson({{"x9", true}})).After(1));
    r.GetTeacherStudentsAtendence("aurora", "3A", "Matemática", "2021-05-03 10:00:00");  // another day's class
    w.app.Advance(1.5);
    EXPECT_THAT(w.InPersonIds(), ElementsAre("s1"));
    EXPECT_THAT(r.useridPresentList.Items(), ElementsAre("s1"));
}

TEST(SelectAll, MarksEveryInPersonStudentButThoseConfirmedOnline) {
    PresenceWorld w;
    w.OpenWith({{"s1", false}, {"s2", false}, {"s3", false, true}});
    GetStudents_Atendence& r = w.roll();
    // No code is generated in this test, so the code in use is set by hand to match the one the
    // push names.
    r.TokenInUse = "K7";
    r.ApplyPushedConfirmation("K7", "s2");  // confirmed with the code meanwhile
    r.toggle_SelectAll_Students->SetIsOn(true);
    // Of the three students only s1 is left to mark: s3 was online in the answer and s2 became so
    // through the push.
    EXPECT_THAT(r.useridPresentList.Items(), ElementsAre("s1"));
    EXPECT_THAT(r.useridNotPresentList.Items(), IsEmpty());
    EXPECT_TRUE(r.presenceChanged);
    r.toggle_SelectAll_Students->SetIsOn(false);
    // Switching off moves back only what switching on had moved. s2 does not return to the absent
    // list, because the confirmation took it out of the in-person roll.
    EXPECT_THAT(r.useridNotPresentList.Items(), ElementsAre("s1"));
    EXPECT_THAT(r.useridPresentList.Items(), IsEmpty());
    // Opening a class switches select-all off as no change.
    w.OpenWith({{"s1", false}});
    EXPECT_FALSE(r.presenceChanged);
}

// ---- Save -------------------------------------------------------------------------------------

struct SaveCase {
    // Becomes the suffix of the test's name through the lambda at the instantiation, so it must be
    // unique and made of letters and digits only.
    const char* name;
    bool own;
    bool real;   // the real button (after a change) or the placeholder
    // Read only when own is false; the cases for the teacher's own class leave it false.
    bool yes;    // the other teacher's save question
    // The expected outcome. A save is posted unless the class is another teacher's and the
    // question is answered no; which button was pressed makes no difference.
    bool posted;
};

// Carries the parameter and nothing else. The world is built inside the test body, so no toggle or
// request passes from one case to the next.
class Save : public ::testing::TestWithParam<SaveCase> {};

TEST_P(Save, PostsTheExactBodyAsksForAnotherTeachersClassAndShowsTheBanner) {
    const SaveCase& c = GetParam();
    PresenceWorld w;
    w.app.http().OnPost(kSave).Reply(FakeHttp::Ok("ok"));
    w.OpenWith({{"s1", false}, {"s2", false}}, c.own);
    GetStudents_Atendence& r = w.roll();
    // Only a change brings up the real button. With it s1 is present and s2 absent; without it the
    // placeholder sends the roll as it was loaded, with both absent.
    if (c.real) w.Row(0)->toggle->SetIsOn(true);
    ui::Button* button = c.real ? w.RealSave() : w.FakeSave();
    ASSERT_TRUE(button->isVisibleTo(w.app.window()) || !w.sc().actives_Pages.Page_StudentsAttendences->Shown());
    button->Click();
    if (!c.own) {
        EXPECT_EQ(w.dialog().Title->Text(), "Esta aula não é sua.\nDeseja Realmente salvar a chamada?");
        (c.yes ? w.dialog().bnt_Yes : w.dialog().bnt_No)->Click();
    }
    // The clock has not moved since the press, so no answer can have come yet: what is checked
    // here is the state set by the press itself.
    if (c.posted) {
        EXPECT_FALSE(r.presenceChanged) << "cleared at the press, before the answer";
        EXPECT_TRUE(r.ScreenLoad_SendPresences->activeSelf());
    }
    w.app.Advance(0.5);
    const auto posts = w.app.http().Requests("POST", kSave);
    ASSERT_EQ(posts.size(), c.posted ? 1u : 0u);
    if (!c.posted) return;
    const std::string present = c.real ? R"(["s1"])" : "[]";
    const std::string absent = c.real ? R"(["s2"])" : R"(["s1","s2"])";
    // The whole text is compared, so key order and spacing count too. The teacherid stays
    // u-fernanda even when the class belongs to u-rita: the body names who saves, not whose class
    // it is.
    EXPECT_EQ(posts[0].body, R"({"levelid":"3A","subjectid":"Matemática","schoolid":"aurora","roomid":"A",)"
                             R"("teacherid":"u-fernanda","date":"2021-05-04 10:00:00","useridPresentList":)" +
                                 present + R"(,"useridNotPresentList":)" + absent + "}");
    EXPECT_EQ(posts[0].Header("Content-Type"), "application/json");
    EXPECT_FALSE(r.ScreenLoad_SendPresences->activeSelf());
    // The banner joins level and room and turns the date round: 2021-05-04 10:00:00 shows as
    // 04/05/2021.
    EXPECT_EQ(w.Banner(), "Chamada do 3A - A do dia 04/05/2021 foi enviada");
    EXPECT_FALSE(r.bntSendListPresenceAndNotPresence->activeSelf());
    EXPECT_TRUE(r.bnt_SendChamada_FakeButton->activeSelf());
    EXPECT_EQ(w.RealSave()->Text(), "SALVAR CHAMADA");
    EXPECT_GE(w.app.http().Count(kCalendar), 2) << "the calendar is asked again";
    // Passes when the key is missing or when its text no longer mentions this level. The first
    // half guards the second, which dereferences the loaded value.
    EXPECT_FALSE(w.app.saveFile().Exists(GetStudents_Atendence::kPendingKey) &&
                 w.app.saveFile().Load(GetStudents_Atendence::kPendingKey)->find("3A") != std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Presence, Save,
                         ::testing::Values(SaveCase{"OwnReal", true, true, false, true},
                                           SaveCase{"OwnPlaceholder", true, false, false, true},
                                           SaveCase{"OtherRealYes", false, true, true, true},
                                           SaveCase{"OtherRealNo", false, true, false, false},
                                           SaveCase{"OtherPlaceholderYes", false, false, true, true},
                                           SaveCase{"OtherPlaceholderNo", false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveRetries, AFrozenBodyOutlivesAnotherClassAndTheSceneAndGoesOutAtTheNextStart) {
    PresenceWorld w;
    // The failures are lost connections, not refusals, so the page keeps trying instead of giving
    // the save up.
    w.app.http().OnPost(kSave).Reply(FakeHttp::Fail()).Reply(FakeHttp::Fail()).Reply(FakeHttp::Fail()).Reply(
        FakeHttp::Fail());
    w.OpenWith({{"s1", false}, {"s2", false}});
    GetStudents_Atendence& r = w.roll();
    w.Row(1)->toggle->SetIsOn(true);
    // Taken after the toggle and before the press, so it holds s2 present and s1 absent. All later
    // posts are compared with this text.
    const std::string frozen = r.PresenceBody();
    w.RealSave()->Click();
    w.app.Advance(0.2);
    // Another class opens while the save keeps failing.
    Entry other = w.e;
    // Only the hour differs, and that is enough to make it another class, because the date with
    // its time is part of the class key.
    other.date = "2021-05-04 14:00:00";
    w.OpenClass(other, {{"s9", true}});
    w.app.Advance(3);
    const auto posts = w.app.http().Requests("POST", kSave);
    // Only a lower bound, so that the test does not depend on the exact gaps between attempts. One
    // of these posts went out before the other class opened.
    ASSERT_GE(posts.size(), 3u);
    for (const auto& p : posts) EXPECT_EQ(p.body, frozen) << "every attempt posts the body of the press";
    const auto stored = w.app.saveFile().Load(GetStudents_Atendence::kPendingKey);
    ASSERT_TRUE(stored.has_value());
    List<PendingAttendance> pending;
    ASSERT_TRUE(json::ReadList(*stored, pending));
    // One entry after several attempts: a retry does not add to the stored list.
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0]->body, frozen);
    EXPECT_EQ(pending[0]->userid, "u-fernanda");

    // The main scene ends with the save still pending; the next start sends it.
    w.app.http().OnPost(kSave).Reply(FakeHttp::Ok("ok"));
    // Forgets the failed attempts, so that the single post counted below can only come from the
    // new start.
    w.app.http().ClearRequests();
    // Opening again replaces the scene. The page behind r belongs to the old one, so from here on
    // only the requests and the save file are read.
    w.Open(0.5);
    const auto again = w.app.http().Requests("POST", kSave);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].body, frozen);
    w.app.Advance(0.5);
    List<PendingAttendance> left;
    // The key stays in the save file with an empty list, which is why the loaded value can be
    // dereferenced without a check.
    ASSERT_TRUE(json::ReadList(*w.app.saveFile().Load(GetStudents_Atendence::kPendingKey), left));
    EXPECT_TRUE(left.empty());
}

TEST(SaveRetries, TheOverlaySaysItIsStillTryingAndARefusalEndsItWithTheRedBanner) {
    PresenceWorld w;
    w.app.http().OnPost(kSave).Reply(FakeHttp::Fail()).Reply(FakeHttp::Status(400, "bad"));
    w.OpenWith({{"s1", false}});
    GetStudents_Atendence& r = w.roll();
    w.Row(0)->toggle->SetIsOn(true);
    w.RealSave()->Click();
    // Long enough for the first failure to arrive, short enough that the retry, which gets the
    // 400, has not run yet.
    w.app.Advance(0.1);
    ui::Label* overlayText = r.ScreenLoad_SendPresences->Child("Text")->widgetAs<ui::Label>();
    EXPECT_EQ(overlayText->Text(), "Sem conexão. Tentando enviar a chamada novamente...");
    w.app.Advance(2);
    EXPECT_FALSE(r.ScreenLoad_SendPresences->activeSelf());
    EXPECT_EQ(w.Banner(), "Não foi possível salvar a chamada");
    // The press had cleared this flag. A refused save raises it again, so the real button returns
    // and the teacher can press once more or be asked when leaving.
    EXPECT_TRUE(r.presenceChanged);
    EXPECT_TRUE(r.bntSendListPresenceAndNotPresence->activeSelf());
}

// A refusal that tells the client to wait (408, 429) is retried like a lost connection; any
// other 4xx ends the save as refused.
struct RefusalCase {
    const char* name;
    int status;
    // Decides every expectation below: with 429 there are two posts, the success banner and no
    // change left; with 403 one post, the red banner and the change still unsaved.
    bool retried;
};

class SaveRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SaveRefusal, PassingConditionsAreRetriedOthersEndTheSave) {
    const RefusalCase& c = GetParam();
    PresenceWorld w;
    // The second answer is used only by the retried cases. A wrong retry after a 403 would meet it
    // and show up as a second post.
    w.app.http().OnPost(kSave).Reply(FakeHttp::Status(c.status, "espere")).Reply(FakeHttp::Ok("ok"));
    w.OpenWith({{"s1", false}});
    GetStudents_Atendence& r = w.roll();
    w.Row(0)->toggle->SetIsOn(true);
    w.RealSave()->Click();
    w.app.Advance(2);
    const auto posts = w.app.http().Requests("POST", kSave);
    ASSERT_EQ(posts.size(), c.retried ? 2u : 1u);
    if (c.retried) {
        EXPECT_EQ(posts[1].body, posts[0].body);
    }
    EXPECT_FALSE(r.ScreenLoad_SendPresences->activeSelf());
    EXPECT_EQ(w.Banner(), c.retried ? "Chamada do 3A - A do dia 04/05/2021 foi enviada" : "Não foi possível salvar a chamada");
    EXPECT_EQ(r.presenceChanged, !c.retried);
}

INSTANTIATE_TEST_SUITE_P(Presence, SaveRefusal,
                         ::testing::Values(RefusalCase{"Timeout408", 408, true}, RefusalCase{"TooMany429", 429, true},
                                           RefusalCase{"Forbidden403", 403, false},
                                           RefusalCase{"Conflict409", 409, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Leaving the page -------------------------------------------------------------------------

struct BackCase {
    const char* name;
    bool changed;
    bool yes;
    // Saves expected after leaving: one only when there was a change and the answer was yes.
    int posts;
};

class LeavePage : public ::testing::TestWithParam<BackCase> {};

TEST_P(LeavePage, AsksWithUnsavedChangesAndLeavesEitherWay) {
    const BackCase& c = GetParam();
    PresenceWorld w;
    w.app.http().OnPost(kSave).Reply(FakeHttp::Ok("ok"));
    // Puts the subjects page in the history before the class opens, so that going back has that
    // page to return to.
    w.sc().NavigateToPage(w.sc().actives_Pages.Page_SubjectsAttendences);
    w.OpenWith({{"s1", false}});
    ASSERT_EQ(w.ShownPage(), "Page_StudentsAttendences");
    if (c.changed) w.Row(0)->toggle->SetIsOn(true);
    w.back().Back_ToScene();
    if (c.changed) {
        ASSERT_TRUE(w.dialog().Shown());
        EXPECT_EQ(w.dialog().Title->Text(),
                  "Você fez alterações na lista de chamada, gostaria de salvar antes de sair?");
        // The question holds the page in place; navigation happens only after an answer, whichever
        // it is.
        EXPECT_EQ(w.ShownPage(), "Page_StudentsAttendences");
        (c.yes ? w.dialog().bnt_Yes : w.dialog().bnt_No)->Click();
    }
    w.app.Advance(0.5);
    EXPECT_EQ(w.ShownPage(), "Page_SubjectsAttendences");
    // Holds in all three cases for different reasons: never raised, cleared by the save, or
    // dropped with the discarded change.
    EXPECT_FALSE(w.roll().presenceChanged);
    EXPECT_EQ(w.app.http().Count("POST", kSave), c.posts);
}

INSTANTIATE_TEST_SUITE_P(Presence, LeavePage,
                         ::testing::Values(BackCase{"NoChanges", false, false, 0}, BackCase{"SaveFirst", true, true, 1},
                                           BackCase{"Discard", true, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The overlay belongs to the presence page -------------------------------------------------

TEST(SaveOverlay, LeavingWithYesWhileTheBackEndRefusesFreesTheAppAndTheOverlayComesBackWithTheClass) {
    PresenceWorld w;
    // The handler captures this by reference, so setting it to false later turns the same back end
    // from refusing to accepting in the middle of the test.
    bool refusing = true;
    w.app.http().OnPost(kSave).Handle([&](const FakeHttp::Request&) {
        return refusing ? FakeHttp::Status(503, "indisponível") : FakeHttp::Ok("ok");
    });
    w.sc().NavigateToPage(w.sc().actives_Pages.Page_SubjectsAttendences);
    w.OpenWith({{"s1", false}, {"s2", false}});
    GetStudents_Atendence& r = w.roll();
    // Visibility is asked relative to the window, which takes hidden parents into account. The
    // overlay's own active flag alone would not tell whether a person sees it.
    QWidget* overlay = r.ScreenLoad_SendPresences->widget();
    w.Row(0)->toggle->SetIsOn(true);
    w.back().Back_ToScene();
    ASSERT_TRUE(w.dialog().Shown());
    w.dialog().bnt_Yes->Click();
    w.app.Advance(0.3);
    ASSERT_EQ(w.ShownPage(), "Page_SubjectsAttendences");
    // The key joins school, level, subject and date, so the question is about this one class and
    // can still be asked after the page has been left.
    EXPECT_TRUE(r.Saving(r.schoolid_levelid_subjectid_date)) << "the save goes on";
    EXPECT_FALSE(overlay->isVisibleTo(w.app.window()));

    // The home tab answers a tap, and keeps answering while the save keeps failing. (The home
    // rows are not scripted here, so their loading page is put away by hand.)
    w.sc().actives_Pages.Page_Load_Screen->Hide();
    QWidget* homeTab = w.app.Widget("bnt_CoursesTab");
    ASSERT_NE(homeTab, nullptr);
    // Finds the widget that a tap at the tab's place would reach, instead of clicking the tab
    // directly. An overlay left covering the app would take the tap and fail the next check.
    QWidget* hit = TappedAt(w.app, homeTab);
    ASSERT_TRUE(Reaches(hit, homeTab)) << "the tap lands on " << (hit ? hit->objectName().toStdString() : "nothing");
    ASSERT_TRUE(w.app.Click(hit));
    w.app.Advance(0.2);
    EXPECT_EQ(w.ShownPage(), "Page_Home_Courses");
    w.app.Advance(4);
    // The first attempts came while leaving; further ones must follow with the home page shown, so
    // retrying does not depend on the presence page.
    ASSERT_GE(w.app.http().Count("POST", kSave), 3);
    EXPECT_TRUE(Reaches(TappedAt(w.app, homeTab), homeTab));
    EXPECT_FALSE(overlay->isVisibleTo(w.app.window()));

    // Another class shows no overlay; back on the saving class, it shows again.
    Entry other = w.e;
    other.date = "2021-05-04 14:00:00";
    w.OpenClass(other, {{"s9", false}});
    ASSERT_EQ(w.ShownPage(), "Page_StudentsAttendences");
    // The presence page is shown but for another class, so a save under way must not block it.
    EXPECT_FALSE(overlay->isVisibleTo(w.app.window()));
    w.OpenClass(w.e, {{"s1", true}, {"s2", false}});
    EXPECT_TRUE(overlay->isVisibleTo(w.app.window()));
    EXPECT_EQ(r.ScreenLoad_SendPresences->Child("Text")->widgetAs<ui::Label>()->Text(),
              "Sem conexão. Tentando enviar a chamada novamente...");

    // The back end takes it.
    refusing = false;
    // Has to outlast the wait before the next attempt, which the earlier refusals may have
    // lengthened.
    w.app.Advance(40);
    EXPECT_FALSE(r.Saving(r.schoolid_levelid_subjectid_date));
    EXPECT_FALSE(overlay->isVisibleTo(w.app.window()));
    const auto posts = w.app.http().Requests("POST", kSave);
    // The last post still carries the mark made before leaving, although two classes have been
    // opened since.
    EXPECT_NE(posts.back().body.find(R"("useridPresentList":["s1"])"), std::string::npos) << posts.back().body;
    List<PendingAttendance> left;
    ASSERT_TRUE(json::ReadList(*w.app.saveFile().Load(GetStudents_Atendence::kPendingKey), left));
    EXPECT_TRUE(left.empty());
}

TEST(SaveRetries, ASaveThatIsNeverAnsweredIsSentAgainOnceTheBackEndFallsSilent) {
    PresenceWorld w;
    w.app.http().OnPost(kSave).Reply(FakeHttp::Silent()).Reply(FakeHttp::Ok("ok"));
    w.OpenWith({{"s1", false}});
    GetStudents_Atendence& r = w.roll();
    w.Row(0)->toggle->SetIsOn(true);
    w.RealSave()->Click();
    // A silent request neither fails nor answers, so only the silence limit can end it. The two
    // extra seconds leave room for the second post and its answer.
    w.app.Advance(kAnswerSilenceSeconds + 2);
    EXPECT_EQ(w.app.http().Count("POST", kSave), 2);
    EXPECT_FALSE(r.ScreenLoad_SendPresences->activeSelf());
    EXPECT_EQ(w.Banner(), "Chamada do 3A - A do dia 04/05/2021 foi enviada");
}

}  // namespace

namespace {

TEST(StudentsAnswerFailures, AnUnreadableAnswerKeepsTheListAndIsAskedAgain) {
    PresenceWorld w;
    w.OpenWith({{"s1", true}});
    GetStudents_Atendence& r = w.roll();
    // The first answer arrives with a success status and a body that is not JSON, so the failure
    // shows only when the text is read.
    w.app.http().OnGet(kStudents).Reply(FakeHttp::Ok("não é JSON")).Reply(FakeHttp::Ok(StudentsJson({{"s1", true}, {"s2", false}})));
    r.GetTeacherStudentsAtendence(r.schoolID, r.levelID, r.subjectID, r.date);
    w.app.Advance(0.1);
    // Checked between the bad answer and the retry: the old row is still there, so the list is not
    // cleared before a new answer has been read.
    EXPECT_THAT(w.InPersonIds(), ElementsAre("s1"));
    w.app.Advance(3);
    EXPECT_THAT(w.InPersonIds(), ElementsAre("s1", "s2"));
}

}  // namespace
