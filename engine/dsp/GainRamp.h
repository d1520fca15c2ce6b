#pragma once

#include "engine/dsp/BlockGain.h"
#include "engine/dsp/FiniteGuard.h"

#include <atomic>

// A gain that moves to a new value linearly over exactly one block: sample n of
// an N-sample block gets previous + n * (target - previous) / N, so the last
// sample has not quite reached the target. The target is written by parameter
// threads (atomic); everything else runs on the processing thread.
class GainRamp
{
public:
    void setTarget (double gain) noexcept { target.exchange (finiteguard::isFinite (gain) ? gain : 0.0); }
    double getTarget() const noexcept { return target.load (std::memory_order_relaxed); }
    double getPrevious() const noexcept { return previous.load (std::memory_order_relaxed); }

    // clear: the block is known to be silent; only the ramp state moves on.
    void process (double* const* channels, int numChannels, int numSamples, bool clear) noexcept
    {
        const double end = target.load (std::memory_order_relaxed);
        const double start = previous.exchange (end);
        if (! clear && numSamples > 0)
            blockgain::ramp (channels, numChannels, numSamples, start * scale, end * scale);
    }

    // Processing thread: the next block starts at the target instead of ramping to it.
    void jumpToTarget() noexcept
    {
        previous.store (target.load (std::memory_order_relaxed), std::memory_order_relaxed);
    }

    // Processing thread, once per block: a ramp that holds no finite gain any more
    // goes straight to its target (which is always finite).
    void recoverIfNotFinite() noexcept
    {
        if (! finiteguard::isFinite (previous.load (std::memory_order_relaxed)))
            previous.store (target.load (std::memory_order_relaxed), std::memory_order_relaxed);
    }

private:
    const double scale = 1.0;
    std::atomic<double> target { 0.0 };
    std::atomic<double> previous { 0.0 };
};
