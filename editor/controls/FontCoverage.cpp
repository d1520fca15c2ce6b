/*
 * Parses the 'cmap' table of a font held in memory into a sorted list of character ranges that
 * have a glyph. The constructor does all the parsing: it finds the table, passes each accepted
 * subtable to the reader for its format, and the readers collect ranges through add. It then calls
 * normalise, which has to run after the last add because covers does a binary search over the
 * result. Font bytes are fetched through read16 and read32, so truncated data turns into zeros,
 * which the readers treat as no glyph or no entries.
 */
#include "editor/controls/FontCoverage.h"

#include <algorithm>

namespace
{
// Big-endian reads that give 0 past the end, so a damaged file reads as empty
// rather than out of bounds.
juce::uint32 read16 (const juce::uint8* p, size_t size, size_t at) noexcept
{
    return at + 2 <= size ? (juce::uint32) ((p[at] << 8) | p[at + 1]) : 0u;
}

juce::uint32 read32 (const juce::uint8* p, size_t size, size_t at) noexcept
{
    return at + 4 <= size ? ((juce::uint32) p[at] << 24) | ((juce::uint32) p[at + 1] << 16) |
            ((juce::uint32) p[at + 2] << 8) | (juce::uint32) p[at + 3]
                          : 0u;
}

constexpr juce::uint32 tag (char a, char b, char c, char d) noexcept
{
    return ((juce::uint32) a << 24) | ((juce::uint32) b << 16) | ((juce::uint32) c << 8) | (juce::uint32) d;
}

// The characters of one format-4 segment are looked at one by one; a damaged
// table cannot make that unbounded.
constexpr juce::uint32 maxFormat4Characters = 1u << 20;
} // namespace

FontCoverage::FontCoverage (const void* data, size_t size)
{
    const auto* font = static_cast<const juce::uint8*> (data);
    if (font == nullptr || size < 12)
        return;

    // The table directory: find 'cmap'.
    const auto numTables = read16 (font, size, 4);
    size_t cmapOffset = 0, cmapLength = 0;
    for (juce::uint32 i = 0; i < numTables; ++i)
    {
        // The directory follows a 12-byte header and has 16 bytes per record: the tag at 0, the
        // table's offset at 8 and its length at 12. Record 2 therefore starts at byte 44.
        const size_t record = 12 + 16 * (size_t) i;
        if (read32 (font, size, record) == tag ('c', 'm', 'a', 'p'))
        {
            cmapOffset = read32 (font, size, record + 8);
            cmapLength = read32 (font, size, record + 12);
            break;
        }
    }
    // Zero also stands for "no such record found". The upper bound keeps the subtraction below
    // from wrapping around.
    if (cmapOffset == 0 || cmapOffset >= size)
        return;

    const auto* cmap = font + cmapOffset;
    // The declared length may run past the file, so the smaller size wins: offset 900 and length
    // 400 in a 1000-byte file leave 100 bytes. From here on, offsets count from the start of the
    // table, not of the file.
    const size_t cmapSize = std::min (cmapLength, size - cmapOffset);

    // Every Unicode subtable counts (platform 0, or Windows 3 with encoding 1 or 10).
    const auto numSubtables = read16 (cmap, cmapSize, 2);
    // Subtables may describe the same characters again; the repeated ranges are merged by
    // normalise. A subtable in a format other than 4 or 12 adds nothing.
    for (juce::uint32 i = 0; i < numSubtables; ++i)
    {
        const size_t record = 4 + 8 * (size_t) i;
        const auto platform = read16 (cmap, cmapSize, record);
        const auto encoding = read16 (cmap, cmapSize, record + 2);
        const size_t offset = read32 (cmap, cmapSize, record + 4);
        if (! (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) || offset >= cmapSize)
            continue;

        const auto* table = cmap + offset;
        const size_t tableSize = cmapSize - offset;
        const auto format = read16 (table, tableSize, 0);
        if (format == 4)
            readFormat4 (table, tableSize);
        else if (format == 12)
            readFormat12 (table, tableSize);
    }

    normalise();
}

void FontCoverage::readFormat4 (const juce::uint8* table, size_t size)
{
    // The field holds twice the number of segments, so a stored 8 means 4 segments.
    const size_t segCount = read16 (table, size, 6) / 2;
    for (size_t segment = 0; segment < segCount; ++segment)
        readFormat4Segment (table, size, segCount, segment);
}

void FontCoverage::readFormat4Segment (const juce::uint8* table, size_t size, size_t segCount, size_t segment)
{
    // Four parallel arrays of 16-bit values, one entry per segment, with 2 bytes of padding after
    // the end codes. With 2 segments the end codes start at 14, the start codes at 20, the deltas
    // at 24 and the range offsets at 28.
    const size_t endCodes = 14, startCodes = 16 + 2 * segCount, deltas = 16 + 4 * segCount,
                 rangeOffsets = 16 + 6 * segCount;

    const auto last = read16 (table, size, endCodes + 2 * segment);
    const auto first = read16 (table, size, startCodes + 2 * segment);
    const auto delta = read16 (table, size, deltas + 2 * segment);
    const size_t rangeOffsetAt = rangeOffsets + 2 * segment;
    const auto rangeOffset = read16 (table, size, rangeOffsetAt);
    if (first > last || last - first >= maxFormat4Characters)
        return;

    // Characters inside a segment can still lack a glyph, so the segment is split into runs of
    // mapped characters and each run becomes one range.
    juce::uint32 runStart = 0;
    bool inRun = false;
    for (juce::uint32 c = first; c <= last; ++c)
    {
        juce::uint32 glyph = 0;
        if (rangeOffset == 0)
        {
            // The delta is added modulo 65536, which is how negative deltas work. A segment
            // holding just 0xffff with delta 1 gives glyph 0, so that character counts as
            // unmapped.
            glyph = (c + delta) & 0xffffu;
        }
        else
        {
            // The range offset counts from the position of its own entry in the file, not from the
            // start of the table, which is why rangeOffsetAt is part of the sum. A glyph number of
            // 0 stored there means "missing" and must not have the delta added, or it would look
            // mapped.
            glyph = read16 (table, size, rangeOffsetAt + rangeOffset + 2 * (size_t) (c - first));
            if (glyph != 0)
                glyph = (glyph + delta) & 0xffffu;
        }

        if (glyph != 0 && ! inRun)
        {
            runStart = c;
            inRun = true;
        }
        else if (glyph == 0 && inRun)
        {
            // The run ends before c, which has no glyph itself. c - 1 cannot wrap because an open
            // run needs an earlier character.
            add (runStart, c - 1);
            inRun = false;
        }
    }
    // A run that reaches the end of the segment has met no unmapped character to close it.
    if (inRun)
        add (runStart, last);
}

void FontCoverage::readFormat12 (const juce::uint8* table, size_t size)
{
    const auto numGroups = read32 (table, size, 12);
    for (juce::uint32 i = 0; i < numGroups; ++i)
    {
        const size_t group = 16 + 12 * (size_t) i;
        // Stops at the first group that does not fit, so a huge group count in a damaged file does
        // not keep the loop spinning over zeros.
        if (group + 12 > size)
            return;
        auto first = read32 (table, size, group);
        const auto last = read32 (table, size, group + 4);
        if (read32 (table, size, group + 8) == 0)
            ++first; // its first character maps to the "missing" glyph
        // A one-character group whose glyph is 0 drops out here, since first has moved past last.
        // The upper limit is the last Unicode code point and also keeps the last + 1 in normalise
        // from overflowing.
        if (first <= last && last <= 0x10ffffu)
            add (first, last);
    }
}

void FontCoverage::add (juce::uint32 first, juce::uint32 last)
{
    ranges.push_back ({ first, last });
}

// Sorts by first character, then joins ranges that overlap or touch: 1-5 and 6-9 become 1-9. The
// larger end has to be kept because a range can lie inside the one before it, as 2-5 does in 1-10.
void FontCoverage::normalise()
{
    std::sort (ranges.begin(), ranges.end(), [] (const Range& a, const Range& b) { return a.first < b.first; });

    std::vector<Range> merged;
    for (const auto& r : ranges)
    {
        if (! merged.empty() && r.first <= merged.back().last + 1)
            merged.back().last = std::max (merged.back().last, r.last);
        else
            merged.push_back (r);
    }
    ranges = std::move (merged);
}

bool FontCoverage::covers (juce::juce_wchar c) const noexcept
{
    const auto code = (juce::uint32) c;
    // Finds the first range that starts after the character; the one before it is the only
    // candidate. With ranges 0x20-0x7e and 0xa0-0xff, 0x80 leads back to the first range and fails
    // on its end, while 0x10 has no range before it.
    auto it = std::upper_bound (ranges.begin(), ranges.end(), code,
                                [] (juce::uint32 value, const Range& r) { return value < r.first; });
    if (it == ranges.begin())
        return false;
    --it;
    return code <= it->last;
}
