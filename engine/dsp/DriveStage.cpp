/*
 * Runs a block through the saturators that are switched on, then scales it so that its level
 * matches the input. setAmount only passes amounts on; process picks them up at the start of a
 * block, converts channels 0 and 1 to float in chunks and measures the energy on both sides of the
 * saturators. computeMakeUpGain turns those sums into a gain, which is ramped in from
 * lastMakeUpGain, the link between one block and the next. Amounts have to be set after prepare,
 * as it zeroes them.
 */
#include "engine/dsp/DriveStage.h"

#include "engine/dsp/BlockGain.h"
#include "engine/dsp/FiniteGuard.h"
#include "shared/BandTables.h"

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

    // Sums of 0.2 before and 0.25 after give 0.8. An output sum of 0 gives infinity, which the
    // next check turns into 1.
    const float d = (float) (sumIn / sumOut);
    if (! std::isfinite (d) || ! (d > 0.0f))
        return 1.0f;

    // A rise goes through the smoother, a fall is taken at once. With 0 steps the smoother jumps
    // to its target, so both cases end at d.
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
    // Moves on a rise begun by the previous block, before computeMakeUpGain reads the current
    // value.
    makeUpSmoother.skip (numSamples);

    if (clear)
    {
        // Silence through cubic curves stays silence: only the ramps move on, and
        // the make-up gain stays where it was.
        for (auto& s : saturators)
            s->skip (numChannels, numSamples);
        return;
    }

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
        // Channels that are not saturated count equally on both sides, so with no active saturator
        // the ratio is exactly 1.
        if (c >= saturated)
            squaresIn = squaresOut = k.sumOfSquares (channels[c], numSamples);
        else
            for (int start = 0; start < numSamples; start += kernels::chunkSize)
            {
                const int n = juce::jmin (kernels::chunkSize, numSamples - start);
                kernels::CubicStep steps[numSaturators];
                // takeAmounts moves this channel's ramp on by n samples and returns a pointer into
                // the saturator's own storage, so the kernel has to run before the next chunk asks
                // again.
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

    const float r = computeMakeUpGain (sumIn, sumOut);
    const double start = (double) lastMakeUpGain, end = (double) r;
    for (int c = 0; c < numChannels; ++c)
    {
        // An empty block leaves both sums at 0 and so keeps the gain, which means the division is
        // never reached with 0 samples. Going from 1 to 1.5 over 500 samples gives a step of
        // 0.001.
        if (start != end)
            k.multiplyByRamp (channels[c], numSamples, start, (end - start) / (double) numSamples);
        else if (start != 1.0)
            juce::FloatVectorOperations::multiply (channels[c], start, numSamples);
    }
    lastMakeUpGain = r;
}
