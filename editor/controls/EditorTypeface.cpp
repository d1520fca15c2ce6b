#include "editor/controls/EditorTypeface.h"

#include "TarvoloArt.h"

namespace EditorTypeface
{
namespace
{
// Glyph numbers of the secondary face are shifted by this much so that the two
// faces' glyph numbers never collide.
constexpr int secondaryGlyphBase = 0x400000;

// A typeface made of two: every character comes from the primary face unless the
// primary has no glyph for it, in which case the secondary one supplies it.
class FallbackTypeface : public juce::Typeface
{
public:
    FallbackTypeface (juce::Typeface::Ptr primaryFace, juce::Typeface::Ptr secondaryFace)
        : juce::Typeface (primaryFace->getName(), primaryFace->getStyle()),
          primary (std::move (primaryFace)),
          secondary (std::move (secondaryFace))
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
            primary->getGlyphPositions (one, g, o);
            bool fromSecondary = false;
            if ((g.isEmpty() || g.getFirst() == 0) && secondary != nullptr && c > 32)
            {
                juce::Array<int> g2;
                juce::Array<float> o2;
                secondary->getGlyphPositions (one, g2, o2);
                if (! g2.isEmpty() && g2.getFirst() != 0)
                {
                    g = g2;
                    o = o2;
                    fromSecondary = true;
                }
            }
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
        face = inter != nullptr ? juce::Typeface::Ptr (new FallbackTypeface (inter, dejaVu)) : dejaVu;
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
