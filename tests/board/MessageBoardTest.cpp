// The school's message board: download, cards with their day, read marks kept in the save file,
// the unread badge and one notice at a time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BoardKit.h"
#include "support/CapturingLog.h"

using namespace boardtest;
using ::testing::ElementsAre;

namespace {

// Opens the main scene as a student with one prepared answer and, if given, saved read marks. The
// marks have to be in the save file before Open, since the unread count is made from them as soon
// as the notices arrive.
struct Board : MainWorld {
    explicit Board(const std::string& answer, const std::string& marks = {}) {
        SeedLogin(app, "Student");
        // Without marks no document is written at all, so the default case is a first start with
        // no saved file, not one with an empty list.
        if (!marks.empty()) app.saveFile().documents["MessagesCache"] = marks;
        app.http().OnGet("/prod/message").Reply(FakeHttp::Ok(answer));
        Open(0.5);
        // Nothing here hides the loading page; it would take the taps.
        ShowBoard();
    }
    // Kept apart from the constructor because a newly opened scene starts with its loading page
    // again and needs the same steps.
    void ShowBoard() {
        pages().Page_Load_Screen->Hide();
        app.RunFrames(2);
        sc().NavigateToPage(pages().Page_Messages);
    }
    Messages& board() { return *app.Find<Messages>(true); }
    std::vector<Message_Card*> Cards() { return profiletest::Cards<Message_Card>(board().Content_Messages.get()); }
    // A badge object that is missing counts as not shown, so the tests need no check of their own.
    bool BadgeShown() { return board().NotifyIcon && board().NotifyIcon->activeSelf(); }
    std::string BadgeText() { return board().NotifyCount ? board().NotifyCount->Text() : std::string(); }
    // Reads the marks from the save file and not from the page, so a test sees what a restart
    // would find. With no file the list stays empty.
    List<Messages_Read_Cache> SavedMarks() {
        List<Messages_Read_Cache> marks;
        LoadList(app.saveFile(), "MessagesCache", marks);
        return marks;
    }
};

// Dates whose day and month cannot be confused once swapped, one of them from another year. Only
// m1 is given a title of its own.
const std::string kThree = Notices({Notice("m1", "2024-05-07 08:30:00", "Reunião"), Notice("m2", "2024-03-04 10:00:00"),
                                    Notice("m3", "2023-12-25 14:15:00")});

TEST(MessageBoard, RequestsTheUsersSchoolAndShowsOneCardPerNoticeWithItsDay) {
    Board b(kThree);
    const auto* request = b.app.http().Last("/prod/message");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->Query("userid"), "u-1");
    EXPECT_EQ(request->Query("schoolid"), "aurora");
    EXPECT_EQ(request->Header("Content-Type"), "application/json");

    const auto cards = b.Cards();
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0]->title->Text(), "Reunião");
    EXPECT_EQ(cards[0]->body->Text(), "Texto de m1");
    EXPECT_EQ(cards[0]->sender, "Coordenação");
    std::vector<std::string> days;
    for (auto* c : cards) days.push_back(c->date->Text());
    // Day and month without the year: 2024-05-07 becomes 07/05, and the notice of December 2023
    // looks no different. The cards keep the order of the answer.
    EXPECT_THAT(days, ElementsAre("07/05", "04/03", "25/12"));
    EXPECT_TRUE(b.BadgeShown());
    EXPECT_EQ(b.BadgeText(), "3");
}

TEST(MessageBoard, ADayThatIsNoDateIsShownAsItCameAndTheOtherCardsStay) {
    // The text that is no date comes first, so an error while reading it would also cost the good
    // card after it.
    Board b(Notices({Notice("m1", "amanhã cedo"), Notice("m2", "2024-05-07 08:30:00")}));
    const auto cards = b.Cards();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0]->date->Text(), "amanhã cedo");
    EXPECT_EQ(cards[1]->date->Text(), "07/05");
}

struct MarkCase {
    const char* name;
    const char* marks;  // the saved "MessagesCache"
    // How many of the three notices in kThree should count as unread.
    int unread;
};

class BoardBadge : public ::testing::TestWithParam<MarkCase> {};

// The text is checked only while the badge is shown; at zero it is hidden and what it says does
// not matter.
TEST_P(BoardBadge, CountsTheNoticesWithoutAReadMarkAndHidesAtZero) {
    Board b(kThree, GetParam().marks);
    EXPECT_EQ(b.board().notifyCount, GetParam().unread);
    EXPECT_EQ(b.BadgeShown(), GetParam().unread > 0);
    if (GetParam().unread > 0) {
        EXPECT_EQ(b.BadgeText(), std::to_string(GetParam().unread));
    }
}

// Unread means notices without a mark, not notices minus marks: the mark of a notice that is gone
// leaves the count at 3 instead of 2. Marks that cannot be read count as none.
INSTANTIATE_TEST_SUITE_P(MessageBoard, BoardBadge,
                         ::testing::Values(MarkCase{"NoMarks", "", 3}, MarkCase{"OneRead", R"([{"messageID":"m2","messageStatus":"Read"}])", 2},
                                           MarkCase{"AllRead", R"([{"messageID":"m1","messageStatus":"Read"},{"messageID":"m2","messageStatus":"Read"},{"messageID":"m3","messageStatus":"Read"}])", 0},
                                           MarkCase{"MarksOfGoneNotices", R"([{"messageID":"velho","messageStatus":"Read"}])", 3},
                                           MarkCase{"UnreadableMarks", "nao e json", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MessageBoard, BeforeTheFirstAnswerThereAreNoCardsAndNoBadge) {
    MainWorld w;
    SeedLogin(w.app, "Student");
    w.app.http().OnGet("/prod/message").Reply(FakeHttp::Fail()).Reply(FakeHttp::Status(503)).Reply(FakeHttp::Ok(kThree));
    // Board is not used here because it runs for 0.5 seconds; at 0.2 the good third answer has not
    // arrived yet.
    w.Open(0.2);
    Messages& board = *w.app.Find<Messages>(true);
    EXPECT_TRUE(profiletest::Cards<Message_Card>(board.Content_Messages.get()).empty());
    EXPECT_FALSE(board.NotifyIcon->activeSelf());
    w.app.Advance(5);
    EXPECT_EQ(w.app.http().Count("/prod/message"), 3) << "sent again until it succeeds";
    EXPECT_EQ(profiletest::Cards<Message_Card>(board.Content_Messages.get()).size(), 3u);
}

TEST(MessageBoard, AnUnreadableAnswerLeavesTheBoardAsItWas) {
    CapturingLog log;
    Board b("<html>erro</html>");
    EXPECT_TRUE(b.Cards().empty());
    EXPECT_FALSE(b.BadgeShown());
    EXPECT_TRUE(log.Contains("Messages: the answer is unreadable"));
    b.app.Advance(2);
    // The two bounds belong together: at least one retry within these 2.5 seconds, but no more
    // than four requests in all, so there has to be a pause between them.
    EXPECT_GE(b.app.http().Count("/prod/message"), 2) << "an unreadable answer is asked again";
    EXPECT_LE(b.app.http().Count("/prod/message"), 4) << "paced, not a hot loop";
    EXPECT_TRUE(b.Cards().empty());
    EXPECT_FALSE(b.BadgeShown());
}

TEST(MessageBoard, OpeningANoticeShowsItOnItsPageAndMarksItReadOnce) {
    CapturingLog log;
    // m2 and m3 are already read, so m1 alone makes the badge show 1. The third mark belongs to a
    // notice no longer on the board.
    Board b(kThree, R"([{"messageID":"m2","messageStatus":"Read"},{"messageID":"m3","messageStatus":"Read"},{"messageID":"velho","messageStatus":"Read"}])");
    ASSERT_EQ(b.BadgeText(), "1");
    ASSERT_TRUE(b.app.Click(b.Cards()[0]->button));
    b.app.RunFrames(2);

    EXPECT_TRUE(b.pages().Page_MessagesInbox->Shown());
    EXPECT_THAT(b.Stack(), ElementsAre(b.pages().Page_Messages));
    Messages& board = b.board();
    EXPECT_EQ(board.body->Text(), "Texto de m1");
    EXPECT_EQ(board.sender->Text(), "Coordenação");
    EXPECT_EQ(board.date->Text(), "07/05");
    EXPECT_EQ(board.title->Text(), "Reunião");
    // The mark of the notice that is gone is kept as well: 3 saved and 1 new make 4.
    EXPECT_EQ(b.SavedMarks().size(), 4u) << "one mark added to the three saved";
    EXPECT_FALSE(b.BadgeShown());

    // Opens the same notice a second time by calling the page directly. It finds the mark already
    // there and logs that instead of adding a fifth.
    board.OpenMessage("Coordenação", "Texto de m1", "07/05", "m1");
    EXPECT_TRUE(log.Contains("Mensagem ja lida!"));
    const auto marks = b.SavedMarks();
    ASSERT_EQ(marks.size(), 4u);
    // New marks go to the end, so the one for m1 is at index 3, after the three saved ones.
    EXPECT_EQ(marks[3]->messageID, "m1");
    EXPECT_EQ(marks[3]->messageStatus, "Read");
}

TEST(MessageBoard, ReadMarksSurviveARestartOfTheMainScene) {
    Board b(kThree);
    ASSERT_TRUE(b.app.Click(b.Cards()[1]->button));
    b.app.RunFrames(2);
    // The app and its save file live on while the scene and its cards are made anew, so what is
    // shown next can come only from the saved marks.
    b.Open(0.5);  // the main scene again, as after a restart
    b.ShowBoard();

    const auto cards = b.Cards();
    ASSERT_EQ(cards.size(), 3u);
    // Three notices less the one opened before, m2.
    EXPECT_EQ(b.BadgeText(), "2");
    EXPECT_EQ(cards[1]->messageStatus, "Read");
    EXPECT_EQ(cards[1]->iconReadOrNot->Picture(), cards[1]->iconRead);
    EXPECT_EQ(cards[0]->iconReadOrNot->Picture(), cards[0]->iconNotRead);
}

TEST(MessageBoard, ReadMarksThatCannotBeSavedStillCountUntilTheAppCloses) {
    CapturingLog log;
    Board b(kThree);
    // Writes fail only from here on, after the board has loaded as usual.
    b.app.saveFile().failWrites = true;
    ASSERT_TRUE(b.app.Click(b.Cards()[0]->button));
    b.app.RunFrames(2);
    // The page counts from the marks it holds in memory, so the opened notice is taken off
    // although nothing was written: 3 - 1 = 2.
    EXPECT_EQ(b.BadgeText(), "2");
    // This board started without saved marks and the write failed, so there is still no file, and
    // the next start would count all three as unread.
    EXPECT_FALSE(b.app.saveFile().Exists("MessagesCache"));
    EXPECT_TRUE(log.Contains("read marks could not be saved"));
}

}  // namespace
