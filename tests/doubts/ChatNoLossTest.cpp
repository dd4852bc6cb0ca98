// Nothing typed is lost, doubled or filed under another doubt: offline new doubts, rebuilds
// while texts wait, list answers on a weak link.
#include "ChatKit.h"
#include "TeacherKit.h"
#include "support/CapturingLog.h"

using namespace chatkit;
using ::testing::ElementsAre;
using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;
using Mark = Chat_Card_Message::Mark;

namespace {

// Serves as the doubt's id and as the fastdoubtid of its messages and pushes; the two must agree
// for a text to land in the open chat.
const std::string kOpen = "Matemática_u-ana_1";

// Keeps the order of the bubbles, so ElementsAre on the result catches a lost, a doubled and a
// misplaced text alike.
std::vector<std::string> Texts(const std::vector<Chat_Card_Message*>& bubbles) {
    std::vector<std::string> out;
    for (Chat_Card_Message* b : bubbles) out.push_back(b->text());
    return out;
}

// The student's page with two subjects open for doubts, the connection held closed.
struct OfflineStudent : ChatWorld {
    // The world connects first and is then cut off, so start-up has already loaded the two
    // subjects whose tiles the tests tap.
    OfflineStudent()
        : ChatWorld("Student", ListOf({}, {Subject("Matemática", "Available", 1), Subject("Física", "Available", 2)})) {
        GoOffline();
    }
    std::string Echo(const std::string& uuid, const std::string& subject, const std::string& id,
                     const std::string& text) {
        return CreateEcho(uuid, subject, id, text);
    }
};

// Follows one question from the outbox through leaving and reopening the chat to its echo. The
// uuid given at sending has to survive all of it, since nothing else ties the echo to the bubble.
TEST(OfflineNewDoubt, TheSameSubjectRetakenShowsTheWaitingTextAndOneCreateGoesOut) {
    OfflineStudent w;
    w.TapTile("Matemática");
    w.Send("Como resolvo 2x = 4?");
    // Offline, the text is queued and not refused.
    EXPECT_EQ(w.chat().OutboxSize(), 1u);
    w.Back();
    // Leaving clears the bubbles, while the queued text lives on in the outbox.
    EXPECT_THAT(w.Bubbles(), IsEmpty());

    // Back in: the question waits there, and nothing more can be typed until its echo.
    w.TapTile("Matemática");
    EXPECT_THAT(Texts(w.Bubbles()), ElementsAre("Como resolvo 2x = 4?"));
    EXPECT_FALSE(w.chat().if_SendMessage->IsInteractable());

    w.Reconnect();
    const auto creates = w.SentOf("create_fastdoubt");
    ASSERT_EQ(creates.size(), 1u) << "one question, one doubt";
    const std::string uuid = Obj(creates[0]).value("uuid").toString().toStdString();
    // The bubble rebuilt on reopening has the uuid of the frame that went out; with a fresh one
    // the echo below would find no bubble to mark.
    EXPECT_EQ(w.Bubbles().at(0)->uuid, uuid);
    w.Push(w.Echo(uuid, "Matemática", "Matemática_u-ana_9", "Como resolvo 2x = 4?"));
    EXPECT_EQ(w.chat().fastdoubtIdResult, "Matemática_u-ana_9");
    EXPECT_TRUE(w.chat().if_SendMessage->IsInteractable());
    ASSERT_EQ(w.Bubbles().size(), 1u);
    EXPECT_EQ(w.Bubbles()[0]->mark(), Mark::Received);
    // The scripted list still holds no doubts, so this card comes from the echo alone.
    EXPECT_EQ(w.area().list_StudentAttendance.size(), 1u);
}

// Two new doubts wait at once, one of them in a chat already left. Each echo must be settled by
// uuid, not by whichever chat happens to be open.
TEST(OfflineNewDoubt, ADoubtLeftForAnotherSubjectBecomesACardAndStampsNothingThere) {
    OfflineStudent w;
    w.TapTile("Matemática");
    w.Send("Como resolvo 2x = 4?");
    w.Back();
    w.TapTile("Física");
    EXPECT_THAT(w.Bubbles(), IsEmpty()) << "the other subject's question is not shown here";
    EXPECT_TRUE(w.chat().if_SendMessage->IsInteractable());

    // Reconnecting before the second text is sent lets the queued one go first, so creates[0] is
    // Matemática and creates[1] is Física.
    w.Reconnect();
    w.Send("O que é inércia?");
    const auto creates = w.SentOf("create_fastdoubt");
    ASSERT_EQ(creates.size(), 2u) << "two questions, none lost";
    const std::string first = Obj(creates[0]).value("uuid").toString().toStdString();
    const std::string second = Obj(creates[1]).value("uuid").toString().toStdString();
    EXPECT_EQ(Obj(creates[0]).value("message").toString(), "Como resolvo 2x = 4?");

    // The left chat's echo comes first: a card, and the open chat still waits for its own.
    w.Push(w.Echo(first, "Matemática", "Matemática_u-ana_9", "Como resolvo 2x = 4?"));
    EXPECT_EQ(w.chat().fastdoubtIdResult, "");
    ASSERT_EQ(w.Bubbles().size(), 1u);
    EXPECT_EQ(w.Bubbles()[0]->fastdoubtid, "") << "not filed under the other doubt";
    // Mark::Send means the bubble still waits, against Mark::Received once its echo is in.
    EXPECT_EQ(w.Bubbles()[0]->mark(), Mark::Send);
    EXPECT_FALSE(w.chat().if_SendMessage->IsInteractable());

    // The second echo has the uuid of the open chat's bubble, so now both the chat and the bubble
    // take the id.
    w.Push(w.Echo(second, "Física", "Física_u-ana_10", "O que é inércia?"));
    EXPECT_EQ(w.chat().fastdoubtIdResult, "Física_u-ana_10");
    EXPECT_EQ(w.Bubbles()[0]->fastdoubtid, "Física_u-ana_10");
    EXPECT_EQ(w.area().list_StudentAttendance.size(), 2u);
}

// The open chat's doubt with one message, and the chat built from it.
struct OpenConversation : ChatWorld {
    // OpenDoubt sets just the id, so Chat_Reload is needed to build the bubble "Oi" from the
    // cached list.
    OpenConversation()
        : ChatWorld("Student", ListOf({Doubt(kOpen, "Teacher Accepted", 5, {Msg(kOpen, "a", "u-ricardo", "Oi", "true", 10)})})) {
        OpenDoubt(kOpen);
        area().Chat_Reload();
        app.RunFrames(1);
    }
    // What the back end holds after the teacher wrote "b" at 20 (and nothing of the student's).
    static std::string Later() {
        // Message "a" is in both lists, so a rebuild from this one has to show it once and add "b"
        // after it.
        return ListOf({Doubt(kOpen, "Teacher Accepted", 20,
                             {Msg(kOpen, "a", "u-ricardo", "Oi", "true", 10), Msg(kOpen, "b", "u-ricardo", "Tudo bem?", "false", 20)})});
    }
};

TEST(ChatRebuildAfterReconnect, OwnTextsNotYetOnTheBackEndStayAndTheirEchoMarksThem) {
    OpenConversation w;
    w.app.webSockets().HoldNext(1);
    w.ws().Drop();
    w.app.RunFrames(3);
    w.Send("Sim!");
    // The pointer is kept to prove that the rebuild reuses this very bubble; the mark is read
    // through it further down.
    Chat_Card_Message* waiting = w.Bubbles().back();

    // Scripted before the release, because the reopened connection asks for the lists straight
    // away.
    w.app.http().OnGet("/prod/fastdoubt/user").Reply(FakeHttp::Ok(OpenConversation::Later()));
    w.ws().Release();
    w.app.Advance(0.5);
    EXPECT_THAT(Texts(w.Bubbles()), ElementsAre("Oi", "Tudo bem?", "Sim!")) << "rebuilt, the waiting text kept last";
    EXPECT_EQ(w.Bubbles().back(), waiting);
    ASSERT_EQ(w.SentOf("chat_message").size(), 1u);
    const std::string uuid = Obj(w.SentOf("chat_message")[0]).value("uuid").toString().toStdString();

    // The uuid is that of the waiting bubble, so the echo changes its mark and the count stays at
    // 3.
    w.Push(ChatPush(kOpen, uuid, "u-ana", "Sim!", 30));
    EXPECT_EQ(w.Bubbles().size(), 3u);
    EXPECT_EQ(waiting->mark(), Mark::Received);

    // An own echo with no bubble (sent before a rebuild took it, or from another device) shows.
    w.Push(ChatPush(kOpen, "elsewhere", "u-ana", "Do celular", 40));
    ASSERT_EQ(w.Bubbles().size(), 4u);
    EXPECT_EQ(w.Bubbles().back()->text(), "Do celular");
    // The sender u-ana is the logged-in user, so the bubble goes on the own side, and it is marked
    // received since the back end already had it.
    EXPECT_FALSE(w.Bubbles().back()->leftSide);
    EXPECT_EQ(w.Bubbles().back()->mark(), Mark::Received);
}

// The reopening asks for the lists with the open chat's update; a refresh push asks meanwhile
// without it. The reopening's own answer never reaches the chat (it fails, or it comes during an
// upload and is dropped): the update must ride on the request that serves the refresh.
TEST(ChatRebuildAfterReconnect, AnAnswerAskedForMeanwhileDoesNotTakeTheOpenChatsUpdateAway) {
    struct Case {
        const char* name;
        FakeHttp::Answer first;
        bool duringAnUpload;
    };
    const Case cases[] = {
        {"failed, the refresh folded into its retry", FakeHttp::Fail().After(2), false},
        {"dropped during an upload", FakeHttp::Ok(OpenConversation::Later()).After(2), true},
    };
    for (const Case& c : cases) {
        OpenConversation w;
        w.app.webSockets().HoldNext(1);
        w.ws().Drop();
        w.app.RunFrames(3);
        // The replies are used in order: the reopening's request gets c.first, the ones after it
        // get the full list.
        w.app.http().OnGet("/prod/fastdoubt/user").Reply(c.first).Reply(FakeHttp::Ok(OpenConversation::Later()));
        w.ws().Release();
        w.app.RunFrames(3);
        // Stands in for an upload in progress: while the flag is false a list answer does not
        // touch the chat.
        if (c.duringAnUpload) w.chat().Update_ChatDataAndLists = false;
        w.app.Advance(1);  // the reopening's request is on its way
        if (c.duringAnUpload) {
            // With the second already passed this makes more than 2.5 s, beyond the answer's 2 s,
            // so it has come and been dropped.
            w.app.Advance(1.5);
            EXPECT_THAT(Texts(w.Bubbles()), ElementsAre("Oi")) << c.name << ": the reopening's answer did not serve";
            w.chat().Update_ChatDataAndLists = true;
        }
        w.Push("refresh_fastdoubt");
        for (int i = 0; i < 60; ++i) {
            // Checked on every frame, as a second request in flight could come and go between two
            // checks further apart.
            EXPECT_LE(w.app.http().Pending("/prod/fastdoubt/user"), 1u) << c.name;
            w.app.RunFrames(1);
        }
        // Leaves time for the delayed failure of the first case and the retry that follows it.
        w.app.Advance(3);
        EXPECT_THAT(Texts(w.Bubbles()), ElementsAre("Oi", "Tudo bem?")) << c.name << ": the message missed in the drop reaches the chat";
    }
}

TEST(DoubtListRequests, DuringAnOutageOneRequestPerListIsInFlightAndOneAnswerServesEveryAsk) {
    OpenConversation w;
    w.app.http().OnGet("/prod/fastdoubt/user").Reply(FakeHttp::Fail());
    // Start-up has already asked and processed a list, so both counters are compared with their
    // values from here.
    const int processed = w.area().answersProcessed();
    const int before = w.app.http().Count("/prod/fastdoubt/user");
    for (int ask = 0; ask < 5; ++ask) {
        // Asks 0, 2 and 4 pass true and asks 1 and 3 pass false, so both kinds are folded into the
        // one request.
        w.area().Call_Coroutine_Doubts(ask % 2 == 0, true, "");  // reopens, pushes, uploads
        for (int i = 0; i < 200; ++i) {
            EXPECT_LE(w.app.http().Pending("/prod/fastdoubt/user"), 1u);
            w.app.RunFrames(1);
        }
    }
    const int duringOutage = w.app.http().Count("/prod/fastdoubt/user") - before;
    // Five asks over 1000 frames stay under 15 requests, which is fewer than three for each ask.
    EXPECT_LT(duringOutage, 15) << "paced retries of one request, not one routine per ask";

    w.app.http().OnGet("/prod/fastdoubt/user").Reply(FakeHttp::Ok(OpenConversation::Later()));
    // The pause between retries may have to run out first, hence the long wait.
    w.app.Advance(40);
    EXPECT_EQ(w.area().answersProcessed(), processed + 1);
    // Sending is blocked while the lists load, so an outage that ended without this flag set would
    // leave the chat mute.
    EXPECT_TRUE(w.chat().canSendMessage);
    EXPECT_THAT(Texts(w.Bubbles()), ElementsAre("Oi", "Tudo bem?"));
}

// A weak mobile link: the year's list arrives a few bytes at a time.
TEST(DoubtListRequests, AListThatKeepsArrivingFor20sLoadsAndASilentOneIsAskedAgain) {
    // Separates a slow answer from a dead one: arriving bytes must keep a request alive, while
    // silence must end it.
    struct Case {
        const char* name;
        FakeHttp::Answer answer;
        bool loads;
    };
    const Case cases[] = {
        {"trickling", FakeHttp::Ok(OpenConversation::Later()).After(20).Trickling(1), true},
        {"silent", FakeHttp::Silent(), false},
    };
    for (const Case& c : cases) {
        OpenConversation w;
        w.app.http().OnGet("/prod/fastdoubt/user").Reply(c.answer);
        const int before = w.app.http().Count("/prod/fastdoubt/user");
        w.area().Call_Coroutine_Doubts(true, true, "");
        // Just past the trickling answer's 20 s, and long enough for the silent request to be
        // dropped and repeated once.
        w.app.Advance(21);
        EXPECT_EQ(w.chat().canSendMessage, c.loads) << c.name;
        EXPECT_EQ(Texts(w.Bubbles()).size(), c.loads ? 2u : 1u) << c.name;
        // The slow list takes one request in all; the silent one takes the dropped request and a
        // second, so 2.
        EXPECT_EQ(w.app.http().Count("/prod/fastdoubt/user") - before, c.loads ? 1 : 2) << c.name;
    }
}

TEST(DoubtListRequests, TheTeachersListOnAWeakLinkLoadsToo) {
    using namespace teacherkit;
    TeacherWorld w(Duties({{"Ciências", "Available"}}));
    // A teacher's list comes from the route by subject and not from the student's route by user,
    // so its patience with a slow link is checked separately.
    w.app.http().OnGet("/prod/fastdoubt/subject")
        .Reply(FakeHttp::Ok(Answer({TDoubt("x", "Waiting Teacher", 5, FromStudent("x", 1))})).After(20).Trickling(1));
    w.area().Call_Coroutine_Doubts(false, true, "");
    w.app.Advance(21);
    EXPECT_THAT(Ids(w.area().Content_Fastdoubts_WaitingTeacher.get()), ElementsAre("x"));
    EXPECT_TRUE(w.chat().canSendMessage);
}

TEST(SeeAllPages, TheTeachersHistoryIsTheChosenSubjectsAndShowsLoadingOnEveryOpening) {
    using namespace teacherkit;
    TeacherWorld w(Duties({{"Matemática", "Available"}, {"Ciências", "Available"}}));
    // Matching on the query gives each subject its own answer and delay on the same path.
    const auto route = [&](const char* subject) -> FakeHttp::Route& {
        return w.app.http().OnGet("/prod/fastdoubt/subject/all/historic").WithQuery({{"subjectid", subject}, {"userid", "u-ricardo"}});
    };
    route("Matemática").Reply(FakeHttp::Ok(Answer({TDoubt("old", "Completed", 5, {})})).After(3));
    route("Ciências").Reply(FakeHttp::Ok(Answer({TDoubt("new", "Completed", 5, {})})));
    w.area().Open_Fastdoubt_SeeAll_Historic();
    w.app.RunFrames(2);
    EXPECT_TRUE(w.area().label_HistoricSeeAll_Loading->isVisible());
    // Index 1 is Ciências, the second of the duties above. The Matemática request is still on its
    // way, with 2 frames of its 3 s gone.
    w.area().SubjectDropdown()->SetValue(1);
    w.area().Open_Fastdoubt_SeeAll_Historic();
    // The first subject's late answer comes meanwhile: its history never shows under the second.
    for (int frame = 0; frame < 240; ++frame) {
        w.app.RunFrames(1);
        // Looked at on every frame, because a wrong history that was soon replaced would not show
        // in the final check.
        ASSERT_THAT(Ids(w.area().Content_Fastdoubts_HistoricSeeAll.get()), Not(Contains("old"))) << frame;
    }
    EXPECT_THAT(Ids(w.area().Content_Fastdoubts_HistoricSeeAll.get()), ElementsAre("new"));
    EXPECT_FALSE(w.area().label_HistoricSeeAll_Loading->isVisible());

    w.area().Open_Fastdoubt_SeeAll_Historic();
    // Read before any frame runs: the label has to appear with the tap itself, not with the
    // request's progress.
    EXPECT_TRUE(w.area().label_HistoricSeeAll_Loading->isVisible()) << "a second opening loads again";
    w.app.Advance(0.5);
    EXPECT_FALSE(w.area().label_HistoricSeeAll_Loading->isVisible());
}

TEST(SeeAllPages, AnUnreadableHistoryKeepsThePageEndsTheLoadingAndIsAskedAgain) {
    ChatWorld w;
    CapturingLog log;
    // In the first reply lastmessagereceived is the text "x" where a number belongs, which makes
    // the whole answer unreadable; the second reply is well formed.
    w.app.http().OnGet("/prod/fastdoubt/user/all/historic")
        .Reply(FakeHttp::Ok(R"([{"subjectid_userid_date":"a","password":"segredo","lastmessagereceived":"x"}])"))
        .Reply(FakeHttp::Ok(QJsonDocument(QJsonArray{Doubt("h", "Completed", 1, {})}).toJson(QJsonDocument::Compact).toStdString()));
    w.area().Open_Fastdoubt_SeeAll_Historic();
    w.app.RunFrames(3);
    EXPECT_FALSE(w.area().label_HistoricSeeAll_Loading->isVisible());
    // The log has to report the failure without quoting the answer, whose fields can be private.
    EXPECT_TRUE(log.Contains("unreadable"));
    EXPECT_FALSE(log.Contains("segredo")) << log.Joined();
    w.app.Advance(2);
    EXPECT_EQ(w.area().list_HistoricSeeAll.size(), 1u) << "asked again, paced";
}

}  // namespace
