#include "engine/IOMeterProcessor.h"

#include <cmath>

#include <gtest/gtest.h>

namespace
{
juce::AudioBuffer<double> constantBlock (int channels, int numSamples, double value)
{
    juce::AudioBuffer<double> b (channels, numSamples);
    for (int ch = 0; ch < channels; ++ch)
        for (int n = 0; n < numSamples; ++n)
            b.setSample (ch, n, (n % 2 == 0 ? value : -value));
    return b;
}

juce::AudioBuffer<double> silentBlock (int channels, int numSamples)
{
    juce::AudioBuffer<double> b (channels, numSamples);
    b.clear();
    return b;
}
} // namespace

TEST (IOMeter, HistoryLengthFollowsTheBlockSize)
{
    const std::pair<int, int> table[] = { { 1, 8 },    { 32, 4 },   { 64, 3 },    { 512, 2 },
                                          { 1024, 2 }, { 4096, 1 }, { 32768, 1 }, { 65536, 16 } };
    for (const auto& [block, length] : table)
        EXPECT_EQ (IOMeterProcessor::historyLengthForBlockSize (block), length) << block;
}

TEST (IOMeter, SilenceReadsMinus100AndThenTheFloor)
{
    IOMeterProcessor m;
    m.prepare (512);
    // Right after prepare the history holds two 0 dB entries: the first silent
    // block averages to -50 dB and holds -47 dB.
    m.measureInput (silentBlock (2, 512));
    EXPECT_FLOAT_EQ (m.takeRms (IOMeterProcessor::inputLeft), -47.0f);
    // The block's peak is -100 dB, under the held value's start at the floor.
    EXPECT_FLOAT_EQ (m.takePeak (IOMeterProcessor::inputRight), -60.0f);

    // The held value returned to the floor at the read; a block of silence
    // averages to -100 dB, below the floor, so the floor is what is read.
    m.measureInput (silentBlock (2, 512));
    EXPECT_FLOAT_EQ (m.takeRms (IOMeterProcessor::inputLeft), -60.0f);
    EXPECT_FLOAT_EQ (m.takePeak (IOMeterProcessor::inputLeft), -60.0f);
}

TEST (IOMeter, FullScaleReadsZeroPeakAndThreeDbRms)
{
    IOMeterProcessor m;
    m.prepare (512);
    m.measureOutput (constantBlock (2, 512, 1.0));
    EXPECT_FLOAT_EQ (m.takePeak (IOMeterProcessor::outputLeft), 0.0f);
    EXPECT_FLOAT_EQ (m.takeRms (IOMeterProcessor::outputRight), 3.0f);
}

TEST (IOMeter, MonoBlockFeedsBothRmsRowsAndLeavesTheRightPeakAtTheFloor)
{
    IOMeterProcessor m;
    m.prepare (4096); // history of one block: the held RMS is that block's level + 3
    m.measureInput (constantBlock (1, 4096, 0.5));
    const float expectedRms = (float) (20.0 * std::log10 (0.5) + 3.0);
    EXPECT_NEAR (m.takeRms (IOMeterProcessor::inputLeft), expectedRms, 1.0e-5);
    EXPECT_NEAR (m.takeRms (IOMeterProcessor::inputRight), expectedRms, 1.0e-5);
    EXPECT_NEAR (m.takePeak (IOMeterProcessor::inputLeft), 20.0 * std::log10 (0.5), 1.0e-5);
    EXPECT_FLOAT_EQ (m.takePeak (IOMeterProcessor::inputRight), -60.0f);
}

TEST (IOMeter, ReadsHoldTheMaximumAndRepeatWithoutNewBlocks)
{
    IOMeterProcessor m;
    m.prepare (4096);
    m.measureInput (constantBlock (2, 4096, 0.5));
    m.measureInput (constantBlock (2, 4096, 0.1));
    const float first = m.takePeak (IOMeterProcessor::inputLeft);
    EXPECT_NEAR (first, 20.0 * std::log10 (0.5), 1.0e-5);
    EXPECT_EQ (m.takePeak (IOMeterProcessor::inputLeft), first);
    EXPECT_EQ (m.takePeak (IOMeterProcessor::inputLeft), first);

    // Never measured: the construction value of the last reading.
    EXPECT_FLOAT_EQ (m.takeRms (IOMeterProcessor::outputLeft), -90.0f);
}
