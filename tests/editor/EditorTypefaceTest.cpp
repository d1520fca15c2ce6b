// The editor's embedded typeface has a real glyph for every character the
// plug-in draws: the marks of the inline panels, the list's stars, and preset
// names with accents and in Japanese, on every platform's font back end.

#include "editor/controls/EditorTypeface.h"

#include <gtest/gtest.h>

namespace
{
const juce::String cafeName = juce::String::fromUTF8 ("Caf\xc3\xa9 Cr\xc3\xa8me");
// "Warm vocal" in Japanese: kanji, hiragana and katakana.
const juce::String japaneseName = juce::String::fromUTF8 ("\xe6\xb8\xa9\xe3\x81\x8b\xe3\x81\x84\xe3\x83\x9c\xe3\x83"
                                                          "\xbc\xe3\x82\xab\xe3\x83\xab");
const juce::String confirmMark = juce::String::charToString ((juce::juce_wchar) 0x2714);
const juce::String cancelMark = juce::String::charToString ((juce::juce_wchar) 0x2718);
} // namespace

// Each character has a glyph of its own, not the missing-glyph outline and not
// empty. (Windows GDI answers a character the font lacks with glyph 0xffff,
// FreeType with glyph 0.)
TEST (EditorTypeface, HasARealGlyphForEveryCharacterThePluginDraws)
{
    auto face = EditorTypeface::get();
    ASSERT_NE (face, nullptr);
    juce::Path missing;
    face->getOutlineForGlyph (0, missing);

    const juce::String texts[] = { "Default",
                                   cafeName,
                                   japaneseName,
                                   confirmMark,
                                   cancelMark,
                                   juce::String::charToString ((juce::juce_wchar) 0x2605),
                                   juce::String::charToString ((juce::juce_wchar) 0x2606) };
    for (const auto& text : texts)
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();
            if (juce::CharacterFunctions::isWhitespace (c))
                continue;
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            face->getGlyphPositions (juce::String::charToString (c), glyphs, offsets);
            const auto code = juce::String::toHexString ((int) c);
            ASSERT_EQ (glyphs.size(), 1) << code;
            EXPECT_NE (glyphs[0], 0) << code;
            EXPECT_NE (glyphs[0], 0xffff) << code;
            juce::Path outline;
            face->getOutlineForGlyph (glyphs[0], outline);
            EXPECT_FALSE (outline.isEmpty()) << code;
            EXPECT_FALSE (outline == missing) << code;
            EXPECT_GT (offsets.getLast(), 0.1f) << code << ": no advance";
        }

    // The check and the cross are two different marks.
    juce::Array<int> check, cross;
    juce::Array<float> unused;
    face->getGlyphPositions (confirmMark, check, unused);
    face->getGlyphPositions (cancelMark, cross, unused);
    EXPECT_NE (check, cross);
}
