#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// File-operation failures of the preset browser are reported in asynchronous
// warning alerts. The sink is replaceable so tests can read the texts instead
// of opening windows. Message thread only.
using PresetAlertSink = std::function<void (const juce::String& title, const juce::String& text)>;

// Installs a sink; an empty one restores the alert windows.
void setPresetAlertSink (PresetAlertSink sink);

void showPresetAlert (const juce::String& title, const juce::String& text);
