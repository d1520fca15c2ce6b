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

namespace
{
// Processes n samples of silence as one block (the drift looks at its clock once
// per block, at the block's first sample).
void processSilence (Rig& rig, int n)
{
    juce::AudioBuffer<double> block (2, n);
    block.clear();
    juce::MidiBuffer midi;
    rig.processor->processBlock (block, midi);
}

// True when band k takes its new gain at the block that starts at sample
// `start` but not at the one that starts a sample earlier. The first block
// (sample 0) updates every band.
bool updatesFirstAt (Rig& rig, int band, float gain, int start)
{
    processSilence (rig, 1);
    const float before = rig.chain().currentQ[(size_t) band].load();
    rig.set (eqGainIds[band], gain);
    processSilence (rig, start - 2); // the block at sample 1
    processSilence (rig, 1);         // the block at start - 1
    const bool early = rig.chain().currentQ[(size_t) band].load() != before;
    processSilence (rig, 1); // the block at start
    const bool due = rig.chain().currentQ[(size_t) band].load() != before;
    return ! early && due;
}
} // namespace

// A band takes a new gain once its period has passed since its last update; the
// period is looked up for the new gain and counted in samples at the host rate
// (period in ms x rate / 1000, rounded up to the next whole sample). Jitter 0.
TEST (Drift, UpdatePeriodsFollowTheTablesInSamples)
{
    struct Case
    {
        int band;
        float gain;
        double rate;
        int dueAt; // first sample at which the band is due
    };
    const Case cases[] {
        { 0, 4.0f, 48000.0, 624 },   // 13 ms
        { 0, -0.5f, 48000.0, 720 },  // 15 ms
        { 0, 7.0f, 48000.0, 706 },   // 14.7 ms: 705.6 samples
        { 1, 13.5f, 48000.0, 600 },  // 12.5 ms
        { 2, 1.0f, 48000.0, 1440 },  // 30 ms
        { 3, 10.0f, 48000.0, 1311 }, // 27.3 ms: 1310.4 samples
        { 4, 3.0f, 48000.0, 1152 },  // 24 ms
        { 7, 9.5f, 48000.0, 1248 },  // 26 ms
        { 9, 3.0f, 48000.0, 1392 },  // 29 ms
        { 9, -3.0f, 48000.0, 1296 }, // 27 ms
        { 0, 4.0f, 44100.0, 574 },   // 13 ms: 573.3 samples
        { 5, 3.0f, 96000.0, 2314 },  // 24.1 ms: 2313.6 samples
    };
    for (const auto& c : cases)
    {
        Rig rig (c.rate, 4096, 0);
        EXPECT_TRUE (updatesFirstAt (rig, c.band, c.gain, c.dueAt))
            << "band " << c.band + 1 << " at " << c.gain << " dB, " << c.rate << " Hz";
    }
}

// The period jitter stretches a period by less than 0.0927 %: with the largest
// draw 13 ms at 48 kHz (624 samples) becomes 624.58 samples, so the band is due
// at sample 625 instead of 624.
TEST (Drift, JitterStretchesThePeriod)
{
    Rig jittered (48000.0, 4096, 9999), exact (48000.0, 4096, 0);
    EXPECT_TRUE (updatesFirstAt (jittered, 0, 4.0f, 625));
    EXPECT_TRUE (updatesFirstAt (exact, 0, 4.0f, 624));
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
