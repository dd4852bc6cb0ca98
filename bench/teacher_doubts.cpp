// The teacher's doubt lists on the page on screen: a full card rebuild and an in-place refill
// after a new message, of 10,000 doubts against 1,000, and bringing an open chat of 2,000 messages
// in step with its cached doubt against 200, in the same run. Cards and bubbles are reached by
// index and uuid, and each list lays out once.
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "QtBench.h"
#include "app/Scenes.h"
#include "doubts/Chat_WebSocket.h"
#include "doubts/ProfessorArea.h"
#include "platform/services/SaveFileRecords.h"
#include "shell/Screen_Controller.h"
#include "support/AppHarness.h"

namespace {

std::string Json(const QJsonArray& a) { return QJsonDocument(a).toJson(QJsonDocument::Compact).toStdString(); }

QJsonArray Messages(const QString& doubt, int n) {
    QJsonArray out;
    for (int m = 0; m < n; ++m)
        out.append(QJsonObject{{"fastdoubtid", doubt}, {"uuid", QString("%1-%2").arg(doubt).arg(m)},
                               {"date", "2024-05-08-13-05-00"}, {"timestamp", m + 1},
                               {"senderid", m % 2 ? "u-ricardo" : "u-ana"}, {"message", "Oi"},
                               {"alreadyviewed", m % 3 ? "true" : "false"}, {"filetype", "message"}});
    return out;
}

std::string Doubts(int count, int messagesInFirst) {
    static const char* kStatus[] = {"Waiting Teacher", "Teacher Accepted", "Completed", "Canceled"};
    QJsonArray doubts;
    for (int i = 0; i < count; ++i) {
        const QString id = QString("Ciências_u-%1_2024").arg(i);
        doubts.append(QJsonObject{{"subjectid_userid_date", id}, {"subjectid", "Ciências"}, {"userid", "u-ana"},
                                  {"status", i == 0 ? "Teacher Accepted" : kStatus[i % 4]},
                                  {"lastmessagereceived", count - i},
                                  {"studentinfo", QJsonObject{{"fullname", "Aluno"}, {"imageurl", ""}}},
                                  {"messages", Messages(id, i == 0 ? messagesInFirst : 3)}});
    }
    return Json(doubts);
}

struct TeacherScene {
    std::unique_ptr<AppHarness> app;
    ProfessorArea* area = nullptr;
    Chat_WebSocket* chat = nullptr;

    explicit TeacherScene(int doubts, int messagesInFirst = 3) {
        app = std::make_unique<AppHarness>([](Engine& e) { RegisterAppScenes(e); });
        app->prefs().SetString("ProfileType", "Teacher_FastDoubts");
        app->prefs().SetString("UserID", "u-ricardo");
        auto duties = List<Getdata_db::FastDoubtTeacherStatus>::Empty();
        Getdata_db::FastDoubtTeacherStatus duty;
        duty.subjectid = Text("Ciências");
        duty.userid = Text("u-ricardo");
        duty.status = Text("Available");
        duties.Items().push_back(std::make_shared<Getdata_db::FastDoubtTeacherStatus>(duty));
        SaveList(app->saveFile(), "FastDoubtTeacherStatus", duties);
        app->http().OnGet("/prod/fastdoubt/subject").Reply(FakeHttp::Ok(Doubts(doubts, messagesInFirst)));
        app->LoadScene("Main");
        app->Advance(0.3);
        area = app->Find<ProfessorArea>(true);
        chat = app->Find<Chat_WebSocket>(true);
    }
};

// Every scene made so far. Only the one being timed has its window shown: the others would
// otherwise be painted by the same event loop in every timed frame.
std::vector<TeacherScene*>& AllScenes() {
    static std::vector<TeacherScene*> all;
    return all;
}
TeacherScene& OnlyShown(TeacherScene& s) {
    for (TeacherScene* other : AllScenes())
        if (other != &s) other->app->window()->hide();
    s.app->window()->show();
    s.app->RunFrames(1);
    return s;
}

// One scene per benchmark and size, so that no benchmark times what another left to settle.
TeacherScene& Scene(int doubts, const char* use) {
    static std::map<std::pair<int, std::string>, TeacherScene*> scenes;
    auto& s = scenes[{doubts, use}];
    if (!s) {
        // On the doubts page, as the teacher sees the lists change.
        s = new TeacherScene(doubts);
        Screen_Controller* sc = s->app->Find<Screen_Controller>(true);
        sc->NavigateToPage(sc->actives_Pages.Page_Doubts_Teacher_Classes);
        // Settled before timing: the first in-place refill also finishes what the build left.
        s->area->Reload_FastDoubtSubjectId_WhithoutInstantiate("", "");
        s->app->RunFrames(3);
        AllScenes().push_back(s);
    }
    return OnlyShown(*s);
}

void Rebuild(benchmark::State& state, int doubts) {
    TeacherScene& s = Scene(doubts, "rebuild");
    for (auto _ : state) {
        s.area->Populate_FastDoubtSubjectId();
        s.app->RunFrames(3);  // the frames lay the lists out, paint and let the old cards go
    }
}

// As a push brings it: the newest doubt gets another last message, the cards are refilled in
// place, and the frame lays the one changed card's list out and paints.
void Refill(benchmark::State& state, int doubts) {
    TeacherScene& s = Scene(doubts, "refill");
    int turn = 0;
    for (auto _ : state) {
        s.area->fastDoubtSubjectId.Items().front()->messages.back()->message = ++turn % 2 ? "Olá" : "Oi";
        s.area->Reload_FastDoubtSubjectId_WhithoutInstantiate("", "");
        s.app->RunFrames(1);
    }
}

// The chat open on the first doubt, rebuilt from the cache; each step compares and rewrites it.
TeacherScene& ChatScene(int messages) {
    static std::map<int, TeacherScene*> scenes;
    auto& s = scenes[messages];
    if (!s) {
        s = new TeacherScene(50, messages);
        s->chat->fastdoubtIdResult = "Ciências_u-0_2024";
        Screen_Controller* sc = s->app->Find<Screen_Controller>(true);
        sc->NavigateToPage(sc->actives_Pages.Page_Chat);
        s->area->Chat_Reload();
        s->app->RunFrames(2);
        AllScenes().push_back(s);
    }
    return OnlyShown(*s);
}

void Analize(benchmark::State& state, int messages) {
    TeacherScene& s = ChatScene(messages);
    for (auto _ : state) {
        s.area->Analize_ChatReload_Mode();
        s.app->RunFrames(1);
    }
    if (s.chat->Bubbles().size() != static_cast<size_t>(messages)) state.SkipWithError("bubbles lost");
}

void BM_Rebuild1000(benchmark::State& s) { Rebuild(s, 1000); }
void BM_Rebuild10000(benchmark::State& s) { Rebuild(s, 10000); }
void BM_Refill1000(benchmark::State& s) { Refill(s, 1000); }
void BM_Refill10000(benchmark::State& s) { Refill(s, 10000); }
void BM_ChatStep200(benchmark::State& s) { Analize(s, 200); }
void BM_ChatStep2000(benchmark::State& s) { Analize(s, 2000); }
// A rebuild of 10,000 cards is timed once per run, a refill of 1,000 takes a few milliseconds
// and a step of the short chat tens of microseconds: each shows the machine's noise, so each is
// the median of several runs.
BENCHMARK(BM_Rebuild1000)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Rebuild10000)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Refill1000)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Refill10000)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ChatStep200)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ChatStep2000)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    // The chats are built first, on a fresh heap: built after the card benchmarks had made and
    // freed tens of thousands of cards, their bubbles lay scattered through that memory, and a
    // step timed how the heap was left rather than the chat's size.
    return RunQtBenchmarks(argc, argv, [] { ChatScene(200); ChatScene(2000); }, [](const RatioReporter& r) {
        PrintRatio(r, "card rebuild, 10,000 / 1,000 doubts", "BM_Rebuild1000", "BM_Rebuild10000", 15);
        PrintRatio(r, "card refill, 10,000 / 1,000 doubts", "BM_Refill1000", "BM_Refill10000", 15);
        PrintRatio(r, "open chat brought in step, 2,000 / 200 messages", "BM_ChatStep200", "BM_ChatStep2000", 15);
    });
}
