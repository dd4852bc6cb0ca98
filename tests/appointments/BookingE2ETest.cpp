// End to end on the local back end with the real web view: a student books on the booking
// page and comes back to the new appointment; the teacher sees it, finalises it, and it moves
// to the past on both sides.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QPushButton>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "appointments/BrowserOpener.h"
#include "appointments/Calendly.h"
#include "appointments/Calendly_Teacher.h"
#include "appointments/Calendly_Viewer.h"
#include "appointments/Calendy_SchedulesCard.h"
#include "backend/BackendTestUtil.h"
#include "WebViewKit.h"
#include "platform/qt/WebEngineBrowser.h"
#include "shell/Screen_Controller.h"
#include "support/LocalBackendApp.h"

namespace {

using webtest::HasInk;

// Generous: the web view starts a browser process of its own.
constexpr int kCap = 60000;

std::vector<std::string> Keys(const Ref<Object>& list) {
    std::vector<std::string> out;
    if (Object* o = list.get())
        for (Object* c : o->children())
            if (auto* card = c->GetComponent<Calendy_SchedulesCard>(); card && !card->schoolid_subjectid_date.empty())
                out.push_back(card->schoolid_subjectid_date);
    return out;
}
bool Holds(const Ref<Object>& list, const std::string& key) {
    const auto keys = Keys(list);
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}
Calendy_SchedulesCard* CardOf(const Ref<Object>& list, const std::string& key) {
    if (Object* o = list.get())
        for (Object* c : o->children())
            if (auto* card = c->GetComponent<Calendy_SchedulesCard>(); card && card->schoolid_subjectid_date == key) return card;
    return nullptr;
}
std::string Shown(AppHarness& app) {
    Screen_Controller* sc = app.Find<Screen_Controller>(true);
    if (!sc) return {};
    for (Page* p : sc->CurrentPages())
        if (p && p->Shown()) return p->Name;
    return {};
}

// The loading page still covers the main scene.
bool Loading(AppHarness& app) {
    Screen_Controller* sc = app.Find<Screen_Controller>(true);
    return sc && sc->actives_Pages.Page_Load_Screen && sc->actives_Pages.Page_Load_Screen->Shown();
}

// Runs a script in the page and waits (running the app's frames) for its result.
QVariant Evaluate(AppHarness& app, QWebEngineView* view, const QString& script) {
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(script, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    EXPECT_TRUE(app.RunUntil([&] { return done; }, kCap)) << script.toStdString();
    return result;
}

bool LogIn(AppHarness& app, const char* user, const char* password) {
    app.LoadScene("Login");
    app.RunFrames(2);
    return app.Type("username", user) && app.Type("password", password) && app.Click("bntLogin") &&
           app.RunUntil([&] { return app.engine().activeSceneName() == "Main"; }, kCap);
}

TEST(BookingEndToEnd, AStudentBooksTheTeacherFinalisesAndBothSeeItMoveToThePast) {
    LocalBackendApp world;
    ASSERT_TRUE(world.Start()) << world.error;
    AppHarness& student = *world.app;
    auto browser = std::make_shared<WebEngineBrowser>(student.window());
    student.engine().services().browser = browser;

    // The demo student logs in and taps "Português" on her appointments page.
    ASSERT_TRUE(LogIn(student, "ana.souza", "ana123"));
    Calendly* page = student.Find<Calendly>(true);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(student.RunUntil([&] { return page->Content_SubjectsAvaliables_Calendly->childCount() > 0; }, kCap));
    student.RunFrames(2);  // the cards bind their buttons when they start
    const std::vector<std::string> before = Keys(page->Content_Calendly);
    Object* portugues = nullptr;
    for (Object* o : page->Content_SubjectsAvaliables_Calendly->children())
        if (o->GetComponent<Calendly_Card>()->subjectid == "Português") portugues = o;
    ASSERT_NE(portugues, nullptr);
    portugues->widgetAs<ui::Button>()->Click();

    // The booking page opens in the web view; she books a time.
    ASSERT_TRUE(student.RunUntil([&] { return student.engine().activeSceneName() == "Booking" && browser->IsOpen(); }, kCap))
        << student.engine().activeSceneName() << " " << browser->IsOpen();
    QWebEngineView* view = browser->view();
    ASSERT_TRUE(student.RunUntil([&] { return Evaluate(student, view, "document.forms.length").toInt() == 1; }, kCap));
    EXPECT_EQ(Evaluate(student, view, "document.getElementById('name').value").toString(), "ana.souza");
    const QString time = Evaluate(student, view, "document.getElementById('time').value").toString();
    ASSERT_FALSE(time.isEmpty());
    ASSERT_TRUE(student.RunUntil([&] { return HasInk(view->grab().toImage()); }, kCap));
    student.Screenshot("appointments-e2e-booking-page");
    Evaluate(student, view,
             "document.getElementById('question').value = 'Quando usar a crase, antes de nomes?';"
             "document.getElementById('kind').value = 'Videochamada'; document.forms[0].submit(); 1");
    ASSERT_TRUE(student.RunUntil(
        [&] { return Evaluate(student, view, "document.body.innerText").toString().contains("Agendamento confirmado"); },
        kCap));

    // " Voltar" takes her back to her appointments page, with the new card among the upcoming.
    const std::string key = "aurora_Português_" + (time + ":00").toStdString();
    browser->backButton()->click();
    ASSERT_TRUE(student.RunUntil([&] {
        Calendly* p = student.Find<Calendly>(true);
        return student.engine().activeSceneName() == "Main" && p && Holds(p->Content_Calendly, key);
    }, kCap));
    page = student.Find<Calendly>(true);
    EXPECT_EQ(Shown(student), "Page_Scheduled_Students");
    EXPECT_FALSE(student.prefs().HasKey("GoToCalendly"));
    EXPECT_EQ(Keys(page->Content_Calendly).size(), before.size() + 1);
    student.RunFrames(2);
    Calendy_SchedulesCard* booked = CardOf(page->Content_Calendly, key);
    ASSERT_NE(booked, nullptr);
    EXPECT_EQ(booked->ResultMessage, "Quando usar a crase, antes de nomes?");
    EXPECT_EQ(booked->url, "null");
    ASSERT_TRUE(student.RunUntil([&] { return !Loading(student); }, kCap));
    student.Screenshot("appointments-e2e-student-page");

    // The teacher of Português sees it and finalises it from the viewer.
    AppHarness teacher(AppHarness::RealHttp{std::make_shared<QtHttp>(), world.server->restBase().toStdString(),
                                            world.server->webSocketUrl().toStdString()});
    ASSERT_TRUE(LogIn(teacher, "fernanda.rocha", "fernanda123"));
    Calendly_Teacher* hers = teacher.Find<Calendly_Teacher>(true);
    ASSERT_NE(hers, nullptr);
    ASSERT_TRUE(teacher.RunUntil([&] { return Holds(hers->Content_Calendly, key); }, kCap));
    teacher.RunFrames(2);
    CardOf(hers->Content_Calendly, key)->gameObject()->widgetAs<ui::Button>()->Click();
    teacher.RunFrames(30);
    ASSERT_EQ(Shown(teacher), "Page_CalendlyViewer");
    EXPECT_EQ(teacher.Find<Calendly_Viewer>(true)->txt_Question->Text(), "Dúvida:\nQuando usar a crase, antes de nomes?");
    ASSERT_TRUE(teacher.RunUntil([&] { return !Loading(teacher); }, kCap));
    teacher.Screenshot("appointments-e2e-teacher-viewer");

    // The student's app listens as the chat connection will, and reloads on the push.
    QtWebSocketFactory sockets;
    backendtest::Peer ana(sockets, world.server->webSocketUrl().toStdString(), "u-ana");
    ASSERT_TRUE(ana.Open());
    ana.Settle();
    const size_t seen = ana.texts.size();

    teacher.Find<Calendly_Viewer>(true)->FinishButton()->Click();
    ASSERT_TRUE(teacher.RunUntil([&] { return Holds(hers->Content_HistoricCalendly, key); }, kCap));
    EXPECT_FALSE(Holds(hers->Content_Calendly, key));
    EXPECT_EQ(Shown(teacher), "Page_Scheduled_Teachers");
    teacher.RunFrames(2);
    teacher.Screenshot("appointments-e2e-teacher-page");

    ASSERT_TRUE(ana.WaitFor([](const std::string& t) { return t == "refresh_calendly"; }, seen));
    page->LoadOnStart();  // what the chat connection does on "refresh_calendly"
    ASSERT_TRUE(student.RunUntil([&] { return Holds(page->Content_HistoricCalendly, key); }, kCap));
    EXPECT_FALSE(Holds(page->Content_Calendly, key));
}

}  // namespace
