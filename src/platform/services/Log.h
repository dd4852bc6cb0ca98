#pragma once
#include <memory>
#include <string>
#include <string_view>

// The debug log: plain text lines. Every line goes through the process-wide sink, which masks
// registered secrets (passwords, push tokens) before anything is written.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(std::string_view line) = 0;
};

void Log(std::string_view line);
void SetLogSink(std::shared_ptr<LogSink> sink);   // null: back to plain stderr
std::shared_ptr<LogSink> CurrentLogSink();
