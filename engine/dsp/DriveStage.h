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
    // saturators. A block with no energy keeps the gain last applied (it scales
    // nothing); the first block with energy after a prepare or after silence
    // takes its own ratio at once, without the smoother's glide; a ratio that is
    // not a finite positive number gets gain 1.
    float computeMakeUpGain (double sumIn, double sumOut) noexcept;

    // Processing thread: the chain skipped a block (bypass), so this stage has not
    // followed the signal; the next block with energy starts at its own make-up.
    void skipUnheardBlock() noexcept;

    // Processing thread, once per block: saturator states and the make-up gain
    // that are no longer finite go back to their resting values.
    void recoverIfNotFinite() noexcept;

private:
    void applyFadeIn (double* const* channels, int numChannels, int numSamples) noexcept;

    std::array<std::unique_ptr<T_283>, numSaturators> saturators;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> makeUpSmoother;
    float lastMakeUpGain = 1.0f;
    // No block with energy since the prepare or since the last silent block: the
    // make-up last applied belongs to other sound, the next block starts at its own.
    bool followsSilence = true;
    // The fade-in after a prepare: only when the very first block sounds from its
    // first sample (a prepare that cut into running sound), over fadeLength samples
    // (5 ms) counted across blocks; silence ends it.
    bool firstBlockAfterPrepare = false;
    int fadeLength = 1;
    int fadeRemaining = 0;
    const kernels::KernelSet* kernelSet;
    float chunk[kernels::chunkSize];
};
