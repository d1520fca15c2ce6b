#pragma once

// One input of the damaged-input program: the bytes, what they are meant for,
// and a short account of how they were made.

#include <juce_core/juce_core.h>

#include <string>

namespace tarvolo::fuzz
{
// The families of damage. Each works at one level of the input: the XML model
// of a real state, the XML text (declarations, entities, sections, nesting), the
// bytes of that text (encodings), the state block around it; legacy is the
// older byte and element damage of StateMutator.
enum class Family
{
    legacy,
    xml,
    forms,
    encoding,
    framing,
};
inline constexpr int familyCount = 5;
const char* familyName (Family f);

// What the bytes are: a state block (host state, preset file, Default preset)
// or the preset manager's favourites settings file.
enum class Target
{
    stateBlock,
    favourites,
};

struct FuzzCase
{
    Target target = Target::stateBlock;
    Family family = Family::xml; // the first damage done
    juce::MemoryBlock bytes;
    juce::String kind;
    // Some element carries a parameter's id together with a value that is not
    // a finite number in range (nan, inf, 1e30, an entity standing for one...).
    bool nonFiniteParameter = false;
    // Nested far deeper than any real state, in one form or another.
    bool deep = false;
};

// A Random of its own for each input, so that any input of a seed can be made
// again alone.
inline juce::int64 caseSeed (juce::int64 seed, int index)
{
    auto x = (juce::uint64) seed * 0x9e3779b97f4a7c15ull + (juce::uint64) index * 0xbf58476d1ce4e5b9ull;
    x ^= x >> 31;
    x *= 0x94d049bb133111ebull;
    x ^= x >> 29;
    return (juce::int64) x;
}

// Small drawing helpers over juce::Random.
template <typename T, size_t N>
const T& pick (juce::Random& r, const T (&items)[N])
{
    return items[(size_t) r.nextInt ((int) N)];
}

inline int between (juce::Random& r, int low, int high) // inclusive
{
    return low + r.nextInt (juce::jmax (1, high - low + 1));
}

inline bool chance (juce::Random& r, double p)
{
    return r.nextDouble() < p;
}

// A state block around a text: "VC2!", the length, the text, a zero byte.
juce::MemoryBlock packStateBlock (const std::string& text);
} // namespace tarvolo::fuzz
