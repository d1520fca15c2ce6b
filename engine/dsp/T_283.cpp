/*
 * Blends each sample with a shaped copy of itself, the amount serving both as the drive into the
 * curve and as the wet share. A new amount travels through an atomic value and a pending flag; the
 * next processing call turns it into the bypass state and the ramp targets of both channels. Sine
 * mode works sample by sample and carries a DC estimate per channel, while cubic blocks go through
 * the float kernels in chunks. prepare leaves the ramps at 0, so an amount has to be set after it.
 */
#include "engine/dsp/T_283.h"

#include "engine/dsp/FiniteGuard.h"
#include "shared/BandTables.h"

#include <cmath>

namespace
{
constexpr float bypassThreshold = 1e-4f;
constexpr double rampSeconds = 0.05;
} // namespace

std::unique_ptr<T_283> makeSaturator (stk::SampleRateContext& context)
{
    return std::make_unique<T_283> (context);
}

T_283::T_283 (stk::SampleRateContext& context) noexcept
    : sampleRateContext (context),
      dcRemovers { OnePoleLP (context), OnePoleLP (context) },
      kernelSet (&kernels::kernelsFor (kernels::KernelPath::baseline))
{
    // Starting the DC estimate at the curve's resting output means silence in
    // gives silence out from the first sample, without a settling step.
    dcRest = (double) sineShapeAtZero();
    for (auto& dc : dcRemovers)
        dc.y = dcRest;
    for (auto& r : ramps)
        r.setCurrentAndTargetValue (0.0);
}

void T_283::setAmount (float x) noexcept
{
    // NaN fails the comparison and is stored as 0, as is 0.00005, while 3 is stored as 1. The
    // exact 0 matters: isBypassed and the active flag test for it.
    amount.store (x > bypassThreshold ? juce::jmin (1.0f, x) : 0.0f, std::memory_order_relaxed);
    // Raised after the amount is stored, with release order, so a thread that sees the flag also
    // sees that amount.
    amountPending.store (true, std::memory_order_release);
}

void T_283::applyPendingAmount() noexcept
{
    // The flag is cleared before the amount is read, so an amount published in between raises it
    // again and is picked up by the next call.
    if (! amountPending.load (std::memory_order_acquire) || ! amountPending.exchange (false))
        return;

    const float a = amount.load (std::memory_order_relaxed);
    // An amount of 0 bypasses at once, without a glide: the ramps take the target 0 but stand
    // still while inactive. A later amount above 0 glides from wherever they stopped.
    active = a > 0.0f;
    for (auto& r : ramps)
    {
        if (jumpToNextAmount)
            r.setCurrentAndTargetValue ((double) a);
        else
            r.setTargetValue ((double) a);
    }
    jumpToNextAmount = false;
}

void T_283::setMode (int newMode) noexcept
{
    mode = newMode;
}

void T_283::setCutoff (float hz) noexcept
{
    cutoff = hz;
    for (auto& dc : dcRemovers)
        dc.setCutoff ((double) hz);

    // y := (1 - a) e + a y with e = y = the rest value, rounded once (FMA) or twice.
    const double a = dcRemovers[0].a;
    const double twice = (1.0 - a) * dcRest + a * dcRest;
    dcRestIsFixedPoint = twice == dcRest && std::fma (a, dcRest, (1.0 - a) * dcRest) == dcRest;
}

bool T_283::isSilentOnSilence() const noexcept
{
    if (! active || mode != sine)
        return true;
    // Exact comparison is needed here: any other estimate would leave a difference from the
    // curve's resting output, and silence would come out as a decaying offset.
    return dcRestIsFixedPoint && dcRemovers[0].y == dcRest && dcRemovers[1].y == dcRest;
}

void T_283::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    sampleRate = (int) spec.sampleRate;
    kernelSet = &kernels::kernelsFor (kernels::bestKernelPath());
    // The coefficient depends on the rate, so the stored cutoff is applied again. It uses the
    // context's rate, not the one in spec, so the context must be up to date by now.
    setCutoff (cutoff);
    // At 48 kHz the glide takes 2400 steps.
    const int steps = (int) std::floor (rampSeconds * (double) sampleRate);
    for (auto& r : ramps)
    {
        r.setCurrentAndTargetValue (0.0);
        r.reset (steps);
    }
}

bool T_283::recoverIfNotFinite() noexcept
{
    if (finiteguard::allFinite (dcRemovers[0].y, dcRemovers[1].y, ramps[0].getCurrentValue(),
                                ramps[1].getCurrentValue()))
        return false;

    for (auto& dc : dcRemovers)
        if (! finiteguard::isFinite (dc.y))
            dc.y = (double) sineShapeAtZero();
    // A broken ramp lands directly on the requested amount, with no glide.
    const double a = (double) amount.load (std::memory_order_relaxed);
    for (auto& r : ramps)
        if (! finiteguard::isFinite (r.getCurrentValue()))
            r.setCurrentAndTargetValue (a);
    return true;
}

float T_283::cubicShape (float v) noexcept
{
    // A branch-free clamp keeps the block loops over this curve vectorisable.
    return cubicPasses (juce::jlimit (-1.0f, 1.0f, v));
}

// Must repeat sineShape's arithmetic step by step for v = 0, about -0.259, because the resting DC
// estimate is later compared with it for exact equality.
float T_283::sineShapeAtZero() noexcept
{
    const float p = std::sin (0.0f);
    const float p2 = p * p, p4 = p2 * p2;
    const float q = std::sin (std::abs (p4 * p4) + p - 0.1f);
    const float q2 = q * q;
    const float r = std::sin (std::abs (q2 * q2) + q - 0.1f);
    return std::abs (r * r) + r - 0.1f;
}

float T_283::sineShape (float v, int channel) noexcept
{
    const float p = std::sin (v);
    const float p2 = p * p, p4 = p2 * p2;
    const float q = std::sin (std::abs (p4 * p4) + p - 0.1f);
    const float q2 = q * q;
    const float r = std::sin (std::abs (q2 * q2) + q - 0.1f);
    const float e = std::abs (r * r) + r - 0.1f;
    auto& dc = dcRemovers[(size_t) channel];
    // The estimate is updated first and the new value subtracted. Each call moves it on, so
    // sineShape must run once per sample, in order.
    const float removed = (float) ((double) e - dc.process ((double) e));
    return removed * gainPlus4dB;
}

void T_283::process (double& sample, int channel) noexcept
{
    if (channel != 0 && channel != 1)
        return;
    applyPendingAmount();
    if (! active)
        return;
    double* data = &sample;
    if (mode == sine)
        processChannel<sine> (data, 1, channel);
    else
        processChannel<cubic> (data, 1, channel);
}

// Each pass maps b to 1.5 b - 0.5 b^3, so 0.5 goes to 0.6875, 0.869 and 0.975, and 1 stays 1. The
// input must already lie within -1 to 1: 2 would fold over to -1.
float T_283::cubicPasses (float b) noexcept
{
    for (int pass = 0; pass < 3; ++pass)
    {
        const double bd = (double) b;
        b = (float) ((1.0 - bd * bd / 3.0) * (1.5 * bd));
    }
    return b * gainMinus4dB;
}

template <int shaperMode>
void T_283::processChannel (double* data, int numSamples, int channel) noexcept
{
    auto& ramp = ramps[(size_t) channel];
    for (int i = 0; i < numSamples; ++i)
    {
        const float d = (float) ramp.getNextValue();
        const double x = data[i];
        const float s = shaperMode == sine ? sineShape ((float) (d * x), channel) : cubicShape ((float) (d * x));
        data[i] = (double) (1.0f - d) * x + (double) s;
    }
}

bool T_283::beginBlock() noexcept
{
    applyPendingAmount();
    return active;
}

kernels::SaturatorAmounts T_283::takeGlidingAmounts (int channel, int n) noexcept
{
    auto& ramp = ramps[(size_t) (channel & 1)];
    auto& values = rampAmounts[(size_t) (channel & 1)];
    // Keeps the writes below, padding included, inside the channel's buffer of chunkSize + 8
    // values.
    n = juce::jmin (n, kernels::chunkSize);

    int i = 0;
    for (; i < n && ramp.isSmoothing(); ++i)
        values[(size_t) i] = (float) ramp.getNextValue();

    // The kernels get i gliding values and the target for the rest. The last group of 8 is filled
    // up with the target: i = 13 writes slots 13 to 15, i = 16 writes none.
    const float target = (float) ramp.getTargetValue();
    for (int j = i; j < ((i + 7) & ~7); ++j)
        values[(size_t) j] = target;
    return { values.data(), i, target };
}

void T_283::processBlock (double* const* channels, int numChannels, int numSamples) noexcept
{
    if (! beginBlock())
        return;

    for (int c = 0; c < juce::jmin (2, numChannels); ++c)
    {
        if (mode == sine)
        {
            processChannel<sine> (channels[c], numSamples, c);
            continue;
        }
        float chunk[kernels::chunkSize];
        for (int start = 0; start < numSamples; start += kernels::chunkSize)
        {
            const int n = juce::jmin (kernels::chunkSize, numSamples - start);
            // takeAmounts moves the ramp on, so it is called once per chunk, and its values must
            // be used before the channel's next call overwrites them.
            const kernels::CubicStep step { 1.0f, true, takeAmounts (c, n) };
            kernelSet->toFloat (channels[c] + start, chunk, n, 1.0);
            kernelSet->cubicSeries (chunk, n, &step, 1, gainMinus4dB);
            kernelSet->fromFloat (chunk, channels[c] + start, n, 1.0);
        }
    }
}

// Only the ramps move; the DC estimates stay, which matches processing silence as long as
// isSilentOnSilence holds.
void T_283::skip (int numChannels, int numSamples) noexcept
{
    applyPendingAmount();
    if (! active)
        return;
    for (int c = 0; c < juce::jmin (2, numChannels); ++c)
        ramps[(size_t) c].skip (numSamples);
}
