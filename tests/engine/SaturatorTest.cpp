// The saturator on its own: curve values, the amount glide, the bypass threshold,
// DC removal and the harmonics each curve makes.

#include "ChainTestSupport.h"

#include <gtest/gtest.h>

using namespace chaintest;

namespace
{
struct Saturator
{
    Saturator (int mode, double rate = 44100.0)
    {
        context.setSampleRate (rate);
        unit = makeSaturator (context);
        unit->setMode (mode);
        unit->setCutoff (25.0f);
        unit->prepare ({ rate, 512, 2 });
    }

    // Runs both channels through in 512-sample blocks; returns channel 0.
    std::vector<double> run (std::vector<double> x)
    {
        std::vector<double> r = x;
        for (size_t start = 0; start < x.size(); start += 512)
        {
            double* ch[2] = { x.data() + start, r.data() + start };
            unit->processBlock (ch, 2, (int) juce::jmin<size_t> (512, x.size() - start));
        }
        return x;
    }

    std::vector<double> constant (double v, int n) { return run (std::vector<double> ((size_t) n, v)); }

    stk::SampleRateContext context;
    std::unique_ptr<T_283> unit;
};

// Harmonic levels in dB relative to the fundamental (1 kHz, whole periods).
std::vector<double> harmonics (const std::vector<double>& y, int from, int length, double rate, int count)
{
    const double fundamental = std::abs (project (y, from, length, 1000.0, rate));
    std::vector<double> levels;
    for (int h = 2; h <= count; ++h)
        levels.push_back (toDb (std::abs (project (y, from, length, 1000.0 * h, rate)) / fundamental + 1e-300));
    return levels;
}
} // namespace

// Fully wet (an amount of 2 is clamped to 1), the cubic curve clips at +-1 to the
// -4 dB trim, and 0.5 goes through the three cubic passes: 0.97529966 x 0.63095737.
TEST (Saturator, CubicCurveValuesAtFullAmount)
{
    struct Case
    {
        double in, out;
    };
    const Case cases[] { { 1.0, 0.63095737 }, { 3.0, 0.63095737 },   { -1.0, -0.63095737 }, { -7.5, -0.63095737 },
                         { 0.5, 0.61537248 }, { -0.5, -0.61537248 }, { 0.0, 0.0 } };
    for (const auto& c : cases)
    {
        Saturator s (T_283::cubic);
        s.unit->setAmount (2.0f);
        EXPECT_EQ (s.unit->getAmount(), 1.0f);
        const auto y = s.constant (c.in, 2205 + 10);
        EXPECT_NEAR (y.back(), c.out, 1e-7) << c.in;
    }
    EXPECT_FLOAT_EQ (gainMinus4dB, 0.63095737f);
    EXPECT_FLOAT_EQ (gainPlus4dB, 1.5848932f);
}

// After prepare the first amount fades in over floor(0.05 x rate) samples:
// sample n carries amount 0.4 (n + 1) / 2205 at 44.1 kHz. With a tiny input the
// cubic curve is linear (gain 1.5^3 x 0.63095737), so the output reveals d.
TEST (Saturator, AmountGlidesInOverFiftyMilliseconds)
{
    for (double rate : { 44100.0, 96000.0 })
    {
        Saturator s (T_283::cubic, rate);
        s.unit->setAmount (0.4f);
        const int length = (int) std::floor (0.05 * rate);
        const double x = 1e-4, k = 3.375 * 0.63095737;
        const auto y = s.constant (x, length + 100);
        auto amountAt = [&] (int n) { return (y[(size_t) n] / x - 1.0) / (k - 1.0); };
        EXPECT_NEAR (amountAt (0), 0.4 / length, 1e-6);
        EXPECT_NEAR (amountAt (1000), 0.4 * 1001.0 / length, 1e-6);
        EXPECT_LT (amountAt (length - 2), 0.4 - 1e-5);
        EXPECT_NEAR (amountAt (length - 1), 0.4, 1e-6);
        EXPECT_NEAR (amountAt (length + 50), 0.4, 1e-6);
    }
}

// 1e-4 and below bypass (the block is untouched); just above it is active.
TEST (Saturator, BypassThreshold)
{
    Saturator s (T_283::cubic);
    s.unit->setAmount (1e-4f);
    EXPECT_EQ (s.unit->getAmount(), 0.0f);
    std::vector<double> x (3000);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = std::sin ((double) i * 0.01) * 0.9;
    EXPECT_TRUE (s.run (x) == x);

    s.unit->setAmount (1.5e-4f);
    EXPECT_GT (s.unit->getAmount(), 0.0f);
    EXPECT_FALSE (s.run (x) == x);
}

// The sine curve removes any constant: its DC remover (25 Hz) drives a constant
// input's output to 0. Silence gives exact silence from the first sample.
TEST (Saturator, SineCurveRemovesDc)
{
    Saturator s (T_283::sine);
    s.unit->setAmount (0.5f);
    const auto silence = s.constant (0.0, 4000);
    for (double v : silence)
        ASSERT_EQ (v, 0.0);

    for (double level : { 0.3, -0.6 })
    {
        const auto y = s.constant (level, 44100);
        // Dry part (1 - d) x plus a shaped part that settles to 0: after 1 s
        // (40 time constants of 6.4 ms) nothing of the shaped constant is left.
        const double dry = (1.0 - 0.5) * level;
        EXPECT_NEAR (y.back(), dry, 1e-5) << level;
    }
}

// The cubic curve is odd: a sine makes odd harmonics only. The sine curve is not
// (its p^8 and r^2 terms are even): even harmonics appear.
TEST (Saturator, HarmonicsFollowTheCurveSymmetry)
{
    const double rate = 48000.0;
    const int lead = 4800, window = 48000;
    const auto in = sine (1000.0, rate, lead + window, 0.8);

    Saturator cubicCurve (T_283::cubic, rate);
    cubicCurve.unit->setAmount (0.8f);
    const auto odd = harmonics (cubicCurve.run (in), lead, window, rate, 6);
    EXPECT_GT (odd[1], -40.0);  // 3rd
    EXPECT_GT (odd[3], -70.0);  // 5th
    EXPECT_LT (odd[0], -120.0); // 2nd
    EXPECT_LT (odd[2], -120.0); // 4th
    EXPECT_LT (odd[4], -120.0); // 6th

    Saturator sineCurve (T_283::sine, rate);
    sineCurve.unit->setAmount (0.8f);
    const auto mixed = harmonics (sineCurve.run (in), lead, window, rate, 4);
    EXPECT_GT (mixed[0], -60.0); // 2nd
    EXPECT_GT (mixed[1], -60.0); // 3rd
}
