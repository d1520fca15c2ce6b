#include "engine/AnalyserFifo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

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

// A reset (the host preparing again) never touches a slot: the blocks that were
// waiting are skipped by the reader instead, and what comes after them arrives.
TEST (AnalyserFifo, ResetLeavesWaitingBlocksToTheReaderToSkip)
{
    AnalyserFifo fifo;
    fifo.push (ramp (300, 1.0f));
    fifo.reset();
    EXPECT_EQ (fifo.getNumReady(), 0);
    EXPECT_EQ (fifo.getFillPosition(), 0);

    juce::AudioBuffer<float> out (1, 256);
    EXPECT_FALSE (fifo.pull (out));

    fifo.push (ramp (256, 7.0f));
    EXPECT_EQ (fifo.getNumReady(), 1);
    ASSERT_TRUE (fifo.pull (out));
    EXPECT_EQ (out.getSample (0, 0), 7.0f);
    EXPECT_FALSE (fifo.pull (out));
}

// A reader that starts late drops what piled up before it, and reads on from there.
TEST (AnalyserFifo, ANewReaderDiscardsWhatWasQueuedBeforeIt)
{
    AnalyserFifo fifo;
    for (int i = 0; i < 1200; ++i)
        fifo.push (ramp (256, (float) i));
    ASSERT_EQ (fifo.getNumReady(), 999);

    fifo.discardQueued();
    EXPECT_EQ (fifo.getNumReady(), 0);

    fifo.push (ramp (256, 5000.0f));
    juce::AudioBuffer<float> out (1, 256);
    ASSERT_TRUE (fifo.pull (out));
    EXPECT_EQ (out.getSample (0, 0), 5000.0f);
}

// The reader copies on its thread while the producer side resets and pushes on
// another (as a prepare on the host's thread would): every block read is whole,
// one push's constant value throughout, and none is a block made stale by a reset.
TEST (AnalyserFifo, BlocksReadWhileTheProducerResetsAreWhole)
{
    AnalyserFifo fifo;
    std::atomic<bool> done { false };
    std::atomic<int> generation { 0 }, read { 0 };

    // At least 3000 generations, and on until the reader has had its share
    // (a starved reader would find only stale blocks, correctly skipped).
    std::thread producer (
        [&]
        {
            juce::AudioBuffer<float> block (1, 256);
            for (int g = 1; g <= 3000 || (read.load() < 300 && g <= 300000); ++g)
            {
                fifo.reset();
                generation = g;
                for (int b = 0; b < 3; ++b)
                {
                    block.clear();
                    for (int n = 0; n < 256; ++n)
                        block.setSample (0, n, (float) g);
                    fifo.push (block);
                }
                std::this_thread::yield();
            }
            done = true;
        });

    juce::AudioBuffer<float> out (1, 256);
    int torn = 0, stale = 0;
    while (! done.load() || fifo.getNumReady() > 0)
    {
        // The generation whose reset has certainly finished before this pull.
        const int before = generation.load();
        if (! fifo.pull (out))
            continue;
        ++read;
        const float first = out.getSample (0, 0);
        for (int n = 1; n < 256; ++n)
            if (out.getSample (0, n) != first)
            {
                ++torn;
                break;
            }
        // Never silence, and never a block that a finished reset made stale.
        if (first <= 0.0f || (int) first < before)
            ++stale;
    }
    producer.join();

    EXPECT_GT (read.load(), 0);
    EXPECT_EQ (torn, 0);
    EXPECT_EQ (stale, 0);
}
