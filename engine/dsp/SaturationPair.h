#pragma once

#include "engine/dsp/T_283.h"

#include <memory>

// Two cubic saturators in series sharing one amount: the first takes up to 1,
// the second whatever lies above 1.
// Threads: setValue from any thread; prepare and process on the owner's threads.
class SaturationPair
{
public:
    explicit SaturationPair (stk::SampleRateContext& context);

    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;
    void setValue (float y) noexcept;
    void setCutoff (float hz) noexcept;
    void process (double* const* channels, int numChannels, int numSamples, bool clear) noexcept;

    const T_283& getSaturator (int i) const noexcept { return i == 0 ? *first : *second; }
    T_283& getSaturator (int i) noexcept { return i == 0 ? *first : *second; }

    // Processing thread, once per block (see T_283::recoverIfNotFinite).
    void recoverIfNotFinite() noexcept
    {
        first->recoverIfNotFinite();
        second->recoverIfNotFinite();
    }

    const float defaultCutoff = 15.0f;

private:
    std::unique_ptr<T_283> first, second;
};
