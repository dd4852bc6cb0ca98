/*
 * Checks the chat page from both sides of the wire: the exact JSON each action sends, and what the
 * page shows afterwards in its title, input, buttons, menu and bubbles. Most tests open a doubt on
 * a ChatWorld, act through the page's own widgets and then read the frames from the sockets. The
 * keyboard tests need more, a real exposed window with focus, which ShownChat prepares, measuring
 * the message list at rest so that later positions can be compared with it.
 */
#include <QRegularExpression>
#include <QTest>

#include "ChatKit.h"
#include "platform/qt/QtInput.h"
#include "platform/services/SaveFileRecords.h"

using namespace chatkit;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The loaded lists do not contain this doubt; OpenDoubt just puts the id on the chat, which is
// enough to send and receive under it.
const std::string kOpen = "Matemática_u-ana_1";

// The uuid of an outgoing text, with the text it stands in.
std::string WithoutUuid(std::string json, std::string* uuid = nullptr) {
    // A uuid is 32 lowercase hex digits without dashes. One in another form would not match, and
    // the comparison with the expected JSON would then fail.
    static const QRegularExpression re(R"re("uuid":"([0-9a-f]{32})")re");
    const auto m = re.match(QString::fromStdString(json));
    // A frame without a uuid comes back unchanged and leaves *uuid as it was, so the caller can
    // tell the two kinds apart by the empty string.
    if (!m.hasMatch()) return json;
    if (uuid) *uuid = m.captured(1).toStdString();
    return QString::fromStdString(json).replace(m.captured(1), "UUID").toStdString();
}

// Compares whole texts, so the key order, the single space in fileurl and "true" as a string are
// all part of what is checked. Adding or moving a key in an outgoing message means changing its
// row here.
TEST(ChatPageMessages, EachOutgoingMessageIsExactlyItsJson) {
    struct Case {
        const char* kind;
        std::function<void(ChatWorld&)> act;
        const char* type;
        const char* json;
    };
    const Case cases[] = {
        {"Student", [](ChatWorld& w) { w.StartNewDoubt("Matemática"); w.Send("Oi, professor"); }, "create_fastdoubt",
         R"({"action":"onMessage","type":"create_fastdoubt","filetype":"message","fileurl":" ","message":"Oi, professor","uuid":"UUID","userid":"u-ana","student_subjectid":"Matemática"})"},
        {"Student", [](ChatWorld& w) { w.OpenDoubt(kOpen); w.Send("e agora?"); }, "chat_message",
         R"({"action":"onMessage","type":"chat_message","filetype":"message","fileurl":" ","message":"e agora?","uuid":"UUID","userid":"u-ana","fastdoubtid":"Matemática_u-ana_1"})"},
        {"Student", [](ChatWorld& w) { w.OpenDoubt(kOpen); w.Type("a"); }, "istyping",
         R"({"action":"onMessage","type":"istyping","fastdoubtid":"Matemática_u-ana_1","userid":"u-ana","istyping":"true"})"},
        {"Student", [](ChatWorld& w) { w.OpenDoubt(kOpen); w.chat().Send_MessagesAlreadyRead(); }, "alreadyviewed",
         R"({"action":"onMessage","type":"alreadyviewed","fastdoubtid":"Matemática_u-ana_1","userid":"u-ana"})"},
        {"Teacher_FastDoubts", [](ChatWorld& w) { w.OpenDoubt(kOpen); w.chat().Send_TeacherAccept(); }, "teacher_accept",
         R"({"action":"onMessage","type":"teacher_accept","userid":"u-ricardo","fastdoubtid":"Matemática_u-ana_1"})"},
        {"Teacher_FastDoubts", [](ChatWorld& w) { w.OpenDoubt(kOpen); w.chat().bnt_Send_FastdoubtStatus->Click(); }, "fastdoubt_status",
         R"({"action":"onMessage","type":"fastdoubt_status","userid":"u-ricardo","fastdoubt_status":"Completed","fastdoubtid":"Matemática_u-ana_1"})"},
        {"Student", [](ChatWorld& w) { w.OpenDoubt(kOpen); w.chat().bnt_Send_FastdoubtStatus->Click(); }, "fastdoubt_status",
         R"({"action":"onMessage","type":"fastdoubt_status","userid":"u-ana","fastdoubt_status":"Canceled","fastdoubtid":"Matemática_u-ana_1"})"},
        {"Teacher_FastDoubts",
         [](ChatWorld& w) {
             // Two subjects are saved and the stored index is 1, counted from 0, so the message
             // must name Matemática; Física would mean the index was ignored.
             List<Getdata_db::FastDoubtTeacherStatus> statuses = List<Getdata_db::FastDoubtTeacherStatus>::Empty();
             for (const char* subject : {"Física", "Matemática"}) {
                 auto s = std::make_shared<Getdata_db::FastDoubtTeacherStatus>();
                 s->subjectid = subject;
                 s->userid = "u-ricardo";
                 statuses.Items().push_back(s);
             }
             // Saved before the click, because the subject is looked up in the save file when the
             // status is sent.
             SaveList(w.app.saveFile(), "FastDoubtTeacherStatus", statuses);
             w.app.prefs().SetInt("Current_SubjectID_FastDoubts", 1);
             w.chat().Teacher_Status_Click("Available");
         },
         "teacher_status",
         R"({"action":"onMessage","type":"teacher_status","userid":"u-ricardo","teacher_status":"Available","teacher_subjectid":"Matemática"})"},
    };
    for (const Case& c : cases) {
        ChatWorld w(c.kind);
        c.act(w);
        const auto sent = w.SentOf(c.type);
        // Counts frames of this type alone, since sending a text also types it and can put an
        // istyping frame beside it.
        ASSERT_EQ(sent.size(), 1u) << c.type;
        std::string uuid;
        EXPECT_EQ(WithoutUuid(sent[0], &uuid), c.json);
        // Applies to the two kinds that create a bubble; the other frames have no uuid.
        if (!uuid.empty()) {
            ASSERT_FALSE(w.Bubbles().empty());
            EXPECT_EQ(w.Bubbles().back()->uuid, uuid) << "the bubble carries the message's uuid";
        }
    }
}

TEST(ChatPageMessages, AvailabilityWithoutASavedSubjectAtTheIndexSendsNothing) {
    // Index -1 and index 0 run with nothing saved, and index 3 runs with a single saved subject,
    // so it points past the end of the list.
    for (int index : {-1, 0, 3}) {
        ChatWorld w("Teacher_FastDoubts");
        if (index >= 0) {
            auto s = std::make_shared<Getdata_db::FastDoubtTeacherStatus>();
            s->subjectid = "Física";
            List<Getdata_db::FastDoubtTeacherStatus> one{s};
            if (index == 3) SaveList(w.app.saveFile(), "FastDoubtTeacherStatus", one);
        }
        w.app.prefs().SetInt("Current_SubjectID_FastDoubts", index);
        w.chat().Teacher_Status_Click("Unavailable");
        EXPECT_THAT(w.SentOf("teacher_status"), IsEmpty()) << index;
    }
}

// The mark is sent when the text is exactly one character long, not on every key.
TEST(ChatPageTyping, TrueAtOneCharacterAndFalseOnLeaving) {
    ChatWorld w;
    w.OpenDoubt(kOpen);
    // "a" sends true, "ab" sends nothing, and going back to "a" sends true again; the deselect
    // then sends the one false.
    for (const char* text : {"a", "ab", "a"}) w.Type(text);
    w.chat().if_SendMessage->onDeselect.Invoke("a");
    std::vector<std::string> marks;
    for (const auto& t : w.SentOf("istyping")) marks.push_back(Obj(t).value("istyping").toString().toStdString());
    EXPECT_THAT(marks, ElementsAre("true", "true", "false"));
    EXPECT_EQ(w.chat().titleSubject->Text(), "Plantão de Matemática");
}

TEST(ChatPageSending, OwnBubblesAreStampedAfterTheLastOneAndTheInputEmpties) {
    ChatWorld w;
    w.OpenDoubt(kOpen);
    w.Send("um");
    // The stamp of 500 becomes the newest in the chat, which the next own text has to follow.
    w.Push(ChatPush(kOpen, "r1", "u-ricardo", "resposta", 500));
    w.Send("dois");
    ASSERT_EQ(w.Bubbles().size(), 3u);
    // With no bubble before it the first own text gets 0; the third gets 500 + 1 = 501, so it
    // sorts after the reply.
    EXPECT_EQ(w.Bubbles()[0]->timeStamp, 0);
    EXPECT_EQ(w.Bubbles()[2]->timeStamp, 501);
    EXPECT_EQ(w.chat().if_SendMessage->Text(), "");
    EXPECT_EQ(w.Bubbles()[0]->txt_hour->Text().substr(0, 3), "<b>");
}

TEST(ChatPageSending, NothingGoesWhileTheListsLoadOrTheInputIsEmpty) {
    ChatWorld w;
    w.OpenDoubt(kOpen);
    w.Send("");
    // Puts the chat in the state it has while the lists load. The empty text above was tried with
    // sending allowed, so the two reasons for refusing are tested apart.
    w.chat().canSendMessage = false;
    w.Send("guardado");
    EXPECT_THAT(w.SentOf("chat_message"), IsEmpty());
    EXPECT_THAT(w.Bubbles(), IsEmpty());
    EXPECT_EQ(w.chat().if_SendMessage->Text(), "guardado") << "the input keeps the text";
}

// On a phone the Done key is the way to send, whereas with a physical keyboard the same submit
// event must leave the text in the input.
TEST(ChatPageSending, DoneSendsOnlyWithAnOnScreenKeyboard) {
    for (const bool keyboard : {false, true}) {
        ChatWorld w;
        w.OpenDoubt(kOpen);
        w.app.input().SetHasOnScreenKeyboard(keyboard);
        w.Type("oi");
        w.chat().if_SendMessage->onSubmit.Invoke("oi");
        EXPECT_EQ(w.SentOf("chat_message").size(), keyboard ? 1u : 0u);
    }
}

// The connection drops after the create went out, so the app cannot know whether it arrived and
// has to learn it from the next list.
TEST(ChatPageCreate, AnEchoLostInADropIsFoundInTheNextListOrTheInputOpens) {
    for (const bool reachedTheBackEnd : {true, false}) {
        ChatWorld w;
        w.StartNewDoubt();
        w.Send("Minha dúvida");
        // Taken from the bubble so that the scripted list can hold the very message the app is
        // waiting for.
        const std::string uuid = w.Bubbles().at(0)->uuid;
        ASSERT_FALSE(w.chat().if_SendMessage->IsInteractable());
        const std::string after = reachedTheBackEnd
            ? ListOf({Doubt("Matemática_u-ana_7", "Waiting Teacher", 9, {Msg("Matemática_u-ana_7", uuid, "u-ana", "Minha dúvida")}, false)})
            : std::string(kEmptyList);
        // In place before the drop, because the reconnect that follows asks for the list at once.
        w.app.http().OnGet("/prod/fastdoubt/user").Reply(FakeHttp::Ok(after));
        w.ws().Drop();  // the echo never comes
        w.app.Advance(0.5);
        EXPECT_TRUE(w.chat().if_SendMessage->IsInteractable()) << reachedTheBackEnd;
        if (reachedTheBackEnd) {
            EXPECT_EQ(w.chat().fastdoubtIdResult, "Matemática_u-ana_7");
            // Out of create mode the next text goes to the found doubt as a chat message and does
            // not open a second one.
            EXPECT_FALSE(w.chat().Create_FastDoubt);
            EXPECT_EQ(w.Bubbles()[0]->fastdoubtid, "Matemática_u-ana_7");
        } else {
            EXPECT_EQ(w.chat().fastdoubtIdResult, "");
            EXPECT_TRUE(w.chat().Create_FastDoubt) << "the next text opens the doubt";
        }
    }
}

// The same button means different things by side: from a teacher it completes the doubt, from a
// student or parent it cancels it. Leaving is the teacher's other button and puts the doubt back
// to waiting.
TEST(ChatPageStatus, ChangesBySideAndNothingWithoutADoubt) {
    struct Case {
        const char* kind;
        std::string doubt;
        // "finish" presses bnt_Send_FastdoubtStatus and any other name presses the cancel button
        // beside it.
        const char* button;  // the button pressed
        const char* status;  // sent, or null for nothing
        const char* toast;
        const char* title;
        bool answerShown;
        bool inputOn;
    };
    const Case cases[] = {
        {"Teacher_FastDoubts", kOpen, "finish", "Completed", "Finalizando atendimento...", "Atendimento finalizado.", false, false},
        {"Teacher_FastDoubts", kOpen, "leave", "Waiting Teacher", "Desistindo do atendimento...", "Deixando atendimento...", true, true},
        {"Student", kOpen, "finish", "Canceled", "Cancelando atendimento...", "Atendimento cancelado.", false, false},
        {"Parent", kOpen, "finish", "Canceled", "Cancelando atendimento...", "Atendimento cancelado.", false, false},
        {"Student", "", "finish", nullptr, "", "Plantão de Matemática", false, true},
        {"Teacher_FastDoubts", " ", "finish", nullptr, "", "Plantão de Matemática", true, true},
    };
    for (const Case& c : cases) {
        ChatWorld w(c.kind);
        w.OpenDoubt(c.doubt);
        // Title and input are set to known values first, so a row that expects no change can tell
        // that nothing touched them.
        w.chat().SetSubjectText("Plantão de Matemática");
        w.chat().if_SendMessage->SetInteractable(true);
        ui::Button* answer = w.chat().bnt_TeacherAnswerStudent;
        // Visibility is asked relative to the parent, because the window is not shown here and a
        // plain isVisible would be false for every widget.
        const bool answerBefore = answer->isVisibleTo(answer->parentWidget());
        (std::string(c.button) == "finish" ? w.chat().bnt_Send_FastdoubtStatus : w.chat().bnt_Send_FastdoubtStatus_Cancel)->Click();
        const auto sent = w.SentOf("fastdoubt_status");
        // An id of "" and an id of one space both count as no doubt: no frame, no toast, and the
        // answer button stays as it was.
        if (!c.status) {
            EXPECT_THAT(sent, IsEmpty()) << c.kind;
            EXPECT_EQ(answer->isVisibleTo(answer->parentWidget()), answerBefore);
        } else {
            ASSERT_EQ(sent.size(), 1u) << c.kind;
            EXPECT_EQ(Obj(sent[0]).value("fastdoubt_status").toString(), c.status);
            EXPECT_EQ(answer->isVisibleTo(answer->parentWidget()), c.answerShown) << c.kind << " " << c.status;
        }
        EXPECT_EQ(w.ToastText(), c.toast) << c.kind;
        EXPECT_EQ(w.chat().titleSubject->Text(), c.title) << c.kind;
        EXPECT_EQ(w.chat().if_SendMessage->IsInteractable(), c.inputOn) << c.kind;
    }
}

TEST(ChatPageStatus, TheSidesLabelTheStatusButton) {
    for (const auto& [kind, label] : {std::pair{"Student", "Cancelar atendimento."}, std::pair{"Parent", "Cancelar atendimento."},
                                      std::pair{"Teacher_Calendly_FastDoubts", "Finalizar atendimento."}}) {
        ChatWorld w(kind);
        EXPECT_EQ(w.chat().bnt_Send_FastdoubtStatus->Text(), label) << kind;
        // A parent counts as the student's side, as does any profile without "Teacher" in its
        // name.
        EXPECT_EQ(w.chat().isStudent, std::string(kind).find("Teacher") == std::string::npos);
    }
}

// Advances to either side of the limit: still open at 2.9 s, closed at 3.1 s.
TEST(ChatPageMenu, HidesThreeSecondsAfterTheLastToggle) {
    ChatWorld w;
    w.OpenDoubt(kOpen);
    Object* menu = w.chat().Menu_Button.get();
    w.chat().FastdoubtFinalize_EnableDisable();
    EXPECT_TRUE(menu->activeSelf());
    w.app.Advance(2.9);
    EXPECT_TRUE(menu->activeSelf());
    w.app.Advance(0.2);
    EXPECT_FALSE(menu->activeSelf());

    w.chat().FastdoubtFinalize_EnableDisable();
    w.app.Advance(1);
    w.chat().FastdoubtFinalize_EnableDisable();
    EXPECT_FALSE(menu->activeSelf()) << "a second toggle within the 3 s closes it at once";
    w.chat().FastdoubtFinalize_EnableDisable();
    // This is 3.5 s after the first toggle of this round but 2.5 s after the last one. A timer
    // left over from the first would have closed the menu at 3 s; the 0.6 s below bring the last
    // one to 3.1 s.
    w.app.Advance(2.5);
    EXPECT_TRUE(menu->activeSelf()) << "each toggle starts the 3 s again";
    w.app.Advance(0.6);
    EXPECT_FALSE(menu->activeSelf());

    // With a blank id there is no doubt to finish, so the toggle leaves the menu closed.
    w.chat().fastdoubtIdResult = " ";
    w.chat().FastdoubtFinalize_EnableDisable();
    EXPECT_FALSE(menu->activeSelf());
}

TEST(ChatPageBack, ABackStepOutOfTheChatEmptiesItAndForgetsTheDoubt) {
    ChatWorld w;
    // OpenDoubt goes straight to the chat page, so the page to return to is put on the back list
    // by hand.
    w.app.Find<GoBack>(true)->BackToPage.push_back(w.sc().actives_Pages.Page_Doubts_Student_Classes);
    w.OpenDoubt(kOpen);
    w.Send("oi");
    w.app.Find<GoBack>(true)->Back_ToScene();
    w.app.RunFrames(1);
    EXPECT_THAT(w.Bubbles(), IsEmpty());
    // Were the id kept, the next text typed in the chat could be filed under the doubt just left.
    EXPECT_EQ(w.chat().fastdoubtIdResult, "");
    EXPECT_TRUE(w.sc().actives_Pages.Page_Doubts_Student_Classes->Shown());
}

// The chat page on screen in its window, its input ready to be clicked or focused.
struct ShownChat : ChatWorld {
    // The pointers belong to the scene and are filled in by the constructor, as is the resting
    // geometry that Lift measures from.
    ui::TextInput* input = nullptr;
    ui::ScrollView* scroll = nullptr;
    QRect rest;
    ShownChat() {
        OpenDoubt(kOpen);
        input = chat().if_SendMessage;
        scroll = chat().ChatScroll;
        QWidget* window = input->window();
        window->show();
        // EXPECT and not ASSERT, since a fatal assertion returns from its function and cannot be
        // used in a constructor. Without an exposed, active window the input would not get the
        // focus.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        app.RunFrames(1);
        // Measured after a frame has laid the page out and before any focus, so it is the unlifted
        // position.
        rest = scroll->viewport()->geometry();
    }
    // Widget y grows downwards, so a bottom edge that moved up gives a positive number and an
    // unmoved one gives 0.
    int Lift() const { return rest.bottom() - scroll->viewport()->geometry().bottom(); }
};

TEST(ChatPageKeyboard, FocusingTheInputLiftsTheListOnlyAboveAnOnScreenKeyboard) {
    struct Case {
        const char* name;
        bool hasKeyboard, keyboardUp;
        int lift;
    };
    // Having an on-screen keyboard and having it up are separate facts, and just the two together
    // lift the list, by 543 - 80 = 463 pixels.
    const Case cases[] = {
        {"desktop", false, false, 0},
        {"phone, keyboard up", true, true, 543 - 80},
        {"phone, keyboard not up yet", true, false, 0},
    };
    for (const Case& c : cases) {
        ShownChat w;
        // The list must be taller than the 463 pixel lift, or there would be nothing left of it to
        // compare.
        ASSERT_GT(w.rest.height(), 500) << c.name;
        w.app.input().SetHasOnScreenKeyboard(c.hasKeyboard);
        w.app.input().SetOnScreenKeyboardShown(c.keyboardUp);
        w.input->setFocus();
        ASSERT_TRUE(w.input->IsFocused()) << c.name;
        // Applies the pending layout without running a frame, so the check that follows proves the
        // lift came with the focus itself.
        ui::ScrollView::FlushLayout();
        EXPECT_EQ(w.Lift(), c.lift) << c.name << ": the bottom edge rises only above a keyboard, at once";
        w.app.RunFrames(1);
        // The top edge stays, so the list gets shorter and does not slide up out of the page.
        EXPECT_EQ(w.scroll->viewport()->geometry().top(), w.rest.top()) << c.name;
        EXPECT_EQ(w.Lift(), c.lift) << c.name;

        w.input->clearFocus();
        w.app.RunFrames(1);
        // The keyboard is still reported as up in the second case; losing the focus alone brings
        // the list back to its exact resting place.
        EXPECT_EQ(w.scroll->viewport()->geometry(), w.rest) << c.name;
    }
}

TEST(ChatPageKeyboard, ClickingTheInputInTheDesktopWindowLeavesTheMessagesWhereTheyAre) {
    ShownChat w;
    // The desktop build's own report of its keyboard.
    QtInputFilter filter(w.app.input(), w.input->window());
    // Nothing is set by hand in this test: the answer comes with the real input filter installed
    // on the window.
    EXPECT_FALSE(w.app.input().HasOnScreenKeyboard());
    // A real click takes the path a user's mouse takes, where the other tests call setFocus
    // directly.
    QTest::mouseClick(w.input, Qt::LeftButton);
    w.app.RunFrames(2);
    ASSERT_TRUE(w.input->IsFocused());
    EXPECT_EQ(w.Lift(), 0);
}

// The focus does not change after the first step, so the list has to follow the keyboard's state
// and not just the focus event.
TEST(ChatPageKeyboard, TheListRisesWhenThePhonesKeyboardComesUpAfterTheFocusAndFallsWhenItGoes) {
    ShownChat w;
    w.app.input().SetHasOnScreenKeyboard(true);
    w.input->setFocus();
    w.app.RunFrames(1);
    ASSERT_TRUE(w.input->IsFocused());
    EXPECT_EQ(w.Lift(), 0) << "not up yet";
    w.app.input().SetOnScreenKeyboardShown(true);
    w.app.RunFrames(1);
    EXPECT_EQ(w.Lift(), 543 - 80);
    // Falling back must not depend on the input losing its focus, as a user can dismiss the
    // keyboard and stay in the field.
    w.app.input().SetOnScreenKeyboardShown(false);  // put away, the input still focused
    w.app.RunFrames(1);
    EXPECT_EQ(w.Lift(), 0);
}

TEST(ChatPageClean, AnEmptiedChatsColumnIs150High) {
    ChatWorld w;
    w.OpenDoubt(kOpen);
    w.Send("oi");
    w.chat().CleanMessages_View();
    // Gives the removal of the bubbles and the new layout time to take effect before the height is
    // read.
    w.app.RunFrames(2);
    EXPECT_THAT(w.Bubbles(), IsEmpty());
    // The column goes to a fixed 150 pixels, so it keeps no height from the bubbles that were
    // removed.
    EXPECT_EQ(w.chat().Content_Chat->widget()->height(), 150);
}

}  // namespace
