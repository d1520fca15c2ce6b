// The chain never produces NaN or infinity and never allocates while processing.

#include "ChainTestSupport.h"
#include "EngineTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace chaintest;
using tarvolo::test::allFinite;

namespace
{
// Renders a few blocks of the given signal kind; false at the first non-finite sample.
bool rendersFinite (PluginProcessor& p, int kind, int blocks = 12)
{
    juce::AudioBuffer<double> buffer (2, 512);
    juce::MidiBuffer midi;
    juce::Random random (5);
    for (int b = 0; b < blocks; ++b)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
            {
                const double noise = random.nextDouble() * 2.0 - 1.0;
                const double v = kind == 0 ? 0.0 : kind == 1 ? noise * 1e-310 : noise * std::pow (10.0, 12.0 / 20.0);
                buffer.setSample (c, i, v);
            }
        if (kind == 0)
            buffer.clear();
        p.processBlock (buffer, midi);
        if (! allFinite (buffer))
            return false;
    }
    return true;
}

void setAllNormalised (PluginProcessor& p, float normalised)
{
    for (auto* param : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param))
            if (ranged->getParameterID() != cv_t596_bypass_btn)
                ranged->setValueNotifyingHost (normalised);
}
} // namespace

// Silence stays exact silence; denormal-range input and +12 dBFS noise stay finite.
TEST (ChainRobustness, SilenceDenormalsAndHotInput)
{
    Rig rig;
    juce::AudioBuffer<double> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int b = 0; b < 20; ++b)
    {
        buffer.clear();
        rig.processor->processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (buffer.getSample (c, i), 0.0);
    }
    for (int kind : { 1, 2 })
        EXPECT_TRUE (rendersFinite (*rig.processor, kind)) << kind;
}

// Every parameter at its minimum and at its maximum, one at a time, and all of
// them together, with silence, denormal-range and +12 dBFS input.
TEST (ChainRobustness, EveryParameterAtItsExtremes)
{
    for (float end : { 0.0f, 1.0f })
    {
        PluginProcessor p;
        p.prepareToPlay (48000.0, 512);
        for (auto* param : p.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param);
            if (ranged == nullptr || ranged->getParameterID() == cv_t596_bypass_btn)
                continue;
            const float before = ranged->getValue();
            ranged->setValueNotifyingHost (end);
            EXPECT_TRUE (rendersFinite (p, 2, 3)) << ranged->getParameterID() << " at " << end;
            ranged->setValueNotifyingHost (before);
        }

        setAllNormalised (p, end);
        for (int kind : { 0, 1, 2 })
            EXPECT_TRUE (rendersFinite (p, kind, 40)) << "all at " << end << ", input kind " << kind;
    }
}

// A block longer than the prepared size is processed in slices of that size: the
// result equals feeding the slices one by one.
TEST (ChainRobustness, OversizedBlocksAreSliced)
{
    Rig whole (48000.0, 512), sliced (48000.0, 512);
    juce::Random random (9);
    juce::AudioBuffer<double> big (2, 3000), piece (2, 512);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 3000; ++i)
            big.setSample (c, i, random.nextDouble() - 0.5);
    auto reference = big;
    juce::MidiBuffer midi;
    whole.processor->processBlock (big, midi);
    for (int start = 0; start < 3000; start += 512)
    {
        const int n = juce::jmin (512, 3000 - start);
        piece.setSize (2, n, false, false, true);
        for (int c = 0; c < 2; ++c)
            piece.copyFrom (c, 0, reference, c, start, n);
        sliced.processor->processBlock (piece, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (piece.getSample (c, i), big.getSample (c, start + i));
    }
}

// No allocation inside processBlock, at any block size from 1 to 8192, with sizes
// changing from block to block, above the prepared size, with every stage busy.
TEST (ChainRobustness, ProcessBlockNeverAllocates)
{
    for (int prepared : { 512, 8192 })
    {
        PluginProcessor p;
        p.prepareToPlay (48000.0, prepared);
        setParameter (p, cv_t596_drive_sldr, 80.0f);
        setParameter (p, cv_t596_eqsat_sldr, 60.0f);
        setParameter (p, cv_t596_voisat_sldr, 50.0f);
        for (int k = 0; k < numBands; ++k)
            setParameter (p, eqGainIds[k], k % 2 == 0 ? 6.0f : -4.0f);

        juce::AudioBuffer<double> doubles (2, 8192);
        juce::AudioBuffer<float> floats (2, 8192);
        juce::MidiBuffer midi;
        juce::Random random (1);
        const int sizes[] { 1, 2, 3, 7, 64, 511, 512, 513, 1000, 2048, 4095, 8192, 1, 8192, 17, 4096 };

        size_t allocations = 0;
        for (int round = 0; round < 3; ++round)
            for (int n : sizes)
            {
                doubles.setSize (2, n, false, false, true);
                floats.setSize (2, n, false, false, true);
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < n; ++i)
                    {
                        doubles.setSample (c, i, random.nextDouble() - 0.5);
                        floats.setSample (c, i, random.nextFloat() - 0.5f);
                    }
                if (round == 2)
                    setParameter (p, eqGainIds[3], (float) (n % 13) - 6.0f); // a parameter change between blocks

                tarvolo::test::ScopedAllocationCounter counter;
                p.processBlock (doubles, midi);
                p.processBlock (floats, midi);
                allocations += counter.count();
            }
        EXPECT_EQ (allocations, 0u) << "prepared for " << prepared;
    }
}
