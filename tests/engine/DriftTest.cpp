// The slow random drift of the bands, with the clock and the random draw pinned.

#include "ChainTestSupport.h"

#include <gtest/gtest.h>

using namespace chaintest;

namespace
{
constexpr double maxLeft = 0.9999 / 100.0 * 0.15; // largest left drift, 0.15 %
constexpr double maxRight = 0.9999 / 100.0 * 0.2; // largest right drift, 0.2 %

void renderNoise (Rig& rig, std::vector<double>& l, std::vector<double>& r)
{
    juce::Random random (11);
    for (size_t i = 0; i < l.size(); ++i)
        l[i] = r[i] = (random.nextDouble() - 0.5) * 0.2;
    rig.render (l, r);
}
} // namespace

// Bands 8 to 10 drift in gain: at the centre the left channel is (1 + dL) and the
// right (1 + dR) times the band gain, never below it. With the smallest draw there
// is no drift at all: a flat band is an exact identity.
TEST (Drift, UpperBandGainDriftIsBoundedAndOneSided)
{
    for (int band : { 7, 8, 9 })
    {
        Rig drifted (48000.0, 512, 9999), none (48000.0, 512, 9999);
        onlyBands (drifted, { band });
        onlyBands (none, {});
        const double f0 = (double) drifted.chain().bandFrequencyTables.get (0, band);
        drifted.settle (0.5);
        const auto d = measure (drifted, f0), n = measure (none, f0);
        // Relative precision of the windowed measurement: better than 1e-6.
        EXPECT_NEAR (std::abs (d.left / n.left), 1.0 + maxLeft, 2e-6) << "band " << band + 1;
        EXPECT_NEAR (std::abs (d.right / n.right), 1.0 + maxRight, 2e-6) << "band " << band + 1;
    }

    Rig still (48000.0, 512, 0), none (48000.0, 512, 0);
    onlyBands (still, { 7, 8, 9 });
    onlyBands (none, {});
    std::vector<double> l (24000), r (24000), l2 (24000), r2 (24000);
    renderNoise (still, l, r);
    renderNoise (none, l2, r2);
    EXPECT_TRUE (l == l2 && r == r2);
}

// Bands 1 to 7 drift in Q only: at the centre both channels keep the band gain
// exactly; half an octave away the right channel's slightly higher Q (a narrower
// peak) shows. The Q
// offsets are one-sided: the filter Q is (1 + d) times the computed Q.
TEST (Drift, LowerBandsDriftInQOnly)
{
    Rig rig (48000.0, 512, 9999);
    onlyBands (rig, { 5 });
    rig.set (eqGainIds[5], 6.0f);
    rig.settle (0.5);
    const auto centre = measure (rig, 1000.0);
    EXPECT_NEAR (std::abs (centre.right / centre.left), 1.0, 1e-6);
    const auto off = measure (rig, 1414.0);
    EXPECT_LT (std::abs (off.right / off.left), 1.0 - 1e-5);

    const float q = rig.chain().currentQ[5].load();
    EXPECT_FLOAT_EQ (rig.chain().getBandFilter (5).getQ (0), (float) (1.0 + maxLeft) * q);
    EXPECT_FLOAT_EQ (rig.chain().getBandFilter (5).getQ (1), (float) (1.0 + maxRight) * q);
}

// A band takes a new gain only once its period has passed since its last update;
// the period is looked up for the new gain. Times in whole milliseconds of the
// pinned clock; jitter 0.
TEST (Drift, UpdatePeriodsFollowTheTables)
{
    struct Case
    {
        int band;
        float gain;
        juce::uint32 notYet, due;
    };
    const Case cases[] {
        { 0, 4.0f, 12, 13 },  { 0, -0.5f, 14, 15 }, { 0, 7.0f, 14, 15 }, { 1, 13.5f, 12, 13 }, { 2, 1.0f, 29, 30 },
        { 3, 10.0f, 27, 28 }, { 4, 3.0f, 23, 24 },  { 7, 9.5f, 25, 26 }, { 9, 3.0f, 28, 29 },  { 9, -3.0f, 26, 27 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("band " + juce::String (c.band + 1) + " at " + juce::String (c.gain) + " dB");
        juce::AudioBuffer<double> block (2, 64);
        juce::MidiBuffer midi;
        Rig rig (48000.0, 64, 0);
        rig.drift.now = 5000;
        block.clear();
        rig.processor->processBlock (block, midi); // every band updates, stamps = 5000
        const float before = rig.chain().currentQ[(size_t) c.band].load();

        rig.set (eqGainIds[c.band], c.gain);
        rig.drift.now = 5000 + c.notYet;
        rig.processor->processBlock (block, midi);
        EXPECT_EQ (rig.chain().currentQ[(size_t) c.band].load(), before);
        rig.drift.now = 5000 + c.due;
        rig.processor->processBlock (block, midi);
        EXPECT_NE (rig.chain().currentQ[(size_t) c.band].load(), before);
    }
}

// The period jitter stretches a period by less than 0.0927 %: with the largest
// draw 13 ms becomes 13.012 ms, so 13 is not yet due and 14 is.
TEST (Drift, JitterStretchesThePeriod)
{
    juce::AudioBuffer<double> block (2, 64);
    block.clear();
    juce::MidiBuffer midi;
    Rig rig (48000.0, 64, 9999);
    rig.drift.now = 100;
    rig.processor->processBlock (block, midi);
    const float before = rig.chain().currentQ[0].load();
    rig.set (eqGainIds[0], 4.0f);
    rig.drift.now = 113;
    rig.processor->processBlock (block, midi);
    EXPECT_EQ (rig.chain().currentQ[0].load(), before);
    rig.drift.now = 114;
    rig.processor->processBlock (block, midi);
    EXPECT_NE (rig.chain().currentQ[0].load(), before);
}

// The millisecond counter wraps after 49.7 days; the elapsed time is an unsigned
// difference, so a band updated just before the wrap is due again just after it.
TEST (Drift, KeepsWorkingWhenTheCounterWraps)
{
    juce::AudioBuffer<double> block (2, 64);
    block.clear();
    juce::MidiBuffer midi;
    Rig rig (48000.0, 64, 0);
    rig.drift.now = 0xfffffff8u;
    rig.processor->processBlock (block, midi);
    const float before = rig.chain().currentQ[0].load();
    rig.set (eqGainIds[0], 4.0f);      // 13 ms
    rig.drift.now = 0xfffffff8u + 12u; // wrapped: 4
    rig.processor->processBlock (block, midi);
    EXPECT_EQ (rig.chain().currentQ[0].load(), before);
    rig.drift.now = 0xfffffff8u + 13u; // wrapped: 5
    rig.processor->processBlock (block, midi);
    EXPECT_NE (rig.chain().currentQ[0].load(), before);
}

// The measured copy draws no drift: its filters use exactly the computed Q and gain.
TEST (Drift, MeasuredSubProcessorHasNoDrift)
{
    Rig rig (48000.0, 512, 9999);
    auto& measured = rig.processor->subProcessors[1];
    measured.setDriftSource (&rig.drift);
    rig.set (eqGainIds[8], 5.0f);
    rig.set (eqGainIds[2], -3.0f);
    juce::AudioBuffer<double> mono (1, 512);
    mono.clear();
    measured.process (mono);
    for (int k = 0; k < numBands; ++k)
    {
        EXPECT_EQ (measured.getBandFilter (k).getQ (0), measured.currentQ[(size_t) k].load());
        EXPECT_EQ (measured.getBandFilter (k).getQ (1), measured.currentQ[(size_t) k].load());
    }
    EXPECT_EQ (measured.getBandFilter (8).getGain (0), std::pow (10.0f, 5.0f / 20.0f));
    measured.setDriftSource (nullptr);
}
