// Main-thread time of attaching a picture to the chat: a 4,032 x 3,024 JPEG (a phone's photo)
// against a 1,008 x 756 one in the same run. Decoding, scaling and encoding run on a worker; the
// main thread only starts the job, takes its result and makes the bubble and the upload, so its
// share does not grow with the photo.
#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrent>
#include <cstdio>
#include <memory>

#include "QtBench.h"
#include "app/Scenes.h"
#include "doubts/Chat_WebSocket.h"
#include "doubts/Select_FileToSend.h"
#include "shell/Screen_Controller.h"
#include "support/AppHarness.h"

namespace {

struct PictureScene {
    std::unique_ptr<AppHarness> app;
    QTemporaryDir dir;
    Chat_WebSocket* chat = nullptr;
    Select_FileToSend* attach = nullptr;

    PictureScene() {
        app = std::make_unique<AppHarness>([](Engine& e) { RegisterAppScenes(e); });
        app->prefs().SetString("ProfileType", "Student");
        app->prefs().SetString("UserID", "u-ana");
        app->http().OnGet("/prod/fastdoubt/user").Reply(FakeHttp::Ok(R"({"fastDoubtList":[],"fastDoubtLevelSubjectList":[]})"));
        app->http().OnPost("/prod/fastdoubt/upload/image").Reply(FakeHttp::Ok("OK"));
        app->LoadScene("Main");
        app->Advance(0.3);
        chat = app->Find<Chat_WebSocket>(true);
        attach = app->Find<Select_FileToSend>(true);
        chat->fastdoubtIdResult = "Matemática_u-ana_1";
        chat->SubjectID = "Matemática";
        Screen_Controller* sc = app->Find<Screen_Controller>(true);
        sc->NavigateToPage(sc->actives_Pages.Page_Chat);
        app->RunFrames(1);
    }
    std::string Photo(int w, int h) {
        QImage img(w, h, QImage::Format_RGB888);
        for (int y = 0; y < h; ++y) {
            uchar* line = img.scanLine(y);
            for (int x = 0; x < w * 3; ++x) line[x] = static_cast<uchar>((x * 7 + y * 13) & 0xff);
        }
        const std::string path = dir.path().toStdString() + "/" + std::to_string(w) + ".jpg";
        img.save(QString::fromStdString(path), "JPEG", 90);
        return path;
    }
};

PictureScene& Scene() {
    static PictureScene* scene = new PictureScene;
    return *scene;
}

void Attach(benchmark::State& state, int width, int height) {
    PictureScene& s = Scene();
    const std::string path = s.Photo(width, height);
    for (auto _ : state) {
        auto job = QtConcurrent::run([path] { return Select_FileToSend::EncodeFile(path, Select_FileToSend::kGallery); });
        state.PauseTiming();
        job.waitForFinished();  // the worker's time is not the frame's
        state.ResumeTiming();
        s.attach->Deliver(job.result());
        s.app->RunFrames(1);
        state.PauseTiming();
        if (s.chat->Bubbles().empty()) state.SkipWithError("no bubble");
        s.app->RunFrames(2);  // the upload answers
        s.chat->CleanMessages_View();
        s.app->RunFrames(1);
        state.ResumeTiming();
    }
}

void BM_AttachPhoto4032(benchmark::State& state) { Attach(state, 4032, 3024); }
void BM_AttachPhoto1008(benchmark::State& state) { Attach(state, 1008, 756); }
BENCHMARK(BM_AttachPhoto1008)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_AttachPhoto4032)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv, [] { Scene(); }, [](const RatioReporter& r) {
        PrintRatio(r, "main-thread time attaching a 4032x3024 / a 1008x756 photo", "BM_AttachPhoto1008", "BM_AttachPhoto4032", 2);
    });
}
