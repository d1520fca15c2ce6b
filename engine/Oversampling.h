#pragma once

#include "engine/StereoDelayLine.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <memory>

// Runs the upper bands of the equaliser at twice the host rate. The half-band
// up- and downsampling filters delay the signal; that delay, rounded down to
// whole samples, is the chain's latency, and the bypass delay line held here is
// set to the same value so that bypassing keeps the timing.
//
// prepare runs on the thread that prepares the processor (never while a block
// is processed); process runs on the owning sub-processor's processing thread.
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

    // Upsamples channels 0 and 1 of the block by 2, lets upperBands process the
    // oversampled block (an AudioBlock<double> of twice the length) in place, and
    // downsamples into the block. The block must not be longer than the prepared
    // maximum block size. Further channels are left as they are.
    template <typename Function>
    void process (juce::AudioBuffer<double>& buffer, Function&& upperBands) noexcept
    {
        const int channels = juce::jmin (maxChannels, buffer.getNumChannels());
        if (channels == 0 || buffer.getNumSamples() == 0)
            return;

        jassert (buffer.getNumSamples() <= (int) preparedSpec.maximumBlockSize);

        auto block = juce::dsp::AudioBlock<double> (buffer).getSubsetChannelBlock (0, (size_t) channels);
        auto& os = active();
        auto up = os.processSamplesUp (block).getSubsetChannelBlock (0, (size_t) channels);
        upperBands (up);
        os.processSamplesDown (block);
    }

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
    // 1x, 2x, 4x and 8x; only the 2x one runs.
    std::array<std::unique_ptr<juce::dsp::Oversampling<double>>, 4> oversamplers;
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
    OversamplingAlignment();

    void prepare (int maximumBlockSize);
    void reset() noexcept;

    // In place; numSamples must not exceed the prepared maximum block size.
    void process (double* samples, int numSamples) noexcept;

private:
    std::unique_ptr<juce::dsp::Oversampling<double>> oversampler;
    int preparedBlockSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OversamplingAlignment)
};
