#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <vector>

// Which characters a TrueType or OpenType font file maps to a glyph, read from
// the file's character map ('cmap' table, formats 4 and 12). The platform font
// back ends cannot say so themselves: FreeType hands out the font's "missing"
// box for an unmapped character and GDI marks it with a glyph number of its own,
// so a typeface that falls back to a second font must decide from the file.
// Pure data; safe on any thread once built.
class FontCoverage
{
public:
    FontCoverage() = default;

    // Reads the character map of the font file held in data (not kept). A file
    // that cannot be read covers nothing.
    FontCoverage (const void* data, size_t size);

    bool covers (juce::juce_wchar c) const noexcept;
    bool isEmpty() const noexcept { return ranges.empty(); }

private:
    struct Range
    {
        juce::uint32 first, last;
    };
    std::vector<Range> ranges; // sorted, not overlapping

    void add (juce::uint32 first, juce::uint32 last);
    void readFormat4 (const juce::uint8* table, size_t size);
    void readFormat12 (const juce::uint8* table, size_t size);
    void readFormat4Segment (const juce::uint8* table, size_t size, size_t segCount, size_t segment);
    void normalise();
};
