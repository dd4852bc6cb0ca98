// Video notes: a note stamped with the video time, refused when empty, edited and deleted,
// with the four posts, their bodies and the local copies in the save file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFileInfo>

#include "RecordedKit.h"
#include "ui/Toast.h"

using namespace recordedtest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

struct NotesWorld : RecordedWorld {
    // A class of maths unit 1 playing at 1 min 5 s.
    explicit NotesWorld(const std::string& progress = Progress({})) : RecordedWorld(true, progress) {
        PlayClass(1, 65000);
    }
    void Write(const std::string& text) { notes().if_NoteMessage->SetText(text); }
    void AddNote(const std::string& text) {
        notes().bnt_addNote->Click();
        Write(text);
        notes().bnt_saveNote->Click();
    }
    std::vector<FakeHttp::Request> Posts(const char* path) { return app.http().Requests("POST", path); }
    std::vector<std::string> StoredNoteIds() {
        std::vector<std::string> out;
        for (const auto& n : Stored().schoollevelsubjectseasonclassusernoteList) out.push_back(n->noteid.Str());
        return out;
    }
};

TEST(Get_Notes, ANoteAtOneMinuteFiveIsStampedSavedListedAndPosted) {
    NotesWorld w;
    ASSERT_TRUE(w.video().Playing);
    w.notes().bnt_addNote->Click();
    EXPECT_FALSE(w.video().Playing) << "the add button pauses the video";
    EXPECT_TRUE(w.notes().Notes_Card_Add->activeSelf());
    EXPECT_EQ(w.notes().txt_NoteID->Text(), "00:01:05");
    w.Write("Ver a regra de três");
    w.notes().bnt_saveNote->Click();
    EXPECT_TRUE(w.video().Playing) << "plays again after the save";
    EXPECT_FALSE(w.notes().Notes_Card_Add->activeSelf());

    EXPECT_THAT(w.NoteTimes(), ElementsAre("00:01:05"));
    EXPECT_EQ(w.NoteCards()[0]->label_showMessage->Text(), "Ver a regra de três");
    const auto stored = w.Stored();
    ASSERT_EQ(stored.schoollevelsubjectseasonclassusernoteList.size(), 1u);
    const auto& n = *stored.schoollevelsubjectseasonclassusernoteList[0];
    EXPECT_EQ(n.schoolid_levelid_subjectid_seasonid_classid_userid_noteid, "aurora_3Ano_mat_u1_a2_u-ana_00:01:05");
    EXPECT_EQ(n.message, "Ver a regra de três");

    w.app.Advance(0.2);
    const auto posts = w.Posts(Get_Notes::kClassNotePath);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].body, R"({"classid":"a2","seasonid":"u1","levelid":"3Ano","subjectid":"mat","schoolid":"aurora",)"
                             R"("message":"Ver a regra de três","noteid":"00:01:05","userid":"u-ana"})");
    EXPECT_EQ(posts[0].Header("Content-Type"), "application/json");
}

TEST(Get_Notes, AnEmptyNoteIsRefusedAndTheRefusalIsNeverSavedAsANote) {
    for (const char* typed : {"", " "}) {
        SCOPED_TRACE(std::string("typed '") + typed + "'");
        NotesWorld w;
        w.AddNote(typed);
        EXPECT_EQ(w.notes().if_NoteMessage->Text(), Get_Notes::kEmptyNote);
        EXPECT_EQ(w.notes().if_NoteMessage->palette().color(QPalette::Highlight), QColor(255, 0, 0, 192));
        EXPECT_FALSE(w.video().Playing) << "a refused save leaves the video paused";
        EXPECT_TRUE(w.notes().Notes_Card_Add->activeSelf());
        w.notes().bnt_saveNote->Click();   // again, without typing
        w.app.Advance(0.2);
        EXPECT_THAT(w.NoteCards(), IsEmpty());
        EXPECT_THAT(w.Stored().schoollevelsubjectseasonclassusernoteList, IsEmpty());
        EXPECT_THAT(w.Posts(Get_Notes::kClassNotePath), IsEmpty());
    }
}

// The back end and other clients read the id as the video's time text: a taken second moves on
// to the next free one.
TEST(Get_Notes, NotesInTheSameSecondTakeTheNextFreeSeconds) {
    NotesWorld w(Progress({}, {Note("aurora", "3Ano", "mat", "u1", "a2", "00:01:06", "de antes")}));
    w.video().TogglePlayPauseVideo(0);   // held at 1:05
    for (const char* text : {"primeira", "segunda"}) {
        w.AddNote(text);
        w.video().TogglePlayPauseVideo(0);
    }
    EXPECT_THAT(w.StoredNoteIds(), ElementsAre("00:01:06", "00:01:05", "00:01:07"));
    EXPECT_THAT(w.NoteTimes(), ElementsAre("00:01:06", "00:01:05", "00:01:07"));
    w.app.Advance(0.3);
    std::vector<std::string> sent;
    for (const auto& r : w.Posts(Get_Notes::kClassNotePath)) {
        PostNote_Subjects body;
        ASSERT_TRUE(json::Read(r.body, body));
        sent.push_back(body.noteid.Str() + " " + body.message.Str());
    }
    EXPECT_THAT(sent, ElementsAre("00:01:05 primeira", "00:01:07 segunda"));
}

TEST(Get_Notes, AJustSavedNoteIsEditedWithItsIdsAndTheEditIsSaved) {
    NotesWorld w;
    // The back end keeps the last note posted; each successful post reloads the progress.
    FakeHttp& http = w.app.http();
    http.OnGet(GetSubjectUser::kProgressPath).Handle([&http](const FakeHttp::Request&) {
        const auto posts = http.Requests("POST", Get_Notes::kClassNotePath);
        if (posts.empty()) return FakeHttp::Ok(Progress({}));
        PostNote_Subjects last;
        json::Read(posts.back().body, last);
        return FakeHttp::Ok(Progress({}, {Note("aurora", "3Ano", "mat", "u1", "a2", last.noteid.Str(), last.message.Str())}));
    });
    w.AddNote("rascunho");
    w.app.Advance(0.2);
    Notes_Cards* card = w.NoteCards()[0];
    card->bnt_EditNote->Click();
    EXPECT_FALSE(w.video().Playing);
    EXPECT_TRUE(card->txt_Message->isVisibleTo(w.app.window()));
    card->txt_Message->SetText("versão final");
    card->bnt_SaveNote->Click();
    w.app.Advance(0.5);

    EXPECT_EQ(w.notes().txt_NoteID->Text(), "00:01:05") << "the add panel shows the edited note";
    EXPECT_EQ(w.notes().if_NoteMessage->Text(), "versão final");
    const auto posts = w.Posts(Get_Notes::kClassNotePath);
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[1].body, R"({"classid":"a2","seasonid":"u1","levelid":"3Ano","subjectid":"mat","schoolid":"aurora",)"
                             R"("message":"versão final","noteid":"00:01:05","userid":"u-ana"})");
    ASSERT_EQ(w.Stored().schoollevelsubjectseasonclassusernoteList.size(), 1u);
    EXPECT_EQ(w.Stored().schoollevelsubjectseasonclassusernoteList[0]->message, "versão final") << "survives a restart";
    EXPECT_EQ(card->label_showMessage->Text(), "versão final");
    EXPECT_TRUE(w.video().Playing);
}

TEST(Get_Notes, ADeleteRemovesEveryDuplicateAndStaysDeletedInTheSaveFile) {
    const std::string twin = Note("aurora", "3Ano", "mat", "u1", "a2", "00:00:40", "duas vezes");
    NotesWorld w(Progress({}, {twin, Note("aurora", "3Ano", "mat", "u1", "a2", "00:00:50", "fica"), twin}));
    ASSERT_THAT(w.NoteTimes(), ElementsAre("00:00:40", "00:00:50", "00:00:40"));
    w.NoteCards()[0]->bnt_CloseNote->Click();
    w.app.Advance(0.2);

    EXPECT_THAT(w.StoredNoteIds(), ElementsAre("00:00:50"));
    std::vector<std::string> onClass;
    for (const auto& n : w.page().levelsClasses[0]->schoollevelsubjectseasons[0]->schoollevelsubjectseasonclasses[1]->notes)
        onClass.push_back(n->noteid.Str());
    EXPECT_THAT(onClass, ElementsAre("00:00:50"));
    const auto posts = w.Posts(Get_Notes::kClassNoteDeletePath);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].body, R"({"classid":"a2","seasonid":"u1","levelid":"3Ano","subjectid":"mat","schoolid":"aurora",)"
                             R"("message":"","noteid":"00:00:40","userid":"u-ana"})");
    EXPECT_TRUE(w.video().Playing) << "the close button plays the video again";
}

// A create is sent until it goes through, the first failure told and the card marked meanwhile;
// a delete is sent until it succeeds, each time with the body of its own note, whatever notes
// were written meanwhile.
TEST(Get_Notes, ACreateAndADeleteAreSentUntilTheyGoThroughEachWithItsOwnBody) {
    NotesWorld w(Progress({}, {Note("aurora", "3Ano", "mat", "u1", "a2", "00:00:40", "antiga")}));
    w.app.http()
        .OnPost(Get_Notes::kClassNotePath)
        .Reply(FakeHttp::Status(500, "indisponível"))
        .Reply(FakeHttp::Fail())
        .Reply(FakeHttp::Ok("{}"));
    w.app.http()
        .OnPost(Get_Notes::kClassNoteDeletePath)
        .Reply(FakeHttp::Fail())
        .Reply(FakeHttp::Fail())
        .Reply(FakeHttp::Ok("{}"));
    w.NoteCards()[0]->bnt_CloseNote->Click();
    w.AddNote("nova");
    w.app.Advance(0.2);
    Toast* toast = w.app.Find<Toast>(true);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->txtMessage->Text(), Get_Notes::kNotSaved) << "a failed create tells the user";
    ASSERT_EQ(w.NoteCards().size(), 1u);
    EXPECT_TRUE(w.NoteCards()[0]->NotSaved_Mark->activeSelf()) << "the card says it is not saved yet";
    w.app.Advance(10);

    const auto creates = w.Posts(Get_Notes::kClassNotePath);
    ASSERT_EQ(creates.size(), 3u) << "sent again until it went through, then no more";
    for (const auto& c : creates) EXPECT_EQ(c.body, creates[0].body);
    const auto deletes = w.Posts(Get_Notes::kClassNoteDeletePath);
    ASSERT_EQ(deletes.size(), 3u);
    for (const auto& d : deletes) {
        PostNote_Subjects body;
        ASSERT_TRUE(json::Read(d.body, body));
        EXPECT_EQ(body.noteid, "00:00:40");
        EXPECT_EQ(body.message, "");
    }
    EXPECT_FALSE(w.app.saveFile().Exists("Pending_Notes")) << "nothing waits any more";
}

// The back end refuses the note for a while; the app is closed and opened again, and the class
// progress downloaded does not hold the note yet.
TEST(Get_Notes, ARefusedNoteSurvivesARestartAndGoesOutOnceTheServerTakesIt) {
    NotesWorld w;
    FakeHttp& http = w.app.http();
    bool serverUp = false;
    std::vector<std::string> taken;
    http.OnPost(Get_Notes::kClassNotePath).Handle([&](const FakeHttp::Request& r) {
        if (!serverUp) return FakeHttp::Status(503, "manutenção");
        taken.push_back(r.body);
        return FakeHttp::Ok("{}");
    });
    http.OnGet(GetSubjectUser::kProgressPath).Handle([&](const FakeHttp::Request&) {
        std::vector<std::string> notes;
        for (const auto& body : taken) {
            PostNote_Subjects b;
            json::Read(body, b);
            notes.push_back(Note("aurora", "3Ano", "mat", "u1", "a2", b.noteid.Str(), b.message.Str()));
        }
        return FakeHttp::Ok(Progress({}, notes));
    });
    w.AddNote("não perder");
    w.app.Advance(5);
    ASSERT_GE(w.Posts(Get_Notes::kClassNotePath).size(), 2u) << "tried again while the app runs";

    w.app.LoadScene("Main");   // the app is closed and opened again
    w.app.Advance(3);
    std::vector<std::string> onClass;
    for (const auto& n : w.page().levelsClasses[0]->schoollevelsubjectseasons[0]->schoollevelsubjectseasonclasses[1]->notes)
        onClass.push_back(n->noteid.Str() + " " + n->message.Str());
    EXPECT_THAT(onClass, ElementsAre("00:01:05 não perder")) << "the download that does not know it yet keeps it";
    w.PlayClass(1, 10000);
    ASSERT_THAT(w.NoteTimes(), ElementsAre("00:01:05"));
    EXPECT_TRUE(w.NoteCards()[0]->NotSaved_Mark->activeSelf());
    w.app.Advance(1.0);   // the list's resizer runs
    EXPECT_TRUE(QFileInfo::exists(w.app.Screenshot("video_note_not_saved")));
    EXPECT_TRUE(w.NoteCards()[0]->NotSaved_Mark->widget()->isVisibleTo(w.app.window())) << "pictured on its card";
    EXPECT_TRUE(taken.empty());

    serverUp = true;
    w.app.Advance(40);
    ASSERT_EQ(taken.size(), 1u) << "it goes out once";
    EXPECT_EQ(taken[0], R"({"classid":"a2","seasonid":"u1","levelid":"3Ano","subjectid":"mat","schoolid":"aurora",)"
                        R"("message":"não perder","noteid":"00:01:05","userid":"u-ana"})");
    w.app.Advance(40);
    EXPECT_EQ(taken.size(), 1u);
    ASSERT_THAT(w.NoteTimes(), ElementsAre("00:01:05"));
    EXPECT_FALSE(w.NoteCards()[0]->NotSaved_Mark->activeSelf());
    EXPECT_THAT(w.StoredNoteIds(), ElementsAre("00:01:05"));
    EXPECT_FALSE(w.app.saveFile().Exists("Pending_Notes"));
}

TEST(Get_Notes, AnEditTheServerRefusesOutlivesTheNextProgressDownload) {
    NotesWorld w(Progress({}, {Note("aurora", "3Ano", "mat", "u1", "a2", "00:00:40", "antiga")}));
    w.app.http().OnPost(Get_Notes::kClassNotePath).Reply(FakeHttp::Status(500, "indisponível"));
    Notes_Cards* card = w.NoteCards()[0];
    card->BeginEdit();
    card->txt_Message->SetText("corrigida");
    card->EndEdit();
    w.app.Advance(0.5);
    EXPECT_TRUE(card->NotSaved_Mark->activeSelf());
    w.page().Load_Start();   // the download still holds the old text
    w.app.Advance(1.0);
    std::vector<std::string> onClass;
    for (const auto& n : w.page().levelsClasses[0]->schoollevelsubjectseasons[0]->schoollevelsubjectseasonclasses[1]->notes)
        onClass.push_back(n->message.Str());
    EXPECT_THAT(onClass, ElementsAre("corrigida"));
    EXPECT_EQ(w.page().allSchoolUser.schoollevelsubjectseasonclassusernoteList.size(), 1u) << "no second copy";
}

TEST(Get_Notes, ASuccessfulClassNoteReloadsTheClassProgress) {
    NotesWorld w;
    const int before = w.app.http().Count(GetSubjectUser::kProgressPath);
    w.AddNote("ok");
    w.app.Advance(0.3);
    EXPECT_EQ(w.app.http().Count(GetSubjectUser::kProgressPath), before + 1);
}

TEST(Get_Notes, ACourseVideoNoteUsesTheCourseBodyAndTheCourseDocument) {
    RecordedWorld w;
    Get_Notes& notes = w.notes();
    notes.isCourses = true;
    notes.isClasses = false;
    PlayerVideo& video = w.video();
    video.CourseID = "robotica";
    video.SeasonID = "t1";
    video.MovieID = "v2";
    video.timeWatchedVideo = "00:02:07";
    notes.AddNote_GetDataPost();
    notes.if_NoteMessage->SetText("motor");
    notes.PostNote_CLick();
    w.app.Advance(0.2);

    const auto posts = w.app.http().Requests("POST", Get_Notes::kCourseNotePath);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].body,
              R"({"movieid":"v2","courseid":"robotica","seasonid":"t1","userid":"u-ana","message":"motor","noteid":"00:02:07"})");
    Getdata_db::AllCourseslUser stored;
    ASSERT_TRUE(LoadRecord(w.app.saveFile(), "AllCourseUsrNtV", stored));
    ASSERT_EQ(stored.movieseasonclassusernoteList.size(), 1u);
    EXPECT_EQ(stored.movieseasonclassusernoteList[0]->courseid_seasonid_movieid_userid_noteid, "robotica_t1_v2_u-ana_00:02:07");

    Notes_Cards* card = w.NoteCards()[0];
    EXPECT_EQ(card->courseid, "robotica");
    card->BeginEdit();
    card->txt_Message->SetText("motor de passo");
    card->EndEdit();
    EXPECT_EQ(w.courses().allcourseUser.movieseasonclassusernoteList[0]->message, "motor de passo");
    ASSERT_TRUE(LoadRecord(w.app.saveFile(), "AllCourseUsrNtV", stored));
    EXPECT_EQ(stored.movieseasonclassusernoteList[0]->message, "motor de passo");
    card->bnt_CloseNote->Click();
    w.app.Advance(0.2);
    EXPECT_THAT(w.courses().allcourseUser.movieseasonclassusernoteList, IsEmpty());
    ASSERT_TRUE(LoadRecord(w.app.saveFile(), "AllCourseUsrNtV", stored));
    EXPECT_THAT(stored.movieseasonclassusernoteList, IsEmpty());
    const auto deletes = w.app.http().Requests("POST", Get_Notes::kCourseNoteDeletePath);
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0].body,
              R"({"movieid":"v2","courseid":"robotica","seasonid":"t1","userid":"u-ana","message":"motor de passo","noteid":"00:02:07"})")
        << "a delete carries the text of the last note of its kind";
}

}  // namespace

