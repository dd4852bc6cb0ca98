// One frame of the chat draining a burst of pushed texts into an open chat that already holds
// 2,000 bubbles, with 50 doubts cached: 2,000 texts against 200 in the same run. Each text finds
// its doubt, makes its bubble and updates the cache; the list refill and the resize run once per
// drain, so the frame grows with the burst, not with the burst times the chat.
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <memory>

#include "QtBench.h"
#include "app/Scenes.h"
#include "doubts/Chat_Card_Message.h"
#include "doubts/Chat_WebSocket.h"
#include "doubts/StudentArea.h"
#include "shell/Screen_Controller.h"
#include "support/AppHarness.h"

namespace {

constexpr int kCachedDoubts = 50;
constexpr int kBubbles = 2000;
const char* kOpen = "Matemática_u-ana_0";

std::string DoubtId(int i) { return i == 0 ? std::string(kOpen) : "Matemática_u-ana_" + std::to_string(i); }

std::string Json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString(); }

std::string TextPush(int n) {
    return Json({{"type", "chat_message"}, {"uuid", QString("r%1").arg(n)}, {"fastdoubtid", kOpen},
                 {"senderid", "u-ricardo"}, {"message", QString("Mensagem número %1").arg(n)},
                 {"alreadyviewed", "false"}, {"serverReceived", 1}, {"date", "2024-05-08-13-06-00"},
                 {"timestamp", 1000000 + n}, {"filetype", "message"}, {"fileurl", " "}, {"thumburl", " "}});
}

// The student's app with 50 doubts cached and the first one open in the chat, 2,000 bubbles long.
struct ChatScene {
    std::unique_ptr<AppHarness> app;
    Chat_WebSocket* chat = nullptr;
    StudentArea* area = nullptr;

    ChatScene() {
        app = std::make_unique<AppHarness>([](Engine& e) { RegisterAppScenes(e); });
        app->prefs().SetString("ProfileType", "Student");
        app->prefs().SetString("UserID", "u-ana");
        QJsonArray doubts;
        for (int i = 0; i < kCachedDoubts; ++i) {
            QJsonArray messages;
            for (int m = 0; m < 5; ++m)
                messages.append(QJsonObject{{"fastdoubtid", QString::fromStdString(DoubtId(i))}, {"uuid", QString("c%1_%2").arg(i).arg(m)},
                                            {"senderid", m % 2 ? "u-ricardo" : "u-ana"}, {"message", "Oi"},
                                            {"alreadyviewed", "true"}, {"timestamp", m}});
            doubts.append(QJsonObject{{"subjectid_userid_date", QString::fromStdString(DoubtId(i))}, {"subjectid", "Matemática"},
                                      {"userid", "u-ana"}, {"status", "Teacher Accepted"}, {"lastmessagereceived", kCachedDoubts - i},
                                      {"messages", messages}});
        }
        app->http().OnGet("/prod/fastdoubt/user").Reply(FakeHttp::Ok(Json({{"fastDoubtList", doubts}, {"fastDoubtLevelSubjectList", QJsonArray()}})));
        app->LoadScene("Main");
        app->Advance(0.3);
        chat = app->Find<Chat_WebSocket>(true);
        area = app->Find<StudentArea>(true);
        Screen_Controller* sc = app->Find<Screen_Controller>(true);
        chat->fastdoubtIdResult = kOpen;
        chat->SubjectID = "Matemática";
        sc->NavigateToPage(sc->actives_Pages.Page_Chat);
        for (int i = 0; i < kBubbles; ++i)
            chat->Create_Message_Card("b" + std::to_string(i), "Mensagem antiga", "<b>10:00</b>", "true", 1, i, "u-ricardo",
                                      kOpen, "L", "message", " ", " ", nullptr, false, false);
        app->RunFrames(2);
    }

    // Back to 2,000 bubbles and the open doubt's first five messages.
    void Trim() {
        Object* content = chat->Content_Chat.get();
        while (content->childCount() > static_cast<size_t>(kBubbles))
            app->engine().Destroy(content->child(content->childCount() - 1));
        for (auto& d : area->fastDoubtLists.fastDoubtList)
            if (d->subjectid_userid_date == kOpen && d->messages.size() > 5) d->messages.Items().resize(5);
        app->RunFrames(1);
    }
};

// Never destroyed: it must not outlive the Qt application in static destruction.
ChatScene& Scene() {
    static ChatScene* scene = new ChatScene;
    return *scene;
}

void Drain(benchmark::State& state, int texts) {
    ChatScene& s = Scene();
    std::vector<std::string> burst;
    for (int i = 0; i < texts; ++i) burst.push_back(TextPush(i));
    for (auto _ : state) {
        state.PauseTiming();
        for (const std::string& t : burst) s.app->webSockets().Latest()->Push(t);
        state.ResumeTiming();
        s.app->RunFrames(1);  // the frame that drains the burst
        state.PauseTiming();
        if (s.chat->Bubbles().size() != static_cast<size_t>(kBubbles + texts)) state.SkipWithError("a text made no bubble");
        s.Trim();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * texts);
}

void BM_Drain200(benchmark::State& state) { Drain(state, 200); }
void BM_Drain2000(benchmark::State& state) { Drain(state, 2000); }
BENCHMARK(BM_Drain200)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Drain2000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv, [] { Scene(); }, [](const RatioReporter& r) {
        PrintRatio(r, "frame draining 2,000 texts / 200 texts into a 2,000-bubble chat", "BM_Drain200", "BM_Drain2000", 12);
    });
}
