#pragma once

#include "engine/IOMeterProcessor.h"
#include "engine/Oversampling.h"
#include "engine/ParameterMirror.h"
#include "engine/SampleRateContext.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

// One copy of the signal chain. Sub-processor 0 runs on the host's audio thread;
// sub-processor 1 is the copy whose response the editor measures.
class SubProcessor
{
public:
    SubProcessor (int index, stk::SampleRateContext& context);
    ~SubProcessor();

    // Called by the processor's prepareToPlay (never concurrently with process).
    void prepare (const juce::dsp::ProcessSpec& spec);

    // Audio thread (sub-processor 0) or message thread (sub-processor 1):
    // no allocation, no lock.
    void process (juce::AudioBuffer<double>& buffer) noexcept;

    // The bypass path: the block delayed by the latency of the chain, otherwise unchanged.
    void processBypassed (juce::AudioBuffer<double>& buffer) noexcept;

    // Stores one parameter value (in its own units) and applies it. Runs on
    // whatever thread changes the parameter; takes no lock.
    void updateFromParameters (const juce::String& id, float value);

    int getIndex() const noexcept { return index; }

    ParameterMirror params;

    // Per-parameter switches (1 = in effect, 0 = act as the neutral value). Set by
    // the message thread, read by the processing thread at its next use.
    std::atomic<int> driveSwitch { 1 };
    std::array<std::atomic<int>, numDriveBands> driveBandSwitch;
    std::atomic<int> eqMultiSwitch { 1 };
    std::atomic<int> driveMultiSwitch { 1 };
    std::atomic<int> voicingSwitch { 1 };
    std::atomic<int> eqSatSwitch { 1 };
    std::atomic<int> voicingSatSwitch { 1 };
    std::atomic<int> mainOutSwitch { 1 };
    std::array<std::atomic<int>, numBands> bandQSwitch;
    std::array<std::atomic<int>, numBands> bandGainSwitch;

    // Latency of the chain in samples at the host rate (the oversampler's).
    std::atomic<int> latencySamples { 0 };

    // The delay line of the bypass path, set to latencySamples by prepare.
    StereoDelayLine& getBypassDelayLine() noexcept { return oversampling.getDelayLine(); }

    // Input and output levels; written by the audio thread (sub-processor 0 only),
    // read and reset by the editor's meters.
    IOMeterProcessor ioMeter;

    static constexpr float voicingMin = -6.0f;
    static constexpr float voicingMax = 6.0f;

    // The "Voicing" remap: the neutral parameter value 0 gives -1.
    static float remapVoicing (float v) noexcept;

private:
    static float decibelsToGainOrZero (float dB) noexcept;

    const int index;
    stk::SampleRateContext& sampleRateContext;

    // Ramp targets written by parameter threads, read by process.
    std::atomic<double> trimInTarget { 1.0 };
    std::atomic<double> trimOutTarget { 1.0 };
    std::atomic<double> mainOutTarget { 1.0 };

    juce::SmoothedValue<double> trimInGain, trimOutGain, mainOutGain;

    juce::dsp::ProcessSpec preparedSpec { 44100.0, 512, 2 };

    // Bands 8 to 10 run inside it at twice the rate.
    OversamplingHolder oversampling;
};
