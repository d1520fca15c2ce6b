/*
 * Makes numbered fuzz inputs from sample states and a favourites text, which the constructor
 * parses once into models. Each input takes a model through fixed stages: changes to the tree,
 * writing it as text, damage to the text's form, damage to its bytes and, for state blocks,
 * packing and damage to the frame. One family is sure to act and others may join it; legacy inputs
 * leave this path early. The random generator is seeded from the setup's seed and the index, so a
 * case doesn't depend on those made before it.
 */
#include "CaseMaker.h"

#include "ByteEncodings.h"
#include "Framing.h"
#include "StateMutator.h"
#include "TextForms.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>

namespace tarvolo::fuzz
{
namespace
{
// familyWeights is matched to this array by position, so both must keep the same order and length.
constexpr Family allFamilies[] { Family::legacy, Family::xml, Family::forms, Family::encoding, Family::framing };
// Shares of the families as the first damage of an input: the older damage keeps
// a fair part, the new families get most.
constexpr int familyWeights[] { 26, 28, 24, 14, 8 };
// The chance that another family's damage joins the first.
constexpr double joinChance = 0.12;
// The share of inputs that are favourites settings files.
constexpr double favouritesShare = 0.07;

// Legacy damage starts from the saved state blocks and framing works on a packed block; a
// favourites file is plain text and has neither.
bool appliesToFavourites (Family f)
{
    return f == Family::xml || f == Family::forms || f == Family::encoding;
}
} // namespace

const char* familyName (Family f)
{
    switch (f)
    {
        case Family::legacy: return "legacy";
        case Family::xml: return "xml";
        case Family::forms: return "forms";
        case Family::encoding: return "encoding";
        case Family::framing: return "framing";
    }
    return "";
}

// Leaves family untouched when the name is unknown.
bool familyNamed (const juce::String& name, Family& family)
{
    for (auto f : allFamilies)
        if (name == familyName (f))
        {
            family = f;
            return true;
        }
    return false;
}

CaseMaker::CaseMaker (CaseMakerSetup s)
    : setup (std::move (s))
{
    // Reads setup, as s has been moved from. A block that yields no XML is skipped, so there can
    // be fewer models than states.
    for (const auto& block : setup.states)
        if (auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize()))
            stateModels.push_back (nodeOf (*xml));
    if (auto xml =
            juce::parseXML (juce::String::fromUTF8 (setup.favouritesText.data(), (int) setup.favouritesText.size())))
        favouritesModel = nodeOf (*xml);
    jassert (! stateModels.empty());
}

// An empty list of families allows all of them.
bool CaseMaker::allowed (Family f) const
{
    return setup.families.empty() ||
        std::find (setup.families.begin(), setup.families.end(), f) != setup.families.end();
}

Family CaseMaker::primaryFamily (juce::Random& r, bool forFavourites) const
{
    int total = 0;
    for (size_t i = 0; i < std::size (allFamilies); ++i)
        if (allowed (allFamilies[i]) && (! forFavourites || appliesToFavourites (allFamilies[i])))
            total += familyWeights[i];
    // With only xml and framing allowed the total is 36; a draw of 30 drops to 2 after xml and to
    // -6 at framing, which is chosen. Both loops must filter alike for this to work, and jmax
    // keeps the bound positive when nothing passes.
    int x = r.nextInt (juce::jmax (1, total));
    for (size_t i = 0; i < std::size (allFamilies); ++i)
        if (allowed (allFamilies[i]) && (! forFavourites || appliesToFavourites (allFamilies[i])))
            if ((x -= familyWeights[i]) < 0)
                return allFamilies[i];
    return Family::xml;
}

FuzzCase CaseMaker::make (int index) const
{
    juce::Random r (caseSeed (setup.seed, index));
    FuzzCase c;

    bool anyForFavourites = false;
    for (auto f : allFamilies)
        anyForFavourites = anyForFavourites || (allowed (f) && appliesToFavourites (f));
    // With state blocks switched off, every input is a favourites file as long as an allowed
    // family can damage one.
    const bool favourites =
        setup.favourites && anyForFavourites && (! setup.stateBlocks || chance (r, favouritesShare));
    c.target = favourites ? Target::favourites : Target::stateBlock;

    const auto primary = primaryFamily (r, favourites);
    c.family = primary;
    if (primary == Family::legacy)
    {
        // The mutator gets its own seed drawn from r, so its output still follows from the case's
        // index.
        StateMutator legacy (r.nextInt64(), setup.states, setup.words.outside);
        c.bytes = legacy.next();
        c.kind = juce::String ("legacy: ") + legacy.lastKind();
        return c;
    }

    auto joins = [&] (Family f)
    { return f == primary || (allowed (f) && primary != Family::legacy && chance (r, joinChance)); };
    juce::StringArray kinds;

    // Held by value, because the stages below change it and later cases start from the stored
    // models.
    auto model = favourites ? favouritesModel : stateModels[(size_t) r.nextInt ((int) stateModels.size())];
    if (joins (Family::xml))
        for (int k = between (r, 1, 4); --k >= 0;)
            kinds.add (juce::String ("xml: ") +
                       (favourites ? mutateFavouritesModel (model, r, setup.words)
                                   : mutateStateModel (model, r, setup.words, c)));

    auto text = textOf (model, r.nextInt (10) != 0);
    if (joins (Family::forms))
        for (int k = r.nextInt (4) == 0 ? 2 : 1; --k >= 0;)
            kinds.add (juce::String ("forms: ") +
                       damageForm (text, r, setup.words, c, favourites ? "PROPERTIES" : "T596"));
    // A second round works on the result of the first, so it may insert bytes into a text that is
    // already UTF-16.
    if (joins (Family::encoding))
        for (int k = r.nextInt (4) == 0 ? 2 : 1; --k >= 0;)
            kinds.add (juce::String ("encoding: ") + damageEncoding (text, r));

    if (favourites)
    {
        // The size is passed along, so zero bytes put in by the encoding stage don't cut the file
        // short.
        c.bytes.append (text.data(), text.size());
        c.kind = "favourites, " + kinds.joinIntoString (", ");
        return c;
    }

    // Packing follows all text damage, so the frame is built around the damaged text; only framing
    // damage alters the frame itself.
    c.bytes = packStateBlock (text);
    if (! favourites && joins (Family::framing))
        kinds.add (juce::String ("framing: ") + damageFrame (c.bytes, r));
    c.kind = kinds.joinIntoString (", ");
    return c;
}
} // namespace tarvolo::fuzz
