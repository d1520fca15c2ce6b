/*
 * Formats parameter values as display text and parses text back; parsing takes only the leading
 * number, so "3.5 dB" reads as 3.5.
 */
#include "engine/ParameterText.h"

#include <cmath>
#include <sstream>

namespace ParameterText
{
juce::String empty (float)
{
    return {};
}

juce::String onOff (float value)
{
    return value > 0.5f ? "ON" : "OFF";
}

juce::String general (float value)
{
    std::ostringstream out;
    // Keeps the decimal separator a dot whatever the global locale is.
    out.imbue (std::locale::classic());
    out << (double) value;
    return out.str();
}

juce::String fixed (float value, int decimals)
{
    return juce::String ((double) value, decimals, false);
}

juce::String fixedNearZeroAsZero (float value, int decimals)
{
    // A tiny negative such as -0.0000004 could otherwise show a minus sign, as in "-0.0".
    if (value > -0.000001f && value < 0.000001f)
        value = 0.0f;
    return fixed (value, decimals);
}

float number (const juce::String& text)
{
    const auto parsed = (float) text.trimStart().getDoubleValue();
    // Narrowing to float can overflow: "1e39" becomes infinity, so 0 is returned.
    return std::isfinite (parsed) ? parsed : 0.0f;
}

bool switchState (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.equalsIgnoreCase ("ON"))
        return true;
    if (trimmed.equalsIgnoreCase ("OFF"))
        return false;
    // Text without a number parses as 0, hence off.
    return number (text) != 0.0f;
}

ToText withUnit (std::function<juce::String (float)> format, const juce::String& unit)
{
    return [format = std::move (format), unit] (float value, int) { return format (value) + unit; };
}
} // namespace ParameterText
