/*
 * Exercises the doubt lists of teachers and students, from the records held by an owner to the
 * models, the cards and the owner's badge of unread doubts. DoubtWorld::BuildList creates both
 * owners along with the adapter: a fake teacher's area that lends out its lists, and a real
 * StudentArea on an inactive object. A test puts records from MakeDoubt into one of the owner's
 * lists, calls ChangeModelsAndReset with a count and flags, and checks Data. A frame must pass
 * before the cards are read.
 */
#include <gtest/gtest.h>

#include "ListWorld.h"
#include "doubts/FastDoubts_Card.h"
#include "doubts/StudentArea.h"
#include "doubts/ClassicSRIA_Fastdoubts.h"

namespace {

using Getdata_db::FastDoubtMessage;
using Getdata_db::FastDoubtSubjectId;
using Getdata_db::FastDoubtUserId;

// The teacher's area as far as its lists go.
struct FakeProfessorArea : Component, TeacherDoubtListSource {
    Doubts list_WaitingTeacher, list_TeacherAccepted, list_Completed, list_HistoricSeeAll;
    int messagesBadge = 0;
    // Lends pointers to its own members, so the adapters read the lists and write the badge in
    // place, and the pointers last only as long as this component. The order matters: four of the
    // five have the same type, so swapping two would still compile and feed a list from the wrong
    // source.
    Lists TeacherDoubtLists() override {
        return {&list_WaitingTeacher, &list_TeacherAccepted, &list_Completed, &list_HistoricSeeAll, &messagesBadge};
    }
};

// Builds the row the adapters use as their template, with the labels a card needs already
// attached.
Object* FastDoubtRow(Object& parent) {
    Object* row = MakeRow(parent, "FastDoubtsCards", 100);
    auto* card = row->AddComponent<FastDoubts_Card>();
    card->txtUserID = RowLabel(row, "txtUserID");
    card->txtLastQuestion = RowLabel(row, "txtLastQuestion");
    // Starts out as rich text on purpose, so a test can see that binding switches the label to
    // plain text.
    card->txtLastQuestion->SetRich(true);
    card->txt_TypingMode = RowLabel(row, "txt_TypingMode");
    row->AddComponent<ui::ExpandCollapseOnClick>();
    return row;
}

// One message in short form. The defaults describe a plain text message without an attachment
// type, so a test names only the fields it is about.
struct Msg {
    const char* alreadyviewed;  // null: absent
    const char* senderid;
    const char* text = "oi";
    const char* filetype = "";
};

// Doubt is FastDoubtSubjectId for the teacher's lists and FastDoubtUserId for the student's; the
// fields filled here exist in both. No teacherinfo or studentinfo is set, so a test that needs a
// name adds it. The record is shared, so a test that keeps the pointer sees what a list writes
// into it.
template <class Doubt>
Shared<Doubt> MakeDoubt(const std::string& id, const std::vector<Msg>& messages) {
    auto d = std::make_shared<Doubt>();
    d->subjectid_userid_date = id;
    d->date = "2021-05-04-10-00-00";
    d->userid = "student1";
    d->subjectid = "Matemática";
    d->status = "Teacher Accepted";
    for (const Msg& m : messages) {
        auto& r = d->messages.Add();
        r.alreadyviewed = Text(m.alreadyviewed);
        r.senderid = m.senderid;
        r.message = m.text;
        r.filetype = m.filetype;
        // Every message gets a file address ending in its text, even one with an empty filetype,
        // so the address alone does not mark an attachment.
        r.fileurl = std::string("https://files.test/") + m.text;
    }
    return d;
}

// A scene with the teacher's area, an inactive student area (nothing of it runs) and the list.
struct DoubtWorld : ListWorld {
    // Both owners are null until BuildList has run, so a test has to build its list before it
    // fills one of their lists.
    FakeProfessorArea* teacher = nullptr;
    StudentArea* student = nullptr;

    // Creates the owners inside the callback, in the same engine as the adapter. Each call makes a
    // new pair and redirects the two pointers, so a second adapter in one world has to be added by
    // hand.
    template <class Adapter>
    Adapter* BuildList() {
        return Build<Adapter>([this](Adapter& a) {
            Engine& e = a.engine();
            teacher = e.CreateObject("ProfessorArea")->AddComponent<FakeProfessorArea>();
            Object* s = e.CreateObject("StudentArea");
            // Switched off before the component is added, so the area is never part of an active
            // object.
            s->SetActive(false);
            student = s->AddComponent<StudentArea>();
            a.FastDoubtsCards = FastDoubtRow;
        });
    }
    // Sets the current user before any list is built. Messages sent by "me" are the user's own and
    // do not count as unread.
    DoubtWorld() { system.prefs->SetString("UserID", "me"); }
};

// A message counts unless its flag is exactly "true" or the user sent it. In the mix, the first
// and the last message count: the second is viewed and the third is the user's own, which leaves
// 2.
TEST(FastDoubtLists, UnreadMessagesAreTheOthersMessagesNotYetViewed) {
    struct Case {
        const char* name;
        std::vector<Msg> messages;
        int unread;
    };
    const Case cases[] = {
        {"viewed", {{"true", "other"}}, 0},
        {"not viewed", {{"false", "other"}}, 1},
        {"viewed flag absent", {{nullptr, "other"}}, 1},
        {"another spelling of true", {{"True", "other"}}, 1},
        {"the user's own", {{"false", "me"}}, 0},
        {"a mix", {{"false", "other"}, {"true", "other"}, {"false", "me"}, {"", "other"}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DoubtWorld world;
        auto* list = world.BuildList<ClassicSRIA_Fastdoubts_TeacherAccepted>();
        world.teacher->list_TeacherAccepted.push_back(MakeDoubt<FastDoubtSubjectId>("d1", c.messages));
        list->ChangeModelsAndReset(1, false);
        world.Frame();
        ASSERT_EQ(list->Data.size(), 1u);
        EXPECT_EQ(list->Data[0].messagesDontRead, c.unread);
        // The card must carry the same number as the model it was bound from.
        EXPECT_EQ(world.ShownRows().at(0)->GetComponent<FastDoubts_Card>()->messagesDontRead, c.unread);
    }
}

// Two doubts, one with an unread message, rebuilt by each list: only the open lists count it.
template <class Adapter, class Doubt, class Rebuild>
void ExpectBadge(const char* name, bool counts, Rebuild rebuild) {
    SCOPED_TRACE(name);
    DoubtWorld world;
    auto* list = world.BuildList<Adapter>();
    // The first doubt has two unread messages but may raise the badge by one only, since the badge
    // counts doubts and not messages.
    std::vector<Shared<Doubt>> doubts = {MakeDoubt<Doubt>("d1", {{"false", "other"}, {"false", "other"}}),
                                         MakeDoubt<Doubt>("d2", {{"true", "other"}})};
    // The callback fills the owner's list, sets its badge to 3, rebuilds, and returns a reference
    // to that badge. The reference points into the world, which must stay alive until the check.
    int& badge = rebuild(*list, world, doubts);
    EXPECT_EQ(badge, counts ? 3 + 1 : 3);  // the owner's count before, plus one for d1
    EXPECT_EQ(list->Data.size(), 2u);
}

TEST(FastDoubtLists, OnlyTheOpenListsCountDoubtsWithUnreadMessagesInTheBadge) {
    // Makes the rebuild step for a teacher's open list from a pointer to the owner's member. It
    // suits only lists whose ChangeModelsAndReset takes a count and one flag; the history lists
    // take more and have their own lambdas below.
    const auto teacher = [](auto member) {
        // The int& return type has to be spelled out: a lambda returns a copy by default, and
        // ExpectBadge could not bind its reference to that.
        return [member](auto& list, DoubtWorld& w, std::vector<Shared<FastDoubtSubjectId>>& doubts) -> int& {
            w.teacher->*member = doubts;
            w.teacher->messagesBadge = 3;
            list.ChangeModelsAndReset(2, false);
            return w.teacher->messagesBadge;
        };
    };
    ExpectBadge<ClassicSRIA_Fastdoubts_WaitingTeacher, FastDoubtSubjectId>(
        "waiting", true, teacher(&FakeProfessorArea::list_WaitingTeacher));
    ExpectBadge<ClassicSRIA_Fastdoubts_TeacherAccepted, FastDoubtSubjectId>(
        "accepted", true, teacher(&FakeProfessorArea::list_TeacherAccepted));
    // The history lists get the same unread doubt but must leave the 3 as it was.
    ExpectBadge<ClassicSRIA_Fastdoubts_HistoricCompleted, FastDoubtSubjectId>(
        "teacher's history", false, [](auto& list, DoubtWorld& w, auto& doubts) -> int& {
            w.teacher->list_Completed = doubts;
            w.teacher->messagesBadge = 3;
            list.ChangeModelsAndReset(2, true, false);
            return w.teacher->messagesBadge;
        });
    ExpectBadge<ClassicSRIA_Fastdoubts_Historic_SeeAll, FastDoubtSubjectId>(
        "teacher's see-all", false, [](auto& list, DoubtWorld& w, auto& doubts) -> int& {
            w.teacher->list_HistoricSeeAll = doubts;
            w.teacher->messagesBadge = 3;
            list.ChangeModelsAndReset(2, true, true, false);
            return w.teacher->messagesBadge;
        });
    // The student's lists write to the badge of StudentArea, although that object is inactive.
    ExpectBadge<ClassicSRIA_Fastdoubts_Student_Attendance, FastDoubtUserId>(
        "student's open", true, [](auto& list, DoubtWorld& w, auto& doubts) -> int& {
            w.student->list_StudentAttendance = doubts;
            w.student->messagesBadge = 3;
            list.ChangeModelsAndReset(2, false);
            return w.student->messagesBadge;
        });
    ExpectBadge<ClassicSRIA_Fastdoubts_Student_HistoricCompleted, FastDoubtUserId>(
        "student's history", false, [](auto& list, DoubtWorld& w, auto& doubts) -> int& {
            w.student->list_HistoricCompleted = doubts;
            w.student->messagesBadge = 3;
            list.ChangeModelsAndReset(2, true, false);
            return w.student->messagesBadge;
        });
    ExpectBadge<ClassicSRIA_Fastdoubts_Student_HistoricSeeAll, FastDoubtUserId>(
        "student's see-all", false, [](auto& list, DoubtWorld& w, auto& doubts) -> int& {
            w.student->list_HistoricSeeAll = doubts;
            w.student->messagesBadge = 3;
            list.ChangeModelsAndReset(2, true, true, false);
            return w.student->messagesBadge;
        });
}

TEST(FastDoubtLists, AStudentsRowNamesTheTeacherOrWaitsForOne) {
    DoubtWorld world;
    auto* list = world.BuildList<ClassicSRIA_Fastdoubts_Student_Attendance>();
    // Without a teacherinfo the row shows the waiting text and no picture. Both doubts have the
    // same status from MakeDoubt, so it is the teacherinfo, not the status, that separates the two
    // rows.
    auto waiting = MakeDoubt<FastDoubtUserId>("d1", {{"true", "me", "Como resolvo?"}});
    auto answered = MakeDoubt<FastDoubtUserId>("d2", {{"true", "t1", "Veja a foto", "image"}});
    answered->teacherinfo = std::make_shared<Getdata_db::TeacherInfo>();
    answered->teacherinfo->fullname = "Profa. Helena";
    answered->teacherinfo->imageurl = "https://files.test/helena.png";
    // The area holds the same records as the local pointers, which is why answered can be checked
    // for changes afterwards.
    world.student->list_StudentAttendance = {waiting, answered};
    list->ChangeModelsAndReset(2, false);
    world.Frame();

    ASSERT_EQ(list->Data.size(), 2u);
    const FastDoubtModel& w = list->Data[0];
    EXPECT_EQ(w.userName, "Aguardando professor");
    EXPECT_EQ(w.txtUserID, "Aguardando professor");
    EXPECT_EQ(w.urlImageUser, "");
    EXPECT_EQ(w.txtLastQuestion, "Como resolvo?");
    EXPECT_FALSE(w.isLast);
    const FastDoubtModel& a = list->Data[1];
    EXPECT_EQ(a.userName, "Profa. Helena");
    EXPECT_EQ(a.urlImageUser, "https://files.test/helena.png");
    // A last message of type "image" is shown by a fixed word in place of its text "Veja a foto".
    // The file address keeps the old text, as MakeDoubt composed it before the list replaced the
    // message.
    EXPECT_EQ(a.txtLastQuestion, "Imagem");
    EXPECT_EQ(a.filetype, "image");
    EXPECT_EQ(a.fileurl, "https://files.test/Veja a foto");
    EXPECT_TRUE(a.isLast);
    EXPECT_EQ(answered->messages[0]->message, "Imagem");  // written into the area's own record
    EXPECT_EQ(world.ShownRows().at(1)->GetComponent<FastDoubts_Card>()->txtUserID->Text(), "Profa. Helena");
}

TEST(FastDoubtLists, ATeachersRowNamesTheStudentAndShowsTheLastMessageAsPlainText) {
    DoubtWorld world;
    auto* list = world.BuildList<ClassicSRIA_Fastdoubts_WaitingTeacher>();
    // Of the two messages only the last may appear in the row. Its markup and ampersand would look
    // different if the label took them as rich text.
    auto doubt = MakeDoubt<FastDoubtSubjectId>("d1", {{"true", "student1", "primeira"}, {"false", "student1", "<b>x</b> & y"}});
    doubt->studentinfo = std::make_shared<Getdata_db::StudentInfo>();
    doubt->studentinfo->fullname = "Ana Souza";
    doubt->studentinfo->imageurl = "https://files.test/ana.png";
    world.teacher->list_WaitingTeacher = {doubt};
    list->ChangeModelsAndReset(1, false);
    world.Frame();

    auto* card = world.ShownRows().at(0)->GetComponent<FastDoubts_Card>();
    EXPECT_EQ(card->userName, "Ana Souza");
    EXPECT_EQ(card->txtUserID->Text(), "Ana Souza");
    EXPECT_EQ(card->urlImageUser, "https://files.test/ana.png");
    EXPECT_EQ(card->subjectid_userid_date, "d1");
    EXPECT_EQ(card->status, "Teacher Accepted");
    // The template's label was rich, so this holds only if the bind turns it off. What a student
    // types then appears letter by letter, tags included.
    EXPECT_FALSE(card->txtLastQuestion->IsRich());
    EXPECT_EQ(card->txtLastQuestion->text(), QString("<b>x</b> & y"));
    EXPECT_FALSE(card->isHistoric);
}

TEST(FastDoubtLists, HistoryListsTakeTheirFlagsFromTheCall) {
    DoubtWorld world;
    // BuildList supplies the owners and the first adapter. The student's history list is put into
    // the same engine by hand, because another BuildList call would replace both owners.
    auto* teacherSeeAll = world.BuildList<ClassicSRIA_Fastdoubts_Historic_SeeAll>();
    Engine& e = *world.engine;
    Object* o = e.CreateObject("StudentHistory");
    o->SetWidget(new ui::ScrollView)->setGeometry(0, 0, 390, 300);
    auto* studentHistory = o->AddComponent<ClassicSRIA_Fastdoubts_Student_HistoricCompleted>();
    studentHistory->FastDoubtsCards = FastDoubtRow;
    world.Frame();
    world.teacher->list_HistoricSeeAll = {MakeDoubt<FastDoubtSubjectId>("t1", {{"true", "x"}}),
                                         MakeDoubt<FastDoubtSubjectId>("t2", {{"true", "x"}})};
    world.student->list_HistoricCompleted = {MakeDoubt<FastDoubtUserId>("s1", {{"true", "x"}}),
                                            MakeDoubt<FastDoubtUserId>("s2", {{"true", "x"}})};

    teacherSeeAll->ChangeModelsAndReset(2, true, true, false);
    // A third argument of true does not mean the same in both lists: here isHistoric_SeeAll stays
    // false, while the teacher's see-all list sets it.
    studentHistory->ChangeModelsAndReset(2, true, true);
    ASSERT_EQ(teacherSeeAll->Data.size(), 2u);
    // The second of two models is examined because it is the one that could be marked last.
    EXPECT_TRUE(teacherSeeAll->Data[1].isHistoric);
    EXPECT_TRUE(teacherSeeAll->Data[1].isHistoric_SeeAll);
    EXPECT_TRUE(teacherSeeAll->Data[1].isLast);
    ASSERT_EQ(studentHistory->Data.size(), 2u);
    EXPECT_TRUE(studentHistory->Data[1].isHistoric);
    EXPECT_FALSE(studentHistory->Data[1].isHistoric_SeeAll);
    EXPECT_FALSE(studentHistory->Data[1].isLast);  // this list marks no row last
}

TEST(FastDoubtLists, AnAcceptedDoubtIsInsertedAtItsPosition) {
    DoubtWorld world;
    auto* list = world.BuildList<ClassicSRIA_Fastdoubts_TeacherAccepted>();
    world.teacher->list_TeacherAccepted = {MakeDoubt<FastDoubtSubjectId>("a", {{"true", "x"}}),
                                          MakeDoubt<FastDoubtSubjectId>("b", {{"true", "x"}})};
    // Asks for one row although the area holds two doubts, so "b" is known to the owner but not
    // yet in the list.
    list->ChangeModelsAndReset(1, false);
    world.Frame();
    // The id comes from the area's record at position 1, while the unread count and the file
    // address come from the arguments. The only message of "b" is viewed and would count as 0, so
    // the 4 below can come only from this call.
    list->OnAddItemRequested(1, "image", "https://files.test/b.png", 4, true);
    list->OnAddItemRequested(5, "", "", 0, false);  // no such doubt: nothing
    world.Frame();
    ASSERT_EQ(list->Data.size(), 2u);
    EXPECT_EQ(list->Data[1].subjectid_userid_date, "b");
    EXPECT_EQ(list->Data[1].messagesDontRead, 4);
    EXPECT_EQ(list->Data[1].fileurl, "https://files.test/b.png");
    const auto shown = world.ShownRows();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1]->GetComponent<FastDoubts_Card>()->subjectid_userid_date, "b");
}

}  // namespace
