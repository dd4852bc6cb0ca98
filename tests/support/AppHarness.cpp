/*
 * Wires the fakes into one Services bundle, hands it to an Engine on virtual time and gives tests
 * ways to act on the resulting window. Every constructor ends in Build, which fills the bundle,
 * swaps in real transports where given, orders the tickers, creates the engine and registers
 * scenes before the window is shown. The harness keeps its own shared pointers to the fakes, so a
 * test can go on scripting them after the engine has taken the bundle. Input and clicks only reach
 * the app's per-frame code once frames run.
 */
#include "AppHarness.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QKeyEvent>
#include <QTest>

#include "app/Scenes.h"

QString TestArtifactsDir() {
    QString dir = qEnvironmentVariable("ESCOLA_TEST_ARTIFACTS");
    // The environment variable wins over the build-time folder of the same name.
    if (dir.isEmpty()) dir = QStringLiteral(ESCOLA_TEST_ARTIFACTS);
    QDir().mkpath(dir);
    return dir;
}

// An empty RealHttp has a null http, which Build receives as a null `net`, so the fakes stay in
// place.
AppHarness::AppHarness(SceneRegistry scenes) : AppHarness(RealHttp{}, std::move(scenes)) {}

AppHarness::AppHarness(RealHttp net, SceneRegistry scenes) : AppHarness(std::move(net), nullptr, std::move(scenes)) {}

AppHarness::AppHarness(RealHttp net, std::shared_ptr<ImageDownloader> realPictures, SceneRegistry scenes)
    : window_(std::make_unique<QWidget>()),
      http_(std::make_shared<FakeHttp>()),
      webSockets_(std::make_shared<FakeWebSocketFactory>()),
      saveFile_(std::make_shared<FakeSaveFile>()),
      video_(std::make_shared<FakeVideoService>()),
      picker_(std::make_shared<FakeGalleryPicker>()),
      camera_(std::make_shared<FakeCamera>()),
      pictures_(std::make_shared<FakeImageDownloader>()),
      input_(std::make_shared<Input>()) {
    Build(std::move(scenes), net.http ? &net : nullptr, std::move(realPictures));
}

void AppHarness::Build(SceneRegistry scenes, const RealHttp* net, std::shared_ptr<ImageDownloader> realPictures) {
    window_->setObjectName("AppWindow");
    window_->resize(390, 844);

    Services s;
    s.backend.restBase = "https://escola.test";
    s.backend.webSocketUrl = "wss://escola.test/prod";
    s.http = http_;
    s.webSockets = webSockets_;
    s.saveFile = saveFile_;
    system_.Fill(s);
    s.video = video_;
    s.picker = picker_;
    s.camera = camera_;
    s.imageDownloader = pictures_;
    s.input = input_;
    if (net) {
        s.http = net->http;
        s.backend.restBase = net->restBase;
        // An empty socket address keeps the default set above, so a test can use a real HTTP back
        // end alone.
        if (!net->webSocketUrl.empty()) s.backend.webSocketUrl = net->webSocketUrl;
    }
    // Input first: a key pressed between frames is seen by every component in the next one.
    s.tickers.insert(s.tickers.begin(), input_);
    s.tickers.push_back(http_);
    s.tickers.push_back(webSockets_);
    s.tickers.push_back(video_);
    s.tickers.push_back(picker_);
    s.tickers.push_back(camera_);
    s.tickers.push_back(pictures_);
    if (realPictures) {
        s.imageDownloader = realPictures;
        // A real downloader is ticked only if it also implements Ticker; the fake one stays in the
        // list either way.
        if (auto ticker = std::dynamic_pointer_cast<Ticker>(realPictures)) s.tickers.push_back(ticker);
    }

    engine_ = std::make_unique<Engine>(std::move(s), Engine::Clock::Virtual, window_.get());
    if (scenes) scenes(*engine_);
    else RegisterAppScenes(*engine_);
    window_->show();
}

AppHarness::~AppHarness() {
    // The engine holds a raw pointer to the window, so it must be gone before the window is.
    engine_.reset();
    window_.reset();
}

QWidget* AppHarness::Widget(const QString& objectName) const {
    // findChild searches descendants only, so the window itself needs its own check.
    if (window_->objectName() == objectName) return window_.get();
    return window_->findChild<QWidget*>(objectName);
}

bool AppHarness::Click(const QString& objectName) { return Click(Widget(objectName)); }

bool AppHarness::Click(QWidget* widget) {
    // isVisible() is also false when a parent is hidden, so a button on a closed panel is not
    // clicked.
    if (!widget || !widget->isVisible()) return false;
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    return true;
}

bool AppHarness::Type(const QString& objectName, const QString& text) {
    QWidget* w = Widget(objectName);
    if (!w) return false;
    w->setFocus();
    for (const QChar ch : text) {
        // keyClicks aborts on non-ASCII characters; a key event with the text does not.
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    return true;
}

bool AppHarness::RunUntil(const std::function<bool()>& done, int capMs) {
    QDeadlineTimer deadline(capMs);
    while (!done()) {
        // The condition is tested before the deadline, so a success in the last round still
        // counts. With capMs 0 no frame runs.
        if (deadline.hasExpired()) return false;
        engine_->RunFrames(1);
        // Let the sockets' events arrive without spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    return true;
}

void AppHarness::PressBack() {
    // Both halves of the key press land before the next frame; run one before checking the effect.
    input_->PressKey(Key::Escape);
    input_->ReleaseKey(Key::Escape);
}

QString AppHarness::Screenshot(const QString& name) {
    const QString path = TestArtifactsDir() + "/" + name + ".png";
    window_->grab().save(path, "PNG");
    return path;
}
