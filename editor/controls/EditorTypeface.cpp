#include "editor/controls/EditorTypeface.h"

#include "TarvoloArt.h"
#include "editor/controls/FontCoverage.h"

#include <utility>
#include <vector>

namespace EditorTypeface
{
namespace
{
// Glyph numbers of the n-th fallback face are shifted by n times this much, so
// that the faces' glyph numbers never collide.
constexpr int fallbackGlyphBase = 0x400000;

// A typeface made of several: every character comes from the primary face unless
// the primary's character map lacks it, in which case the first fallback face
// whose map has it supplies it. The font files decide, not the glyph numbers:
// FreeType answers an unmapped character with the primary's "missing" box and
// Windows GDI with glyph 0xffff, neither of which would give way to a fallback.
class FallbackTypeface : public juce::Typeface
{
public:
    struct Face
    {
        juce::Typeface::Ptr typeface;
        FontCoverage coverage;
    };

    explicit FallbackTypeface (std::vector<Face> allFaces)
        : juce::Typeface (allFaces.front().typeface->getName(), allFaces.front().typeface->getStyle()),
          faces (std::move (allFaces))
    {
    }

    float getAscent() const override { return primary().getAscent(); }
    float getDescent() const override { return primary().getDescent(); }
    float getHeightToPointsFactor() const override { return primary().getHeightToPointsFactor(); }
    bool isHinted() const override { return primary().isHinted(); }

    float getStringWidth (const juce::String& text) override
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        getGlyphPositions (text, glyphs, offsets);
        return offsets.isEmpty() ? 0.0f : offsets.getLast();
    }

    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override
    {
        xOffsets.add (0.0f);
        float x = 0.0f;
        for (auto t = text.getCharPointer(); ! t.isEmpty();)
        {
            const auto c = t.getAndAdvance();
            const size_t face = faceFor (c);
            juce::Array<int> g;
            juce::Array<float> o;
            faces[face].typeface->getGlyphPositions (juce::String::charToString (c), g, o);
            if (g.isEmpty())
                continue;
            glyphs.add (g.getFirst() + (int) face * fallbackGlyphBase);
            x += o.size() > 1 ? o[1] - o[0] : 0.0f;
            xOffsets.add (x);
        }
    }

    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override
    {
        const auto face = (size_t) (glyphNumber / fallbackGlyphBase);
        if (face > 0 && face < faces.size())
            return faces[face].typeface->getOutlineForGlyph (glyphNumber % fallbackGlyphBase, path);
        return primary().getOutlineForGlyph (glyphNumber, path);
    }

private:
    juce::Typeface& primary() const { return *faces.front().typeface; }

    // The primary face unless a fallback's map has what the primary's lacks.
    size_t faceFor (juce::juce_wchar c) const
    {
        if (c <= 32 || faces.front().coverage.covers (c))
            return 0;
        for (size_t i = 1; i < faces.size(); ++i)
            if (faces[i].coverage.covers (c))
                return i;
        return 0;
    }

    std::vector<Face> faces;
};

// Owns the typeface until JUCE shuts down (so it is released while the font
// back end still exists, not by a static destructor).
struct Holder : private juce::DeletedAtShutdown
{
    Holder()
    {
        std::vector<FallbackTypeface::Face> faces;
        for (auto [data, size] :
             { std::pair<const char*, int> { TarvoloArt::InterRegular_otf, TarvoloArt::InterRegular_otfSize },
               std::pair<const char*, int> { TarvoloArt::DejaVuSans_ttf, TarvoloArt::DejaVuSans_ttfSize },
               std::pair<const char*, int> { TarvoloArt::DroidSansFallback_ttf,
                                             TarvoloArt::DroidSansFallback_ttfSize } })
            if (auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size))
                faces.push_back ({ typeface, FontCoverage (data, (size_t) size) });
        if (faces.size() > 1)
            face = new FallbackTypeface (std::move (faces));
        else if (! faces.empty())
            face = faces.front().typeface;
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
