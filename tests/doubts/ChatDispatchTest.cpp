/*
 * Pushes server texts through the fake socket and checks where each one ends up: a bubble in the
 * open chat, the cached doubt list, the doubt's card, or a read mark sent back. The outcome turns
 * on which doubt the text names, whether the sender is the user, and the kind of profile. Building
 * a world already sends texts and fills lists, so most tests note the counts first and compare
 * after the push.
 */
#include "ChatKit.h"
#include "support/CapturingLog.h"

using namespace chatkit;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Mark = Chat_Card_Message::Mark;

namespace {

const std::string kOpen = "Matemática_u-ana_1";
const std::string kOther = "Física_u-ana_2";

// Two open doubts of u-ana with u-ricardo; the first is open in the chat.
struct Conversation : ChatWorld {
    // Neither text sent here gets an echo, so both bubbles start at Mark::Send. They are the only
    // ones: index 0 is "minha pergunta" and index 1 "outra", while m1 is in the cached list
    // without a bubble. The message from u-ricardo in the other doubt is already read, so its
    // unread count starts at 0.
    Conversation()
        : ChatWorld("Student", ListOf({Doubt(kOpen, "Teacher Accepted", 5, {Msg(kOpen, "m1", "u-ana", "Oi")}),
                                       Doubt(kOther, "Teacher Accepted", 4, {Msg(kOther, "m2", "u-ricardo", "Olá", "true")})})) {
        OpenDoubt(kOpen);
        Send("minha pergunta");
        Send("outra");
    }
    // Gives the area's own object, not a copy, so a test sees what a push changed in it.
    Getdata_db::FastDoubtUserId& Cached(const std::string& id) {
        for (auto& d : area().fastDoubtLists.fastDoubtList)
            if (d->subjectid_userid_date == id) return *d;
        // An unknown id fails the test but does not stop it; the static empty doubt gives the
        // returned reference something valid to refer to.
        ADD_FAILURE() << "no cached doubt " << id;
        static Getdata_db::FastDoubtUserId none;
        return none;
    }
    // Looks only among the cards under attendance and gives null when the doubt has none there, so
    // callers check before they read a field.
    FastDoubts_Card* CardOf(const std::string& id) {
        for (FastDoubts_Card* c : StudentArea::Cards(area().Content_Fastdoubts_Student_Attendance.get()))
            if (c->subjectid_userid_date == id) return c;
        return nullptr;
    }
    // The test does not choose the uuid of a sent text, so an echo has to borrow it from the
    // bubble. The index must be below the number of bubbles.
    std::string OwnUuid(size_t i) { return Bubbles()[i]->uuid; }
};

TEST(ChatDispatch, AnotherUsersTextForTheOpenDoubtBecomesALeftBubbleReadAndMarkedRead) {
    Conversation w;
    const size_t before = w.Bubbles().size();
    // The spaces at both ends are there to be trimmed: the bubble must show the text without them.
    w.Push(ChatPush(kOpen, "r1", "u-ricardo", "  Pode mandar a conta?  ", 200));
    ASSERT_EQ(w.Bubbles().size(), before + 1);
    Chat_Card_Message* b = w.Bubbles().back();
    EXPECT_TRUE(b->leftSide);
    EXPECT_EQ(b->txt_message->Text(), "Pode mandar a conta?");
    EXPECT_EQ(b->alreadyread, "true");
    EXPECT_EQ(b->timeStamp, 200);
    EXPECT_EQ(Obj(w.SentOf("alreadyviewed").back()).value("fastdoubtid").toString().toStdString(), kOpen);
    // The read state is kept twice, in the bubble and in the cached message, and both must change,
    // or the doubt would count as unread again when the list is next drawn.
    EXPECT_EQ(w.Cached(kOpen).messages.back()->alreadyviewed, "true");
    // Moves from the 5 given in the list to the push's own timestamp.
    EXPECT_EQ(w.Cached(kOpen).lastmessagereceived, 200);
    EXPECT_THAT(w.app.sound().played(), ::testing::Contains("msgRcv"));
}

TEST(ChatDispatch, AnotherUsersTextForADoubtNotOpenIsCachedUnreadWithNoBubble) {
    Conversation w;
    const size_t before = w.Bubbles().size();
    const size_t reads = w.SentOf("alreadyviewed").size();
    w.Push(ChatPush(kOther, "r2", "u-ricardo", "Tudo certo?", 300));
    EXPECT_EQ(w.Bubbles().size(), before);
    ASSERT_EQ(w.SentOf("alreadyviewed").size(), reads + 1) << "the read mark still goes, for the open doubt";
    EXPECT_EQ(Obj(w.SentOf("alreadyviewed").back()).value("fastdoubtid").toString().toStdString(), kOpen);
    // Absent, not "false": the push carries no such key, and a message without it counts as
    // unread.
    EXPECT_TRUE(w.Cached(kOther).messages.back()->alreadyviewed.IsAbsent());
    ASSERT_NE(w.CardOf(kOther), nullptr);
    // Just the new message, since the earlier one in this doubt was read from the start. The badge
    // of the whole area is 1 as well, because the open doubt adds nothing to it.
    EXPECT_EQ(w.CardOf(kOther)->messagesDontRead, 1);
    EXPECT_EQ(w.area().messagesBadge, 1);
}

TEST(ChatDispatch, AnImageFromAnotherUserIsCachedAsImagem) {
    Conversation w;
    w.Push(ChatPush(kOther, "r3", "u-ricardo", "https://escola.test/x.jpg", 300, "image"));
    // The push's message is the picture's address; the cache keeps a fixed word in its place.
    EXPECT_EQ(w.Cached(kOther).messages.back()->message, "Imagem");
}

TEST(ChatDispatch, AnOwnEchoMarksOnlyItsOwnBubbleReceivedSilently) {
    Conversation w;
    w.chat().SetSubjectText("Plantão de Matemática");
    const size_t sounds = w.app.sound().played().size();
    // The second text is echoed first. Matching by order would mark bubble 0, while matching by
    // uuid marks bubble 1.
    w.Push(ChatPush(kOpen, w.OwnUuid(1), "u-ana", "outra", 210));
    EXPECT_EQ(w.Bubbles().size(), 2u);
    EXPECT_EQ(w.Bubbles()[0]->mark(), Mark::Send) << "the other text's echo has not come";
    EXPECT_EQ(w.Bubbles()[1]->mark(), Mark::Received);
    EXPECT_EQ(w.Bubbles()[1]->serverReceived, 1);
    // No new sound: it is for what others write, not for the user's own text coming back.
    EXPECT_EQ(w.app.sound().played().size(), sounds);
    EXPECT_EQ(w.chat().titleSubject->Text(), "Plantão de Matemática");
}

TEST(ChatDispatch, AReadMarkReadsTheOpenChatsDeliveredBubblesAndOtherwiseOnlyTheCache) {
    Conversation w;
    // Puts the two bubbles in different states, 0 received and 1 still only sent, so that the read
    // mark below can be seen to tell them apart.
    w.Push(ChatPush(kOpen, w.OwnUuid(0), "u-ana", "minha pergunta", 201));
    // For the other doubt: the cache only.
    w.Push(R"({"type":"alreadyviewed","fastdoubtid":")" + kOther + R"(","userid":"u-ricardo"})");
    EXPECT_EQ(w.Bubbles()[0]->mark(), Mark::Received);
    // For the open one: delivered bubbles read, the undelivered one stays sent.
    w.Push(R"({"type":"alreadyviewed","fastdoubtid":")" + kOpen + R"(","userid":"u-ricardo"})");
    // The mark names no message, only the doubt, so it applies to each delivered bubble in the
    // chat at once.
    EXPECT_EQ(w.Bubbles()[0]->mark(), Mark::Read);
    EXPECT_EQ(w.Bubbles()[0]->alreadyread, "true");
    EXPECT_EQ(w.Bubbles()[1]->mark(), Mark::Send);
    // The front message is m1, which has no bubble: the cache is marked on its own, not by way of
    // the bubbles.
    EXPECT_EQ(w.Cached(kOpen).messages.front()->alreadyviewed, "true");
}

TEST(ChatDispatch, TypingMarksTheTitleAndTheCardThenGivesThemBack) {
    Conversation w;
    w.Push(R"({"type":"istyping","fastdoubtid":")" + kOpen + R"(","userid":"u-ricardo","istyping":"true"})");
    EXPECT_EQ(w.chat().titleSubject->Text(), "u-ricardo está digitando...");
    ASSERT_NE(w.CardOf(kOpen), nullptr);
    EXPECT_EQ(w.CardOf(kOpen)->txt_TypingMode->Text(), "u-ricardo está digitando...");
    w.Push(R"({"type":"istyping","fastdoubtid":")" + kOpen + R"(","userid":"u-ricardo","istyping":"false"})");
    // The title is rebuilt from the open doubt's subject; nothing in this test had set it
    // beforehand.
    EXPECT_EQ(w.chat().titleSubject->Text(), "Plantão de Matemática");
    EXPECT_EQ(w.CardOf(kOpen)->txt_TypingMode->Text(), "");
    // The user's own typing elsewhere changes nothing.
    w.Push(R"({"type":"istyping","fastdoubtid":")" + kOpen + R"(","userid":"u-ana","istyping":"true"})");
    EXPECT_EQ(w.chat().titleSubject->Text(), "Plantão de Matemática");
}

TEST(ChatDispatch, AnAbsentDoubtIdIsNotTheEmptyOne) {
    ChatWorld w;
    // Leaves the chat open with an empty doubt id, the one state in which an absent id and an
    // empty one could be mistaken for each other.
    w.StartNewDoubt();
    // No doubt open (""): a text that names "" reaches the chat, one without the key does not.
    w.Push(R"({"type":"chat_message","uuid":"a1","senderid":"u-ricardo","message":"sem id","timestamp":1})");
    EXPECT_THAT(w.Bubbles(), IsEmpty());
    w.Push(R"({"type":"chat_message","uuid":"a2","fastdoubtid":"","senderid":"u-ricardo","message":"vazio","timestamp":2})");
    ASSERT_EQ(w.Bubbles().size(), 1u);
    EXPECT_EQ(w.Bubbles()[0]->txt_message->Text(), "vazio");
}

TEST(ChatDispatch, InertAndBrokenPushesChangeNothing) {
    struct Case {
        const char* name;
        std::string text;
        const char* logged;  // a part of the log line, or null when nothing is logged
    };
    // Three sorts of text. Known types with nothing to do here have a null third field, as they
    // pass without a log line. Unreadable or unknown ones are logged with their cause. The last
    // two are new-doubt echoes complete but for the doubt id. The bytes ff and fe can never occur
    // in UTF-8, so that case fails before any JSON is read.
    const Case cases[] = {
        {"status", R"({"type":"fastdoubt_status","fastdoubtid":"Matemática_u-ana_1","fastdoubt_status":"Completed"})", nullptr},
        {"accept", R"({"type":"teacher_accept","fastdoubtid":"Matemática_u-ana_1"})", nullptr},
        {"unknown", R"({"type":"what","message":"x"})", "tipo \"what\""},
        {"no type", R"({"message":"x"})", "(sem tipo)"},
        {"wrong type", R"({"type":"chat_message","fastdoubtid":"Matemática_u-ana_1","serverReceived":"um"})", "chat_message"},
        {"not json", "olá mundo", "não é JSON"},
        {"not utf-8", std::string("{\"type\":\"chat_message\",\"message\":\"\xff\xfe\"}"), "não é UTF-8"},
        {"roll call, student", R"({"type":"class_attendance_bytoken","class_attendance_token":"X"})", nullptr},
        // A new doubt's echo that names no doubt can be filed nowhere; repeated keys read as the last.
        {"create, repeated keys and no id",
         R"({"type":"create_fastdoubt","uuid":"n1","subjectid":"Matemática","userid":"u-ana","status":"Waiting Tea9",)"
         R"("status":"Waiting Teacher","userid":"u-ana","teacherid":"","teacherid":"","message":"Oi"})",
         "sem subjectid_userid_date"},
        {"create, misspelt id",
         R"({"type":"create_fastdoubt","uuid":"n2","$subjectid_userid_date":"Matemática_u-ana_9","subjectid":"Matemática",)"
         R"("userid":"u-ana","status":"Waiting Teacher","message":"Oi"})",
         "sem subjectid_userid_date"},
    };
    for (const Case& c : cases) {
        // A new conversation for each case, so nothing one push might change can hide or cause a
        // failure in the next.
        Conversation w;
        w.chat().SetSubjectText("Plantão de Matemática");
        const size_t bubbles = w.Bubbles().size();
        const int requests = w.app.http().Count("/prod/fastdoubt/user");
        const size_t sent = w.Sent().size();
        const size_t cached = w.area().fastDoubtLists.fastDoubtList.size();
        const size_t cards = StudentArea::Cards(w.area().Content_Fastdoubts_Student_Attendance.get()).size();
        // Created after the setup and just before the push, so that the lines it holds come from
        // the push alone.
        CapturingLog log;
        w.Push(c.text);
        EXPECT_EQ(w.Bubbles().size(), bubbles) << c.name;
        EXPECT_EQ(w.area().fastDoubtLists.fastDoubtList.size(), cached) << c.name;
        EXPECT_EQ(StudentArea::Cards(w.area().Content_Fastdoubts_Student_Attendance.get()).size(), cards) << c.name;
        // The area's own list of cards and the cards on the page must agree, not merely each stay
        // the same size.
        EXPECT_EQ(w.area().list_StudentAttendance.size(), cards) << c.name;
        EXPECT_EQ(w.chat().fastdoubtIdResult, kOpen) << c.name;
        EXPECT_EQ(w.chat().titleSubject->Text(), "Plantão de Matemática") << c.name;
        EXPECT_EQ(w.app.http().Count("/prod/fastdoubt/user"), requests) << c.name;
        EXPECT_EQ(w.Sent().size(), sent) << c.name;
        if (c.logged) {
            EXPECT_TRUE(log.Contains("Mensagem ignorada")) << c.name << "\n" << log.Joined();
            EXPECT_TRUE(log.Contains(c.logged)) << c.name << "\n" << log.Joined();
        } else {
            // Silence is checked too: a known type that does nothing must not be reported as
            // ignored.
            EXPECT_FALSE(log.Contains("Mensagem ignorada")) << c.name << "\n" << log.Joined();
        }
    }
}

TEST(ChatDispatch, BareTextsByProfileKind) {
    struct Case {
        const char* kind;
        bool readsStudentList;
        bool teacherControlsOff;
    };
    for (const Case c : {Case{"Student", true, false}, Case{"Parent", true, false}, Case{"Teacher_FastDoubts", false, true}}) {
        ChatWorld w(c.kind);
        // Switched on by hand, so that finding it off later can only come from the pushes.
        w.chat().if_SendMessage->SetInteractable(true);
        const int before = w.app.http().Count("/prod/fastdoubt/user");
        w.Push("refresh_calendly");
        // Appointments are read from another address, so this push must leave the count of doubt
        // requests alone for each kind.
        EXPECT_EQ(w.app.http().Count("/prod/fastdoubt/user"), before) << c.kind;
        w.Push("refresh_fastdoubt");
        // Students and parents read the list again. A teacher's profile makes no request to this
        // address and has its message field switched off, which the next check covers.
        EXPECT_EQ(w.app.http().Count("/prod/fastdoubt/user"), before + (c.readsStudentList ? 1 : 0)) << c.kind;
        EXPECT_EQ(!w.chat().if_SendMessage->IsInteractable(), c.teacherControlsOff) << c.kind;
    }
}

TEST(ChatDispatch, ANewDoubtOnAnEmptyListOpensUnlockedAndSortsFirst) {
    struct Case {
        std::string list;
        std::int64_t expected;
    };
    // A new doubt gets one more than the highest value in the list, which puts it first: 0 + 1 = 1
    // when the list is empty, 7 + 1 = 8 with the old doubt. That one counts although it is
    // completed.
    const Case cases[] = {
        {kEmptyList, 1},
        {ListOf({Doubt("Física_u-ana_0", "Completed", 7, {Msg("Física_u-ana_0", "z", "u-ana", "velha")})}), 8},
    };
    for (const Case& c : cases) {
        ChatWorld w("Student", c.list);
        w.StartNewDoubt();
        w.Send("Como resolvo 2x = 4?");
        // The first text of a new doubt creates it, and there is no doubt id to send a second text
        // under until the echo brings one.
        ASSERT_FALSE(w.chat().if_SendMessage->IsInteractable()) << "locked until the echo";
        const std::string uuid = w.Bubbles().at(0)->uuid;
        // The echo has to carry the waiting bubble's uuid, for that is what ties the new doubt id
        // to the chat on screen.
        w.Push(Compact({{"type", "create_fastdoubt"}, {"uuid", QString::fromStdString(uuid)},
                        {"subjectid_userid_date", "Matemática_u-ana_9"}, {"subjectid", "Matemática"},
                        {"userid", "u-ana"}, {"teacherid", ""}, {"status", "Waiting Teacher"},
                        {"date", "2024-05-08-13-10-00"}, {"message", "Como resolvo 2x = 4?"},
                        {"alreadyviewed", "false"}, {"serverReceived", 1}, {"filetype", "message"},
                        {"fileurl", " "}, {"thumburl", " "}}));
        EXPECT_TRUE(w.chat().if_SendMessage->IsInteractable());
        EXPECT_FALSE(w.chat().Create_FastDoubt);
        EXPECT_EQ(w.chat().fastdoubtIdResult, "Matemática_u-ana_9");
        // The bubble was made before its doubt had an id, so it is given one now.
        EXPECT_EQ(w.Bubbles()[0]->fastdoubtid, "Matemática_u-ana_9");
        EXPECT_EQ(w.Bubbles()[0]->mark(), Mark::Received);
        const auto& list = w.area().fastDoubtLists.fastDoubtList;
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list.front()->subjectid_userid_date, "Matemática_u-ana_9");
        EXPECT_EQ(list.front()->lastmessagereceived, c.expected);
        // One in both cases: the completed doubt is in the cached list but not among those in
        // attendance.
        ASSERT_EQ(w.area().list_StudentAttendance.size(), 1u);
    }
}

}  // namespace

namespace {

TEST(ChatDispatchTeacherSide, TheStudentsTextReachesTheOpenChatAndTheRollCallPushIsReadOnlyHere) {
    ChatWorld w("Teacher_FastDoubts");
    w.OpenDoubt(kOpen);
    // The same sender as in the student tests, but here u-ana is the other side, so her text
    // becomes a left bubble and the read mark goes out as u-ricardo.
    w.Push(ChatPush(kOpen, "s1", "u-ana", "Professor?", 50));
    ASSERT_EQ(w.Bubbles().size(), 1u);
    EXPECT_TRUE(w.Bubbles()[0]->leftSide);
    EXPECT_EQ(Obj(w.SentOf("alreadyviewed").back()).value("userid").toString(), "u-ricardo");
    w.Push(R"({"type":"class_attendance_bytoken","class_attendance_token":"ABC","class_attendance_userid":"u-ana"})");
    EXPECT_EQ(w.chat().receive_Token.class_attendance_token, "ABC");
    // A key the push leaves out stays absent and does not turn into an empty string.
    EXPECT_TRUE(w.chat().receive_Token.class_attendance_teacherid.IsAbsent());

    ChatWorld student;
    student.Push(R"({"type":"class_attendance_bytoken","class_attendance_token":"ABC","class_attendance_userid":"u-ana"})");
    EXPECT_TRUE(student.chat().receive_Token.class_attendance_token.IsAbsent()) << "a student ignores it";
}

}  // namespace
