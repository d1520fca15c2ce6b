#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

// An on/off host parameter that holds exactly 0 or 1: any value a host sends is
// taken as on from 0.5 up. (juce::AudioParameterBool keeps the fractional value it
// is sent, so a host reads back 0.26 while the state stores 0, and a restore of
// that 0 leaves the 0.26 in place.) Identifier, name, texts and steps are those of
// a juce::AudioParameterBool.
//
// Threads: setValue runs on whatever thread the host uses (the audio thread
// included) and only stores. A host that sent a fractional value learns the one
// the switch holds from the VST3 wrapper, which keeps the held value in its edit
// controller and has the host read it back at once (cmake/patches/), without an
// edit of the plug-in's own.
class SwitchParameter final : public juce::RangedAudioParameter
{
public:
    using ToText = std::function<juce::String (bool on, int maximumLength)>;
    using FromText = std::function<bool (const juce::String& text)>;

    SwitchParameter (const juce::ParameterID& id, const juce::String& name, bool defaultOn, ToText toText,
                     FromText fromText);

    bool get() const noexcept { return value.load (std::memory_order_relaxed) >= 0.5f; }

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }
    float getValue() const override { return value.load (std::memory_order_relaxed); }
    void setValue (float newValue) override;
    float getDefaultValue() const override { return defaultValue; }
    int getNumSteps() const override { return 2; }
    bool isDiscrete() const override { return true; }
    bool isBoolean() const override { return true; }
    juce::String getText (float normalised, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;

    static float snap (float v) noexcept { return v >= 0.5f ? 1.0f : 0.0f; }

private:
    const juce::NormalisableRange<float> range { 0.0f, 1.0f, 1.0f };
    std::atomic<float> value;
    const float defaultValue;
    const ToText toText;
    const FromText fromText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchParameter)
};
