#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Binds a slider to a host parameter both ways, as the framework's slider
// attachment does (texts, double-click default, the parameter's range with its
// skew and steps), except that nothing the slider cannot show reaches it: a
// value that is not a finite number, from the parameter or from any caller of
// the slider's setValue, is taken as the parameter's default (ControlValueGuard).
// Message thread; parameter changes from other threads arrive through the
// framework's queued update.
class MSliderAttachment : private juce::Slider::Listener
{
public:
    MSliderAttachment (juce::RangedAudioParameter& parameter, juce::Slider& slider,
                       juce::UndoManager* undoManager = nullptr);
    MSliderAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                       juce::Slider& slider);
    ~MSliderAttachment() override;

    void sendInitialUpdate();

private:
    void setValue (float newValue);
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override { attachment.beginGesture(); }
    void sliderDragEnded (juce::Slider*) override { attachment.endGesture(); }

    juce::Slider& slider;
    juce::RangedAudioParameter& parameter;
    juce::ParameterAttachment attachment;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MSliderAttachment)
};
