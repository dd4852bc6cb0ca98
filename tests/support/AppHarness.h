#pragma once
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakeCamera.h"
#include "FakeHttp.h"
#include "FakeImageDownloader.h"
#include "FakePicker.h"
#include "FakeSaveFile.h"
#include "FakeSystemServices.h"
#include "FakeVideo.h"
#include "FakeWebSocket.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/Input.h"

// The app on fakes and virtual time: every service scripted, the window offscreen, nothing
// that sleeps. A test loads a scene, advances time, finds components and widgets, clicks and
// types, and can write a picture of the window for a person to look at.
class AppHarness {
public:
    using SceneRegistry = std::function<void(Engine&)>;
    // By default the app's own scenes; a test may register its own instead.
    explicit AppHarness(SceneRegistry scenes = {});
    // End-to-end: the app's requests go through a real HTTP client to a real back end; every
    // other service stays a fake.
    struct RealHttp {
        std::shared_ptr<Http> http;
        std::string restBase;
        std::string webSocketUrl;
        std::shared_ptr<ImageDownloader> pictures = nullptr;  // a real downloader; null keeps the fake
        std::shared_ptr<WebSocketFactory> webSockets = nullptr;  // null: the scripted fake
    };
    explicit AppHarness(RealHttp net, SceneRegistry scenes = {});
    ~AppHarness();

    Engine& engine() { return *engine_; }
    FakeHttp& http() { return *http_; }
    FakeWebSocketFactory& webSockets() { return *webSockets_; }
    FakeSaveFile& saveFile() { return *saveFile_; }
    FakePrefs& prefs() { return *system_.prefs; }
    FakeCredentials& credentials() { return *system_.credentials; }
    FakeDevice& device() { return *system_.device; }
    FakeDeviceClock& clock() { return *system_.clock; }
    FakeUrlOpener& urlOpener() { return *system_.urlOpener; }
    FakeInAppBrowser& browser() { return *system_.browser; }
    FakeNotifications& notifications() { return *system_.notifications; }
    FakeClipboard& clipboard() { return *system_.clipboard; }
    FakePushClient& push() { return *system_.push; }
    FakeSound& sound() { return *system_.sound; }
    FakeVideoService& video() { return *video_; }
    FakeGalleryPicker& picker() { return *picker_; }
    FakeCamera& camera() { return *camera_; }
    FakeImageDownloader& pictures() { return *pictures_; }
    Input& input() { return *input_; }
    QWidget* window() { return window_.get(); }

    void LoadScene(std::string_view name) { engine_->LoadScene(name); }
    void Advance(double seconds) { engine_->Advance(seconds); }
    void RunFrames(int frames = 1) { engine_->RunFrames(frames); }
    // Runs frames until `done` holds, letting Qt deliver network events between them; false
    // when it still does not hold after capMs of wall-clock time. For real transports only.
    // While a real request is in flight (or a source given to HoldWhile reports work), virtual
    // time runs no faster than real time, so a virtual deadline cannot pass before a real
    // answer had the time to arrive; otherwise frames run back to back.
    bool RunUntil(const std::function<bool()>& done, int capMs = 15000);
    // Another real transport (a socket, a player) whose pending work holds virtual time.
    void HoldWhile(std::function<bool()> realWorkPending);
    bool RealWorkPending() const;

    template <class T>
    T* Find(bool includeInactive = false) { return engine_->Find<T>(includeInactive); }

    // Widgets by object name (scene objects name their widgets after themselves).
    QWidget* Widget(const QString& objectName) const;
    template <class W>
    W* WidgetAs(const QString& objectName) const { return dynamic_cast<W*>(Widget(objectName)); }
    // A click on the widget's centre, as a person would; false when it is missing or hidden.
    bool Click(const QString& objectName);
    bool Click(QWidget* widget);
    // Types into a text field (accented characters too) as key events.
    bool Type(const QString& objectName, const QString& text);
    // The device back key, seen by the app on the next frame.
    void PressBack();

    // Writes a PNG of the window into the test-artifacts folder and returns its path.
    QString Screenshot(const QString& name);

private:
    void Build(SceneRegistry scenes, const RealHttp* net);
    class TrackedHttp;

    std::unique_ptr<QWidget> window_;
    std::shared_ptr<FakeHttp> http_;
    std::shared_ptr<FakeWebSocketFactory> webSockets_;
    std::shared_ptr<FakeSaveFile> saveFile_;
    FakeSystemServices system_;
    std::shared_ptr<FakeVideoService> video_;
    std::shared_ptr<FakeGalleryPicker> picker_;
    std::shared_ptr<FakeCamera> camera_;
    std::shared_ptr<FakeImageDownloader> pictures_;
    std::shared_ptr<Input> input_;
    std::shared_ptr<TrackedHttp> realHttp_;
    std::vector<std::function<bool()>> holds_;
    std::unique_ptr<Engine> engine_;
};

// Where tests write pictures and other files for a person to look at.
QString TestArtifactsDir();
