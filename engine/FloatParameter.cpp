/*
 * Stores the value in the parameter's own units in one atomic and maps it to the host's 0..1 scale
 * through the range on reading. Host numbers are guarded before that conversion, typed text after
 * it. Both use the default, converted afresh from plainDefault, as the fallback.
 */
#include "engine/FloatParameter.h"

#include "engine/ParameterValueGuard.h"

FloatParameter::FloatParameter (const juce::ParameterID& id, const juce::String& name, juce::NormalisableRange<float> r,
                                float defaultValue, const juce::AudioParameterFloatAttributes& attributes)
    : juce::RangedAudioParameter (id, name, attributes.getAudioProcessorParameterWithIDAttributes()),
      range (std::move (r)),
      value (defaultValue),
      plainDefault (defaultValue),
      toText (attributes.getStringFromValueFunction()),
      fromText (attributes.getValueFromStringFunction())
{
    if (toText == nullptr)
        toText = [] (float v, int length)
        {
            // Seven decimals, then cut to length: 0.5 with length 4 gives "0.50". A length of 0 or
            // less means no limit.
            const juce::String text (v, 7);
            return length > 0 ? text.substring (0, length) : text;
        };
    if (fromText == nullptr)
        fromText = [] (const juce::String& text) { return text.getFloatValue(); };
}

float FloatParameter::getValue() const
{
    return convertTo0to1 (value.load (std::memory_order_relaxed));
}

void FloatParameter::setValue (float newValue)
{
    value.store (convertFrom0to1 (ParameterValueGuard::normalised (newValue, getDefaultValue())),
                 std::memory_order_relaxed);
}

float FloatParameter::getDefaultValue() const
{
    return convertTo0to1 (plainDefault);
}

juce::String FloatParameter::getText (float normalised, int maximumLength) const
{
    return toText (convertFrom0to1 (ParameterValueGuard::normalised (normalised, getDefaultValue())), maximumLength);
}

float FloatParameter::getValueForText (const juce::String& text) const
{
    // The conversion limits typed numbers to the range: with -24..24, "30" counts as 24 and gives
    // 1.0.
    return ParameterValueGuard::normalised (convertTo0to1 (fromText (text)), getDefaultValue());
}
