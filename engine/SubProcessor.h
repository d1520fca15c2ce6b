#pragma once

#include "engine/IOMeterProcessor.h"
#include "engine/Oversampling.h"
#include "engine/ParameterMirror.h"
#include "engine/SampleRateContext.h"
#include "engine/dsp/BandFilter.h"
#include "engine/dsp/DriftSource.h"
#include "engine/dsp/DriveStage.h"
#include "engine/dsp/EqSatStage.h"
#include "engine/dsp/GainRamp.h"
#include "engine/dsp/VoicingStage.h"
#include "engine/dsp/simd/KernelSet.h"
#include "shared/BandTables.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <memory>
#include <vector>

// One copy of the signal chain. Sub-processor 0 runs on the host's audio thread;
// sub-processor 1 is the copy whose response the editor measures (it runs on the
// message thread, skips the meters and draws no random drift).
//
// Threads meet only through atomics: parameter threads write the mirror, ramp
// targets, saturator amounts and pending flags; the processing thread computes
// every filter coefficient itself, so a coefficient set is never seen half-written.
class SubProcessor
{
public:
    SubProcessor (int index, stk::SampleRateContext& context);
    ~SubProcessor();

    // Called by the processor's prepareToPlay (never concurrently with process).
    // Sizes every work buffer: process never allocates.
    void prepare (const juce::dsp::ProcessSpec& spec);

    // Audio thread (sub-processor 0) or message thread (sub-processor 1):
    // no allocation, no lock. A block longer than the prepared size is processed
    // in slices of the prepared size.
    void process (juce::AudioBuffer<double>& buffer) noexcept;

    // The bypass path: the block delayed by the latency of the chain, otherwise unchanged.
    void processBypassed (juce::AudioBuffer<double>& buffer) noexcept;

    // Stores one parameter value (in its own units) and applies it. Runs on
    // whatever thread changes the parameter; takes no lock and never allocates.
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

    // Latency of the chain in samples at the host rate (the oversampler's, fixed
    // by its design: known from construction on).
    std::atomic<int> latencySamples { 0 };

    // The delay line of the bypass path, set to latencySamples.
    StereoDelayLine& getBypassDelayLine() noexcept { return oversampling.getDelayLine(); }

    // Input and output levels; written by the audio thread (sub-processor 0 only),
    // read and reset by the editor's meters.
    IOMeterProcessor ioMeter;

    // The Q each band last computed from its gain, before drift (for the read-out).
    std::array<std::atomic<float>, numBands> currentQ;

    // This processor's scaled band-frequency store (rebuilt for "Ref Note ").
    BandFrequencyStore bandFrequencyTables;

    static constexpr float voicingMin = -6.0f;
    static constexpr float voicingMax = 6.0f;

    // The "Voicing" remap: the neutral parameter value 0 gives -1.
    static float remapVoicing (float v) noexcept;

    //==============================================================================
    // Stage settings, called by updateFromParameters (any thread).
    void applyScale (float value) noexcept;
    void updateDriveAmounts() noexcept;
    void buildVoicings (float refHz) noexcept;

    // Processing thread: new gain, Q and drift of one band.
    void setBandGain (BandFilter& band, float gainDb, double leftDrift, double rightDrift,
                      bool perChannelGain) noexcept;
    // Processing thread, once per block: updates every band whose period is due.
    // Periods are counted in samples of audio processed at the host rate, so an
    // offline render faster than real time updates the bands exactly where a
    // real-time one does.
    void applyAnalogDrift() noexcept;

    // Rate factor of bands 8 to 10 relative to the host rate. They run at the host
    // rate until the oversampled section wraps them.
    static constexpr int upperBandRateFactor = 2;
    static constexpr int firstUpperBand = 7;

    // Replaces the drift's random source (nullptr: the system's). Call before
    // processing starts, not while a block is processed.
    void setDriftSource (DriftSource* source) noexcept;

    const BandFilter& getBandFilter (int band) const noexcept { return *bandFilters[(size_t) band]; }
    const DriveStage& getDriveStage() const noexcept { return driveStage; }
    const VoicingStage& getVoicingStage() const noexcept { return voicingStage; }
    const EqSatStage& getEqSatStage() const noexcept { return eqSatStage; }
    const juce::dsp::ProcessSpec& getPreparedSpec() const noexcept { return preparedSpec; }
    // The kernel set chosen at the last prepare.
    const kernels::KernelSet& getKernels() const noexcept { return *kernelSet; }

private:
    static float decibelsToGainOrZero (float dB) noexcept;

    void processSlice (juce::AudioBuffer<double>& buffer, int start, int length) noexcept;
    static bool isSilent (const juce::AudioBuffer<double>& buffer, int start, int length, int numChannels) noexcept;
    void processChain (double* const* channels, int numChannels, int numSamples, bool& clear) noexcept;
    void processFixedGain (double* const* channels, int numChannels, int numSamples, double gain, bool clear) noexcept;
    void processEqualiser (double* const* channels, int numChannels, int numSamples, bool& clear) noexcept;
    int collectActiveBands (int first, int last, BandFilter** bands) noexcept;
    void prepareBand (const juce::dsp::ProcessSpec& spec, BandFilter& band) noexcept;
    void applyPendingScale() noexcept;
    void applyPendingGainSettings() noexcept;
    void updateMainOutTarget() noexcept;
    void computeDriveAmounts() noexcept;
    void computeMainOutTarget() noexcept;
    void applyVoicing (float x) noexcept;
    void applyVoicingSat (float v) noexcept;
    void applyEqSat (float v) noexcept;

    // Level-meter hooks on the work block (input after the trim, output after the
    // polarity). The meter record plugs in here; sub-processor 1 never meters.
    void meterInput (const double* const* channels, int numChannels, int numSamples, bool clear) noexcept;
    void meterOutput (const double* const* channels, int numChannels, int numSamples, bool clear) noexcept;

    // Once per block, before any audio: every unit whose state is no longer a
    // finite number is reset, and the resampling filters when the last block's
    // output was not finite (their state cannot be inspected).
    void recoverNonFiniteState() noexcept;

    double driftRandom (double p) noexcept;

    const int index;
    stk::SampleRateContext& sampleRateContext;

    juce::AudioBuffer<double> workBuffer;
    juce::dsp::ProcessSpec preparedSpec { 44100.0, 512, 2 };

    // The kernels chosen at prepare, and the equaliser's block as stereo frames.
    const kernels::KernelSet* kernelSet = &kernels::kernelsFor (kernels::KernelPath::baseline);
    std::vector<double> equaliserFrames;

    // The drift's clock: samples processed since the last prepare, and the
    // position of each band's last update on it.
    juce::int64 samplesProcessed = 0;
    std::array<juce::int64, numBands> driftStamps {};
    bool driftNeverRun = true;

    // Each band's update period in samples, for the gain and rate it was looked up for.
    struct DriftPeriod
    {
        float gain = 0.0f;
        double rate = 0.0;
        double samples = 0.0;
    };
    std::array<DriftPeriod, numBands> driftPeriods {};
    double driftPeriodSamples (int band, float gain) noexcept;
    // Whether any band has reached its bare period (the earliest such sample is
    // kept in driftNextDue while driftDueValid).
    bool driftUpdateDue() noexcept;
    juce::int64 driftNextDue = 0;
    bool driftDueValid = false;

    // Set when a block's output had to be cleaned of non-finite samples.
    bool outputWasNonFinite = false;
    std::array<std::unique_ptr<BandFilter>, numBands> bandFilters;

    GainRamp mainOutRamp, trimInRamp, trimOutRamp;
    // Set by prepare: the first block starts the three gains at their targets.
    bool gainsStartAtTargets = false;

    // Bands 8 to 10 run inside it at twice the rate.
    OversamplingHolder oversampling;

    DriveStage driveStage;
    VoicingStage voicingStage;
    EqSatStage eqSatStage;

    // "Scale" hand-over: the parameter thread stores the choice and raises the
    // flag; the processing thread sets the centre frequencies and coefficients.
    std::atomic<int> pendingScale { 0 };
    std::atomic<bool> scalePending { true };

    // Settings made from several inputs that different threads may change at
    // once (the six drive amounts from "Drive", each stage's amount and switch and
    // "Drive Multi"; the output level from its value and its switch). The thread
    // that changes an input computes them at once and raises the flag; the
    // processing thread computes them again from the mirror at its next block,
    // so two changes that crossed never leave a mix of old and new inputs behind.
    std::atomic<bool> gainSettingsPending { false };

    bool bandsPreparedOnce = false;

    SystemDriftSource systemDriftSource;
    DriftSource* driftSource = &systemDriftSource;
};
