#include "engine/IOMeterProcessor.h"

#include "engine/dsp/FiniteGuard.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;
}

IOMeterProcessor::IOMeterProcessor()
{
    // Default construction may leave an atomic without a value, so each one is stored here. With
    // the flags at 0, a take before the first measurement returns -90.
    for (int s = 0; s < numSlots; ++s)
    {
        rmsLevel[(size_t) s].store (floorLevel, relaxed);
        lastRms[(size_t) s].store (-90.0, relaxed);
        rmsFresh[(size_t) s].store (0, relaxed);
        peakLevel[(size_t) s].store (floorLevel, relaxed);
        lastPeak[(size_t) s].store (-90.0, relaxed);
        peakFresh[(size_t) s].store (0, relaxed);
    }
}

int IOMeterProcessor::historyLengthForBlockSize (int maximumBlockSize) noexcept
{
    if (maximumBlockSize <= 0)
        return 8;

    // The fifth root lets the length shrink slowly as blocks grow: 64 samples give 2 * 16^0.2 =
    // 3.48, cut to 3.
    const int length = (int) (2.0 * std::pow (1024.0 / (double) maximumBlockSize, 0.2));
    return length < 1 ? maxHistoryLength : juce::jmin (length, maxHistoryLength);
}

void IOMeterProcessor::prepare (int maximumBlockSize) noexcept
{
    kernelSet = &kernels::kernelsFor (kernels::bestKernelPath());
    historyLength = historyLengthForBlockSize (maximumBlockSize);
    for (auto& history : rmsHistory)
        history.fill (0.0f);
}

// Takes a linear amplitude: 0.5 gives about -6.02 dB, and 1e-6 would give -120 but is lifted to
// -100.
double IOMeterProcessor::toDecibels (double x) noexcept
{
    // NaN reads as silence; an infinite level as the largest finite one, so a
    // meter value is always a number.
    if (! (x > 0.0))
        return silenceLevel;
    return juce::jmax (silenceLevel, 20.0 * std::log10 (juce::jmin (x, std::numeric_limits<double>::max())));
}

float IOMeterProcessor::toDecibelsAsFloat (double x) noexcept
{
    // Silence, non-numbers and levels far outside the meter's range take the
    // exact path (the first of them at the cost of one comparison).
    if (! (x > 1.0e-6 && x < 1.0e300))
        return (float) toDecibels (x);

    // x = m 2^e with m in [sqrt(1/2), sqrt(2)); ln m = 2 atanh (s), s = (m - 1) / (m + 1),
    // |s| < 0.172, summed to s^13: the series' remainder is below 5e-13, and the
    // rounding of the few operations below 1e-11 dB for any level in range.
    std::uint64_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    int exponent = (int) ((bits >> 52) & 0x7ff) - 1023;
    bits = (bits & 0x000fffffffffffffull) | 0x3ff0000000000000ull;
    double m;
    std::memcpy (&m, &bits, sizeof (m));
    if (m > 1.4142135623730951)
    {
        m *= 0.5;
        ++exponent;
    }
    const double s = (m - 1.0) / (m + 1.0);
    const double s2 = s * s;
    const double series = 1.0 +
        s2 *
            (1.0 / 3.0 +
             s2 * (1.0 / 5.0 + s2 * (1.0 / 7.0 + s2 * (1.0 / 9.0 + s2 * (1.0 / 11.0 + s2 * (1.0 / 13.0))))));
    constexpr double decibelsPerNeper = 8.6858896380650365530;  // 20 / ln 10
    constexpr double decibelsPerOctave = 6.0205999132796239042; // 20 log10 2
    const double approx = (2.0 * decibelsPerNeper) * s * series + decibelsPerOctave * (double) exponent;

    // Both the true level and the library's lie within the margin of approx: when
    // every number there rounds to one float, that float is the exact path's.
    constexpr double margin = 1.0e-9;
    if (approx + margin < silenceLevel)
        return (float) silenceLevel;
    const float below = (float) (approx - margin);
    if (approx - margin > silenceLevel && below == (float) (approx + margin))
        return below;
    return (float) toDecibels (x);
}

void IOMeterProcessor::recoverIfNotFinite() noexcept
{
    // NaN compares false with everything, so a held NaN would block later maxima, and one in the
    // history would spoil each mean until shifted out.
    for (int s = 0; s < numSlots; ++s)
    {
        for (auto& v : rmsHistory[(size_t) s])
            if (! finiteguard::isFinite (v))
                v = (float) silenceLevel;
        for (auto* held :
             { &rmsLevel[(size_t) s], &lastRms[(size_t) s], &peakLevel[(size_t) s], &lastPeak[(size_t) s] })
            if (! finiteguard::isFinite (held->load (relaxed)))
                held->store (floorLevel, relaxed);
    }
}

void IOMeterProcessor::measureRms (const juce::AudioBuffer<double>& block, int row, Slot slot) noexcept
{
    const int numSamples = block.getNumSamples();
    const int channel = block.getNumChannels() < 2 ? 0 : row;

    double x = 0.0;
    if (! block.hasBeenCleared() && block.getNumChannels() > 0 && numSamples > 0)
    {
        x = std::sqrt (kernelSet->sumOfSquares (block.getReadPointer (channel), numSamples) / numSamples);
    }

    auto& history = rmsHistory[(size_t) slot];
    for (int i = 0; i < historyLength - 1; ++i)
        history[(size_t) i] = history[(size_t) i + 1];
    history[(size_t) historyLength - 1] = toDecibelsAsFloat (x);

    float sum = 0.0f;
    for (int i = 0; i < historyLength; ++i)
        sum += history[(size_t) i];
    const float mean = sum / (float) historyLength;

    // The held value sits 3 dB above the mean, so a full-scale sine reads 0 dB as on
    // meters calibrated to sine peaks (a full-scale square then reads +3 dB).
    if (rmsLevel[(size_t) slot].load (relaxed) < (double) mean)
        rmsLevel[(size_t) slot].store ((double) mean + 3.0, relaxed);

    rmsFresh[(size_t) slot].store (1, relaxed);
}

void IOMeterProcessor::measurePeak (const juce::AudioBuffer<double>& block, int row, Slot slot) noexcept
{
    const auto s = (size_t) slot;
    const double held = peakLevel[s].load (relaxed);
    double v = floorLevel;
    if (row < block.getNumChannels())
    {
        if (block.hasBeenCleared())
            v = silenceLevel;
        else
        {
            const double x = kernelSet->largestMagnitude (block.getReadPointer (row), block.getNumSamples());
            // A peak clearly below the held level cannot raise it: the logarithm is
            // only taken for one that may. The held level in linear terms is
            // worked out again whenever the reader has reset it.
            if (! (held == peakHeldDb[s]))
            {
                peakHeldDb[s] = held;
                peakHeldLinear[s] = std::pow (10.0, held / 20.0) * (1.0 - 1.0e-9);
            }
            if (! (x < peakHeldLinear[s]))
                v = toDecibels (x);
            else
                v = held; // not above it: the held value stays as it is
        }
    }

    if (held < v)
        peakLevel[s].store (v, relaxed);

    peakFresh[(size_t) slot].store (1, relaxed);
}

void IOMeterProcessor::measure (const juce::AudioBuffer<double>& block, Slot firstSlot) noexcept
{
    const auto left = firstSlot;
    // Relies on each right slot directly following its left one in the enum.
    const auto right = (Slot) (firstSlot + 1);

    measureRms (block, 0, left);
    measureRms (block, 1, right);
    measurePeak (block, 0, left);
    measurePeak (block, 1, right);
}

float IOMeterProcessor::take (std::atomic<double>& held, std::atomic<double>& last, std::atomic<std::uint8_t>& fresh,
                              float floor) noexcept
{
    // The value must be read before the hold is reset. After a take of -12, a second take with no
    // block in between returns -12 again from last.
    if (fresh.load (relaxed) != 0)
    {
        const double value = held.load (relaxed);
        last.store (value, relaxed);
        held.store (floor, relaxed);
        fresh.store (0, relaxed);
        return (float) value;
    }

    return (float) last.load (relaxed);
}

float IOMeterProcessor::takeRms (Slot slot) noexcept
{
    return take (rmsLevel[(size_t) slot], lastRms[(size_t) slot], rmsFresh[(size_t) slot], floorLevel);
}

float IOMeterProcessor::takePeak (Slot slot) noexcept
{
    return take (peakLevel[(size_t) slot], lastPeak[(size_t) slot], peakFresh[(size_t) slot], floorLevel);
}
