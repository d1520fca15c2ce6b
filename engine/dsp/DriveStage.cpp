#include "engine/dsp/DriveStage.h"

#include "engine/dsp/BlockGain.h"
#include "engine/dsp/FiniteGuard.h"
#include "shared/BandTables.h"

#include <utility>

DriveStage::DriveStage (stk::SampleRateContext& context)
    : kernelSet (&kernels::kernelsFor (kernels::KernelPath::baseline))
{
    for (auto& s : saturators)
        s = makeSaturator (context);
}

void DriveStage::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    kernelSet = &kernels::kernelsFor (kernels::bestKernelPath());
    for (auto& s : saturators)
    {
        s->prepare (spec);
        s->startAtNextAmount();
        s->setMode (T_283::cubic);
        s->setAmount (0.0f);
    }
    // The make-up follows every block at once below 100 kHz (0 steps). After a
    // prepare the first sounding block starts at its own make-up; only sound that
    // runs from the first sample fades in, over 5 ms whatever the block size.
    makeUpSmoother.reset ((int) std::floor (spec.sampleRate * 1e-5));
    makeUpSmoother.setCurrentAndTargetValue (1.0f);
    lastMakeUpGain = 1.0f;
    followsSilence = true;
    firstBlockAfterPrepare = true;
    fadeLength = juce::jmax (1, (int) std::floor (spec.sampleRate * 0.005));
    fadeRemaining = 0;
}

void DriveStage::setAmount (int saturator, float amount) noexcept
{
    if (juce::isPositiveAndBelow (saturator, numSaturators))
        saturators[(size_t) saturator]->setAmount (amount);
}

void DriveStage::recoverIfNotFinite() noexcept
{
    for (auto& s : saturators)
        s->recoverIfNotFinite();

    if (! finiteguard::allFinite (lastMakeUpGain, makeUpSmoother.getCurrentValue(), makeUpSmoother.getTargetValue()))
    {
        lastMakeUpGain = 1.0f;
        makeUpSmoother.setCurrentAndTargetValue (1.0f);
    }
}

void DriveStage::skipUnheardBlock() noexcept
{
    followsSilence = true;
    firstBlockAfterPrepare = false;
    fadeRemaining = 0;
}

float DriveStage::computeMakeUpGain (double sumIn, double sumOut) noexcept
{
    if (sumIn == 0.0)
    {
        followsSilence = true;
        return lastMakeUpGain;
    }
    const bool afterSilence = std::exchange (followsSilence, false);
    if (! (sumIn > 0.0) || ! std::isfinite (sumIn))
        return 1.0f;

    const float d = (float) (sumIn / sumOut);
    if (! std::isfinite (d) || ! (d > 0.0f))
        return 1.0f;

    if (afterSilence)
    {
        makeUpSmoother.setCurrentAndTargetValue (d);
        return d;
    }
    if (d > makeUpSmoother.getCurrentValue())
    {
        makeUpSmoother.setTargetValue (d);
        return makeUpSmoother.getCurrentValue();
    }
    makeUpSmoother.setCurrentAndTargetValue (d);
    return d;
}

void DriveStage::process (double* const* channels, int numChannels, int numSamples, bool clear) noexcept
{
    makeUpSmoother.skip (numSamples);
    const bool firstBlock = std::exchange (firstBlockAfterPrepare, false);

    if (clear)
    {
        // Silence through cubic curves stays silence: only the ramps move on, and
        // the make-up gain stays where it was, to be replaced by the next sound's.
        for (auto& s : saturators)
            s->skip (numChannels, numSamples);
        followsSilence = true;
        fadeRemaining = 0;
        return;
    }

    if (firstBlock && numSamples > 0)
        for (int c = 0; c < numChannels; ++c)
            if (channels[c][0] != 0.0)
                fadeRemaining = fadeLength;

    T_283* active[numSaturators];
    int numActive = 0;
    for (auto& s : saturators)
        if (s->beginBlock())
            active[numActive++] = s.get();

    // The six in series on every sample (in float, through one kernel), chunk by
    // chunk; the block's summed RMS before and after comes with the conversions.
    const auto& k = *kernelSet;
    const int saturated = numActive > 0 ? juce::jmin (2, numChannels) : 0;
    double sumIn = 0.0, sumOut = 0.0;
    for (int c = 0; c < numChannels; ++c)
    {
        double squaresIn = 0.0, squaresOut = 0.0;
        if (c >= saturated)
            squaresIn = squaresOut = k.sumOfSquares (channels[c], numSamples);
        else
            for (int start = 0; start < numSamples; start += kernels::chunkSize)
            {
                const int n = juce::jmin (kernels::chunkSize, numSamples - start);
                kernels::CubicStep steps[numSaturators];
                for (int j = 0; j < numActive; ++j)
                    steps[j] = { 1.0f, true, active[j]->takeAmounts (c, n) };
                squaresIn += k.toFloat (channels[c] + start, chunk, n, 1.0);
                k.cubicSeries (chunk, n, steps, numActive, gainMinus4dB);
                squaresOut += k.fromFloat (chunk, channels[c] + start, n, 1.0);
            }
        if (numSamples > 0)
        {
            sumIn += std::sqrt (squaresIn / (double) numSamples);
            sumOut += std::sqrt (squaresOut / (double) numSamples);
        }
    }

    // Sound after silence is not ramped in from the gain of the sound before it
    // (or from the unity of a prepare): its block gets the make-up worked out for it.
    const bool afterSilence = followsSilence;
    const float r = computeMakeUpGain (sumIn, sumOut);
    const double start = afterSilence ? (double) r : (double) lastMakeUpGain, end = (double) r;
    for (int c = 0; c < numChannels; ++c)
    {
        if (start != end)
            k.multiplyByRamp (channels[c], numSamples, start, (end - start) / (double) numSamples);
        else if (start != 1.0)
            juce::FloatVectorOperations::multiply (channels[c], start, numSamples);
    }
    lastMakeUpGain = r;

    if (followsSilence)
        fadeRemaining = 0;
    if (fadeRemaining > 0)
        applyFadeIn (channels, numChannels, numSamples);
}

void DriveStage::applyFadeIn (double* const* channels, int numChannels, int numSamples) noexcept
{
    const int n = juce::jmin (numSamples, fadeRemaining);
    const double step = 1.0 / (double) fadeLength;
    const double start = (double) (fadeLength - fadeRemaining) * step;
    for (int c = 0; c < numChannels; ++c)
        kernelSet->multiplyByRamp (channels[c], n, start, step);
    fadeRemaining -= n;
}
