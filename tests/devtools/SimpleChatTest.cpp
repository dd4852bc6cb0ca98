/*
 * Runs a chat area against a fake web socket and checks both ends of it: the JSON that goes out
 * and the bubbles that appear. The fixture sets the user, the content column and one bubble
 * template per side, and the tests then send through the chat or push text from the socket.
 * Bubbles are read back in child order as side and text, so one comparison covers direction,
 * wording and sequence. The connection needs a few frames to open, and its first message is the
 * announce, so chat messages start at index 1 of what was sent.
 */
#include <gtest/gtest.h>

#include "DevWorld.h"
#include "doubts/Chat_ProfessorArea.h"
#include "platform/ui/FindWidget.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/VerticalLayout.h"
#include "support/CapturingLog.h"
#include "ui/ResizeContent.h"

namespace {

// A bubble: a row whose first child holds the text and the two side decorations.
Template Bubble(const char* name) {
    // The lambda keeps only the pointer, so the name must outlive the template; string literals
    // do.
    return [name](Object& parent) {
        Object* row = parent.CreateChild(name);
        row->SetWidget(new ui::Panel);
        Object* balloon = row->CreateChild("Balloon");
        auto* text = balloon->SetWidget(new ui::Label);
        text->SetWordWrap(true);
        // The width of 300 is what makes long texts wrap and a bubble grow beyond one line.
        text->resize(300, 20);
        balloon->CreateChild("left")->SetWidget(new ui::Panel);
        balloon->CreateChild("right")->SetWidget(new ui::Panel);
        return row;
    };
}

struct SimpleChat : ::testing::Test {
    DevWorld w;
    Chat_ProfessorArea* chat = nullptr;
    Object* content = nullptr;
    ui::TextInput* input = nullptr;

    void SetUp() override {
        // Stored before the scene exists, so the chat finds the user when it announces itself on
        // opening.
        w.app.prefs().SetString("UserID", "prof-7");
        w.Scene([this](Engine& e) {
            content = e.CreateObject("Content_Chat");
            content->SetWidget(new ui::VerticalLayout);
            content->AddComponent<ResizeContent>()->isVertical = true;
            input = e.CreateObject("Input")->SetWidget(new ui::TextInput);
            Object* o = e.CreateObject("Chat");
            chat = o->AddComponent<Chat_ProfessorArea>();
            chat->Content_Chat = content;
            chat->Chat_MessageCard_Left = Bubble("Left");
            chat->Chat_MessageCard_Right = Bubble("Right");
            // Goes out unchanged as the fastdoubtid of a chat message; the announce leaves that
            // field empty.
            chat->subjectid_userid_date = "mat_aluno1_2024";
            chat->SubjectID = "mat";
        });
    }
    // Looks up the latest connection on each call. Tests that use it run frames first, since the
    // connection is made after the scene starts.
    FakeWebSocket* Socket() { return w.app.webSockets().Latest().get(); }
    std::vector<std::string> Bubbles() const {
        std::vector<std::string> out;
        for (Object* b : content->children())
            out.push_back(b->name() + ":" + ui::FirstWidgetIn<ui::Label>(b)->Text());
        return out;
    }
};

TEST_F(SimpleChat, AnnouncesTheUserOnOpenOnItsOwnConnection) {
    w.Frames(3);
    ASSERT_NE(Socket(), nullptr);
    EXPECT_EQ(Socket()->Url(), "wss://escola.test/prod");
    ASSERT_EQ(Socket()->Sent().size(), 1u);
    EXPECT_EQ(Socket()->Sent()[0],
              R"({"action":"onMessage","type":"updateconnectionid","message":"","userid":"prof-7","fastdoubtid":""})");
}

TEST_F(SimpleChat, PushedTextsBecomeLeftBubblesAsPlainText) {
    CapturingLog log;
    w.Frames(3);
    // A text that looks like a command gets a bubble like any other and also shows up in the log.
    Socket()->Push("refresh_fastdoubt");
    Socket()->Push("  <b>olá</b>\n");
    w.Frames(3);
    // Surrounding spaces and the line break are trimmed, while the tags stay as visible
    // characters.
    EXPECT_EQ(Bubbles(), (std::vector<std::string>{"Left:refresh_fastdoubt", "Left:<b>olá</b>"}));
    Object* first = content->child(0)->child(0);
    // A left bubble keeps only its left decoration active.
    EXPECT_FALSE(first->Child("right")->activeSelf());
    EXPECT_TRUE(first->Child("left")->activeSelf());
    EXPECT_FALSE(ui::FirstWidgetIn<ui::Label>(content->child(1))->IsRich()) << "never read as markup";
    EXPECT_TRUE(log.Contains("refresh_fastdoubt"));
}

TEST_F(SimpleChat, TwoSendsInOneFrameEachSendTheirOwnText) {
    w.Frames(3);
    // The input is overwritten before a frame has run, so a send must take its text at the moment
    // of the call. Reading it later would send "segunda" twice.
    input->SetText("primeira");
    chat->SendMessage(input);
    input->SetText("segunda");
    chat->SendMessage(input);
    w.Frames(2);
    // Three messages: the announce and the two sends.
    ASSERT_EQ(Socket()->Sent().size(), 3u);
    EXPECT_EQ(Socket()->Sent()[1],
              R"({"action":"onMessage","type":"chat_message","message":"primeira","userid":"prof-7","fastdoubtid":"mat_aluno1_2024"})");
    EXPECT_NE(Socket()->Sent()[2].find(R"("message":"segunda")"), std::string::npos);
    EXPECT_EQ(Bubbles(), (std::vector<std::string>{"Right:primeira", "Right:segunda"}));
    EXPECT_EQ(input->Text(), "segunda") << "the input is not cleared";
    // There is one historicMessage for the chat, so the later send replaces the earlier one.
    EXPECT_EQ(chat->historicMessage.message, "segunda");
    EXPECT_EQ(chat->historicMessage.subjectid, "mat");
    w.Advance(5);
    EXPECT_TRUE(w.app.http().Requests().empty()) << "the history post is never started";
}

TEST_F(SimpleChat, WhileClosedATextGetsItsBubbleButOnlyConnecting) {
    w.Frames(3);
    Socket()->Drop();
    w.Frames(3);
    CapturingLog log;
    // The bubble is made whether or not the socket is open. The text itself is not queued: ten
    // seconds later the socket has still sent nothing but the announce.
    chat->SendMessage(std::string("alguém aí?"));
    w.Advance(10);
    EXPECT_EQ(log.Count("Connecting"), 1);
    EXPECT_EQ(Bubbles(), (std::vector<std::string>{"Right:alguém aí?"}));
    EXPECT_EQ(Socket()->Sent().size(), 1u) << "only the announce of the first open";
    EXPECT_EQ(w.app.webSockets().Connects(), 1) << "a dropped connection stays closed";
}

TEST_F(SimpleChat, AOneLineBubbleIsFortyUnitsHigh) {
    Object* bubble = chat->Create_Message_Card("oi", "R");
    ASSERT_NE(bubble, nullptr);
    // The smallest bubble height; the longer text below has to exceed it.
    EXPECT_EQ(ui::PreferredHeight(bubble->widget()), 40);
    EXPECT_EQ(chat->Create_Message_Card("oi", "X"), nullptr) << "an unknown side makes nothing";
    std::string words;
    // 60 words of 8 characters make 480, far more than one line of 300 can hold.
    for (int i = 0; i < 60; ++i) words += "palavra ";
    Object* tall = chat->Create_Message_Card(words, "L");
    EXPECT_GT(ui::PreferredHeight(tall->widget()), 40);
    chat->CleanMessages_View();
    // The children are counted a frame later, which leaves room for removal that is not immediate.
    w.Frames(1);
    EXPECT_EQ(content->childCount(), 0u);
}

}  // namespace
