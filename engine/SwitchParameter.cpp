/*
 * Snaps host values to 0 or 1 in a relaxed atomic and converts to and from text through two
 * functions given at construction, either of which may be empty.
 */
#include "engine/SwitchParameter.h"

#include <cmath>

SwitchParameter::SwitchParameter (const juce::ParameterID& id, const juce::String& name, bool defaultOn,
                                  ToText toTextFunction, FromText fromTextFunction)
    : juce::RangedAudioParameter (id, name),
      value (defaultOn ? 1.0f : 0.0f),
      defaultValue (defaultOn ? 1.0f : 0.0f),
      toText (std::move (toTextFunction)),
      fromText (std::move (fromTextFunction))
{
}

void SwitchParameter::setValue (float newValue)
{
    // A value that is not a number (a host's NaN) leaves the switch at its default.
    value.store (std::isfinite (newValue) ? snap (newValue) : defaultValue, std::memory_order_relaxed);
}

juce::String SwitchParameter::getText (float normalised, int maximumLength) const
{
    // Same threshold as snap, so 0.26 gets the off text, matching what setValue would store.
    return toText != nullptr ? toText (normalised >= 0.5f, maximumLength) : juce::String();
}

float SwitchParameter::getValueForText (const juce::String& text) const
{
    // With an empty function every text gives 0, even when the default is on.
    return fromText != nullptr && fromText (text) ? 1.0f : 0.0f;
}
