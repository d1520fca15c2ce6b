#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace StateBlock
{
// A PARAM value that is not a finite number (nan, inf, or a number too large for
// a float) would reach the filters unchecked: replace it by the parameter's default.
void replaceNonFiniteParameterValues (juce::ValueTree& state, juce::AudioProcessor& processor);
} // namespace StateBlock
