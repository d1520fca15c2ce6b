#include "engine/dsp/EqSatStage.h"

#include "engine/dsp/BlockGain.h"

void EqSatStage::prepare (const juce::dsp::ProcessSpec& spec, float voicingMinimum) noexcept
{
    curve.prepare (spec, voicingMinimum, VoicingCurve::eqSaturation);
    pair.prepare (spec);
    group.prepare (spec);
    curve.setCutoff (25.0f);
    group.setCutoff (25.0f);
    pair.setCutoff (25.0f);
    wet.setSize (2, (int) juce::jmax<juce::uint32> (1, spec.maximumBlockSize), false, true, false);
}

void EqSatStage::setVoicing (float x) noexcept
{
    curve.setValue (value);
    const float percentage = (x + 6.0f) * 100.0f / 12.0f;
    group.setAmounts (percentage, curve.getCubicAmount(), curve.getSineAmount());
}

void EqSatStage::setSaturation (float y) noexcept
{
    saturation.store (y, std::memory_order_relaxed);
    pair.setValue (y);
}

double EqSatStage::getWetGain() const noexcept
{
    const double y = (double) saturation.load (std::memory_order_relaxed);
    return y * std::pow (10.0, (-30.0 - 12.0 * y) / 20.0);
}

void EqSatStage::process (double* const* channels, int numChannels, int numSamples, bool clear) noexcept
{
    const int nc = juce::jmin (2, numChannels);
    const int n = juce::jmin (numSamples, wet.getNumSamples());
    const double wetGain = getWetGain();

    // With no wet level (or a silent block) the parallel path adds nothing: skip
    // its work and only move the amount ramps on.
    if (clear || wetGain == 0.0 || n <= 0 || nc <= 0)
    {
        curve.process (channels, nc, n, true);
        group.skip (nc, n);
        pair.process (channels, nc, n, true);
        return;
    }

    double* w[2] = { wet.getWritePointer (0), wet.getWritePointer (1) };
    for (int c = 0; c < nc; ++c)
        juce::FloatVectorOperations::copy (w[c], channels[c], n);

    blockgain::multiply (w, nc, n, std::pow (10.0, -1.15));
    curve.process (w, nc, n, false);
    group.process (w, nc, n);
    pair.process (w, nc, n, false);

    const double back = std::pow (10.0, 1.15) * wetGain;
    for (int c = 0; c < nc; ++c)
        juce::FloatVectorOperations::addWithMultiply (channels[c], w[c], back, n);
}
