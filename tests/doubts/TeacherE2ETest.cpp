// The teacher's side from start to end against the local back end, through the real Qt HTTP and
// WebSocket clients: ricardo.alves goes on duty for Ciências, takes ana.souza's doubt (played by
// a plain WebSocket peer), answers with a text and a picture and finishes it.
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QThreadPool>

#include "ChatKit.h"
#include "doubts/ProfessorArea.h"
#include "doubts/Select_FileToSend.h"
#include "platform/qt/QtWebSocket.h"
#include "platform/services/Pictures.h"
#include "support/LocalBackendApp.h"
#include "support/WebSocketPeer.h"

using namespace chatkit;

namespace {

// Each test starts logged in and in the main scene, with the teacher's lists received. The
// references point at the smart pointers inside world, so they must be declared after it and they
// see what Start puts there.
class TeacherEndToEnd : public ::testing::Test {
protected:
    // The data path is set before the first scene loads, so what the app saves lands in the
    // temporary directory.
    void SetUp() override {
        ASSERT_TRUE(world.Start()) << world.error;
        app->device().dataPath = data.path().toStdString();
        app->LoadScene("Login");
        app->RunFrames(2);
        ASSERT_TRUE(app->Type("username", "ricardo.alves"));
        ASSERT_TRUE(app->Type("password", "ricardo123"));
        ASSERT_TRUE(app->Click("bntLogin"));
        ASSERT_TRUE(app->RunUntil([&] { return app->engine().activeSceneName() == "Main"; }));
        ASSERT_TRUE(app->RunUntil([&] {
            // The area does not exist until the main scene has been built, so the pointer is
            // tested before the counter is read.
            ProfessorArea* a = app->Find<ProfessorArea>(true);
            return server->IsConnected("u-ricardo") && a && a->answersProcessed() > 0;
        })) << "the chat connects and the teacher's lists arrive";
        ASSERT_TRUE(app->RunUntil([&] { return app->engine().time() > 2.5; }));
    }
    ProfessorArea& area() { return *app->Find<ProfessorArea>(true); }
    Chat_WebSocket& chat() { return *app->Find<Chat_WebSocket>(true); }
    Screen_Controller& sc() { return *app->Find<Screen_Controller>(true); }
    bool Until(const std::function<bool()>& done) { return app->RunUntil(done); }
    // Counts the frames the back end received from the teacher that contain the text. Comparing
    // with an exact number also catches a status sent twice.
    int TeacherFramesWith(const QString& part) {
        int n = 0;
        for (const auto& f : server->frames()) n += f.userid == "u-ricardo" && f.text.contains(part) ? 1 : 0;
        return n;
    }
    // Returns null when no card has the id. The waits rely on that, polling until a card turns up
    // in a list.
    FastDoubts_Card* CardIn(Object* list, const std::string& id) {
        for (FastDoubts_Card* c : StudentArea::Cards(list))
            if (c->subjectid_userid_date == id) return c;
        return nullptr;
    }
    // Decodes the downloaded bytes to learn the real pixel size. If the call does not finish, the
    // empty QSize has width -1 and the comparison fails.
    QSize Fetched(const QString& url) {
        HttpCallPtr call = http.Get(url.toStdString());
        if (!app->RunUntil([&] { return call->Done(); })) return {};
        return pictures::Decode(QByteArray::fromStdString(call->Reply().text)).size();
    }

    QTemporaryDir data;
    LocalBackendApp world;
    std::unique_ptr<backend::LocalBackend>& server = world.server;
    std::unique_ptr<AppHarness>& app = world.app;
    QtWebSocketFactory sockets;
    QtHttp http;
    // Declared after the socket factory it is created with, so the peer is destroyed first.
    std::unique_ptr<wspeer::Peer> ana;
};

TEST_F(TeacherEndToEnd, ATeacherTakesAStudentsDoubtFromWaitingToFinished) {
    // Ciências, switched on.
    sc().NavigateToPage(sc().actives_Pages.Page_Doubts_Teacher_Classes);
    app->RunFrames(3);
    const auto options = area().SubjectDropdown()->Options();
    const auto at = std::find(options.begin(), options.end(), "Ciências");
    ASSERT_NE(at, options.end());
    // Taken before the subject changes, so the wait below ends on an answer that came after the
    // selection and not on an earlier one.
    const int processed = area().answersProcessed();
    area().SubjectDropdown()->SetValue(static_cast<int>(at - options.begin()));
    ASSERT_TRUE(Until([&] { return area().answersProcessed() > processed; }));
    // The saved state may already be on. Switching it off first makes the next tap a real change
    // from off to on, which sends the one Available frame counted below.
    if (area().available) app->Click(area().bnt_ToggleEnableDisableAnswers.data());
    ASSERT_FALSE(area().available);
    ASSERT_TRUE(app->Click(area().bnt_ToggleEnableDisableAnswers.data()));
    ASSERT_TRUE(Until([&] { return TeacherFramesWith("\"teacher_status\":\"Available\",\"teacher_subjectid\":\"Ciências\"") == 1; }));
    EXPECT_TRUE(area().available);

    // Ana asks.
    ana = std::make_unique<wspeer::Peer>(sockets, server->webSocketUrl().toStdString(), "u-ana");
    ASSERT_TRUE(ana->Open());
    ana->Settle();
    // The student's question goes over a plain socket, so what the teacher's app shows has to come
    // through the back end.
    ana->Send({{"action", "onMessage"}, {"type", "create_fastdoubt"}, {"filetype", "message"}, {"fileurl", " "},
               {"message", "Como as plantas respiram?"}, {"uuid", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa1"},
               {"userid", "u-ana"}, {"student_subjectid", "Ciências"}});
    const auto created = ana->WaitForType("create_fastdoubt");
    ASSERT_TRUE(created);
    // The back end assigns the id and returns it to the sender. Later steps find the doubt by this
    // id, whichever list its card is in.
    const std::string id = (*created)["subjectid_userid_date"].toString().toStdString();
    Object* waiting = area().Content_Fastdoubts_WaitingTeacher.get();
    ASSERT_TRUE(Until([&] { return CardIn(waiting, id) != nullptr; })) << "refreshed by the push";
    FastDoubts_Card* card = CardIn(waiting, id);
    EXPECT_EQ(card->txtUserID->Text(), "Ana Clara Souza");
    EXPECT_TRUE(card->Badge_Notify->activeSelf());
    app->RunFrames(3);
    app->Screenshot("teacher_doubts_page");

    // Opened: Ana learns it was read.
    std::size_t from = ana->texts.size();
    ASSERT_TRUE(app->Click(card->bnt_Card.data()));
    ASSERT_TRUE(sc().actives_Pages.Page_Chat->Shown());
    EXPECT_EQ(chat().Bubbles().size(), 1u);
    app->RunFrames(40);  // the read mark goes out half a second after the tap
    EXPECT_TRUE(ana->WaitForType("alreadyviewed", from));

    // Accepted, then a text: sent, received, read once Ana reads it.
    ASSERT_TRUE(app->Click(chat().bnt_TeacherAnswerStudent.data()));
    ASSERT_TRUE(Until([&] { return CardIn(area().Content_Fastdoubts_TeacherAccepted.get(), id) != nullptr; }));
    ASSERT_TRUE(app->Type("if_SendMessage", "Pela fotossíntese e pela respiração celular."));
    ASSERT_TRUE(app->Click("bnt_SendMessage"));
    ASSERT_EQ(chat().Bubbles().size(), 2u);
    // Index 0 is Ana's question and index 1 the new answer. The same bubble is watched through
    // both marks, first Received and then Read.
    Chat_Card_Message* mine = chat().Bubbles()[1];
    EXPECT_TRUE(Until([&] { return mine->mark() == Chat_Card_Message::Mark::Received; }));
    ana->Send({{"action", "onMessage"}, {"type", "alreadyviewed"}, {"fastdoubtid", QString::fromStdString(id)}, {"userid", "u-ana"}});
    EXPECT_TRUE(Until([&] { return mine->mark() == Chat_Card_Message::Mark::Read; }));

    // A gallery picture: Ana gets it at both sizes.
    QImage photo(1600, 1200, QImage::Format_RGB888);
    photo.fill(QColor(30, 160, 90));
    const std::string path = data.path().toStdString() + "/folha.jpg";
    ASSERT_TRUE(photo.save(QString::fromStdString(path), "JPEG"));
    from = ana->texts.size();
    app->picker().ScriptPick(path);
    app->Find<Select_FileToSend>(true)->Pick_Galery();
    // Waiting zero milliseconds on the thread pool checks it without blocking, so the harness
    // keeps running frames. The wait ends when no upload runs, the update flag is set and the
    // third bubble is there.
    ASSERT_TRUE(Until([&] {
        QThreadPool::globalInstance()->waitForDone(0);
        return app->Find<Select_FileToSend>(true)->UploadsRunning() == 0 && chat().Update_ChatDataAndLists &&
               chat().Bubbles().size() == 3;
    }));
    // Matches on filetype because a picture arrives with the same type, chat_message, as a text
    // does.
    const auto pushed = ana->WaitFor(
        [](const std::string& t) { return Obj(t).value("filetype").toString() == "image"; }, from);
    ASSERT_TRUE(pushed) << "the student gets the picture";
    const QJsonObject picture = Obj(*pushed);
    EXPECT_EQ(picture["type"].toString(), "chat_message");
    EXPECT_EQ(Fetched(picture["fileurl"].toString()).width(), 768);
    EXPECT_EQ(Fetched(picture["thumburl"].toString()).width(), 256);
    // The lists read again bring the stored picture: its veil goes.
    EXPECT_TRUE(Until([&] { return !chat().Bubbles().back()->imgLoading_Alpha->activeSelf(); }));
    app->RunFrames(5);
    app->Screenshot("teacher_chat_with_picture");

    // Finished: the card moves to the history, and Ana's list says so.
    ASSERT_TRUE(app->Click(chat().bnt_ShowFastdoubtFinalize.data()));  // the menu
    app->RunFrames(2);
    ASSERT_TRUE(app->Click(chat().bnt_Send_FastdoubtStatus.data()));
    ASSERT_TRUE(Until([&] { return CardIn(area().Content_Fastdoubts_HistoricCompleted.get(), id) != nullptr; }));
    // Being in the history is not enough: the card must also have left the accepted list, or the
    // doubt would show twice.
    EXPECT_EQ(CardIn(area().Content_Fastdoubts_TeacherAccepted.get(), id), nullptr);
    // Asks the back end directly as Ana, so the final status is confirmed apart from what the
    // teacher's app displays.
    HttpCallPtr list = http.Get(server->restBase().toStdString() + "/prod/fastdoubt/user?userid=u-ana");
    ASSERT_TRUE(Until([&] { return list->Done(); }));
    // Stays empty if the doubt is not in the answer, which makes the comparison below fail instead
    // of passing unnoticed.
    std::string status;
    for (const QJsonValue& v : QJsonDocument::fromJson(QByteArray::fromStdString(list->Reply().text))["fastDoubtList"].toArray())
        if (v["subjectid_userid_date"].toString().toStdString() == id) status = v["status"].toString().toStdString();
    EXPECT_EQ(status, "Completed");

    // The picture viewer on the sent picture.
    sc().NavigateToPage(sc().actives_Pages.Page_Chat);
    app->RunFrames(2);
    // One tap is enough, so the loop stops at the first picture bubble that has a button.
    for (Chat_Card_Message* b : chat().Bubbles())
        if (b->fileType == "image" && b->bnt_Image) {
            app->Click(b->bnt_Image.data());
            break;
        }
    if (sc().actives_Pages.Page_Chat_ImageViewer->Shown()) {
        app->RunFrames(3);
        app->Screenshot("teacher_picture_viewer");
    }
}

}  // namespace
