// Fuzz target: arbitrary bytes as pushed WebSocket frames, into the chat of a student and of a
// teacher, each with a small cache of doubts and a doubt open in the chat. Nothing may crash or
// trip a sanitizer, and after every input the student's cache, cards and badge must agree.
//
// Input: the first byte picks the side (even: student, odd: teacher); the rest is split at
// zero bytes into frames, all handed to one drain.
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Scenes.h"
#include "doubts/Chat_Card_Message.h"
#include "doubts/Chat_WebSocket.h"
#include "doubts/FastDoubts_Card.h"
#include "doubts/StudentArea.h"
#include "platform/services/Log.h"
#include "platform/ui/Application.h"
#include "shell/Screen_Controller.h"
#include "support/AppHarness.h"

namespace {

class NoLog final : public LogSink {
public:
    void Write(std::string_view) override {}
};

[[noreturn]] void Broken(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "inconsistent: %s %s\n", what, detail.c_str());
    std::abort();
}

std::string List(const char* student) {
    QJsonArray doubts;
    for (int i = 0; i < 2; ++i) {
        const QString id = QString("Matemática_%1_%2").arg(student).arg(i);
        doubts.append(QJsonObject{
            {"subjectid_userid_date", id}, {"subjectid", "Matemática"}, {"userid", student},
            {"status", i ? "Completed" : "Teacher Accepted"}, {"lastmessagereceived", 10 - i},
            {"messages", QJsonArray{QJsonObject{{"fastdoubtid", id}, {"uuid", "u" + QString::number(i)},
                                                {"senderid", "u-ricardo"}, {"message", "Oi"}, {"timestamp", 1}}}}});
    }
    return QJsonDocument(QJsonObject{{"fastDoubtList", doubts}, {"fastDoubtLevelSubjectList", QJsonArray{}}})
        .toJson(QJsonDocument::Compact)
        .toStdString();
}

struct Side {
    std::unique_ptr<AppHarness> app;
    Chat_WebSocket* chat = nullptr;
    StudentArea* area = nullptr;

    explicit Side(const char* kind) {
        app = std::make_unique<AppHarness>([](Engine& e) { RegisterAppScenes(e); });
        app->prefs().SetString("ProfileType", kind);
        app->prefs().SetString("UserID", std::string(kind).find("Teacher") != std::string::npos ? "u-ricardo" : "u-ana");
        app->http().OnGet("/prod/fastdoubt/user").Reply(FakeHttp::Ok(List("u-ana")));
        app->LoadScene("Main");
        app->Advance(0.3);
        chat = app->Find<Chat_WebSocket>(true);
        area = app->Find<StudentArea>(true);
        Screen_Controller* sc = app->Find<Screen_Controller>(true);
        chat->fastdoubtIdResult = "Matemática_u-ana_0";
        chat->SubjectID = "Matemática";
        sc->NavigateToPage(sc->actives_Pages.Page_Chat);
        app->RunFrames(1);
    }

    void Check() {
        for (const auto& d : area->fastDoubtLists.fastDoubtList)
            if (!d) Broken("a null cached doubt");
        int unreadCards = 0;
        size_t real = 0;
        for (FastDoubts_Card* c : StudentArea::Cards(area->Content_Fastdoubts_Student_Attendance.get())) {
            if (c->subjectid_userid_date.empty()) continue;
            ++real;
            bool cached = false;
            for (const auto& d : area->fastDoubtLists.fastDoubtList) cached |= d->subjectid_userid_date == c->subjectid_userid_date;
            if (!cached) Broken("a card of no cached doubt", c->subjectid_userid_date);
            unreadCards += c->messagesDontRead > 0 ? 1 : 0;
        }
        if (real != area->list_StudentAttendance.size()) Broken("open cards and open doubts differ");
        if (area->messagesBadge != unreadCards) Broken("the badge does not count the unread cards");
        for (Chat_Card_Message* b : chat->Bubbles())
            if (!b->uuid.empty() && !chat->BubbleByUuid(b->uuid)) Broken("a bubble missing from the index", b->uuid);
        // Keep the world small: a long run would otherwise only grow the chat.
        if (chat->Bubbles().size() > 200) chat->CleanMessages_View();
        for (auto& d : area->fastDoubtLists.fastDoubtList)
            if (d->messages.size() > 200) d->messages.Items().resize(50);
        if (area->fastDoubtLists.fastDoubtList.size() > 50) area->fastDoubtLists.fastDoubtList.Items().resize(10);
    }
};

// Made once and never destroyed: they outlive every input, and the Qt application too.
Side& Student() {
    static Side* side = new Side("Student");
    return *side;
}
Side& Teacher() {
    static Side* side = new Side("Teacher_FastDoubts");
    return *side;
}

void Init() {
    static bool done = false;
    if (done) return;
    done = true;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_dispatch";
    static char* argv[] = {name, nullptr};
    static QApplication* qt = new ui::Application(argc, argv);
    (void)qt;
    SetLogSink(std::make_shared<NoLog>());
    Student();
    Teacher();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Init();
    if (size == 0) return 0;
    Side& side = (data[0] & 1) ? Teacher() : Student();
    std::vector<std::string> frames(1);
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0) frames.emplace_back();
        else frames.back().push_back(static_cast<char>(data[i]));
    }
    for (const std::string& f : frames)
        if (!side.app->webSockets().Latest()->Push(f)) side.chat->Dispatch(f);
    side.app->RunFrames(2);
    side.Check();
    return 0;
}

#ifdef ESCOLA_FUZZ_STANDALONE
// Without libFuzzer: every file named on the command line once, then a fixed number of
// mutations of them (a smoke run for the ordinary build).
#include <fstream>
#include <iterator>
#include <random>

int main(int argc, char** argv) {
    std::vector<std::string> seeds;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (const std::string& s : seeds) LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    std::mt19937 rng(20240508);
    for (int round = 0; round < 300 && !seeds.empty(); ++round) {
        std::string s = seeds[rng() % seeds.size()];
        for (int k = 0, n = 1 + static_cast<int>(rng() % 4); k < n && !s.empty(); ++k) {
            const std::size_t at = rng() % s.size();
            switch (rng() % 3) {
                case 0: s[at] = static_cast<char>(rng()); break;
                case 1: s.erase(at, 1 + rng() % 8); break;
                default: s.insert(at, seeds[rng() % seeds.size()].substr(0, 1 + rng() % 40)); break;
            }
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    }
    std::printf("fuzz_dispatch: %zu seeds and 300 mutations, no fault\n", seeds.size());
    return 0;
}
#endif
