// Video notes: a note stamped with the video time, refused when empty, edited and deleted,
// with the four posts, their bodies and the local copies in the save file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFileInfo>

#include "RecordedKit.h"
#include "content/PendingNotes.h"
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
    // The notice on screen, "" when none shows.
    std::string ToastText() {
        Toast* t = app.Find<Toast>(true);
        return t && t->ToastShown() && t->txtMessage ? t->txtMessage->Text() : std::string();
    }
    void HideToast() {
        if (Toast* t = app.Find<Toast>(true)) t->HideToast();
    }
    // Runs on for `seconds` and gives the notices that showed meanwhile (a notice hides itself
    // after a few seconds, so it is looked for on every step).
    std::vector<std::string> NoticesWithin(double seconds) {
        std::vector<std::string> seen;
        for (double t = 0; t < seconds; t += 0.25) {
            app.Advance(0.25);
            const std::string text = ToastText();
            if (!text.empty() && (seen.empty() || seen.back() != text)) seen.push_back(text);
        }
        return seen;
    }
    // Pauses the video, so that a long wait does not play it to its end and on to the next class.
    void Hold() {
        if (video().Playing) video().TogglePlayPauseVideo(0);
    }
    // The app is closed and opened again.
    void Restart() {
        app.LoadScene("Main");
        app.Advance(1.0);
    }
    std::vector<std::string> SentMessages(const char* path) {
        std::vector<std::string> out;
        for (const auto& r : Posts(path)) {
            PostNote_Subjects body;
            EXPECT_TRUE(json::Read(r.body, body)) << r.body;
            out.push_back(body.message.Str());
        }
        return out;
    }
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

    // No time has been advanced since the click, so the card and the stored copy must be there at
    // once, without waiting for the server's answer.
    EXPECT_THAT(w.NoteTimes(), ElementsAre("00:01:05"));
    EXPECT_EQ(w.NoteCards()[0]->label_showMessage->Text(), "Ver a regra de três");
    const auto stored = w.Stored();
    ASSERT_EQ(stored.schoollevelsubjectseasonclassusernoteList.size(), 1u);
    const auto& n = *stored.schoollevelsubjectseasonclassusernoteList[0];
    // The key joins school, year, subject, season, class, user and note id in this order; the time
    // stamp serves as the note id and comes last.
    EXPECT_EQ(n.schoolid_levelid_subjectid_seasonid_classid_userid_noteid, "aurora_3Ano_mat_u1_a2_u-ana_00:01:05");
    EXPECT_EQ(n.message, "Ver a regra de três");

    w.app.Advance(0.2);
    const auto posts = w.Posts(Get_Notes::kClassNotePath);
    ASSERT_EQ(posts.size(), 1u);
    // The body is compared as text, so the order of the fields is part of the check and not just
    // their values.
    EXPECT_EQ(posts[0].body, R"({"classid":"a2","seasonid":"u1","levelid":"3Ano","subjectid":"mat","schoolid":"aurora",)"
                             R"("message":"Ver a regra de três","noteid":"00:01:05","userid":"u-ana"})");
    EXPECT_EQ(posts[0].Header("Content-Type"), "application/json");
}

TEST(Get_Notes, AnEmptyNoteIsRefusedAndTheRefusalIsNeverSavedAsANote) {
    // A single blank must be refused just like no text at all. Each input gets its own world, so
    // the second does not start from the first one's refusal.
    for (const char* typed : {"", " "}) {
        SCOPED_TRACE(std::string("typed '") + typed + "'");
        NotesWorld w;
        w.AddNote(typed);
        EXPECT_EQ(w.notes().if_NoteMessage->Text(), Get_Notes::kEmptyNote);
        EXPECT_EQ(w.notes().if_NoteMessage->palette().color(QPalette::Highlight), QColor(255, 0, 0, 192));
        EXPECT_FALSE(w.video().Playing) << "a refused save leaves the video paused";
        EXPECT_TRUE(w.notes().Notes_Card_Add->activeSelf());
        // The field now holds the refusal message, which is itself a text that is not empty. This
        // second click shows that the page recognises its own message and does not store or post
        // it.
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
    // The answer is built when the request arrives, from the newest post: the reload after the
    // first save returns "rascunho", the one after the edit returns the new text. A fixed answer
    // would bring the old text back and hide whether the edit lasts.
    http.OnGet(GetSubjectUser::kProgressPath).Handle([&http](const FakeHttp::Request&) {
        const auto posts = http.Requests("POST", Get_Notes::kClassNotePath);
        if (posts.empty()) return FakeHttp::Ok(Progress({}));
        PostNote_Subjects last;
        json::Read(posts.back().body, last);
        return FakeHttp::Ok(Progress({}, {Note("aurora", "3Ano", "mat", "u1", "a2", last.noteid.Str(), last.message.Str())}));
    });
    w.AddNote("rascunho");
    w.app.Advance(0.2);
    // Taken after the first reload and still used after the second one at the end of the test, so
    // the test also relies on a progress reload leaving the note cards in place.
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
    // An edit replaces the stored note with the same id: still one entry, now with the new text,
    // although two posts were sent.
    ASSERT_EQ(w.Stored().schoollevelsubjectseasonclassusernoteList.size(), 1u);
    EXPECT_EQ(w.Stored().schoollevelsubjectseasonclassusernoteList[0]->message, "versão final") << "survives a restart";
    EXPECT_EQ(card->label_showMessage->Text(), "versão final");
    EXPECT_TRUE(w.video().Playing);
}

TEST(Get_Notes, ADeleteRemovesEveryDuplicateAndStaysDeletedInTheSaveFile) {
    // The duplicates stand first and last with another note between them, so removing only the
    // first match, or only neighbouring ones, would leave one behind.
    const std::string twin = Note("aurora", "3Ano", "mat", "u1", "a2", "00:00:40", "duas vezes");
    NotesWorld w(Progress({}, {twin, Note("aurora", "3Ano", "mat", "u1", "a2", "00:00:50", "fica"), twin}));
    ASSERT_THAT(w.NoteTimes(), ElementsAre("00:00:40", "00:00:50", "00:00:40"));
    w.NoteCards()[0]->bnt_CloseNote->Click();
    w.app.Advance(0.2);

    EXPECT_THAT(w.StoredNoteIds(), ElementsAre("00:00:50"));
    // The class in the page's tree has a notes list of its own besides the stored document. Both
    // must lose the note, or it would come back when the class is opened again.
    std::vector<std::string> onClass;
    for (const auto& n : w.page().levelsClasses[0]->schoollevelsubjectseasons[0]->schoollevelsubjectseasonclasses[1]->notes)
        onClass.push_back(n->noteid.Str());
    EXPECT_THAT(onClass, ElementsAre("00:00:50"));
    const auto posts = w.Posts(Get_Notes::kClassNoteDeletePath);
    // Two local copies go, but the server hears of it once, since both have the same id.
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
    EXPECT_EQ(toast->txtMessage->Text(), Get_Notes::kSavedLater) << "a failed create tells the user it waits";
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
    // Opening the page has already fetched the progress, so the check compares with the count
    // before the note and not with a fixed number.
    const int before = w.app.http().Count(GetSubjectUser::kProgressPath);
    w.AddNote("ok");
    w.app.Advance(0.3);
    EXPECT_EQ(w.app.http().Count(GetSubjectUser::kProgressPath), before + 1);
}

// A note "motor" on video v2 of season t1 of the course robotica, at 2 min 7 s.
void WriteCourseNote(RecordedWorld& w) {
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
}

TEST(Get_Notes, ACourseVideoNoteUsesTheCourseBodyAndTheCourseDocument) {
    RecordedWorld w;
    WriteCourseNote(w);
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

// ---- Notes that wait for the back end ---------------------------------------------------

// The app sends a failed note again by itself, so the student is told so, once: typing it again
// would only make a second note. Resends after a restart tell nothing, whatever page is open.
TEST(Get_Notes, AFailedNoteIsToldOnceThatItWillBeSavedLaterAndARestartTellsNothing) {
    NotesWorld w;
    w.app.http().OnPost(Get_Notes::kClassNotePath).Reply(FakeHttp::Fail());
    w.AddNote("sem rede");
    w.Hold();
    w.app.Advance(0.2);
    EXPECT_EQ(w.ToastText(), Get_Notes::kSavedLater);
    EXPECT_TRUE(w.NoteCards()[0]->NotSaved_Mark->activeSelf());
    w.HideToast();
    EXPECT_THAT(w.NoticesWithin(40), IsEmpty()) << "the resends tell nothing more";
    ASSERT_GE(w.Posts(Get_Notes::kClassNotePath).size(), 4u);

    const size_t beforeRestart = w.Posts(Get_Notes::kClassNotePath).size();
    w.app.LoadScene("Main");   // the app is closed and opened again
    EXPECT_THAT(w.NoticesWithin(20), IsEmpty()) << "no notice on a page that has nothing to do with the note";
    EXPECT_GT(w.Posts(Get_Notes::kClassNotePath).size(), beforeRestart + 1) << "sent again after the restart";
}

// The student saved the note and left the video page before the failure came back: the notice
// is not shown over a page that has nothing to do with it.
TEST(Get_Notes, AFailureAfterTheStudentLeftTheVideoPageTellsNothing) {
    NotesWorld w;
    w.app.http().OnPost(Get_Notes::kClassNotePath).Reply(FakeHttp::Fail().After(3));
    w.AddNote("sem rede");
    w.sc().NavigateToPage(w.sc().actives_Pages.Page_Recorded_Classes);
    w.app.Advance(5);
    ASSERT_GE(w.Posts(Get_Notes::kClassNotePath).size(), 1u);
    ASSERT_TRUE(w.app.saveFile().Exists("Pending_Notes")) << "it failed and waits";
    EXPECT_EQ(w.ToastText(), "");
}

// A post that hangs (the server takes it and never answers) fails on the shared deadlines and
// is sent again, for a create as for a delete.
class HangingNotePost : public ::testing::TestWithParam<const char*> {};

TEST_P(HangingNotePost, FailsOnItsSilenceAndIsSentAgain) {
    const std::string path = GetParam();
    NotesWorld w(Progress({}, {Note("aurora", "3Ano", "mat", "u1", "a2", "00:00:40", "antiga")}));
    w.app.http().OnPost(path).Reply(FakeHttp::Silent()).Reply(FakeHttp::Ok("{}"));
    if (path == Get_Notes::kClassNotePath) w.AddNote("nova");
    else w.NoteCards()[0]->bnt_CloseNote->Click();
    w.Hold();
    w.app.Advance(kAnswerSilenceSeconds - 1);
    ASSERT_EQ(w.Posts(path.c_str()).size(), 1u);
    w.app.Advance(5);
    const auto posts = w.Posts(path.c_str());
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[1].body, posts[0].body);
    EXPECT_EQ(posts[0].silenceTimeoutSeconds, kAnswerSilenceSeconds);
    EXPECT_EQ(posts[0].timeoutSeconds, kAnswerCapSeconds);
    EXPECT_FALSE(w.app.saveFile().Exists("Pending_Notes"));
}

INSTANTIATE_TEST_SUITE_P(Paths, HangingNotePost,
                         ::testing::Values(Get_Notes::kClassNotePath, Get_Notes::kClassNoteDeletePath),
                         [](const auto& info) {
                             return std::string(info.index == 0 ? "Create" : "Delete");
                         });

// An answer no resend can change stops the resends for this run of the app: the note stays on
// its card as not saved, and the next start tries it once more.
struct RefusalCase {
    int status;
    bool forGood;
};

class NoteRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(NoteRefusal, AForGoodRefusalStopsTheResendsUntilTheNextStart) {
    const RefusalCase c = GetParam();
    NotesWorld w;
    w.app.http().OnPost(Get_Notes::kClassNotePath).Reply(FakeHttp::Status(c.status, R"({"message":"não"})"));
    w.AddNote("recusada");
    w.Hold();
    w.app.Advance(0.2);
    EXPECT_EQ(w.ToastText(), c.forGood ? Get_Notes::kRefused : Get_Notes::kSavedLater);
    w.app.Advance(70);
    const size_t sent = w.Posts(Get_Notes::kClassNotePath).size();
    if (c.forGood) EXPECT_EQ(sent, 1u);
    else EXPECT_GE(sent, 5u);
    ASSERT_EQ(w.NoteCards().size(), 1u);
    EXPECT_TRUE(w.NoteCards()[0]->NotSaved_Mark->activeSelf()) << "kept on its card as not saved";
    EXPECT_TRUE(w.app.saveFile().Exists("Pending_Notes"));
    EXPECT_THAT(w.StoredNoteIds(), ElementsAre("00:01:05"));

    w.Restart();
    w.app.Advance(70);
    const size_t afterRestart = w.Posts(Get_Notes::kClassNotePath).size() - sent;
    if (c.forGood) EXPECT_EQ(afterRestart, 1u) << "tried once more at the next start";
    else EXPECT_GE(afterRestart, 5u);
}

INSTANTIATE_TEST_SUITE_P(Statuses, NoteRefusal,
                         ::testing::Values(RefusalCase{400, true}, RefusalCase{404, true}, RefusalCase{422, true},
                                           RefusalCase{408, false}, RefusalCase{429, false}, RefusalCase{503, false}),
                         [](const auto& info) { return std::to_string(info.param.status); });

// A delete the server refuses for good (a note it never had) is not sent again for ever; the
// note stays deleted here.
class DeleteRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(DeleteRefusal, AForGoodRefusalEndsTheDeletesResends) {
    const RefusalCase c = GetParam();
    NotesWorld w(Progress({}, {Note("aurora", "3Ano", "mat", "u1", "a2", "00:00:40", "antiga")}));
    w.app.http().OnPost(Get_Notes::kClassNoteDeletePath).Reply(FakeHttp::Status(c.status));
    w.NoteCards()[0]->bnt_CloseNote->Click();
    w.Hold();
    w.app.Advance(70);
    const size_t sent = w.Posts(Get_Notes::kClassNoteDeletePath).size();
    if (c.forGood) EXPECT_EQ(sent, 1u);
    else EXPECT_GE(sent, 5u);
    EXPECT_THAT(w.StoredNoteIds(), IsEmpty());
    EXPECT_THAT(w.NoteCards(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Statuses, DeleteRefusal,
                         ::testing::Values(RefusalCase{404, true}, RefusalCase{400, true}, RefusalCase{429, false},
                                           RefusalCase{500, false}),
                         [](const auto& info) { return std::to_string(info.param.status); });

// The create still waits when the student edits the note: only the edited text goes out from
// then on, and once.
TEST(Get_Notes, AnEditOfANoteWhoseCreateStillWaitsReplacesItsResend) {
    NotesWorld w;
    bool up = false;
    w.app.http().OnPost(Get_Notes::kClassNotePath).Handle([&](const FakeHttp::Request&) {
        return up ? FakeHttp::Ok("{}") : FakeHttp::Fail();
    });
    w.AddNote("rascunho");
    w.Hold();
    w.app.Advance(2);
    const size_t beforeEdit = w.Posts(Get_Notes::kClassNotePath).size();
    ASSERT_GE(beforeEdit, 2u);
    Notes_Cards* card = w.NoteCards()[0];
    card->BeginEdit();
    card->txt_Message->SetText("versão final");
    card->EndEdit();
    w.app.Advance(5);
    up = true;
    w.app.Advance(40);

    const auto sent = w.SentMessages(Get_Notes::kClassNotePath);
    ASSERT_GT(sent.size(), beforeEdit);
    for (size_t i = beforeEdit; i < sent.size(); ++i) EXPECT_EQ(sent[i], "versão final") << "attempt " << i;
    const size_t atEnd = sent.size();
    w.app.Advance(60);
    EXPECT_EQ(w.Posts(Get_Notes::kClassNotePath).size(), atEnd) << "nothing after it went through";
    EXPECT_FALSE(w.app.saveFile().Exists("Pending_Notes"));
    EXPECT_FALSE(card->NotSaved_Mark->activeSelf());
}

TEST(Get_Notes, ADeleteOfAWaitingNoteStopsItsResendForGood) {
    NotesWorld w;
    w.app.http().OnPost(Get_Notes::kClassNotePath).Reply(FakeHttp::Fail());
    w.AddNote("apagar");
    w.Hold();
    w.app.Advance(2);
    w.NoteCards()[0]->bnt_CloseNote->Click();
    const size_t atDelete = w.Posts(Get_Notes::kClassNotePath).size();
    w.app.Advance(60);
    EXPECT_EQ(w.Posts(Get_Notes::kClassNotePath).size(), atDelete);
    EXPECT_EQ(w.Posts(Get_Notes::kClassNoteDeletePath).size(), 1u);
    EXPECT_FALSE(w.app.saveFile().Exists("Pending_Notes"));

    w.Restart();
    w.app.Advance(30);
    EXPECT_EQ(w.Posts(Get_Notes::kClassNotePath).size(), atDelete) << "a restart does not bring it back";
    EXPECT_THAT(w.page().allSchoolUser.schoollevelsubjectseasonclassusernoteList, IsEmpty());
}

// A course note waits like a class note: in the save file, through a restart and a download of
// the course progress that does not know it yet, until it goes out once.
TEST(Get_Notes, ACourseNoteWaitsThroughARestartAndGoesOutOnce) {
    RecordedWorld w(false);
    bool up = false;
    std::vector<std::string> taken;
    w.app.http().OnPost(Get_Notes::kCourseNotePath).Handle([&](const FakeHttp::Request& r) {
        if (!up) return FakeHttp::Status(503, "manutenção");
        taken.push_back(r.body);
        return FakeHttp::Ok("{}");
    });
    w.app.http().OnGet("/prod/course/all/user")
        .Reply(FakeHttp::Ok(R"({"movieseasonclassuserList":[],"movieseasonclassusernoteList":[]})"));
    w.Start();
    WriteCourseNote(w);
    w.app.Advance(5);
    ASSERT_GE(w.app.http().Requests("POST", Get_Notes::kCourseNotePath).size(), 2u);
    EXPECT_TRUE(w.NoteCards()[0]->NotSaved_Mark->activeSelf());

    w.app.LoadScene("Main");
    w.app.Advance(3);   // the course progress downloaded holds no note
    AllCourses& courses = w.courses();
    courses.Populate_CoursesMovies();
    std::vector<std::string> held;
    for (const auto& n : courses.allcourseUser.movieseasonclassusernoteList)
        held.push_back(n->courseid_seasonid_movieid_userid_noteid.Str() + " " + n->message.Str());
    EXPECT_THAT(held, ElementsAre("robotica_t1_v2_u-ana_00:02:07 motor"));
    EXPECT_TRUE(taken.empty());

    up = true;
    w.app.Advance(40);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0],
              R"({"movieid":"v2","courseid":"robotica","seasonid":"t1","userid":"u-ana","message":"motor","noteid":"00:02:07"})");
    w.app.Advance(40);
    EXPECT_EQ(taken.size(), 1u);
    EXPECT_FALSE(w.app.saveFile().Exists("Pending_Notes"));
}

// Notes another user of the phone left waiting are neither sent, nor shown, nor dropped.
TEST(Get_Notes, AnotherUsersWaitingNotesAreLeftAlone) {
    RecordedWorld w(false);
    PostNote_Subjects theirs{"a2", "u1", "3Ano", "mat", "aurora", "dela", "00:00:30", "u-bia"};
    PostNote_Courses theirCourse{"v2", "robotica", "t1", "u-bia", "dela também", "00:00:31"};
    pendingnotes::Keep(w.app.saveFile(), {"u-bia", pendingnotes::kClass, pendingnotes::KeyOf(theirs),
                                          json::Write(theirs), "aurora"});
    pendingnotes::Keep(w.app.saveFile(), {"u-bia", pendingnotes::kCourse, pendingnotes::KeyOf(theirCourse),
                                          json::Write(theirCourse), {}});
    w.Start();
    w.app.Advance(30);
    EXPECT_THAT(w.app.http().Requests("POST", Get_Notes::kClassNotePath), IsEmpty());
    EXPECT_THAT(w.app.http().Requests("POST", Get_Notes::kCourseNotePath), IsEmpty());
    EXPECT_THAT(w.page().allSchoolUser.schoollevelsubjectseasonclassusernoteList, IsEmpty());
    w.courses().Populate_CoursesMovies();
    EXPECT_THAT(w.courses().allcourseUser.movieseasonclassusernoteList, IsEmpty());

    // This user's own note goes through; theirs still wait.
    w.PlayClass(1, 65000);
    w.notes().bnt_addNote->Click();
    w.notes().if_NoteMessage->SetText("minha");
    w.notes().bnt_saveNote->Click();
    w.app.Advance(1);
    ASSERT_EQ(w.app.http().Requests("POST", Get_Notes::kClassNotePath).size(), 1u);
    std::vector<std::string> waiting;
    for (const auto& p : pendingnotes::Load(w.app.saveFile())) waiting.push_back(p->userid.Str() + " " + p->kind.Str());
    EXPECT_THAT(waiting, ElementsAre("u-bia class", "u-bia course"));
}

// A class note of one school waits; the student switches to another school. Its progress takes
// none of the first school's notes, also from entries kept before they carried their school.
class WaitingNoteSchool : public ::testing::TestWithParam<bool> {};

}  // namespace

// A waiting note as the save file kept it before the entries carried their school. (Outside the
// unnamed namespace: clang warns of the record's unused comparison there.)
namespace notestest {
struct EarlierPendingNote {
    Text userid, kind, key, body;
};
JSON_RECORD(EarlierPendingNote, userid, kind, key, body)
}  // namespace notestest

namespace {
using notestest::EarlierPendingNote;

TEST_P(WaitingNoteSchool, OnlyItsOwnSchoolsProgressTakesAWaitingClassNote) {
    const bool keptWithSchool = GetParam();
    RecordedWorld w(false);
    SaveList(w.app.saveFile(), "AllSchool_boreal", Tree("boreal"));
    w.app.http().OnPost(Get_Notes::kClassNotePath).Reply(FakeHttp::Fail());
    PostNote_Subjects body{"a2", "u1", "3Ano", "mat", "aurora", "da aurora", "00:01:05", "u-ana"};
    if (keptWithSchool) {
        pendingnotes::Keep(w.app.saveFile(),
                           {"u-ana", pendingnotes::kClass, pendingnotes::KeyOf(body), json::Write(body), "aurora"});
    } else {
        auto earlier = std::make_shared<EarlierPendingNote>(
            EarlierPendingNote{"u-ana", pendingnotes::kClass, pendingnotes::KeyOf(body), json::Write(body)});
        SaveList(w.app.saveFile(), pendingnotes::kDocument, List<EarlierPendingNote>{earlier});
    }
    w.Start();
    ASSERT_EQ(w.page().allSchoolUser.schoollevelsubjectseasonclassusernoteList.size(), 1u) << "its own school takes it";

    w.app.prefs().SetString("SchoolID_User", "boreal");
    w.page().Load_Start();
    w.app.Advance(1.0);   // boreal's progress downloaded and shown
    EXPECT_THAT(w.page().allSchoolUser.schoollevelsubjectseasonclassusernoteList, IsEmpty());
    // A note written in boreal saves boreal's document: aurora's note is not in it.
    w.PlayClass(0, 30000);
    w.notes().bnt_addNote->Click();
    w.notes().if_NoteMessage->SetText("da boreal");
    w.notes().bnt_saveNote->Click();
    std::vector<std::string> inBoreal;
    for (const auto& n : w.Stored("boreal").schoollevelsubjectseasonclassusernoteList)
        inBoreal.push_back(n->schoolid.Str() + " " + n->message.Str());
    EXPECT_THAT(inBoreal, ElementsAre("boreal da boreal"));

    w.app.prefs().SetString("SchoolID_User", "aurora");
    w.page().Load_Start();
    w.app.Advance(1.0);
    std::vector<std::string> inAurora;
    for (const auto& n : w.page().allSchoolUser.schoollevelsubjectseasonclassusernoteList)
        inAurora.push_back(n->schoolid.Str() + " " + n->message.Str());
    EXPECT_THAT(inAurora, ElementsAre("aurora da aurora"));
}

INSTANTIATE_TEST_SUITE_P(Entries, WaitingNoteSchool, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "KeptWithItsSchool" : "KeptBeforeItCarriedOne");
});

}  // namespace
