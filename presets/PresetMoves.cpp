/*
 * Passes word of a moved preset to the registered listeners through one list shared by the whole
 * program. The list does not own them, so a listener must be removed before it is destroyed.
 */
#include "presets/PresetMoves.h"

namespace
{
juce::ListenerList<PresetMoveListener>& moveListeners()
{
    static juce::ListenerList<PresetMoveListener> listeners;
    return listeners;
}
} // namespace

void addPresetMoveListener (PresetMoveListener* listener)
{
    moveListeners().add (listener);
}

void removePresetMoveListener (PresetMoveListener* listener)
{
    moveListeners().remove (listener);
}

void notifyPresetMoved (const juce::File& from, const juce::File& to)
{
    moveListeners().call ([&] (PresetMoveListener& l) { l.presetMoved (from, to); });
}
