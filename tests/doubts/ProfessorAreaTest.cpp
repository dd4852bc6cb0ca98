/*
 * Starts a teacher's doubts area against fake HTTP, web socket and preferences, and checks what
 * the switch, dropdown, cards, badges and chat header then show. A world is built from saved
 * availabilities, a list answer and a stored subject index; the area turns the index into a
 * subject, asks for that subject's doubts and sorts the answer into lists of cards. Later steps
 * feed it new answers, socket pushes or a dropped connection, and then run frames or advance the
 * clock, because requests and their effects need that time to land. The save file, the stored
 * index and the chat's sending flags are shared between area and chat, so many checks read them
 * next to the widgets.
 */
#include "TeacherKit.h"
#include "support/CapturingLog.h"

using namespace teacherkit;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

const char* kAccepted = "Teacher Accepted";
const char* kWaiting = "Waiting Teacher";

// A fresh world is built per case, so the stored index is read by a real start. Index 5 with two
// subjects falls back to 0, which selects Matemática and its Unavailable state; -2 with one
// subject also becomes 0, but that subject is Available.
TEST(ProfessorAreaDuty, TheDropdownAppearsForTwoSubjectsAndABadIndexIsReset) {
    struct Case {
        const char* name;
        List<Getdata_db::FastDoubtTeacherStatus> duties;
        int storedIndex;
        bool dropdown;
        int index;
        bool on;
        std::string subject;
    };
    const Case cases[] = {
        {"one subject", Duties({{"Ciências", "Available"}}), 0, false, 0, true, "Ciências"},
        {"two subjects", Duties({{"Matemática", "Unavailable"}, {"Ciências", "Available"}}), 1, true, 1, true, "Ciências"},
        {"index beyond", Duties({{"Matemática", "Unavailable"}, {"Ciências", "Available"}}), 5, true, 0, false, "Matemática"},
        {"negative index", Duties({{"Matemática", "Available"}}), -2, false, 0, true, "Matemática"},
    };
    for (const Case& c : cases) {
        TeacherWorld w(c.duties, "[]", c.storedIndex);
        EXPECT_EQ(w.area().DropDown_ChangeSubjects->activeSelf(), c.dropdown) << c.name;
        // The corrected index has to be written back to the preferences, not just used in memory,
        // or the bad value would return at the next start.
        EXPECT_EQ(w.app.prefs().GetInt("Current_SubjectID_FastDoubts"), c.index) << c.name;
        EXPECT_EQ(w.area().available, c.on) << c.name;
        EXPECT_EQ(w.area().toggle_Label->Text(), c.on ? ProfessorArea::kOnline : ProfessorArea::kOffline) << c.name;
        // One start makes exactly one list request. This is an ASSERT because the next line
        // dereferences the last request.
        ASSERT_EQ(w.app.http().Count("/prod/fastdoubt/subject"), 1) << c.name;
        EXPECT_EQ(w.app.http().Last("/prod/fastdoubt/subject")->Query("subjectid"), c.subject) << c.name;
    }
    TeacherWorld two(Duties({{"Matemática", "Unavailable"}, {"Ciências", "Available"}}));
    // Options keep the order of the saved list, so an option's position can serve directly as the
    // stored subject index.
    EXPECT_THAT(two.area().SubjectDropdown()->Options(), ElementsAre("Matemática", "Ciências"));
    // The query value goes out encoded.
    EXPECT_NE(two.app.http().Last("/prod/fastdoubt/subject")->url.find("subjectid=Matem%C3%A1tica"), std::string::npos);

    // Choosing the other subject reads its list with a rebuild, and the switch follows it.
    two.area().SubjectDropdown()->SetValue(1);
    // The frames let the request for the new subject go out and the switch be redrawn before
    // either is checked.
    two.app.RunFrames(3);
    EXPECT_EQ(two.app.http().Last("/prod/fastdoubt/subject")->Query("subjectid"), "Ciências");
    // Matemática, selected at the start, is Unavailable, so a switch left on the former subject
    // would still read false here.
    EXPECT_TRUE(two.area().available);
}

// Having no saved file differs from having saved an empty list, which the next test covers: here
// even the chat's sending flag must be left as it was.
TEST(ProfessorAreaDuty, WithoutSavedAvailabilityNothingIsAskedAndTheSwitchDoesNothing) {
    // The extra parentheses are needed: without them C++ would read the line as the declaration of
    // a function named w.
    TeacherWorld w((List<Getdata_db::FastDoubtTeacherStatus>()));
    EXPECT_EQ(w.app.http().Count("/prod/fastdoubt/subject"), 0);
    // The value is recorded first since the rule is that the call changes nothing, whichever state
    // sending was in.
    const bool before = w.chat().canSendMessage;
    w.area().Call_Coroutine_Doubts(false, true, "");
    w.app.RunFrames(2);
    EXPECT_EQ(w.chat().canSendMessage, before);
    // Calls the switch's handler directly. With no subject there is no id to put in a status
    // message, so nothing may be sent.
    w.area().EnableDisable_QuestionsList();
    w.app.RunFrames(1);
    EXPECT_THAT(w.SentOf("teacher_status"), IsEmpty());
    // The refused switch must not create the file either, or the next start would find a saved
    // list.
    EXPECT_FALSE(w.app.saveFile().Exists("FastDoubtTeacherStatus"));
}

// A teacher whose subjects have not come yet (an empty saved list) when the connection reopens.
TEST(ProfessorAreaDuty, WithNoSubjectYetSendingStaysOpenAndTheAskedChatUpdateWaitsForTheSubject) {
    TeacherWorld w(Duties({}));
    w.OpenChat("x");
    // Holding the next connection keeps the socket down after the drop, so the reopening happens
    // at a chosen moment, on Release.
    w.app.webSockets().HoldNext(1);
    w.ws().Drop();
    w.app.RunFrames(3);
    w.ws().Release();
    w.app.RunFrames(3);
    // The list request carries a subject id, so without a subject none goes out even though the
    // reopening wants fresh lists.
    EXPECT_EQ(w.app.http().Count("/prod/fastdoubt/subject"), 0);
    EXPECT_TRUE(w.chat().canSendMessage) << "no list on its way holds sending back";
    w.chat().if_SendMessage->SetText("Olá");
    w.chat().SendMessage(w.chat().if_SendMessage);
    w.app.RunFrames(1);
    // The text gets its bubble at once, before any list answer. It is the one counted again
    // further down.
    ASSERT_EQ(w.chat().Bubbles().size(), 1u);

    // The subject arrives (the dashboard re-read saves it and starts the area again): the first
    // list also brings the open chat in step, as the reopening asked.
    SaveList(w.app.saveFile(), "FastDoubtTeacherStatus", Duties({{"Ciências", "Available"}}));
    // The answer must be in place before the area starts again, because that start sends the
    // request.
    w.Answers(Answer({TDoubt("x", kAccepted, 5, FromStudent("x", 2))}));
    w.area().Load_OnStart();
    w.app.RunFrames(3);
    // Three bubbles: the text sent above plus the two student messages in the answer. Two would
    // mean the sent text was lost, one that the open chat was not updated.
    EXPECT_EQ(w.chat().Bubbles().size(), 3u);
    EXPECT_TRUE(w.chat().canSendMessage);
}

// The page must settle without an answer: no subject means no request, so nothing would arrive
// later to hide the loading label.
TEST(ProfessorAreaSeeAll, WithNoSubjectThePageStopsLoadingAndShowsItHasNoHistory) {
    TeacherWorld w(Duties({}));
    w.area().Open_Fastdoubt_SeeAll_Historic();
    w.app.RunFrames(2);
    EXPECT_FALSE(w.area().label_HistoricSeeAll_Loading->isVisible());
    EXPECT_THAT(Texts(w.area().Content_Fastdoubts_HistoricSeeAll.get()), ElementsAre(ProfessorArea::kNoHistoric));
    // Zero requests shows that the placeholder comes from the missing subject and not from an
    // empty answer.
    EXPECT_EQ(w.app.http().Count("/prod/fastdoubt/subject/all/historic"), 0);
}

// Three uses of the switch in a row: on, off, and a third while the connection is down. Each step
// relies on the state that the one before it left in the save file.
TEST(ProfessorAreaDuty, TheSwitchSendsItsStateAndSavesItForTheCurrentSubjectOnly) {
    // The stored index 1 makes Ciências current. Both subjects start Unavailable, so a change
    // written to the wrong entry would show.
    TeacherWorld w(Duties({{"Matemática", "Unavailable"}, {"Ciências", "Unavailable"}}), "[]", 1);
    w.area().bnt_ToggleEnableDisableAnswers->click();
    w.app.RunFrames(1);
    // The whole text is compared, which fixes the order of the keys and the spelling of the values
    // as well as their content.
    EXPECT_THAT(w.SentOf("teacher_status"),
                ElementsAre(R"({"action":"onMessage","type":"teacher_status","userid":"u-ricardo","teacher_status":"Available","teacher_subjectid":"Ciências"})"));
    EXPECT_TRUE(w.area().available);
    EXPECT_EQ(w.area().toggle_Label->Text(), ProfessorArea::kOnline);
    List<Getdata_db::FastDoubtTeacherStatus> saved;
    // The list is read back from the save file, so this checks what a later start would find and
    // not the area's own copy.
    ASSERT_TRUE(LoadList(w.app.saveFile(), "FastDoubtTeacherStatus", saved));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0]->status, "Unavailable");
    EXPECT_EQ(saved[1]->status, "Available");

    // The second use goes through the handler instead of the button and must flip the state back.
    w.area().EnableDisable_QuestionsList();
    w.app.RunFrames(1);
    EXPECT_EQ(TypeOf(w.SentOf("teacher_status").back()), "teacher_status");
    EXPECT_NE(w.SentOf("teacher_status").back().find(R"("teacher_status":"Unavailable")"), std::string::npos);
    EXPECT_EQ(w.area().toggle_Label->Text(), ProfessorArea::kOffline);

    // While the connection is down the message cannot go out: the switch stays, nothing is saved.
    w.app.webSockets().HoldNext(1);
    // With the next connection held, the drop leaves no socket to send on until the test ends.
    w.ws().Drop();
    w.app.RunFrames(2);
    // Counted after the drop, so just a message sent by the following call could change the
    // number.
    const size_t sent = w.SentOf("teacher_status").size();
    w.area().EnableDisable_QuestionsList();
    w.app.RunFrames(1);
    EXPECT_EQ(w.SentOf("teacher_status").size(), sent);
    // The second use left the switch off. Had the third taken effect, it would now be on.
    EXPECT_FALSE(w.area().available);
    ASSERT_TRUE(LoadList(w.app.saveFile(), "FastDoubtTeacherStatus", saved));
    EXPECT_EQ(saved[1]->status, "Unavailable");
}

// The number given to each doubt is its time and decides the order: f at 7 comes before b at 5.
// Completed and Canceled share the historic list, while Archived appears in none of the three
// although its time, 20, is the latest.
TEST(ProfessorAreaLists, EachStatusGoesToItsListNewestFirstAndEmptyListsShowAPlaceholder) {
    TeacherWorld w(Duties({{"Ciências", "Available"}}),
                   Answer({TDoubt("a", "Completed", 3, FromStudent("a", 1)),
                           TDoubt("b", kWaiting, 5, FromStudent("b", 1)),
                           TDoubt("c", kAccepted, 9, FromStudent("c", 1), "Bruno Lima"),
                           TDoubt("d", "Archived", 20, FromStudent("d", 1)),
                           TDoubt("e", "Canceled", 3, FromStudent("e", 1)),
                           TDoubt("f", kWaiting, 7, FromStudent("f", 1))}));
    ProfessorArea& a = w.area();
    EXPECT_THAT(Ids(a.Content_Fastdoubts_TeacherAccepted.get()), ElementsAre("c"));
    EXPECT_THAT(Ids(a.Content_Fastdoubts_WaitingTeacher.get()), ElementsAre("f", "b"));
    // a and e both have time 3, so the sort has to be stable to leave them as the answer had them.
    EXPECT_THAT(Ids(a.Content_Fastdoubts_HistoricCompleted.get()), ElementsAre("a", "e")) << "equal times keep order";
    auto accepted = StudentArea::Cards(a.Content_Fastdoubts_TeacherAccepted.get());
    EXPECT_EQ(accepted[0]->txtUserID->Text(), "Bruno Lima");
    EXPECT_TRUE(accepted[0]->isLast);
    auto historic = StudentArea::Cards(a.Content_Fastdoubts_HistoricCompleted.get());
    EXPECT_TRUE(historic[0]->isHistoric);
    // The last-card mark goes by position within each list: the sole accepted card has it, the
    // first of two historic cards does not.
    EXPECT_FALSE(historic[0]->isLast);
    EXPECT_EQ(a.list_WaitingTeacher.size(), 2u);
    // The list adapters read the same lists through their interface.
    TeacherDoubtListSource* source = w.app.Find<TeacherDoubtListSource>(true);
    // The cast matters: with several base classes the interface part may sit at another address
    // than the object, so the raw pointers could not be compared.
    ASSERT_EQ(source, static_cast<TeacherDoubtListSource*>(&a));
    // Comparing addresses proves that the adapters see the area's own list and not a copy that
    // could fall behind.
    EXPECT_EQ(source->TeacherDoubtLists().list_WaitingTeacher, &a.list_WaitingTeacher);

    TeacherWorld empty(Duties({{"Ciências", "Available"}}));
    EXPECT_THAT(Texts(empty.area().Content_Fastdoubts_WaitingTeacher.get()), ElementsAre(ProfessorArea::kNoWaiting));
    EXPECT_THAT(Texts(empty.area().Content_Fastdoubts_TeacherAccepted.get()), ElementsAre(ProfessorArea::kNoAccepted));
    EXPECT_THAT(Texts(empty.area().Content_Fastdoubts_HistoricCompleted.get()), ElementsAre(ProfessorArea::kNoHistoric));
}

// Two numbers are kept apart. A card shows its doubt's unread messages, capped at 99+, while the
// page badge counts doubts: 100 messages in one doubt read 99+ on the card and 1 on the page.
TEST(ProfessorAreaLists, UnreadCountsTheStudentsMessagesOnLiveDoubtsAndTheBadgeCountsDoubts) {
    struct Case {
        const char* name;
        QJsonArray messages;
        const char* status;
        int badge;
        const char* text;
    };
    // 99 and 100 sit on either side of the cap. The last two cases have messages that must not
    // count: the teacher's own, and those of a finished doubt.
    const Case cases[] = {
        {"99", FromStudent("x", 99), kAccepted, 1, "99"},
        {"100", FromStudent("x", 100), kWaiting, 1, "99+"},
        {"own", FromStudent("x", 5, "u-ricardo"), kAccepted, 0, ""},
        {"historic", FromStudent("x", 5), "Completed", 0, ""},
    };
    for (const Case& c : cases) {
        TeacherWorld w(Duties({{"Ciências", "Available"}}), Answer({TDoubt("x", c.status, 5, c.messages)}));
        EXPECT_EQ(w.area().messagesBadge, c.badge) << c.name;
        EXPECT_EQ(w.area().badge_Chat_Page->activeSelf(), c.badge > 0) << c.name;
        EXPECT_EQ(w.area().badge_fastdoubtToggle->activeSelf(), c.badge > 0) << c.name;
        // The remaining checks need a card in one of the two live lists with a visible count,
        // which the zero cases do not offer.
        if (c.badge == 0) continue;
        // The status is wrapped in a string because comparing two character pointers with == would
        // compare addresses, not text.
        Object* parent = std::string(c.status) == kAccepted ? w.area().Content_Fastdoubts_TeacherAccepted.get()
                                                            : w.area().Content_Fastdoubts_WaitingTeacher.get();
        EXPECT_EQ(StudentArea::Cards(parent)[0]->txt_Badge_Notify->Text(), c.text) << c.name;
        EXPECT_EQ(w.area().badge_Chat_Page_Text->Text(), "1") << c.name;
    }
    TeacherWorld two(Duties({{"Ciências", "Available"}}),
                     Answer({TDoubt("x", kAccepted, 5, FromStudent("x", 3)), TDoubt("y", kWaiting, 4, FromStudent("y", 2))}));
    // Five unread messages spread over an accepted and a waiting doubt still make two, so both
    // lists add to one sum.
    EXPECT_EQ(two.area().messagesBadge, 2);
    EXPECT_EQ(two.area().badge_fastdoubtToggle_Text->Text(), "2");
}

// A picture's message carries no text worth showing, so a fixed word stands in for it, while text
// that looks like markup must reach the label escaped.
TEST(ProfessorAreaLists, PictureMessagesReadImagemAndTextsAreShownAsTyped) {
    QJsonObject picture = Msg("x", "p1", "u-ana", "data");
    picture["filetype"] = "image";
    picture["fileurl"] = "https://escola.test/media/upload/chat-1.jpg";
    TeacherWorld w(Duties({{"Ciências", "Available"}}),
                   Answer({TDoubt("x", kAccepted, 5, {picture}), TDoubt("y", kWaiting, 4, {Msg("y", "t", "u-ana", "<b>a</b>")})}));
    auto accepted = StudentArea::Cards(w.area().Content_Fastdoubts_TeacherAccepted.get());
    EXPECT_EQ(accepted[0]->txtLastQuestion->Text(), "Imagem");
    EXPECT_EQ(accepted[0]->filetype, "image");
    // The word is written into the cached message too, so whatever reads the cache later sees the
    // same text as the card.
    EXPECT_EQ(w.area().CachedDoubt("x")->messages[0]->message, "Imagem");
    auto waiting = StudentArea::Cards(w.area().Content_Fastdoubts_WaitingTeacher.get());
    // The label holds the escaped form, so the student's tags appear as characters and are not
    // applied as formatting.
    EXPECT_EQ(waiting[0]->txtLastQuestion->Text(), "&lt;b&gt;a&lt;/b&gt;");
}

// Refilling reuses the card objects by position, so a card can end up holding another doubt. Each
// field must then be overwritten, or something of the former doubt stays on it.
TEST(ProfessorAreaRefill, CardsFollowTheDoubtsByPositionAndTheOpenDoubtCountsNothing) {
    TeacherWorld w(Duties({{"Ciências", "Available"}}),
                   Answer({TDoubt("x", kAccepted, 5, FromStudent("x", 3)), TDoubt("y", kAccepted, 4, {}, "Bruno Lima"),
                           TDoubt("h", "Completed", 1, {}, "Carla Dias")}));
    Object* accepted = w.area().Content_Fastdoubts_TeacherAccepted.get();
    // The card pointers are kept to tell a refill from a rebuild after the next answer.
    auto before = StudentArea::Cards(accepted);
    // A new message moves y to the top: the first card now shows y, without x's badge.
    w.Reload(false, false,
             Answer({TDoubt("x", kAccepted, 5, FromStudent("x", 3)), TDoubt("y", kAccepted, 9, FromStudent("y", 1, "u-ricardo"), "Bruno Lima"),
                     TDoubt("h", "Completed", 1, {}, "Davi Reis", " ")}));
    auto cards = StudentArea::Cards(accepted);
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0], before[0]) << "refilled in place, not rebuilt";
    EXPECT_THAT(Ids(accepted), ElementsAre("y", "x"));
    // This card showed x with three unread messages before. Its new doubt y has one message,
    // written by the teacher, so the badge must be switched off.
    EXPECT_FALSE(cards[0]->Badge_Notify->activeSelf());
    EXPECT_EQ(cards[0]->txtUserID->Text(), "Bruno Lima");
    EXPECT_TRUE(cards[1]->Badge_Notify->activeSelf());
    // x alone counts: y's single message is the teacher's own, and h is finished.
    EXPECT_EQ(w.area().messagesBadge, 1);
    // The historic card takes the new doubt's student.
    auto historic = StudentArea::Cards(w.area().Content_Fastdoubts_HistoricCompleted.get());
    EXPECT_EQ(historic[0]->txtUserID->Text(), "Davi Reis");

    // The doubt open in the chat counts nothing.
    w.OpenChat("x");
    // The same answer is read again, so the open chat is all that differs: x was the one doubt
    // counted, and the badge falls from 1 to 0.
    w.Reload(false);
    EXPECT_EQ(w.area().messagesBadge, 0);
    EXPECT_FALSE(w.area().badge_Chat_Page->activeSelf());
}

// The lists change size in both directions: waiting goes from one card to two and then to none,
// accepted from a placeholder to one card.
TEST(ProfessorAreaRefill, MoreOrFewerDoubtsThanCardsAddOrRemoveCards) {
    TeacherWorld w(Duties({{"Ciências", "Available"}}), Answer({TDoubt("x", kWaiting, 5, FromStudent("x", 1))}));
    Object* waiting = w.area().Content_Fastdoubts_WaitingTeacher.get();
    Object* accepted = w.area().Content_Fastdoubts_TeacherAccepted.get();
    EXPECT_THAT(Texts(accepted), ElementsAre(ProfessorArea::kNoAccepted));
    w.Reload(false, false,
             Answer({TDoubt("x", kAccepted, 5, FromStudent("x", 1)), TDoubt("y", kWaiting, 4, FromStudent("y", 1)),
                     TDoubt("z", kWaiting, 3, FromStudent("z", 1))}));
    EXPECT_THAT(Ids(accepted), ElementsAre("x")) << "the placeholder gave way to a card";
    EXPECT_THAT(Ids(waiting), ElementsAre("y", "z"));
    // A card added during a refill has to get its button just like one from the first build, or it
    // could not be opened.
    for (FastDoubts_Card* c : StudentArea::Cards(waiting)) EXPECT_NE(c->bnt_Card, nullptr) << "tappable";
    w.Reload(false, false, Answer({TDoubt("x", kAccepted, 5, FromStudent("x", 1))}));
    // Removing the last card must bring the placeholder back, otherwise the list would stay blank.
    EXPECT_THAT(Texts(waiting), ElementsAre(ProfessorArea::kNoWaiting));
    EXPECT_THAT(Ids(accepted), ElementsAre("x"));
}

// On the page the teacher is looking at, a rebuild and a refill that adds a card leave every
// card shown and laid out in order, and the badge counts the doubts with unread messages.
TEST(ProfessorAreaRefill, OnTheShownPageCardsAreShownInOrderAndTheBadgeIsRight) {
    TeacherWorld w(Duties({{"Ciências", "Available"}}));
    // The page must really be shown, because Qt reports a widget as visible only when its
    // ancestors are visible too.
    w.sc().NavigateToPage(w.sc().actives_Pages.Page_Doubts_Teacher_Classes);
    w.Reload(true, false,
             Answer({TDoubt("x", kWaiting, 5, FromStudent("x", 2)), TDoubt("y", kWaiting, 4, FromStudent("y", 1))}));
    Object* waiting = w.area().Content_Fastdoubts_WaitingTeacher.get();
    // Each card must be visible and start strictly lower than the one before. The start value -1
    // lets a first card at 0 pass, while two cards stacked at the same height fail.
    const auto laidOut = [&] {
        int below = -1;
        for (FastDoubts_Card* c : StudentArea::Cards(waiting)) {
            QWidget* card = c->gameObject()->widget();
            if (!card->isVisible() || card->geometry().top() <= below) return false;
            below = card->geometry().top();
        }
        return true;
    };
    ASSERT_TRUE(waiting->widget()->isVisible());
    EXPECT_THAT(Ids(waiting), ElementsAre("x", "y"));
    EXPECT_TRUE(laidOut());
    EXPECT_EQ(w.area().messagesBadge, 2);

    // z at time 6 enters at the top, so the two existing cards take over z and x, and a third is
    // added for y.
    w.Reload(false, false,
             Answer({TDoubt("z", kWaiting, 6, {}), TDoubt("x", kWaiting, 5, FromStudent("x", 2)),
                     TDoubt("y", kWaiting, 4, FromStudent("y", 1))}));
    EXPECT_THAT(Ids(waiting), ElementsAre("z", "x", "y"));
    EXPECT_TRUE(waiting->widget()->isVisible());
    EXPECT_TRUE(laidOut());
    // z has no messages, so a third doubt leaves the count at two.
    EXPECT_EQ(w.area().messagesBadge, 2);
    EXPECT_TRUE(w.area().badge_fastdoubtToggle->activeSelf());
    EXPECT_EQ(w.area().badge_fastdoubtToggle_Text->Text(), "2");
    const std::vector<FastDoubts_Card*> cards = StudentArea::Cards(waiting);
    // This card held x and its badge before the refill, so the badge has to be cleared and not
    // merely left alone.
    EXPECT_FALSE(cards[0]->Badge_Notify->activeSelf()) << "no messages, no badge";
    EXPECT_TRUE(cards[1]->Badge_Notify->activeSelf());
}

TEST(ProfessorAreaRequests, StaleAnswersAndAnswersDuringAnUploadAreDropped) {
    TeacherWorld w(Duties({{"Matemática", "Available"}, {"Ciências", "Available"}}),
                   Answer({TDoubt("m", kWaiting, 5, FromStudent("m", 1))}));
    // An answer for Matemática arrives after the teacher chose Ciências.
    w.app.http().OnGet("/prod/fastdoubt/subject").WithQuery({{"subjectid", "Matemática"}, {"userid", "u-ricardo"}})
        .Reply(FakeHttp::Ok(Answer({TDoubt("old", kWaiting, 5, {})})).After(2));
    // This answer has no delay, so it overtakes the one for Matemática, which takes two seconds.
    w.app.http().OnGet("/prod/fastdoubt/subject").WithQuery({{"subjectid", "Ciências"}, {"userid", "u-ricardo"}})
        .Reply(FakeHttp::Ok(Answer({TDoubt("new", kWaiting, 5, {})})));
    // Starts the slow request for Matemática. The subject must change before any time passes, so
    // that its answer comes back to another subject.
    w.area().Call_Coroutine_Doubts(false, true, "");
    w.area().SubjectDropdown()->SetValue(1);
    // Three seconds go past the two-second delay, so the old answer has really arrived and been
    // turned away when the list is checked.
    w.app.Advance(3);
    EXPECT_THAT(Ids(w.area().Content_Fastdoubts_WaitingTeacher.get()), ElementsAre("new"));

    // During an upload the answer is dropped and sending stays blocked.
    w.chat().Update_ChatDataAndLists = false;
    w.Reload(true, false, Answer({TDoubt("during", kWaiting, 5, {})}));
    EXPECT_THAT(Ids(w.area().Content_Fastdoubts_WaitingTeacher.get()), ElementsAre("new"));
    // The dropped answer must not reopen sending, because the chat has not been brought up to date
    // with it.
    EXPECT_FALSE(w.chat().canSendMessage);
    // The flag has to be raised again here, or the answers below would be dropped for this reason
    // and prove nothing about failures.
    w.chat().Update_ChatDataAndLists = true;

    // A failure is retried; an unreadable answer keeps the cache and unblocks sending.
    w.app.http().OnGet("/prod/fastdoubt/subject").WithQuery({{"subjectid", "Ciências"}, {"userid", "u-ricardo"}})
        .Reply(FakeHttp::Status(503)).Reply(FakeHttp::Ok("{não é json"));
    CapturingLog log;
    w.area().Call_Coroutine_Doubts(false, true, "");
    // Long enough for the 503 to be followed by a second try, which gets text that does not parse.
    w.app.Advance(3);
    // Still showing new means that the unreadable answer neither emptied the list nor replaced it.
    EXPECT_THAT(Ids(w.area().Content_Fastdoubts_WaitingTeacher.get()), ElementsAre("new"));
    // Sending must open again after a bad answer too, or one broken reply would leave the teacher
    // unable to write.
    EXPECT_TRUE(w.chat().canSendMessage);
    EXPECT_TRUE(log.Contains("unreadable"));
    EXPECT_FALSE(log.Contains("Ana Souza")) << "the log keeps no user records";
}

// The status decides which controls are offered: waiting has the answer button, accepted has the
// status buttons, and finished doubts have neither and a closed input. A doubt without a student
// changes the name only when canceled; when accepted, both texts stay.
TEST(ProfessorAreaHeader, TheOpenChatFollowsItsDoubtsStatus) {
    struct Case {
        const char* status;
        bool student;
        const char* name;
        const char* title;
        bool statusButtons, answer, input;
    };
    const Case cases[] = {
        {kWaiting, true, "Ana Souza", "Plantão de Ciências", false, true, true},
        {kAccepted, true, "Ana Souza", "Plantão de Ciências", true, false, true},
        {"Completed", true, "Ana Souza", "Atendimento finalizado", false, false, false},
        {"Canceled", true, "Ana Souza", "Atendimento cancelado", false, false, false},
        {"Canceled", false, "Atendimento cancelado", "Atendimento cancelado", false, false, false},
        {kAccepted, false, "antes", "antes", true, false, true},
    };
    for (const Case& c : cases) {
        TeacherWorld w(Duties({{"Ciências", "Available"}}),
                       Answer({TDoubt("x", c.status, 5, {}, c.student ? "Ana Souza" : nullptr)}));
        w.OpenChat("x");
        // Known texts are planted before the reload, so a label that was left alone can be told
        // from one that was rewritten.
        w.chat().nameTeacher->SetText("antes");
        w.chat().SetSubjectText("antes");
        // The header is not set by opening the chat here: the list answer finds the open doubt by
        // its id and applies its status.
        w.Reload(false);
        const std::string label = std::string(c.status) + (c.student ? "" : " sem aluno");
        EXPECT_EQ(w.chat().nameTeacher->Text(), c.name) << label;
        EXPECT_EQ(w.chat().titleSubject->Text(), c.title) << label;
        // Asking relative to the parent gives the button's own state, even when the page around it
        // is not on screen.
        EXPECT_EQ(w.chat().bnt_Send_FastdoubtStatus->isVisibleTo(w.chat().bnt_Send_FastdoubtStatus->parentWidget()),
                  c.statusButtons) << label;
        EXPECT_EQ(w.chat().bnt_TeacherAnswerStudent->isVisibleTo(w.chat().bnt_TeacherAnswerStudent->parentWidget()),
                  c.answer) << label;
        EXPECT_EQ(w.chat().if_SendMessage->IsInteractable(), c.input) << label;
    }
}

// Unlike the lists on the doubts page, this one is not sorted by time: a at 1 stays before b at 7.
// The waiting doubt in the same answer is left out.
TEST(ProfessorAreaSeeAll, KeepsTheAnswersOrderAndReturnsToTheDoubtsPage) {
    TeacherWorld w(Duties({{"Ciências", "Available"}}));
    w.app.http().OnGet("/prod/fastdoubt/subject/all/historic")
        .Reply(FakeHttp::Ok(Answer({TDoubt("a", "Completed", 1, FromStudent("a", 1)), TDoubt("w", kWaiting, 9, {}),
                                    TDoubt("b", "Canceled", 7, FromStudent("b", 2))})));
    w.area().Open_Fastdoubt_SeeAll_Historic();
    w.app.RunFrames(3);
    EXPECT_TRUE(w.sc().actives_Pages.Page_Fastdoubt_Historic_SeeAll->Shown());
    // The doubts page must be the latest entry in the back history, since that is where the back
    // button leads.
    EXPECT_EQ(w.app.Find<GoBack>(true)->BackToPage.back(), w.sc().actives_Pages.Page_Doubts_Teacher_Classes);
    Object* list = w.area().Content_Fastdoubts_HistoricSeeAll.get();
    EXPECT_THAT(Ids(list), ElementsAre("a", "b"));
    for (FastDoubts_Card* c : StudentArea::Cards(list)) {
        EXPECT_TRUE(c->isHistoric_SeeAll);
        // Both doubts hold student messages, yet history shows no unread badge.
        EXPECT_FALSE(c->Badge_Notify->activeSelf());
    }
    EXPECT_FALSE(w.area().label_HistoricSeeAll_Loading->isVisibleTo(w.area().label_HistoricSeeAll_Loading->parentWidget()));

    // Opening the page again reuses the same container, so the two cards from the first visit must
    // go before the placeholder appears.
    w.app.http().OnGet("/prod/fastdoubt/subject/all/historic").Reply(FakeHttp::Ok("[]"));
    w.area().Open_Fastdoubt_SeeAll_Historic();
    w.app.RunFrames(3);
    EXPECT_THAT(Texts(list), ElementsAre(ProfessorArea::kNoHistoric));
}

}  // namespace

namespace {

// One world goes through the kinds of push in turn. They reach the cache first, and the cards and
// badge follow from it without a new list request.
TEST(ProfessorAreaChat, PushedMessagesReadMarksAndTypingReachTheTeachersCardsAndBadge) {
    TeacherWorld w(Duties({{"Ciências", "Available"}}),
                   Answer({TDoubt("x", kAccepted, 5, FromStudent("x", 1, "u-ricardo")), TDoubt("y", kWaiting, 4, {})}));
    EXPECT_EQ(w.area().messagesBadge, 0);
    // A text of the student for a doubt that is not open: cached, counted, and the tab shows it.
    ASSERT_TRUE(w.ws().Push(ChatPush("x", "s1", "u-ana", "Professor?")));
    w.app.RunFrames(2);
    // Two messages: the teacher's own from the list answer and the pushed one.
    EXPECT_EQ(w.area().CachedDoubt("x")->messages.size(), 2u);
    EXPECT_EQ(w.area().messagesBadge, 1);
    auto accepted = StudentArea::Cards(w.area().Content_Fastdoubts_TeacherAccepted.get());
    EXPECT_EQ(accepted[0]->txtLastQuestion->Text(), "Professor?");
    EXPECT_TRUE(w.chat().chatBadge->activeSelf());
    // Its repeat (a list answer brought it first) is not cached twice.
    ASSERT_TRUE(w.ws().Push(ChatPush("x", "s1", "u-ana", "Professor?")));
    w.app.RunFrames(2);
    // The repeat carries the same message id, s1, and that id is what keeps it from being added
    // again.
    EXPECT_EQ(w.area().CachedDoubt("x")->messages.size(), 2u);

    // The student read the teacher's text: the cache follows.
    ASSERT_TRUE(w.ws().Push(R"({"type":"alreadyviewed","fastdoubtid":"x","userid":"u-ana"})"));
    w.app.RunFrames(2);
    // Message 0 is the teacher's own text, the one a student's read mark applies to. The mark is
    // stored as the string true, not as a boolean.
    EXPECT_EQ(w.area().CachedDoubt("x")->messages[0]->alreadyviewed, "true");

    // Typing shows on the waiting card.
    ASSERT_TRUE(w.ws().Push(R"({"type":"istyping","fastdoubtid":"y","userid":"u-ana","istyping":"true"})"));
    w.app.RunFrames(2);
    auto waiting = StudentArea::Cards(w.area().Content_Fastdoubts_WaitingTeacher.get());
    // The push names the sender by user id alone, and that id is what the card shows.
    EXPECT_EQ(waiting[0]->txt_TypingMode->Text(), "u-ana está digitando...");

    // The refresh push and a reopen read the lists again; the student's area is never asked.
    const int before = w.app.http().Count("/prod/fastdoubt/subject");
    // This push is a bare word and not JSON like the ones above, so it has to be recognised before
    // any parsing is relied on.
    ASSERT_TRUE(w.ws().Push("refresh_fastdoubt"));
    w.app.RunFrames(3);
    EXPECT_EQ(w.app.http().Count("/prod/fastdoubt/subject"), before + 1);
    w.app.Advance(11);
    w.ws().Drop();
    w.app.RunFrames(4);
    // One request for the refresh push and one for the reopening, counted from the same starting
    // number.
    EXPECT_EQ(w.app.http().Count("/prod/fastdoubt/subject"), before + 2);
    EXPECT_EQ(w.app.http().Count("/prod/fastdoubt/user"), 0);
}

}  // namespace

namespace {

// A new dashboard answer must reach the screen without a restart of the app: the availabilities
// are stored and the area starts again from them.
TEST(ProfessorAreaDashboard, TheDashboardReReadRestartsTheAreaWithTheNewAvailabilities) {
    TeacherWorld w(Duties({{"Ciências", "Unavailable"}}));
    EXPECT_FALSE(w.area().DropDown_ChangeSubjects->activeSelf());
    const int before = w.app.http().Count("/prod/fastdoubt/subject");
    // The answer turns Ciências to Available and adds a second subject, so both the switch and the
    // dropdown have something to change.
    w.app.http().OnGet("/prod/user/dashboard").Reply(FakeHttp::Ok(
        R"({"fastdoubtteacherstatus":[)"
        R"({"userid_subjectid":"u-ricardo_Ciências","subjectid":"Ciências","userid":"u-ricardo","status":"Available"},)"
        R"({"userid_subjectid":"u-ricardo_Matemática","subjectid":"Matemática","userid":"u-ricardo","status":"Unavailable"}]})"));
    w.app.Advance(40);  // the re-read's paced retries reach the new answer
    EXPECT_THAT(w.area().SubjectDropdown()->Options(), ElementsAre("Ciências", "Matemática"));
    EXPECT_TRUE(w.area().DropDown_ChangeSubjects->activeSelf());
    EXPECT_TRUE(w.area().available) << "the switch follows the stored availability";
    // Just an increase is required, since the exact number of requests is not the point here.
    EXPECT_GT(w.app.http().Count("/prod/fastdoubt/subject"), before);
}

}  // namespace
