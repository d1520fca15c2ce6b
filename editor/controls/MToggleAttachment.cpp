/*
 * Keeps a button's on/off state and a parameter in step, with ignoreCallbacks stopping a parameter
 * change from returning as a click.
 */
#include "editor/controls/MToggleAttachment.h"

#include "editor/controls/ControlValueGuard.h"

MToggleAttachment::MToggleAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                                      juce::Button& b)
    : MToggleAttachment (*state.getParameter (parameterId), b, state.undoManager)
{
}

MToggleAttachment::MToggleAttachment (juce::RangedAudioParameter& param, juce::Button& b, juce::UndoManager* um)
    : button (b),
      parameter (param),
      attachment (
          param, [this] (float f) { setValue (f); }, um)
{
    // The button takes the parameter's state before it is listened to, so binding never writes to
    // the parameter.
    sendInitialUpdate();
    button.addListener (this);
}

MToggleAttachment::~MToggleAttachment()
{
    button.removeListener (this);
}

void MToggleAttachment::sendInitialUpdate()
{
    attachment.sendInitialUpdate();
}

void MToggleAttachment::setValue (float newValue)
{
    const juce::ScopedValueSetter<bool> ignore (ignoreCallbacks, true);
    // Synchronous, so that buttonClicked runs while the flag is still set.
    button.setToggleState (ControlValueGuard::showable (parameter, newValue) >= 0.5, juce::sendNotificationSync);
}

void MToggleAttachment::buttonClicked (juce::Button*)
{
    if (ignoreCallbacks)
        return;
    // A click has no drag around it, so it is sent as a whole gesture.
    attachment.setValueAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
}
