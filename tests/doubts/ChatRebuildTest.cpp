// Opening a doubt card on either side and bringing an open chat in step with the cached doubt.
#include "TeacherKit.h"
#include "doubts/ChatRebuild.h"
#include "doubts/HistoricFastDoubt_Card.h"

using namespace teacherkit;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Gives the bubbles' texts in chat order. A bubble without a text label yields an empty string
// instead of being skipped, so index i here is still bubble i of Bubbles().
std::vector<std::string> BubbleTexts(Chat_WebSocket& chat) {
    std::vector<std::string> out;
    for (Chat_Card_Message* b : chat.Bubbles()) out.push_back(b->txt_message ? b->txt_message->Text() : "");
    return out;
}

// HourText takes the fourth and fifth dash-separated fields as hour and minute and moves the hour
// back by three, wrapping past midnight: 01:30 becomes 22:30 of the day before, and only the hour
// is shown. 02:59 is the last minute that wraps (23:59), while 03:07 stays on the same day as
// 00:07. A missing, non-numeric or out-of-range field such as hour 25 yields an empty string, not
// a partial hour.
TEST(ChatRebuildHour, ServerHoursAreShownThreeHoursEarlierAndMalformedDatesGiveNothing) {
    struct Case {
        const char* date;
        const char* text;
    };
    const Case cases[] = {
        {"2024-05-08-01-30-00", "<b>22:30</b>"}, {"2024-05-08-14-05-00", "<b>11:05</b>"},
        {"2024-05-08-00-00-00", "<b>21:00</b>"}, {"2024-05-08-02-59-10", "<b>23:59</b>"},
        {"2024-05-08-03-07-00", "<b>00:07</b>"}, {"2024-05-08", ""},
        {"2024-05-08-xx-05-00", ""},             {"", ""},
        {"2024-05-08-25-05-00", ""},             {"2024-05-08-14-", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(chatrebuild::HourText(c.date), c.text) << c.date;
}

// Builds n unread messages with uuids made of the doubt id and the index, so Many("x", 30) holds
// x0 to x29. Even indexes come from u-ana and odd ones from u-ricardo, and the times run from 1 to
// n. A test that appends a message must give it a time above n for it to count as the newest.
QJsonArray Many(const std::string& doubt, int n) {
    QJsonArray out;
    for (int i = 0; i < n; ++i)
        out.append(Msg(doubt, doubt + std::to_string(i), i % 2 ? "u-ricardo" : "u-ana", "m" + std::to_string(i),
                       i % 2 ? "false" : "false", i + 1));
    return out;
}

// Where a bubble sits in the chat's visible area: its top and bottom edges.
std::pair<int, int> Seen(Chat_WebSocket& chat, Chat_Card_Message* b) {
    // The position is taken relative to the viewport and not to the scrolled content, so it
    // changes with the scroll offset: a bubble scrolled off above has a negative top, and one
    // below the fold has a bottom larger than the viewport's height.
    QWidget* widget = b->gameObject()->widget();
    const int top = widget->mapTo(chat.ChatScroll->viewport(), QPoint(0, 0)).y();
    return {top, top + widget->height()};
}

// Finds a card by its doubt id among those under one list, and gives null when that list has none.
// A doubt filed under another status is therefore not found, so the parent passed in has to match
// the doubt's status.
FastDoubts_Card* CardOf(Object* parent, const std::string& id) {
    for (FastDoubts_Card* c : StudentArea::Cards(parent))
        if (c->subjectid_userid_date == id) return c;
    return nullptr;
}

// Follows one opening from the click to the socket: the card fills the chat from the cached doubt,
// marks the student's messages read in the cache, lowers the badges, and only later tells the back
// end. The doubt holds one message from each side, so the handling of received and own messages
// can be told apart.
TEST(DoubtCardOpen, TheTeacherOpensAWaitingDoubtRebuiltFromTheCacheAndReadsIt) {
    QJsonArray messages{Msg("w", "a1", "u-ana", "Oi professor", "false", 1),
                        Msg("w", "r1", "u-ricardo", "Olá", "false", 2)};
    TeacherWorld w(Duties({{"Ciências", "Available"}}),
                   Answer({TDoubt("w", "Waiting Teacher", 5, messages), TDoubt("o", "Teacher Accepted", 4, FromStudent("o", 2))}));
    FastDoubts_Card* card = CardOf(w.area().Content_Fastdoubts_WaitingTeacher.get(), "w");
    ASSERT_NE(card, nullptr);
    // The badge counts doubts with something unread, not messages: "o" alone brings two messages
    // from the student, yet both doubts together give 2.
    EXPECT_EQ(w.area().messagesBadge, 2);
    card->bnt_Card->click();
    w.app.RunFrames(1);
    Chat_WebSocket& chat = w.chat();
    EXPECT_TRUE(w.sc().actives_Pages.Page_Chat->Shown());
    EXPECT_EQ(chat.fastdoubtIdResult, "w");
    EXPECT_EQ(chat.nameTeacher->Text(), "Ana Souza");
    EXPECT_EQ(chat.titleSubject->Text(), "Aguardando Professor");
    EXPECT_TRUE(chat.bnt_TeacherAnswerStudent->isVisibleTo(chat.bnt_TeacherAnswerStudent->parentWidget()));
    EXPECT_TRUE(chat.if_SendMessage->IsInteractable());
    EXPECT_THAT(BubbleTexts(chat), ElementsAre("Oi professor", "Olá"));
    auto bubbles = chat.Bubbles();
    EXPECT_TRUE(bubbles[0]->leftSide);
    // Opening the chat reads only what the other side wrote. The teacher's own message stays
    // "false" until the student reads it, so the cache check below looks at messages[0], the
    // student's.
    EXPECT_EQ(bubbles[1]->alreadyread, "false") << "own bubbles keep their stored mark";
    // The displayed hour has gone through the same three-hour shift as in HourText, so 10:05
    // stands for a server hour of 13:05.
    EXPECT_EQ(bubbles[0]->txt_hour->Text(), "<b>10:05</b>");
    // The bubble's position is meaningful only after the layout and the scroll have had frames to
    // settle, so the frames run before Seen is asked.
    w.app.RunFrames(2);
    EXPECT_LT(Seen(chat, bubbles[0]).first, 30) << "a short chat starts at the top";
    EXPECT_EQ(w.area().CachedDoubt("w")->messages[0]->alreadyviewed, "true") << "read in the cache";
    EXPECT_EQ(w.app.Find<GoBack>(true)->BackToPage.back(), w.sc().actives_Pages.Page_Doubts_Teacher_Classes);
    // The area's badges count only the other doubt; the read mark goes out half a second later.
    EXPECT_EQ(w.area().messagesBadge, 1);
    EXPECT_FALSE(card->Badge_Notify->activeSelf());
    EXPECT_THAT(w.SentOf("alreadyviewed"), IsEmpty());
    // The two steps fall on either side of the half-second delay: after the first 0.3 s nothing
    // may have been sent, and after the second, at about 0.6 s, the mark must be out.
    w.app.Advance(0.3);
    EXPECT_THAT(w.SentOf("alreadyviewed"), IsEmpty());
    w.app.Advance(0.3);
    EXPECT_THAT(w.SentOf("alreadyviewed"),
                ElementsAre(R"({"action":"onMessage","type":"alreadyviewed","fastdoubtid":"w","userid":"u-ricardo"})"));
}

// The delayed read mark must not depend on the card that was clicked. The reload destroys that
// card while the mark is still pending; if the wait lived and died with the card, the back end
// would never learn of the reading. A count of exactly one also rules out a second mark from the
// remade card.
TEST(DoubtCardOpen, TheReadMarkStillGoesOutWhenARebuildEndsTheCard) {
    TeacherWorld w(Duties({{"Ciências", "Available"}}), Answer({TDoubt("w", "Waiting Teacher", 5, FromStudent("w", 1))}));
    CardOf(w.area().Content_Fastdoubts_WaitingTeacher.get(), "w")->OpenChat_HistoricFastDoubt();
    w.Reload(true);  // every card destroyed and made again
    w.app.Advance(0.6);
    EXPECT_EQ(w.SentOf("alreadyviewed").size(), 1u);
}

// One teacher opening her chats one after another: each takes its own anchor, whatever the
// chat before it left.
TEST(DoubtCardOpen, AnchorsAtTheTopUpTo15MessagesAndAtTheBottomFrom16) {
    TeacherWorld w(Duties({{"Ciências", "Available"}}),
                   Answer({TDoubt("long", "Teacher Accepted", 9, Many("long", 40)),
                           TDoubt("short", "Teacher Accepted", 8, Many("short", 2)),
                           TDoubt("edge", "Teacher Accepted", 7, Many("edge", 16))}));
    // The order makes each opening need the opposite anchor from the one before: 40 messages at
    // the bottom, 2 at the top, 16 at the bottom, then 2 at the top again. A scroll position or
    // alignment left over from the previous chat would show up here.
    for (const char* id : {"long", "short", "edge", "short"}) {
        SCOPED_TRACE(id);
        CardOf(w.area().Content_Fastdoubts_TeacherAccepted.get(), id)->OpenChat_HistoricFastDoubt();
        w.app.Advance(0.5);
        const auto bubbles = w.chat().Bubbles();
        const size_t n = w.area().CachedDoubt(id)->messages.size();
        // Stops the test before front() or back() could be called on an empty list.
        ASSERT_EQ(bubbles.size(), n);
        const int height = w.chat().ChatScroll->viewport()->height();
        if (n <= 15) {
            // With n at 15 or less, the first bubble must lie wholly below the viewport's upper
            // edge, with less than 30 pixels of padding above it.
            const auto [top, bottom] = Seen(w.chat(), bubbles.front());
            EXPECT_GE(top, 0) << "the first message shows at the top";
            EXPECT_LT(top, 30);
        } else {
            // The mirror of the other branch: the last bubble may not be cut off by the lower
            // edge, and must end less than 30 pixels above it.
            const auto [top, bottom] = Seen(w.chat(), bubbles.back());
            EXPECT_LE(bottom, height) << "the newest message shows at the bottom";
            EXPECT_GT(bottom, height - 30);
        }
        // Goes back to the area before the next round, so each card is opened from its list and
        // not from on top of a chat still showing.
        w.app.Find<GoBack>(true)->Back_ToScene();
        w.app.RunFrames(1);
    }
}

// See-all doubts live in a cache of their own, read through CachedSeeAllDoubt. Opening one shows
// its messages but leaves their stored marks alone, and the page to go back to is the see-all page
// instead of the teacher's classes.
TEST(DoubtCardOpen, ASeeAllCardMarksNothingAndReturnsToTheSeeAllPage) {
    TeacherWorld w(Duties({{"Ciências", "Available"}}));
    // The reply has to be in place before the page is opened, because opening it makes the
    // request; the frames that follow let the answer arrive and the cards be made.
    w.app.http().OnGet("/prod/fastdoubt/subject/all/historic")
        .Reply(FakeHttp::Ok(Answer({TDoubt("h", "Completed", 1, FromStudent("h", 2))})));
    w.area().Open_Fastdoubt_SeeAll_Historic();
    w.app.RunFrames(3);
    FastDoubts_Card* card = CardOf(w.area().Content_Fastdoubts_HistoricSeeAll.get(), "h");
    ASSERT_NE(card, nullptr);
    card->OpenChat_HistoricFastDoubt();
    EXPECT_EQ(w.chat().Bubbles().size(), 2u);
    EXPECT_EQ(w.area().CachedSeeAllDoubt("h")->messages[0]->alreadyviewed, "false");
    EXPECT_EQ(w.app.Find<GoBack>(true)->BackToPage.back(), w.sc().actives_Pages.Page_Fastdoubt_Historic_SeeAll);
    EXPECT_EQ(w.chat().titleSubject->Text(), "Atendimento finalizado");
    EXPECT_FALSE(w.chat().if_SendMessage->IsInteractable());
}

TEST(DoubtCardOpen, ATypingNoticeOnTheCardBecomesTheChatTitle) {
    TeacherWorld w(Duties({{"Ciências", "Available"}}), Answer({TDoubt("x", "Teacher Accepted", 5, FromStudent("x", 1))}));
    FastDoubts_Card* card = CardOf(w.area().Content_Fastdoubts_TeacherAccepted.get(), "x");
    // The notice is set on the card before the chat opens, so the chat has to pick it up from the
    // card. It wins over the title the doubt's status would otherwise give.
    card->ShowTyping("u-ana está digitando...");
    card->OpenChat_HistoricFastDoubt();
    EXPECT_EQ(w.chat().titleSubject->Text(), "u-ana está digitando...");
}

// The header depends on who is looking: the student sees the teacher's name and a title built from
// the subject, where the teacher sees the student's name and a title taken from the status.
TEST(DoubtCardOpen, TheStudentOpensHerDoubtWithTheTeachersHeader) {
    ChatWorld w("Student", ListOf({Doubt("x", "Teacher Accepted", 5, {Msg("x", "1", "u-ricardo", "Vamos lá"),
                                                                      Msg("x", "2", "u-ana", "ok", "true")})}));
    FastDoubts_Card* card = CardOf(w.area().Content_Fastdoubts_Student_Attendance.get(), "x");
    ASSERT_NE(card, nullptr);
    card->OpenChat_HistoricFastDoubt();
    EXPECT_EQ(w.chat().nameTeacher->Text(), "Ricardo Alves");
    EXPECT_EQ(w.chat().titleSubject->Text(), "Plantão de Matemática");
    EXPECT_THAT(BubbleTexts(w.chat()), ElementsAre("Vamos lá", "ok"));
    // Her own message was stored with "true", and on an own bubble that becomes the Read mark.
    EXPECT_EQ(w.chat().Bubbles()[1]->mark(), Chat_Card_Message::Mark::Read);
    EXPECT_EQ(w.app.Find<GoBack>(true)->BackToPage.back(), w.sc().actives_Pages.Page_Doubts_Student_Classes);
}

// A reload of an open chat takes one of two paths. If the cache holds nothing newer than the chat,
// the existing bubbles are rewritten in place, matched by uuid; if it holds a newer message, the
// chat is rebuilt. The test walks both in turn and compares bubble pointers to tell them apart.
TEST(ChatReloadMode, ANewerCachedMessageRebuildsOtherwiseBubblesAreRewrittenByUuid) {
    QJsonArray messages{Msg("x", "a", "u-ana", "um", "false", 10), Msg("x", "b", "u-ricardo", "dois", "false", 20)};
    TeacherWorld w(Duties({{"Ciências", "Available"}}), Answer({TDoubt("x", "Teacher Accepted", 5, messages)}));
    FastDoubts_Card* card = CardOf(w.area().Content_Fastdoubts_TeacherAccepted.get(), "x");
    card->OpenChat_HistoricFastDoubt();
    Chat_WebSocket& chat = w.chat();
    // An own text dropped before it reached the back end sits between them, unknown to the cache.
    chat.Create_Message_Card("local", "perdida", "", "false", 0, 15, "u-ricardo", "x", "R", "message", " ", " ", nullptr,
                             false, false);
    // Bubbles stand in the order they were created, not sorted by time: "local" carries time 15,
    // before the 20 of "b", yet it comes after it at index 2.
    auto* second = chat.Bubbles()[1];
    auto* mine = chat.Bubbles()[2];
    // With "c" at time 30 already in the chat, the first reload, whose newest message is also at
    // 30, brings nothing newer and so takes the refill path.
    chat.Create_Message_Card("c", "três", "", "false", 1, 30, "u-ricardo", "x", "R", "message", " ", " ", nullptr,
                             false, false);

    // The student read everything: the same messages, now read. Refilled in place, by uuid.
    QJsonArray read{Msg("x", "a", "u-ana", "um", "true", 10), Msg("x", "b", "u-ricardo", "dois", "true", 20),
                    Msg("x", "c", "u-ricardo", "três", "true", 30)};
    w.Reload(false, true, Answer({TDoubt("x", "Teacher Accepted", 5, read)}));
    auto bubbles = chat.Bubbles();
    ASSERT_EQ(bubbles.size(), 4u);
    EXPECT_EQ(bubbles[1], second) << "not rebuilt";
    EXPECT_EQ(bubbles[2], mine);
    EXPECT_EQ(mine->txt_message->Text(), "perdida") << "the dropped text keeps its place and mark";
    EXPECT_EQ(mine->mark(), Chat_Card_Message::Mark::Send);
    EXPECT_EQ(bubbles[3]->mark(), Chat_Card_Message::Mark::Read);
    EXPECT_EQ(bubbles[1]->mark(), Chat_Card_Message::Mark::Read);

    // A message the chat lacks: rebuilt whole from the cache; the own text the back end does not
    // hold yet stays, after the rebuilt ones, and is still the bubble its echo finds.
    read.append(Msg("x", "d", "u-ana", "quatro", "false", 40));
    w.Reload(false, true, Answer({TDoubt("x", "Teacher Accepted", 5, read)}));
    EXPECT_THAT(BubbleTexts(chat), ElementsAre("um", "dois", "três", "quatro", "perdida"));
    // The unsent bubble is the same object as before, not a copy with the same text, so pointers
    // held to it stay valid across the rebuild.
    EXPECT_EQ(chat.Bubbles().back(), mine);
    EXPECT_EQ(chat.BubbleByUuid("local"), mine);
}

// The chat on screen while a push rebuilds it: every bubble is shown and laid out in order
// (the content is held hidden while the bubbles are made, then shown once), and the uuid
// index holds the new bubbles only.
TEST(ChatReloadMode, ARebuildOnTheShownChatLeavesEveryBubbleShownInOrderAndIndexed) {
    QJsonArray messages = Many("x", 30);
    TeacherWorld w(Duties({{"Ciências", "Available"}}), Answer({TDoubt("x", "Teacher Accepted", 5, messages)}));
    CardOf(w.area().Content_Fastdoubts_TeacherAccepted.get(), "x")->OpenChat_HistoricFastDoubt();
    w.app.RunFrames(2);
    Chat_WebSocket& chat = w.chat();
    // Checked before the reload, since the case at hand is a rebuild on a chat that is already
    // visible.
    ASSERT_TRUE(chat.Content_Chat->widget()->isVisible());
    Chat_Card_Message* old = chat.BubbleByUuid("x0");
    ASSERT_NE(old, nullptr);

    messages.append(Msg("x", "x30", "u-ana", "nova", "false", 31));
    w.Reload(false, true, Answer({TDoubt("x", "Teacher Accepted", 5, messages)}));
    w.app.RunFrames(2);
    const auto bubbles = chat.Bubbles();
    ASSERT_EQ(bubbles.size(), 31u);
    EXPECT_TRUE(chat.Content_Chat->widget()->isVisible());
    // Starting at -1 lets the first row sit at 0; from then on each row's top must be strictly
    // greater than the one before, which fails for rows out of order or stacked on the same spot.
    int below = -1;
    for (size_t i = 0; i < bubbles.size(); ++i) {
        QWidget* row = bubbles[i]->gameObject()->widget();
        EXPECT_TRUE(row->isVisible()) << i;
        EXPECT_GT(row->geometry().top(), below) << i;
        below = row->geometry().top();
        EXPECT_EQ(chat.BubbleByUuid("x" + std::to_string(i)), bubbles[i]) << i;
    }
    // The old pointer is only compared here and must not be dereferenced, as the rebuild replaced
    // its bubble.
    EXPECT_NE(chat.BubbleByUuid("x0"), old);
}

// A bubble destroyed by whatever means leaves the index at once; a refill then passes it by
// and still rewrites the others.
TEST(ChatReloadMode, ADestroyedBubbleLeavesTheIndexAndTheRefillGoesOn) {
    QJsonArray messages{Msg("x", "a", "u-ana", "um", "false", 10), Msg("x", "b", "u-ricardo", "dois", "false", 20),
                        Msg("x", "c", "u-ricardo", "três", "false", 30)};
    TeacherWorld w(Duties({{"Ciências", "Available"}}), Answer({TDoubt("x", "Teacher Accepted", 5, messages)}));
    CardOf(w.area().Content_Fastdoubts_TeacherAccepted.get(), "x")->OpenChat_HistoricFastDoubt();
    Chat_WebSocket& chat = w.chat();
    Chat_Card_Message* b = chat.BubbleByUuid("b");
    ASSERT_NE(b, nullptr);
    w.app.engine().Destroy(b->gameObject());
    // No frame runs between Destroy and this lookup, so the entry has to go at the moment of
    // destruction, not at some later cleanup.
    EXPECT_EQ(chat.BubbleByUuid("b"), nullptr);
    ASSERT_NE(chat.BubbleByUuid("c"), nullptr);

    QJsonArray read{Msg("x", "a", "u-ana", "um", "true", 10), Msg("x", "b", "u-ricardo", "dois", "true", 20),
                    Msg("x", "c", "u-ricardo", "três", "true", 30)};
    w.Reload(false, true, Answer({TDoubt("x", "Teacher Accepted", 5, read)}));
    // The newest time is 30 on both sides, so this is a refill, and a refill does not make the
    // missing "b" again. "c" comes after it in the list, so its Read mark shows that the loop went
    // on past the gap.
    ASSERT_EQ(chat.Bubbles().size(), 2u);
    EXPECT_EQ(chat.BubbleByUuid("c")->mark(), Chat_Card_Message::Mark::Read);
}

}  // namespace

namespace {

// This card type differs from FastDoubts_Card in two visible ways: its finished title ends with a
// full stop, and its read mark goes out by the next frame instead of half a second later.
TEST(HistoricFastDoubtCard, OpensItsDoubtWithTheOlderTitlesAndSendsTheReadMarkAtOnce) {
    ChatWorld w("Student", ListOf({Doubt("h", "Completed", 5, {Msg("h", "1", "u-ricardo", "Pronto"), Msg("h", "2", "u-ana", "Obrigada")})}));
    Object* o = w.app.engine().CreateObject("HistoricCard");
    auto* card = o->AddComponent<HistoricFastDoubt_Card>();
    card->subjectid_userid_date = "h";
    card->status = "Completed";
    card->subjectId = "Matemática";
    card->teacherName = "Ricardo Alves";
    card->isHistoric = true;
    // The fields are filled before the first frame, so the card has its data by the time it
    // starts.
    w.app.RunFrames(1);
    card->OpenChat_HistoricFastDoubt();
    w.app.RunFrames(1);
    EXPECT_EQ(w.chat().titleSubject->Text(), "Atendimento finalizado.");
    EXPECT_EQ(w.chat().nameTeacher->Text(), "Ricardo Alves");
    EXPECT_EQ(w.chat().Bubbles().size(), 2u);
    EXPECT_FALSE(w.chat().if_SendMessage->IsInteractable());
    EXPECT_TRUE(w.sc().actives_Pages.Page_Chat->Shown());
    ASSERT_EQ(w.SentOf("alreadyviewed").size(), 1u);
    EXPECT_EQ(Obj(w.SentOf("alreadyviewed")[0]).value("fastdoubtid").toString(), "h") << "sent once the chat is shown";

    // Without an id it does nothing.
    card->subjectid_userid_date.clear();
    // A marker text: the title would be overwritten if the card went on to open a chat, so finding
    // it unchanged shows that the call returned early.
    w.chat().SetSubjectText("antes");
    card->OpenChat_HistoricFastDoubt();
    EXPECT_EQ(w.chat().titleSubject->Text(), "antes");
}

}  // namespace
