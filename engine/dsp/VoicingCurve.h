#pragma once

#include "engine/dsp/BlockGain.h"

#include "engine/dsp/T_283.h"

#include <memory>

// The tone curve of the voicing and EQ-saturation stages: a cubic saturator with
// a make-up trim, whose amounts follow one value (the remapped "Voicing"). A second,
// sine-mode saturator only carries the curve's sine amount, which the
// EQ-saturation stage's difference group reads; it never processes audio.
// Threads: setValue from any thread; prepare and process on the owner's threads.
class VoicingCurve
{
public:
    enum Mode
    {
        eqSaturation = 0,
        voicing = 1
    };

    explicit VoicingCurve (stk::SampleRateContext& context);

    void prepare (const juce::dsp::ProcessSpec& spec, float newMinimum, int newMode) noexcept;
    void setValue (float x) noexcept;
    void setCutoff (float hz) noexcept;
    void process (double* const* channels, int numChannels, int numSamples, bool clear) noexcept;

    float getValue() const noexcept { return value.load (std::memory_order_relaxed); }
    float getMakeUpDb() const noexcept { return makeUpDb.load (std::memory_order_relaxed); }
    float getSineAmount() const noexcept { return sineSaturator->getAmount(); }
    float getCubicAmount() const noexcept { return cubicSaturator->getAmount(); }
    int getMode() const noexcept { return mode; }

    // The saturator that processes, for stages that run it through a kernel.
    T_283& getCubicSaturator() noexcept { return *cubicSaturator; }
    void setMode (int newMode) noexcept { mode = newMode; }

    // Processing thread, once per block (see T_283::recoverIfNotFinite).
    void recoverIfNotFinite() noexcept
    {
        sineSaturator->recoverIfNotFinite();
        cubicSaturator->recoverIfNotFinite();
    }

    const float d1 = 0.015f, d2 = 0.19f, d3 = 0.045f, d4 = 0.57f;
    const float defaultCutoff = 15.0f;

private:
    std::unique_ptr<T_283> sineSaturator, cubicSaturator;
    std::atomic<float> makeUpDb { 0.0f };
    blockgain::GainOfDecibels makeUpGain; // processing thread
    std::atomic<float> value { 0.0f };
    float minimum = -6.0f;
    float maximum = 6.0f;
    int mode = voicing;
};
