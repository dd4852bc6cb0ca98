// The test hooks that end-to-end tests lean on, and the state kept between runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BackendTestUtil.h"

namespace backendtest {
namespace {

using HooksTest = BackendTest;

// Covers both ends of a drop: the clients see the close, the server forgets the users, and a user
// who returns receives pushes again.
TEST_F(HooksTest, DroppedConnectionsCloseAndTheUserCanComeBack) {
    auto ana = Connect("u-ana");
    auto carlos = Connect("u-carlos");
    ASSERT_EQ(server->ConnectionCount(), 2);
    server->DropWebSockets();
    EXPECT_TRUE(ana->WaitClosed());
    EXPECT_TRUE(carlos->WaitClosed());
    // The clients having seen the close does not prove that the server has already counted them
    // out, so its count is polled.
    EXPECT_TRUE(PumpUntil([&] { return server->ConnectionCount() == 0; }));
    EXPECT_FALSE(server->IsConnected("u-ana"));
    auto again = Connect("u-ana");
    EXPECT_TRUE(server->PushText("u-ana", "refresh_fastdoubt"));
    EXPECT_TRUE(again->WaitFor([](const std::string& t) { return t == "refresh_fastdoubt"; }));
}

TEST_F(HooksTest, RefusedConnectionsNeverOpenUntilCleared) {
    server->RefuseWebSockets(600);
    // Built directly instead of through Connect, which would record a failure when the connection
    // does not open.
    Peer refused(sockets, server->webSocketUrl().toStdString(), "u-ana");
    EXPECT_FALSE(refused.Open());
    EXPECT_TRUE(refused.closed());
    EXPECT_EQ(server->ConnectionCount(), 0);
    server->ClearFaults();
    // A fresh peer is used after the fault is cleared; the refused one stays closed.
    Peer accepted(sockets, server->webSocketUrl().toStdString(), "u-ana");
    EXPECT_TRUE(accepted.Open());
}

TEST_F(HooksTest, APathFailsWithAStatusAsManyTimesAsAsked) {
    // The last argument is a count: two requests get 503 and the third reaches the normal answer.
    server->FailPath("/prod/course/all", 503, 2);
    EXPECT_EQ(Get("/prod/course/all").status, 503);
    EXPECT_EQ(Get("/prod/course/all").status, 503);
    EXPECT_EQ(Get("/prod/course/all").status, 200);

    server->FailPath("/prod/course", 0);  // no answer at all, until cleared
    // Two rounds, to show that without a count the fault does not wear off after the first
    // request.
    for (int i = 0; i < 2; ++i) {
        const HttpReply r = Get("/prod/course", {{"userid", "u-ana"}});
        EXPECT_TRUE(r.transportError) << r.status << " " << r.text;
    }
    // The failing path "/prod/course" is a prefix of this one, so the request also shows that
    // faults match the whole path. The query is not part of it, as the requests with a userid
    // above were caught.
    EXPECT_TRUE(Get("/prod/course/all").Ok());  // other paths are untouched
    server->ClearFaults();
    EXPECT_TRUE(Get("/prod/course", {{"userid", "u-ana"}}).Ok());
}

TEST_F(HooksTest, AStalledPathAnswersOnlyWhenReleased) {
    server->StallPath("/prod/remoteconfig", 600);
    // Sent without Get, because Get would wait for an answer that does not come until the path is
    // released.
    const HttpCallPtr stalled = http.Get(Url("/prod/remoteconfig", {{"schoolid", "aurora"}}), JsonHeaders());
    // Another request goes through meanwhile.
    EXPECT_TRUE(Get("/prod/course/all").Ok());
    // Two requests have been sent, so two entries mean that the stalled one has reached the
    // server. Without this wait, an unfinished call might merely not have arrived yet.
    EXPECT_TRUE(PumpUntil([&] { return server->served().size() >= 2; }));
    EXPECT_FALSE(stalled->Done());
    // Clearing the faults also lets the held request go on, and it then gets the regular
    // configuration rather than an error.
    server->ClearFaults();
    const HttpReply r = Wait(stalled);
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_NE(r.text.find("aurora_class_current_version"), std::string::npos);
}

TEST_F(HooksTest, AdminPathsDriveTheSameHooks) {
    auto ana = Connect("u-ana");
    EXPECT_EQ(Post("/admin/push", {{"userid", "u-ana"}, {"text", "qualquer texto"}}).text, "OK");
    EXPECT_TRUE(ana->WaitFor([](const std::string& t) { return t == "qualquer texto"; }));
    // A push to a user who has no connection is answered with 404, so a test script notices that
    // nobody received it.
    EXPECT_EQ(Post("/admin/push", {{"userid", "u-ninguem"}, {"text", "x"}}).status, 404);

    EXPECT_EQ(Post("/admin/fail", {{"path", "/prod/message"}, {"status", 500}, {"times", 1}}).text, "OK");
    // With times set to 1, this request uses up the fault and the identical one after it succeeds.
    EXPECT_EQ(Get("/prod/message", {{"userid", "u-ana"}, {"schoolid", "aurora"}}).status, 500);
    EXPECT_TRUE(Get("/prod/message", {{"userid", "u-ana"}, {"schoolid", "aurora"}}).Ok());
    // This body has neither a leading slash in its path nor a status, and is refused instead of
    // setting up a fault.
    EXPECT_EQ(Post("/admin/fail", {{"path", "course/all"}}).status, 400);

    EXPECT_EQ(Post("/admin/remoteconfig", {{"name", "Varnotide_movie_current_version"}, {"value", "2.0.0"}}).text, "OK");
    const QJsonArray config = GetJson("/prod/remoteconfig", {{"schoolid", "aurora"}}).toArray();
    // Gathered over the whole list, so the position of the changed entry does not matter.
    bool bumped = false;
    for (const QJsonValue& v : config) {
        bumped |= v.toObject()["name"] == "Varnotide_movie_current_version" && v.toObject()["value"] == "2.0.0";
    }
    EXPECT_TRUE(bumped);

    EXPECT_EQ(Post("/admin/ws/drop", {}).text, "OK");
    EXPECT_TRUE(ana->WaitClosed());

    const QJsonArray served = GetJson("/admin/served").toArray();
    ASSERT_FALSE(served.isEmpty());
    // The drop was requested after the configuration was read, yet the configuration is the last
    // entry: requests under /admin are left out of the record.
    EXPECT_EQ(served.last().toObject()["path"].toString(), "/prod/remoteconfig");
}

TEST_F(HooksTest, ATeachersOnDutyListChangesInTheDashboard) {
    // Downloads the dashboard anew at each call and flattens it to texts such as
    // "Matemática=Available", so a change made in between is visible.
    const auto subjects = [&] {
        QStringList out;
        for (const QJsonValue& v : GetJson("/prod/user/dashboard", {{"userid", "u-carlos"}})["fastdoubtteacherstatus"].toArray())
            out << v.toObject()["subjectid"].toString() + "=" + v.toObject()["status"].toString();
        return out;
    };
    ASSERT_TRUE(subjects().isEmpty());
    EXPECT_EQ(Post("/admin/teacherstatus", {{"userid", "u-carlos"}, {"subjectid", "Matemática"}, {"status", "Available"}}).text, "OK");
    EXPECT_EQ(subjects(), QStringList{"Matemática=Available"});
    // An empty status removes the entry instead of storing a blank one. The change is made in the
    // store directly and still shows over HTTP, since both routes work on the same data.
    server->store().SetTeacherStatus("u-carlos", "Matemática", "");
    EXPECT_TRUE(subjects().isEmpty());
    EXPECT_EQ(Post("/admin/teacherstatus", {{"userid", "u-carlos"}}).status, 400);
}

TEST_F(HooksTest, ResetBringsBackTheDemoData) {
    // Adds a third progress entry to the two that the demo data holds for this user, so the reset
    // has something to undo.
    ASSERT_EQ(Post("/prod/course/season/movie/user", {{"courseid", "xadrez"}, {"seasonid", "t1"}, {"movieid", "v1"},
                                                      {"userid", "u-ana"}, {"videostatus", "completed"},
                                                      {"videowatched", "3000"}})
                  .text,
              "OK");
    EXPECT_EQ(GetJson("/prod/course/all/user", {{"userid", "u-ana"}})["movieseasonclassuserList"].toArray().size(), 3);
    // Reset works on the running server: the next request goes to the same address and finds two
    // entries again.
    ASSERT_TRUE(server->Reset());
    EXPECT_EQ(GetJson("/prod/course/all/user", {{"userid", "u-ana"}})["movieseasonclassuserList"].toArray().size(), 2);
}

// SetUp is overridden so that no server starts on its own. The server pointer is null until a test
// calls StartWith, so no request may be made before that.
class StateTest : public BackendTest {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Each call names the same file in the test's folder, which is what lets a second start pick
    // up what the first one saved.
    backend::BackendOptions WithState() {
        auto o = Options();
        o.statePath = dir.filePath("estado.json");
        return o;
    }
    QTemporaryDir dir;
};

TEST_F(StateTest, WhatWasPostedSurvivesARestart) {
    StartWith(WithState());
    // Progress, profile, picture and a doubt are each stored by a different route, over HTTP or
    // the socket, and each is looked up again after the restart.
    ASSERT_EQ(Post("/prod/course/season/movie/user", {{"courseid", "ingles"}, {"seasonid", "t1"}, {"movieid", "v1"},
                                                      {"userid", "u-lucas"}, {"videostatus", "watching"},
                                                      {"videowatched", "1200"}})
                  .text,
              "OK");
    ASSERT_TRUE(Post("/prod/user/edit", {{"userid", "u-lucas"}, {"email", ""}, {"password", "outra"},
                                         {"imagebase64", QString(QByteArray("rosto").toBase64())}})
                    .Ok());
    auto lucas = Connect("u-lucas");
    lucas->Send({{"action", "onMessage"}, {"type", "create_fastdoubt"}, {"filetype", "message"}, {"fileurl", " "},
                 {"message", "Quanto é 9 x 9?"}, {"uuid", "eeee"}, {"userid", "u-lucas"},
                 {"student_subjectid", "Matemática"}});
    // The message coming back shows that the server has handled it. Shutting down without this
    // wait could leave the doubt out of the saved state.
    ASSERT_TRUE(lucas->WaitForType("create_fastdoubt"));
    // The client goes first, so the server is not stopped with this peer still attached.
    lucas.reset();
    server.reset();  // saves on the way out

    StartWith(WithState());
    const QJsonArray progress = GetJson("/prod/course/all/user", {{"userid", "u-lucas"}})["movieseasonclassuserList"].toArray();
    ASSERT_EQ(progress.size(), 1);
    EXPECT_EQ(progress[0].toObject()["videowatched"].toString(), "1200");
    // The new password has to work after the restart. A refused login is also answered with a
    // normal status, so the next line looks for "error" in the text.
    const std::string user = Post("/prod/login", {{"username", "lucas.oliveira"}, {"password", "outra"}}).text;
    ASSERT_EQ(user.find("error"), std::string::npos);
    // The picture's address is taken from this fresh login, because an address from before the
    // restart may name a port that is no longer in use.
    const HttpReply picture = Wait(http.Get(Parse(user)["imageurl"].toString().toStdString()));
    EXPECT_EQ(picture.text, "rosto");
    const QJsonArray doubts = GetJson("/prod/fastdoubt/user", {{"userid", "u-lucas"}})["fastDoubtList"].toArray();
    ASSERT_EQ(doubts.size(), 1);
    EXPECT_EQ(doubts[0].toObject()["messages"].toArray()[0].toObject()["message"].toString(), "Quanto é 9 x 9?");
}

TEST_F(StateTest, AnUnreadableStateFileIsSetAsideAndTheDemoStarts) {
    // The first content is not JSON at all; the second parses but has a text under "doubts", so
    // checking the syntax alone would not catch it.
    for (const QByteArray& bad : {QByteArray("{ quebrado"), QByteArray(R"({"version":1,"doubts":"x"})")}) {
        SCOPED_TRACE(bad.toStdString());
        // The folder is emptied in each round so that the count of set-aside files covers this
        // round alone. Removing it deletes the folder itself, hence the mkpath after it.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        QFile file(dir.filePath("estado.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bad);
        file.close();
        // Cleared so that the message searched for below comes from this start and not from the
        // previous round.
        logLines.clear();
        StartWith(WithState());
        // Two entries is what the demo data holds for this user, so the server has started from it
        // and not from an empty store.
        EXPECT_EQ(GetJson("/prod/course/all/user", {{"userid", "u-ana"}})["movieseasonclassuserList"].toArray().size(), 2);
        const QStringList aside = QDir(dir.path()).entryList({"estado.json.ilegivel-*"});
        ASSERT_EQ(aside.size(), 1);
        QFile kept(dir.filePath(aside[0]));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // The unreadable file is kept byte for byte under its new name, so whatever it held can
        // still be recovered by hand.
        EXPECT_EQ(kept.readAll(), bad);
        EXPECT_TRUE(logLines.join('\n').contains("estado ilegível"));
        // A server saves on its way out. Stopping it here keeps that save from landing on top of
        // the next round's bad file, which would happen if StartWith replaced it later.
        server.reset();
    }
}

TEST_F(StateTest, UnreadableDemoDataFailsToStartWithTheFileNamed) {
    auto o = Options();
    o.demoDir = dir.path();  // empty folder
    // A local server, since StartWith asserts that the start succeeds and here it has to fail.
    backend::LocalBackend broken(o);
    EXPECT_FALSE(broken.Start(0));
    // The folder exists but is empty, so the error must say which file was wanted, not merely that
    // loading failed.
    EXPECT_TRUE(broken.error().contains("users.json")) << broken.error().toStdString();
}

}  // namespace
}  // namespace backendtest

namespace backendtest {
namespace {

using ActAsTest = BackendTest;

// A doubt goes from the student to a teacher and back while the teacher has no socket: the hook
// feeds the server a message as if that user had sent it.
TEST_F(ActAsTest, PlaysTheTeacherWithoutAConnectionOfItsOwn) {
    auto ana = Connect("u-ana");
    ana->Send({{"action", "onMessage"}, {"type", "create_fastdoubt"}, {"filetype", "message"}, {"fileurl", " "},
               {"message", "Quanto é 7 x 8?"}, {"uuid", "0123456789abcdef0123456789abcdef"}, {"userid", "u-ana"},
               {"student_subjectid", "Matemática"}});
    const auto created = ana->WaitForType("create_fastdoubt");
    ASSERT_TRUE(created);
    // This composite key identifies the doubt; it is sent back as "fastdoubtid" in the messages
    // that follow.
    const QString id = created->value("subjectid_userid_date").toString();
    ASSERT_FALSE(server->IsConnected("u-ricardo"));

    // Remembers how many texts the student has received so far, so that the waits below ignore
    // anything that arrived while the doubt was created.
    const std::size_t from = ana->texts.size();
    EXPECT_TRUE(server->ActAs("u-ricardo", QString::fromStdString(Compact(
        {{"action", "onMessage"}, {"type", "teacher_accept"}, {"userid", "u-ricardo"}, {"fastdoubtid", id}}))));
    EXPECT_TRUE(ana->WaitFor([](const std::string& t) { return t == "refresh_fastdoubt"; }, from));

    // Over HTTP too; the connection's user is the sender whatever the text says.
    const HttpReply r = Post("/admin/ws/as", {{"userid", "u-ricardo"},
        {"text", QString::fromStdString(Compact({{"action", "onMessage"}, {"type", "chat_message"}, {"filetype", "message"},
            {"fileurl", " "}, {"message", "56"}, {"uuid", "fedcba9876543210fedcba9876543210"}, {"userid", "u-ana"},
            {"fastdoubtid", id}}))}});
    EXPECT_TRUE(r.Ok()) << r.status << " " << r.text;
    const auto text = ana->WaitForType("chat_message", from);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->value("senderid").toString(), "u-ricardo");
    EXPECT_EQ(text->value("message").toString(), "56");

    // Refusals by stage: a text that is not JSON makes the direct call return false, a JSON list
    // instead of an object gives 400, and so does a request that names no user.
    EXPECT_FALSE(server->ActAs("u-ricardo", "olá"));
    EXPECT_EQ(Post("/admin/ws/as", {{"userid", "u-ricardo"}, {"text", "[1]"}}).status, 400);
    EXPECT_EQ(Post("/admin/ws/as", {{"text", "{}"}}).status, 400);
}

// The count covers attempts, not open connections: one accepted and one refused handshake make 2,
// both in the direct call and over the admin path.
TEST_F(ActAsTest, HandshakesAreCountedRefusedOnesToo) {
    EXPECT_EQ(server->WebSocketAttempts(), 0);
    auto ana = Connect("u-ana");
    server->RefuseWebSockets(600);
    Peer refused(sockets, server->webSocketUrl().toStdString(), "u-ana");
    EXPECT_FALSE(refused.Open());
    EXPECT_EQ(server->WebSocketAttempts(), 2);
    EXPECT_EQ(GetJson("/admin/ws/attempts").toObject().value("attempts").toInt(), 2);
}

}  // namespace
}  // namespace backendtest
