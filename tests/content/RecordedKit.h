/*
 * Builds school trees, progress answers and a running app for tests that need recorded classes.
 * The builders nest from class to unit, subject and year, and the JSON helpers produce the
 * matching server text. RecordedWorld stores the tree, sets the preferences and scripts the HTTP
 * answers before it loads the main scene, so the app finds them at start. The ids link these
 * parts: the school, level and user in the preferences have to agree with those in the tree and in
 * the progress records. Afterwards the accessors look up live scene objects on every call.
 */
#pragma once
// The main scene with a logged-in student, a stored school tree and the recorded-classes page,
// for the recorded-classes, notes and course-page tests.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "app/Scenes.h"
#include "content/AllCourses.h"
#include "content/Card_Task.h"
#include "content/GetSubjectUser.h"
#include "content/Get_Notes.h"
#include "content/PlayerVideo.h"
#include "platform/json/Json.h"
#include "platform/services/SaveFileRecords.h"
#include "records/Getdata_db.h"
#include "shell/Page.h"
#include "shell/Screen_Controller.h"
#include "support/AppHarness.h"

namespace recordedtest {

using ClassPtr = Shared<Getdata_db::SchoolLevelSubjectSeasonClasses>;
using SeasonPtr = Shared<Getdata_db::SchoolLevelSubjectSeasons>;
using SubjectPtr = Shared<Getdata_db::SchoolLevelSubjects>;
using YearPtr = Shared<Getdata_db::AllSchool>;

// Derives the texts from the ids: "aurora", "mat", "u1" and "a1" give the title "Aula a1" and a
// URL ending in aurora-mat-u1-a1.mp4. The level is not part of the URL, so class a1 of the same
// subject and unit in two years shares one address and differs by levelid.
inline ClassPtr Class(const std::string& school, const std::string& level, const std::string& subject,
                      const std::string& season, const std::string& id, const std::string& duration = "02:00") {
    auto c = std::make_shared<Getdata_db::SchoolLevelSubjectSeasonClasses>();
    c->schoolid = school;
    c->levelid = level;
    c->subjectid = subject;
    c->seasonid = season;
    c->classid = id;
    c->title = "Aula " + id;
    c->description = "Sobre " + id;
    c->url = "https://videos.escola.test/" + school + "-" + subject + "-" + season + "-" + id + ".mp4";
    c->videoduration = duration;
    c->exerciseshortmessage = " ";
    return c;
}

// Does not write its id into the classes. They already carry a seasonid, so the caller passes the
// same id to both.
inline SeasonPtr Season(const std::string& id, const std::string& title, std::vector<ClassPtr> classes) {
    auto s = std::make_shared<Getdata_db::SchoolLevelSubjectSeasons>();
    s->seasonid = id;
    s->title = title;
    s->schoollevelsubjectseasonclasses = List<Getdata_db::SchoolLevelSubjectSeasonClasses>(std::move(classes));
    return s;
}

// The level has to equal the one in the classes below it, and the subject id likewise; nothing
// here copies them down.
inline SubjectPtr Subject(const std::string& level, const std::string& id, const std::string& title,
                          std::vector<SeasonPtr> seasons) {
    auto s = std::make_shared<Getdata_db::SchoolLevelSubjects>();
    s->levelid = level;
    s->subjectid = id;
    s->title = title;
    s->schoollevelsubjectseasons = List<Getdata_db::SchoolLevelSubjectSeasons>(std::move(seasons));
    return s;
}

// Top of the tree. A student's year is found by levelid, while the title is the text to show.
inline YearPtr Year(const std::string& school, const std::string& level, const std::string& title,
                    std::vector<SubjectPtr> subjects) {
    auto y = std::make_shared<Getdata_db::AllSchool>();
    y->schoolid = school;
    y->levelid = level;
    y->title = title;
    y->schoollevelsubjects = List<Getdata_db::SchoolLevelSubjects>(std::move(subjects));
    return y;
}

// A school with two years; the 3rd year has maths (two units) and history (one unit).
inline List<Getdata_db::AllSchool> Tree(const std::string& school) {
    // Captures `school` by reference, which is fine because the lambda is used only inside this
    // function. The id a1 appears in both years and again in history, so a lookup by class id
    // alone would mix up classes that the level, subject and season keep apart.
    const auto c = [&](const char* level, const char* subject, const char* season, const char* id) {
        return Class(school, level, subject, season, id);
    };
    return List<Getdata_db::AllSchool>{
        Year(school, "2Ano", "2º Ano", {Subject("2Ano", "mat", "Matemática", {Season("u1", "Unidade 1", {c("2Ano", "mat", "u1", "a1")})})}),
        Year(school, "3Ano", "3º Ano",
             {Subject("3Ano", "mat", "Matemática",
                      {Season("u1", "Unidade 1", {c("3Ano", "mat", "u1", "a1"), c("3Ano", "mat", "u1", "a2"),
                                                  c("3Ano", "mat", "u1", "a3")}),
                       Season("u2", "Unidade 2", {c("3Ano", "mat", "u2", "b1"), c("3Ano", "mat", "u2", "b2")})}),
              Subject("3Ano", "hist", "História", {Season("h1", "Antiguidade", {c("3Ano", "hist", "h1", "a1")})})}),
    };
}

// Joins ready-made JSON objects, with a comma before every one but the first: two records r1 and
// r2 become [r1,r2]. Both lists are written even when empty, so Progress({}) is still a complete
// answer with two empty arrays.
inline std::string Progress(const std::vector<std::string>& records, const std::vector<std::string>& notes = {}) {
    std::string out = R"({"schoollevelsubjectseasonclassuserList":[)";
    for (size_t i = 0; i < records.size(); ++i) out += (i ? "," : "") + records[i];
    out += R"(],"schoollevelsubjectseasonclassusernoteList":[)";
    for (size_t i = 0; i < notes.size(); ++i) out += (i ? "," : "") + notes[i];
    return out + "]}";
}

// A progress record as the back end writes it.
inline std::string Record(const std::string& school, const std::string& level, const std::string& subject,
                          const std::string& season, const std::string& classid, const std::string& watched,
                          const std::string& status = "watching", const std::string& user = "u-ana") {
    // The values are pasted in unescaped, so they must contain no quotes or backslashes. The
    // default user is the one RecordedWorld logs in.
    return R"({"schoolid":")" + school + R"(","levelid":")" + level + R"(","subjectid":")" + subject +
           R"(","classid":")" + classid + R"(","userid":")" + user + R"(","seasonid":")" + season +
           R"(","videostatus":")" + status + R"(","videowatched":")" + watched + R"("})";
}

// The id comes before the message, and as all the parameters are strings, swapped arguments still
// compile. The id holds the note's time in the video, such as "00:01:05".
inline std::string Note(const std::string& school, const std::string& level, const std::string& subject,
                        const std::string& season, const std::string& classid, const std::string& noteid,
                        const std::string& message, const std::string& user = "u-ana") {
    return R"({"schoolid":")" + school + R"(","levelid":")" + level + R"(","subjectid":")" + subject +
           R"(","classid":")" + classid + R"(","seasonid":")" + season + R"(","userid":")" + user +
           R"(","noteid":")" + noteid + R"(","message":")" + message + R"("})";
}

// A student of the 3rd year at school "aurora", with everything scripted in the constructor. Tests
// reach the app through the accessors and read results from widgets, from requests or from the
// save file.
struct RecordedWorld {
    AppHarness app{RegisterAppScenes};
    QTemporaryDir data;

    // `start`: load the main scene at once (a test may first script more answers).
    explicit RecordedWorld(bool start = true, const std::string& progress = Progress({})) {
        // The data folder and the video length are set before the scene loads, so that players
        // made later take the two-minute length.
        app.device().dataPath = data.path().toStdString();
        app.video().Defaults().durationMs = 120000;
        FakePrefs& p = app.prefs();
        p.SetString("ProfileType", "Student");
        p.SetString("UserID", "u-ana");
        p.SetString("SchoolID_User", "aurora");
        // Selects the second year of the tree, the one with two subjects; the other year is there
        // to show that it is left out.
        p.SetString("LevelID", "3Ano");
        // The key ends in the school id, which must be the same as SchoolID_User above.
        SaveList(app.saveFile(), "AllSchool_aurora", Tree("aurora"));
        app.http().OnGet(GetSubjectUser::kProgressPath).Reply(FakeHttp::Ok(progress));
        // These posts get an empty object as a successful answer, so saving or deleting notes and
        // reporting progress do not fail in tests that are about something else.
        for (const char* path : {Get_Notes::kClassNotePath, Get_Notes::kClassNoteDeletePath, Get_Notes::kCourseNotePath,
                                 Get_Notes::kCourseNoteDeletePath, PlayerVideo::kClassesPath, PlayerVideo::kCoursesPath})
            app.http().OnPost(path).Reply(FakeHttp::Ok("{}"));
        // With `start` false the caller adds its own answers and then calls Start() itself.
        if (start) Start();
    }
    // The second of simulated time lets the scene finish its first steps, so tests begin with a
    // settled page.
    void Start() {
        app.LoadScene("Main");
        app.Advance(1.0);
    }

    // This and the accessors below dereference what they find, so call them after Start(). They
    // search anew each time and keep no pointer between calls.
    GetSubjectUser& page() { return *app.Find<GetSubjectUser>(true); }
    Get_Notes& notes() { return *app.Find<Get_Notes>(true); }
    PlayerVideo& video() { return *app.Find<PlayerVideo>(true); }
    AllCourses& courses() { return *app.Find<AllCourses>(true); }
    Screen_Controller& sc() { return *app.Find<Screen_Controller>(true); }
    // Needs a video page that already has its player. The cast gives access to the fake's own
    // controls, such as SeekMs.
    FakeStreamingPlayer& player() { return *dynamic_cast<FakeStreamingPlayer*>(video().mediaPlayer); }

    // Card pointers belong to the scene, so do not keep them across a rebuild of the list.
    std::vector<Card_Task*> Cards() {
        std::vector<Card_Task*> out;
        for (Object* o : page().Content_Classes->children())
            if (auto* c = o->GetComponent<Card_Task>()) out.push_back(c);
        return out;
    }
    std::vector<std::string> CardTitles() {
        std::vector<std::string> out;
        for (Card_Task* c : Cards()) out.push_back(c->txtTitle->Text());
        return out;
    }
    std::vector<GetLevel*> Tabs() { return page().Tabs(); }
    std::vector<Notes_Cards*> NoteCards() {
        std::vector<Notes_Cards*> out;
        for (Object* o : notes().Content_CounterNotes->children())
            if (auto* c = o->GetComponent<Notes_Cards>()) out.push_back(c);
        return out;
    }
    std::vector<std::string> NoteTimes() {
        std::vector<std::string> out;
        for (Notes_Cards* c : NoteCards()) out.push_back(c->txt_TitleTime->Text());
        return out;
    }
    // Reads the save file and not the page, to prove that progress was really written. EXPECT is
    // used because ASSERT cannot stand in a function that returns a value; when loading fails, the
    // test is marked failed and the caller still gets a record.
    Getdata_db::AllSchoolUser Stored(const std::string& school = "aurora") {
        Getdata_db::AllSchoolUser out;
        EXPECT_TRUE(LoadRecord(app.saveFile(), "AllSchoolUsrNtV_" + school, out)) << school;
        return out;
    }
    // Plays the class card at `index` and lets the player reach `positionMs`.
    void PlayClass(size_t index, int64_t positionMs) {
        std::vector<Card_Task*> cards = Cards();
        // Stops before the index is used when there are too few cards.
        ASSERT_LT(index, cards.size());
        cards[index]->bnt_Class->Click();
        // Half a second for the video page to open and start the player, which the next line
        // needs.
        app.Advance(0.5);
        player().SeekMs(positionMs);
        // Two frames for the page to take in the new position. PlayClass(0, 65000) leaves the
        // first class at 1:05 of its 2:00.
        app.RunFrames(2);
    }
};

}  // namespace recordedtest
