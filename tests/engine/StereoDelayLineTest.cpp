/*
 * Checks a two-channel delay line at whole-sample delays, comparing samples for exact equality.
 * The line is prepared first, which sizes its buffer to one second and clears it; then the delay
 * is set and blocks are run through. Processing and feeding both extend the same history, but only
 * processing writes delayed samples back into the block. Test signals differ per channel, so a
 * mix-up of channels shows.
 */
#include "engine/StereoDelayLine.h"

#include <gtest/gtest.h>

namespace
{
juce::AudioBuffer<double> impulseBlock (int channels, int numSamples, int at = 0)
{
    juce::AudioBuffer<double> b (channels, numSamples);
    b.clear();
    for (int ch = 0; ch < channels; ++ch)
        b.setSample (ch, at, 1.0 + ch);
    return b;
}
} // namespace

TEST (StereoDelayLine, ImpulseComesOutExactlyTheDelayLater)
{
    // 0 must return the sample just written, and 47999 is the longest delay a 48000-sample buffer
    // can hold.
    for (int delay : { 0, 1, 3, 17, 47999 })
    {
        StereoDelayLine line;
        line.prepare ({ 48000.0, 64, 2 });
        line.setDelay (delay);

        auto block = impulseBlock (2, delay + 8);
        line.processBuffer (block);

        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < block.getNumSamples(); ++n)
                EXPECT_EQ (block.getSample (ch, n), n == delay ? 1.0 + ch : 0.0) << "delay " << delay << " ch " << ch;
    }
}

TEST (StereoDelayLine, DelayIsClampedToTheOneSecondBuffer)
{
    StereoDelayLine line;
    line.prepare ({ 44100.0, 64, 2 });
    EXPECT_EQ (line.getBufferSize(), 44100);

    line.setDelay (-5.0);
    EXPECT_EQ (line.getDelay (0), 0.0);
    // Sets channel 1 alone: it is clamped to 44099, one below the buffer size, while channel 0
    // stays at 0.
    line.setDelay (1.0e6, 1);
    EXPECT_EQ (line.getDelay (1), 44099.0);
    EXPECT_EQ (line.getDelay (0), 0.0);
}

TEST (StereoDelayLine, ContinuesAcrossBlocksAndLeavesFurtherChannels)
{
    StereoDelayLine line;
    line.prepare ({ 44100.0, 64, 2 });
    line.setDelay (3);

    juce::AudioBuffer<double> input (3, 40);
    for (int ch = 0; ch < 3; ++ch)
        for (int n = 0; n < 40; ++n)
            input.setSample (ch, n, (ch + 1) * 100.0 + n);

    auto output = input;
    // Five blocks of 7 and one of 5. With a delay of 3, each later block begins with the last
    // three samples of the one before.
    for (int start = 0; start < 40; start += 7)
    {
        // Refers to the samples of output without copying, so processing changes output in place.
        juce::AudioBuffer<double> block (output.getArrayOfWritePointers(), 3, start, juce::jmin (7, 40 - start));
        line.processBuffer (block);
    }

    for (int n = 0; n < 40; ++n)
    {
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_EQ (output.getSample (ch, n), n >= 3 ? input.getSample (ch, n - 3) : 0.0);
        EXPECT_EQ (output.getSample (2, n), input.getSample (2, n));
    }
}

TEST (StereoDelayLine, FeedKeepsTheHistoryThatProcessingThenPlays)
{
    StereoDelayLine fed, reference;
    for (auto* line : { &fed, &reference })
    {
        line->prepare ({ 44100.0, 64, 2 });
        line->setDelay (5);
    }

    // The first block is positive and the second negative, so the source of each output is
    // visible: with a delay of 5, the second block starts with 12 on channel 0, the first block's
    // sample 11.
    juce::AudioBuffer<double> first (2, 16), second (2, 16);
    for (int n = 0; n < 16; ++n)
        for (int ch = 0; ch < 2; ++ch)
        {
            first.setSample (ch, n, n + 1.0 + ch);
            second.setSample (ch, n, -(n + 1.0) - ch);
        }

    auto a = first;
    fed.feed (a);
    EXPECT_EQ (a.getSample (0, 0), first.getSample (0, 0)); // feed leaves the block alone
    auto b = first;
    reference.processBuffer (b);

    auto x = second, y = second;
    fed.processBuffer (x);
    reference.processBuffer (y);
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < 16; ++n)
            EXPECT_EQ (x.getSample (ch, n), y.getSample (ch, n));
}

TEST (StereoDelayLine, PrepareClearsTheLine)
{
    StereoDelayLine line;
    line.prepare ({ 44100.0, 64, 2 });
    line.setDelay (2);
    // One sample long, so the impulse is still inside the line; without the clearing it would come
    // out at index 1 of the next block.
    auto block = impulseBlock (2, 1);
    line.processBuffer (block);

    line.prepare ({ 44100.0, 64, 2 });
    // Preparing again clears the audio but keeps the delay setting.
    EXPECT_EQ (line.getDelay (0), 2.0);
    juce::AudioBuffer<double> silence (2, 4);
    silence.clear();
    line.processBuffer (silence);
    EXPECT_EQ (silence.getMagnitude (0, 4), 0.0);
}
