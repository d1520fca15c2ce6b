#pragma once

#include "engine/dsp/SmoothedIIRFilter.h"

// One band of the graphic equaliser: a peak filter per stereo channel (channel 0
// left, channel 1 right; further channels pass unchanged) with its own centre
// frequency, Q and gain per channel. Every method runs on the processing thread
// of the owning sub-processor.
class BandFilter
{
public:
    explicit BandFilter (int bandNumber) noexcept
        : band (bandNumber)
    {
    }

    void prepare (double newSampleRate, int maximumBlockSize, int numChannels) noexcept;

    void setFrequency (float hz) noexcept { frequency = { hz, hz }; }
    void setQ (float left, float right) noexcept { q = { left, right }; }
    void setGain (float left, float right) noexcept { gain = { left, right }; }

    // New target coefficients for both channels from the current frequency, Q and gain.
    void updateCoefficients() noexcept;

    void process (double* const* channels, int numChannels, int numSamples) noexcept;

    // For a block known to be silent: when both states are empty the output would
    // be silence, so only the coefficient glides move on and this returns true;
    // otherwise the block is processed (the filter rings out) and this returns false.
    bool processSilent (double* const* channels, int numChannels, int numSamples) noexcept;

    // Once per block: clears a section whose state is no longer finite.
    bool recoverIfNotFinite() noexcept
    {
        const bool left = sections[0].recoverIfNotFinite();
        const bool right = sections[1].recoverIfNotFinite();
        return left || right;
    }

    // True when a silent input would give a silent output (both states empty).
    bool hasSilentOutput() const noexcept { return sections[0].hasEmptyState() && sections[1].hasEmptyState(); }

    int getBand() const noexcept { return band; }
    double getSampleRate() const noexcept { return sampleRate; }
    float getFrequency (int channel) const noexcept { return frequency[(size_t) (channel & 1)]; }
    float getQ (int channel) const noexcept { return q[(size_t) (channel & 1)]; }
    float getGain (int channel) const noexcept { return gain[(size_t) (channel & 1)]; }
    const SmoothedIIRFilter& getSection (int channel) const noexcept { return sections[(size_t) (channel & 1)]; }

    // Highest centre frequency, as a fraction of the band's rate.
    static constexpr double maximumRelativeFrequency = 0.476;

private:
    double sampleRate = 44100.0;
    int maximumBlock = 512;
    int channelCount = 2;
    std::array<float, 2> frequency { 100.0f, 100.0f };
    std::array<float, 2> q { 0.707f, 0.707f };
    std::array<float, 2> gain { 1.0f, 1.0f };
    std::array<SmoothedIIRFilter, 2> sections;
    int band;
};
