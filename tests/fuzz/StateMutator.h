#pragma once

// Damaged copies of valid state blocks, for the damaged-input program: byte-level
// damage (bit flips, stray bytes, truncation), damaged headers (magic, wrong,
// zero, negative and huge length fields) and damaged XML inside an intact header
// (non-numeric and non-finite values, missing and repeated entries, foreign
// tags, hostile preset names, deep nesting, huge documents). Deterministic for a
// seed.

#include <juce_core/juce_core.h>

#include <vector>

namespace tarvolo::fuzz
{
class StateMutator
{
public:
    // corpus: valid state blocks to start from. outsideTarget: an absolute folder
    // outside the presets root that hostile preset names point at.
    StateMutator (juce::int64 seed, std::vector<juce::MemoryBlock> corpus, juce::String outsideTarget);

    // The next damaged block, and a short name of what was done to it.
    juce::MemoryBlock next();
    const juce::String& lastKind() const noexcept { return kind; }

    // A state block around an XML text, with a correct header.
    static juce::MemoryBlock pack (const juce::String& xmlText);

private:
    juce::MemoryBlock damageBytes (juce::MemoryBlock block);
    juce::MemoryBlock damageHeader (juce::MemoryBlock block);
    juce::MemoryBlock damageXml (const juce::MemoryBlock& block);

    juce::String nastyNumber();
    juce::String nastyText();
    juce::String nastyPresetName();
    void damageElement (juce::XmlElement& root);

    juce::Random random;
    std::vector<juce::MemoryBlock> corpus;
    juce::String outside;
    juce::String kind;
};
// Writes a state block's length field (little-endian, bytes 4 to 7).
void writeLength (juce::MemoryBlock& b, juce::uint32 length);
} // namespace tarvolo::fuzz
