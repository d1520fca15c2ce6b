#pragma once

#include <cmath>

// The one rule for every value that reaches a host parameter, whichever path
// brings it (host automation, typed text, a restored state): a normalised value
// is finite and between 0 and 1. Lock-free and allocation-free, so the audio
// thread may use it.
namespace ParameterValueGuard
{
// A value that is not a finite number becomes the default; one outside 0..1 is
// clamped; -0 becomes 0.
inline float normalised (float value, float normalisedDefault) noexcept
{
    if (! std::isfinite (value))
        value = normalisedDefault;
    if (! (value > 0.0f))
        return 0.0f;
    return value < 1.0f ? value : 1.0f;
}
} // namespace ParameterValueGuard
