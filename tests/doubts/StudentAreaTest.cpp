#include "ChatKit.h"
#include "support/CapturingLog.h"

using namespace chatkit;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Keeps the order of StudentArea::Cards, so ElementsAre on the result checks position as well as
// membership. A placeholder is a card too and adds an entry.
std::vector<std::string> Ids(Object* parent) {
    std::vector<std::string> out;
    for (FastDoubts_Card* c : StudentArea::Cards(parent)) out.push_back(c->subjectid_userid_date);
    return out;
}
// A card without a last-question label gives an empty string instead of a null dereference, so the
// result still has one entry per card.
std::vector<std::string> Texts(Object* parent) {
    std::vector<std::string> out;
    for (FastDoubts_Card* c : StudentArea::Cards(parent)) out.push_back(c->txtLastQuestion ? c->txtLastQuestion->Text() : "");
    return out;
}

// Makes messages u0, u1 and so on with texts m0, m1. The default sender is someone other than the
// student u-ana, which is what lets them count as unread; pass "u-ana" to get the student's own
// messages.
QJsonArray Unread(const std::string& doubt, int n, const char* sender = "u-ricardo") {
    QJsonArray out;
    for (int i = 0; i < n; ++i) out.append(Msg(doubt, "u" + std::to_string(i), sender, "m" + std::to_string(i)));
    return out;
}

TEST(StudentAreaLists, EachStatusGoesToItsListNewestFirstAndEmptyListsShowAPlaceholder) {
    ChatWorld w("Student", ListOf({
        Doubt("a", "Completed", 3, {Msg("a", "1", "u-ana", "feita")}),
        Doubt("b", "Waiting Teacher", 5, {Msg("b", "2", "u-ana", "esperando")}, false),
        Doubt("c", "Teacher Accepted", 9, {Msg("c", "3", "u-ricardo", "aceita")}),
        Doubt("d", "Archived", 20, {Msg("d", "4", "u-ana", "?")}),
        Doubt("e", "Canceled", 3, {Msg("e", "5", "u-ana", "desisti")}),
    }));
    // Time 9 puts c before b with 5. The Archived doubt d has 20, the newest of them, and would
    // lead this list if an unknown status were let in.
    EXPECT_THAT(Ids(w.area().Content_Fastdoubts_Student_Attendance.get()), ElementsAre("c", "b"));
    // Both finished statuses share this list. Doubts a and e tie at 3, so a stable order is needed
    // to keep a first.
    EXPECT_THAT(Ids(w.area().Content_Fastdoubts_Student_HistoricCompleted.get()), ElementsAre("a", "e"))
        << "equal times keep the answer's order";
    auto open = StudentArea::Cards(w.area().Content_Fastdoubts_Student_Attendance.get());
    EXPECT_EQ(open[0]->txtUserID->Text(), "Matemática - Ricardo Alves");
    // Doubt b is built with a false last argument, so it has no teacher to name and the waiting
    // text takes that place.
    EXPECT_EQ(open[1]->txtUserID->Text(), "Matemática - Aguardando professor");
    EXPECT_TRUE(open[1]->isLast);
    EXPECT_FALSE(open[0]->isLast);

    ChatWorld empty;
    EXPECT_THAT(Texts(empty.area().Content_Fastdoubts_Student_Attendance.get()), ElementsAre(StudentArea::kNoOpenDoubts));
    EXPECT_THAT(Texts(empty.area().Content_Fastdoubts_Student_HistoricCompleted.get()),
                ElementsAre(StudentArea::kNoHistoricDoubts));
}

// Two counts are checked: the card shows unread messages, capped at "99+" from 100 on, while the
// area's badge counts doubts. That is why 99 messages on one doubt still give a badge of 1.
TEST(StudentAreaLists, UnreadCountsOtherPeoplesMessagesOnOpenDoubtsOnly) {
    struct Case {
        const char* name;
        QJsonArray messages;
        const char* status;
        int badge;
        const char* text;
    };
    const Case cases[] = {
        {"99", Unread("x", 99), "Teacher Accepted", 1, "99"},
        {"100", Unread("x", 100), "Teacher Accepted", 1, "99+"},
        {"own messages", Unread("x", 5, "u-ana"), "Teacher Accepted", 0, ""},
        {"historic", Unread("x", 5), "Completed", 0, ""},
    };
    for (const Case& c : cases) {
        ChatWorld w("Student", ListOf({Doubt("x", c.status, 5, c.messages)}));
        EXPECT_EQ(w.area().messagesBadge, c.badge) << c.name;
        EXPECT_EQ(w.area().badge_Chat_Page->activeSelf(), c.badge > 0) << c.name;
        // The cases without a badge stop here; the historic one has no card for x in the open list
        // to look at.
        if (c.badge > 0) {
            auto cards = StudentArea::Cards(w.area().Content_Fastdoubts_Student_Attendance.get());
            ASSERT_EQ(cards.size(), 1u);
            EXPECT_EQ(cards[0]->txt_Badge_Notify->Text(), c.text) << c.name;
            EXPECT_EQ(w.area().badge_Chat_Page_Text->Text(), "1");
        }
    }
}

// The badge goes from 2 to 1 once x is open in the chat, since y alone still counts, and back to 2
// after the page is left. The refill arguments are the same both times, so the page on screen is
// what makes the difference.
TEST(StudentAreaLists, ARefillCountsNothingForTheDoubtOnScreenAndTheTabBadgeFollows) {
    ChatWorld w("Student", ListOf({Doubt("x", "Teacher Accepted", 5, Unread("x", 3)),
                                   Doubt("y", "Teacher Accepted", 4, Unread("y", 2))}));
    w.app.RunFrames(2);
    EXPECT_EQ(w.area().messagesBadge, 2);
    EXPECT_TRUE(w.chat().chatBadge->activeSelf());
    EXPECT_EQ(w.chat().chatBadgeText->Text(), "2");
    w.OpenDoubt("x");
    w.area().Reload_HistoricDoubts_WithoutInstantiate("x", "x");
    // The tab's text is read after a frame has run, unlike messagesBadge, which the last check of
    // this test reads straight after the refill.
    w.app.RunFrames(1);
    EXPECT_EQ(w.area().messagesBadge, 1);
    EXPECT_EQ(w.chat().chatBadgeText->Text(), "1");
    // Off screen, the same doubt counts again.
    w.sc().NavigateToPage(w.sc().actives_Pages.Page_Home_Courses);
    w.area().Reload_HistoricDoubts_WithoutInstantiate("x", "x");
    EXPECT_EQ(w.area().messagesBadge, 2);
}

// One placeholder and one new doubt make equal counts, so matching numbers alone must not let the
// refill keep the old card.
TEST(StudentAreaLists, ARefillWhoseCardsNoLongerFitRebuilds) {
    ChatWorld w;  // one placeholder in each list
    // Changes the cached records directly, without an answer from the server, so the cards on
    // screen and the data disagree when the refill starts.
    w.area().fastDoubtLists.fastDoubtList.Items().clear();
    auto d = std::make_shared<Getdata_db::FastDoubtUserId>();
    d->subjectid_userid_date = "n";
    d->subjectid = "Matemática";
    d->status = "Waiting Teacher";
    w.area().fastDoubtLists.fastDoubtList.Items().push_back(d);
    w.area().Reload_HistoricDoubts_WithoutInstantiate("n", "");
    auto cards = StudentArea::Cards(w.area().Content_Fastdoubts_Student_Attendance.get());
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]->subjectid_userid_date, "n");
    EXPECT_NE(cards[0]->bnt_Card, nullptr) << "a real card, tappable";
}

// The four tiles cover a known free status, an empty one, the unavailable one and an unknown word.
// An empty status still opens the chat when tapped.
TEST(StudentAreaTiles, OnlyUnavailableIsTintedAndToldThatNoTeacherIsOnDuty) {
    ChatWorld w("Student", ListOf({}, {Subject("Matemática", "Available"), Subject("Física", ""),
                                       Subject("História", "Unavailable"), Subject("Química", "Ocupado")}));
    Object* tiles = w.area().Content_SubjectsAvaliables_Doubts.get();
    ASSERT_EQ(tiles->childCount(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        auto* tile = tiles->child(i)->GetComponent<OpenChat>();
        auto* button = tiles->child(i)->widgetAs<ui::Button>();
        const bool unavailable = tile->Status == "Unavailable";
        // Compares two booleans, so the test fails for a missing tint on História and equally for
        // a tint on one of the other three.
        EXPECT_EQ(button->GetColor() == ui::Color(ui::Color32(164, 147, 91, 255)), unavailable) << tile->SubjectID;
    }
    // Tiles follow the order of the answer: index 2 is História, whose tap must show the toast and
    // leave the chat page closed.
    tiles->child(2)->widgetAs<ui::Button>()->Click();
    EXPECT_EQ(w.ToastText(), OpenChat::kUnavailable);
    EXPECT_FALSE(w.sc().actives_Pages.Page_Chat->Shown());

    tiles->child(1)->widgetAs<ui::Button>()->Click();
    EXPECT_TRUE(w.sc().actives_Pages.Page_Chat->Shown());
    // From a tile there is no doubt yet, so the chat opens in creation mode, with a prompt where
    // the teacher's name would stand.
    EXPECT_TRUE(w.chat().Create_FastDoubt);
    EXPECT_EQ(w.chat().SubjectID, "Física");
    EXPECT_EQ(w.chat().nameTeacher->Text(), "Digite sua dúvida");
    EXPECT_EQ(w.chat().titleSubject->Text(), "Plantão de Física");
    EXPECT_EQ(w.app.Find<GoBack>(true)->BackToPage.back(), w.sc().actives_Pages.Page_Doubts_Student_Classes);
}

// Canceled appears twice because the name depends on the teacher as well: a known teacher's name
// wins over the cancelled text, while the title stays the same.
TEST(StudentAreaHeader, TheOpenChatFollowsItsDoubtsStatus) {
    struct Case {
        const char* status;
        bool teacher;
        const char* name;
        const char* title;
        bool inputOn;
    };
    const Case cases[] = {
        {"Waiting Teacher", false, "Aguardando Professor", "Plantão de Matemática", true},
        {"Teacher Accepted", true, "Ricardo Alves", "Plantão de Matemática", true},
        {"Completed", true, "Ricardo Alves", "Atendimento finalizado", false},
        {"Canceled", false, "Atendimento cancelado", "Atendimento cancelado", false},
        {"Canceled", true, "Ricardo Alves", "Atendimento cancelado", false},
    };
    for (const Case& c : cases) {
        ChatWorld w("Student", ListOf({Doubt("x", c.status, 5, {Msg("x", "1", "u-ana", "oi")}, c.teacher)}));
        w.OpenDoubt("x");
        w.area().Call_Coroutine_Doubts(false, false, "");
        w.app.Advance(0.1);
        EXPECT_EQ(w.chat().nameTeacher->Text(), c.name) << c.status;
        EXPECT_EQ(w.chat().titleSubject->Text(), c.title) << c.status;
        EXPECT_EQ(w.chat().if_SendMessage->IsInteractable(), c.inputOn) << c.status;
        // Sending stays allowed even where the input is disabled, so the finished state is carried
        // by the input field and not by this flag.
        EXPECT_TRUE(w.chat().canSendMessage);
    }
}

TEST(StudentAreaRequests, AnAskDuringARequestWaitsForItsAnswerAndAnUnreadableOneKeepsTheCache) {
    ChatWorld w("Student", ListOf({Doubt("x", "Teacher Accepted", 5, {Msg("x", "1", "u-ana", "oi")})}));
    const int processed = w.area().answersProcessed();
    const int sent = w.app.http().Count("/prod/fastdoubt/user");
    w.app.http().OnGet("/prod/fastdoubt/user")
        .Reply(FakeHttp::Ok(ListOf({Doubt("old", "Teacher Accepted", 5, {})})).After(2))
        .Reply(FakeHttp::Ok(ListOf({Doubt("new", "Teacher Accepted", 5, {})})));
    w.area().Call_Coroutine_Doubts(false, true, "");
    w.area().Call_Coroutine_Doubts(false, true, "");
    w.area().Call_Coroutine_Doubts(false, true, "");
    w.app.RunFrames(2);
    EXPECT_EQ(w.app.http().Count("/prod/fastdoubt/user"), sent + 1) << "the later asks wait, folded into one";
    w.app.Advance(3);
    EXPECT_EQ(w.app.http().Count("/prod/fastdoubt/user"), sent + 2);
    EXPECT_EQ(w.area().answersProcessed(), processed + 2);
    EXPECT_THAT(Ids(w.area().Content_Fastdoubts_Student_Attendance.get()), ElementsAre("new"));

    CapturingLog log;
    w.app.http().OnGet("/prod/fastdoubt/user").Reply(FakeHttp::Ok(R"({"fastDoubtList":[{"lastmessagereceived":"x"}]})"));
    w.area().Call_Coroutine_Doubts(false, true, "");
    w.app.Advance(0.1);
    EXPECT_THAT(Ids(w.area().Content_Fastdoubts_Student_Attendance.get()), ElementsAre("new"));
    EXPECT_TRUE(w.chat().canSendMessage);
    EXPECT_TRUE(log.Contains("unreadable"));
}

TEST(StudentAreaRequests, FailuresRetryPacedAndTheLogHidesPasswords) {
    ChatWorld w("Student", kEmptyList);
    CapturingLog log;
    w.app.http().OnGet("/prod/fastdoubt/user").Reply(FakeHttp::Status(500)).Reply(FakeHttp::Ok(
        ListOf({Doubt("x", "Teacher Accepted", 5, {Msg("x", "1", "u-ana", "oi")})})));
    const int before = w.app.http().Count("/prod/fastdoubt/user");
    w.area().Call_Coroutine_Doubts(false, true, "");
    EXPECT_FALSE(w.chat().canSendMessage);
    w.app.Advance(2);
    EXPECT_EQ(w.app.http().Count("/prod/fastdoubt/user"), before + 2) << "one failure, one retry";
    EXPECT_TRUE(w.chat().canSendMessage);
    EXPECT_TRUE(log.Contains("Fast Doubt UserID: "));
    EXPECT_FALSE(log.Contains("segredo")) << log.Joined();
}

// The times are 1 for "old" and 8 for "new", so a newest-first sort would swap them. The waiting
// doubt in the same answer must be left out.
TEST(StudentAreaSeeAll, KeepsTheServersOrderAndOnlyTheHistoricDoubts) {
    ChatWorld w;
    // This path answers with a bare array of doubts, not with the object that ListOf builds for
    // the other lists.
    w.app.http().OnGet("/prod/fastdoubt/user/all/historic")
        .Reply(FakeHttp::Ok(QJsonDocument(QJsonArray{
            Doubt("old", "Completed", 1, {Msg("old", "1", "u-ricardo", "https://x", "true")}),
            Doubt("open", "Waiting Teacher", 9, {}),
            Doubt("new", "Canceled", 8, {Msg("new", "2", "u-ana", "tchau")}),
        }).toJson(QJsonDocument::Compact).toStdString()));
    w.area().Open_Fastdoubt_SeeAll_Historic();
    w.app.Advance(0.1);
    EXPECT_TRUE(w.sc().actives_Pages.Page_Fastdoubt_Historic_SeeAll->Shown());
    Object* list = w.area().Content_Fastdoubts_Student_HistoricSeeAll.get();
    EXPECT_THAT(Ids(list), ElementsAre("old", "new"));
    for (FastDoubts_Card* c : StudentArea::Cards(list)) EXPECT_TRUE(c->isHistoric_SeeAll);
    EXPECT_FALSE(w.area().label_HistoricSeeAll_Loading->isVisible());
}

}  // namespace
