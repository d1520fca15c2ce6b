#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

// A host parameter choosing one of a list of texts that only ever holds a legal
// index: what a host sends is passed through ParameterValueGuard first (a value
// that is not a number becomes the default, one outside 0..1 is clamped). In
// every other respect (identifier, name, choices, steps, default, texts) it is a
// juce::AudioParameterChoice, whose setValue cannot be guarded from outside.
//
// Threads: setValue runs on whatever thread the host uses, the audio thread
// included, and only stores an atomic.
class ChoiceParameter final : public juce::RangedAudioParameter
{
public:
    ChoiceParameter (const juce::ParameterID& id, const juce::String& name, const juce::StringArray& choices,
                     int defaultIndex, const juce::AudioParameterChoiceAttributes& attributes = {});

    int getIndex() const noexcept { return juce::roundToInt (value.load (std::memory_order_relaxed)); }

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }
    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override { return defaultValue; }
    int getNumSteps() const override { return choices.size(); }
    bool isDiscrete() const override { return true; }
    juce::String getText (float normalised, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;

    const juce::StringArray choices;

private:
    const juce::NormalisableRange<float> range;
    std::atomic<float> value;
    const float defaultValue;
    std::function<juce::String (int, int)> toText;
    std::function<int (const juce::String&)> fromText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChoiceParameter)
};
