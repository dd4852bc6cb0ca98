/*
 * Holds one pick at a time and ends it from OnFrame or directly through Answer.
 */
#include "support/FakePicker.h"
#include "support/FakeRequests.h"

#include <algorithm>
#include <utility>

PathRequestPtr FakeGalleryPicker::PickImage(const std::string& title) {
    // Noted even when the pick is then refused.
    titles.push_back(title);
    return OpenFakeRequest(permission, pending_, waited_);
}

void FakeGalleryPicker::OnFrame(const FrameTime& now) {
    if (!pending_) return;
    waited_ += std::max(now.deltaTime, 0.0);
    if (answers_.empty() || waited_ + 1e-9 < answerDelay) return;
    auto answer = std::move(answers_.front());
    answers_.pop_front();
    Answer(std::move(answer));
}

void FakeGalleryPicker::Answer(std::optional<std::string> path) {
    if (!pending_) return;
    // Cleared before Finish, so Busy() is already false while the request finishes.
    const PathRequestPtr request = std::exchange(pending_, nullptr);
    request->Finish(std::move(path));
}
