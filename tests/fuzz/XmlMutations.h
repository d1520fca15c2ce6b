#pragma once

// Damage to the XML model of a real state (or of a real favourites settings
// file): elements and attributes inserted, removed, doubled and moved; the
// parameters' ids on elements of every name at every depth; values that are no
// finite number in range; the same attribute twice; foreign roots; thousands of
// attributes.

#include "FuzzCase.h"
#include "XmlNode.h"

#include <string>
#include <vector>

namespace tarvolo::fuzz
{
struct Vocabulary
{
    std::vector<std::string> parameterIds; // of the real processor
    std::vector<std::string> settingsKeys;
    std::string outside; // a folder outside the presets root
};

// One change; returns its name. Marks the case when a parameter's id now
// travels with a value that is no finite number.
std::string mutateStateModel (XmlNode& root, juce::Random& r, const Vocabulary& words, FuzzCase& c);
std::string mutateFavouritesModel (XmlNode& root, juce::Random& r, const Vocabulary& words);

// A value text that a careless reader takes for a number, or for a good one.
std::string nastyValue (juce::Random& r);
// True for a text that is no finite single-precision number (nan, inf, 1e39...).
bool isNonFiniteText (const std::string& text);
// A preset path that leads out of the presets root, or is otherwise hostile.
std::string nastyPath (juce::Random& r, const Vocabulary& words);
} // namespace tarvolo::fuzz
