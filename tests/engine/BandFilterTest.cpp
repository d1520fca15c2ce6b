// The equaliser bands: the filter unit on its own (linear, so measured exactly),
// then the bands inside the real chain.

#include "ChainTestSupport.h"
#include "engine/dsp/simd/KernelSet.h"

#include <gtest/gtest.h>

using namespace chaintest;

namespace
{
// A band filter prepared at 48 kHz and left to glide onto its coefficients
// (the glide closes to 1e-6 within about 13000 samples at this rate).
struct SettledBand
{
    SettledBand (double f0, double q, double gainDb, double rate = 48000.0)
        : sampleRate (rate)
    {
        band.prepare (rate, 512, 2);
        band.setFrequency ((float) f0);
        band.setQ ((float) q, (float) q);
        const float g = std::pow (10.0f, (float) gainDb / 20.0f);
        band.setGain (g, g);
        band.updateCoefficients();
        std::vector<double> l (30000, 0.0), r (30000, 0.0);
        run (l, r);
    }

    void run (std::vector<double>& l, std::vector<double>& r)
    {
        for (size_t start = 0; start < l.size(); start += 512)
        {
            const int n = (int) juce::jmin<size_t> (512, l.size() - start);
            double* ch[2] = { l.data() + start, r.data() + start };
            band.process (ch, 2, n);
        }
    }

    double gainAt (double f)
    {
        const int lead = (int) (0.2 * sampleRate), window = (int) (0.5 * sampleRate);
        auto in = sine (f, sampleRate, lead + window, 0.5);
        auto l = in, r = in;
        run (l, r);
        return std::abs (project (l, lead, window, f, sampleRate) / project (in, lead, window, f, sampleRate));
    }

    double steadyOutputFor (std::function<double (int)> input)
    {
        std::vector<double> l (20000), r (20000);
        for (int n = 0; n < 20000; ++n)
            l[(size_t) n] = r[(size_t) n] = input (n);
        run (l, r);
        return l.back() / input (19999);
    }

    double sampleRate;
    BandFilter band { 0 };
};

struct FilterCase
{
    double f0, q, gainDb;
};

const FilterCase filterCases[] {
    { 1000.0, 0.71, 12.0 }, { 100.0, 1.2373, -9.0 },  { 8000.0, 0.27, 6.0 },
    { 40.0, 0.24, 14.0 },   { 16000.0, 0.21, -14.0 },
};
} // namespace

// |H(f0)| of a peaking filter is exactly its gain factor, and it is flat at DC and
// at Nyquist. Tolerance 0.01 dB: the windowed measurement of a steady sine is good
// to better than 1e-4 relative.
TEST (BandFilter, GainAtCentreIsTheBandGainAndUnityAtDcAndNyquist)
{
    for (const auto& c : filterCases)
    {
        SCOPED_TRACE (juce::String (c.f0) + " Hz, " + juce::String (c.gainDb) + " dB");
        SettledBand b (c.f0, c.q, c.gainDb);
        EXPECT_NEAR (toDb (b.gainAt (c.f0)), c.gainDb, 0.01);
        EXPECT_NEAR (b.steadyOutputFor ([] (int) { return 0.25; }), 1.0, 1e-9);
        EXPECT_NEAR (b.steadyOutputFor ([] (int n) { return (n & 1) ? -0.25 : 0.25; }), 1.0, 1e-9);
    }
}

// A cut of the same size is the exact inverse of a boost at every frequency.
TEST (BandFilter, BoostAndCutAreReciprocal)
{
    for (const auto& c : filterCases)
    {
        SettledBand boost (c.f0, c.q, std::abs (c.gainDb)), cut (c.f0, c.q, -std::abs (c.gainDb));
        for (double ratio : { 0.25, 0.7, 1.0, 1.5, 2.8 })
        {
            const double f = juce::jmin (c.f0 * ratio, 22000.0);
            EXPECT_NEAR (toDb (boost.gainAt (f)) + toDb (cut.gainAt (f)), 0.0, 0.01) << c.f0 << " Hz at " << f;
        }
    }
}

// The shape matches the standard peaking filter worked out independently.
TEST (BandFilter, ResponseMatchesThePeakingFilterAwayFromTheCentre)
{
    for (const auto& c : filterCases)
    {
        SettledBand b (c.f0, c.q, c.gainDb);
        for (double ratio : { 0.5, 2.0 })
        {
            const double f = juce::jmin (c.f0 * ratio, 22000.0);
            EXPECT_NEAR (toDb (b.gainAt (f)), toDb (peakMagnitude (48000.0, c.f0, c.q, c.gainDb, f)), 0.01);
        }
    }
}

// Above 0.476 of the band's rate the centre is clamped there.
TEST (BandFilter, CentreAboveTheLimitIsClamped)
{
    SettledBand b (30000.0, 0.7, 12.0, 48000.0);
    const double limit = 0.476 * 48000.0;
    EXPECT_NEAR (toDb (b.gainAt (limit)), 12.0, 0.02);
}

//==============================================================================
// Bands 1 to 7 at 0 dB leave the chain bit for bit as it is without them, even
// with the largest drift (their Q drifts, but a flat peak filter is an identity).
TEST (ChainBands, FlatLowerBandsAreABitExactIdentity)
{
    Rig with (48000.0, 512, 9999), without (48000.0, 512, 9999);
    onlyBands (with, { 0, 1, 2, 3, 4, 5, 6 });
    onlyBands (without, {});

    juce::Random random (7);
    std::vector<double> l (48000), r (48000);
    for (size_t i = 0; i < l.size(); ++i)
    {
        l[i] = random.nextDouble() - 0.5;
        r[i] = random.nextDouble() - 0.5;
    }
    auto l2 = l, r2 = r;
    with.render (l, r);
    without.render (l2, r2);
    EXPECT_TRUE (l == l2);
    EXPECT_TRUE (r == r2);
}

// The Q law read back after the band's update: minimum at 0 dB, maximum at
// plus and minus 14 dB, linear in between; "Eq Multi" scales the gain first.
TEST (ChainBands, QLawFollowsTheGain)
{
    struct Case
    {
        float gain, multi, expectedQ;
    };
    const float lo = 0.24f, hi = 0.71f; // band 3's default Q limits
    const Case cases[] {
        { 0.0f, 0.0f, lo },
        { 14.0f, 0.0f, hi },
        { -14.0f, 0.0f, hi },
        { 7.0f, 0.0f, (lo + hi) / 2 },
        { -7.0f, 0.0f, (lo + hi) / 2 },
        { 10.0f, 50.0f, hi },
        { 10.0f, -50.0f, lo + (hi - lo) * 5.0f / 14.0f },
    };
    for (const auto& c : cases)
    {
        Rig rig;
        rig.set (cv_t596_eqmul_sldr, c.multi);
        rig.set (eqGainIds[2], c.gain);
        rig.settle (0.05);
        EXPECT_NEAR (rig.chain().currentQ[2].load(), c.expectedQ, 1e-5) << c.gain << " dB, multi " << c.multi;
    }
}

// Measured through the whole chain: band 6 (1 kHz) against the chain with the band
// flat, so everything else cancels. At +-14 dB the shape is the peaking filter
// with the band's maximum Q; "Eq Multi" turns +10 dB into 14 dB (clamped) or 5 dB.
TEST (ChainBands, MeasuredGainAndShapeFollowTheParameters)
{
    struct Case
    {
        float gain, multi, effectiveDb, q;
    };
    const Case cases[] {
        { 14.0f, 0.0f, 14.0f, 0.71f },
        { -14.0f, 0.0f, -14.0f, 0.71f },
        { 10.0f, 50.0f, 14.0f, 0.71f },
        { 10.0f, -50.0f, 5.0f, 0.21f + 0.5f * 5.0f / 14.0f },
    };

    Rig flat;
    std::vector<std::complex<double>> reference;
    for (double f : { 500.0, 1000.0, 2000.0 })
        reference.push_back (measure (flat, f).left);

    for (const auto& c : cases)
    {
        Rig rig;
        rig.set (cv_t596_eqmul_sldr, c.multi);
        rig.set (eqGainIds[5], c.gain);
        rig.settle (0.5);
        int i = 0;
        for (double f : { 500.0, 1000.0, 2000.0 })
        {
            const double measured = toDb (std::abs (measure (rig, f).left / reference[(size_t) i++]));
            EXPECT_NEAR (measured, toDb (peakMagnitude (48000.0, 1000.0, c.q, c.effectiveDb, f)), 0.02)
                << c.gain << " dB, multi " << c.multi << ", at " << f << " Hz";
        }
    }
}

// Every "Scale" set puts every band's peak where its table says. The phase of a
// peaking filter crosses zero exactly at its centre, so the centre is found as the
// zero crossing between two measurements 1/24 octave either side, relative to the
// same chain with the band flat (which removes every other phase shift).
TEST (ChainBands, EveryScalePutsTheBandPeaksOnItsTable)
{
    double worst = 0.0;
    const double step = std::pow (2.0, 1.0 / 24.0);
    for (int set = 0; set < numBandSets; ++set)
    {
        Rig boosted, flat;
        boosted.set (cv_t596_scale_box, (float) set);
        flat.set (cv_t596_scale_box, (float) set);
        for (int k = 0; k < numBands; ++k)
        {
            const double f0 = (double) boosted.chain().bandFrequencyTables.get (set, k);
            ASSERT_GT (f0, 0.0);
            for (int j = 0; j < numBands; ++j)
                boosted.set (eqGainIds[j], j == k ? 12.0f : 0.0f);
            boosted.settle (0.4);

            const double fLow = f0 / step, fHigh = f0 * step;
            const double phaseLow = std::arg (measure (boosted, fLow).left / measure (flat, fLow).left);
            const double phaseHigh = std::arg (measure (boosted, fHigh).left / measure (flat, fHigh).left);
            ASSERT_GT (phaseLow, 0.0) << scaleNames[set] << " band " << k + 1;
            ASSERT_LT (phaseHigh, 0.0) << scaleNames[set] << " band " << k + 1;

            const double t = phaseLow / (phaseLow - phaseHigh);
            const double centre = fLow * std::pow (fHigh / fLow, t);
            const double error = std::abs (centre / f0 - 1.0);
            worst = juce::jmax (worst, error);
            // Linear interpolation of the phase over 1/12 octave: better than 0.5 %.
            EXPECT_LT (error, 0.005) << scaleNames[set] << " band " << k + 1 << " at " << f0 << " Hz";
        }
    }
    RecordProperty ("worstCentreError", juce::String (worst * 100.0, 4).toStdString());
    std::printf ("band-centre accuracy: worst relative error %.4f %%\n", worst * 100.0);
}

// A band change glides rather than jumps. The glide's time constant is
// 44100 / (0.001 * rate) samples: 19.1 ms at 48 kHz, a quarter of that at 96 kHz
// (the step fraction grows with the rate). Timed from the block in which the band
// took its new setting (its Q read-out changes then).
TEST (ChainBands, GainChangesGlide)
{
    auto timeToArrive = [] (double rate)
    {
        Rig rig (rate, 64);
        rig.settle (0.3);
        const float qBefore = rig.chain().currentQ[5].load();
        rig.set (eqGainIds[5], 12.0f);

        const int total = (int) (0.4 * rate);
        auto in = sine (1000.0, rate, total, 0.01);
        auto l = in, r = in;
        int changedAt = -1;
        for (int start = 0; start < total; start += 64)
        {
            std::vector<double> bl (l.begin() + start, l.begin() + start + 64), br (bl);
            rig.render (bl, br);
            std::copy (bl.begin(), bl.end(), l.begin() + start);
            if (changedAt < 0 && rig.chain().currentQ[5].load() != qBefore)
                changedAt = start;
        }
        // Envelope over 2 ms windows, hop 0.5 ms: first time within 1 dB of +12 dB.
        const int hop = (int) (0.0005 * rate), window = (int) (0.002 * rate);
        for (int from = changedAt; from + window < total; from += hop)
        {
            const double g =
                std::abs (project (l, from, window, 1000.0, rate) / project (in, from, window, 1000.0, rate));
            if (toDb (g) > 11.0)
                return (from + window / 2 - changedAt) / rate;
        }
        return 1.0;
    };

    const double at48 = timeToArrive (48000.0), at96 = timeToArrive (96000.0);
    std::printf ("glide to within 1 dB of +12 dB: %.1f ms at 48 kHz, %.1f ms at 96 kHz\n", at48 * 1000, at96 * 1000);
    // Not a jump (a few ms at least) and done within a few time constants.
    EXPECT_GT (at48, 0.01);
    EXPECT_LT (at48, 0.1);
    // A quarter of the time at twice the rate; the start is known to one 64-sample
    // block and the envelope to one hop and half a window: 2 ms.
    EXPECT_NEAR (at96, at48 / 4.0, 0.002);
}

namespace
{
// A literal transcription of one channel's smoothed section: five coefficient
// smoothers that each step towards their target every sample (snapping within
// 1e-6), then the transposed direct form II recursion, and tiny states dropped
// after each block.
struct ReferenceSection
{
    explicit ReferenceSection (double rate)
        : alpha ((double) 0.001f * rate / 44100.0)
    {
    }

    double process (double x)
    {
        for (int c = 0; c < 5; ++c)
        {
            current[c] += (target[c] - current[c]) * alpha;
            if (std::abs (target[c] - current[c]) < 1e-6)
                current[c] = target[c];
        }
        const double y = current[0] * x + s1;
        s1 = current[1] * x - current[3] * y + s2;
        s2 = current[2] * x - current[4] * y;
        return y;
    }

    void endBlock()
    {
        for (double* s : { &s1, &s2 })
            if (std::abs (*s) <= (double) 1e-8f)
                *s = 0.0;
    }

    BiquadCoefficients target {}, current = identityBiquad;
    double s1 = 0.0, s2 = 0.0, alpha;
};
} // namespace

// The band's closed-form glide, its four-coefficient recursion and the two
// channels sharing one register give what the smoothers and the recursion of a
// section give computed literally, channel by channel: while it glides in after
// prepare, after a change in mid-glide, until it snaps onto its targets and once
// settled, on every kernel set this processor runs.
TEST (BandFilter, MatchesTheSampleBySampleSmoothedSections)
{
    for (auto path : { kernels::KernelPath::baseline, kernels::KernelPath::avx2 })
    {
        if (path == kernels::KernelPath::avx2 && ! kernels::processorHasAvx2())
            continue;
        kernels::restrictKernelPath (path);

        const double rate = 48000.0;
        BandFilter band (5);
        band.prepare (rate, 512, 2);
        ReferenceSection left (rate), right (rate);
        auto retarget = [&] (float gainLeft, float gainRight)
        {
            band.setFrequency (1000.0f);
            band.setQ (0.7f, 0.9f);
            band.setGain (gainLeft, gainRight);
            band.updateCoefficients();
            left.target = makePeakCoefficients (rate, 1000.0, (double) 0.7f, (double) gainLeft);
            right.target = makePeakCoefficients (rate, 1000.0, (double) 0.9f, (double) gainRight);
        };
        retarget (2.0f, 0.5f);

        juce::Random random (3);
        double worst = 0.0;
        for (int block = 0; block < 80; ++block)
        {
            if (block == 10)
                retarget (0.25f, 3.0f);
            std::vector<double> l (512), r (512);
            for (size_t i = 0; i < l.size(); ++i)
            {
                l[i] = random.nextDouble() - 0.5;
                r[i] = random.nextDouble() - 0.5;
            }
            auto expectedLeft = l, expectedRight = r;
            for (size_t i = 0; i < l.size(); ++i)
            {
                expectedLeft[i] = left.process (expectedLeft[i]);
                expectedRight[i] = right.process (expectedRight[i]);
            }
            left.endBlock();
            right.endBlock();

            double* ch[2] = { l.data(), r.data() };
            band.process (ch, 2, 512);
            for (size_t i = 0; i < l.size(); ++i)
                worst = juce::jmax (worst, std::abs (l[i] - expectedLeft[i]), std::abs (r[i] - expectedRight[i]));
        }
        EXPECT_LT (worst, 1e-12) << kernels::kernelsFor (path).name;
        // 80 blocks is long enough for every glide to have snapped, in both.
        EXPECT_TRUE (band.isSettled());
        for (int c = 0; c < 5; ++c)
        {
            EXPECT_EQ (left.current[(size_t) c], left.target[(size_t) c]);
            EXPECT_EQ (band.getCoefficient (0, c), left.target[(size_t) c]);
            EXPECT_EQ (band.getCoefficient (1, c), right.target[(size_t) c]);
        }
    }
    kernels::restrictKernelPath (kernels::KernelPath::avx2);
}
