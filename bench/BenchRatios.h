#pragma once
// The ratio reporter the app benchmarks share.
#include "TimesReporter.h"

using RatioReporter = TimesReporter;
