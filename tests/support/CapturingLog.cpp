/*
 * Swaps a recording sink in for the current log sink and restores the old one on destruction. The
 * sink's mutex guards the lines, since logging may come from another thread while a test reads
 * them. Nested captures must end in reverse order, or an older sink is put back too early.
 */
#include "support/CapturingLog.h"

class CapturingLog::Sink final : public LogSink {
public:
    explicit Sink(std::shared_ptr<LogSink> echo) : echo_(std::move(echo)) {}
    void Write(std::string_view line) override {
        {
            std::lock_guard lock(mutex);
            lines.emplace_back(line);
        }
        // Echoing happens outside the lock, so a slow echo does not block readers.
        if (echo_) echo_->Write(line);
    }
    mutable std::mutex mutex;
    std::vector<std::string> lines;

private:
    std::shared_ptr<LogSink> echo_;
};

CapturingLog::CapturingLog(bool echo) : previous_(CurrentLogSink()) {
    std::shared_ptr<LogSink> target = previous_;
    // previous_ itself stays null here, so the destructor restores "no sink" and not the stderr
    // one.
    if (echo && !target) target = std::make_shared<StderrLogSink>();
    sink_ = std::make_shared<Sink>(echo ? target : nullptr);
    SetLogSink(sink_);
}

CapturingLog::~CapturingLog() { SetLogSink(previous_); }

std::vector<std::string> CapturingLog::lines() const {
    std::lock_guard lock(sink_->mutex);
    return sink_->lines;
}

bool CapturingLog::Contains(std::string_view part) const { return Count(part) > 0; }

int CapturingLog::Count(std::string_view part) const {
    std::lock_guard lock(sink_->mutex);
    int n = 0;
    for (const auto& l : sink_->lines)
        if (l.find(part) != std::string::npos) ++n;
    return n;
}

std::string CapturingLog::Joined() const {
    std::lock_guard lock(sink_->mutex);
    std::string out;
    for (const auto& l : sink_->lines) out += l + "\n";
    return out;
}

void CapturingLog::Clear() {
    std::lock_guard lock(sink_->mutex);
    sink_->lines.clear();
}
