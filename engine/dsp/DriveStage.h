#pragma once

#include "engine/dsp/T_283.h"

#include <array>
#include <memory>

// Six cubic saturators in series followed by an automatic make-up gain that gives
// the block back the summed RMS level it came in with.
// Threads: setAmount from any thread (see T_283); prepare and process on the
// preparing / processing thread.
class DriveStage
{
public:
    static constexpr int numSaturators = 6;

    explicit DriveStage (stk::SampleRateContext& context);

    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;
    void setAmount (int saturator, float amount) noexcept;
    void process (double* const* channels, int numChannels, int numSamples, bool clear) noexcept;

    const T_283& getSaturator (int j) const noexcept { return *saturators[(size_t) j]; }
    float getLastMakeUpGain() const noexcept { return lastMakeUpGain; }

    // The make-up gain for a block, from its summed RMS before and after the
    // saturators. A block with no energy keeps the gain last applied, so sound
    // that follows silence starts at the level it had (a gain of 1 there would
    // make every onset louder by the make-up); a ratio that is not a finite
    // positive number gets gain 1.
    float computeMakeUpGain (double sumIn, double sumOut) noexcept;

    // Processing thread, once per block: saturator states and the make-up gain
    // that are no longer finite go back to their resting values.
    void recoverIfNotFinite() noexcept;

private:
    std::array<std::unique_ptr<T_283>, numSaturators> saturators;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> makeUpSmoother;
    float lastMakeUpGain = 1.0f;
    const kernels::KernelSet* kernelSet;
    float chunk[kernels::chunkSize];
};
