// The roll call end to end on the local back end, two devices on the real HTTP and WebSocket
// clients: the teacher of Matemática in room 3A opens today's class from a live card and
// generates a code, a 3A student types it into her live card, the teacher's online list fills
// from the push, the teacher marks another student and saves, and a back end restarted on the
// same state file answers those marks.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "RollCallKit.h"
#include "content/PlayerVideo.h"
#include "liveclasses/Attendence_Toggle.h"
#include "liveclasses/Attendences_Cards.h"
#include "liveclasses/Confirmation.h"
#include "liveclasses/GetStudents_Atendence.h"
#include "liveclasses/Get_Lives.h"
#include "liveclasses/Lives_Cards.h"
#include "platform/json/Json.h"
#include "shell/GoBack.h"
#include "shell/Screen_Controller.h"
#include "support/LocalBackendApp.h"
#include "liveclasses/ClassicSRIA_Attendence.h"
#include "liveclasses/ClassicSRIA_Lives.h"
#include "ui/Toast.h"

namespace {

bool LogIn(AppHarness& app, const char* user, const char* password) {
    app.LoadScene("Login");
    app.RunFrames(2);
    if (!app.Type("username", user) || !app.Type("password", password) || !app.Click("bntLogin")) return false;
    if (!app.RunUntil([&] { return app.engine().activeSceneName() == "Main"; })) return false;
    // The loading page covers the scene until the home rows are in.
    Screen_Controller* sc = app.Find<Screen_Controller>(true);
    return app.RunUntil([&] { return !sc->actives_Pages.Page_Load_Screen->Shown(); });
}

// The card of the live list that shows room 3A's Matemática, once the list has it.
Lives_Cards* MathCard(AppHarness& app) {
    Get_Lives* page = app.Find<Get_Lives>(true);
    if (!page || !page->classicSRIA_Lives) return nullptr;
    ClassicSRIA_Lives& list = *page->classicSRIA_Lives;
    for (int i = 0; i < int(list.Data.size()); ++i) {
        if (list.Data[size_t(i)].subjectid != "Matemática" || list.Data[size_t(i)].roomid != "3A") continue;
        if (auto* holder = list.GetItemViewsHolderIfVisible(i))
            if (holder->card()->roomid == "3A") return holder->card();
    }
    return nullptr;
}

std::string Banner(AppHarness& app) {
    Toast* t = app.Find<Toast>(true);
    return t && t->BannerShown() && t->txtMessage_Upper ? t->txtMessage_Upper->Text() : std::string();
}

void ShowLivePage(AppHarness& app) {
    Screen_Controller* sc = app.Find<Screen_Controller>(true);
    sc->NavigateToPage(sc->actives_Pages.Page_Live_Classes);
    app.RunFrames(2);
}

// The live page shown, then its card of 3A's Matemática once it is bound and started.
Lives_Cards* WaitForMathCard(AppHarness& app) {
    ShowLivePage(app);
    if (!app.RunUntil([&] {
            app.RunFrames(1);
            return MathCard(app) != nullptr;
        }))
        return nullptr;
    app.RunFrames(2);  // the card's own start, after its first binding
    return MathCard(app);
}

// The teacher of Matemática logged in, on the 3rd year's live tab: the card of 3A's class.
Lives_Cards* TeachersMathCard(AppHarness& teacher) {
    if (!LogIn(teacher, "carlos.mendes", "carlos123")) return nullptr;
    teacher.prefs().SetString("Custom_LevelID_live", "3Ano");
    Get_Lives* page = teacher.Find<Get_Lives>(true);
    if (!page) return nullptr;
    page->UpdateView();
    return WaitForMathCard(teacher);
}

// The in-person row of that student among the rows in view; null when none shows them.
Attendence_Toggle* InPersonRow(GetStudents_Atendence& roll, const std::string& userid) {
    for (auto* holder : roll.classicSRIA_Attendence_ToggleStudents->VisibleHolders())
        if (auto* c = static_cast<AttendenceToggleExpandableClientViewsHolder*>(holder)->card();
            c && c->studentUserID == userid)
            return c;
    return nullptr;
}

using Marks = std::map<std::string, std::pair<std::string, std::string>>;  // id -> present, online

// What the back end holds for a class, asked as any client would; empty when it cannot tell.
Marks MarksOnTheBackEnd(AppHarness& app, backend::LocalBackend& server, const std::string& school,
                        const std::string& level, const std::string& subject, const std::string& day) {
    QtHttp http;
    const auto call = http.Get(BuildUrl(server.restBase().toStdString(), "/prod/school/level/subject/class/attendance",
                                        {{"schoolid", school}, {"levelid", level}, {"subjectid", subject}, {"date", day}}));
    Getdata_db::UserAttendanceList answer;
    if (!app.RunUntil([&] { return call->Done(); }) || !call->Reply().Ok() || !json::Read(call->Reply().text, answer)) {
        ADD_FAILURE() << "the marks: " << call->Reply().error;
        return {};
    }
    Marks marks;
    for (const auto& e : answer.userattendanceList) marks[e->userid.Str()] = {e->ispresent.Str(), e->isonlineattendance.Str()};
    return marks;
}

TEST(RollCallEndToEnd, ACodeTypedByAStudentFillsTheTeachersOnlineListAndTheMarksSurviveARestart) {
    QTemporaryDir dir;
    LocalBackendApp world;
    world.statePath = dir.filePath("estado.json");
    ASSERT_TRUE(world.Start()) << world.error;
    world.StartSecond();
    AppHarness& teacher = *world.app;
    AppHarness& student = *world.second;
    world.SetClocks(QTime(10, 0));

    // The teacher, on the 3rd year's live tab.
    Lives_Cards* card = TeachersMathCard(teacher);
    ASSERT_NE(card, nullptr) << "the live card of 3A's Matemática";
    Get_Lives* teacherPage = teacher.Find<Get_Lives>(true);
    teacher.Screenshot("live-page-teacher");
    ASSERT_NE(card->bnt_LiveCard, nullptr);
    card->bnt_LiveCard->Click();
    ASSERT_FALSE(teacher.urlOpener().opened().empty());
    EXPECT_EQ(teacher.urlOpener().last().rfind("https://meet.jit.si/", 0), 0u) << teacher.urlOpener().last();

    // A recorded class plays in the video page.
    ASSERT_TRUE(teacher.RunUntil([&] {
        teacher.RunFrames(1);
        const auto& data = teacherPage->classicSRIA_Classes->Data;
        return !data.empty() && data[0].Title != "Carregando..." &&
               teacherPage->classicSRIA_Classes->GetItemViewsHolderIfVisible(0);
    }));
    teacher.RunFrames(2);
    Lives_Cards* recorded = teacherPage->classicSRIA_Classes->GetItemViewsHolderIfVisible(0)->card();
    ASSERT_TRUE(teacher.Click(recorded->gameObject()->widget()));
    PlayerVideo* video = teacher.Find<PlayerVideo>(true);
    ASSERT_NE(video, nullptr);
    EXPECT_FALSE(video->playerVideo->GetLink().empty());
    EXPECT_EQ(video->playerVideo->GetLink(), recorded->TrimmedUrl());
    EXPECT_EQ(video->startVideoTimeMS, 0);
    teacher.Find<GoBack>(true)->Back_ToScene();
    teacher.RunFrames(2);

    // Today's class from the calendar.
    ASSERT_NE(card->bnt_Attendence, nullptr);
    card->bnt_Attendence->Click();
    GetStudents_Atendence& roll = *teacher.Find<GetStudents_Atendence>(true);
    ASSERT_TRUE(teacher.RunUntil([&] { return !roll.todayList.empty(); })) << "today's class";
    teacher.RunFrames(3);
    teacher.Screenshot("rollcall-calendar");
    auto* todayRow = roll.classicSRIA_Attendence_Today->GetItemViewsHolderIfVisible(0);
    ASSERT_NE(todayRow, nullptr);
    todayRow->card()->Open_StudentsAtendence();
    ASSERT_TRUE(teacher.RunUntil([&] { return !roll.userAttendanceLists.userattendanceList.empty(); }));
    EXPECT_TRUE(roll.isMyAttendance);
    ASSERT_TRUE(teacher.Click(roll.bntGenerateToken->widget()));
    ASSERT_TRUE(teacher.RunUntil([&] { return !roll.TokenInUse.empty(); })) << "the code";
    const std::string code = roll.TokenInUse;
    EXPECT_EQ(roll.txtToken->Text(), code);
    teacher.RunFrames(3);
    teacher.Screenshot("rollcall-presence");

    // The student types it into her live card.
    ASSERT_TRUE(LogIn(student, "ana.souza", "ana123"));
    Lives_Cards* studentCard = WaitForMathCard(student);
    ASSERT_NE(studentCard, nullptr);
    ASSERT_NE(studentCard->bnt_SendToken, nullptr);
    studentCard->gameObject()->GetComponent<ui::ExpandCollapseOnClick>()->OnClicked();
    student.RunFrames(20);
    student.Screenshot("live-page-student");
    studentCard->if_SendToken->SetText(code);
    studentCard->bnt_SendToken->Click();
    ASSERT_TRUE(student.RunUntil([&] { return Banner(student) == "Código de chamada enviado com sucesso"; }))
        << Banner(student);

    // The teacher's online list fills from the push.
    ASSERT_TRUE(teacher.RunUntil([&] { return roll.useridPresentOnlineList.Contains("u-ana"); }));
    teacher.RunFrames(20);
    ASSERT_FALSE(roll.classicSRIA_Attendence_ToggleToken->Data.empty());
    EXPECT_EQ(roll.classicSRIA_Attendence_ToggleToken->Data[0].studentUserID, "u-ana");
    for (const auto& m : roll.classicSRIA_Attendence_ToggleStudents->Data) EXPECT_NE(m.studentUserID, "u-ana");
    ASSERT_TRUE(teacher.Click("Tab_Online"));
    teacher.RunFrames(3);
    teacher.Screenshot("rollcall-online");
    ASSERT_TRUE(teacher.Click("Tab_Presence"));

    // Marks João present by his row's toggle and saves.
    teacher.RunFrames(3);
    Attendence_Toggle* joao = InPersonRow(roll, "u-joao");
    ASSERT_NE(joao, nullptr);
    joao->toggle->SetIsOn(true);
    ASSERT_TRUE(roll.presenceChanged);
    ASSERT_TRUE(teacher.Click(roll.bntSendListPresenceAndNotPresence->widget()));
    ASSERT_TRUE(teacher.RunUntil([&] { return Banner(teacher).find("foi enviada") != std::string::npos; }))
        << Banner(teacher);
    EXPECT_EQ(Banner(teacher), "Chamada do 3Ano - 3A do dia " + roll.formatedStartDate + " foi enviada");

    // The question before a second code.
    teacher.Click(roll.bntGenerateToken->widget());
    Confirmation& dialog = *teacher.Find<Confirmation>(true);
    EXPECT_TRUE(dialog.Shown());
    teacher.RunFrames(2);
    teacher.Screenshot("rollcall-dialog");
    dialog.bnt_No->Click();

    // The history page.
    roll.GetTeacherSubjectsAttendence_Historic_SeeAll();
    teacher.RunUntil([&] { return !roll.historicList_SeeAll.empty(); });
    teacher.RunFrames(3);
    teacher.Screenshot("rollcall-history");

    // A back end restarted on the same state file answers the marks.
    const std::string school = roll.schoolID, level = roll.levelID, subject = roll.subjectID, day = roll.date;
    student.engine().LoadScene("Login");
    teacher.engine().LoadScene("Login");
    teacher.RunFrames(2);
    student.RunFrames(2);
    ASSERT_TRUE(world.server->SaveNow());
    world.server.reset();
    backend::BackendOptions options;
    options.today = world.day;
    options.statePath = world.statePath;
    options.log = [](const QString&) {};
    world.server = std::make_unique<backend::LocalBackend>(options);
    ASSERT_TRUE(world.server->Start(0)) << world.server->error().toStdString();
    Marks marks = MarksOnTheBackEnd(teacher, *world.server, school, level, subject, day);
    EXPECT_EQ(marks["u-joao"].first, "true");
    EXPECT_EQ(marks["u-ana"].second, "true");
    EXPECT_EQ(marks["u-maria"].first, "false");
}

TEST(RollCallEndToEnd, LeavingAnUnsavedRollCallWithYesWhileTheBackEndRefusesFreesTheAppAndTheSaveLandsLater) {
    LocalBackendApp world;
    ASSERT_TRUE(world.Start()) << world.error;
    AppHarness& teacher = *world.app;
    world.SetClocks(QTime(10, 0));
    Lives_Cards* card = TeachersMathCard(teacher);
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->bnt_Attendence, nullptr);
    card->bnt_Attendence->Click();
    GetStudents_Atendence& roll = *teacher.Find<GetStudents_Atendence>(true);
    ASSERT_TRUE(teacher.RunUntil([&] { return !roll.todayList.empty(); })) << "today's class";
    teacher.RunFrames(3);
    roll.classicSRIA_Attendence_Today->GetItemViewsHolderIfVisible(0)->card()->Open_StudentsAtendence();
    ASSERT_TRUE(teacher.RunUntil([&] { return !roll.userAttendanceLists.userattendanceList.empty(); }));
    teacher.RunFrames(3);
    Attendence_Toggle* joao = InPersonRow(roll, "u-joao");
    ASSERT_NE(joao, nullptr);
    joao->toggle->SetIsOn(true);
    const std::string key = roll.schoolid_levelid_subjectid_date;
    const std::string school = roll.schoolID, level = roll.levelID, subject = roll.subjectID, day = roll.date;

    // The back end refuses every save; the teacher leaves with the device's back key and "Sim".
    const QString savePath = QStringLiteral("/prod/school/level/subject/class/attendance/user");
    world.server->FailPath(savePath, 503);
    teacher.PressBack();
    Confirmation& dialog = *teacher.Find<Confirmation>(true);
    ASSERT_TRUE(teacher.RunUntil([&] { return dialog.Shown(); }));
    ASSERT_TRUE(teacher.Click(dialog.bnt_Yes));
    Screen_Controller& sc = *teacher.Find<Screen_Controller>(true);
    ASSERT_TRUE(teacher.RunUntil([&] { return sc.actives_Pages.Page_SubjectsAttendences->Shown(); }));
    const auto refusedSaves = [&] {
        int n = 0;
        for (const auto& s : world.server->served()) n += s.path == savePath && s.status == 503;
        return n;
    };
    ASSERT_TRUE(teacher.RunUntil([&] { return refusedSaves() >= 2; })) << "the save is sent again";

    // The home tab, tapped where a person would, opens the home page.
    QWidget* homeTab = teacher.Widget("bnt_CoursesTab");
    ASSERT_NE(homeTab, nullptr);
    QWidget* hit = rolltest::TappedAt(teacher, homeTab);
    ASSERT_TRUE(rolltest::Reaches(hit, homeTab)) << "the tap lands on " << (hit ? hit->objectName().toStdString() : "nothing");
    ASSERT_TRUE(teacher.Click(hit));
    ASSERT_TRUE(teacher.RunUntil([&] { return sc.actives_Pages.Page_Home_Courses->Shown(); }));
    EXPECT_FALSE(roll.ScreenLoad_SendPresences->widget()->isVisible());
    teacher.Screenshot("rollcall-left-while-saving");
    EXPECT_TRUE(roll.Saving(key));

    // The back end takes it.
    world.server->ClearFaults();
    ASSERT_TRUE(teacher.RunUntil([&] { return !roll.Saving(key); }, 60000)) << "the save lands";
    EXPECT_EQ(MarksOnTheBackEnd(teacher, *world.server, school, level, subject, day)["u-joao"].first, "true");
}

TEST(RollCallEndToEnd, ACodeForAClosedRollCallAnswersThatItIsClosed) {
    LocalBackendApp world;
    ASSERT_TRUE(world.Start()) << world.error;
    AppHarness& student = *world.app;
    world.SetClocks(QTime(10, 0));
    // A code for today's Matemática of 3A, then the roll call is closed.
    QtHttp http;
    const auto today = world.day.toString(QStringLiteral("yyyy-MM-dd")).toStdString() + " 08:00:00";
    const auto call = http.Get(BuildUrl(world.server->restBase().toStdString(), "/prod/school/level/subject/class/calendar/token",
                                        {{"schoolid", "aurora"}, {"levelid", "3Ano"}, {"subjectid", "Matemática"},
                                         {"date", today}, {"userid", "u-carlos"}}));
    ASSERT_TRUE(student.RunUntil([&] { return call->Done(); }));
    ASSERT_TRUE(call->Reply().Ok()) << call->Reply().text;
    ASSERT_TRUE(world.server->store().CloseRollCall(QString::fromStdString("aurora_3Ano_Matemática_" + today)));

    ASSERT_TRUE(LogIn(student, "ana.souza", "ana123"));
    Lives_Cards* card = WaitForMathCard(student);
    ASSERT_NE(card, nullptr);
    card->if_SendToken->SetText(call->Reply().text);
    card->bnt_SendToken->Click();
    ASSERT_TRUE(student.RunUntil([&] { return !Banner(student).empty(); }));
    EXPECT_EQ(Banner(student), "Esta chamada ja foi encerrada");
}

}  // namespace
