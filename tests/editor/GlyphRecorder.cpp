/*
 * Paints through the image's own low-level context while keeping a parallel copy of the transform,
 * which that context gives no way to read back. snapshotWithGlyphs lets a component paint into a
 * recorder and copies out its glyph list, which the area and counting functions then read. The
 * copy holds only while each change of origin, transform or state goes to both sides.
 */
#include "GlyphRecorder.h"

namespace tarvolo::test
{
GlyphRecorder::GlyphRecorder (juce::Image& target)
    : inner (target.createLowLevelContext())
{
}

void GlyphRecorder::setOrigin (juce::Point<int> o)
{
    inner->setOrigin (o);
    // The new offset applies before the existing transform: with origin (10, 5) set under a scale
    // of 2, local (1, 1) becomes (11, 6), then (22, 12) in the image.
    transform = juce::AffineTransform::translation ((float) o.x, (float) o.y).followedBy (transform);
}

void GlyphRecorder::addTransform (const juce::AffineTransform& t)
{
    inner->addTransform (t);
    transform = t.followedBy (transform);
}

void GlyphRecorder::saveState()
{
    inner->saveState();
    saved.push_back (transform);
}

void GlyphRecorder::restoreState()
{
    inner->restoreState();
    if (! saved.empty())
    {
        transform = saved.back();
        saved.pop_back();
    }
}

// The software renderer keeps a transparency layer on its state stack.
void GlyphRecorder::beginTransparencyLayer (float opacity)
{
    inner->beginTransparencyLayer (opacity);
    saved.push_back (transform);
}

void GlyphRecorder::endTransparencyLayer()
{
    inner->endTransparencyLayer();
    if (! saved.empty())
    {
        transform = saved.back();
        saved.pop_back();
    }
}

void GlyphRecorder::drawGlyph (int glyphNumber, const juce::AffineTransform& t)
{
    inner->drawGlyph (glyphNumber, t);

    const auto& font = inner->getFont();
    DrawnGlyph glyph;
    glyph.typeface = font.getTypefacePtr();
    glyph.number = glyphNumber;
    if (glyph.typeface != nullptr)
    {
        juce::Path outline;
        glyph.typeface->getOutlineForGlyph (glyphNumber, outline);
        glyph.hasOutline = ! outline.isEmpty();
        // Typeface outlines are normalised to a font height of 1, so they are scaled up first,
        // then placed by t. At height 20 and horizontal scale 0.5, an outline 0.6 by 0.7 becomes 6
        // by 14.
        const auto toImage =
            juce::AffineTransform::scale (font.getHeight() * font.getHorizontalScale(), font.getHeight())
                .followedBy (t)
                .followedBy (transform);
        if (glyph.hasOutline)
            glyph.area = outline.getBoundsTransformed (toImage);

        juce::Path missing;
        glyph.typeface->getOutlineForGlyph (0, missing);
        // The hasOutline test keeps a blank glyph such as a space from matching a typeface whose
        // glyph 0 is blank too.
        glyph.isMissingGlyph = glyphNumber == 0 || glyphNumber == 0xffff || (glyph.hasOutline && outline == missing);
    }
    glyphs.push_back (glyph);
}

juce::Image snapshotWithGlyphs (juce::Component& c, std::vector<DrawnGlyph>& glyphs)
{
    juce::Image image (c.isOpaque() ? juce::Image::RGB : juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    GlyphRecorder recorder (image);
    {
        juce::Graphics g (recorder);
        // True ignores the component's own alpha.
        c.paintEntireComponent (g, true);
    }
    glyphs = recorder.glyphs;
    return image;
}

juce::RectangleList<int> textAreas (const std::vector<DrawnGlyph>& glyphs, int margin)
{
    juce::RectangleList<int> areas;
    // Rounds outwards before growing: 3.2 to 7.6 becomes 3 to 8, and a margin of 2 makes it 1 to
    // 10.
    for (const auto& g : glyphs)
        if (g.hasOutline)
            areas.add (g.area.getSmallestIntegerContainer().expanded (margin));
    return areas;
}

int countMissingGlyphs (const std::vector<DrawnGlyph>& glyphs)
{
    int n = 0;
    for (const auto& g : glyphs)
        n += g.isMissingGlyph ? 1 : 0;
    return n;
}

int countInkedGlyphs (const std::vector<DrawnGlyph>& glyphs)
{
    int n = 0;
    for (const auto& g : glyphs)
        n += g.hasOutline && ! g.isMissingGlyph ? 1 : 0;
    return n;
}

int inkedCharacters (const juce::String& text)
{
    int n = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        n += juce::CharacterFunctions::isWhitespace (p.getAndAdvance()) ? 0 : 1;
    return n;
}
} // namespace tarvolo::test
