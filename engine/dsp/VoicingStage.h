#pragma once

#include "engine/dsp/BlockGain.h"

#include "engine/dsp/SaturationPair.h"
#include "engine/dsp/VoicingCurve.h"

// The voicing stage: the block, 18 dB lower, through the voicing curve and a
// saturation pair, then back up, with a small level trim that grows with
// "Voicing Sat". Threads: setters from any thread, the rest on the owner's threads.
class VoicingStage
{
public:
    explicit VoicingStage (stk::SampleRateContext& context)
        : curve (context),
          pair (context)
    {
    }

    void prepare (const juce::dsp::ProcessSpec& spec, float voicingMinimum) noexcept;
    void setCurveValue (float x) noexcept { curve.setValue (x); }
    void setSaturation (float y) noexcept;
    void process (double* const* channels, int numChannels, int numSamples, bool clear) noexcept;

    // Level trim of the stage output in dB for the stored "Voicing Sat" value.
    double getTrimDb() const noexcept;

    // Processing thread, once per block (see T_283::recoverIfNotFinite).
    void recoverIfNotFinite() noexcept
    {
        curve.recoverIfNotFinite();
        pair.recoverIfNotFinite();
    }

    VoicingCurve curve;
    SaturationPair pair;

private:
    const float level = 0.0f;
    std::atomic<float> saturation { 0.01f };
    const kernels::KernelSet* kernelSet = &kernels::kernelsFor (kernels::KernelPath::baseline);
    float chunk[kernels::chunkSize];
    blockgain::GainOfDecibels downGain, upGain, trimGain, makeUpGain;
};
