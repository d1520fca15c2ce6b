#pragma once

#include "editor/controls/MComboBox.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Binds an MComboBox to a choice parameter both ways. The parameter callback and
// the box's change notification both arrive on the message thread.
class MComboBoxParameterAttachment : private MComboBox::Listener
{
public:
    MComboBoxParameterAttachment (juce::RangedAudioParameter& parameter, MComboBox& box,
                                  juce::UndoManager* undoManager);
    ~MComboBoxParameterAttachment() override;

    // Shows the parameter's current value in the box.
    void sendInitialUpdate();

private:
    void setValue (float newValue);
    void comboBoxChanged (MComboBox*) override;

    MComboBox& box;
    juce::RangedAudioParameter& parameter;
    juce::ParameterAttachment attachment;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MComboBoxParameterAttachment)
};

// Null when the state has no parameter with that identifier.
std::unique_ptr<MComboBoxParameterAttachment> makeComboBoxAttachment (juce::AudioProcessorValueTreeState& state,
                                                                      const juce::String& parameterId, MComboBox& box);
