#pragma once

#include <juce_core/juce_core.h>

// Tells every open preset browser that a preset file or a folder of presets
// was moved on disk (by a drop in the tree), so favourites and the current
// preset can follow it. Message thread only.
class PresetMoveListener
{
public:
    virtual ~PresetMoveListener() = default;
    virtual void presetMoved (const juce::File& from, const juce::File& to) = 0;
};

void addPresetMoveListener (PresetMoveListener* listener);
void removePresetMoveListener (PresetMoveListener* listener);
void notifyPresetMoved (const juce::File& from, const juce::File& to);
