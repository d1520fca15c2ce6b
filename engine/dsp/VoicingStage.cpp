/*
 * Lowers the level, runs the voicing curve's saturator and the saturation pair as one kernel
 * series, then raises the level again with a trim that follows the saturation amount. A silent
 * block leaves the audio alone and only moves the ramps on. prepare zeroes the saturators'
 * amounts, so the curve's value and the saturation must be set after it.
 */
#include "engine/dsp/VoicingStage.h"

#include "engine/dsp/BlockGain.h"
#include "shared/BandTables.h"

void VoicingStage::prepare (const juce::dsp::ProcessSpec& spec, float voicingMinimum) noexcept
{
    kernelSet = &kernels::kernelsFor (kernels::bestKernelPath());
    curve.prepare (spec, voicingMinimum, VoicingCurve::voicing);
    pair.prepare (spec);
    // Has to follow the two prepare calls, which set both cutoffs to their default of 15.
    curve.setCutoff (25.0f);
    pair.setCutoff (25.0f);
}

void VoicingStage::setSaturation (float y) noexcept
{
    saturation.store (y, std::memory_order_relaxed);
    pair.setValue (y);
}

double VoicingStage::getTrimDb() const noexcept
{
    const float y = saturation.load (std::memory_order_relaxed);
    // 0 dB at y = 0.01, falling by 0.8 dB for each further 0.09: y = 0.1 gives -0.8 dB.
    return -(((double) y - 0.01) * 0.8 / 0.09);
}

void VoicingStage::process (double* const* channels, int numChannels, int numSamples, bool clear) noexcept
{
    const int nc = juce::jmin (2, numChannels);
    if (clear)
    {
        curve.process (channels, nc, numSamples, true);
        pair.process (channels, nc, numSamples, true);
        return;
    }

    // Opposite decibel values go in and out, -18 and +18 for a level of 0, so only the trim
    // remains of the fixed gains.
    const double down = downGain ((double) level - 18.0);
    // The two trims after the pair combine into one multiplication.
    const double back = upGain (18.0 - (double) level) * trimGain (getTrimDb());
    const float makeUp = (float) makeUpGain ((double) curve.getMakeUpDb());

    // The curve's saturator, its make-up, the pair's two saturators: one series,
    // in float, chunk by chunk, between the fixed gains.
    T_283* saturator[3] = { &curve.getCubicSaturator(), &pair.getSaturator (0), &pair.getSaturator (1) };
    bool active[3];
    // Called once per block and kept, so the bypass decisions hold for all chunks of both
    // channels.
    for (int j = 0; j < 3; ++j)
        active[j] = saturator[j]->beginBlock();

    const auto& k = *kernelSet;
    for (int c = 0; c < nc; ++c)
        for (int start = 0; start < numSamples; start += kernels::chunkSize)
        {
            const int n = juce::jmin (kernels::chunkSize, numSamples - start);
            kernels::CubicStep steps[3] = { { 1.0f, active[0], {} },
                                            { makeUp, active[1], {} },
                                            { 1.0f, active[2], {} } };
            // An inactive saturator is not asked for amounts, which would move its ramp on.
            for (int j = 0; j < 3; ++j)
                if (active[j])
                    steps[j].amounts = saturator[j]->takeAmounts (c, n);
            k.toFloat (channels[c] + start, chunk, n, down);
            k.cubicSeries (chunk, n, steps, 3, gainMinus4dB);
            k.fromFloat (chunk, channels[c] + start, n, back);
        }

    // Further channels only pass the fixed gains.
    for (int c = nc; c < numChannels; ++c)
    {
        // Neither the curve's make-up nor any saturation reaches these channels, so their net
        // change is the trim.
        juce::FloatVectorOperations::multiply (channels[c], down, numSamples);
        juce::FloatVectorOperations::multiply (channels[c], back, numSamples);
    }
}
