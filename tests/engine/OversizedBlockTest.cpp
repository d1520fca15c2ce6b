// A host block longer than the size announced in prepareToPlay is processed in
// slices of the prepared size: no buffer is overrun (the sanitized test target
// runs this under AddressSanitizer) and the result matches the announced blocks.
//
// Tolerance: two processor instances differ only by their random analog drift,
// under 0.2 % of a band's Q and (upper bands) gain; on this signal (peaks below 0.5)
// with bands at +6 and -4 dB that moves the output by well under 1e-3. 4e-3 is
// the bound; slicing errors (lost or repeated samples) would be of the order of
// the signal itself.

#include "ChainTestSupport.h"
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace tarvolo::test;

namespace
{
std::unique_ptr<PluginProcessor> makeColouredProcessor (int matrix)
{
    auto p = makePreparedProcessor (48000.0, 512);
    setParameter (*p, eqGainIds[4], 6.0f);
    setParameter (*p, eqGainIds[9], -4.0f);
    setParameter (*p, cv_t596_msdi_box, (float) matrix);
    return p;
}
} // namespace

TEST (OversizedBlocks, OneBlockOf4096MatchesEightOf512)
{
    constexpr double driftTolerance = 4.0e-3;

    for (int matrix : { 0, 1, 3, 4 })
    {
        const auto input = makeTestSignal (4096 * 3, 48000.0);

        auto sliced = input, announced = input;
        auto a = makeColouredProcessor (matrix);
        auto b = makeColouredProcessor (matrix);
        renderInBlocks (*a, sliced, 4096);
        renderInBlocks (*b, announced, 512);

        for (int ch = 0; ch < 2; ++ch)
            EXPECT_LT (maxAbsDifference (sliced, ch, announced, ch), driftTolerance) << "matrix " << matrix;
        EXPECT_GT (sliced.getMagnitude (0, 0, sliced.getNumSamples()), 0.1);
    }
}

// The float path slices an oversized block exactly as a host sending the
// announced size would: with the same drift draw, the two renders are equal to
// the bit. The bypass path delays by the latency across the whole block.
TEST (OversizedBlocks, FloatAndBypassPathsSliceToo)
{
    chaintest::PinnedDrift drift;
    auto p = makePreparedProcessor (44100.0, 512);
    auto announced = makePreparedProcessor (44100.0, 512);
    for (auto* processor : { p.get(), announced.get() })
    {
        processor->subProcessors[0].setDriftSource (&drift);
        setParameter (*processor, eqGainIds[4], 6.0f);
        setParameter (*processor, eqGainIds[9], -4.0f);
    }

    juce::AudioBuffer<float> big (2, 4096 + 100);
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < big.getNumSamples(); ++n)
            big.setSample (ch, n, 0.25f * std::sin (0.05f * (float) n + (float) ch));
    const auto input = big;
    auto inBlocks = input;

    juce::MidiBuffer midi;
    p->processBlock (big, midi);
    renderInBlocks (*announced, inBlocks, 512);
    EXPECT_GT (big.getMagnitude (0, 0, big.getNumSamples()), 0.1f);
    int mismatches = 0;
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < big.getNumSamples(); ++n)
            mismatches += big.getSample (ch, n) != inBlocks.getSample (ch, n);
    EXPECT_EQ (mismatches, 0);

    setParameter (*p, cv_t596_bypass_btn, 1.0f);
    auto bypassed = input;
    p->processBlock (bypassed, midi);
    for (int n = 3; n < bypassed.getNumSamples(); ++n)
        ASSERT_EQ (bypassed.getSample (1, n), input.getSample (1, n - 3)) << n;

    for (auto* processor : { p.get(), announced.get() })
        processor->subProcessors[0].setDriftSource (nullptr);
}
