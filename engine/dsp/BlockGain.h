#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

// Small helpers shared by the stages. Processing thread.
namespace blockgain
{
// 10^(dB / 20), or 0 at -100 dB and below.
inline double decibelsToGain (double dB) noexcept
{
    return dB > -100.0 ? std::pow (10.0, dB / 20.0) : 0.0;
}

// decibelsToGain remembered for the last value asked: a stage's per-block gains
// move only with a parameter, so pow runs once per change (the result is the
// same number either way). Owned by one processing thread.
class GainOfDecibels
{
public:
    double operator() (double dB) noexcept
    {
        if (! (dB == lastDb))
        {
            lastDb = dB;
            gain = decibelsToGain (dB);
        }
        return gain;
    }

private:
    double lastDb = 0.0, gain = 1.0;
};

inline void multiply (double* const* channels, int numChannels, int numSamples, double gain) noexcept
{
    for (int c = 0; c < numChannels; ++c)
        juce::FloatVectorOperations::multiply (channels[c], gain, numSamples);
}

// Sample n of every channel times start + n * (end - start) / numSamples.
inline void ramp (double* const* channels, int numChannels, int numSamples, double start, double end) noexcept
{
    if (start == end)
    {
        if (start != 1.0)
            multiply (channels, numChannels, numSamples, start);
        return;
    }
    const double step = (end - start) / (double) numSamples;
    for (int c = 0; c < numChannels; ++c)
    {
        double* d = channels[c];
        for (int n = 0; n < numSamples; ++n)
            d[n] *= start + (double) n * step;
    }
}

// Sum over channels of each channel's RMS.
inline double sumOfRms (const double* const* channels, int numChannels, int numSamples) noexcept
{
    if (numSamples <= 0)
        return 0.0;
    double sum = 0.0;
    for (int c = 0; c < numChannels; ++c)
    {
        const double* d = channels[c];
        double squares = 0.0;
        for (int n = 0; n < numSamples; ++n)
            squares += d[n] * d[n];
        sum += std::sqrt (squares / (double) numSamples);
    }
    return sum;
}
} // namespace blockgain
