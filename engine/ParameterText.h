#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Value-to-text and text-to-value functions of the host parameters. Values are in
// the parameter's own units; the maximum length the host passes is ignored.
namespace ParameterText
{
using ToText = std::function<juce::String (float value, int maximumLength)>;
using FromText = std::function<float (const juce::String& text)>;

juce::String empty (float value);
juce::String onOff (float value);
// Up to six significant digits, no trailing zeros, exponent form for extreme
// magnitudes: the standard stream's default notation.
juce::String general (float value);
juce::String fixed (float value, int decimals);
juce::String fixedNearZeroAsZero (float value, int decimals);

// The number at the start of the text after leading blanks; 0 when there is none
// or when it is not finite.
float number (const juce::String& text);

// A switch: the display texts "ON" and "OFF" (any case), otherwise a non-zero number.
bool switchState (const juce::String& text);

ToText withUnit (std::function<juce::String (float)> format, const juce::String& unit);
} // namespace ParameterText
