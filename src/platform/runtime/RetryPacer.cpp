/*
 * Computes capped exponential delays from the attempt count, then spreads them by jitter.
 */
#include "platform/runtime/RetryPacer.h"

#include <algorithm>
#include <cmath>

double RetryPacer::NextDelay() {
    double base = options_.first * std::pow(options_.factor, attempts_);
    // With the defaults the seventh base, 32, becomes 30; infinity is capped too.
    if (!std::isfinite(base) || base > options_.cap) base = options_.cap;
    ++attempts_;
    const double j = std::clamp(options_.jitter, 0.0, 1.0);
    std::uniform_real_distribution<double> spread(1.0 - j, 1.0 + j);
    return std::min(base * spread(rng_), options_.cap * (1.0 + j));
}
