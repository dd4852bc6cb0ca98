// A doubt from start to end against the local back end, through the real Qt HTTP and WebSocket
// clients: u-ana opens a Matemática doubt, u-ricardo (played through the back end's hook)
// types, accepts, answers, reads and finishes.
#include <QJsonDocument>
#include <QTemporaryDir>

#include "ChatKit.h"
#include "support/LocalBackendApp.h"

using namespace chatkit;

namespace {

class ChatEndToEnd : public ::testing::Test {
protected:
    // Logs in through the real login page and waits until the chat is connected and the subject
    // tiles exist. The tests click those tiles at once, so they depend on all of these waits.
    void SetUp() override {
        ASSERT_TRUE(world.Start()) << world.error;
        // Set before the first scene loads, so the app keeps its data in this test's temporary
        // folder and nothing carries over from an earlier run.
        app->device().dataPath = data.path().toStdString();
        app->LoadScene("Login");
        app->RunFrames(2);
        ASSERT_TRUE(app->Type("username", "ana.souza"));
        ASSERT_TRUE(app->Type("password", "ana123"));
        ASSERT_TRUE(app->Click("bntLogin"));
        ASSERT_TRUE(app->RunUntil([&] { return app->engine().activeSceneName() == "Main"; }));
        ASSERT_TRUE(app->RunUntil([&] {
            // Looked up again on each try and checked for null, since the area may not exist yet
            // just after the scene changes.
            StudentArea* a = app->Find<StudentArea>(true);
            return server->IsConnected("u-ana") && a && a->answersProcessed() > 0 &&
                   a->Content_SubjectsAvaliables_Doubts->childCount() > 0;
        })) << "the chat connects and the doubts page fills";
        // The start-up shaping (a primary-year student lands on the recorded classes) is over
        // before the test moves on.
        ASSERT_TRUE(app->RunUntil([&] { return app->engine().time() > 2.5; }));
    }
    Chat_WebSocket& chat() { return *app->Find<Chat_WebSocket>(true); }
    Screen_Controller& sc() { return *app->Find<Screen_Controller>(true); }
    // Has the back end handle the message as if u-ricardo had sent it, with no second client. A
    // failed assert in here leaves only this helper, and the test goes on.
    void Ricardo(const QJsonObject& message) {
        ASSERT_TRUE(server->ActAs("u-ricardo", QString::fromStdString(Compact(message))));
    }
    // Frames the back end received from u-ana that carry `part`.
    int FramesWith(const QString& part) {
        int n = 0;
        for (const auto& f : server->frames()) n += f.userid == "u-ana" && f.text.contains(part) ? 1 : 0;
        return n;
    }
    bool Until(const std::function<bool()>& done) { return app->RunUntil(done); }

    // Declared first and so destroyed last: the folder outlives the app that writes to it.
    QTemporaryDir data;
    LocalBackendApp world;
    // These refer to the pointers inside world, so they see the objects that Start() creates
    // later. They must stay below world, which has to exist before they are bound to it.
    std::unique_ptr<backend::LocalBackend>& server = world.server;
    std::unique_ptr<AppHarness>& app = world.app;
};

TEST_F(ChatEndToEnd, AStudentsDoubtAnsweredByTheTeacherOnDuty) {
    sc().NavigateToPage(sc().actives_Pages.Page_Doubts_Student_Classes);
    app->RunFrames(3);
    app->Screenshot("chat_doubts_page");

    // The Matemática tile opens a new doubt; the first text creates it.
    Object* tiles = app->Find<StudentArea>(true)->Content_SubjectsAvaliables_Doubts.get();
    ui::Button* matematica = nullptr;
    // Picks the tile by the subject it opens, not by its position, so the order of the tiles does
    // not matter.
    for (Object* t : tiles->children())
        if (t->GetComponent<OpenChat>()->SubjectID == "Matemática") matematica = t->widgetAs<ui::Button>();
    ASSERT_NE(matematica, nullptr);
    ASSERT_TRUE(app->Click(matematica));
    ASSERT_TRUE(sc().actives_Pages.Page_Chat->Shown());
    ASSERT_TRUE(app->Type("if_SendMessage", "Quanto é 7 x 8?"));
    ASSERT_TRUE(app->Click("bnt_SendMessage"));
    // The id is empty until the server has created the doubt, and every message from u-ricardo
    // below needs it.
    ASSERT_TRUE(Until([&] { return !chat().fastdoubtIdResult.empty(); })) << "the new doubt's echo";
    const QString id = QString::fromStdString(chat().fastdoubtIdResult);
    EXPECT_TRUE(Until([&] { return chat().Bubbles()[0]->mark() == Chat_Card_Message::Mark::Received; }));

    Ricardo({{"action", "onMessage"}, {"type", "istyping"}, {"fastdoubtid", id}, {"userid", "u-ricardo"}, {"istyping", "true"}});
    EXPECT_TRUE(Until([&] { return chat().titleSubject->Text() == "u-ricardo está digitando..."; }));
    Ricardo({{"action", "onMessage"}, {"type", "teacher_accept"}, {"userid", "u-ricardo"}, {"fastdoubtid", id}});
    EXPECT_TRUE(Until([&] { return chat().nameTeacher->Text() == "Ricardo Alves"; })) << chat().nameTeacher->Text();
    Ricardo({{"action", "onMessage"}, {"type", "chat_message"}, {"filetype", "message"}, {"fileurl", " "},
             {"message", "Pense em 7 x 4 = 28 e dobre."}, {"uuid", "00000000000000000000000000000001"},
             {"userid", "u-ricardo"}, {"fastdoubtid", id}});
    ASSERT_TRUE(Until([&] { return chat().Bubbles().size() == 2; }));
    EXPECT_TRUE(chat().Bubbles()[1]->leftSide);
    // The doubt's id is part of the text searched for, so a read mark with an empty fastdoubtid
    // does not count.
    EXPECT_TRUE(Until([&] { return FramesWith("\"alreadyviewed\",\"fastdoubtid\":\"" + id + "\"") >= 1; }))
        << "u-ana's read mark names the doubt; chat shown: " << chat().ChatShown();

    ASSERT_TRUE(app->Type("if_SendMessage", "56!"));
    ASSERT_TRUE(app->Click("bnt_SendMessage"));
    // The echo has to be in before u-ricardo reads: a read mark turns only delivered bubbles to
    // Read, and one that came too early would leave this bubble as sent.
    ASSERT_TRUE(Until([&] { return chat().Bubbles().size() == 3 && chat().Bubbles()[2]->serverReceived == 1; }));
    Ricardo({{"action", "onMessage"}, {"type", "alreadyviewed"}, {"fastdoubtid", id}, {"userid", "u-ricardo"}});
    EXPECT_TRUE(Until([&] { return chat().Bubbles()[2]->mark() == Chat_Card_Message::Mark::Read; }));
    app->Screenshot("chat_mid_conversation");

    // A text typed while the connection is down arrives once, after the reconnect.
    server->RefuseWebSockets(1);
    server->DropWebSockets();
    ASSERT_TRUE(Until([&] { return !chat().serverON; }));
    ASSERT_TRUE(app->Type("if_SendMessage", "Ainda está aí?"));
    ASSERT_TRUE(app->Click("bnt_SendMessage"));
    ASSERT_TRUE(Until([&] { return server->IsConnected("u-ana") && chat().OutboxSize() == 0; }));
    // An empty outbox only says that the text has left. Its echo shows that the server has it, and
    // after that the frame count of 1 proves it was not sent twice.
    ASSERT_TRUE(Until([&] { return chat().Bubbles().back()->serverReceived == 1; }));
    EXPECT_EQ(FramesWith("Ainda está aí?"), 1);

    Ricardo({{"action", "onMessage"}, {"type", "fastdoubt_status"}, {"userid", "u-ricardo"},
             {"fastdoubt_status", "Completed"}, {"fastdoubtid", id}});
    EXPECT_TRUE(Until([&] { return chat().titleSubject->Text() == "Atendimento finalizado"; }));
    EXPECT_FALSE(chat().if_SendMessage->IsInteractable());
    app->RunFrames(3);
    app->Screenshot("chat_after_finish");
}

TEST_F(ChatEndToEnd, WhileTheBackEndRefusesHandshakesStayFarBelowFrames) {
    // Far more refusals than the paced tries can use up, so no handshake succeeds during the test.
    server->RefuseWebSockets(600);
    const int before = server->WebSocketAttempts();
    server->DropWebSockets();
    int frames = 0;
    // The condition counts its own calls and ends the run at 900. One try per frame would make
    // hundreds of attempts, while waits doubling from 0.5 s make about five in 15 s. At least 2
    // shows it keeps trying, and at most 12 that it stays paced.
    app->RunUntil([&] { return ++frames >= 900; }, 60000);  // 15 s of the app's time
    const int attempts = server->WebSocketAttempts() - before;
    EXPECT_GE(attempts, 2);
    EXPECT_LE(attempts, 12) << "over " << frames << " frames";
}

}  // namespace
