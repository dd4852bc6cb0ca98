#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QSize>
#include <QTemporaryDir>

#include "platform/services/Camera.h"
#include "platform/services/Ticker.h"

// A scripted camera. A capture waits until an answer is scripted; the answer arrives on the
// first frame at least `answerDelay` seconds after the capture (0: the next frame). A scripted
// photo is a generated picture written, at the asked maximum size, into a scratch folder.
class FakeCamera final : public Camera, public Ticker {
public:
    FakeCamera();

    bool Available() const override { return available; }
    bool Busy() const override { return pending_ != nullptr; }
    Permission CheckPermission() const override { return permission; }
    PathRequestPtr TakePicture(const PhotoOptions& options) override;
    PathRequestPtr RecordVideo(const VideoOptions& options) override;
    void OnFrame(const FrameTime& now) override;

    void ScriptPhoto(QSize size = {1024, 768}, QColor color = QColor(40, 120, 200));
    void ScriptVideo(std::string path);          // the file the recording "made"
    void ScriptCancel();
    void ScriptFailure(std::string error);

    bool available = true;
    Permission permission = Permission::Granted;
    double answerDelay = 0;
    std::vector<PhotoOptions> photos;   // every capture asked for
    std::vector<VideoOptions> videos;
    std::vector<std::string> files;     // every file written

    std::string Folder() const { return dir_.path().toStdString(); }

private:
    struct Answer {
        enum class Kind { Photo, Video, Cancel, Failure } kind;
        QSize size;
        QColor color;
        std::string text;   // video path or failure text
    };
    PathRequestPtr Start();
    void Deliver(const Answer& answer);

    QTemporaryDir dir_;
    std::deque<Answer> answers_;
    PathRequestPtr pending_;
    bool pendingIsPhoto_ = true;
    PhotoOptions pendingPhoto_;
    double waited_ = 0;
};
