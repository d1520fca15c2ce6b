#pragma once

#include "engine/dsp/BlockGain.h"

#include "engine/dsp/DifferenceGroup.h"
#include "engine/dsp/SaturationPair.h"
#include "engine/dsp/VoicingCurve.h"

// The EQ-saturation stage: a parallel path. A copy of the block, 23 dB lower, runs
// through a curve, a difference group and a saturation pair, comes back up and is
// added, very low ("Eq Sat" at 100 % puts it 42 dB down), to the dry block. At 0 %
// the stage is skipped and the block leaves exactly as it came in.
// Threads: setters from any thread, the rest on the owner's threads.
class EqSatStage
{
public:
    explicit EqSatStage (stk::SampleRateContext& context)
        : curve (context),
          pair (context),
          group (context)
    {
    }

    void prepare (const juce::dsp::ProcessSpec& spec, float voicingMinimum) noexcept;

    // From a "Voicing" change: x is the remapped value.
    void setVoicing (float x) noexcept;
    void setSaturation (float y) noexcept;

    // Channels 0 and 1. clear: the block is known to be silent. Returns whether it
    // still is.
    bool process (double* const* channels, int numChannels, int numSamples, bool clear) noexcept;

    // Linear level of the wet path for the stored "Eq Sat" value.
    double getWetGain() const noexcept;

    // Processing thread, once per block (see T_283::recoverIfNotFinite).
    void recoverIfNotFinite() noexcept
    {
        curve.recoverIfNotFinite();
        group.recoverIfNotFinite();
        pair.recoverIfNotFinite();
    }

    VoicingCurve curve;
    SaturationPair pair;
    DifferenceGroup group;

private:
    const float value = 0.0f;
    std::atomic<float> saturation { 0.0f };
    const kernels::KernelSet* kernelSet = &kernels::kernelsFor (kernels::KernelPath::baseline);
    // The wet copy of a chunk, per channel (with the group kernel's 8 spare floats).
    float wet[2][kernels::chunkSize + 8];

    // Processing thread: getWetGain and the make-up gain, computed once per change.
    double wetGainFor (float saturationValue) noexcept;
    float wetGainSaturation = 0.0f;
    double wetGain = 0.0;
    blockgain::GainOfDecibels makeUpGain;
};
