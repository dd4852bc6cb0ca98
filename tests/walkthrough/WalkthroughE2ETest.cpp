// A walk through the app as its users would take it, against the local back end on the real
// HTTP and WebSocket clients: each profile kind logs in, opens every tab and the pages reachable
// from it, and leaves a picture of each in the test-artifacts folder for a person to look at.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <mutex>

#include "content/Category_Courses.h"
#include "content/CourseCard.h"
#include "content/Get_HomeCourses.h"
#include "liveclasses/Lives_Cards.h"
#include "platform/qt/QtImageDownloader.h"
#include "platform/runtime/RuntimeStats.h"
#include "platform/services/Log.h"
#include "platform/services/SaveFileRecords.h"
#include "doubts/FastDoubts_Card.h"
#include "doubts/StudentArea.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"
#include "shell/Login_Main.h"
#include "shell/RemoteConfig.h"
#include "shell/Screen_Controller.h"
#include "support/IdleWatch.h"
#include "support/LocalBackendApp.h"
#include "ui/SchoolYearTabs.h"
#include "ui/Toast.h"

#include <set>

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
        app->RunFrames(2);
        app->Screenshot(QString("walk_%1_login").arg(w.user));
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
                // A one-line text wider than its label shows cut.
                if (auto* label = qobject_cast<ui::Label*>(w);
                    label && !label->wordWrap() && label->PreferredWidth() > label->width() + 1)
                    out.push_back(w->objectName().toStdString() + " \"" + label->Text() + "\" wider than its label");
                // A wrapped text taller than its label loses its last lines.
                if (auto* label = qobject_cast<ui::Label*>(w);
                    label && label->wordWrap() &&
                    label->PreferredHeight(label->width()) - label->height() >= label->fontMetrics().height() * 2 / 5)
                    out.push_back(w->objectName().toStdString() + " \"" + label->Text() + "\" taller than its label by " +
                                  std::to_string(label->PreferredHeight(label->width()) - label->height()));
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

    // Every page seen shown after a tap (and the first page), for the reachability check.
    void Note() {
        for (Page* p : ShownPages()) reached.insert(p);
    }

    void Shot(const std::string& what) {
        app->RunFrames(3);
        Note();
        EXPECT_THAT(CutOff(), ::testing::IsEmpty()) << "on " << what << " (" << ShownNames() << ")";
        const QString path = app->Screenshot(QString("walk_%1_%2").arg(GetParam().user, QString::fromStdString(what)));
        EXPECT_TRUE(QFile::exists(path));
        ExpectIdle(what);
    }

    // A settled page with nothing to animate lays nothing out again: two more seconds of the
    // app's time bring no layout request, no geometry change, no queued call to a widget, no
    // delayed call scheduled and no component woken into the frame loop.
    void ExpectIdle(const std::string& what) {
        app->RunFrames(2);  // what the picture itself caused
        IdleWatch watch;
        const runtime_stats::Counts before = runtime_stats::Current();
        app->Advance(2.0);
        const runtime_stats::Counts& after = runtime_stats::Current();
        const std::string where = "on " + what + " (" + ShownNames() + ") nothing changed, yet: ";
        EXPECT_EQ(watch.total(), 0) << where << watch.Busiest();
        std::string schedulers;
        for (const auto& [type, n] : after.invokesByType) {
            const auto it = before.invokesByType.find(type);
            const long added = n - (it == before.invokesByType.end() ? 0 : it->second);
            if (added > 0) schedulers += runtime_stats::TypeName(type) + " x" + std::to_string(added) + " ";
        }
        EXPECT_EQ(after.invokesScheduled - before.invokesScheduled, 0) << where << "delayed calls by " << schedulers;
        EXPECT_EQ(after.updatesWoken - before.updatesWoken, 0) << where << "components woken";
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
        Note();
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

    // Waits for a visible widget of that name on the page.
    QWidget* WaitFor(Page* page, const QString& name, int ms = 10000) {
        QWidget* found = nullptr;
        app->RunUntil([&] { return (found = On(page, name)) != nullptr && !app->RealWorkPending(); }, ms);
        return found;
    }

    // The first visible card on the page whose component T passes `ok`.
    template <class T>
    QWidget* CardOn(Page* page, const std::function<bool(T&)>& ok = {}) {
        for (T* card : app->engine().FindAll<T>(true)) {
            QWidget* w = card->gameObject()->widget();
            if (w && w->isVisible() && page->gameObject()->widget()->isAncestorOf(w) && (!ok || ok(*card))) return w;
        }
        return nullptr;
    }

    void LiveClasses();
    void RollCall(Page* live);
    void LiveCode(Page* live);

    std::set<const Page*> reached;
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
    if (Page* home = Tab("bnt_CoursesTab")) {
        Visit(home, "category", On(home, "bntSeeMore"), pages.Page_Category_Courses);
        Visit(home, "course", CardOn<CourseCard>(home, [](CourseCard& c) { return c.comingsoon != "true"; }),
              pages.Page_Infos_Courses);
    }
    if (Page* board = Tab("bnt_MessagesTab"))
        Visit(board, "notice", On(board, "Message_Card"), pages.Page_MessagesInbox);
    if (Page* activities = Tab("bnt_ActivityTab"))
        Visit(activities, "all_activities", On(activities, "bnt_SeeMore"), pages.Page_Activity_SeeAll);
    if (Page* duty = Tab("bnt_PlantoesTab")) {
        // A kind with both pages of the tab switches between them.
        const bool both = std::string(kind) == "Student" || kind == "Teacher_Calendly_FastDoubts";
        if (both) {
            const bool onDoubts = duty == pages.Page_Doubts_Student_Classes || duty == pages.Page_Doubts_Teacher_Classes;
            QWidget* other = On(duty, onDoubts ? "bnt_ToAppointments" : "bnt_ToDoubts");
            ASSERT_NE(other, nullptr) << "no way from " << duty->Name << " to the tab's other page";
            ASSERT_TRUE(app->Click(other));
            app->RunFrames(3);
            EXPECT_TRUE(OneShownOfMine()) << ShownNames();
            Page* then = ShownPages().front();
            EXPECT_NE(then, duty);
            Settle();
            Shot(onDoubts ? "appointments_from_doubts" : "doubts_from_appointments");
            // The tab reopens the page last seen; the switch leads back.
            EXPECT_EQ(Tab("bnt_PlantoesTab"), then);
            if (QWidget* back = On(then, onDoubts ? "bnt_ToDoubts" : "bnt_ToAppointments")) {
                ASSERT_TRUE(app->Click(back));
                app->RunFrames(3);
            } else {
                ADD_FAILURE() << "no way back from " << then->Name;
            }
            EXPECT_TRUE(duty->Shown()) << ShownNames();
        }
        if (!both) {
            EXPECT_EQ(On(duty, "bnt_ToAppointments"), nullptr) << "a switch to a page this kind has not";
            EXPECT_EQ(On(duty, "bnt_ToDoubts"), nullptr) << "a switch to a page this kind has not";
        }
        if (duty == pages.Page_Doubts_Student_Classes) {
            Visit(duty, "past_doubts", On(duty, "bnt_SeeAll_Historic"), pages.Page_Fastdoubt_Historic_SeeAll);
            // A subject with a teacher on duty opens a new doubt's chat.
            QWidget* tile = nullptr;
            for (OpenChat* open : app->engine().FindAll<OpenChat>(true))
                if (open->Status == "Available" && open->gameObject()->widget() && open->gameObject()->widget()->isVisible())
                    tile = tile ? tile : open->gameObject()->widget();
            Visit(duty, "new_doubt_chat", tile, pages.Page_Chat);
        }
        if (duty == pages.Page_Doubts_Teacher_Classes) {
            Visit(duty, "past_doubts", On(duty, "bnt_SeeAll_Historic"), pages.Page_Fastdoubt_Historic_SeeAll);
            // A doubt's card opens its chat.
            QWidget* open = nullptr;
            for (FastDoubts_Card* card : app->engine().FindAll<FastDoubts_Card>(true))
                if (!open && card->bnt_Card && card->bnt_Card->isVisible() && duty->gameObject()->widget()->isAncestorOf(card->bnt_Card))
                    open = card->bnt_Card;
            Visit(duty, "doubt_chat", open, pages.Page_Chat);
        }
        Page* appointments = duty == pages.Page_Doubts_Student_Classes   ? pages.Page_Scheduled_Student_Classes
                             : duty == pages.Page_Doubts_Teacher_Classes ? pages.Page_Scheduled_Teacher_Classes
                                                                         : duty;
        if (appointments != duty && both) {
            ASSERT_TRUE(app->Click(On(duty, "bnt_ToAppointments")));
            app->RunFrames(3);
            duty = appointments;
            Settle();
        }
        if (duty == pages.Page_Scheduled_Teacher_Classes || duty == pages.Page_Scheduled_Student_Classes) {
            Visit(duty, "all_appointments", On(duty, "bnt_SeeAll"), pages.Page_Calendly_All);
            Visit(duty, "past_appointments", On(duty, "bnt_SeeAll_Historic"), pages.Page_Calendly_Historic_SeeAll);
            QWidget* chevron = On(duty, "bntOpenCalendlyViewer");
            Visit(duty, "appointment", chevron ? chevron->parentWidget() : nullptr, pages.Page_CalendlyViewer);
        }
    }
    // A recorded class: its video and its exercises.
    if (Page* classes = Tab("bnt_ClassesTab"); classes == pages.Page_Recorded_Classes) {
        if (QWidget* watch = On(classes, "bnt_Class")) Visit(classes, "recorded_video", watch, pages.Page_Video);
        if (QWidget* task = On(classes, "bnt_Task")) Visit(classes, "recorded_exercises", task, pages.Page_Exercises);
    }
    LiveClasses();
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

    // Every page of the kind's list was reached by taps from the first page, but the pages that
    // only data opens and those nothing opens.
    std::map<const Page*, const char*> exceptions = {
        {pages.Page_Load_Screen, "shown by the start, hidden by its owners"},
        // The roll-call code lives on the presence list; no operation opens this page.
        {pages.Page_StudentsAttendencesToken, "opened by nothing"},
        // A picture bubble opens it, and no demo chat holds a picture.
        {pages.Page_Chat_ImageViewer, "only a chat picture opens it"},
    };
    // What the shaping hides from a kind: the courses and activities tabs of a primary-year
    // student, the doubts tab of a parent, the activities tab of a teacher without duties.
    const std::string level = app->prefs().GetString("LevelID");
    const bool primary = kind == "Student" && level.size() == 4 && level[0] >= '1' && level[0] <= '5' && level.substr(1) == "Ano";
    if (primary)
        for (Page* p : {pages.Page_Home_Courses, pages.Page_Category_Courses, pages.Page_Infos_Courses, pages.Page_Activity,
                        pages.Page_Activity_SeeAll})
            exceptions[p] = "the shaping hides its tab";
    if (kind == "Parent")
        for (Page* p : {pages.Page_Doubts_Student_Classes, pages.Page_Fastdoubt_Historic_SeeAll, pages.Page_Chat})
            exceptions[p] = "the shaping hides its tab";
    if (kind == "Teacher")
        for (Page* p : {pages.Page_Activity, pages.Page_Activity_SeeAll}) exceptions[p] = "the shaping hides its tab";
    if (teacher) {
        List<Getdata_db::School> schools;
        if (!LoadList(app->saveFile(), "Schools_List", schools) || schools.size() < 2)
            exceptions[pages.Page_SelectSchool] = "a teacher of one school has nothing to choose";
    }
    for (const Page* page : sc().CurrentPages())
        if (!reached.count(page) && !exceptions.count(page))
            ADD_FAILURE() << page->Name << " is in the list of " << kind << " but no tap of the walk reached it";

    // A walk on a healthy back end logs no failure.
    for (const auto& line : log->Lines()) {
        const QString l = QString::fromStdString(line).toLower();
        EXPECT_FALSE(l.contains("error") || l.contains("fail") || l.contains("http 4") || l.contains("http 5") ||
                     l.contains("timed out") || l.contains("refused"))
            << line.substr(0, 300);
    }

    QFile out(TestArtifactsDir() + "/walk_" + GetParam().user + ".log");
    if (out.open(QIODevice::WriteOnly))
        for (const auto& line : log->Lines()) out.write((line + "\n").c_str());
}

// The live classes from the classes tab's switch, and what each kind reaches behind them.
void Walkthrough::LiveClasses() {
    const Actives_Pages& pages = sc().actives_Pages;
    Page* live = pages.Page_Live_Classes;
    Page* classes = Tab("bnt_ClassesTab");
    ASSERT_NE(classes, nullptr) << "no classes tab: " << ShownNames();
    if (classes != live) {
        QWidget* toLive = On(classes, "bnt_ToLive");
        ASSERT_NE(toLive, nullptr) << "no way from " << classes->Name << " to the live classes";
        ASSERT_TRUE(app->Click(toLive));
    }
    ASSERT_TRUE(app->RunUntil([&] { return live->Shown() && !app->RealWorkPending(); }, 10000)) << ShownNames();
    Settle();
    EXPECT_TRUE(OneShownOfMine()) << ShownNames();
    EXPECT_EQ(Tab("bnt_ClassesTab"), live) << "the classes tab reopens the live classes";

    // A teacher has no school year of his own: a year's tab brings that year's classes.
    QWidget* join = WaitFor(live, "bnt_LiveCard", 3000);
    if (!join) {
        std::vector<QPointer<QWidget>> years;
        for (QWidget* w : live->gameObject()->widget()->findChildren<QWidget*>("Level"))
            if (w->isVisible()) years.emplace_back(w);
        for (const auto& year : years) {
            if (!year || !app->Click(year)) continue;
            Settle();
            if ((join = WaitFor(live, "bnt_LiveCard", 3000))) break;
        }
    }
    ASSERT_NE(join, nullptr) << "no live class on the live page of " << GetParam().user;
    Settle();
    Shot("live_classes");
    EXPECT_TRUE(live->Shown()) << ShownNames();

    // A live card opens its link.
    app->urlOpener().Clear();
    ASSERT_TRUE(app->Click(join));
    app->RunFrames(2);
    EXPECT_THAT(app->urlOpener().last(), ::testing::StartsWith("https://meet.jit.si/")) << "the live card's link";

    // The subject and the date of the recorded classes; each choice rebuilds the list.
    for (const char* name : {"subjects_drop", "date_drop"}) {
        auto* drop = qobject_cast<ui::Dropdown*>(On(live, name));
        ASSERT_NE(drop, nullptr) << name;
        if (drop->OptionCount() < 2) continue;
        drop->SetValue(drop->Value() == 0 ? 1 : 0);
        Settle();
        EXPECT_NE(WaitFor(live, "Lives_Prefab"), nullptr) << "no recorded class after a choice of " << name;
        for (QWidget* row : live->gameObject()->widget()->findChildren<QWidget*>("Lives_Prefab")) {
            if (!row->isVisible()) continue;
            for (auto* title : row->findChildren<ui::Label*>("Title"))
                EXPECT_NE(title->Text(), "Carregando...") << "the list kept its loading card after " << name;
        }
    }
    // A recorded card plays its video.
    Visit(live, "live_page_video", WaitFor(live, "Lives_Prefab"), pages.Page_Video);

    const std::string kind = GetParam().kind;
    if (kind.find("Teacher") != std::string::npos) RollCall(live);
    if (kind == "Student") LiveCode(live);

    // Another school year's tab (a teacher's strip; students and parents see their own year)
    // shows that year's live classes.
    if (kind.find("Teacher") == std::string::npos) {
        EXPECT_EQ(On(live, "Level"), nullptr) << "a school-year strip on the live page of a " << kind;
        return;
    }
    const std::string first = app->prefs().GetString("Custom_LevelID_live", app->prefs().GetString("LevelID"));
    std::vector<std::string> years;
    for (GetLevel* tab : app->engine().FindAll<GetLevel>())
        if (tab->live == GetLevel::kLive && tab->levelid != first) years.push_back(tab->levelid);
    std::string year;
    std::vector<std::string> shownYears;
    for (const std::string& y : years) {
        GetLevel* tab = nullptr;
        for (GetLevel* t : app->engine().FindAll<GetLevel>())
            if (t->live == GetLevel::kLive && t->levelid == y) tab = t;
        if (!tab || !tab->button || !app->Click(tab->button)) continue;
        Settle();
        EXPECT_EQ(app->prefs().GetString("Custom_LevelID_live"), y);
        shownYears.clear();
        for (Lives_Cards* card : app->engine().FindAll<Lives_Cards>())
            if (card->isLive && card->gameObject()->widget() && card->gameObject()->widget()->isVisible())
                shownYears.push_back(card->levelid);
        if (!shownYears.empty()) {
            year = y;
            break;
        }
    }
    ASSERT_FALSE(year.empty()) << "no other school year with live classes";
    EXPECT_THAT(shownYears, ::testing::Each(year)) << "the live list after the tab of " << year;
    Shot("live_classes_other_year");
}

// A teacher's roll call: the classes of the subject, one class's presence list with its code, and
// the past roll calls.
void Walkthrough::RollCall(Page* live) {
    const Actives_Pages& pages = sc().actives_Pages;
    Page* calendar = pages.Page_SubjectsAttendences;
    ASSERT_TRUE(app->Click(WaitFor(live, "bnt_Attendence")));
    ASSERT_TRUE(app->RunUntil([&] { return calendar->Shown() && !app->RealWorkPending(); }, 10000)) << ShownNames();
    QWidget* someClass = WaitFor(calendar, "Attendence_Prefab");
    ASSERT_NE(someClass, nullptr) << "the roll call lists no class";
    Settle();
    Shot("roll_call");
    EXPECT_TRUE(calendar->Shown()) << ShownNames();

    Page* presence = pages.Page_StudentsAttendences;
    ASSERT_TRUE(app->Click(someClass));
    ASSERT_TRUE(app->RunUntil([&] { return presence->Shown() && !app->RealWorkPending(); }, 10000)) << ShownNames();
    EXPECT_NE(WaitFor(presence, "ToggleStudents_Prefab"), nullptr) << "the presence list shows no student";
    Settle();
    Shot("presence_list");
    ASSERT_TRUE(app->Click(On(presence, "bntGenerateToken")));
    QWidget* code = WaitFor(presence, "txtToken");
    ASSERT_NE(code, nullptr) << "no roll-call code shown";
    EXPECT_THAT(qobject_cast<ui::Label*>(code)->Text(), ::testing::Not(::testing::AnyOf("", "Tente novamente")));
    Settle();
    Shot("roll_call_code");
    app->PressBack();
    ASSERT_TRUE(app->RunUntil([&] { return calendar->Shown(); }, 5000)) << "back from the presence list: " << ShownNames();
    app->RunFrames(3);

    Visit(calendar, "past_roll_calls", WaitFor(calendar, "bnt_HistoricSeeAll"), pages.Page_Presence_Historic_SeeAll);
    app->PressBack();
    ASSERT_TRUE(app->RunUntil([&] { return live->Shown(); }, 5000)) << "back from the roll call: " << ShownNames();
    app->RunFrames(3);
}

// A student's live card opens its code field, which sends what is typed.
void Walkthrough::LiveCode(Page* live) {
    ASSERT_TRUE(app->Click(WaitFor(live, "bnt_arrowDown")));
    QWidget* field = WaitFor(live, "if_SendToken");
    ASSERT_NE(field, nullptr) << "the live card shows no code field";
    Settle();
    Shot("live_code");
    // A wrong code goes to the back end and is refused there.
    ASSERT_TRUE(app->Click(field));
    QTest::keyClicks(field, "000000");
    ASSERT_TRUE(app->Click(On(live, "bnt_SendToken")));
    auto* toast = app->Find<Toast>(true);
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(app->RunUntil([&] {
        return toast->BannerShown() && toast->txtMessage_Upper && toast->txtMessage_Upper->Text() == "Código de chamada inválido";
    }, 10000)) << "a wrong code is not refused";
    Settle();
}

INSTANTIATE_TEST_SUITE_P(Profiles, Walkthrough, ::testing::ValuesIn(kWalkers),
                         [](const ::testing::TestParamInfo<Walker>& info) {
                             std::string name = info.param.user;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

}  // namespace

namespace {

// A wrong password stays on the login page with the reason shown, and nothing of the account
// is kept.
TEST(WalkthroughLogin, AWrongPasswordShowsWhyOnTheLoginPage) {
    LocalBackendApp world;
    ASSERT_TRUE(world.Start()) << world.error;
    AppHarness& app = *world.app;
    app.LoadScene("Login");
    app.RunFrames(2);
    ASSERT_TRUE(app.Type("username", "ana.souza"));
    ASSERT_TRUE(app.Type("password", "senha-errada"));
    ASSERT_TRUE(app.Click("bntLogin"));
    auto* login = app.Find<Login_Main>(true);
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(app.RunUntil([&] { return login->labelWrong && login->labelWrong->isVisible() &&
                                          login->labelWrong->Text() == Login_Main::kWrongCredentials && !app.RealWorkPending(); }));
    app.RunFrames(3);
    app.Screenshot("walk_login_wrong_password");
    EXPECT_EQ(app.engine().activeSceneName(), "Login");
    EXPECT_EQ(app.prefs().GetString("ProfileType"), "");
}

}  // namespace
