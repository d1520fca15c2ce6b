#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// The parameter children of a state tree. The framework's value-tree state sets
// a parameter from ANY direct child of the tree whose "id" property names it,
// whatever the child's type, and the last such child wins; it takes the "value"
// text as it finds it. These helpers leave one PARAM child per parameter and no
// other child carrying a parameter identifier, so there is exactly one value per
// parameter and it is one the parameter can hold. Settings entries with other
// keys stay as they are. Any thread; the caller owns the tree.
namespace StateBlock
{
// Before a restore: each parameter's PARAM child carries the value the framework
// would have read, parsed strictly. No value, or one that is not a finite
// number, gives the parameter's default; a number outside the range is clamped
// and snapped to a legal value (a step, a choice index, 0 or 1 for a switch).
void cleanParameterValues (juce::ValueTree& state, const juce::AudioProcessor& processor);

// Before a save: each parameter's PARAM child carries the value the parameter
// holds, so a saved state, read back, gives exactly what plays.
void writeHeldParameterValues (juce::ValueTree& state, const juce::AudioProcessor& processor);

// A property value read as a number: a whole decimal text (blanks around it
// allowed, nothing else: no "nan", "inf", hexadecimal or trailing letters) or a
// numeric value; empty when it is none of these or not finite as a float.
std::optional<float> parseStrictly (const juce::var& value);
} // namespace StateBlock
