#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Log.h"

// Records every logged line (as masked by Log) while it lives, and puts the previous sink back
// when it goes. Echo to the previous sink (stderr by default) is off unless asked for.
class CapturingLog {
public:
    explicit CapturingLog(bool echo = false);
    ~CapturingLog();
    CapturingLog(const CapturingLog&) = delete;
    CapturingLog& operator=(const CapturingLog&) = delete;

    std::vector<std::string> lines() const;
    bool Contains(std::string_view part) const;   // some line holds `part`
    int Count(std::string_view part) const;       // lines that hold `part`
    std::string Joined() const;                   // every line, "\n"-separated, for failure output
    void Clear();

private:
    class Sink;
    std::shared_ptr<Sink> sink_;
    std::shared_ptr<LogSink> previous_;
};
