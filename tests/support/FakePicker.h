#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Picker.h"
#include "platform/services/Ticker.h"

// A scripted gallery. A pick waits until an answer is scripted; the answer arrives on the first
// frame at least `answerDelay` seconds after the pick (0: the next frame).
class FakeGalleryPicker final : public GalleryPicker, public Ticker {
public:
    PathRequestPtr PickImage(const std::string& title) override;
    bool Busy() const override { return pending_ != nullptr; }
    void OnFrame(const FrameTime& now) override;

    void ScriptPick(std::string path) { answers_.emplace_back(std::move(path)); }
    void ScriptCancel() { answers_.emplace_back(std::nullopt); }
    // Ends the pending pick at once, outside any frame.
    void Answer(std::optional<std::string> path);
    PathRequestPtr Pending() const { return pending_; }

    Permission permission = Permission::Granted;
    double answerDelay = 0;
    std::vector<std::string> titles;   // every pick asked for

private:
    std::deque<std::optional<std::string>> answers_;
    PathRequestPtr pending_;
    double waited_ = 0;
};
