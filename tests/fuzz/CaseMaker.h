#pragma once

// Makes input number i of a seed, alone: from a real state (or a real
// favourites settings file), one family of damage chosen by weight, now and then
// combined with others, each at its own level (model, text, bytes, frame).

#include "FuzzCase.h"
#include "XmlMutations.h"
#include "XmlNode.h"

#include <vector>

namespace tarvolo::fuzz
{
struct CaseMakerSetup
{
    juce::int64 seed = 1;
    std::vector<juce::MemoryBlock> states; // real state blocks
    std::string favouritesText;            // a real favourites settings file
    Vocabulary words;
    std::vector<Family> families; // the families allowed (all when empty)
    bool stateBlocks = true;      // the targets allowed
    bool favourites = true;
};

class CaseMaker
{
public:
    explicit CaseMaker (CaseMakerSetup setup);
    FuzzCase make (int index) const;

private:
    bool allowed (Family f) const;
    Family primaryFamily (juce::Random& r, bool forFavourites) const;

    CaseMakerSetup setup;
    std::vector<XmlNode> stateModels;
    XmlNode favouritesModel;
};

// A family by its name (as familyName gives it); false when there is none.
bool familyNamed (const juce::String& name, Family& family);
} // namespace tarvolo::fuzz
