#include "editor/controls/EditorTypeface.h"

#include "TarvoloArt.h"

#include <unordered_map>

namespace EditorTypeface
{
namespace
{
// A typeface made of several: every character comes from the primary face unless
// the primary has no glyph for it, in which case the first fallback face that
// has one supplies it.
//
// What "no glyph" looks like depends on the font back end: Windows GDI gives
// glyph 0xffff, while JUCE's FreeType faces number glyphs by character and hand
// out the font's missing-glyph box (its glyph 0) under the character's number.
// So a glyph counts as missing when its number is 0 or 0xffff, or when its
// outline is the face's glyph-0 outline. Message thread (text layout and paint).
class FallbackTypeface : public juce::Typeface
{
public:
    FallbackTypeface (juce::Typeface::Ptr primaryFace, juce::Array<juce::Typeface::Ptr> fallbackFaces)
        : juce::Typeface (primaryFace->getName(), primaryFace->getStyle())
    {
        faces.add (std::move (primaryFace));
        faces.addArray (fallbackFaces);
        for (auto& face : faces)
        {
            juce::Path box;
            face->getOutlineForGlyph (0, box);
            missingGlyphs.add (box);
        }
    }

    float getAscent() const override { return faces.getFirst()->getAscent(); }
    float getDescent() const override { return faces.getFirst()->getDescent(); }
    float getHeightToPointsFactor() const override { return faces.getFirst()->getHeightToPointsFactor(); }
    bool isHinted() const override { return faces.getFirst()->isHinted(); }

    float getStringWidth (const juce::String& text) override
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        getGlyphPositions (text, glyphs, offsets);
        return offsets.isEmpty() ? 0.0f : offsets.getLast();
    }

    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override
    {
        const juce::ScopedLock guard (lock);
        xOffsets.add (0.0f);
        float x = 0.0f;
        for (auto t = text.getCharPointer(); ! t.isEmpty();)
        {
            const auto& r = resolve (t.getAndAdvance());
            if (! r.exists)
                continue;
            glyphs.add (r.glyph);
            x += r.advance;
            xOffsets.add (x);
        }
    }

    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override
    {
        const int face = glyphNumber / fallbackGlyphBase;
        if (face > 0 && face < faces.size())
            return faces.getUnchecked (face)->getOutlineForGlyph (glyphNumber % fallbackGlyphBase, path);
        return faces.getFirst()->getOutlineForGlyph (glyphNumber, path);
    }

private:
    // Glyph numbers of the n-th fallback face are shifted by n times this much, so
    // that the faces' glyph numbers never collide.
    static constexpr int fallbackGlyphBase = 0x400000;

    struct Resolved
    {
        bool exists = false;
        int glyph = 0;
        float advance = 0.0f;
    };

    bool isMissing (int face, int glyph)
    {
        if (glyph == 0 || glyph == 0xffff)
            return true;
        juce::Path outline;
        faces.getUnchecked (face)->getOutlineForGlyph (glyph, outline);
        const auto& box = missingGlyphs.getReference (face);
        return ! box.isEmpty() && outline == box;
    }

    const Resolved& resolve (juce::juce_wchar c)
    {
        if (const auto known = resolved.find (c); known != resolved.end())
            return known->second;

        const juce::String one = juce::String::charToString (c);
        Resolved first, found;
        for (int face = 0; face < faces.size(); ++face)
        {
            juce::Array<int> g;
            juce::Array<float> o;
            faces.getUnchecked (face)->getGlyphPositions (one, g, o);
            if (g.isEmpty())
                continue;
            const Resolved r { true, g.getFirst() + face * fallbackGlyphBase, o.size() > 1 ? o[1] - o[0] : 0.0f };
            if (face == 0)
                first = r;
            // White space and control characters have no ink in any face.
            if (c <= 32 || ! isMissing (face, g.getFirst()))
            {
                found = r;
                break;
            }
        }
        // No face has it: the primary's own missing glyph, as a plain font would draw.
        return resolved[c] = found.exists ? found : first;
    }

    juce::Array<juce::Typeface::Ptr> faces;
    juce::Array<juce::Path> missingGlyphs;
    juce::CriticalSection lock;
    std::unordered_map<juce::juce_wchar, Resolved> resolved;
};

// Owns the typeface until JUCE shuts down (so it is released while the font
// back end still exists, not by a static destructor).
struct Holder : private juce::DeletedAtShutdown
{
    Holder()
    {
        auto inter = juce::Typeface::createSystemTypefaceFor (TarvoloArt::InterRegular_otf,
                                                              (size_t) TarvoloArt::InterRegular_otfSize);
        juce::Array<juce::Typeface::Ptr> fallbacks;
        for (auto [data, size] :
             { std::pair<const char*, int> { TarvoloArt::DejaVuSans_ttf, TarvoloArt::DejaVuSans_ttfSize },
               std::pair<const char*, int> { TarvoloArt::DroidSansFallback_ttf,
                                             TarvoloArt::DroidSansFallback_ttfSize } })
            if (auto face = juce::Typeface::createSystemTypefaceFor (data, (size_t) size))
                fallbacks.add (face);
        if (inter != nullptr)
            face = new FallbackTypeface (inter, fallbacks);
        else if (! fallbacks.isEmpty())
            face = fallbacks.getFirst();
    }
    ~Holder() override { clearSingletonInstance(); }

    juce::Typeface::Ptr face;
    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (Holder)
};
JUCE_IMPLEMENT_SINGLETON (Holder)
} // namespace

juce::Typeface::Ptr get()
{
    return Holder::getInstance()->face;
}

void installInto (juce::LookAndFeel& lookAndFeel)
{
    if (auto face = get())
        lookAndFeel.setDefaultSansSerifTypeface (face);
}

juce::Font font (float height)
{
    if (auto face = get())
        return juce::Font (face).withHeight (height);
    return juce::Font (height);
}
} // namespace EditorTypeface
