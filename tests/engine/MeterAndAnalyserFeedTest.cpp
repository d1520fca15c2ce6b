// The processor's meter hooks and analyser feed, rendered through the real processor.

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

TEST (IOMeter, TheProcessorMetersInputAndOutputOfSubProcessorZeroOnly)
{
    using namespace tarvolo::test;
    auto p = makePreparedProcessor (48000.0, 480);
    setParameter (*p, cv_t596_ingain_sldr, -6.0f);

    juce::AudioBuffer<double> sine (2, 4800);
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < 4800; ++n)
            sine.setSample (ch, n, 0.8 * std::sin (juce::MathConstants<double>::twoPi * 1000.0 * n / 48000.0));
    auto first = sine;
    renderInBlocks (*p, first, 480); // lets the trim settle
    auto& meter = p->subProcessors[0].ioMeter;
    for (auto slot : { IOMeterProcessor::inputLeft, IOMeterProcessor::inputRight, IOMeterProcessor::outputLeft })
    {
        meter.takePeak (slot);
        meter.takeRms (slot);
    }
    renderInBlocks (*p, sine, 480);
    // Input is metered after the input trim: 0.8 peak, -6 dB of trim.
    const double inputPeak = 20.0 * std::log10 (0.8) - 6.0;
    EXPECT_NEAR (meter.takePeak (IOMeterProcessor::inputLeft), inputPeak, 0.05);
    // A sine's RMS is 3 dB under its peak; the meter adds those 3 dB back.
    EXPECT_NEAR (meter.takeRms (IOMeterProcessor::inputRight), inputPeak, 0.05);
    // The output meter reads what leaves the chain (whose own small colouring is
    // measured by the stage tests, not here).
    const double outputPeak = juce::Decibels::gainToDecibels ((double) sine.getMagnitude (0, 0, 4800));
    EXPECT_NEAR (meter.takePeak (IOMeterProcessor::outputLeft), outputPeak, 0.05);
    EXPECT_NEAR (outputPeak, inputPeak, 0.5); // and the chain is near unity gain at its defaults

    EXPECT_FLOAT_EQ (p->subProcessors[1].ioMeter.takePeak (IOMeterProcessor::inputLeft), -90.0f);
}

TEST (AnalyserFeed, FftOrderFollowsTheBlockSize)
{
    const std::pair<int, int> table[] = { { 64, 9 },    { 256, 9 },   { 512, 9 },   { 513, 10 },  { 1024, 10 },
                                          { 2048, 11 }, { 4096, 12 }, { 8192, 13 }, { 16384, 13 } };
    for (const auto& [block, order] : table)
    {
        EXPECT_EQ (PluginProcessor::fftOrderForBlockSize (block), order) << block;
        auto p = tarvolo::test::makePreparedProcessor (48000.0, block);
        EXPECT_EQ (p->fftOrder.load(), order) << block;
    }

    PluginProcessor fresh;
    EXPECT_EQ (fresh.fftOrder.load(), 9);
}

TEST (AnalyserFeed, ProcessedBlocksArriveMixedToMono)
{
    using namespace tarvolo::test;
    auto p = makePreparedProcessor (48000.0, 256);
    // The constructor queued a silent block of its 512 samples (two slots); prepare
    // made those stale and queued one silent block of the host's 256.
    ASSERT_EQ (p->analyserFifo.getNumReady(), 1);
    juce::AudioBuffer<float> out (1, 256);
    ASSERT_TRUE (p->analyserFifo.pull (out));
    EXPECT_EQ (out.getMagnitude (0, 0, 256), 0.0f);

    auto signal = makeTestSignal (256 * 4, 48000.0);
    renderInBlocks (*p, signal, 256);
    ASSERT_EQ (p->analyserFifo.getNumReady(), 4);

    for (int b = 0; b < 4; ++b)
    {
        ASSERT_TRUE (p->analyserFifo.pull (out));
        for (int n = 0; n < 256; ++n)
        {
            const float expected =
                (float) ((signal.getSample (0, b * 256 + n) + signal.getSample (1, b * 256 + n)) * 0.5);
            ASSERT_EQ (out.getSample (0, n), expected) << b << " " << n;
        }
    }

    // Nothing is fed while bypassed.
    setParameter (*p, cv_t596_bypass_btn, 1.0f);
    auto more = makeTestSignal (512, 48000.0);
    renderInBlocks (*p, more, 256);
    EXPECT_EQ (p->analyserFifo.getNumReady(), 0);
}
