// The engine's kernels against plain scalar transcriptions of what they compute,
// on every kernel set this processor runs (the SSE2 set always, the AVX2 set where
// the processor has it), and the run-time choice between the sets.

#include "ChainTestSupport.h"
#include "EngineTestSupport.h"
#include "engine/Oversampling.h"
#include "engine/dsp/DifferenceGroup.h"
#include "engine/dsp/simd/KernelSet.h"
#include "shared/BandTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
std::vector<kernels::KernelPath> availablePaths()
{
    std::vector<kernels::KernelPath> paths { kernels::KernelPath::baseline };
    if (kernels::processorHasAvx2())
        paths.push_back (kernels::KernelPath::avx2);
    return paths;
}

// Restricts the kernel choice for one scope (units prepared inside pick it).
struct UsingPath
{
    explicit UsingPath (kernels::KernelPath path) { kernels::restrictKernelPath (path); }
    ~UsingPath() { kernels::restrictKernelPath (kernels::KernelPath::avx2); }
};

std::vector<float> randomFloats (int n, float range, int seed)
{
    juce::Random random (seed);
    std::vector<float> v ((size_t) n);
    for (auto& x : v)
        x = range * (random.nextFloat() * 2.0f - 1.0f);
    return v;
}
} // namespace

TEST (Kernels, TheBestPathFollowsTheProcessorAndTheRestriction)
{
    EXPECT_EQ (kernels::bestKernelPath() == kernels::KernelPath::avx2, kernels::processorHasAvx2());
    {
        UsingPath baseline (kernels::KernelPath::baseline);
        EXPECT_EQ (kernels::bestKernelPath(), kernels::KernelPath::baseline);
        auto p = tarvolo::test::makePreparedProcessor (48000.0, 512);
        EXPECT_STREQ (p->subProcessors[0].getKernels().name, kernels::kernelsFor (kernels::KernelPath::baseline).name);
    }
    auto p = tarvolo::test::makePreparedProcessor (48000.0, 512);
    EXPECT_STREQ (p->subProcessors[0].getKernels().name, kernels::kernelsFor (kernels::bestKernelPath()).name);
    // Asking for AVX2 on a processor without it gives the baseline set.
    if (! kernels::processorHasAvx2())
    {
        EXPECT_EQ (&kernels::kernelsFor (kernels::KernelPath::avx2),
                   &kernels::kernelsFor (kernels::KernelPath::baseline));
    }
}

// The vectorised sine stays within a few units in the last place of std::sin
// (1.2e-7 near 1) over the range it covers itself, and hands anything larger
// to std::sin.
TEST (Kernels, SineIsWithinAFewUnitsInTheLastPlaceOfStdSin)
{
    auto in = randomFloats (4096, 20.0f, 1);
    const auto wide = randomFloats (4096, 8192.0f, 2);
    in.insert (in.end(), wide.begin(), wide.end());
    for (float v : { 0.0f, -0.0f, 1.5707964f, -1.5707964f, 3.1415927f, 1e-30f, 8192.0f, -8192.0f, 8193.0f, 1e6f })
        in.push_back (v);

    for (auto path : availablePaths())
    {
        const auto& k = kernels::kernelsFor (path);
        std::vector<float> out (in.size());
        k.sine (in.data(), out.data(), (int) in.size());
        double worst = 0.0;
        for (size_t i = 0; i < in.size(); ++i)
            worst = juce::jmax (worst, std::abs ((double) out[i] - (double) std::sin (in[i])));
        EXPECT_LT (worst, 2.5e-7) << k.name;
        EXPECT_EQ (out[in.size() - 1], std::sin (1e6f)) << k.name;
    }
}

// The nested curve (p = sin v, q = sin (p^8 + p - 0.1), r = sin (q^4 + q - 0.1),
// r^2 + r - 0.1) against the scalar one; exactly its value at 0, where the DC
// removers rest.
TEST (Kernels, NestedSineFollowsTheScalarCurve)
{
    const auto in = randomFloats (4099, 3.0f, 3);
    const float atZero = T_283::sineShapeAtZero();
    for (auto path : availablePaths())
    {
        const auto& k = kernels::kernelsFor (path);
        std::vector<float> out (in.size());
        k.nestedSine (in.data(), out.data(), (int) in.size(), atZero);
        double worst = 0.0;
        for (size_t i = 0; i < in.size(); ++i)
        {
            const float p = std::sin (in[i]);
            const float p4 = p * p * p * p;
            const float q = std::sin (p4 * p4 + p - 0.1f);
            const float r = std::sin (q * q * q * q + q - 0.1f);
            worst = juce::jmax (worst, std::abs ((double) out[i] - (double) (r * r + r - 0.1f)));
        }
        EXPECT_LT (worst, 2.0e-6) << k.name;

        const float zero = 0.0f;
        float atZeroOut = 1.0f;
        k.nestedSine (&zero, &atZeroOut, 1, atZero);
        EXPECT_EQ (atZeroOut, atZero) << k.name;
    }
}

// A series of cubic saturators, some gliding, with gains between them, against
// the scalar curve applied sample by sample: x := (1 - d) x + cubic (d x).
TEST (Kernels, CubicSeriesFollowsTheScalarCurve)
{
    const int n = 203; // not a multiple of 8
    const auto input = randomFloats (n, 1.5f, 4);
    std::vector<float> ramp (208);
    for (int i = 0; i < 208; ++i)
        ramp[(size_t) i] = i < 77 ? 0.2f + 0.004f * (float) i : 0.9f;

    kernels::CubicStep steps[3];
    steps[0] = { 1.0f, true, { nullptr, 0, 0.6f } };
    steps[1] = { 0.5f, true, { ramp.data(), 77, 0.9f } };
    steps[2] = { 1.9f, false, {} };
    auto amount = [&] (int s, int i)
    {
        const auto& a = steps[s].amounts;
        return i < a.rampLength ? a.ramp[i] : a.amount;
    };

    for (auto path : availablePaths())
    {
        const auto& k = kernels::kernelsFor (path);
        auto x = input;
        k.cubicSeries (x.data(), n, steps, 3, gainMinus4dB);
        double worst = 0.0;
        for (int i = 0; i < n; ++i)
        {
            double y = (double) input[(size_t) i];
            for (int s = 0; s < 3; ++s)
            {
                y *= (double) steps[s].gain;
                if (steps[s].saturate)
                {
                    const float d = amount (s, i);
                    y = (double) (1.0f - d) * y + (double) T_283::cubicShape ((float) (d * y));
                }
            }
            worst = juce::jmax (worst, std::abs ((double) x[(size_t) i] - y));
        }
        EXPECT_LT (worst, 1.0e-6) << k.name;
    }
}

// The group's kernel (float, four saturators at once, the DC removers
// interleaved) against its four saturators run one by one on each sample.
TEST (Kernels, DifferenceGroupFollowsItsFourSaturators)
{
    for (auto path : availablePaths())
    {
        UsingPath using_ (path);
        stk::SampleRateContext context;
        context.setSampleRate (48000.0);
        const juce::dsp::ProcessSpec spec { 48000.0, 512, 2 };

        DifferenceGroup group (context);
        group.prepare (spec);
        group.setCutoff (25.0f);
        group.setAmounts (50.0f, 0.57f, 0.045f);

        std::unique_ptr<T_283> a = makeSaturator (context), b = makeSaturator (context), c = makeSaturator (context),
                               d = makeSaturator (context);
        int i = 0;
        for (auto* s : { a.get(), b.get(), c.get(), d.get() })
        {
            s->prepare (spec);
            s->startAtNextAmount(); // as the group's own do after its prepare
            s->setMode (i++ < 2 ? T_283::cubic : T_283::sine);
            s->setCutoff (25.0f);
        }
        const float delta = 0.1342f * 50.0f / 100.0f;
        a->setAmount (0.57f);
        c->setAmount (0.045f);
        b->setAmount (0.57f + delta);
        d->setAmount (0.045f + delta);

        const auto& k = kernels::kernelsFor (path);
        double worst = 0.0, level = 0.0;
        for (int block = 0; block < 12; ++block) // through a 50 ms glide and past it
        {
            if (block == 1)
            {
                // The amounts of the prepare are taken at once; a change glides.
                const float moved = 0.1342f * 90.0f / 100.0f;
                group.setAmounts (90.0f, 0.57f, 0.045f);
                b->setAmount (0.57f + moved);
                d->setAmount (0.045f + moved);
            }
            const int n = block % 2 == 0 ? kernels::chunkSize : 131;
            auto left = randomFloats (n, 0.8f, 10 + block), right = randomFloats (n, 0.8f, 30 + block);
            std::vector<float> l (left), r (right);
            l.resize ((size_t) n + 8);
            r.resize ((size_t) n + 8);
            float* w[2] = { l.data(), r.data() };
            group.beginBlock();
            group.processChunk (k, w, 2, n);

            for (int ch = 0; ch < 2; ++ch)
                for (int s = 0; s < n; ++s)
                {
                    const double x = (double) (ch == 0 ? left : right)[(size_t) s];
                    double hot = x, cool = x;
                    b->process (hot, ch);
                    d->process (hot, ch);
                    a->process (cool, ch);
                    c->process (cool, ch);
                    const double expected = x + hot - cool;
                    worst = juce::jmax (worst, std::abs ((double) w[ch][s] - expected));
                    level = juce::jmax (level, std::abs (hot - cool));
                }
        }
        EXPECT_GT (level, 0.01) << k.name; // the two paths do differ
        EXPECT_LT (worst, 1.0e-6) << k.name;
    }
}

// The stereo 2x resampler against juce::dsp::Oversampling of the same design,
// block after block: the SSE2 set does the same operations in the same order (so
// bit for bit the same), the AVX2 set fuses them (within rounding).
TEST (Kernels, ResamplerEqualsJuceOversampling)
{
    for (auto path : availablePaths())
    {
        const auto& k = kernels::kernelsFor (path);
        HalfBandResampler resampler;
        resampler.prepare (256);
        auto reference = OversamplingHolder::makeOversampler (2, 1);
        reference->initProcessing (256);
        reference->reset();

        double worst = 0.0;
        juce::Random random (5);
        for (int b = 0; b < 20; ++b)
        {
            const int n = b % 3 == 0 ? 256 : 77;
            juce::AudioBuffer<double> buffer (2, n);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    buffer.setSample (ch, i, random.nextDouble() - 0.5);

            std::vector<double> frames ((size_t) n * 2);
            k.interleave (buffer.getReadPointer (0), buffer.getReadPointer (1), frames.data(), n);
            const double* up = resampler.upsample (k, frames.data(), n);

            juce::dsp::AudioBlock<double> block (buffer);
            auto referenceUp = reference->processSamplesUp (block);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 2 * n; ++i)
                    worst = juce::jmax (worst, std::abs (up[2 * i + ch] - referenceUp.getSample (ch, i)));

            resampler.downsample (k, frames.data(), n);
            reference->processSamplesDown (block);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    worst = juce::jmax (worst, std::abs (frames[(size_t) (2 * i + ch)] - buffer.getSample (ch, i)));
        }
        if (path == kernels::KernelPath::baseline)
            EXPECT_EQ (worst, 0.0) << k.name;
        else
            EXPECT_LT (worst, 1.0e-14) << k.name;
    }
}

// The conversions, gains and sums, at lengths with every kind of tail.
TEST (Kernels, ConversionsGainsAndSums)
{
    for (auto path : availablePaths())
    {
        const auto& k = kernels::kernelsFor (path);
        for (int n : { 0, 1, 3, 4, 7, 8, 9, 31, 64 })
        {
            const auto f = randomFloats (n, 2.0f, 6 + n);
            std::vector<double> x ((size_t) n);
            for (int i = 0; i < n; ++i)
                x[(size_t) i] = (double) f[(size_t) i] * 1.25 + 1e-9;

            std::vector<float> asFloat ((size_t) n + 1, 7.0f);
            double squares = k.toFloat (x.data(), asFloat.data(), n, 0.5);
            double expected = 0.0;
            for (int i = 0; i < n; ++i)
            {
                EXPECT_EQ (asFloat[(size_t) i], (float) (x[(size_t) i] * 0.5));
                expected += x[(size_t) i] * x[(size_t) i];
            }
            EXPECT_EQ (asFloat[(size_t) n], 7.0f) << "wrote past the end";
            EXPECT_NEAR (squares, expected, 1e-13 * (1.0 + expected));
            EXPECT_NEAR (k.sumOfSquares (x.data(), n), expected, 1e-13 * (1.0 + expected));

            std::vector<double> back ((size_t) n);
            squares = k.fromFloat (f.data(), back.data(), n, 2.0);
            expected = 0.0;
            for (int i = 0; i < n; ++i)
            {
                EXPECT_EQ (back[(size_t) i], (double) f[(size_t) i] * 2.0);
                expected += back[(size_t) i] * back[(size_t) i];
            }
            EXPECT_NEAR (squares, expected, 1e-13 * (1.0 + expected));

            auto sum = x;
            k.addFromFloat (f.data(), sum.data(), n, 3.0);
            auto ramped = x;
            k.multiplyByRamp (ramped.data(), n, 0.5, 0.01);
            double largest = 0.0;
            for (int i = 0; i < n; ++i)
            {
                EXPECT_NEAR (sum[(size_t) i], x[(size_t) i] + 3.0 * (double) f[(size_t) i], 1e-15 * 8.0);
                EXPECT_NEAR (ramped[(size_t) i], x[(size_t) i] * (0.5 + 0.01 * i), 1e-15 * 8.0);
                largest = juce::jmax (largest, std::abs (x[(size_t) i]));
            }
            EXPECT_EQ (k.largestMagnitude (x.data(), n), largest);

            std::vector<double> frames ((size_t) n * 2), l ((size_t) n), r ((size_t) n);
            k.interleave (x.data(), back.data(), frames.data(), n);
            k.deinterleave (frames.data(), l.data(), r.data(), n);
            EXPECT_TRUE (l == x && r == back);
            k.interleave (x.data(), nullptr, frames.data(), n);
            for (int i = 0; i < n; ++i)
                EXPECT_EQ (frames[(size_t) (2 * i + 1)], 0.0);
        }
    }
}
