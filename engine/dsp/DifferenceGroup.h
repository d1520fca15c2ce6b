#pragma once

#include "engine/dsp/T_283.h"

#include <memory>

// Four saturators that add the difference of two slightly different curve paths:
// w := w + D (B (w)) - C (A (w)), with A, B cubic and C, D sine; B and D run a
// little hotter than A and C. The four run through one kernel, a float chunk of
// both channels at a time.
// Threads: setAmounts from any thread; prepare and process on the owner's threads.
class DifferenceGroup
{
public:
    explicit DifferenceGroup (stk::SampleRateContext& context);

    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;
    void setAmounts (float percentage, float cubicBase, float sineBase) noexcept;
    void setCutoff (float hz) noexcept;

    // Once per block before processChunk: applies pending amounts.
    void beginBlock() noexcept;
    // Channels 0 and 1 of a float chunk (at most kernels::chunkSize samples, with
    // room for 8 more in each channel), in place.
    void processChunk (const kernels::KernelSet& k, float* const* channels, int numChannels, int numSamples) noexcept;
    void skip (int numChannels, int numSamples) noexcept;

    // True when a silent chunk would come out silent and leave every saturator's
    // state as it is (after beginBlock).
    bool isAtRest() noexcept;

    const T_283& getSaturator (int i) const noexcept { return *saturators[(size_t) i]; }

    // Processing thread, once per block (see T_283::recoverIfNotFinite).
    void recoverIfNotFinite() noexcept
    {
        for (auto& s : saturators)
            s->recoverIfNotFinite();
    }

    const float defaultCutoff = 15.0f;

private:
    enum
    {
        A,
        B,
        C,
        D
    };
    std::array<std::unique_ptr<T_283>, 4> saturators;
    std::array<bool, 4> active {};
    kernels::DifferenceGroupChunk chunk;
};
