#pragma once

#include "engine/dsp/OnePoleLP.h"
#include "engine/dsp/simd/KernelSet.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <memory>

// The saturation unit of the engine: a two-channel waveshaper whose wet amount
// glides over 50 ms, with one of two curves (a triple cubic soft clip, or a nested
// sine curve followed by a DC remover), bypassed when the amount is practically 0.
//
// Threads: setAmount may be called from any thread (parameter changes); it only
// publishes the new amount. The processing thread applies it at its next block,
// so the amount, the bypass decision and the ramp targets always change together
// between two samples. prepare/setMode/setCutoff run on the preparing thread.
class T_283
{
public:
    explicit T_283 (stk::SampleRateContext& context) noexcept;
    virtual ~T_283() = default;

    enum Mode
    {
        cubic = 0,
        sine = 1
    };

    void setAmount (float x) noexcept;
    float getAmount() const noexcept { return amount.load (std::memory_order_relaxed); }
    bool isBypassed() const noexcept { return getAmount() == 0.0f; }

    void setMode (int newMode) noexcept;
    int getMode() const noexcept { return mode; }

    void setCutoff (float hz) noexcept;
    float getCutoff() const noexcept { return cutoff; }

    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;

    // Preparing thread, after prepare: the next amount the processing thread
    // applies is taken at once instead of gliding in from 0 (a chain that starts
    // again at its settings, so its level is settled from its first samples).
    void startAtNextAmount() noexcept { jumpToNextAmount = true; }

    // One sample of channel 0 or 1, in place; other channels are left alone.
    void process (double& sample, int channel) noexcept;

    // Channels 0 and 1 of a block, in place (the cubic curve through the kernels,
    // the sine curve sample by sample).
    void processBlock (double* const* channels, int numChannels, int numSamples) noexcept;

    // For stages that run several saturators through one kernel, per block:
    // beginBlock applies a pending amount and says whether the saturator is
    // active (an inactive one is left out and its ramps stay where they are);
    // then, chunk by chunk and channel by channel, takeAmounts moves that
    // channel's ramp on by n samples (at most kernels::chunkSize) and describes
    // the amounts it went through.
    bool beginBlock() noexcept;
    kernels::SaturatorAmounts takeAmounts (int channel, int n) noexcept
    {
        // Most chunks find the ramp at rest: the amount alone describes them.
        const auto c = (size_t) (channel & 1);
        if (! ramps[c].isSmoothing())
            return { rampAmounts[c].data(), 0, (float) ramps[c].getTargetValue() };
        return takeGlidingAmounts (channel, n);
    }

    // True when silence through the saturator gives silence and leaves its state
    // as it is: a cubic or inactive one always, a sine one while both DC removers
    // rest on the curve's value for 0 (and the remover's recursion keeps that
    // value exactly, in both kernel sets). Processing thread, after beginBlock.
    bool isSilentOnSilence() const noexcept;

    // The sine curve's DC remover of a channel, for the kernels.
    double getDcCoefficient() const noexcept { return dcRemovers[0].a; }
    double* getDcState (int channel) noexcept { return &dcRemovers[(size_t) (channel & 1)].y; }

    // Advances the ramps as processing numSamples of silence would, for a block the
    // caller knows to be silent (a cubic curve maps silence to silence).
    void skip (int numChannels, int numSamples) noexcept;

    // Processing thread, once per block: a DC estimate or amount ramp that is no
    // longer a finite number goes back to its resting value.
    bool recoverIfNotFinite() noexcept;

    // The two shaping curves, for one pre-scaled input value.
    static float cubicShape (float v) noexcept;
    float sineShape (float v, int channel) noexcept;

    // The sine curve's output for an input of 0: the resting DC estimate.
    static float sineShapeAtZero() noexcept;

    int getSampleRate() const noexcept { return sampleRate; }
    double getRampValue (int channel) const noexcept { return ramps[(size_t) (channel & 1)].getCurrentValue(); }
    const OnePoleLP& getDcRemover (int channel) const noexcept { return dcRemovers[(size_t) (channel & 1)]; }

private:
    void applyPendingAmount() noexcept;
    kernels::SaturatorAmounts takeGlidingAmounts (int channel, int n) noexcept;
    static float cubicPasses (float clamped) noexcept;
    template <int shaperMode>
    void processChannel (double* data, int numSamples, int channel) noexcept;

    stk::SampleRateContext& sampleRateContext;
    std::atomic<float> amount { 0.5f };
    std::atomic<bool> amountPending { false };
    bool active = false; // the processing thread's view of the bypass
    bool jumpToNextAmount = false;
    int mode = cubic;
    std::array<OnePoleLP, 2> dcRemovers;
    float cutoff = 0.0f;
    double dcRest = 0.0; // the DC removers' value at rest: the curve's output for 0
    bool dcRestIsFixedPoint = false;
    int sampleRate = 44100;
    std::array<juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear>, 2> ramps;
    // The amounts of a gliding chunk, per channel, padded to a multiple of 8.
    std::array<std::array<float, kernels::chunkSize + 8>, 2> rampAmounts {};
    const kernels::KernelSet* kernelSet;
};

std::unique_ptr<T_283> makeSaturator (stk::SampleRateContext& context);
