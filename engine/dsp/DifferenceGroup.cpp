#include "engine/dsp/DifferenceGroup.h"

DifferenceGroup::DifferenceGroup (stk::SampleRateContext& context)
{
    for (auto& s : saturators)
        s = makeSaturator (context);
}

void DifferenceGroup::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    for (int i = 0; i < 4; ++i)
    {
        auto& s = *saturators[(size_t) i];
        s.prepare (spec);
        s.setMode (i == A || i == B ? T_283::cubic : T_283::sine);
        s.setCutoff (defaultCutoff);
        s.setAmount (0.0f);
    }
    const int size = (int) juce::jmax<juce::uint32> (1, spec.maximumBlockSize);
    hotPath.setSize (2, size, false, true, false);
    coolPath.setSize (2, size, false, true, false);
}

void DifferenceGroup::setCutoff (float hz) noexcept
{
    for (auto& s : saturators)
        s->setCutoff (hz);
}

void DifferenceGroup::setAmounts (float percentage, float cubicBase, float sineBase) noexcept
{
    const float delta = 0.1342f * percentage / 100.0f;
    saturators[A]->setAmount (cubicBase);
    saturators[C]->setAmount (sineBase);
    saturators[B]->setAmount (cubicBase + delta);
    saturators[D]->setAmount (sineBase + delta);
}

void DifferenceGroup::process (double* const* channels, int numChannels, int numSamples) noexcept
{
    const int n = juce::jmin (numSamples, hotPath.getNumSamples());
    const int nc = juce::jmin (2, numChannels);
    if (n <= 0 || nc <= 0)
        return;

    double* hot[2] = { hotPath.getWritePointer (0), hotPath.getWritePointer (1) };
    double* cool[2] = { coolPath.getWritePointer (0), coolPath.getWritePointer (1) };
    for (int c = 0; c < nc; ++c)
    {
        juce::FloatVectorOperations::copy (hot[c], channels[c], n);
        juce::FloatVectorOperations::copy (cool[c], channels[c], n);
    }

    saturators[B]->processBlock (hot, nc, n);
    saturators[D]->processBlock (hot, nc, n);
    saturators[A]->processBlock (cool, nc, n);
    saturators[C]->processBlock (cool, nc, n);

    for (int c = 0; c < nc; ++c)
    {
        double* w = channels[c];
        for (int i = 0; i < n; ++i)
            w[i] = w[i] + hot[c][i] - cool[c][i];
    }
}

void DifferenceGroup::skip (int numChannels, int numSamples) noexcept
{
    for (auto& s : saturators)
        s->skip (numChannels, numSamples);
}
