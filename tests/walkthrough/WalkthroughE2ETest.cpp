// A walk through the app as its users would take it, against the local back end on the real
// HTTP and WebSocket clients: each profile kind logs in, opens every tab and the pages reachable
// from it, and leaves a picture of each in the test-artifacts folder for a person to look at.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QFile>
#include <QTemporaryDir>
#include <mutex>

#include "content/Category_Courses.h"
#include "content/Get_HomeCourses.h"
#include "platform/qt/QtImageDownloader.h"
#include "platform/services/Log.h"
#include "platform/services/SaveFileRecords.h"
#include "doubts/StudentArea.h"
#include "platform/ui/Label.h"
#include "shell/RemoteConfig.h"
#include "shell/Screen_Controller.h"
#include "support/LocalBackendApp.h"
#include "ui/Toast.h"

namespace {

// Keeps every log line of the walk, and still writes them to stderr.
class RecordingSink final : public LogSink {
public:
    void Write(std::string_view line) override {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(line);
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

struct Walker {
    friend void PrintTo(const Walker& w, std::ostream* os) { *os << w.user; }
    const char* user;
    const char* password;
    const char* kind;  // the ProfileType the login settles on
};

const Walker kWalkers[] = {
    {"ana.souza", "ana123", "Student"},
    {"beatriz.oliveira", "beatriz123", "Student"},
    {"marcia.oliveira", "marcia123", "Parent"},
    {"carlos.mendes", "carlos123", "Teacher"},
    {"fernanda.rocha", "fernanda123", "Teacher_Calendly"},
    {"ricardo.alves", "ricardo123", "Teacher_FastDoubts"},
    {"juliana.martins", "juliana123", "Teacher_Calendly_FastDoubts"},
};

const char* const kTabs[] = {"bnt_CoursesTab", "bnt_ClassesTab", "bnt_PlantoesTab", "bnt_ActivityTab",
                             "bnt_MessagesTab"};

class Walkthrough : public ::testing::TestWithParam<Walker> {
protected:
    void SetUp() override {
        previousSink = CurrentLogSink();
        SetLogSink(log);
        backend::BackendOptions options;
        options.today = QDate(2024, 5, 8);
        options.log = [](const QString&) {};
        server = std::make_unique<backend::LocalBackend>(options);
        ASSERT_TRUE(server->Start(0)) << server->error().toStdString();
        auto http = std::make_shared<QtHttp>();
        auto pictures = std::make_shared<QtImageDownloader>(http, ImageFolders::ForDataPath(data.path().toStdString()));
        app = std::make_unique<AppHarness>(AppHarness::RealHttp{.http = http,
                                                                .restBase = server->restBase().toStdString(),
                                                                .webSocketUrl = server->webSocketUrl().toStdString(),
                                                                .pictures = pictures,
                                                                .webSockets = std::make_shared<QtWebSocketFactory>()});
        app->device().dataPath = data.path().toStdString();
    }
    void TearDown() override {
        app.reset();
        SetLogSink(previousSink);
    }

    Screen_Controller& sc() { return *app->Find<Screen_Controller>(true); }
    bool InMain() { return app->engine().activeSceneName() == "Main"; }

    void LogIn() {
        const Walker& w = GetParam();
        app->LoadScene("Login");
        app->RunFrames(2);
        ASSERT_TRUE(app->Type("username", w.user));
        ASSERT_TRUE(app->Type("password", w.password));
        ASSERT_TRUE(app->Click("bntLogin"));
        ASSERT_TRUE(app->RunUntil([&] { return InMain(); })) << w.user << " never reached the main scene";
        ASSERT_EQ(app->prefs().GetString("ProfileType"), w.kind);
        // Settled: the loading page gone, the remote configuration compared, the start-up
        // shaping over.
        ASSERT_TRUE(app->RunUntil([&] {
            auto* config = app->Find<RemoteConfig>(true);
            return InMain() && !sc().actives_Pages.Page_Load_Screen->Shown() && config &&
                   !config->remote_Config.empty() && app->engine().time() > 3.5;
        })) << "the main scene of " << w.user << " never settled";
        app->RunUntil([&] { return !app->RealWorkPending(); }, 5000);
        app->RunFrames(5);
    }

    // The one visible widget of that name (the user header repeats its names on every page).
    QWidget* Visible(const QString& name) {
        for (QWidget* w : app->window()->findChildren<QWidget*>(name))
            if (w->isVisible()) return w;
        return nullptr;
    }

    std::vector<Page*> ShownPages() {
        std::vector<Page*> out;
        for (Page* p : app->engine().FindAll<Page>(true))
            if (p->Alive() && p->Shown() && p != sc().actives_Pages.Page_Load_Screen) out.push_back(p);
        return out;
    }
    std::string ShownNames() {
        std::string out;
        for (Page* p : ShownPages()) out += p->Name + " ";
        return out;
    }
    bool OneShownOfMine() {
        const auto shown = ShownPages();
        if (shown.size() != 1) return false;
        const auto& mine = sc().CurrentPages();
        return std::find(mine.begin(), mine.end(), shown.front()) != mine.end();
    }

    // Widgets on the shown pages that their own box cuts off: a child that pokes out of an
    // ancestor below the nearest scroll viewport (what a viewport hides is only scrolled away).
    std::vector<std::string> CutOff() {
        std::vector<std::string> out;
        for (Page* page : ShownPages()) {
            QWidget* root = page->gameObject()->widget();
            if (!root) continue;
            for (QWidget* w : root->findChildren<QWidget*>()) {
                if (!w->isVisible() || w->width() <= 0 || w->height() <= 0 || w->objectName().isEmpty()) continue;
                QWidget* child = w;
                for (QWidget* p = w->parentWidget(); p && child != root; child = p, p = p->parentWidget()) {
                    if (qobject_cast<QAbstractScrollArea*>(p->parentWidget())) break;  // p is a viewport
                    const QRect inP(w->mapTo(p, QPoint(0, 0)), w->size());
                    if (!p->rect().contains(inP)) {
                        out.push_back(w->objectName().toStdString() + " cut by " + p->objectName().toStdString());
                        break;
                    }
                }
            }
        }
        return out;
    }

    void Shot(const std::string& what) {
        app->RunFrames(3);
        EXPECT_THAT(CutOff(), ::testing::IsEmpty()) << "on " << what << " (" << ShownNames() << ")";
        const QString path = app->Screenshot(QString("walk_%1_%2").arg(GetParam().user, QString::fromStdString(what)));
        EXPECT_TRUE(QFile::exists(path));
    }

    // Clicks a tab and checks it leads to exactly one page of this kind's list.
    void OpenTab(const char* tab) {
        QWidget* button = Visible(tab);
        if (!button) return;  // the kind's shaping hid it
        ASSERT_TRUE(app->Click(button));
        app->RunFrames(5);
        EXPECT_TRUE(OneShownOfMine()) << tab << " shows: " << ShownNames();
        Settle();
        Shot(tab);
    }

    // The page that one tab shows, after a click on it; null when the kind has no such tab.
    Page* Tab(const char* tab) {
        QWidget* button = Visible(tab);
        if (!button || !app->Click(button)) return nullptr;
        app->RunFrames(5);
        const auto shown = ShownPages();
        return shown.size() == 1 ? shown.front() : nullptr;
    }

    // From `from`, a click on `target` opens `expected` with its content; the picture is taken
    // and the back key leads to `from` again.
    void Visit(Page* from, const std::string& what, QWidget* target, Page* expected) {
        ASSERT_NE(from, nullptr) << what;
        ASSERT_NE(target, nullptr) << what << ": nothing to click on " << from->Name;
        ASSERT_TRUE(app->Click(target)) << what;
        EXPECT_TRUE(app->RunUntil([&] { return expected->Shown() && !app->RealWorkPending(); }, 10000))
            << what << " shows " << ShownNames() << " instead of " << expected->Name;
        Settle();
        EXPECT_TRUE(OneShownOfMine()) << what << ": " << ShownNames();
        Shot(what);
        app->PressBack();
        EXPECT_TRUE(app->RunUntil([&] { return from->Shown() && !expected->Shown(); }, 5000))
            << "back from " << what << " shows " << ShownNames();
        app->RunFrames(3);
    }

    // A second of the app's time with no real request left in flight: what a page downloads and
    // lays out on opening (a delayed fill, a resize) is done by then.
    void Settle() {
        const double until = app->engine().time() + 1.0;
        app->RunUntil([&] { return app->engine().time() >= until && !app->RealWorkPending(); }, 10000);
    }

    // The first visible widget of that name inside a page.
    QWidget* On(Page* page, const QString& name) {
        if (!page) return nullptr;
        for (QWidget* w : page->gameObject()->widget()->findChildren<QWidget*>(name))
            if (w->isVisible()) return w;
        return nullptr;
    }

    std::shared_ptr<RecordingSink> log = std::make_shared<RecordingSink>();
    std::shared_ptr<LogSink> previousSink;
    QTemporaryDir data;
    std::unique_ptr<backend::LocalBackend> server;
    std::unique_ptr<AppHarness> app;
};

TEST_P(Walkthrough, EveryTabAndThePagesBehindIt) {
    LogIn();
    Shot("start");
    EXPECT_TRUE(OneShownOfMine()) << "after login: " << ShownNames();
    for (const char* tab : kTabs) OpenTab(tab);

    // The profile page from the header of the first tab.
    for (const char* tab : kTabs)
        if (QWidget* button = Visible(tab)) {
            ASSERT_TRUE(app->Click(button));
            break;
        }
    app->RunFrames(3);
    if (QWidget* open = Visible("bnt_OpenUserScreen")) {
        ASSERT_TRUE(app->Click(open));
        app->RunFrames(5);
        EXPECT_TRUE(sc().actives_Pages.Page_User->Shown()) << ShownNames();
        Shot("profile");
    } else {
        ADD_FAILURE() << "no user header on the home page";
    }

    app->PressBack();
    app->RunFrames(5);

    const Actives_Pages& pages = sc().actives_Pages;
    const std::string kind = GetParam().kind;
    const bool teacher = kind.find("Teacher") != std::string::npos;
    if (Page* home = Tab("bnt_CoursesTab"))
        Visit(home, "category", On(home, "bntSeeMore"), pages.Page_Category_Courses);
    if (Page* board = Tab("bnt_MessagesTab"))
        Visit(board, "notice", On(board, "Message_Card"), pages.Page_MessagesInbox);
    if (Page* activities = Tab("bnt_ActivityTab"))
        Visit(activities, "all_activities", On(activities, "bnt_SeeMore"), pages.Page_Activity_SeeAll);
    if (Page* duty = Tab("bnt_PlantoesTab")) {
        if (duty == pages.Page_Doubts_Student_Classes) {
            Visit(duty, "past_doubts", On(duty, "bnt_SeeAll_Historic"), pages.Page_Fastdoubt_Historic_SeeAll);
            // A subject with a teacher on duty opens a new doubt's chat.
            QWidget* tile = nullptr;
            for (OpenChat* open : app->engine().FindAll<OpenChat>(true))
                if (open->Status == "Available" && open->gameObject()->widget() && open->gameObject()->widget()->isVisible())
                    tile = tile ? tile : open->gameObject()->widget();
            Visit(duty, "new_doubt_chat", tile, pages.Page_Chat);
        }
        if (duty == pages.Page_Scheduled_Teacher_Classes || duty == pages.Page_Scheduled_Student_Classes) {
            Visit(duty, "all_appointments", On(duty, "bnt_SeeAll"), pages.Page_Calendly_All);
            Visit(duty, "past_appointments", On(duty, "bnt_SeeAll_Historic"), pages.Page_Calendly_Historic_SeeAll);
            QWidget* chevron = On(duty, "bntOpenCalendlyViewer");
            Visit(duty, "appointment", chevron ? chevron->parentWidget() : nullptr, pages.Page_CalendlyViewer);
        }
    }
    if (kind == "Parent") {
        Page* home = Tab("bnt_CoursesTab");
        QWidget* swap = Visible("bnt_IconLoggout");
        Visit(home, "child_chooser", swap, pages.Page_SelectChild);
        ASSERT_TRUE(app->Click(Visible("bnt_IconLoggout")));
        app->RunFrames(5);
        Visit(pages.Page_SelectChild, "child_data", On(pages.Page_SelectChild, "bnt_OpenScreenChildrenInfos"),
              pages.Page_Childrens);
    }
    if (teacher) {
        List<Getdata_db::School> schools;
        if (LoadList(app->saveFile(), "Schools_List", schools) && schools.size() >= 2) {
            Page* home = Tab("bnt_CoursesTab");
            QWidget* swap = Visible("bnt_IconLoggout");
            Visit(home, "school_chooser", swap, pages.Page_SelectSchool);
        }
    }

    QFile out(TestArtifactsDir() + "/walk_" + GetParam().user + ".log");
    if (out.open(QIODevice::WriteOnly))
        for (const auto& line : log->Lines()) out.write((line + "\n").c_str());
}

INSTANTIATE_TEST_SUITE_P(Profiles, Walkthrough, ::testing::ValuesIn(kWalkers),
                         [](const ::testing::TestParamInfo<Walker>& info) {
                             std::string name = info.param.user;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

}  // namespace
