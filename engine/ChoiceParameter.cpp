/*
 * Stores the chosen index as a whole-number float in one atomic and converts it to the host's 0..1
 * scale on reading. Incoming numbers pass the guard, then the range, which rounds them to an
 * index. getText takes the same route without storing, so it shows the choice setValue would
 * select.
 */
#include "engine/ChoiceParameter.h"

#include "engine/ParameterValueGuard.h"

namespace
{
// The framework's choice range: 0 to the last index, whole numbers only.
juce::NormalisableRange<float> indexRange (int numChoices)
{
    // With four choices end is 3: 0.4 becomes 1.2, snaps to 1 and reads back as 1/3. The second
    // function divides by end, so the list needs at least two entries.
    juce::NormalisableRange<float> r { 0.0f, (float) numChoices - 1.0f,
                                       [] (float, float end, float v) { return juce::jlimit (0.0f, end, v * end); },
                                       [] (float, float end, float v) { return juce::jlimit (0.0f, 1.0f, v / end); },
                                       [] (float start, float end, float v)
                                       { return (float) juce::roundToInt (juce::jlimit (start, end, v)); } };
    r.interval = 1.0f;
    return r;
}
} // namespace

// The class must declare range before defaultValue: convertTo0to1 reads it through
// getNormalisableRange during construction.
ChoiceParameter::ChoiceParameter (const juce::ParameterID& id, const juce::String& name, const juce::StringArray& c,
                                  int defaultIndex, const juce::AudioParameterChoiceAttributes& attributes)
    : juce::RangedAudioParameter (id, name, attributes.getAudioProcessorParameterWithIDAttributes()),
      choices (c),
      range (indexRange (c.size())),
      value ((float) defaultIndex),
      defaultValue (convertTo0to1 ((float) defaultIndex)),
      toText (attributes.getStringFromValueFunction()),
      fromText (attributes.getValueFromStringFunction())
{
    jassert (choices.size() > 1);
    if (toText == nullptr)
        toText = [this] (int index, int) { return choices[index]; };
    if (fromText == nullptr)
        fromText = [this] (const juce::String& text) { return choices.indexOf (text); };
}

float ChoiceParameter::getValue() const
{
    return convertTo0to1 (value.load (std::memory_order_relaxed));
}

void ChoiceParameter::setValue (float newValue)
{
    value.store (convertFrom0to1 (ParameterValueGuard::normalised (newValue, defaultValue)), std::memory_order_relaxed);
}

juce::String ChoiceParameter::getText (float normalised, int maximumLength) const
{
    return toText ((int) convertFrom0to1 (ParameterValueGuard::normalised (normalised, defaultValue)), maximumLength);
}

float ChoiceParameter::getValueForText (const juce::String& text) const
{
    // For text not in the list the built-in lookup gives -1, which the range snaps to 0, the first
    // choice.
    return ParameterValueGuard::normalised (convertTo0to1 ((float) fromText (text)), defaultValue);
}
