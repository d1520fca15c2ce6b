#pragma once

// What must hold after any input, however damaged: every parameter finite and
// inside its range, the audio finite, and the state that would be saved reading
// back to exactly what plays.

#include <juce_core/juce_core.h>

#include <functional>
#include <map>

class PluginProcessor;

namespace tarvolo::fuzz
{
// An empty text when every parameter is finite and in range: its normalised
// value (getValue) in [0, 1], that value in the parameter's own units
// (convertFrom0to1) and the value-tree state's raw value inside its range.
juce::String parameterFault (PluginProcessor& p);

// An empty text when a block of audio comes out finite.
juce::String renderFault (PluginProcessor& p);

// An empty text when the saved state (getStateInformation) holds, for every
// parameter, a PARAM entry (the first one carrying its id) whose value is a
// plain number equal to the parameter's value, and, given a second processor,
// when that processor restoring the saved state plays the same values (which
// also catches an element of another name carrying a parameter's id that a
// reader takes for the parameter).
juce::String savedStateFault (PluginProcessor& p, PluginProcessor* mirror);

// A decimal number as the framework writes one: sign, digits, fraction, exponent.
bool isPlainNumber (const juce::String& text);

// Files and folders below a folder with their size and time, leaving out what
// the predicate names.
using Snapshot = std::map<juce::String, juce::String>;
Snapshot snapshotOf (const juce::File& home, const std::function<bool (const juce::File&)>& leaveOut);
juce::StringArray differences (const Snapshot& before, const Snapshot& after);
} // namespace tarvolo::fuzz
