// The recorded-classes page: the stored tree with its tabs, dropdowns and cards, the user's
// class progress downloaded per school, the remembered choices, and the class card's launch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RecordedKit.h"
#include "shell/Caches.h"
#include "shell/SchoolSwitch.h"

using namespace recordedtest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

TEST(GetSubjectUser, ShowsTheStoredTreeAndDownloadsTheProgressOfItsSchool) {
    RecordedWorld w(true, Progress({Record("aurora", "3Ano", "mat", "u1", "a2", "01:00")}));
    GetSubjectUser& page = w.page();

    std::vector<std::string> tabs;
    // Title, year and page kind are joined into one string, so a single comparison covers all
    // three and the order of the tabs. The last part is empty here because these tabs do not
    // belong to the live-classes page.
    for (GetLevel* t : w.Tabs()) tabs.push_back(t->Title->Text() + "|" + t->levelid + "|" + t->live);
    EXPECT_THAT(tabs, ElementsAre("2º Ano|2Ano|", "3º Ano|3Ano|"));
    EXPECT_THAT(page.classes_subjects->Options(), ElementsAre("Matemática", "História"));
    EXPECT_THAT(page.classes_Seasons->Options(), ElementsAre("Unidade 1", "Unidade 2"));
    EXPECT_THAT(w.CardTitles(), ElementsAre("1. Aula a1", "2. Aula a2", "3. Aula a3"));

    const auto* request = w.app.http().Last(GetSubjectUser::kProgressPath);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->Query("schoolid"), "aurora");
    EXPECT_EQ(request->Query("userid"), "u-ana");
    EXPECT_EQ(request->Header("Accept"), "application/json");
    ASSERT_EQ(w.Stored().schoollevelsubjectseasonclassuserList.size(), 1u);

    Card_Task* second = w.Cards()[1];
    EXPECT_EQ(second->ClassID, "a2");
    EXPECT_EQ(second->SchoolID, "aurora");
    EXPECT_EQ(second->UserID, "u-ana");
    // Lengths are in milliseconds: 120000 are the two minutes, and the record's 01:00 is 60 s, so
    // the slider stands at 60/120 = 0.5. The label shows 02:00, the length of the class, and not
    // the minute watched.
    EXPECT_FLOAT_EQ(second->durationVideo, 120000);
    EXPECT_FLOAT_EQ(second->timeClassSlider->Value(), 0.5f) << "one of two minutes watched";
    EXPECT_EQ(second->timeWatched->Text(), "02:00");

    // Highlight half a second after the tabs start: the user's own year.
    EXPECT_EQ(page.Index, 1);
    // Black marks the chosen tab and the yellow the others. Both are checked, so a highlight that
    // colours the new tab without leaving the rest alone is noticed.
    EXPECT_EQ(w.Tabs()[1]->Title->GetColor(), ui::Color(ui::Color32(0, 0, 0)));
    EXPECT_EQ(w.Tabs()[0]->Title->GetColor(), ui::Color(ui::Color32(255, 203, 0)));
}

// Which stored record a class shows: the later of two wins; the subject, the year and the user
// must all match; a class whose record is gone from a newer download keeps the one it had.
TEST(GetSubjectUser, AttachesTheLastMatchingRecordOfTheSameSubjectAndUser) {
    struct Case {
        const char* name;
        std::vector<std::string> records;
        float slider;   // of class a1 of maths, unit 1, of two minutes
    };
    // In the first row 01:30 of two minutes gives 90/120 = 0.75, where the earlier record would
    // give 0.25. Each further row changes one part of an otherwise fitting record and expects 0,
    // where a match would give 0.5.
    const Case cases[] = {
        {"later wins", {Record("aurora", "3Ano", "mat", "u1", "a1", "00:30"), Record("aurora", "3Ano", "mat", "u1", "a1", "01:30")}, 0.75f},
        {"another subject's class of the same id", {Record("aurora", "3Ano", "hist", "u1", "a1", "01:00")}, 0.f},
        {"another user", {Record("aurora", "3Ano", "mat", "u1", "a1", "01:00", "watching", "u-joao")}, 0.f},
        {"another school", {Record("boreal", "3Ano", "mat", "u1", "a1", "01:00")}, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, because a class keeps a record once attached and would
        // carry it into the next case.
        RecordedWorld w(true, Progress(c.records));
        EXPECT_FLOAT_EQ(w.Cards()[0]->timeClassSlider->Value(), c.slider);
    }

    RecordedWorld w(true, Progress({Record("aurora", "3Ano", "mat", "u1", "a1", "01:00")}));
    w.app.http().OnGet(GetSubjectUser::kProgressPath).Reply(FakeHttp::Ok(Progress({})));
    // Fetches the progress again without reading the tree anew. The empty answer holds nothing for
    // a1, so the class still shows its 01:00, which is 0.5.
    w.page().Load_Start();
    w.app.Advance(0.5);
    EXPECT_FLOAT_EQ(w.Cards()[0]->timeClassSlider->Value(), 0.5f) << "kept until the tree is read again";
}

TEST(GetSubjectUser, RemembersSubjectAndSeasonByTextAndFallsBackToTheFirst) {
    struct Case {
        const char* subject;
        const char* season;
        std::vector<std::string> cards;
        const char* storedSubject;
        const char* storedSeason;
    };
    // The first two rows name choices that exist. In the third the subject is unknown, so the
    // first one is taken, yet "Unidade 2" exists there and is kept. In the fourth the season
    // belongs to another subject, so the first season is taken. The last two columns show that the
    // choice really made is written back over the remembered one.
    const Case cases[] = {
        {"Matemática", "Unidade 2", {"1. Aula b1", "2. Aula b2"}, "Matemática", "Unidade 2"},
        {"História", "Antiguidade", {"1. Aula a1"}, "História", "Antiguidade"},
        {"Geografia", "Unidade 2", {"1. Aula b1", "2. Aula b2"}, "Matemática", "Unidade 2"},
        {"Matemática", "Idade Média", {"1. Aula a1", "2. Aula a2", "3. Aula a3"}, "Matemática", "Unidade 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.subject) + " / " + c.season);
        // Created without starting, since the remembered choices are read at the start and have to
        // be in the prefs by then.
        RecordedWorld w(false);
        w.app.prefs().SetString("Custom_Subject", c.subject);
        w.app.prefs().SetString("Custom_Season", c.season);
        w.Start();
        EXPECT_EQ(w.CardTitles(), c.cards);
        EXPECT_EQ(w.app.prefs().GetString("Custom_Subject"), c.storedSubject);
        EXPECT_EQ(w.app.prefs().GetString("Custom_Season"), c.storedSeason);
    }
}

TEST(GetSubjectUser, ChoosingASubjectOrSeasonRebuildsTheCardsNumberedFromOne) {
    RecordedWorld w;
    GetSubjectUser& page = w.page();
    // The dropdown values are positions counted from zero, so 1 is the second season. Setting one
    // runs the same path as a user's choice: the cards are rebuilt and the text is remembered.
    page.classes_Seasons->SetValue(1);
    EXPECT_THAT(w.CardTitles(), ElementsAre("1. Aula b1", "2. Aula b2"));
    EXPECT_EQ(w.app.prefs().GetString("Custom_Season"), "Unidade 2");
    page.classes_subjects->SetValue(1);
    EXPECT_THAT(page.classes_Seasons->Options(), ElementsAre("Antiguidade"));
    EXPECT_THAT(w.CardTitles(), ElementsAre("1. Aula a1"));
    // Maths has a card titled "1. Aula a1" as well, so the title alone would not prove the change;
    // the subject id does.
    EXPECT_EQ(w.Cards()[0]->SubjectID, "hist");
    EXPECT_EQ(w.app.prefs().GetString("Custom_Subject"), "História");
    // The list holds the page's fixed rows plus the single history card. A higher count would mean
    // old cards were left behind, a lower one that the rebuild took some of the fixed rows with
    // it.
    EXPECT_EQ(page.Content_Classes->childCount(), GetSubjectUser::kFixedClassChildren + 1) << "the page's own rows stay";
}

TEST(GetSubjectUser, ATabStoresItsYearForItsOwnPageAndReloads) {
    RecordedWorld w;
    const int before = w.app.http().Count(GetSubjectUser::kProgressPath);
    // The pointer serves only for this click: the reload rebuilds the strip, so the checks after
    // it fetch the tabs again.
    GetLevel* second = w.Tabs()[0];
    ASSERT_TRUE(w.app.Click(second->button));
    EXPECT_EQ(w.app.prefs().GetString("Custom_LevelID"), "2Ano");
    EXPECT_FALSE(w.app.prefs().HasKey("Custom_LevelID_live"));
    // The highlight comes half a second after the tabs start, and this waits a little longer, so
    // the index and the colours below belong to the new strip.
    w.app.Advance(0.6);
    EXPECT_EQ(w.app.http().Count(GetSubjectUser::kProgressPath), before + 1);
    EXPECT_THAT(w.page().classes_subjects->Options(), ElementsAre("Matemática"));
    EXPECT_THAT(w.CardTitles(), ElementsAre("1. Aula a1"));
    EXPECT_EQ(w.Cards()[0]->LevelID, "2Ano");
    ASSERT_EQ(w.Tabs().size(), 2u) << "the strip is rebuilt, not grown";
    EXPECT_EQ(w.page().Index, 0);
    EXPECT_EQ(w.Tabs()[0]->Title->GetColor(), ui::Color(ui::Color32(0, 0, 0)));
    EXPECT_FLOAT_EQ(w.page().scroll_Levels->HorizontalNormalizedPosition(), 0.f);

    // A tab of the live-classes page keeps its own choice.
    GetLevel* live = w.Tabs()[1];
    // The field decides which pref a tab writes. Marking an ordinary tab as live and calling its
    // handler is enough to show that the choice goes to Custom_LevelID_live and leaves the 2Ano
    // stored above untouched.
    live->live = GetLevel::kLive;
    live->Apply_CustomLevelID(live->levelid);
    EXPECT_EQ(w.app.prefs().GetString("Custom_LevelID_live"), "3Ano");
    EXPECT_EQ(w.app.prefs().GetString("Custom_LevelID"), "2Ano");
}

TEST(GetSubjectUser, AYearTheTreeLacksShowsNoClassesAndHighlightsTheUsersOwn) {
    RecordedWorld w(false);
    // A remembered year is not replaced the way an unknown subject or season is: the page stays
    // empty instead of showing another year's classes. Only the highlight falls back, to the tab
    // of 3Ano at index 1.
    w.app.prefs().SetString("Custom_LevelID", "9Ano");
    w.Start();
    EXPECT_THAT(w.page().classes_subjects->Options(), IsEmpty());
    EXPECT_THAT(w.Cards(), IsEmpty());
    EXPECT_EQ(w.page().Index, 1) << "the user's own year is highlighted";
}

// The progress of one school never shows in, nor is saved for, another.
TEST(GetSubjectUser, ASchoolSwitchDuringAPendingDownloadKeepsEachSchoolsProgressApart) {
    // Runs once with boreal's progress already in the save file and once with a download as its
    // only source, as the page gets hold of it differently in the two cases.
    for (const bool newSchoolStored : {true, false}) {
        SCOPED_TRACE(newSchoolStored ? "new school's progress stored" : "new school's progress downloaded");
        RecordedWorld w(false);
        // The watched times differ so that the slider reveals its source: aurora's 01:00 would
        // give 0.5, boreal's download of 00:30 gives 0.25 and boreal's stored 01:30 gives 0.75.
        // Aurora's answer takes 5 s, which leaves time to switch schools while it is under way.
        w.app.http()
            .OnGet(GetSubjectUser::kProgressPath)
            .WithQuery({{"schoolid", "aurora"}, {"userid", "u-ana"}})
            .Reply(FakeHttp::Ok(Progress({Record("aurora", "3Ano", "mat", "u1", "a1", "01:00")})).After(5));
        w.app.http()
            .OnGet(GetSubjectUser::kProgressPath)
            .WithQuery({{"schoolid", "boreal"}, {"userid", "u-ana"}})
            .Reply(FakeHttp::Ok(Progress({Record("boreal", "3Ano", "mat", "u1", "a1", "00:30")})));
        SaveList(w.app.saveFile(), "AllSchool_boreal", Tree("boreal"));
        if (newSchoolStored)
            w.app.saveFile().Save("AllSchoolUsrNtV_boreal",
                                  Progress({Record("boreal", "3Ano", "mat", "u1", "a1", "01:30")}));
        w.Start();
        ASSERT_EQ(w.app.http().Pending(), 1u) << "aurora's progress is on its way";

        // The switch follows the order pref, tree, progress, so the user already belongs to boreal
        // when the page takes over the new school's documents.
        w.app.prefs().SetString("SchoolID_User", "boreal");
        TakeSchoolTree(w.page(), "boreal");
        TakeClassProgress(w.page(), "boreal");
        // Passes the 5 s mark, so aurora's late answer arrives while boreal is on screen; stopping
        // earlier would leave the interesting moment untested.
        w.app.Advance(6);

        EXPECT_EQ(w.Cards()[0]->SchoolID, "boreal");
        // With stored progress the slider must show 0.75 and not the 0.25 of the scripted answer,
        // so the stored copy is what counts in that case.
        EXPECT_FLOAT_EQ(w.Cards()[0]->timeClassSlider->Value(), newSchoolStored ? 0.75f : 0.25f);
        // Looks for foreign records both in the page's memory and in boreal's document. An empty
        // list would pass these loops too; that there is progress at all is shown by the slider
        // check before them.
        for (const auto& r : w.page().allSchoolUser.schoollevelsubjectseasonclassuserList)
            EXPECT_EQ(r->schoolid, "boreal");
        for (const auto& r : w.Stored("boreal").schoollevelsubjectseasonclassuserList) EXPECT_EQ(r->schoolid, "boreal");
        if (newSchoolStored) {
            // The late answer is not thrown away: it is saved under the school it was asked for,
            // although that school is no longer on screen.
            ASSERT_EQ(w.Stored("aurora").schoollevelsubjectseasonclassuserList.size(), 1u);
            EXPECT_EQ(w.Stored("aurora").schoollevelsubjectseasonclassuserList[0]->schoolid, "aurora");
        }
    }
}

TEST(GetSubjectUser, AFailedOrUnreadableDownloadIsSentAgainWithPausesAndKeepsWhatIsShown) {
    RecordedWorld w(false);
    w.app.saveFile().Save("AllSchoolUsrNtV_aurora", Progress({Record("aurora", "3Ano", "mat", "u1", "a1", "01:00")}));
    // Three different failures in a row: an error status, a successful answer that is not JSON,
    // and a request that fails altogether. Each must lead to another attempt, and none may replace
    // the stored minute.
    w.app.http()
        .OnGet(GetSubjectUser::kProgressPath)
        .Reply(FakeHttp::Status(500, "boom"))
        .Reply(FakeHttp::Ok("<html>not json</html>"))
        .Reply(FakeHttp::Fail());
    w.Start();
    w.app.Advance(10);
    const int sent = w.app.http().Count(GetSubjectUser::kProgressPath);
    // The lower bound needs the first request and at least two repeats within the ten seconds, so
    // no kind of failure ends the attempts. The upper bound holds only if there are pauses between
    // them.
    EXPECT_GE(sent, 3);
    EXPECT_LE(sent, 6) << "paced, never a hot loop";
    EXPECT_FLOAT_EQ(w.Cards()[0]->timeClassSlider->Value(), 0.5f) << "the stored progress still shows";
    EXPECT_EQ(w.Stored().schoollevelsubjectseasonclassuserList.size(), 1u) << "nothing unreadable was saved";
}

TEST(GetSubjectUser, AFreshTreeFromTheSchoolTreeDownloadIsShownAtOnce) {
    RecordedWorld w;
    List<Getdata_db::AllSchool> fresh = Tree("aurora");
    // Index 1 is 3Ano, the user's year, and index 1 within it is history, so the changed title
    // belongs in the dropdown now on screen.
    fresh[1]->schoollevelsubjects[1]->title = "História Geral";
    w.app.http().OnGet("/prod/school/all").Reply(FakeHttp::Ok(json::WriteList(fresh)));
    // The download is started on the cache and the page is never called, so the new title can
    // appear only if the arriving tree is passed on to the page.
    w.app.Find<AllSchool_Cache>()->GetCache("aurora");
    w.app.Advance(0.5);
    EXPECT_THAT(w.page().classes_subjects->Options(), ElementsAre("Matemática", "História Geral"));
}

TEST(GetSubjectUser, AClassCardPlaysTheRestOfItsSeasonWithItsNotes) {
    RecordedWorld w(true, Progress({}, {Note("aurora", "3Ano", "mat", "u2", "b2", "00:00:10", "fórmula"),
                                       Note("aurora", "3Ano", "mat", "u2", "b2", "00:00:20", "exemplo"),
                                       Note("aurora", "3Ano", "mat", "u2", "b2", "00:00:30", "de outro", "u-joao")}));
    // Switches to u2, the season the notes belong to. Its cards are b1 and b2, so the card at
    // index 1 is the last of the season.
    w.page().classes_Seasons->SetValue(1);
    Card_Task* card = w.Cards()[1];
    EXPECT_TRUE(card->hasTaskNote);
    EXPECT_FALSE(w.Cards()[0]->hasTaskNote);
    card->bnt_Class->Click();
    w.app.Advance(0.2);

    PlayerVideo& video = w.video();
    EXPECT_TRUE(video.isClasses);
    EXPECT_EQ(video.ClassID, "b2");
    EXPECT_EQ(video.SubjectID, "mat");
    // The play list runs from the clicked class to the end of the season; from b2 that is b2
    // alone, and b1 before it is left out.
    ASSERT_EQ(video.listVideosClasses.size(), 1u);
    EXPECT_EQ(video.listVideosClasses[0]->classid, "b2");
    EXPECT_EQ(video.currentVideoInList, 1);
    EXPECT_TRUE(w.notes().isClasses);
    EXPECT_FALSE(w.notes().isCourses);
    // The third note is for the same class but belongs to another user, so two cards remain of
    // three notes.
    EXPECT_THAT(w.NoteTimes(), ElementsAre("00:00:10", "00:00:20")) << "the user's own notes, in list order";
    EXPECT_EQ(w.NoteCards()[1]->label_showMessage->Text(), "exemplo");
    EXPECT_EQ(w.NoteCards()[1]->classid, "b2");
    EXPECT_TRUE(w.sc().actives_Pages.Page_Video->Shown());
}

// The video page's local copy of a class's progress lands in this page's document and cards.
TEST(GetSubjectUser, TheVideoPagesProgressIsStoredAndShownOnTheCards) {
    RecordedWorld w;
    // Starts a2 at 60 s. With the 5.5 s below, about 65 of 120 s are watched, hence the expected
    // 0.54; the tolerance of 0.03 allows some 3.6 s either way.
    w.PlayClass(1, 60000);
    w.app.Advance(5.5);
    // Back to the list through the ordinary navigation, and no reload is asked for: the record
    // written by the video page must reach the cards by itself.
    w.sc().NavigateToPage(w.sc().actives_Pages.Page_Recorded_Classes);
    w.app.Advance(1.5);
    const auto stored = w.Stored();
    ASSERT_EQ(stored.schoollevelsubjectseasonclassuserList.size(), 1u);
    const auto& r = *stored.schoollevelsubjectseasonclassuserList[0];
    EXPECT_EQ(r.classid, "a2");
    EXPECT_EQ(r.levelid, "3Ano");
    EXPECT_EQ(r.schoolid, "aurora");
    EXPECT_EQ(r.videostatus, "watching");
    EXPECT_NEAR(w.Cards()[1]->timeClassSlider->Value(), 0.54f, 0.03f);
    // Exactly one progress post for the whole visit; the local copy and the cards do not need
    // more.
    EXPECT_EQ(w.app.http().Count("POST", PlayerVideo::kClassesPath), 1);
}

TEST(GetSubjectUser, TheAutomaticAdvanceShowsTheNextClassesNotes) {
    RecordedWorld w(true, Progress({}, {Note("aurora", "3Ano", "mat", "u1", "a1", "00:00:05", "da primeira"),
                                       Note("aurora", "3Ano", "mat", "u1", "a2", "00:00:07", "da segunda")}));
    w.PlayClass(0, 1000);
    EXPECT_EQ(w.NoteTimes(), std::vector<std::string>{"00:00:05"});
    // The class is 120000 ms long, so this leaves a tenth of a second. The 0.3 s that follow run
    // past the end and make the player go on to a2 without a click.
    w.player().SeekMs(119900);
    w.app.Advance(0.3);
    EXPECT_EQ(w.video().ClassID, "a2");
    // The whole list is compared, so the first class's note must be gone and not merely followed
    // by the new one. The class id on the card matters as well, since edits and deletes are sent
    // with it.
    EXPECT_EQ(w.NoteTimes(), std::vector<std::string>{"00:00:07"});
    EXPECT_EQ(w.NoteCards()[0]->classid, "a2");
}

}  // namespace
