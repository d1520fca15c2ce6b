#include "engine/IOMeterProcessor.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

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

// The RMS history's levels come from a shortcut past the library logarithm: every
// level must be the float the exact conversion gives, to the bit, at the edges of
// the range (silence floor, non-numbers, huge and denormal levels, exact powers
// of ten and two, where a result sits on or next to a float boundary) and on a
// dense sweep over the meter's whole range.
TEST (IOMeter, FastDecibelsAreTheExactConversionsFloat)
{
    const auto check = [] (double x)
    {
        const float exact = (float) IOMeterProcessor::toDecibels (x);
        const float fast = IOMeterProcessor::toDecibelsAsFloat (x);
        std::uint32_t a, b;
        std::memcpy (&a, &exact, sizeof (a));
        std::memcpy (&b, &fast, sizeof (b));
        return a == b;
    };

    const double table[] = { 0.0,
                             -1.0,
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::min(),
                             1.0e-6,
                             1.0e-5,
                             std::nextafter (1.0e-5, 0.0),
                             std::nextafter (1.0e-5, 1.0),
                             1.0e-3,
                             0.1,
                             0.5,
                             std::sqrt (0.5),
                             std::nextafter (std::sqrt (2.0), 0.0),
                             std::sqrt (2.0),
                             std::nextafter (1.0, 0.0),
                             1.0,
                             std::nextafter (1.0, 2.0),
                             2.0,
                             10.0,
                             1.0e299,
                             1.0e300 };
    for (double x : table)
        EXPECT_TRUE (check (x)) << x;

    // Five million levels spaced evenly in dB from -110 to +20 dB, each nudged a
    // few ulps either way, so many land within a hair of a float boundary.
    int mismatches = 0;
    const int steps = 5'000'000;
    for (int i = 0; i <= steps; ++i)
    {
        const double x = std::pow (10.0, (-110.0 + 130.0 * (double) i / steps) / 20.0);
        for (double y : { x, std::nextafter (x, 0.0), std::nextafter (x, 2.0) })
            mismatches += check (y) ? 0 : 1;
    }
    EXPECT_EQ (mismatches, 0);
}
