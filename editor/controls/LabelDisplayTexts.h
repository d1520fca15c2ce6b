#pragma once

// The read-out's texts as UTF-8 literals (read-only for the module's life).
namespace LabelDisplayTexts
{
inline constexpr int numHelpTexts = 44;
inline constexpr int numBands = 10;

// The four layout groups that carry hints: ISO, the note layouts (one set for all
// twelve), MIX and MASTER; and the three matrix modes that carry hints: Stereo,
// Mid and Side.
inline constexpr int numHintGroups = 4;
inline constexpr int numHintMatrices = 3;

extern const char* const helpTexts[numHelpTexts];

// [group][matrix][band][0 = boost, 1 = cut]
extern const char* const bandHints[numHintGroups][numHintMatrices][numBands][2];
} // namespace LabelDisplayTexts
