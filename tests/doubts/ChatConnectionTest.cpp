/*
 * Drops, holds or refuses the chat's fake socket, moves virtual time on, and then reads which
 * texts went out and how many connects and list requests were made. HoldNext and RefuseNext act on
 * later connects, so they come before Drop, whose reconnect starts within the next frames. Sent
 * texts are gathered across reconnects in order, which is why several tests look at the last ones
 * or compare with a count taken earlier.
 */
#include "ChatKit.h"

using namespace chatkit;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

TEST(ChatConnection, TheFirstOpenOnlyAnnouncesTheUser) {
    ChatWorld w;
    // Compared as a whole string, so the order of the keys and the absence of spaces are checked
    // too. A read mark here would fail the test, since that belongs to a reopen.
    EXPECT_THAT(w.Sent(), ElementsAre(R"({"action":"onMessage","type":"updateconnectionid","userid":"u-ana","os":"PC"})"));
    EXPECT_EQ(w.app.http().Count("/prod/fastdoubt/user"), 1) << "only the area's own first request";
    EXPECT_TRUE(w.chat().serverON);
}

TEST(ChatConnection, EachReopenAnnouncesSendsTheReadMarkAndReloadsTheDoubts) {
    ChatWorld w;
    for (int drop = 1; drop <= 2; ++drop) {
        w.app.Advance(11);  // up long enough for the next drop to reconnect at once
        w.ws().Drop();
        w.app.RunFrames(4);
        // One socket from the start plus one for each drop: a reconnect makes a new socket and
        // does not revive the old one.
        EXPECT_EQ(w.app.webSockets().Sockets().size(), static_cast<size_t>(drop + 1));
        EXPECT_EQ(w.app.http().Count("/prod/fastdoubt/user"), 1 + drop);
    }
    EXPECT_THAT(w.SentTypes(), ElementsAre("updateconnectionid", "updateconnectionid", "alreadyviewed",
                                           "updateconnectionid", "alreadyviewed"));
    // The doubt id is present but empty because no chat is open; with one open, the mark of a
    // reopen names it.
    EXPECT_EQ(w.SentOf("alreadyviewed")[0], R"({"action":"onMessage","type":"alreadyviewed","fastdoubtid":"","userid":"u-ana"})");
}

TEST(ChatConnection, PingsEvery120sAndAPingDueWhileClosedIsDropped) {
    ChatWorld w;
    w.app.Advance(119);
    EXPECT_THAT(w.SentOf("ping"), IsEmpty());
    // 119 s and 2 s make 121, just past the first ping at 120.
    w.app.Advance(2);
    EXPECT_THAT(w.SentOf("ping"), ElementsAre(R"({"action":"onMessage","type":"ping","userid":"u-ana"})"));

    // A reconnect that hangs: the ping falls due while nothing is open.
    w.app.webSockets().HoldNext(1);
    w.ws().Drop();
    // From 121 s this runs to 246 s, past the ping due at 240. The count staying at one shows it
    // was neither sent nor kept.
    w.app.Advance(125);
    EXPECT_EQ(w.SentOf("ping").size(), 1u);
    EXPECT_EQ(w.app.webSockets().Connects(), 2) << "neither the ping nor anything else connects";
}

TEST(ChatConnection, APauseStopsAConnectUnderWayAndTheFirstFrameAfterResumingReconnects) {
    ChatWorld w;
    w.app.webSockets().HoldNext(1);
    w.ws().Drop();
    w.app.RunFrames(3);
    ASSERT_EQ(w.ws().State(), WebSocketState::Connecting);
    w.app.engine().SetPaused(true);
    // Read with no frame run in between: the pause itself gives up the pending connect.
    EXPECT_EQ(w.ws().State(), WebSocketState::Closed);
    // Longer than the 30 s limit on the wait between tries, so a retry timer still running would
    // have fired.
    w.app.Advance(40);
    EXPECT_EQ(w.app.webSockets().Connects(), 2) << "paused: no connect";
    w.app.engine().SetPaused(false);
    w.app.RunFrames(1);
    // One frame is enough, so resuming does not sit out a wait left from before the pause.
    EXPECT_EQ(w.app.webSockets().Connects(), 3);
    w.app.RunFrames(3);
    EXPECT_EQ(w.SentTypes().back(), "alreadyviewed");
}

TEST(ChatConnection, APauseClosesAnOpenConnection) {
    ChatWorld w;
    w.app.engine().SetPaused(true);
    w.app.RunFrames(3);
    EXPECT_EQ(w.ws().State(), WebSocketState::Closed);
    EXPECT_FALSE(w.chat().serverON);
    EXPECT_EQ(w.app.webSockets().Connects(), 1);
}

TEST(ChatConnection, ReconnectsArePacedWhileRefusedAndAfreshOnceAConnectionStayedUp) {
    ChatWorld w;
    // Far more refusals than the test can use up, so the outage lasts until RefuseNext(0) ends it.
    w.app.webSockets().RefuseNext(1000);
    w.ws().Drop();
    w.app.RunFrames(2);
    EXPECT_EQ(w.app.webSockets().Connects(), 2) << "the first reconnect goes on the next frame";
    w.app.Advance(60);
    // The first connection is taken off. One try goes at once, then waits of 0.5, 1, 2, 4, 8 and
    // 16 s put the others at 0.5, 1.5, 3.5, 7.5, 15.5 and 31.5 s: seven in all, the next only at
    // 61.5 s.
    const int inAMinute = w.app.webSockets().Connects() - 1;
    // 0.5 s doubling to 30 s: about 7 tries in a minute, not one per frame.
    EXPECT_GE(inAMinute, 5);
    EXPECT_LE(inAMinute, 10);

    w.app.webSockets().RefuseNext(0);
    // The wait may have grown to 30 s, so 40 s is sure to include the try that succeeds.
    w.app.Advance(40);
    ASSERT_EQ(w.ws().State(), WebSocketState::Open);
    // The connection has to stay up for a while before the pacing starts over; a drop right after
    // opening would not show the reset.
    w.app.Advance(11);
    const int before = w.app.webSockets().Connects();
    w.ws().Drop();
    w.app.RunFrames(2);
    EXPECT_EQ(w.app.webSockets().Connects(), before + 1) << "a stable connection resets the pacing";
}

TEST(ChatConnection, APushActsAtTheNextDrainNotBefore) {
    ChatWorld w;
    const int before = w.app.http().Count("/prod/fastdoubt/user");
    ASSERT_TRUE(w.ws().Push("refresh_fastdoubt"));
    // Still the old count: receiving a text only queues it, and the frame below acts on it.
    EXPECT_EQ(w.app.http().Count("/prod/fastdoubt/user"), before);
    w.app.RunFrames(1);
    EXPECT_EQ(w.app.http().Count("/prod/fastdoubt/user"), before + 1);
}

TEST(ChatConnection, TextsTypedWhileClosedWaitAndGoInOrderAfterTheReopensOwnMessages) {
    ChatWorld w("Student", ListOf({Doubt("Matemática_u-ana_1", "Teacher Accepted", 5, {})}));
    w.OpenDoubt("Matemática_u-ana_1");
    w.app.webSockets().HoldNext(1);
    w.ws().Drop();
    w.app.RunFrames(3);
    w.Send("um");
    w.Type("d");  // a typing mark while closed is dropped, not kept
    w.Send("dois");
    EXPECT_THAT(w.SentOf("chat_message"), IsEmpty());
    EXPECT_EQ(w.chat().OutboxSize(), 2u);
    // The doubt starts with no messages, so these are just the two texts typed above.
    for (Chat_Card_Message* b : w.Bubbles()) EXPECT_EQ(b->mark(), Chat_Card_Message::Mark::Send);

    w.ws().Release();
    w.app.RunFrames(3);
    const auto types = w.SentTypes();
    ASSERT_GE(types.size(), 5u);
    // Counted from the end, because the first connection's announcement is at the front. The
    // typing mark would show up here had it been kept.
    EXPECT_THAT(std::vector<std::string>(types.end() - 4, types.end()),
                ElementsAre("updateconnectionid", "chat_message", "chat_message", "alreadyviewed"))
        << "what waited goes before the lists are asked for";
    const auto texts = w.SentOf("chat_message");
    EXPECT_EQ(Obj(texts[0]).value("message").toString(), "um");
    EXPECT_EQ(Obj(texts[1]).value("message").toString(), "dois");
    EXPECT_EQ(Obj(w.SentOf("alreadyviewed").back()).value("fastdoubtid").toString(), "Matemática_u-ana_1");
    EXPECT_THAT(w.SentOf("istyping"), IsEmpty());
    EXPECT_EQ(w.chat().OutboxSize(), 0u);
}

TEST(ChatConnection, AcceptStatusAndAvailabilityWhileClosedAreRefusedWithANotice) {
    ChatWorld w("Teacher_FastDoubts");
    w.OpenDoubt("Matemática_u-ana_1");
    w.app.webSockets().HoldNext(1);
    w.ws().Drop();
    w.app.RunFrames(3);
    // Shown by hand, so that the check below can tell whether the refused accept hid it.
    w.chat().bnt_TeacherAnswerStudent->setVisible(true);
    w.chat().Send_TeacherAccept();
    EXPECT_EQ(w.ToastText(), Chat_WebSocket::kNoConnection);
    // isVisibleTo asks whether the button itself is hidden, so the answer does not depend on its
    // page being on screen.
    EXPECT_TRUE(w.chat().bnt_TeacherAnswerStudent->isVisibleTo(w.chat().bnt_TeacherAnswerStudent->parentWidget()));
    w.chat().SetSubjectText("Plantão de Matemática");
    w.chat().Send_FastdoubtStatus("Completed", "Atendimento finalizado.");
    EXPECT_EQ(w.chat().titleSubject->Text(), "Plantão de Matemática") << "the page stays as it was";
    EXPECT_THAT(w.SentOf("teacher_accept"), IsEmpty());
    EXPECT_THAT(w.SentOf("fastdoubt_status"), IsEmpty());
    // Opening the held connection sends what was kept, as it does for texts. An accept must not be
    // among it: by then it could be out of date.
    w.ws().Release();
    w.app.RunFrames(3);
    EXPECT_THAT(w.SentOf("teacher_accept"), IsEmpty()) << "nothing of it goes later either";
}

}  // namespace

TEST(ChatConnection, AReopenAndRefreshCalendlyReloadTheStudentsAppointmentsAndAReopenClearsNotifications) {
    ChatWorld w;
    w.app.http().OnGet("/prod/calendly/user").Reply(FakeHttp::Ok(R"({"calendlyList":[],"calendlySchoolLevelSubject":[]})"));
    // The page makes requests of its own at first, so the counts below are taken only once those
    // are over and each later step adds exactly its own.
    w.app.Advance(40);  // the page's first reading settles
    const int reads = w.app.http().Count("/prod/calendly/user");
    const int clears = w.app.notifications().cancelAllCount();

    w.Push("refresh_calendly");
    w.app.RunFrames(2);
    EXPECT_EQ(w.app.http().Count("/prod/calendly/user"), reads + 1);
    EXPECT_EQ(w.app.notifications().cancelAllCount(), clears) << "a push clears nothing";

    w.ws().Drop();
    w.app.RunFrames(4);
    // One read from the push and one from the reopen.
    EXPECT_EQ(w.app.http().Count("/prod/calendly/user"), reads + 2);
    EXPECT_EQ(w.app.notifications().cancelAllCount(), clears + 1);
}
