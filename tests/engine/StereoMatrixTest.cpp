// The stereo matrix, rendered through the real processor with the chain at its
// defaults (neutral: the -7 dB and +7 dB gains cancel, bands flat, no drive).
//
// Tolerance for "same as Stereo": the only difference a neutral chain leaves is the
// single-precision rounding of the mid, at most 2^-25 of a component below 0.5, which
// the resampling filters (gain well below 4 summed over their impulse response) can
// grow to about 1e-7. 1e-6 leaves margin; a misaligned unprocessed component (the
// 3.14-sample delay of the resampler missing) would be off by more than 0.1 at 7 kHz.

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace tarvolo::test;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 480;
constexpr int length = 4800;
constexpr double sameAsStereo = 1.0e-6;

juce::AudioBuffer<double> render (int matrix, bool solo, int channels = 2)
{
    auto p = makePreparedProcessor (rate, blockSize, channels);
    setParameter (*p, cv_t596_msdi_box, (float) matrix);
    setParameter (*p, cv_t596_msdisolo_btn, solo ? 1.0f : 0.0f);
    auto signal = makeTestSignal (length, rate, channels);
    renderInBlocks (*p, signal, blockSize);
    return signal;
}

struct MatrixCase
{
    int matrix;
    bool solo;
    const char* name;
};

const MatrixCase allCases[] = {
    { PluginProcessor::matrixLeft, false, "L" },      { PluginProcessor::matrixLeft, true, "L solo" },
    { PluginProcessor::matrixRight, false, "R" },     { PluginProcessor::matrixRight, true, "R solo" },
    { PluginProcessor::matrixMid, false, "Mid" },     { PluginProcessor::matrixMid, true, "Mid solo" },
    { PluginProcessor::matrixSide, false, "Side" },   { PluginProcessor::matrixSide, true, "Side solo" },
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
            double worst = 0.0;
            for (int n = 0; n < length; ++n)
            {
                const double l = stereo.getSample (0, n), r = stereo.getSample (1, n);
                double expected = ch == 0 ? l : r;
                if (c.solo)
                {
                    if (c.matrix == PluginProcessor::matrixLeft)
                        expected = ch == 0 ? l : 0.0;
                    else if (c.matrix == PluginProcessor::matrixRight)
                        expected = ch == 1 ? r : 0.0;
                    else if (c.matrix == PluginProcessor::matrixMid)
                        expected = (l + r) * 0.5;
                    else if (c.matrix == PluginProcessor::matrixSide)
                        expected = ch == 0 ? (l - r) * 0.5 : (r - l) * 0.5;
                }
                worst = juce::jmax (worst, std::abs (out.getSample (ch, n) - expected));
            }
            EXPECT_LT (worst, sameAsStereo) << "channel " << ch;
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
    // carries the same resampler delay as the processed one, so L mode's right
    // channel equals Stereo's right channel under a neutral chain.
    const auto stereo = render (PluginProcessor::matrixStereo, false);
    const auto left = render (PluginProcessor::matrixLeft, false);
    const auto input = makeTestSignal (length, rate);

    EXPECT_LT (maxAbsDifference (left, 1, stereo, 1), sameAsStereo);
    // ... and is visibly not the raw input (which would comb with the processed side).
    EXPECT_GT (maxAbsDifference (left, 1, input, 1), 0.05);
}

TEST (StereoMatrix, MonoBusIgnoresTheMatrix)
{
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
