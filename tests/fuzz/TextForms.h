#pragma once

// Damage in the forms of XML text: document type declarations with and without
// an internal subset, entity declarations (internal, external, parameter) and
// references, CDATA sections, comments, processing instructions, and nesting
// far deeper than any state, built in each of these forms (also disguised).

#include "FuzzCase.h"
#include "XmlMutations.h"

#include <string>

namespace tarvolo::fuzz
{
// One change to the text; returns its name. rootTag is the tag that a
// document type declaration names.
std::string damageForm (std::string& text, juce::Random& r, const Vocabulary& words, FuzzCase& c,
                        const std::string& rootTag);
} // namespace tarvolo::fuzz
