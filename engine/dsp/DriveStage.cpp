#include "engine/dsp/DriveStage.h"

#include "engine/dsp/BlockGain.h"
#include "engine/dsp/FiniteGuard.h"

DriveStage::DriveStage (stk::SampleRateContext& context)
{
    for (auto& s : saturators)
        s = makeSaturator (context);
}

void DriveStage::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    for (auto& s : saturators)
    {
        s->prepare (spec);
        s->setMode (T_283::cubic);
        s->setAmount (0.0f);
    }
    // The make-up follows every block at once below 100 kHz (0 steps); the first
    // block after a prepare fades in from silence.
    makeUpSmoother.reset ((int) std::floor (spec.sampleRate * 1e-5));
    makeUpSmoother.setCurrentAndTargetValue (0.0f);
    lastMakeUpGain = 0.0f;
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

float DriveStage::computeMakeUpGain (double sumIn, double sumOut) noexcept
{
    if (sumIn == 0.0)
        return lastMakeUpGain;
    if (! (sumIn > 0.0) || ! std::isfinite (sumIn))
        return 1.0f;

    const float d = (float) (sumIn / sumOut);
    if (! std::isfinite (d) || ! (d > 0.0f))
        return 1.0f;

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

    if (clear)
    {
        // Silence through cubic curves stays silence: only the ramps move on, and
        // the make-up gain stays where it was.
        for (auto& s : saturators)
            s->skip (numChannels, numSamples);
        return;
    }

    const double sumIn = blockgain::sumOfRms (channels, numChannels, numSamples);

    // Saturator by saturator over the block: each one's state is per channel and
    // advances sample by sample, so this equals running the six in series on
    // every sample.
    for (auto& s : saturators)
        s->processBlock (channels, numChannels, numSamples);

    const double sumOut = blockgain::sumOfRms (channels, numChannels, numSamples);
    const float r = computeMakeUpGain (sumIn, sumOut);

    blockgain::ramp (channels, numChannels, numSamples, (double) lastMakeUpGain, (double) r);
    lastMakeUpGain = r;
}
