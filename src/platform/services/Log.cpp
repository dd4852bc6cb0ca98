#include "platform/services/Log.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex g_mutex;
std::shared_ptr<LogSink> g_sink;
}  // namespace

void SetLogSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

std::shared_ptr<LogSink> CurrentLogSink() {
    std::lock_guard lock(g_mutex);
    return g_sink;
}

void Log(std::string_view line) {
    auto sink = CurrentLogSink();
    if (sink) {
        sink->Write(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}
