#include "engine/AnalyserFifo.h"

#include <gtest/gtest.h>

namespace
{
juce::AudioBuffer<float> ramp (int numSamples, float start)
{
    juce::AudioBuffer<float> b (1, numSamples);
    for (int n = 0; n < numSamples; ++n)
        b.setSample (0, n, start + (float) n);
    return b;
}
} // namespace

TEST (AnalyserFifo, WholeBlocksOf256AreQueuedAndTheRestWaits)
{
    AnalyserFifo fifo;
    fifo.reset();

    fifo.push (ramp (100, 0.0f));
    fifo.push (ramp (100, 100.0f));
    EXPECT_EQ (fifo.getNumReady(), 0);
    fifo.push (ramp (100, 200.0f));
    EXPECT_EQ (fifo.getNumReady(), 1);
    EXPECT_EQ (fifo.getFillPosition(), 44);

    juce::AudioBuffer<float> out (1, 256);
    ASSERT_TRUE (fifo.pull (out));
    for (int n = 0; n < 256; ++n)
        ASSERT_EQ (out.getSample (0, n), (float) n);
    EXPECT_FALSE (fifo.pull (out));
}

TEST (AnalyserFifo, AFullQueueDropsNewBlocksUntilTheReaderCatchesUp)
{
    AnalyserFifo fifo;
    fifo.reset();
    for (int i = 0; i < 1005; ++i)
        fifo.push (ramp (256, (float) i));
    EXPECT_EQ (fifo.getNumReady(), 999);

    juce::AudioBuffer<float> out (1, 256);
    ASSERT_TRUE (fifo.pull (out));
    EXPECT_EQ (out.getSample (0, 0), 0.0f); // the oldest kept, the newest dropped

    fifo.push (ramp (256, 5000.0f));
    EXPECT_EQ (fifo.getNumReady(), 999);
}

TEST (AnalyserFifo, ResetSilencesWaitingBlocksButKeepsThemQueued)
{
    AnalyserFifo fifo;
    fifo.reset();
    fifo.push (ramp (300, 1.0f));
    fifo.reset();
    EXPECT_EQ (fifo.getNumReady(), 1);
    EXPECT_EQ (fifo.getFillPosition(), 0);
    juce::AudioBuffer<float> out (1, 256);
    ASSERT_TRUE (fifo.pull (out));
    EXPECT_EQ (out.getMagnitude (0, 0, 256), 0.0f);
}
