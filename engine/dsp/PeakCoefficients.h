#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cmath>

// Normalised second-order coefficients b0, b1, b2, a1, a2 (a0 = 1).
using BiquadCoefficients = std::array<double, 5>;

inline constexpr BiquadCoefficients identityBiquad { 1.0, 0.0, 0.0, 0.0, 0.0 };

// The standard peaking filter (frequency floored at 2 Hz, A = sqrt (gain),
// alpha = sin (w) / 2Q), normalised by dividing by a0. Computed into plain numbers:
// safe on the audio thread. Dividing (rather than multiplying by 1 / a0) keeps a
// unity-gain filter an exact identity: b0 is exactly 1 and b1, b2 equal a1, a2.
inline BiquadCoefficients makePeakCoefficients (double sampleRate, double frequency, double q,
                                                double gainFactor) noexcept
{
    const double A = juce::jmax (0.0, std::sqrt (gainFactor));
    const double omega = juce::MathConstants<double>::twoPi * juce::jmax (frequency, 2.0) / sampleRate;
    const double alpha = std::sin (omega) / (q * 2.0);
    const double c2 = -2.0 * std::cos (omega);
    const double alphaTimesA = alpha * A;
    const double alphaOverA = alpha / A;
    const double a0 = 1.0 + alphaOverA;

    return { (1.0 + alphaTimesA) / a0, c2 / a0, (1.0 - alphaTimesA) / a0, c2 / a0, (1.0 - alphaOverA) / a0 };
}
