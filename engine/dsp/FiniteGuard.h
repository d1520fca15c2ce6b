#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <cstring>

// One NaN or infinity in a filter's memory stays there and turns everything after
// it into NaN. These checks keep such values out of the chain. They test the
// exponent bits, so they hold whatever floating-point options the compiler is
// given, and the block scan has no branch, so it vectorises (integer and, add, or:
// plain SSE2). Any thread; no allocation.
namespace finiteguard
{
namespace detail
{
constexpr std::uint64_t exponentMask = 0x7ff0000000000000ull;
constexpr std::uint64_t exponentStep = 0x0010000000000000ull;

// Bit 63 set exactly when the exponent is all ones (NaN or infinity): the
// masked exponent of a finite value plus one exponent step stays below 2^63.
inline std::uint64_t flag (double x) noexcept
{
    std::uint64_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return (bits & exponentMask) + exponentStep;
}
} // namespace detail

inline bool isFinite (double x) noexcept
{
    return (detail::flag (x) >> 63) == 0;
}

// True when every one of the values is finite.
template <typename... Values>
bool allFinite (Values... values) noexcept
{
    return ((detail::flag ((double) values) | ...) >> 63) == 0;
}

// One pass over n samples: true when any of them is NaN or infinite.
inline bool anyNonFinite (const double* samples, int n) noexcept
{
    std::uint64_t flags = 0;
    for (int i = 0; i < n; ++i)
        flags |= detail::flag (samples[i]);
    return (flags >> 63) != 0;
}

// Replaces every non-finite sample by 0. The common case (nothing to replace)
// costs the one scan. Returns whether anything was replaced.
inline bool zeroNonFinite (double* samples, int n) noexcept
{
    if (! anyNonFinite (samples, n))
        return false;
    for (int i = 0; i < n; ++i)
        if (! isFinite (samples[i]))
            samples[i] = 0.0;
    return true;
}

// Every channel of a block; a block marked clear holds only zeros and is skipped.
inline bool zeroNonFinite (juce::AudioBuffer<double>& block) noexcept
{
    if (block.hasBeenCleared())
        return false;

    bool replaced = false;
    for (int c = 0; c < block.getNumChannels(); ++c)
        if (anyNonFinite (block.getReadPointer (c), block.getNumSamples()))
            replaced = zeroNonFinite (block.getWritePointer (c), block.getNumSamples()) || replaced;
    return replaced;
}
} // namespace finiteguard
