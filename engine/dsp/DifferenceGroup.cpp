/*
 * Gathers the amounts, DC coefficients, DC states and channel pointers for four saturators into
 * one chunk description, which a single kernel call then works through. beginBlock stores which
 * saturators are active and processChunk reads those flags for every chunk of the block, so
 * beginBlock has to come first. A block that needs no processing goes through skip instead, which
 * passes its length on to the saturators.
 */
#include "engine/dsp/DifferenceGroup.h"

#include "shared/BandTables.h"

DifferenceGroup::DifferenceGroup (stk::SampleRateContext& context)
{
    for (auto& s : saturators)
        s = makeSaturator (context);
    chunk.sineAtZero = T_283::sineShapeAtZero();
}

// Puts cutoff and amounts back to their defaults, so a caller wanting other values sets them again
// afterwards.
void DifferenceGroup::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    for (int i = 0; i < 4; ++i)
    {
        auto& s = *saturators[(size_t) i];
        s.prepare (spec);
        s.startAtNextAmount();
        s.setMode (i == A || i == B ? T_283::cubic : T_283::sine);
        s.setCutoff (defaultCutoff);
        s.setAmount (0.0f);
    }
}

void DifferenceGroup::setCutoff (float hz) noexcept
{
    for (auto& s : saturators)
        s->setCutoff (hz);
}

void DifferenceGroup::setAmounts (float percentage, float cubicBase, float sineBase) noexcept
{
    // At percentage 50 delta is 0.0671; at 0 A and B get equal amounts, as do C and D.
    const float delta = 0.1342f * percentage / 100.0f;
    saturators[A]->setAmount (cubicBase);
    saturators[C]->setAmount (sineBase);
    saturators[B]->setAmount (cubicBase + delta);
    saturators[D]->setAmount (sineBase + delta);
}

void DifferenceGroup::beginBlock() noexcept
{
    for (size_t i = 0; i < 4; ++i)
        active[i] = saturators[i]->beginBlock();
}

void DifferenceGroup::processChunk (const kernels::KernelSet& k, float* const* channels, int numChannels,
                                    int numSamples) noexcept
{
    chunk.numChannels = juce::jmin (2, numChannels);
    // Samples beyond chunkSize stay unprocessed, so the caller splits longer blocks.
    chunk.numSamples = juce::jmin (numSamples, kernels::chunkSize);
    if (chunk.numChannels <= 0 || chunk.numSamples <= 0)
        return;

    chunk.cubicTrim = gainMinus4dB;
    chunk.sineTrim = gainPlus4dB;
    for (int i = 0; i < 4; ++i)
    {
        // An inactive saturator's amounts entry is not refreshed, so it means something only where
        // this flag is set.
        chunk.active[i] = active[(size_t) i];
        for (int c = 0; c < chunk.numChannels; ++c)
            if (active[(size_t) i])
                chunk.amounts[i][c] = saturators[(size_t) i]->takeAmounts (c, chunk.numSamples);
    }
    for (int s = 0; s < 2; ++s)
    {
        // Relies on D following C in the enum: s = 0 picks C, s = 1 picks D.
        auto& sine = *saturators[(size_t) (C + s)];
        chunk.dcCoefficient[s] = sine.getDcCoefficient();
        for (int c = 0; c < 2; ++c)
            chunk.dcState[s][c] = sine.getDcState (c);
    }
    for (int c = 0; c < chunk.numChannels; ++c)
        chunk.channels[c] = channels[c];

    k.differenceGroup (chunk);
}

bool DifferenceGroup::isAtRest() noexcept
{
    for (auto& s : saturators)
        if (! s->isSilentOnSilence())
            return false;
    return true;
}

void DifferenceGroup::skip (int numChannels, int numSamples) noexcept
{
    for (auto& s : saturators)
        s->skip (numChannels, numSamples);
}
