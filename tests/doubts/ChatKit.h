/*
 * Boots the app's Main scene against scripted HTTP, WebSocket and picture picker fakes, and builds
 * the JSON those fakes answer with. The free functions make messages, doubts, lists and pushed
 * frames. ChatWorld feeds a list in before the scene loads, then drives the real chat components
 * the way taps and typing would. What the app sends is read back from the sockets and the recorded
 * requests. Time moves only when a helper or a test runs frames or advances the clock, so a test
 * must do that before it checks a result.
 */
#pragma once
// The main scene on fakes for the chat and the student's doubts: a user logged in, the doubt
// list scripted, the WebSocket peer scripted, time virtual.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThreadPool>
#include <string>
#include <vector>

#include "app/Scenes.h"
#include "doubts/Chat_Card_Message.h"
#include "doubts/Chat_WebSocket.h"
#include "doubts/FastDoubts_Card.h"
#include "doubts/Select_FileToSend.h"
#include "doubts/StudentArea.h"
#include "shell/GoBack.h"
#include "shell/Screen_Controller.h"
#include "support/AppHarness.h"
#include "ui/Toast.h"

namespace chatkit {

// Both arrays are present but empty, so the answer is readable and simply holds no doubts and no
// subjects.
inline const char* kEmptyList = R"({"fastDoubtList":[],"fastDoubtLevelSubjectList":[]})";

// Text that is not a JSON object gives an empty object instead of an error, so a plain frame such
// as refresh_fastdoubt has the type "".
inline QJsonObject Obj(const std::string& text) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}
inline std::string TypeOf(const std::string& text) { return Obj(text).value("type").toString().toStdString(); }
inline std::string Compact(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString(); }

// One message of a doubt as the list answer carries it.
inline QJsonObject Msg(const std::string& doubt, const std::string& uuid, const std::string& sender,
                       const std::string& text, const char* viewed = "false", qint64 stamp = 1) {
    // The flag alreadyviewed is the string "true" or "false", not a JSON boolean, and a message
    // without a file has a single space in both urls.
    return {{"fastdoubtid", QString::fromStdString(doubt)}, {"uuid", QString::fromStdString(uuid)},
            {"date", "2024-05-08-13-05-00"}, {"timestamp", stamp}, {"senderid", QString::fromStdString(sender)},
            {"message", QString::fromStdString(text)}, {"alreadyviewed", viewed}, {"serverReceived", 1},
            {"filetype", "message"}, {"fileurl", " "}, {"thumburl", " "}};
}

// `last` is written as given and not worked out from the messages, so the caller keeps the two in
// step. With `teacher` false the doubt is still waiting: teacherid is empty.
inline QJsonObject Doubt(const std::string& id, const std::string& status, qint64 last, QJsonArray messages,
                         bool teacher = true) {
    QJsonObject d{{"subjectid_userid_date", QString::fromStdString(id)}, {"date", "2024-05-08-13-00-00"},
                  {"userid", "u-ana"}, {"subjectid", "Matemática"}, {"status", QString::fromStdString(status)},
                  {"teacherid", teacher ? "u-ricardo" : ""}, {"lastmessagereceived", last}, {"messages", messages}};
    // Without a teacher the key teacherinfo is left out altogether.
    if (teacher)
        d.insert("teacherinfo", QJsonObject{{"userid", "u-ricardo"}, {"fullname", "Ricardo Alves"},
                                            {"imageurl", "https://escola.test/media/img/ricardo.png"},
                                            {"password", "segredo"}});
    return d;
}

inline std::string ListOf(QJsonArray doubts, QJsonArray subjects = {}) {
    return Compact({{"fastDoubtList", doubts}, {"fastDoubtLevelSubjectList", subjects}});
}

// The level is fixed to the same 3Ano that ChatWorld stores as the user's LevelID.
inline QJsonObject Subject(const std::string& id, const std::string& status, int position = 1) {
    return {{"subjectid", QString::fromStdString(id)}, {"levelid", "3Ano"}, {"position", position},
            {"status", QString::fromStdString(status)}};
}

// The same fields as Msg plus the type. A sender equal to the logged-in user makes it an own echo,
// which the app pairs with its bubble by uuid. The default stamp of 100 falls after Msg's default
// of 1.
inline std::string ChatPush(const std::string& doubt, const std::string& uuid, const std::string& sender,
                            const std::string& text, qint64 stamp = 100, const char* filetype = "message") {
    return Compact({{"type", "chat_message"}, {"uuid", QString::fromStdString(uuid)},
                    {"fastdoubtid", QString::fromStdString(doubt)}, {"senderid", QString::fromStdString(sender)},
                    {"message", QString::fromStdString(text)}, {"alreadyviewed", "false"}, {"serverReceived", 1},
                    {"date", "2024-05-08-13-06-00"}, {"timestamp", stamp}, {"filetype", filetype},
                    {"fileurl", " "}, {"thumburl", " "}});
}

// The back end's answer to the device's own new doubt.
inline std::string CreateEcho(const std::string& uuid, const std::string& subject, const std::string& id,
                              const std::string& text, const char* filetype = "message") {
    // Two ids travel together: uuid points back to the bubble that waits, and
    // subjectid_userid_date is the id the doubt has from now on.
    return Compact({{"type", "create_fastdoubt"}, {"uuid", QString::fromStdString(uuid)},
                    {"subjectid_userid_date", QString::fromStdString(id)}, {"subjectid", QString::fromStdString(subject)},
                    {"userid", "u-ana"}, {"teacherid", ""}, {"status", "Waiting Teacher"},
                    {"date", "2024-05-08-13-10-00"}, {"message", QString::fromStdString(text)},
                    {"alreadyviewed", "false"}, {"filetype", filetype}, {"fileurl", " "}, {"thumburl", " "}});
}

// One whole app per object, so a test that loops over cases makes a new world for each and no
// frame or request leaks into the next.
struct ChatWorld {
    AppHarness app{[](Engine& e) { RegisterAppScenes(e); }};
    QTemporaryDir data;

    // The order matters: profile and list answer are in place before the scene loads, because
    // start-up already reads them. A later change of the list needs a new OnGet reply and
    // something that makes the app ask again.
    explicit ChatWorld(const std::string& kind = "Student", const std::string& list = kEmptyList) {
        app.device().dataPath = data.path().toStdString();
        auto& p = app.prefs();
        p.SetString("ProfileType", kind);
        // Teacher_FastDoubts contains "Teacher" and logs in as u-ricardo; Student and Parent both
        // log in as u-ana.
        p.SetString("UserID", kind.find("Teacher") != std::string::npos ? "u-ricardo" : "u-ana");
        p.SetString("SchoolID_User", "aurora");
        p.SetString("LevelID", "3Ano");
        app.http().OnGet("/prod/fastdoubt/user").Reply(FakeHttp::Ok(list));
        app.LoadScene("Main");
        app.Advance(0.2);
    }

    Chat_WebSocket& chat() { return *app.Find<Chat_WebSocket>(true); }
    StudentArea& area() { return *app.Find<StudentArea>(true); }
    Screen_Controller& sc() { return *app.Find<Screen_Controller>(true); }
    // Looked up on each call, because a reconnect makes another socket the latest. A reference
    // kept across a drop would still point at the old connection.
    FakeWebSocket& ws() { return *app.webSockets().Latest(); }

    // Every frame the app sent, over all its connections.
    std::vector<std::string> Sent() {
        // Frames come socket by socket and in sending order within each, so a text sent twice over
        // two connections is counted twice.
        std::vector<std::string> out;
        for (const auto& s : app.webSockets().Sockets())
            for (const auto& t : s->Sent()) out.push_back(t);
        return out;
    }
    std::vector<std::string> SentTypes() {
        std::vector<std::string> out;
        for (const auto& t : Sent()) out.push_back(TypeOf(t));
        return out;
    }
    std::vector<std::string> SentOf(const std::string& type) {
        std::vector<std::string> out;
        for (const auto& t : Sent())
            if (TypeOf(t) == type) out.push_back(t);
        return out;
    }
    void Push(const std::string& text) {
        // A failed ASSERT leaves this helper but not the test that called it. The two frames give
        // the app time to handle the text.
        ASSERT_TRUE(ws().Push(text));
        app.RunFrames(2);
    }
    // Opens the chat on a cached doubt as a card tap would leave it.
    void OpenDoubt(const std::string& id, const std::string& subject = "Matemática") {
        // Sets the id and subject before the page opens. It builds no bubbles; a test that wants
        // the cached messages on screen calls Chat_Reload afterwards.
        chat().fastdoubtIdResult = id;
        chat().SubjectID = subject;
        sc().NavigateToPage(sc().actives_Pages.Page_Chat);
        app.RunFrames(1);
    }
    // A subject tile's tap: create mode.
    void StartNewDoubt(const std::string& subject = "Matemática") {
        // Sets the create state by hand and so needs no subject in the list, unlike TapTile. The
        // old bubbles are cleared so the new question starts on an empty chat.
        chat().Create_FastDoubt = true;
        chat().fastdoubtIdResult.clear();
        chat().SubjectID = subject;
        chat().CleanMessages_View();
        sc().NavigateToPage(sc().actives_Pages.Page_Chat);
        app.RunFrames(1);
    }
    void Type(const std::string& text) {
        // Replaces the whole text, even in a locked input, and the change itself can send an
        // istyping frame.
        chat().if_SendMessage->SetText(text);
    }
    void Send(const std::string& text) {
        // When the chat refuses to send, the text stays in the input, which is what the tests on
        // locked chats look at.
        Type(text);
        chat().SendMessage(chat().if_SendMessage);
        app.RunFrames(1);
    }
    // A subject tile of the student's doubts page tapped, and the back step out of the chat.
    void TapTile(const std::string& subject) {
        // Goes through the real tile, so the subject must be in the loaded list; with no matching
        // tile nothing is tapped.
        Object* tiles = area().Content_SubjectsAvaliables_Doubts.get();
        for (size_t i = 0; i < tiles->childCount(); ++i)
            if (auto* tile = tiles->child(i)->GetComponent<OpenChat>(); tile && tile->SubjectID == subject)
                tile->OpenChat_Click();
        app.RunFrames(1);
    }
    void Back() {
        app.Find<GoBack>(true)->Back_ToScene();
        app.RunFrames(1);
    }
    // The connection drops and its next connect is held until Reconnect.
    void GoOffline() {
        // The hold comes before the drop, or the automatic reconnect could succeed within the
        // three frames.
        app.webSockets().HoldNext(1);
        ws().Drop();
        app.RunFrames(3);
    }
    void Reconnect() {
        // The latest socket is by now the held one that GoOffline's frames created, so this call
        // belongs after GoOffline.
        ws().Release();
        app.RunFrames(3);
    }
    std::vector<Chat_Card_Message*> Bubbles() { return chat().Bubbles(); }
    // A picture picked from the gallery of the chat on screen, read, encoded and handed on.
    void PickPicture(const char* name = "foto.png") {
        // A real image file is written because the app reads and encodes it itself; the picker
        // fake supplies just the path.
        QImage img(300, 200, QImage::Format_RGB888);
        img.fill(Qt::red);
        const std::string path = data.path().toStdString() + "/" + name;
        img.save(QString::fromStdString(path));
        app.picker().ScriptPick(path);
        app.Find<Select_FileToSend>(true)->Pick_Galery();
        // Worker threads do not follow virtual time. Each round waits for the pool and then runs a
        // frame to take up the result, which may start the next job.
        for (int i = 0; i < 8; ++i) {
            QThreadPool::globalInstance()->waitForDone();
            app.RunFrames(1);
        }
    }
    std::vector<FakeHttp::Request> Uploads() { return app.http().Requests("POST", "/prod/fastdoubt/upload/image"); }
    std::string ToastText() {
        // Gives "" when no toast is showing, so comparing with "" checks that nothing was
        // announced.
        Toast* t = app.Find<Toast>(true);
        return t && t->ToastShown() && t->txtMessage ? t->txtMessage->Text() : std::string();
    }
};

}  // namespace chatkit
