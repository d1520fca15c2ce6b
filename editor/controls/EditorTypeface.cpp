#include "editor/controls/EditorTypeface.h"

#include "TarvoloArt.h"
#include "editor/controls/FontCoverage.h"

namespace EditorTypeface
{
namespace
{
// Glyph numbers of the secondary face are shifted by this much so that the two
// faces' glyph numbers never collide.
constexpr int secondaryGlyphBase = 0x400000;

// A typeface made of two: every character comes from the primary face unless the
// primary's character map lacks it and the secondary's has it. The font files
// decide, not the glyph numbers: FreeType answers an unmapped character with the
// primary's "missing" box, which would never give way to the secondary face.
class FallbackTypeface : public juce::Typeface
{
public:
    FallbackTypeface (juce::Typeface::Ptr primaryFace, FontCoverage primaryMap, juce::Typeface::Ptr secondaryFace,
                      FontCoverage secondaryMap)
        : juce::Typeface (primaryFace->getName(), primaryFace->getStyle()),
          primary (std::move (primaryFace)),
          secondary (std::move (secondaryFace)),
          primaryCoverage (std::move (primaryMap)),
          secondaryCoverage (std::move (secondaryMap))
    {
    }

    float getAscent() const override { return primary->getAscent(); }
    float getDescent() const override { return primary->getDescent(); }
    float getHeightToPointsFactor() const override { return primary->getHeightToPointsFactor(); }
    bool isHinted() const override { return primary->isHinted(); }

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
            const juce::String one = juce::String::charToString (c);
            juce::Array<int> g;
            juce::Array<float> o;
            const bool fromSecondary =
                secondary != nullptr && c > 32 && ! primaryCoverage.covers (c) && secondaryCoverage.covers (c);
            (fromSecondary ? secondary : primary)->getGlyphPositions (one, g, o);
            if (g.isEmpty())
                continue;
            glyphs.add (fromSecondary ? g.getFirst() + secondaryGlyphBase : g.getFirst());
            x += o.size() > 1 ? o[1] - o[0] : 0.0f;
            xOffsets.add (x);
        }
    }

    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override
    {
        if (glyphNumber >= secondaryGlyphBase && secondary != nullptr)
            return secondary->getOutlineForGlyph (glyphNumber - secondaryGlyphBase, path);
        return primary->getOutlineForGlyph (glyphNumber, path);
    }

private:
    juce::Typeface::Ptr primary, secondary;
    FontCoverage primaryCoverage, secondaryCoverage;
};

// Owns the typeface until JUCE shuts down (so it is released while the font
// back end still exists, not by a static destructor).
struct Holder : private juce::DeletedAtShutdown
{
    Holder()
    {
        auto inter = juce::Typeface::createSystemTypefaceFor (TarvoloArt::InterRegular_otf,
                                                              (size_t) TarvoloArt::InterRegular_otfSize);
        auto dejaVu = juce::Typeface::createSystemTypefaceFor (TarvoloArt::DejaVuSans_ttf,
                                                               (size_t) TarvoloArt::DejaVuSans_ttfSize);
        face = inter != nullptr
            ? juce::Typeface::Ptr (new FallbackTypeface (
                  inter, FontCoverage (TarvoloArt::InterRegular_otf, (size_t) TarvoloArt::InterRegular_otfSize), dejaVu,
                  FontCoverage (TarvoloArt::DejaVuSans_ttf, (size_t) TarvoloArt::DejaVuSans_ttfSize)))
            : dejaVu;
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
