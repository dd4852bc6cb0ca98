#pragma once
#include <cstdint>
#include <random>

#include "platform/runtime/Routine.h"

// Pauses between attempts of a request that is sent again until it succeeds: capped exponential
// back-off with jitter, so a dead back end never sees a hot loop.
//   for (RetryPacer pacer;; co_await pacer.Pause()) { ... if (ok) co_return; }
class RetryPacer {
public:
    struct Options {
        double first = 0.5;   // seconds before the second attempt
        double factor = 2.0;
        double cap = 30.0;
        double jitter = 0.2;  // each pause is scaled by a random factor in [1-jitter, 1+jitter]
    };
    RetryPacer() : RetryPacer(Options{}) {}
    explicit RetryPacer(Options options, std::uint64_t seed = std::random_device{}())
        : options_(options), rng_(seed) {}

    // The pause before the next attempt; each call grows the next one up to the cap.
    double NextDelay();
    Seconds Pause() { return Seconds{NextDelay()}; }
    int attempts() const { return attempts_; }
    void Reset() { attempts_ = 0; }

private:
    Options options_;
    std::mt19937_64 rng_;
    int attempts_ = 0;
};
