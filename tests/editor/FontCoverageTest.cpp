// The character maps of the embedded fonts, as the editor's typeface reads them
// to decide which font draws a character.

#include "TarvoloArt.h"
#include "editor/controls/FontCoverage.h"

#include <gtest/gtest.h>

namespace
{
TEST (FontCoverage, EmbeddedFontsTable)
{
    const FontCoverage inter (TarvoloArt::InterRegular_otf, (size_t) TarvoloArt::InterRegular_otfSize);
    const FontCoverage dejaVu (TarvoloArt::DejaVuSans_ttf, (size_t) TarvoloArt::DejaVuSans_ttfSize);

    struct Row
    {
        juce::juce_wchar c;
        bool inInter, inDejaVu;
    };
    const Row rows[] = {
        { 'A', true, true },        { '0', true, true },     { 0x00e9, true, true }, // e acute
        { 0x2605, true, true },     { 0x2606, true, true },                          // the list's stars
        { 0x2714, false, true },    { 0x2718, false, true },                         // the panels' marks
        { 0x10fffd, false, false },
    };
    for (const auto& r : rows)
    {
        EXPECT_EQ (inter.covers (r.c), r.inInter) << std::hex << (int) r.c;
        EXPECT_EQ (dejaVu.covers (r.c), r.inDejaVu) << std::hex << (int) r.c;
    }
}

TEST (FontCoverage, DamagedDataCoversNothing)
{
    const char junk[] = "not a font at all, just some bytes";
    EXPECT_TRUE (FontCoverage (junk, sizeof (junk)).isEmpty());
    EXPECT_TRUE (FontCoverage (nullptr, 0).isEmpty());

    // A font cut short reads no further than its end: cut inside its table
    // directory it covers nothing, cut anywhere it still gives an answer.
    EXPECT_TRUE (FontCoverage (TarvoloArt::DejaVuSans_ttf, 12).isEmpty());
    const auto size = (size_t) TarvoloArt::DejaVuSans_ttfSize;
    for (size_t cut : { size / 5, size / 3, size / 2, size - 1 })
        EXPECT_NO_FATAL_FAILURE (FontCoverage (TarvoloArt::DejaVuSans_ttf, cut).covers ('A')) << cut;
}
} // namespace
