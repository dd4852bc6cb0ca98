#pragma once
// The main of a benchmark of the app's widgets: an offscreen Qt application, the benchmarks,
// then the ratios it prints from the reporter.
#include <cstdio>
#include <functional>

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
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (before) before();  // built before any timing
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    ratios(reporter);
    benchmark::Shutdown();
    return 0;
}
