#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

// A continuous host parameter that only ever holds a finite value inside its
// range: what a host sends is passed through ParameterValueGuard first (a value
// that is not a number becomes the default, one outside 0..1 is clamped). In
// every other respect (identifier, name, range, steps, default, label, category,
// texts) it is a juce::AudioParameterFloat, whose setValue cannot be guarded
// from outside.
//
// Threads: setValue runs on whatever thread the host uses, the audio thread
// included, and only stores an atomic.
class FloatParameter final : public juce::RangedAudioParameter
{
public:
    FloatParameter (const juce::ParameterID& id, const juce::String& name, juce::NormalisableRange<float> range,
                    float defaultValue, const juce::AudioParameterFloatAttributes& attributes = {});

    // The value in the parameter's own units.
    float get() const noexcept { return value.load (std::memory_order_relaxed); }

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }
    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    // As the framework's float parameter: the default step count whatever the interval.
    int getNumSteps() const override { return juce::AudioProcessorParameter::getNumSteps(); }
    juce::String getText (float normalised, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;

private:
    const juce::NormalisableRange<float> range;
    std::atomic<float> value;
    const float plainDefault;
    std::function<juce::String (float, int)> toText;
    std::function<float (const juce::String&)> fromText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FloatParameter)
};
