// The stereo matrix, rendered through the real processor at its default settings.
//
// The chain at its defaults is close to, but not exactly, neutral: a fraction of a
// dB of gain, a soft curve, make-up gain computed from each block's level, and the
// upper bands' random drift (pinned here). So "the same as Stereo" is checked per
// test tone, by level and phase, not sample by sample. The fault these tests are
// for is gross: an unprocessed component that misses the resampler's 3.14-sample
// delay combs with the processed one (at 7 kHz and 48 kHz the two are 165 degrees
// apart: about -18 dB), or an unprocessed channel that runs 3 samples early.

#include "ChainTestSupport.h"
#include "EngineTestSupport.h"

#include <complex>

#include <gtest/gtest.h>

using namespace tarvolo::test;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 480;
constexpr int length = 4800;
// Levels per tone within half a dB, phases within 10 degrees: the chain's own
// colouring differs between a full signal and one component by far less (its
// phase comes from the 25 Hz DC removers, 1.4 degrees at 1 kHz), a comb is -18 dB.
constexpr double levelToleranceDb = 0.5;
constexpr double phaseToleranceDegrees = 10.0;
constexpr int settled = 2400; // ramps and make-up have settled after 50 ms
const double tones[] = { 440.0, 1000.0, 5000.0, 7000.0 };

juce::AudioBuffer<double> render (int matrix, bool solo, int channels = 2)
{
    auto p = makePreparedProcessor (rate, blockSize, channels);
    chaintest::PinnedDrift drift;
    p->subProcessors[0].setDriftSource (&drift);
    setParameter (*p, cv_t596_msdi_box, (float) matrix);
    setParameter (*p, cv_t596_msdisolo_btn, solo ? 1.0f : 0.0f);
    auto signal = makeTestSignal (length, rate, channels);
    renderInBlocks (*p, signal, blockSize);
    p->subProcessors[0].setDriftSource (nullptr);
    return signal;
}

// The complex amplitude of one tone over the settled part of a signal.
template <typename Sample>
std::complex<double> toneOf (const Sample& sampleAt, double frequency)
{
    std::complex<double> sum;
    for (int n = settled; n < length; ++n)
        sum += sampleAt (n) * std::polar (1.0, -juce::MathConstants<double>::twoPi * frequency * n / rate);
    return sum * (2.0 / (length - settled));
}

std::complex<double> toneOf (const juce::AudioBuffer<double>& b, int ch, double frequency)
{
    return toneOf ([&] (int n) { return b.getSample (ch, n); }, frequency);
}

// Compares every test tone of a channel with the tones of what it should carry.
template <typename Expected>
void expectSameTones (const juce::AudioBuffer<double>& out, int ch, const Expected& expected, const char* what)
{
    for (double f : tones)
    {
        const auto want = toneOf (expected, f);
        const auto got = toneOf (out, ch, f);
        if (std::abs (want) < 0.01)
        {
            EXPECT_LT (std::abs (got), 0.003) << what << " channel " << ch << " at " << f << " Hz should be silent";
            continue;
        }
        const double levelDb = juce::Decibels::gainToDecibels (std::abs (got) / std::abs (want));
        const double phase = std::abs (std::arg (got / want)) * 180.0 / juce::MathConstants<double>::pi;
        EXPECT_NEAR (levelDb, 0.0, levelToleranceDb) << what << " channel " << ch << " at " << f << " Hz";
        EXPECT_LT (phase, phaseToleranceDegrees) << what << " channel " << ch << " at " << f << " Hz";
    }
}

struct MatrixCase
{
    int matrix;
    bool solo;
    const char* name;
};

const MatrixCase allCases[] = {
    { PluginProcessor::matrixLeft, false, "L" },
    { PluginProcessor::matrixLeft, true, "L solo" },
    { PluginProcessor::matrixRight, false, "R" },
    { PluginProcessor::matrixRight, true, "R solo" },
    { PluginProcessor::matrixMid, false, "Mid" },
    { PluginProcessor::matrixMid, true, "Mid solo" },
    { PluginProcessor::matrixSide, false, "Side" },
    { PluginProcessor::matrixSide, true, "Side solo" },
    { PluginProcessor::matrixStereo, true, "Stereo solo" },
};
} // namespace

TEST (StereoMatrix, EveryModeAgreesWithStereoWhereItShould)
{
    const auto stereo = render (PluginProcessor::matrixStereo, false);
    ASSERT_GT (stereo.getMagnitude (0, 0, length), 0.2);

    for (const auto& c : allCases)
    {
        SCOPED_TRACE (c.name);
        const auto out = render (c.matrix, c.solo);

        // What each output channel should carry, expressed through the Stereo render:
        // a processed channel, its mid or side, or silence.
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto expected = [&, ch] (int n)
            {
                const double l = stereo.getSample (0, n), r = stereo.getSample (1, n);
                if (! c.solo)
                    return ch == 0 ? l : r;
                if (c.matrix == PluginProcessor::matrixLeft)
                    return ch == 0 ? l : 0.0;
                if (c.matrix == PluginProcessor::matrixRight)
                    return ch == 1 ? r : 0.0;
                if (c.matrix == PluginProcessor::matrixMid)
                    return (l + r) * 0.5;
                if (c.matrix == PluginProcessor::matrixSide)
                    return ch == 0 ? (l - r) * 0.5 : (r - l) * 0.5;
                return ch == 0 ? l : r;
            };
            expectSameTones (out, ch, expected, c.name);
        }
    }
}

TEST (StereoMatrix, SoloModesHoldTheirExactRelations)
{
    const auto midSolo = render (PluginProcessor::matrixMid, true);
    const auto sideSolo = render (PluginProcessor::matrixSide, true);
    const auto leftSolo = render (PluginProcessor::matrixLeft, true);
    const auto rightSolo = render (PluginProcessor::matrixRight, true);

    int broken = 0;
    for (int n = 0; n < length; ++n)
    {
        broken += midSolo.getSample (0, n) != midSolo.getSample (1, n);
        broken += sideSolo.getSample (1, n) != -sideSolo.getSample (0, n);
        broken += leftSolo.getSample (1, n) != 0.0;
        broken += rightSolo.getSample (0, n) != 0.0;
    }
    EXPECT_EQ (broken, 0);

    EXPECT_GT (midSolo.getMagnitude (0, 0, length), 0.1);
    EXPECT_GT (sideSolo.getMagnitude (0, 0, length), 0.1);
    EXPECT_GT (leftSolo.getMagnitude (0, 0, length), 0.1);
    EXPECT_GT (rightSolo.getMagnitude (1, 0, length), 0.1);
}

TEST (StereoMatrix, TheUnprocessedChannelOfLAndRIsTheInputDelayedLikeTheChain)
{
    // Without solo the other channel is not processed but must still line up: it
    // carries the same resampler delay as the processed one.
    const auto stereo = render (PluginProcessor::matrixStereo, false);
    const auto left = render (PluginProcessor::matrixLeft, false);
    const auto right = render (PluginProcessor::matrixRight, false);
    expectSameTones (
        left, 1, [&] (int n) { return stereo.getSample (1, n); }, "L, right channel");
    expectSameTones (
        right, 0, [&] (int n) { return stereo.getSample (0, n); }, "R, left channel");

    // ... and it is not the raw input, which would run the latency early: 3 samples
    // at 7 kHz are 157 degrees.
    const auto input = makeTestSignal (length, rate);
    const auto early = toneOf (input, 1, 7000.0) / toneOf (left, 1, 7000.0);
    EXPECT_GT (std::abs (std::arg (early)) * 180.0 / juce::MathConstants<double>::pi, 100.0);
}

TEST (StereoMatrix, MonoBusIgnoresTheMatrix)
{
    // With the drift pinned the chain is deterministic, so a mono bus gives the
    // same samples whatever the matrix says.
    const auto stereoMode = render (PluginProcessor::matrixStereo, false, 1);
    for (int matrix : { 1, 2, 3, 4 })
        for (bool solo : { false, true })
        {
            const auto out = render (matrix, solo, 1);
            EXPECT_EQ (maxAbsDifference (out, 0, stereoMode, 0), 0.0) << matrix << " solo " << solo;
        }
}

TEST (StereoMatrix, MatrixStepsFollowTheirDefinitions)
{
    juce::AudioBuffer<double> b (2, 3);
    const double l[] = { 0.1, -0.75, 1.0 / 3.0 }, r[] = { 0.3, 0.25, 0.2 };
    for (int n = 0; n < 3; ++n)
    {
        b.setSample (0, n, l[n]);
        b.setSample (1, n, r[n]);
    }

    auto mid = b, side = b;
    PluginProcessor::makeMidBuffer (mid);
    PluginProcessor::makeSideBuffer (side);
    for (int n = 0; n < 3; ++n)
    {
        const double m = (double) (float) ((l[n] + r[n]) * 0.5);
        EXPECT_EQ (mid.getSample (0, n), m);
        EXPECT_EQ (mid.getSample (1, n), m);
        EXPECT_EQ (side.getSample (0, n), (l[n] - r[n]) * 0.5);
        EXPECT_EQ (side.getSample (1, n), (l[n] - r[n]) * 0.5);
    }

    juce::AudioBuffer<double> out (2, 3);
    PluginProcessor::combineMidSide (mid, side, out, PluginProcessor::matrixMid, false);
    for (int n = 0; n < 3; ++n)
    {
        EXPECT_NEAR (out.getSample (0, n), l[n], 3.0e-8);
        EXPECT_NEAR (out.getSample (1, n), r[n], 3.0e-8);
    }
    PluginProcessor::combineMidSide (mid, side, out, PluginProcessor::matrixSide, true);
    EXPECT_EQ (out.getSample (0, 1), -0.5);
    EXPECT_EQ (out.getSample (1, 1), 0.5);
}
