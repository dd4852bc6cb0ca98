/*
 * Checks the developer tools by adding each one to a small scene and moving simulated time
 * forward. The ReadJson tests script the server's answers first, then start the tool and look at
 * the requests, the written file and the status label. The remaining tests compare plain
 * conversion functions with fixed inputs and, where a component has a display, read its label.
 * Time passes through Advance, so retries and stopwatches can be measured exactly.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "DevWorld.h"
#include "devtools/DebugDisplays.h"
#include "devtools/ReadJson.h"
#include "platform/json/Json.h"
#include "support/CapturingLog.h"

namespace {

// ---------------------------------------------------------------------------------------------
// ReadJson

constexpr const char* kRows = R"([{"title":"Novidades","id":"r1","position":1,"type":"row","courses":[]}])";

// `tool` and `status` stay null until Start() has built the scene.
struct ReadJsonTool : ::testing::Test {
    DevWorld w;
    QTemporaryDir dir;
    ReadJson* tool = nullptr;
    ui::Label* status = nullptr;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The tool writes below this root, so its files end up in the temporary folder.
        w.app.pictures().root = dir.path().toStdString();
        // The ampersand and the space have to be percent-encoded in the query: "a&b c" must arrive
        // as a%26b%20c. Left raw, the ampersand would end the parameter after "a".
        w.app.prefs().SetString("UserID", "a&b c");
    }
    // Kept apart from SetUp because the answers must be scripted before the tool sends its first
    // request. The label is put on the object before the component, so it is there when the tool
    // begins.
    void Start() {
        w.Scene([this](Engine& e) {
            Object* o = e.CreateObject("ReadJson");
            status = o->SetWidget(new ui::Label);
            tool = o->AddComponent<ReadJson>();
        });
    }
    QString FilePath() const { return dir.filePath("assets/Jsons/HomeCourses.json"); }
};

TEST_F(ReadJsonTool, TriesAgainAfterFailuresThenWritesTheRows) {
    // The answers are used up in order: no connection, then an error status, then valid rows. Two
    // failures therefore mean three requests and two log lines.
    w.app.http()
        .OnGet("/prod/course")
        .Reply(FakeHttp::Fail("Connection refused"))
        .Reply(FakeHttp::Status(500, "erro"))
        .Reply(FakeHttp::Ok(kRows));
    // Created before Start(), so the first failure is captured too.
    CapturingLog log;
    Start();
    w.Advance(10);
    const auto requests = w.app.http().Requests("/prod/course");
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_NE(requests[0].url.find("userid=a%26b%20c"), std::string::npos) << requests[0].url;
    EXPECT_EQ(requests[0].Header("Accept"), "application/json");
    EXPECT_LT(requests[0].time + 0.3, requests[1].time) << "paced, not a hot loop";
    EXPECT_EQ(log.Count("Trying get API again!"), 2);

    QFile file(FilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    List<Getdata_db::HomeCourses> back;
    ASSERT_TRUE(json::ReadList(file.readAll().toStdString(), back));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->title, "Novidades");
    // rfind with position 0 tests for a prefix, so the text after the first line may vary.
    EXPECT_EQ(status->Text().rfind("Home: Sucessfull! \n", 0), 0u) << status->Text();
    // Compares the whole folder listing, so an extra file of whatever name would be noticed.
    EXPECT_TRUE(QDir(dir.filePath("assets/Jsons")).entryList(QDir::Files) == QStringList{"HomeCourses.json"})
        << "no temporary file is left behind";
}

TEST_F(ReadJsonTool, AnUnwritableFolderShowsTheErrorAndKeepsTheOldFile) {
    // "Jsons" is a plain file, so no folder can be made there.
    QDir().mkpath(dir.filePath("assets"));
    // A file now holds the name the folder would need, which makes creating the folder fail while
    // the download itself works.
    QFile blocker(dir.filePath("assets/Jsons"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("x");
    blocker.close();
    w.app.http().OnGet("/prod/course").Reply(FakeHttp::Ok(kRows));
    Start();
    w.Advance(5);
    // A failed download is repeated, but a failed write is not: one request in five seconds.
    EXPECT_EQ(w.app.http().Requests("/prod/course").size(), 1u) << "a write failure ends the routine";
    EXPECT_EQ(status->Text().rfind("<Color=RED>Home Error: ", 0), 0u) << status->Text();
    // The rows are in memory although they could not be saved.
    EXPECT_EQ(tool->homeCourses.size(), 1u);
}

TEST_F(ReadJsonTool, AnAnswerThatIsNoListOrNeverComesIsTriedAgain) {
    struct Case {
        const char* name;
        FakeHttp::Answer first;
        // How long the first request takes to count as failed: nothing for an unreadable body, the
        // full silence limit for an answer that never comes.
        double failsAfter;
    };
    const Case cases[] = {{"no list", FakeHttp::Ok("<html>"), 0}, {"hang", FakeHttp::Silent(), kAnswerSilenceSeconds}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world per case, so requests and time start from zero. The folder is shared between
        // the cases.
        DevWorld world;
        world.app.pictures().root = dir.path().toStdString();
        // Without this, the second case would find the first one's file and pass the final check
        // with nothing written.
        QFile::remove(FilePath());
        world.app.http().OnGet("/prod/course").Reply(c.first).Reply(FakeHttp::Ok(kRows));
        world.Scene([](Engine& e) { e.CreateObject("ReadJson")->AddComponent<ReadJson>(); });
        world.Advance(c.failsAfter + 5);
        const auto asked = world.app.http().Requests("/prod/course");
        ASSERT_EQ(asked.size(), 2u);
        // The gap covers the wait for the failure plus the pause before the retry, so the silent
        // case needs the whole limit and 0.3 seconds more.
        EXPECT_GE(asked[1].time - asked[0].time, c.failsAfter + 0.3);
        EXPECT_TRUE(QFile::exists(FilePath()));
    }
}

// ---------------------------------------------------------------------------------------------
// Conversions and displays

struct ClockCase {
    const char* text;
    // Every field is in milliseconds, and the total is their sum.
    float hours, minutes, seconds, total;
};

TEST(ConvertTimeToMS, TwoOrThreeNumbersSetTheFieldsAndAnythingElseKeepsThem) {
    DevWorld w;
    TESTE_DELETE_THIS* c = nullptr;
    w.Scene([&](Engine& e) { c = e.CreateObject("T")->AddComponent<TESTE_DELETE_THIS>(); });
    // 1 hour, 8 minutes and 35 seconds: 3600000 + 480000 + 35000 = 4115000.
    EXPECT_FLOAT_EQ(c->totalMilliseconds, 4115000) << "\"1:8:35\" at start";
    // The order of the rows matters, because one component goes through all of them and a refused
    // text keeps the values of the row before. "2:30" also shows that two parts set the hours back
    // to 0 after the starting "1:8:35".
    const ClockCase cases[] = {
        {"2:30", 0, 120000, 30000, 150000},
        {"5", 0, 120000, 30000, 150000},        // one part: unchanged
        {"a:b", 0, 120000, 30000, 150000},      // not numbers: unchanged
        {"1:x:3", 0, 120000, 30000, 150000},
        {"1:8:35", 3600000, 480000, 35000, 4115000},
        {"1:2:3:4", 3600000, 480000, 35000, 4115000},
    };
    for (const ClockCase& k : cases) {
        c->Convert_TimeToMS(k.text);
        EXPECT_FLOAT_EQ(c->hours, k.hours) << k.text;
        EXPECT_FLOAT_EQ(c->minutes, k.minutes) << k.text;
        EXPECT_FLOAT_EQ(c->seconds, k.seconds) << k.text;
        EXPECT_FLOAT_EQ(c->totalMilliseconds, k.total) << k.text;
    }
}

TEST(ConvertTimeSpanTest, ShowsTheMomentInTheDeviceClocksZone) {
    EXPECT_EQ(ConvertTimeSpan::Format(0, QTimeZone::utc()), "00:00");
    // This moment is 19:30:05 UTC, and São Paulo is three hours behind, so the same value reads
    // 16:30 there.
    EXPECT_EQ(ConvertTimeSpan::Format(1614367805468, QTimeZone::utc()), "19:30");
    EXPECT_EQ(ConvertTimeSpan::Format(1614367805468, QTimeZone("America/Sao_Paulo")), "16:30");
    // 59999 ms is cut to 59 seconds, which is still minute 0.
    EXPECT_EQ(ConvertTimeSpan::Format(59999, QTimeZone::utc()), "00:00") << "whole seconds, remainder dropped";

    DevWorld w;
    // The clock says 09:00, yet the label must show 00:00: the component displays its own time
    // stamp and takes the zone from the clock.
    w.app.clock().Set(QDateTime(QDate(2024, 3, 4), QTime(9, 0), QTimeZone::utc()));
    ui::Label* label = nullptr;
    w.Scene([&](Engine& e) {
        Object* o = e.CreateObject("Clock");
        label = o->SetWidget(new ui::Label);
        o->AddComponent<ConvertTimeSpan>()->timeStamp = 0;
    });
    EXPECT_EQ(label->Text(), "00:00");
}

// Frames divided by seconds, so 45 frames in 2 seconds give 22.5, and a whole result is shown
// without decimals. Zero elapsed time must give 0 and not a division by zero.
TEST(FPSDisplayTest, AveragesOverTheWholeRunAndShowsZeroAtTheStart) {
    EXPECT_EQ(FPSDisplay::Text(0, 0), "0 fps");
    EXPECT_EQ(FPSDisplay::Text(120, 2), "60 fps");
    EXPECT_EQ(FPSDisplay::Text(45, 2), "22.5 fps");

    DevWorld w;
    FPSDisplay* fps = nullptr;
    w.Scene([&](Engine& e) { fps = e.CreateObject("FPS")->AddComponent<FPSDisplay>(); });
    w.Advance(1);
    // The object was given no label here, so the component has to supply its own.
    ASSERT_TRUE(fps->label);
    EXPECT_EQ(fps->label->Text(), FPSDisplay::Text(w.engine().frameCount(), w.engine().unscaledTime()));
    // Integer arithmetic: 1688 / 100 is 16, plus 4 makes 20.
    EXPECT_EQ(fps->label->height(), 844 * 2 / 100 + 4);
}

// The expected 3.0 is 1.5 + 1.0 + 0.5, so the second spent disabled counts as well. A watch that
// paused would show 2.0, and one restarted by the second enable 0.5.
TEST(LOGTest, AnEnableResumesTheStopwatchAndStopTimeShowsIt) {
    DevWorld w;
    LOG* log = nullptr;
    ui::Label* label = nullptr;
    w.Scene([&](Engine& e) {
        Object* o = e.CreateObject("Log");
        label = o->SetWidget(new ui::Label);
        log = o->AddComponent<LOG>();
    });
    w.Advance(1.5);
    log->SetEnabled(false);
    w.Advance(1.0);
    log->SetEnabled(true);
    w.Advance(0.5);
    log->StopTime();
    const std::string prefix = "Time Since Loaded : ";
    // Has to hold before the number is cut out behind the prefix.
    ASSERT_EQ(label->Text().rfind(prefix, 0), 0u) << label->Text();
    EXPECT_NEAR(std::stod(label->Text().substr(prefix.size())), 3.0, 0.05) << "a second enable neither restarts nor stops it";
    w.Advance(1.0);
    // Another second has passed, but a stopped watch keeps showing 3.0 and not 4.0.
    log->StopTime();
    EXPECT_NEAR(std::stod(label->Text().substr(prefix.size())), 3.0, 0.05) << "stopped";
}

TEST(GetIPTest, TakesTheFirstIPv4AddressOrSaysThereIsNone) {
    EXPECT_EQ(GetIP::Describe({QHostAddress("::1"), QHostAddress("10.0.0.5"), QHostAddress("192.168.0.2")}), "IP:10.0.0.5");
    EXPECT_EQ(GetIP::Describe({QHostAddress("fe80::1")}), "IP: this host has no IPv4 address");
    EXPECT_EQ(GetIP::Describe({}), "IP: this host has no IPv4 address");
}

}  // namespace
