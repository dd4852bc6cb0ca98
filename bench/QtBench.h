#pragma once
// The main of a benchmark of the app's widgets: an offscreen Qt application, the benchmarks,
// then the ratios it prints from the reporter.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "platform/services/Log.h"
#include "platform/ui/Application.h"

#include "BenchRatios.h"

// Prints "what: large/small x (target < N x)" when both ran.
inline void PrintRatio(const RatioReporter& r, const char* what, const char* small, const char* large, double target) {
    const double a = r.Seconds(small), b = r.Seconds(large);
    if (a > 0 && b > 0) std::printf("%s: %.2fx (target < %gx)\n", what, b / a, target);
}

inline int RunQtBenchmarks(int argc, char** argv, const std::function<void()>& before,
                           const std::function<void(const RatioReporter&)>& ratios) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    ui::Application qt(argc, argv);
    // The app logs every failed request of the fakes; that goes to "<program>.log", so standard
    // output and error keep only the tables and the ratios.
    const std::string logPath = std::string(argv[0]) + ".log";
    std::remove(logPath.c_str());  // each run's log alone
    SetLogSink(std::make_shared<FileLogSink>(logPath, 64u << 20));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (before) before();  // built before any timing
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    ratios(reporter);
    benchmark::Shutdown();
    SetLogSink(nullptr);
    return 0;
}
