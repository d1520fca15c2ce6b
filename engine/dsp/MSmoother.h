#pragma once

#include <juce_core/juce_core.h>

// One coefficient of a smoothed filter: the value in use, gliding towards a target
// by a fixed fraction per sample. Lives on the processing thread of its filter.
// The step fraction is k at 44.1 kHz and grows in proportion to the rate, so the
// glide's time constant, 44100 / (k * rate) samples, is 1000 samples (22.7 ms) at
// 44.1 kHz and shortens with the square of the rate in seconds.
struct MSmoother
{
    static constexpr double lowerBound = (double) 1e-6f;
    static constexpr double upperBound = (double) 0.1f;
    static constexpr double snapDistance = 1e-6;

    void prepare (double newSampleRate) noexcept
    {
        sampleRate = newSampleRate;
        alpha = (double) (float) juce::jlimit (lowerBound, upperBound, k) * sampleRate / 44100.0;
    }

    // One step towards the target; close enough snaps onto it.
    inline double step (double target) noexcept
    {
        current += (target - current) * alpha;
        if (std::abs (target - current) < snapDistance)
            current = target;
        return current;
    }

    double sampleRate = 44100.0;
    double current = 0.0;
    double k = 0.001;
    double alpha = 0.001;
};
