#pragma once

#include "engine/StereoDelayLine.h"
#include "engine/dsp/simd/KernelSet.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <memory>
#include <vector>

// A 2x up- and downsampler of the engine's design (juce::dsp::Oversampling's
// polyphase half-band IIR at maximum quality, the same filters) that runs both
// channels of a stereo block at once through the kernels. Blocks are frames:
// [left, right] pairs of doubles. prepare on the preparing thread; the rest on
// the processing thread, without allocating.
class HalfBandResampler
{
public:
    void prepare (int maximumBlockSize);
    void reset() noexcept { state = {}; }

    // numFrames frames up to 2 numFrames in the resampler's own buffer (returned).
    double* upsample (const kernels::KernelSet& k, const double* frames, int numFrames) noexcept;
    // The 2 numFrames frames of that buffer back down into frames.
    void downsample (const kernels::KernelSet& k, double* frames, int numFrames) noexcept;

    // True when every filter state is 0: silence in then gives silence out, and
    // the state stays 0.
    bool isAtRest() const noexcept;

    int getMaximumBlockSize() const noexcept { return maximumBlock; }

    // The allpass coefficients of the design (the same for every resampler).
    static const kernels::HalfBandDesign& design();

private:
    kernels::HalfBandState state;
    std::vector<double> upFrames;
    int maximumBlock = 0;
};

// Runs the upper bands of the equaliser at twice the host rate. The half-band
// up- and downsampling filters delay the signal; that delay, rounded down to
// whole samples, is the chain's latency, and the bypass delay line held here is
// set to the same value so that bypassing keeps the timing.
//
// prepare runs on the thread that prepares the processor (never while a block
// is processed); the rest runs on the owning sub-processor's processing thread.
class OversamplingHolder
{
public:
    // The filter design every 2x up/down in the engine uses, so that anything that
    // must stay aligned with the upper bands can pass through the same delay.
    static constexpr auto filterType = juce::dsp::Oversampling<double>::filterHalfBandPolyphaseIIR;
    static constexpr bool maximumQuality = true;
    static constexpr int maxChannels = 2;
    static constexpr int activeFactorExponent = 1;

    OversamplingHolder();

    void prepare (const juce::dsp::ProcessSpec& spec);

    // The 2x resampler that the upper bands run inside (blocks up to the prepared
    // maximum block size).
    HalfBandResampler& getResampler() noexcept { return resampler; }

    void reset() noexcept;

    // Clears the resampling filters only (the bypass line keeps its history).
    void resetFilters() noexcept;

    int getLatency() const noexcept { return latency; }
    StereoDelayLine& getDelayLine() noexcept { return *delayLine; }
    const juce::dsp::ProcessSpec& getSpec() const noexcept { return preparedSpec; }

    // Makes an oversampler of the engine's design (factor 2^exponent).
    static std::unique_ptr<juce::dsp::Oversampling<double>> makeOversampler (int numChannels, int factorExponent);

private:
    juce::dsp::Oversampling<double>& active() noexcept { return *oversamplers[(size_t) activeFactorExponent]; }
    void updateLatency() noexcept;

    std::unique_ptr<StereoDelayLine> delayLine;
    // 1x, 2x, 4x and 8x, as juce::dsp::Oversampling objects: the 2x one reports
    // the design's delay; the resampler does the processing.
    std::array<std::unique_ptr<juce::dsp::Oversampling<double>>, 4> oversamplers;
    HalfBandResampler resampler;
    int latency = 0;
    juce::dsp::ProcessSpec preparedSpec { 44100.0, 512, 2 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OversamplingHolder)
};

// One channel through a 2x up/down of the engine's design with nothing in between.
// The stereo matrix mixes a processed component (which went through the upper
// bands' oversampler) with an unprocessed one; passing the unprocessed one through
// this gives both the same delay and phase, so they recombine without comb
// filtering. Same threading rules as OversamplingHolder.
class OversamplingAlignment
{
public:
    OversamplingAlignment() = default;

    void prepare (int maximumBlockSize);
    void reset() noexcept;

    // In place; numSamples must not exceed the prepared maximum block size.
    void process (double* samples, int numSamples) noexcept;

private:
    HalfBandResampler resampler;
    std::vector<double> frames;
    const kernels::KernelSet* kernelSet = nullptr;
    int preparedBlockSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OversamplingAlignment)
};
