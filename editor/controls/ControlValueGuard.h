#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

// What a parameter control shows: a value in the parameter's own units that is
// a finite number inside its range. A value a control cannot show (not a number,
// or infinite) gives the parameter's default; one outside the range is clamped.
// A slider fed a NaN would otherwise never settle: NaN differs from itself, so
// the slider and its value object keep telling each other of a change.
namespace ControlValueGuard
{
inline double showable (const juce::RangedAudioParameter& parameter, double plain)
{
    const auto& range = parameter.getNormalisableRange();
    if (! std::isfinite (plain))
        plain = (double) parameter.convertFrom0to1 (parameter.getDefaultValue());
    return juce::jlimit ((double) range.start, (double) range.end, plain);
}
} // namespace ControlValueGuard
