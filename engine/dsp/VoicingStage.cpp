#include "engine/dsp/VoicingStage.h"

#include "engine/dsp/BlockGain.h"

void VoicingStage::prepare (const juce::dsp::ProcessSpec& spec, float voicingMinimum) noexcept
{
    curve.prepare (spec, voicingMinimum, VoicingCurve::voicing);
    pair.prepare (spec);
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
    return -(((double) y - 0.01) * 0.8 / 0.09);
}

void VoicingStage::process (double* const* channels, int numChannels, int numSamples, bool clear) noexcept
{
    const int nc = juce::jmin (2, numChannels);
    if (! clear)
        blockgain::multiply (channels, numChannels, numSamples, blockgain::decibelsToGain ((double) level - 18.0));

    curve.process (channels, nc, numSamples, clear);
    pair.process (channels, nc, numSamples, clear);

    if (! clear)
    {
        // The two trims after the pair combine into one multiplication.
        const double back = blockgain::decibelsToGain (18.0 - (double) level) * blockgain::decibelsToGain (getTrimDb());
        blockgain::multiply (channels, numChannels, numSamples, back);
    }
}
