// One question makes one doubt however it starts (a text or a picture, online or offline), and
// a new doubt that never comes back neither locks its chat nor loses its text.
#include "ChatKit.h"
#include "shell/PagesAndObjectsToHideByProfiles.h"

using namespace chatkit;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Mark = Chat_Card_Message::Mark;

namespace {

const char* kNewId = "Matemática_u-ana_7";

// The student's doubts page with two subjects open for doubts.
struct Student : ChatWorld {
    Student() : ChatWorld("Student", ListOf({}, Subjects())) {
        // The start-up's own page switch is over before the student taps anything.
        app.Advance(PagesAndObjectsToHideByProfiles::kClassesDelaySeconds);
    }
    static QJsonArray Subjects() { return {Subject("Matemática", "Available", 1), Subject("Física", "Available", 2)}; }
    // The list as the back end holds it once the new doubt `uuid` got there.
    static std::string ListHolding(const std::string& uuid, const char* text = "Como resolvo 2x = 4?") {
        return ListOf({Doubt(kNewId, "Waiting Teacher", 9, {Msg(kNewId, uuid, "u-ana", text)}, false)}, Subjects());
    }
    void Answers(const std::string& list) { app.http().OnGet("/prod/fastdoubt/user").Reply(FakeHttp::Ok(list)); }
    bool PlusOn() { return chat().bnt_SendImage->IsInteractable(); }
    bool InputOn() { return chat().if_SendMessage->IsInteractable(); }
};

TEST(PictureFirstDoubt, APictureThenATextMakeOneDoubtWhicheverWayItsIdComes) {
    struct Case {
        const char* name;
        bool echoComes;  // else only the lists read after the upload hold it
    };
    for (const Case c : {Case{"echo", true}, Case{"lists after the upload", false}}) {
        Student w;
        w.TapTile("Matemática");
        w.app.http().OnPost("/prod/fastdoubt/upload/image").Reply(FakeHttp::Ok("OK").After(0.5));
        w.PickPicture();
        ASSERT_EQ(w.Uploads().size(), 1u) << c.name;
        const QJsonObject body = Obj(w.Uploads()[0].body);
        EXPECT_EQ(body["fastdoubtid"].toString(), " ") << c.name << ": the picture opens the doubt";
        const std::string uuid = body["uuid"].toString().toStdString();

        // Until the doubt has its id nothing else goes: a text now would open a second one.
        EXPECT_FALSE(w.InputOn()) << c.name;
        EXPECT_FALSE(w.PlusOn()) << c.name;
        w.Send("Não entendi a 3");
        EXPECT_THAT(w.SentOf("create_fastdoubt"), IsEmpty()) << c.name;
        EXPECT_EQ(w.chat().if_SendMessage->Text(), "Não entendi a 3") << c.name << ": the text waits in the input";

        w.Answers(Student::ListHolding(uuid, "Imagem"));
        if (c.echoComes) w.Push(CreateEcho(uuid, "Matemática", kNewId, "Imagem", "image"));
        w.app.Advance(1);
        EXPECT_EQ(w.chat().fastdoubtIdResult, kNewId) << c.name;
        EXPECT_TRUE(w.InputOn()) << c.name;
        EXPECT_TRUE(w.PlusOn()) << c.name;

        w.chat().if_SendMessage->SetText("");
        w.Send("Não entendi a 3");
        EXPECT_THAT(w.SentOf("create_fastdoubt"), IsEmpty()) << c.name << ": one question, one doubt";
        ASSERT_EQ(w.SentOf("chat_message").size(), 1u) << c.name;
        EXPECT_EQ(Obj(w.SentOf("chat_message")[0])["fastdoubtid"].toString(), kNewId) << c.name;
    }
}

TEST(PictureFirstDoubt, ARefusedPictureOpensTheChatForANewDoubtAgain) {
    Student w;
    w.TapTile("Matemática");
    w.app.http().OnPost("/prod/fastdoubt/upload/image").Reply(FakeHttp::Status(413, "imagem grande demais"));
    w.PickPicture();
    w.app.Advance(1);
    EXPECT_TRUE(w.InputOn());
    EXPECT_FALSE(w.chat().NewDoubtWaits());
    w.Send("Minha dúvida");
    EXPECT_EQ(w.SentOf("create_fastdoubt").size(), 1u);
}

// While the first text waits for its id, "+" is locked and a picture cannot be picked; once the
// doubt has its id the picture goes to it. Online the echo comes at once, offline after the reconnect.
TEST(PictureWhileTheCreateWaits, GoesToTheNewDoubtOnceItHasItsIdOnlineAndOffline) {
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "online");
        Student w;
        w.app.http().OnPost("/prod/fastdoubt/upload/image").Reply(FakeHttp::Ok("OK"));
        if (offline) w.GoOffline();
        w.TapTile("Matemática");
        w.Send("Como resolvo 2x = 4?");
        EXPECT_FALSE(w.PlusOn());
        w.PickPicture();
        EXPECT_THAT(w.Uploads(), IsEmpty()) << "no picture with a blank id beside the waiting text";
        EXPECT_EQ(w.ToastText(), Select_FileToSend::kWaitForDoubt);
        EXPECT_EQ(w.Bubbles().size(), 1u);

        if (offline) w.Reconnect();
        const auto creates = w.SentOf("create_fastdoubt");
        ASSERT_EQ(creates.size(), 1u);
        const std::string uuid = Obj(creates[0])["uuid"].toString().toStdString();
        w.Push(CreateEcho(uuid, "Matemática", kNewId, "Como resolvo 2x = 4?"));
        EXPECT_TRUE(w.PlusOn());
        w.PickPicture();
        ASSERT_EQ(w.Uploads().size(), 1u);
        EXPECT_EQ(Obj(w.Uploads()[0].body)["fastdoubtid"].toString(), kNewId);
        EXPECT_EQ(w.SentOf("create_fastdoubt").size(), 1u) << "one question, one doubt";
        EXPECT_EQ(w.Bubbles().size(), 2u);
    }
}

// The echo of a new doubt never comes on the connection it went out on (a server error, an
// echo pushed to a connection id just replaced): the lists settle it.
TEST(NewDoubtWithoutEcho, TheListsSettleItOrItGivesUpKeepingItsText) {
    for (const bool reached : {true, false}) {
        SCOPED_TRACE(reached ? "reached the back end" : "never got there");
        Student w;
        w.TapTile("Matemática");
        w.Send("Como resolvo 2x = 4?");
        const std::string uuid = w.Bubbles().at(0)->uuid;
        w.Answers(reached ? Student::ListHolding(uuid) : ListOf({}, Student::Subjects()));
        w.app.Advance(Chat_WebSocket::kNewDoubtEchoSeconds / 2);
        EXPECT_FALSE(w.InputOn()) << "still waiting";
        // Left and opened again meanwhile: still one waiting question.
        w.Back();
        w.TapTile("Matemática");
        EXPECT_FALSE(w.InputOn());
        w.app.Advance(Chat_WebSocket::kNewDoubtEchoSeconds / 2 + 1);

        EXPECT_TRUE(w.InputOn());
        EXPECT_TRUE(w.PlusOn());
        EXPECT_FALSE(w.chat().NewDoubtWaits());
        if (reached) {
            EXPECT_EQ(w.chat().fastdoubtIdResult, kNewId);
            ASSERT_EQ(w.Bubbles().size(), 1u);
            EXPECT_EQ(w.Bubbles()[0]->mark(), Mark::Received);
            w.Send("E x = 3?");
            EXPECT_EQ(w.SentOf("create_fastdoubt").size(), 1u);
            EXPECT_EQ(w.SentOf("chat_message").size(), 1u);
        } else {
            EXPECT_EQ(w.chat().fastdoubtIdResult, "");
            EXPECT_THAT(w.Bubbles(), IsEmpty());
            EXPECT_EQ(w.chat().if_SendMessage->Text(), "Como resolvo 2x = 4?") << "the text is kept to send again";
            EXPECT_EQ(w.ToastText(), Chat_WebSocket::kNewDoubtNotSent);
            w.chat().SendMessage(w.chat().if_SendMessage);
            w.app.RunFrames(1);
            EXPECT_EQ(w.SentOf("create_fastdoubt").size(), 2u) << "sent again";
        }
    }
}

// Typed, sent, and the chat left; then the connection dropped before the echo and the back end
// never had it.
TEST(NewDoubtLostInADrop, TheStudentIsToldAndFindsTheTextInThatSubjectsChat) {
    Student w;
    w.TapTile("Matemática");
    w.Send("Como resolvo 2x = 4?");
    w.Back();
    w.GoOffline();
    w.Reconnect();
    EXPECT_EQ(w.ToastText(), "Sua dúvida de Matemática não foi enviada. O texto ficou no chat da matéria.");

    w.TapTile("Física");
    EXPECT_EQ(w.chat().if_SendMessage->Text(), "") << "only in its own subject's chat";
    w.Back();
    w.TapTile("Matemática");
    EXPECT_THAT(w.Bubbles(), IsEmpty());
    EXPECT_EQ(w.chat().if_SendMessage->Text(), "Como resolvo 2x = 4?");
    EXPECT_TRUE(w.InputOn());
    w.chat().SendMessage(w.chat().if_SendMessage);
    w.app.RunFrames(1);
    EXPECT_EQ(w.SentOf("create_fastdoubt").size(), 2u);
}

}  // namespace
