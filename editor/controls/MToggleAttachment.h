#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Binds a toggle button to a switch parameter both ways, as the framework's
// button attachment does (on from 0.5 up), except that a value that is not a
// finite number shows the parameter's default instead of off. Message thread;
// parameter changes from other threads arrive through the framework's queued
// update.
class MToggleAttachment : private juce::Button::Listener
{
public:
    MToggleAttachment (juce::RangedAudioParameter& parameter, juce::Button& button,
                       juce::UndoManager* undoManager = nullptr);
    MToggleAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                       juce::Button& button);
    ~MToggleAttachment() override;

    void sendInitialUpdate();

private:
    void setValue (float newValue);
    void buttonClicked (juce::Button*) override;

    juce::Button& button;
    juce::RangedAudioParameter& parameter;
    juce::ParameterAttachment attachment;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MToggleAttachment)
};
