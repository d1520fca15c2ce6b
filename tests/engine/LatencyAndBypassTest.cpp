// Latency reporting and the bypass path, rendered through the real processor.

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace tarvolo::test;

TEST (Latency, ReportedAsThreeSamplesAtEveryCommonRate)
{
    for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        auto p = makePreparedProcessor (rate, 512);
        EXPECT_EQ (p->getLatencySamples(), 3) << rate;
        EXPECT_EQ (p->subProcessors[0].latencySamples.load(), 3) << rate;
        EXPECT_EQ (p->subProcessors[0].getBypassDelayLine().getDelay (0), 3.0) << rate;
        EXPECT_EQ (p->subProcessors[0].getBypassDelayLine().getDelay (1), 3.0) << rate;
    }
}

// A host reads the latency as soon as the processor exists; preparing at any rate
// keeps it, so the host is never told of a change.
TEST (Latency, ReportedFromConstructionAndNeverAnnouncedAgain)
{
    struct LatencyListener : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            changes += details.latencyChanged ? 1 : 0;
        }
        int changes = 0;
    } listener;

    PluginProcessor p;
    EXPECT_EQ (p.getLatencySamples(), 3);
    EXPECT_EQ (p.subProcessors[0].getBypassDelayLine().getDelay (0), 3.0);
    p.addListener (&listener);
    for (double rate : { 44100.0, 48000.0, 96000.0, 44100.0 })
    {
        p.prepareToPlay (rate, 512);
        EXPECT_EQ (p.getLatencySamples(), 3) << rate;
    }
    EXPECT_EQ (listener.changes, 0);
    p.removeListener (&listener);
}

TEST (Latency, TheOversamplerDelayIsBetweenThreeAndFourSamples)
{
    // The reported latency is the whole-sample part of the half-band design's delay.
    auto os = OversamplingHolder::makeOversampler (2, 1);
    os->initProcessing (512);
    EXPECT_GE (os->getLatencyInSamples(), 3.0);
    EXPECT_LT (os->getLatencyInSamples(), 4.0);
}

TEST (Latency, RepeatedPrepareKeepsItAndInvalidPrepareKeepsEverything)
{
    auto p = makePreparedProcessor (48000.0, 256);
    p->prepareToPlay (48000.0, 256);
    EXPECT_EQ (p->getLatencySamples(), 3);

    p->prepareToPlay (0.0, 256);
    p->prepareToPlay (48000.0, 0);
    p->prepareToPlay (-44100.0, -1);
    EXPECT_EQ (p->currentSampleRate, 48000.0);
    EXPECT_EQ (p->currentBlockSize, 256);
    EXPECT_EQ (p->sampleRateContext.getSampleRate(), 48000.0);
    EXPECT_EQ (p->getLatencySamples(), 3);

    // Still prepared: a host block of the announced size is processed normally.
    auto signal = makeTestSignal (1024, 48000.0);
    renderInBlocks (*p, signal, 256);
    EXPECT_GT (signal.getMagnitude (0, 0, 1024), 0.1);
}

// With "Bypass" on, output == input delayed by exactly the reported latency,
// bit for bit, whatever the host's block size.
TEST (Bypass, OutputIsTheInputDelayedByTheLatencyBitExact)
{
    for (int blockSize : { 1, 64, 512, 4096 })
    {
        auto p = makePreparedProcessor (48000.0, blockSize);
        setParameter (*p, cv_t596_bypass_btn, 1.0f);
        const int latency = p->getLatencySamples();
        ASSERT_EQ (latency, 3);

        const int length = 2 * 4096 + 37;
        const auto input = makeTestSignal (length, 48000.0);

        auto output = input;
        renderInBlocks (*p, output, blockSize);

        juce::AudioBuffer<float> inputF (2, length);
        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < length; ++n)
                inputF.setSample (ch, n, (float) input.getSample (ch, n));
        auto pf = makePreparedProcessor (48000.0, blockSize);
        setParameter (*pf, cv_t596_bypass_btn, 1.0f);
        auto outputF = inputF;
        renderInBlocks (*pf, outputF, blockSize);

        int mismatches = 0;
        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < length; ++n)
            {
                const double expected = n >= latency ? input.getSample (ch, n - latency) : 0.0;
                const float expectedF = n >= latency ? inputF.getSample (ch, n - latency) : 0.0f;
                mismatches += output.getSample (ch, n) != expected;
                mismatches += outputF.getSample (ch, n) != expectedF;
            }
        EXPECT_EQ (mismatches, 0) << "block size " << blockSize;
    }
}

TEST (Bypass, EmptyBlocksAreSafeAndLeaveTheStreamIntact)
{
    auto p = makePreparedProcessor (44100.0, 64);
    juce::MidiBuffer midi;
    juce::AudioBuffer<double> emptyD (2, 0);
    juce::AudioBuffer<float> emptyF (2, 0);

    for (float bypass : { 0.0f, 1.0f })
    {
        setParameter (*p, cv_t596_bypass_btn, bypass);
        p->processBlock (emptyD, midi);
        p->processBlock (emptyF, midi);
        p->processBlockBypassed (emptyD, midi);
        p->processBlockBypassed (emptyF, midi);
    }

    const auto input = makeTestSignal (256, 44100.0);
    auto output = input;
    renderInBlocks (*p, output, 64);
    for (int n = 3; n < 256; ++n)
        ASSERT_EQ (output.getSample (1, n), input.getSample (1, n - 3)) << n;
}

TEST (Bypass, EngagingBypassContinuesTheSignalWithoutStaleSamples)
{
    auto p = makePreparedProcessor (48000.0, 128);
    const auto input = makeTestSignal (128 * 6, 48000.0);
    auto output = input;

    juce::MidiBuffer midi;
    for (int b = 0; b < 6; ++b)
    {
        // Processed for two blocks, bypassed for two, processed, bypassed.
        setParameter (*p, cv_t596_bypass_btn, (b == 2 || b == 3 || b == 5) ? 1.0f : 0.0f);
        juce::AudioBuffer<double> block (output.getArrayOfWritePointers(), 2, b * 128, 128);
        p->processBlock (block, midi);
    }

    for (int b : { 2, 3, 5 })
        for (int ch = 0; ch < 2; ++ch)
            for (int n = b * 128; n < (b + 1) * 128; ++n)
                ASSERT_EQ (output.getSample (ch, n), input.getSample (ch, n - 3)) << "block " << b << " n " << n;
}

TEST (Bypass, AThirdChannelPassesUnchangedAndUndelayed)
{
    auto p = makePreparedProcessor (48000.0, 64);
    const auto input = makeTestSignal (64, 48000.0, 3);
    auto block = input;
    juce::MidiBuffer midi;
    p->processBlockBypassed (block, midi);
    for (int n = 0; n < 64; ++n)
        EXPECT_EQ (block.getSample (2, n), input.getSample (2, n));
}

// The processed signal leaves the chain as late as the bypassed one: with the
// chain at its defaults a 200 Hz sine lines up with the bypass output to a small
// part of a sample (a whole sample of misalignment would be 0.013 here).
TEST (Latency, ProcessedOutputLinesUpWithBypass)
{
    const double rate = 48000.0;
    const int length = 9600;
    juce::AudioBuffer<double> input (2, length);
    for (int n = 0; n < length; ++n)
        for (int ch = 0; ch < 2; ++ch)
            input.setSample (ch, n, 0.5 * std::sin (juce::MathConstants<double>::twoPi * 200.0 * n / rate));

    auto processed = input, bypassed = input;
    auto a = makePreparedProcessor (rate, 256);
    auto b = makePreparedProcessor (rate, 256);
    setParameter (*b, cv_t596_bypass_btn, 1.0f);
    renderInBlocks (*a, processed, 256);
    renderInBlocks (*b, bypassed, 256);

    // The chain at its defaults colours the level by a fraction of a dB (the stage
    // tests measure it), so compare shapes: scale the bypassed signal to the
    // processed level first. What is left is the chain's own phase and distortion
    // (about 0.002 here); a one-sample misalignment at 200 Hz would leave
    // 0.5 x 2 pi x 200 / 48000 = 0.013, so 0.005 separates the two.
    for (int ch = 0; ch < 2; ++ch)
    {
        const double gain =
            processed.getRMSLevel (ch, 4800, length - 4800) / bypassed.getRMSLevel (ch, 4800, length - 4800);
        EXPECT_NEAR (gain, 1.0, 0.06) << ch; // within half a dB of unity
        auto scaled = bypassed;
        scaled.applyGain (ch, 0, length, (double) gain);
        EXPECT_LT (maxAbsDifference (processed, ch, scaled, ch, 4800), 0.005) << ch;

        // The same comparison one sample off is clearly worse: the test can see a misalignment.
        double shifted = 0.0;
        for (int n = 4800; n < length - 1; ++n)
            shifted = juce::jmax (shifted, std::abs (processed.getSample (ch, n) - scaled.getSample (ch, n + 1)));
        EXPECT_GT (shifted, 0.01) << ch;
    }
}
