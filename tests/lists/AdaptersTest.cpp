/*
 * Exercises the list adapters of the roll-call and class screens by filling them and checking both
 * their Data models and the row objects drawn from them. Every world is a fresh ListWorld whose
 * row templates are assigned in the callback given to Build. A test then feeds the adapter, lets
 * Frame or Advance run, and reads the rows through ShownRows. The adapters differ in where models
 * come from: some rebuild them from a list held by world.rollCall, some gain one model per
 * ChangeModelsAndReset call, and one shows what its caller put into Data.
 */
#include <gtest/gtest.h>

#include <QScrollBar>

#include "ListWorld.h"
#include "support/CapturingLog.h"
#include "liveclasses/ClassicSRIA_Attendence.h"
#include "liveclasses/ClassicSRIA_Lives.h"

namespace {

// Returns the label as drawn, so the row number in front is part of the result, as in "1. Música".
std::string TitleOf(Object* row) { return row->GetComponent<Lives_Cards>()->Title->Text(); }

// Uses the top-left pixel to tell which picture a card shows. A card without an image slot, or
// with an empty slot, gives a default QColor, which is invalid and so differs from a real colour
// such as (40, 120, 200).
QColor ThumbColour(Object* row) {
    const ui::Image* slot = row->GetComponent<Lives_Cards>()->cacheImage.user;
    return slot && slot->HasPicture() ? slot->Picture().pixelColor(0, 0) : QColor();
}

// The title also feeds the description and the address of the class in AppendClasses, so one word
// is enough to recognise a row in several fields. An empty or blank thumb means the class has no
// thumbnail.
struct ClassRow {
    std::string title, thumb;
};

// Replaces the whole content of the list, despite its name: Data is emptied first, and each
// ChangeModelsAndReset call then adds one model. Without the clear, a second call would add to the
// earlier classes and the numbering would not start again at "1.".
void AppendClasses(LiveClassesListAdapter& list, const std::vector<ClassRow>& rows) {
    list.Data.clear();
    int index = 7;  // positions in the answer, unlike the row numbers
    for (const ClassRow& r : rows)
        list.ChangeModelsAndReset(r.title, "Aula de " + r.title, "https://aula.test/" + r.title, false, "S1", "1Ano",
                                  "Geo", index++, false, "A", "Student", "youtube", "00:45:00", r.thumb);
}

// ---- Roll-call class lists ------------------------------------------------------------------

// The models read their entries in place: a text written into a model (a driver's loading look)
// is the model's own, and a rebuild from the same entries shows the entries again.
TEST(RollCallClassLists, ATextWrittenIntoAModelLeavesItsEntryAndTheNextRebuildShowsTheEntry) {
    // Three holders of the same text are kept apart here: the roll call's entry, the model in
    // Data, and a copy of the models.
    ListWorld world;
    auto* list = world.Build<ClassicSRIA_Attendence_Today>(
        [](ClassicSRIA_Attendence_Today& a) { a.Attendence_Prefab = AttendenceRow; });
    world.rollCall->todayList.push_back(CalendarEntry("k0"));
    world.rollCall->todayList.push_back(CalendarEntry("k1"));
    list->ChangeModelsAndReset(2);
    world.Frame();

    list->Data[0].date = "Carregando...";
    // Only the model's field is emptied; the entry behind it is not written to.
    list->Data[0].enddate.clear();
    const auto copied = list->Data;  // a copy keeps the written text, and the entry's others
    // Redraws from the models as they stand, without making them anew, so the written text reaches
    // the label. ChangeModelsAndReset further down is what discards it.
    list->ShowRows();
    world.Frame();
    const auto& entry = *world.rollCall->todayList[0];
    EXPECT_EQ(entry.date, "2021-05-04 10:00:00");
    // A search with rfind from position 0 can match only at the very start, so a result of 0 means
    // "the label begins with this text". Whatever the label carries after it is left open.
    EXPECT_EQ(world.ShownRows()[0]->GetComponent<Attendences_Cards>()->date->Text().rfind("Carregando...", 0), 0u);
    EXPECT_EQ(copied[0].date, "Carregando...");
    EXPECT_EQ(copied[0].schoolid_levelid_subjectid_date, "k0");

    world.rollCall->todayList[1]->attendancetoken = "K7";  // an entry changed in place (a new code)
    // The same two entries are read again: model 0 loses its written text and returns to the
    // entry's date, and model 1 picks up the new code.
    list->ChangeModelsAndReset(2);
    world.Frame();
    EXPECT_EQ(list->Data[0].date, "2021-05-04 10:00:00");
    EXPECT_EQ(list->Data[1].attendancetoken, "K7");
    EXPECT_NE(world.ShownRows()[0]->GetComponent<Attendences_Cards>()->date->Text().rfind("Carregando...", 0), 0u);
    EXPECT_EQ(world.ShownRows()[1]->GetComponent<Attendences_Cards>()->attendancetoken, "K7");
    // The copy was taken before the rebuild and holds its own text, so replacing the models in
    // Data does not reach it.
    EXPECT_EQ(copied[0].date, "Carregando...");
}

// The number of rows is the smaller of the count asked for and the entries present, whatever Data
// held before. Asking for 5 with 3 entries gives 3 rows and a log message; asking for 0 gives none
// and stays quiet.
TEST(RollCallClassLists, RebuildMakesOneModelPerOwnerEntryUpToTheCount) {
    struct Case {
        const char* name;
        int entries;       // in the roll call's today list
        int staleModels;   // put into Data by a driver before the call
        int listCount;
        int rows;
        bool logged;
    };
    const Case cases[] = {
        {"nothing", 3, 0, 0, 0, false},
        {"one", 3, 0, 1, 1, false},
        {"three over two stale models", 3, 2, 3, 3, false},
        {"more than the list holds", 3, 0, 5, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListWorld world;
        auto* list = world.Build<ClassicSRIA_Attendence_Today>(
            [](ClassicSRIA_Attendence_Today& a) { a.Attendence_Prefab = AttendenceRow; });
        for (int i = 0; i < c.entries; ++i) world.rollCall->todayList.push_back(CalendarEntry("k" + std::to_string(i)));
        // The stale models carry index 9 and a set last flag, so a leftover would show up in the
        // checks below. If they were kept, the third case would end with 5 models instead of 3.
        for (int i = 0; i < c.staleModels; ++i) list->Data.push_back(AttendenceCards::From(*CalendarEntry("stale"), 9, true));

        // Set up right before the rebuild, so that the message looked for belongs to this call and
        // not to the building of the world.
        CapturingLog log;
        list->ChangeModelsAndReset(c.listCount);
        world.Frame();

        EXPECT_EQ(log.Contains("asked for"), c.logged) << log.Joined();
        // Sizes are asserted, not just expected, because the loop below indexes Data and the shown
        // rows up to c.rows.
        ASSERT_EQ(int(list->Data.size()), c.rows);
        EXPECT_EQ(list->RowCount(), c.rows);
        const auto shown = world.ShownRows();
        ASSERT_EQ(int(shown.size()), c.rows);
        for (int i = 0; i < c.rows; ++i) {
            const auto& m = list->Data[size_t(i)];
            const auto& entry = world.rollCall->todayList[size_t(i)];
            EXPECT_EQ(m.index, i);
            EXPECT_EQ(m.schoolid_levelid_subjectid_date, "k" + std::to_string(i));
            // The last flag follows the rows really made, not the count asked for: with 5
            // requested and 3 entries, the model at index 2 is the last.
            EXPECT_EQ(m.isLast, i == c.rows - 1);
            EXPECT_EQ(m.teacherinfo.get(), entry->teacherinfo.get());  // shared, not copied
            EXPECT_FALSE(m.expanded);
            EXPECT_EQ(m.nonExpandedSize, 60);
            auto* card = shown[size_t(i)]->GetComponent<Attendences_Cards>();
            EXPECT_EQ(card->schoolid_levelid_subjectid_date, m.schoolid_levelid_subjectid_date);
            EXPECT_EQ(card->date->Text(), "2021-05-04 10:00:00");
            EXPECT_EQ(card->isLast, m.isLast);
            EXPECT_EQ(card->teacherinfo.get(), entry->teacherinfo.get());
        }
    }
}

// The three owner lists get entries with different ids, so an adapter reading the wrong list would
// show the wrong id and not merely the right number of rows.
TEST(RollCallClassLists, EachListReadsItsOwnOwnerList) {
    ListWorld world;
    ClassicSRIA_Attendence_Nexts* nexts = nullptr;
    ClassicSRIA_Attendence_Historics* historics = nullptr;
    // The today list returned by Build is not needed. Its callback serves to reach the engine, so
    // that the other two adapters live in the same world and share one roll call. Each gets a
    // scroll view of its own before its adapter is added.
    world.Build<ClassicSRIA_Attendence_Today>([&](ClassicSRIA_Attendence_Today& a) {
        a.Attendence_Prefab = AttendenceRow;
        Engine& e = a.engine();
        Object* n = e.CreateObject("Nexts");
        n->SetWidget(new ui::ScrollView)->setGeometry(0, 0, 390, 300);
        nexts = n->AddComponent<ClassicSRIA_Attendence_Nexts>();
        nexts->Attendence_Prefab = AttendenceRow;
        Object* h = e.CreateObject("Historics");
        h->SetWidget(new ui::ScrollView)->setGeometry(0, 0, 390, 300);
        historics = h->AddComponent<ClassicSRIA_Attendence_Historics>();
        historics->Attendence_Prefab = AttendenceRow;
    });
    world.rollCall->todayList.push_back(CalendarEntry("today"));
    world.rollCall->nextList.push_back(CalendarEntry("next"));
    world.rollCall->historicList.push_back(CalendarEntry("old"));
    // No frame is run, because only the models are checked and they exist as soon as the call
    // returns.
    nexts->ChangeModelsAndReset(1);
    historics->ChangeModelsAndReset(1);
    ASSERT_EQ(nexts->Data.size(), 1u);
    ASSERT_EQ(historics->Data.size(), 1u);
    EXPECT_EQ(nexts->Data[0].schoolid_levelid_subjectid_date, "next");
    EXPECT_EQ(historics->Data[0].schoolid_levelid_subjectid_date, "old");
    EXPECT_TRUE(nexts->getStudents_Atendence);
}

// Unlike the today list, which drops models already in Data, this one keeps them. The caller is
// therefore responsible for their order, index and last flag.
TEST(RollCallClassLists, TheHistoryPageShowsTheModelsItsCallerPutIn) {
    ListWorld world;
    auto* list = world.Build<ClassicSRIA_Attendence_Historics_SeeAll>(
        [](ClassicSRIA_Attendence_Historics_SeeAll& a) { a.Attendence_Prefab = AttendenceRow; });
    // The caller keeps the month's closed classes of the history answer, in order.
    const std::vector<std::string> month = {"2021-05-04", "2021-05-11", "2021-05-18"};
    for (size_t i = 0; i < month.size(); ++i)
        list->Data.push_back(AttendenceCards::From(*CalendarEntry(month[i]), int(i), i + 1 == month.size()));
    // The count matches the models already in Data; world.rollCall gets no entries in this test,
    // so the rows can come only from those models.
    list->ChangeModelsAndReset(int(month.size()));
    world.Frame();

    const auto shown = world.ShownRows();
    ASSERT_EQ(shown.size(), month.size());
    for (size_t i = 0; i < month.size(); ++i) {
        auto* card = shown[i]->GetComponent<Attendences_Cards>();
        EXPECT_EQ(card->schoolid_levelid_subjectid_date, month[i]);
        EXPECT_EQ(card->isLast, i + 1 == month.size());
    }
}

// ---- Student lists --------------------------------------------------------------------------

TEST(RollCallStudentLists, CodeConfirmedListShowsTheAnswersStudentsWhoseIdsAreOnline) {
    // The rows field lists the ids expected on screen, in order; the other two lists are the input
    // to the match.
    struct Case {
        const char* name;
        std::vector<std::string> attendance;  // ids in answer order
        std::vector<std::string> online;
        std::vector<std::string> rows;
    };
    // The attendance entries are walked in their order and kept if their id is online. With A, B,
    // C present in the answer and C, A online, the rows are A, C. An unknown online id such as X
    // adds nothing, and a repeated entry is not merged.
    const Case cases[] = {
        {"an online id without an entry gives no row", {"A", "B"}, {"X", "A"}, {"A"}},
        {"answer order, not online order", {"A", "B", "C"}, {"C", "A"}, {"A", "C"}},
        {"a student listed twice gets two rows", {"A", "A"}, {"A"}, {"A", "A"}},
        {"nobody online", {"A"}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListWorld world;
        auto* list = world.Build<ClassicSRIA_Attendence_ToggleToken>(
            [](ClassicSRIA_Attendence_ToggleToken& a) { a.ToggleStudents_Prefab = ToggleRow; });
        for (const std::string& id : c.attendance)
            world.rollCall->userAttendanceLists.userattendanceList.push_back(AttendanceEntry(id, "Aluno " + id));
        for (const std::string& id : c.online) world.rollCall->useridPresentOnlineList.push_back(Text(id));

        // The count passed is that of the online ids, yet it does not limit the rows: in the third
        // case 1 is passed and two rows come out, in the first 2 is passed and one comes out.
        list->ChangeModelsAndReset(int(c.online.size()));
        world.Frame();

        ASSERT_EQ(list->Data.size(), c.rows.size());
        const auto shown = world.ShownRows();
        ASSERT_EQ(shown.size(), c.rows.size());
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const auto& m = list->Data[i];
            EXPECT_EQ(m.studentUserID, c.rows[i]);
            EXPECT_EQ(m.studentfullname, "Aluno " + c.rows[i]);
            // A row exists only because its id was found online, so both flags hold for every row
            // of this list.
            EXPECT_TRUE(m.ispresent);
            EXPECT_TRUE(m.isonlineattendence);
            EXPECT_EQ(m.isLast, i + 1 == c.rows.size());
            EXPECT_EQ(shown[i]->GetComponent<Attendence_Toggle>()->studentfullname->Text(), "Aluno " + c.rows[i]);
        }
    }
}

// Rebinding a row must undo the hiding done from outside, and must set the toggle without telling
// its listeners, since a listener would take the change for a tap by the user.
TEST(RollCallStudentLists, ABindShowsARowADriverHidAndTouchesNoToggle) {
    ListWorld world;
    auto* list = world.Build<ClassicSRIA_Attendence_ToggleStudents>(
        [](ClassicSRIA_Attendence_ToggleStudents& a) { a.ToggleStudents_Prefab = ToggleRow; });
    // Each call adds one student here, in contrast to the class lists, where one call rebuilds
    // them all.
    list->ChangeModelsAndReset("u1", "Ana", true, false, false);
    list->ChangeModelsAndReset("u2", "Bruno", false, false, true);
    world.Frame();
    auto shown = world.ShownRows();
    ASSERT_EQ(shown.size(), 2u);
    int changes = 0;
    // Listeners are added after the first frame, so the count covers the rebinding alone.
    for (Object* row : shown)
        row->Child("Toggle")->widgetAs<ui::Toggle>()->AddListener([&](bool) { ++changes; });

    // The loading look of the roll call hides every row but the first.
    shown[1]->SetActive(false);
    // Two students replace two students, so the existing rows can be bound again. For the second
    // row the third argument changes from false (u2) to true (u4), which gives a listener
    // something to hear if the bind were not silent.
    list->Data.clear();
    list->ChangeModelsAndReset("u3", "Carla", true, false, false);
    list->ChangeModelsAndReset("u4", "Davi", true, false, true);
    world.Frame();

    shown = world.ShownRows();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1]->GetComponent<Attendence_Toggle>()->studentUserID, "u4");
    EXPECT_EQ(shown[1]->GetComponent<Attendence_Toggle>()->studentfullname->Text(), "Davi");
    EXPECT_EQ(changes, 0);
}

// ---- Class cards ----------------------------------------------------------------------------

TEST(ClassLists, AppendedRowsAreNumberedFromOneInOrder) {
    ListWorld world;
    auto* list = world.Build<ClassicSRIA_Classes>([](ClassicSRIA_Classes& a) { a.Lives_Prefab = LivesTemplate(); });
    // The thumbnails are empty because this test looks only at numbering and texts.
    AppendClasses(*list, {{"Matemática", ""}, {"História", ""}, {"Geografia", ""}});
    world.Frame();

    ASSERT_EQ(list->Data.size(), 3u);
    const auto shown = world.ShownRows();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(TitleOf(shown[0]), "1. Matemática");
    EXPECT_EQ(TitleOf(shown[1]), "2. História");
    auto* third = shown[2]->GetComponent<Lives_Cards>();
    EXPECT_EQ(third->Title->Text(), "3. Geografia");
    // AppendClasses starts its positions at 7, so the third class has 7 + 2 = 9 while its title
    // says "3.". A mix-up of the two numbers would be seen at once.
    EXPECT_EQ(third->index, 9);  // its position in the answer
    // Description, duration and url each arrive with two leading blanks; the title has its row
    // number instead.
    EXPECT_EQ(third->Description->Text(), "  Aula de Geografia");
    EXPECT_EQ(third->txtVideoDuration->Text(), "  00:45:00");
    EXPECT_EQ(third->url, "  https://aula.test/Geografia");
    EXPECT_EQ(third->videoType, "youtube");
    EXPECT_FALSE(third->isLive);
    EXPECT_FALSE(third->canOpenURL);
}

TEST(ClassLists, ABoundCardGetsTheModelsLaunchIdsOverWhatItHeld) {
    ListWorld world;
    auto* list = world.Build<ClassicSRIA_Classes>([](ClassicSRIA_Classes& a) { a.Lives_Prefab = LivesTemplate(); });
    AppendClasses(*list, {{"Artes", ""}});
    world.Frame();
    auto* card = world.ShownRows().at(0)->GetComponent<Lives_Cards>();
    // Values left on the card from an earlier use, none of which come from the model.
    card->ClassID = "old-class";
    card->UserID = "u9";
    card->isCourses = true;
    // Binds the existing models to their rows again, without a new ChangeModelsAndReset.
    list->Refresh();
    world.Frame();
    // The model's ids are empty, and an empty value is written like any other. If the bind skipped
    // empties, the card would keep "old-class" and "u9" and stand for another class.
    EXPECT_EQ(card->ClassID, "");
    EXPECT_EQ(card->UserID, "");
    EXPECT_FALSE(card->isCourses);
    EXPECT_EQ(card->Description->Text(), "  Aula de Artes");  // two blanks again, not four
}

TEST(ClassLists, ARowRecycledToAClassWithoutThumbnailShowsTheTemplatePicture) {
    struct Case {
        const char* name;
        const char* nextThumb;
        bool firstLoadDone;  // the first picture had arrived before the row was rebound
    };
    // Two ways of having no thumbnail are crossed with two moments of rebinding. The late ones
    // matter because a picture requested for the old class could arrive after the row already
    // shows the new one.
    const Case cases[] = {
        {"empty, picture shown", "", true},
        {"one blank, picture shown", " ", true},
        {"empty, load on its way", "", false},
        {"one blank, load on its way", " ", false},
    };
    const std::string address = "https://cdn.escola.test/aula.png";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListWorld world;
        // With a delay of 0 the picture is there after Advance(0.1). With a delay of 1 it is still
        // on its way then, and would land within the later Advance(2) if nothing kept it off the
        // row.
        world.pictures->Serve(address, FakeImageDownloader::Picture(QColor(40, 120, 200)).After(c.firstLoadDone ? 0 : 1));
        auto* list = world.Build<ClassicSRIA_Classes>([](ClassicSRIA_Classes& a) { a.Lives_Prefab = LivesTemplate(); });
        AppendClasses(*list, {{"Artes", address}});
        world.Advance(0.1);
        EXPECT_EQ(ThumbColour(world.ShownRows().at(0)), c.firstLoadDone ? QColor(40, 120, 200) : kTemplatePicture);

        AppendClasses(*list, {{"Música", c.nextThumb}});
        world.Advance(2);

        Object* row = world.ShownRows().at(0);
        EXPECT_EQ(TitleOf(row), "1. Música");
        EXPECT_EQ(ThumbColour(row), kTemplatePicture);
        // The single request is the one for the first class: neither an empty nor a blank address
        // is sent to the downloader.
        EXPECT_EQ(world.pictures->Requests().size(), 1u);
    }
}

TEST(LiveLists, TheProfileKindChoosesTheRowTemplate) {
    struct Case {
        const char* profileType;
        const char* row;
    };
    // Only the exact spelling "Student" selects the student template. Every other value tried,
    // including the empty one and lower-case "student", falls to the teacher's.
    const Case cases[] = {
        {"Student", "StudentRow"}, {"Teacher", "TeacherRow"}, {"Teacher_FastDoubts", "TeacherRow"},
        {"Parent", "TeacherRow"},  {"", "TeacherRow"},        {"student", "TeacherRow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profileType);
        ListWorld world;
        // Stored before any class is added, since the kind is read when a row is made.
        world.system.prefs->SetString("ProfileType", c.profileType);
        auto* list = world.Build<ClassicSRIA_Lives>([](ClassicSRIA_Lives& a) {
            a.Lives_Prefab_Student = LivesTemplate("StudentRow");
            a.Lives_Prefab_Teacher = LivesTemplate("TeacherRow");
        });
        AppendClasses(*list, {{"Ao vivo", ""}});
        world.Frame();
        ASSERT_EQ(world.ShownRows().size(), 1u);
        EXPECT_EQ(world.ShownRows()[0]->name(), c.row);
    }
}

TEST(LiveLists, TheTemplateIsChosenAgainForEveryNewRow) {
    ListWorld world;
    world.system.prefs->SetString("ProfileType", "Student");
    auto* list = world.Build<ClassicSRIA_Lives>([](ClassicSRIA_Lives& a) {
        a.Lives_Prefab_Student = LivesTemplate("StudentRow");
        a.Lives_Prefab_Teacher = LivesTemplate("TeacherRow");
    });
    AppendClasses(*list, {{"A", ""}});
    world.Frame();
    world.system.prefs->SetString("ProfileType", "Teacher");
    // Two classes are needed: the first takes over the row made under "Student", and the second
    // forces a new row, which is made after the switch to "Teacher".
    AppendClasses(*list, {{"A", ""}, {"B", ""}});
    world.Frame();
    const auto shown = world.ShownRows();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->name(), "StudentRow");  // the row made before keeps its template
    EXPECT_EQ(shown[1]->name(), "TeacherRow");
}

}  // namespace
