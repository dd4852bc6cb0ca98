// The recorded classes and a note against the local back end, through the real Qt HTTP
// client: a primary-year student lands on the recorded classes, picks a subject and a season,
// plays a class, takes a note at 1:05 and finds it again after a restart.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "RecordedKit.h"
#include "support/LocalBackendApp.h"

using namespace recordedtest;

namespace {

class RecordedEndToEnd : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp makes gtest skip the test body, so net.app is not touched when the
    // back end did not start.
    void SetUp() override { ASSERT_TRUE(net.Start()) << net.error; }

    // Has to run before a scene loads, for the first app and for the restarted one. Both get the
    // same folder, and 300000 ms is a five-minute video, so the later seek to 65 seconds falls
    // well inside it.
    static void Prepare(AppHarness& app, const QTemporaryDir& data) {
        app.device().dataPath = data.path().toStdString();
        app.video().Defaults().durationMs = 300000;
    }
    // Reads the list's current children at the moment of the call, so fetch again after a new
    // subject or season is picked. A page that is not there yet gives an empty vector, which lets
    // the waiting conditions call this on early frames.
    static std::vector<Card_Task*> Cards(AppHarness& app) {
        std::vector<Card_Task*> out;
        if (auto* page = app.Find<GetSubjectUser>(true))
            for (Object* o : page->Content_Classes->children())
                if (auto* c = o->GetComponent<Card_Task>()) out.push_back(c);
        return out;
    }
    // Returns the titles in child order, as shown on screen. It proves what is listed, whereas
    // HasNote proves what was downloaded.
    static std::vector<std::string> NoteTimes(AppHarness& app) {
        std::vector<std::string> out;
        if (auto* notes = app.Find<Get_Notes>(true))
            for (Object* o : notes->Content_CounterNotes->children())
                if (auto* c = o->GetComponent<Notes_Cards>()) out.push_back(c->txt_TitleTime->Text());
        return out;
    }
    // Looks in the page's progress data and not in the widgets, so a note that is merely drawn
    // does not count. The page must exist. The note's id is its time in the video, hence the
    // comparison with "00:01:05".
    static bool HasNote(AppHarness& app, const std::string& message) {
        for (const auto& n : app.Find<GetSubjectUser>(true)->allSchoolUser.schoollevelsubjectseasonclassusernoteList)
            if (n->message == message && n->noteid == "00:01:05") return true;
        return false;
    }
    // Picks Português, its second unit, and plays its first class.
    static void PlayPortugueseClass(AppHarness& app) {
        // The helper returns void because gtest's ASSERT macros return from the function they
        // stand in.
        auto* page = app.Find<GetSubjectUser>(true);
        ASSERT_NE(page, nullptr);
        const auto subjects = page->classes_subjects->Options();
        // The subject is found by its title, since its position depends on what the back end
        // sends. The distance from the first option is the index SetValue takes: a third place in
        // the list gives 2.
        const auto it = std::find(subjects.begin(), subjects.end(), "Português");
        ASSERT_NE(it, subjects.end());
        page->classes_subjects->SetValue(static_cast<int>(it - subjects.begin()));
        // Checked after the subject is set, because the units belong to the picked subject. At
        // least two are needed for index 1 to exist.
        ASSERT_GE(page->classes_Seasons->OptionCount(), 2);
        page->classes_Seasons->SetValue(1);
        // Fetched after both choices, so the first card belongs to the chosen unit.
        const auto cards = Cards(app);
        ASSERT_FALSE(cards.empty());
        ASSERT_TRUE(app.Click(cards[0]->bnt_Class));
        auto* video = app.Find<PlayerVideo>(true);
        // Waits for the page's own flag and for the player itself. The null player of an unopened
        // video is not reached, as Playing is tested first.
        ASSERT_TRUE(app.RunUntil([&] { return video->Playing && video->mediaPlayer->IsPlaying(); }));
    }

    LocalBackendApp net;
    QTemporaryDir data;
};

TEST_F(RecordedEndToEnd, APrimaryStudentTakesANoteOnARecordedClassThatOutlivesARestart) {
    // Good until net.app.reset() below; from there on the test uses `again`.
    AppHarness& app = *net.app;
    Prepare(app, data);
    app.LoadScene("Login");
    app.RunFrames(2);
    ASSERT_TRUE(app.Type("username", "ana.souza"));
    ASSERT_TRUE(app.Type("password", "ana123"));
    ASSERT_TRUE(app.Click("bntLogin"));
    ASSERT_TRUE(app.RunUntil([&] { return app.engine().activeSceneName() == "Main"; }));

    Screen_Controller* sc = app.Find<Screen_Controller>(true);
    // Taken in engine time, so the wait follows the app's clock. With a start at 10, the condition
    // cannot hold before the time has passed 13, even if the page shows earlier.
    const double mainStart = app.engine().time();
    ASSERT_TRUE(app.RunUntil([&] {
        return app.engine().time() > mainStart + 3 && !sc->actives_Pages.Page_Load_Screen->Shown() &&
               sc->actives_Pages.Page_Recorded_Classes->Shown() && !Cards(app).empty() &&
               app.Find<GetSubjectUser>(true)->Tabs().size() >= 5;
    })) << "the recorded classes of the student's year";
    EXPECT_EQ(app.Find<GetSubjectUser>(true)->Custom_LevelID, "3Ano");
    app.RunFrames(2);
    EXPECT_TRUE(QFileInfo::exists(app.Screenshot("e2e_recorded_classes")));
    // What it pictures: the page with its class cards, each as tall as its content, the task
    // button right under the watch button and nothing empty below it.
    EXPECT_TRUE(sc->actives_Pages.Page_Recorded_Classes->Shown());
    for (Card_Task* c : Cards(app)) {
        SCOPED_TRACE(c->txtTitle->Text());
        QWidget* card = c->gameObject()->widget();
        // Hidden cards are skipped, as their geometry says nothing about the picture.
        if (!card->isVisible()) continue;
        // Asks the layout for the height it needs at the card's real width, so wrapped text is
        // counted.
        EXPECT_EQ(card->height(), card->layout()->totalHeightForWidth(card->width()));
        // The casts give both branches of the conditional one common type.
        QWidget* last = c->HasTask ? static_cast<QWidget*>(c->bnt_Task) : static_cast<QWidget*>(c->bnt_Class);
        // mapTo turns the button's corner into card coordinates, so its edges can be compared with
        // the card's height.
        const QRect lastRect(last->mapTo(card, QPoint()), last->size());
        // QRect::bottom() is the last row inside the rectangle. A button at 80 with height 30 ends
        // at 109; in a card 120 high the difference is 11, for 10 blank rows.
        EXPECT_LE(card->height() - lastRect.bottom(), 12) << "the card ends under its last button";
        if (c->HasTask) {
            const int gap = lastRect.top() - (c->bnt_Class->mapTo(card, QPoint()).y() + c->bnt_Class->height());
            EXPECT_LE(gap, 6) << "no blank line above the task button";
        }
        EXPECT_LT(card->height(), 200);
    }
    PlayPortugueseClass(app);
    auto* video = app.Find<PlayerVideo>(true);
    // A copy of the id, kept to recognise the same class after this app is gone.
    const std::string classid = video->ClassID;
    // 65000 ms is 1 minute 5 seconds, the "00:01:05" expected below. The harness plays on the fake
    // player even with real HTTP, so the cast reaches its SeekMs. Two frames then pass before the
    // note is opened.
    dynamic_cast<FakeStreamingPlayer*>(video->mediaPlayer)->SeekMs(65000);
    app.RunFrames(2);
    ASSERT_TRUE(app.Click("bnt_addNote"));
    ASSERT_TRUE(app.Type("if_NoteMessage", "Rever a concordância"));
    ASSERT_TRUE(app.Click("bnt_saveNote"));
    // Checked straight after the click with no frame in between, so the note is listed before the
    // back end has answered.
    EXPECT_EQ(NoteTimes(app), std::vector<std::string>{"00:01:05"});
    // Posted, then the progress downloaded again with the note in it.
    ASSERT_TRUE(app.RunUntil([&] {
        // Walks the requests in the order served. A progress download counts only once a note post
        // has succeeded before it: progress, note, progress passes, while progress, note does not.
        bool posted = false, reloaded = false;
        for (const auto& s : net.server->served()) {
            if (s.path == QLatin1String(Get_Notes::kClassNotePath)) posted = s.status == 200;
            else if (posted && s.path == QLatin1String(GetSubjectUser::kProgressPath)) reloaded = s.status == 200;
        }
        return reloaded && HasNote(app, "Rever a concordância");
    })) << "the note reaches the back end";
    EXPECT_TRUE(sc->actives_Pages.Page_Video->Shown());
    EXPECT_EQ(NoteTimes(app), std::vector<std::string>{"00:01:05"}) << "still listed";
    EXPECT_EQ(net.server->served().back().path, QLatin1String(GetSubjectUser::kProgressPath)) << "no progress post yet";
    const double listed = app.engine().time();
    app.RunUntil([&] { return app.engine().time() > listed + 1; });   // the list's resizer runs
    EXPECT_TRUE(QFileInfo::exists(app.Screenshot("e2e_recorded_class_note")));

    // A restart: the stored login, preferences and save file, a new app on the same back end.
    const auto documents = app.saveFile().documents;
    // `const auto` makes copies, which must exist before reset() destroys the app that owns the
    // originals.
    const auto prefs = app.prefs().saved();
    // Reset first, so the old app is fully gone before the new one is built; a plain assignment
    // would construct the second while the first still lived. `app`, `sc` and `video` must not be
    // used from here on.
    net.app.reset();
    // The addresses come from the server that is still running, so the note posted earlier is
    // there for the new app to download.
    net.app = std::make_unique<AppHarness>(AppHarness::RealHttp{.http = std::make_shared<QtHttp>(),
                                                                .restBase = net.server->restBase().toStdString(),
                                                                .webSocketUrl = net.server->webSocketUrl().toStdString(),
                                                                .pictures = nullptr,
                                                                .webSockets = nullptr});
    AppHarness& again = *net.app;
    Prepare(again, data);
    again.saveFile().documents = documents;
    for (const auto& [key, value] : prefs) again.prefs().Put(key, value);
    // Goes straight to the main scene with no login typed, which is why the documents and
    // preferences are put back first.
    again.LoadScene("Main");
    Screen_Controller* sc2 = again.Find<Screen_Controller>(true);
    const double restart = again.engine().time();
    ASSERT_TRUE(again.RunUntil([&] {
        return again.engine().time() > restart + 3 && !sc2->actives_Pages.Page_Load_Screen->Shown() &&
               sc2->actives_Pages.Page_Recorded_Classes->Shown() && !Cards(again).empty();
    }));
    PlayPortugueseClass(again);
    EXPECT_EQ(again.Find<PlayerVideo>(true)->ClassID, classid);
    // No note was taken in this run, so the entry has to come from what was kept.
    EXPECT_EQ(NoteTimes(again), std::vector<std::string>{"00:01:05"});
    auto* notes = again.Find<Get_Notes>(true);
    Object* first = notes->Content_CounterNotes->child(0);
    EXPECT_EQ(first->GetComponent<Notes_Cards>()->label_showMessage->Text(), "Rever a concordância");
}

}  // namespace
