/*
 * Plays a camera from a queue of scripted answers. A capture is logged, then opened as the single
 * pending request; OnFrame adds up the waiting time and, once the delay has passed and an answer
 * exists, Deliver finishes the request. Answers are used in the order they were scripted.
 */
#include "support/FakeCamera.h"

#include <algorithm>
#include <utility>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include "platform/services/Pictures.h"
#include "support/FakeRequests.h"

FakeCamera::FakeCamera() = default;

PathRequestPtr FakeCamera::Start() {
    if (!available) {
        // The request comes back already finished, and no scripted answer is used up.
        auto request = std::make_shared<PathRequest>(Permission::Unavailable);
        request->Finish(std::nullopt, "no camera");
        return request;
    }
    return OpenFakeRequest(permission, pending_, waited_);
}

PathRequestPtr FakeCamera::TakePicture(const PhotoOptions& options) {
    photos.push_back(options);
    const bool idle = !pending_;
    auto request = Start();
    // Only a call that itself opened the pending request may set its options; a second call during
    // a capture is logged in `photos` but leaves the first one's settings alone.
    if (idle && pending_) {
        pendingIsPhoto_ = true;
        pendingPhoto_ = options;
    }
    return request;
}

PathRequestPtr FakeCamera::RecordVideo(const VideoOptions& options) {
    videos.push_back(options);
    const bool idle = !pending_;
    auto request = Start();
    if (idle && pending_) pendingIsPhoto_ = false;
    return request;
}

void FakeCamera::ScriptPhoto(QSize size, QColor color) { answers_.push_back({Answer::Kind::Photo, size, color, {}}); }
void FakeCamera::ScriptVideo(std::string path) { answers_.push_back({Answer::Kind::Video, {}, {}, std::move(path)}); }
void FakeCamera::ScriptCancel() { answers_.push_back({Answer::Kind::Cancel, {}, {}, {}}); }
void FakeCamera::ScriptFailure(std::string error) { answers_.push_back({Answer::Kind::Failure, {}, {}, std::move(error)}); }

void FakeCamera::OnFrame(const FrameTime& now) {
    if (!pending_) return;
    waited_ += std::max(now.deltaTime, 0.0);
    // The tolerance absorbs rounding: ten frames of 0.1 s add up to slightly under 1.0, yet must
    // satisfy a delay of 1. Time also counts while no answer is scripted, so a late answer can go
    // out on the next frame.
    if (answers_.empty() || waited_ + 1e-9 < answerDelay) return;
    const Answer answer = answers_.front();
    answers_.pop_front();
    Deliver(answer);
}

void FakeCamera::Deliver(const Answer& answer) {
    // pending_ is emptied first, so Busy() is already false when the request finishes.
    const PathRequestPtr request = std::exchange(pending_, nullptr);
    switch (answer.kind) {
        case Answer::Kind::Cancel: request->Finish(std::nullopt); return;
        case Answer::Kind::Failure: request->Finish(std::nullopt, answer.text); return;
        case Answer::Kind::Video: request->Finish(answer.text); return;
        case Answer::Kind::Photo: break;
    }
    if (!pendingIsPhoto_) {
        request->Finish(std::nullopt, "a photo was scripted for a video recording");
        return;
    }
    QImage image(answer.size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, answer.size.width(), answer.size.height());
    gradient.setColorAt(0, answer.color);
    gradient.setColorAt(1, answer.color.darker(300));
    painter.fillRect(image.rect(), gradient);
    // The painter must let go of the image before it is replaced and saved.
    painter.end();
    image = pictures::FitWithin(image, pendingPhoto_.maxSize);
    const bool jpeg = pendingPhoto_.jpeg;
    const std::string path =
        dir_.filePath(QString("photo_%1.%2").arg(files.size() + 1).arg(jpeg ? "jpg" : "png")).toStdString();
    if (!image.save(QString::fromStdString(path), jpeg ? "JPEG" : "PNG")) {
        request->Finish(std::nullopt, "could not write " + path);
        return;
    }
    files.push_back(path);
    request->Finish(path);
}
