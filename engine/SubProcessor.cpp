#include "engine/SubProcessor.h"

#include "engine/dsp/FiniteGuard.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

namespace
{
// The fixed gains around the colouring stages: the stages are voiced for a level
// 7 dB below the input, and the output gets it back.
const double preGain = std::pow (10.0, -0.35);
const double postGain = std::pow (10.0, 0.35);

// Per-stage constants of the drive amounts, saturator 1 first.
constexpr float driveCurveFactors[numDriveBands] { 0.4f, 0.5f, 0.7f, 0.75f, 0.91f, 0.81f };

constexpr float neutralQ = 0.707f;
constexpr float maximumBandGainDb = 14.0f;

// Drift ranges in percent: left Q (and gain), right Q (and gain), update period.
constexpr double leftDriftPercent = 0.15;
constexpr double rightDriftPercent = 0.2;
constexpr double periodJitterPercent = 0.0927;
} // namespace

SubProcessor::SubProcessor (int subProcessorIndex, stk::SampleRateContext& context)
    : index (subProcessorIndex),
      sampleRateContext (context),
      driveStage (context),
      voicingStage (context),
      eqSatStage (context)
{
    for (auto& s : driveBandSwitch)
        s = 1;
    for (auto& s : bandQSwitch)
        s = 1;
    for (auto& s : bandGainSwitch)
        s = 1;
    for (auto& q : currentQ)
        q = neutralQ;

    for (int k = 0; k < numBands; ++k)
        bandFilters[(size_t) k] = std::make_unique<BandFilter> (k);

    latencySamples = oversampling.getLatency();
    buildVoicings (440.0f);
}

SubProcessor::~SubProcessor() = default;

//==============================================================================
void SubProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    preparedSpec = spec;
    if (! (preparedSpec.sampleRate > 0.0))
        preparedSpec.sampleRate = sampleRateContext.getSampleRate();
    preparedSpec.maximumBlockSize = juce::jmax<juce::uint32> (1, preparedSpec.maximumBlockSize);

    // The measured copy processes the response impulse as one block of 2048. Split
    // into shorter slices, the impulse-free slices would count as silent blocks and
    // reset the drive stage's block-level make-up, so the measured level would no
    // longer be the level the user hears.
    if (index != 0)
        preparedSpec.maximumBlockSize = juce::jmax<juce::uint32> (2048, preparedSpec.maximumBlockSize);

    const int workChannels = juce::jmax (2, (int) preparedSpec.numChannels);
    workBuffer.setSize (workChannels, (int) preparedSpec.maximumBlockSize, false, true, false);
    kernelSet = &kernels::kernelsFor (kernels::bestKernelPath());
    equaliserFrames.assign ((size_t) preparedSpec.maximumBlockSize * 2, 0.0);

    driveStage.prepare (preparedSpec);
    updateDriveAmounts();

    voicingStage.prepare (preparedSpec, voicingMin);
    eqSatStage.prepare (preparedSpec, voicingMin);

    for (int k = 0; k < numBands; ++k)
    {
        auto bandSpec = preparedSpec;
        if (k >= firstUpperBand)
            bandSpec.sampleRate *= (double) upperBandRateFactor;
        prepareBand (bandSpec, *bandFilters[(size_t) k]);
    }
    bandsPreparedOnce = true;

    oversampling.prepare (preparedSpec);
    latencySamples = oversampling.getLatency();
    outputWasNonFinite = false;

    gainsStartAtTargets = true;

    // The drift clock starts again, and the first block recomputes every band.
    samplesProcessed = 0;
    driftStamps.fill (0);
    driftNeverRun = true;
    driftDueValid = false;

    if (index == 0)
        ioMeter.prepare ((int) preparedSpec.maximumBlockSize);

    // Every stage starts from the values the mirror holds, so a prepared chain is
    // complete even before the processor re-sends its parameters.
    buildVoicings (params.refNote.load());
    applyScale (params.scale.load());
    applyVoicing (params.voicing.load());
    applyVoicingSat (params.voicingSat.load());
    applyEqSat (params.eqSat.load());
}

void SubProcessor::prepareBand (const juce::dsp::ProcessSpec& spec, BandFilter& band) noexcept
{
    band.prepare (spec.sampleRate, (int) spec.maximumBlockSize, (int) spec.numChannels);
    if (! bandsPreparedOnce)
        currentQ[(size_t) band.getBand()] = band.getQ (0);
}

//==============================================================================
void SubProcessor::process (juce::AudioBuffer<double>& buffer) noexcept
{
    juce::ScopedNoDenormals noDenormals;

    const int total = buffer.getNumSamples();
    const int capacity = workBuffer.getNumSamples();
    if (total <= 0 || capacity <= 0)
        return;

    for (int start = 0; start < total; start += capacity)
        processSlice (buffer, start, juce::jmin (capacity, total - start));
}

bool SubProcessor::isSilent (const juce::AudioBuffer<double>& buffer, int start, int length, int numChannels) noexcept
{
    // Every sample +0.0, bit for bit (hosts send such blocks while stopped; a
    // block of -0.0 or of denormals is processed as it comes).
    for (int c = 0; c < numChannels; ++c)
    {
        const double* data = buffer.getReadPointer (c, start);
        for (int i = 0; i < length; i += 64)
        {
            std::uint64_t bits = 0;
            const int end = juce::jmin (length, i + 64);
            for (int j = i; j < end; ++j)
            {
                std::uint64_t b;
                std::memcpy (&b, data + j, sizeof b);
                bits |= b;
            }
            if (bits != 0)
                return false;
        }
    }
    return true;
}

void SubProcessor::processSlice (juce::AudioBuffer<double>& buffer, int start, int length) noexcept
{
    const int numChannels = juce::jmin (buffer.getNumChannels(), workBuffer.getNumChannels());
    const bool inputClear = buffer.hasBeenCleared() || isSilent (buffer, start, length, numChannels);
    double* const* work = workBuffer.getArrayOfWritePointers();

    for (int c = 0; c < numChannels; ++c)
    {
        if (inputClear)
            juce::FloatVectorOperations::clear (work[c], length);
        else
            juce::FloatVectorOperations::copy (work[c], buffer.getReadPointer (c, start), length);
    }

    recoverNonFiniteState();
    applyPendingGainSettings();
    // A prepare restarts the chain: the trims and the output level start at their
    // values (the parameters arrive after the prepare) rather than ramp in from
    // the zero they hold before the first one; the only fade-in after a prepare
    // is the drive stage's, 5 ms long whatever the block size.
    if (std::exchange (gainsStartAtTargets, false))
        for (auto* ramp : { &trimInRamp, &mainOutRamp, &trimOutRamp })
            ramp->jumpToTarget();

    bool clear = inputClear;
    processChain (work, numChannels, length, clear);
    samplesProcessed += length;

    // A silent block that stayed silent is left marked clear.
    if (clear && inputClear)
        return;

    for (int c = 0; c < numChannels; ++c)
        juce::FloatVectorOperations::copy (buffer.getWritePointer (c, start), work[c], length);
}

void SubProcessor::processChain (double* const* ch, int numChannels, int n, bool& clear) noexcept
{
    trimInRamp.process (ch, numChannels, n, clear);
    meterInput (ch, numChannels, n, clear);
    processFixedGain (ch, numChannels, n, preGain, clear);

    applyAnalogDrift();

    driveStage.process (ch, numChannels, n, clear);
    voicingStage.process (ch, numChannels, n, clear);

    processEqualiser (ch, numChannels, n, clear);

    clear = eqSatStage.process (ch, numChannels, n, clear);

    mainOutRamp.process (ch, numChannels, n, clear);
    processFixedGain (ch, numChannels, n, postGain, clear);
    trimOutRamp.process (ch, numChannels, n, clear);

    if (params.polarityFlip.load() != 0.0f)
    {
        for (int c = 0; c < numChannels; ++c)
            juce::FloatVectorOperations::negate (ch[c], ch[c], n);
        clear = false;
    }

    // The output is always a number. A unit that produced NaN or infinity is
    // reset before the next block (recoverNonFiniteState).
    if (! clear)
        for (int c = 0; c < numChannels; ++c)
            outputWasNonFinite = finiteguard::zeroNonFinite (ch[c], n) || outputWasNonFinite;

    meterOutput (ch, numChannels, n, clear);
}

void SubProcessor::processFixedGain (double* const* ch, int numChannels, int n, double gain, bool clear) noexcept
{
    if (! clear)
        blockgain::multiply (ch, numChannels, n, gain);
}

int SubProcessor::collectActiveBands (int first, int last, BandFilter** bands) noexcept
{
    int count = 0;
    for (int k = first; k < last; ++k)
        if (params.bandActive[(size_t) k].load() != 0.0f)
            bands[count++] = bandFilters[(size_t) k].get();
    return count;
}

void SubProcessor::processEqualiser (double* const* ch, int numChannels, int n, bool& clear) noexcept
{
    // Channels 0 and 1 as stereo frames (a mono block has silence in the right
    // lane); further channels pass unchanged.
    const auto& k = *kernelSet;
    double* left = ch[0];
    double* right = numChannels > 1 ? ch[1] : nullptr;
    double* frames = equaliserFrames.data();
    bool inFrames = false;
    auto toFrames = [&]
    {
        if (! inFrames)
            k.interleave (left, right, frames, n);
        inFrames = true;
    };

    // Bands 1 to 7 at the host rate.
    BandFilter* bands[numBands];
    const int lower = collectActiveBands (0, firstUpperBand, bands);
    bool silent = clear;
    if (lower > 0)
    {
        toFrames();
        BandFilter::processFrames (k, frames, n, bands, lower, silent);
    }

    // Bands 8 to 10 inside the 2x resampler. Silence into resampling filters that
    // are at rest and bands whose states are empty gives silence out, and leaves
    // all of them at rest: then the section is skipped, save the bands' glides.
    auto& resampler = oversampling.getResampler();
    const int upper = collectActiveBands (firstUpperBand, numBands, bands);
    bool upperAtRest = silent && resampler.isAtRest();
    for (int b = 0; b < upper && upperAtRest; ++b)
        upperAtRest = bands[b]->hasSilentOutput();
    if (upperAtRest)
    {
        bool upperSilent = true;
        BandFilter::processFrames (k, nullptr, 2 * n, bands, upper, upperSilent);
    }
    else
    {
        toFrames();
        double* up = resampler.upsample (k, frames, n);
        bool upperSilent = false;
        BandFilter::processFrames (k, up, 2 * n, bands, upper, upperSilent);
        resampler.downsample (k, frames, n);
        silent = false;
    }

    if (inFrames)
        k.deinterleave (frames, left, right, n);
    clear = silent;
}

void SubProcessor::processBypassed (juce::AudioBuffer<double>& buffer) noexcept
{
    oversampling.getDelayLine().processBuffer (buffer);
    // An empty block (hosts send them to deliver parameter changes) is no gap in
    // the sound: the make-up keeps gliding as if it had not come.
    if (buffer.getNumSamples() > 0)
        driveStage.skipUnheardBlock();
}

namespace
{
// A read-only buffer view of the work block for the meters (no allocation).
juce::AudioBuffer<double> meterView (const double* const* ch, int numChannels, int n, bool clear) noexcept
{
    juce::AudioBuffer<double> view (const_cast<double**> (ch), numChannels, n);
    if (clear)
        view.clear();
    return view;
}
} // namespace

void SubProcessor::meterInput (const double* const* ch, int numChannels, int n, bool clear) noexcept
{
    if (index != 0 || numChannels == 0)
        return;
    ioMeter.measureInput (meterView (ch, numChannels, n, clear));
}

void SubProcessor::meterOutput (const double* const* ch, int numChannels, int n, bool clear) noexcept
{
    if (index != 0 || numChannels == 0)
        return;
    ioMeter.measureOutput (meterView (ch, numChannels, n, clear));
}

void SubProcessor::recoverNonFiniteState() noexcept
{
    // Input blocks are finite (the processor cleans them) and every parameter
    // setting is finite, so a state can only turn non-finite by overflowing
    // inside the chain. Every unit feeds the output (the saturators' float paths
    // turn an overflow into NaN, never back into a number, and the gains after
    // them keep NaN), so such a state always shows in that block's output, which
    // the chain checks at its end. The meters measure in dB clamped to finite
    // values. A block whose output was finite therefore leaves nothing to recover.
    if (! outputWasNonFinite)
        return;

    oversampling.resetFilters();
    outputWasNonFinite = false;

    for (auto& band : bandFilters)
        band->recoverIfNotFinite();
    driveStage.recoverIfNotFinite();
    voicingStage.recoverIfNotFinite();
    eqSatStage.recoverIfNotFinite();
    for (auto* ramp : { &trimInRamp, &mainOutRamp, &trimOutRamp })
        ramp->recoverIfNotFinite();
    if (index == 0)
        ioMeter.recoverIfNotFinite();
}

//==============================================================================
void SubProcessor::setDriftSource (DriftSource* source) noexcept
{
    driftSource = source != nullptr ? source : &systemDriftSource;
}

double SubProcessor::driftRandom (double p) noexcept
{
    const int r = driftSource->nextInt (10000);
    return (double) r / 10000.0 / 100.0 * p;
}

double SubProcessor::driftPeriodSamples (int k, float gain) noexcept
{
    // The period depends on the band's gain only; gains rarely move, so the
    // table lookup runs once per change.
    auto& cached = driftPeriods[(size_t) k];
    if (! (cached.gain == gain) || cached.rate != preparedSpec.sampleRate)
    {
        cached.gain = gain;
        cached.rate = preparedSpec.sampleRate;
        cached.samples = (double) lookupDriftPeriodMs (k, gain) * (preparedSpec.sampleRate / 1000.0);
    }
    return cached.samples;
}

void SubProcessor::applyAnalogDrift() noexcept
{
    applyPendingScale();

    // Periods in samples at the host rate (the upper bands' own rate is twice it).
    // The jitter only lengthens a period, so a block in which no band has reached
    // its bare period updates nothing whatever the draw: it skips the draw too.
    // (Every decision that is taken still uses fresh draws in the usual order.)
    // The measured copy has no drift to time: it follows the parameters at every
    // measurement, whatever the rate.
    if (! driftNeverRun && index == 0 && ! driftUpdateDue())
        return;

    double leftDrift = 0.0, rightDrift = 0.0;
    std::array<double, numBands> jitter {};
    if (index == 0)
    {
        leftDrift = driftRandom (leftDriftPercent);
        rightDrift = driftRandom (rightDriftPercent);
        for (auto& j : jitter)
            j = driftRandom (periodJitterPercent);
    }

    for (int k = 0; k < numBands; ++k)
    {
        const float gain = params.eqGain[(size_t) k].load();
        const double period = driftPeriodSamples (k, gain);
        const juce::int64 elapsed = samplesProcessed - driftStamps[(size_t) k];
        if (driftNeverRun || index != 0 || (double) elapsed >= (1.0 + jitter[(size_t) k]) * period)
        {
            setBandGain (*bandFilters[(size_t) k], gain, leftDrift, rightDrift, k >= firstUpperBand);
            driftStamps[(size_t) k] = samplesProcessed;
        }
    }
    driftNeverRun = false;
    driftDueValid = false;
}

bool SubProcessor::driftUpdateDue() noexcept
{
    // A band is due once the samples since its update reach its bare period:
    // the elapsed count is a whole number, so that is the first sample at or past
    // the stamp plus the period rounded up. The earliest such sample is kept
    // until a stamp, a gain or the rate changes, so most blocks only compare the
    // gains with those the periods were looked up for.
    bool gainsMoved = ! driftDueValid;
    for (int k = 0; k < numBands; ++k)
        gainsMoved |= ! (params.eqGain[(size_t) k].load() == driftPeriods[(size_t) k].gain);

    if (gainsMoved || driftPeriods[0].rate != preparedSpec.sampleRate)
    {
        driftNextDue = std::numeric_limits<juce::int64>::max();
        for (int k = 0; k < numBands; ++k)
        {
            const double period = driftPeriodSamples (k, params.eqGain[(size_t) k].load());
            // A period that is not a finite number is never reached.
            if (period >= -9.0e15 && period <= 9.0e15)
                driftNextDue = juce::jmin (driftNextDue, driftStamps[(size_t) k] + (juce::int64) std::ceil (period));
            else if (period < 0.0)
                driftNextDue = std::numeric_limits<juce::int64>::min();
        }
        driftDueValid = true;
    }
    return samplesProcessed >= driftNextDue;
}

void SubProcessor::setBandGain (BandFilter& band, float gainDb, double leftDrift, double rightDrift,
                                bool perChannelGain) noexcept
{
    const int k = band.getBand();
    const auto ki = (size_t) k;

    const float multi = params.eqMulti.load();
    float g = gainDb;
    if (multi != 0.0f && eqMultiSwitch.load() != 0)
        g = gainDb * (1.0f + multi / 100.0f);
    if (! std::isfinite (g))
        g = 0.0f;
    g = juce::jlimit (-maximumBandGainDb, maximumBandGainDb, g);

    const float qMin = params.minQ[ki].load();
    const float qMax = params.maxQ[ki].load();
    float q = gainDb > 0.0f ? qMin + (qMax - qMin) * g / maximumBandGainDb
                            : qMax + (qMin - qMax) * (g + maximumBandGainDb) / maximumBandGainDb;
    currentQ[ki] = q;

    if (bandQSwitch[ki].load() == 0)
        q = neutralQ;
    // A Q that is not a positive number would make the filter blow up.
    if (! (q > 1e-3f) || ! std::isfinite (q))
        q = 1e-3f;

    float u = g > -100.0f ? std::pow (10.0f, g / 20.0f) : 0.0f;
    if (bandGainSwitch[ki].load() == 0)
        u = 1.0f;

    const float leftFactor = (float) (1.0 + leftDrift);
    const float rightFactor = (float) (1.0 + rightDrift);

    if (perChannelGain)
    {
        const float left = leftFactor * u;
        const float right = rightFactor * u;
        band.setGain (left, right > 0.0f ? right : left);
    }
    else
    {
        band.setGain (u, u);
    }

    const float leftQ = leftFactor * q;
    const float rightQ = rightFactor * q;
    band.setQ (leftQ, rightQ > 0.0f ? rightQ : leftQ);

    // Both changes land in one set of targets; the smoothers make it glide.
    band.updateCoefficients();
}

void SubProcessor::applyScale (float value) noexcept
{
    pendingScale.store (std::isfinite (value) ? (int) value : 0, std::memory_order_relaxed);
    scalePending.store (true, std::memory_order_release);
}

void SubProcessor::applyPendingScale() noexcept
{
    if (! scalePending.load (std::memory_order_acquire) || ! scalePending.exchange (false))
        return;

    std::array<float, bandsPerSet> frequencies {};
    bandFrequencyTables.readEntry (pendingScale.load (std::memory_order_relaxed), frequencies);

    for (int k = 0; k < numBands; ++k)
    {
        const float f = frequencies[(size_t) k];
        auto& band = *bandFilters[(size_t) k];
        band.setFrequency (f > 0.0f ? f : 5.0f);
        band.updateCoefficients();
    }
}

void SubProcessor::buildVoicings (float refHz) noexcept
{
    bandFrequencyTables.rebuild (refHz);
}

//==============================================================================
void SubProcessor::updateDriveAmounts() noexcept
{
    computeDriveAmounts();
    // Raised after the values are set: the processing thread computes them again
    // at its next block from the mirror as it is then, so a computation here that
    // crossed another thread's change is never the last word.
    gainSettingsPending.store (true, std::memory_order_release);
}

void SubProcessor::computeDriveAmounts() noexcept
{
    const float m = driveMultiSwitch.load() != 0 ? 1.0f + params.driveMulti.load() / 100.0f : 1.0f;
    const float d = driveSwitch.load() != 0 ? params.drive.load() : 0.0f;

    for (int j = 0; j < numDriveBands; ++j)
    {
        const auto ji = (size_t) j;
        const bool on = driveBandSwitch[ji].load() != 0 && params.driveBandActive[ji].load() != 0.0f;
        const float a = on ? params.driveBand[ji].load() : 0.0f;
        const float c = driveCurveFactors[j];
        const float amount = ((m * c - c / 1000.0f) * a / 100.0f + c / 1000.0f - 0.1f) * d / 100.0f + 0.1f;
        driveStage.setAmount (j, amount);
    }
}

void SubProcessor::updateMainOutTarget() noexcept
{
    computeMainOutTarget();
    gainSettingsPending.store (true, std::memory_order_release);
}

void SubProcessor::computeMainOutTarget() noexcept
{
    const float v = mainOutSwitch.load() != 0 ? params.mainOut.load() : 0.0f;
    mainOutRamp.setTarget (decibelsToGainOrZero (v));
}

// Processing thread, at the start of a block: the drive amounts and the output
// level again from the mirror's latest values, when any of their inputs moved.
void SubProcessor::applyPendingGainSettings() noexcept
{
    if (! gainSettingsPending.load (std::memory_order_acquire) || ! gainSettingsPending.exchange (false))
        return;

    computeDriveAmounts();
    computeMainOutTarget();
}

void SubProcessor::applyVoicing (float x) noexcept
{
    if (voicingSwitch.load() == 0)
        x = 0.0f;
    voicingStage.setCurveValue (x);
    eqSatStage.setVoicing (x);
}

void SubProcessor::applyVoicingSat (float v) noexcept
{
    if (voicingSatSwitch.load() == 0)
        v = 0.0f;
    voicingStage.setSaturation (0.01f + v * 0.09f / 100.0f);
}

void SubProcessor::applyEqSat (float v) noexcept
{
    if (eqSatSwitch.load() == 0)
        v = 0.0f;
    eqSatStage.setSaturation (v / 100.0f);
}

//==============================================================================
float SubProcessor::remapVoicing (float v) noexcept
{
    if (v > 0.0f)
        return (voicingMax + 1.0f) * v / voicingMax - 1.0f;
    if (v < 0.0f)
        return (v - voicingMin) * (-1.0f - voicingMin) / (0.0f - voicingMin) + voicingMin;
    return -1.0f;
}

float SubProcessor::decibelsToGainOrZero (float dB) noexcept
{
    return dB > -100.0f ? std::pow (10.0f, dB / 20.0f) : 0.0f;
}

void SubProcessor::updateFromParameters (const juce::String& id, float value)
{
    auto& p = params;

    if (id == cv_t596_scale_box)
    {
        p.scale = value;
        applyScale (value);
    }
    else if (id == cv_t596_mainout_sldr)
    {
        p.mainOut = value;
        updateMainOutTarget();
    }
    else if (id == cv_t596_drive_sldr)
    {
        p.drive = value;
        updateDriveAmounts();
    }
    else if (id == cv_t596_bypass_btn)
        p.bypass = value;
    else if (id == cv_t596_pol_btn)
        p.polarityFlip = value;
    else if (id == cv_t596_flipeq_btn)
        p.flipEq = value;
    else if (id == cv_t596_voi_sldr)
    {
        const float x = remapVoicing (value);
        p.voicing = x;
        applyVoicing (x);
    }
    else if (id == cv_t596_voisat_sldr)
    {
        p.voicingSat = value;
        applyVoicingSat (value);
    }
    else if (id == cv_t596_eqsat_sldr)
    {
        p.eqSat = value;
        applyEqSat (value);
    }
    else if (id == cv_t596_linkmin_sldr)
        p.linkMin = value;
    else if (id == cv_t596_linkmax_sldr)
        p.linkMax = value;
    else if (const int j = driveBandIds.indexOf (id); j >= 0)
    {
        p.driveBand[(size_t) j] = value;
        updateDriveAmounts();
    }
    else if (const int k = driveBandActiveIds.indexOf (id); k >= 0)
    {
        p.driveBandActive[(size_t) k] = value;
        updateDriveAmounts();
    }
    else if (const int b = bandActiveIds.indexOf (id); b >= 0)
        p.bandActive[(size_t) b] = value;
    else if (id == cv_t596_eqmul_sldr)
        p.eqMulti = value; // reaches each band at its next drift update
    else if (id == cv_t596_drivemulti_sldr)
    {
        p.driveMulti = value;
        updateDriveAmounts();
    }
    else if (id == cv_t596_msdi_box)
        p.matrix = value;
    else if (id == cv_t596_msdisolo_btn)
        p.matrixSolo = value;
    else if (id == cv_t596_ingain_sldr)
    {
        p.trimIn = value;
        trimInRamp.setTarget (decibelsToGainOrZero (value));
    }
    else if (id == cv_t596_outgain_sldr)
    {
        p.trimOut = value;
        trimOutRamp.setTarget (decibelsToGainOrZero (value));
    }
    else if (id == cv_t596_refnote_sldr)
    {
        // The band filters keep their frequencies until the next "Scale" change.
        p.refNote = value;
        buildVoicings (value);
    }

    // Band gains and Q limits reach the filters at each band's next drift update.
    for (int i = 0; i < numBands; ++i)
    {
        if (id == minQIds[i])
            p.minQ[(size_t) i] = value;
        if (id == maxQIds[i])
            p.maxQ[(size_t) i] = value;
        if (id == eqGainIds[i])
            p.eqGain[(size_t) i] = value;
        if (id == linkEqIds[i])
            p.linkEq[(size_t) i] = value;
    }
}
