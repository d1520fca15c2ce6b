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
// included) and only stores; when it had to snap a value it marks the switch, and
// a SwitchAnnouncer on the message thread tells the listeners (the host among
// them) the value the switch really has.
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

    // True once after a value had to be snapped.
    bool takeSnappedMark() noexcept { return snappedMark.exchange (false); }

private:
    const juce::NormalisableRange<float> range { 0.0f, 1.0f, 1.0f };
    std::atomic<float> value;
    std::atomic<bool> snappedMark { false };
    const float defaultValue;
    const ToText toText;
    const FromText fromText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchParameter)
};

// Message thread: every 50 ms, announces the real value of each switch of the
// processor that had to snap what it was sent, so a host that wrote 0.26 reads 0
// back. Built after the processor's parameters, destroyed before them.
class SwitchAnnouncer : private juce::Timer
{
public:
    explicit SwitchAnnouncer (juce::AudioProcessor& processor);
    ~SwitchAnnouncer() override;

    static constexpr int intervalMs = 50;

private:
    void timerCallback() override;

    juce::Array<SwitchParameter*> switches;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchAnnouncer)
};
