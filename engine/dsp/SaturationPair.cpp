/*
 * Shares one amount between two cubic saturators and sends each block through them in order, the
 * second shaping the first one's output; a silent block only moves their ramps on.
 */
#include "engine/dsp/SaturationPair.h"

SaturationPair::SaturationPair (stk::SampleRateContext& context)
    : first (makeSaturator (context)),
      second (makeSaturator (context))
{
}

void SaturationPair::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    for (auto* s : { first.get(), second.get() })
    {
        s->prepare (spec);
        s->startAtNextAmount();
        s->setMode (T_283::cubic);
        s->setCutoff (defaultCutoff);
        s->setAmount (0.0f);
    }
}

void SaturationPair::setCutoff (float hz) noexcept
{
    first->setCutoff (hz);
    second->setCutoff (hz);
}

void SaturationPair::setValue (float y) noexcept
{
    // Up to 1 the second saturator gets 0 and is bypassed: 0.3 becomes 0.3 and 0, while 1.4
    // becomes 1 and 0.4.
    first->setAmount (juce::jmin (1.0f, y));
    second->setAmount (y > 1.0f ? y - 1.0f : 0.0f);
}

void SaturationPair::process (double* const* channels, int numChannels, int numSamples, bool clear) noexcept
{
    for (auto* s : { first.get(), second.get() })
    {
        if (clear)
            s->skip (numChannels, numSamples);
        else
            s->processBlock (channels, numChannels, numSamples);
    }
}
