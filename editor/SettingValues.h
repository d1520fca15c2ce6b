#pragma once

#include <juce_core/juce_core.h>

class PluginProcessor;

// The editor's readers of settings entries. An entry comes from whatever state
// a host or a preset file brought, so its value may be any text: only a finite
// number inside the range the reader can use counts; anything else (a missing
// entry, text, "nan", "1e30") reads as the reader's fallback, the value a
// missing entry has always meant. Message thread.
namespace SettingValues
{
double number (const PluginProcessor& processor, const juce::String& key, double lowest, double highest,
               double fallback);

// The same, truncated towards zero as the entries' integer readers always did.
int wholeNumber (const PluginProcessor& processor, const juce::String& key, int lowest, int highest, int fallback);
} // namespace SettingValues
