#pragma once

// A graphics context that paints like the software renderer of a component
// snapshot and also records every glyph it is asked to draw: which typeface and
// glyph, and where its outline lands in the image. The GUI tests use it to find
// the areas where text was drawn (text is left out when two platforms' pictures
// are compared) and to catch missing-glyph boxes. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace tarvolo::test
{
struct DrawnGlyph
{
    juce::Typeface::Ptr typeface;
    int number = 0;
    juce::Rectangle<float> area; // in image pixels; empty when the glyph has no outline
    bool hasOutline = false;
    // The typeface's own "missing glyph" (its glyph 0, the outline it draws for
    // characters it lacks), or a glyph number that a font back end uses to say
    // "missing" (0, or 0xffff from Windows GDI).
    bool isMissingGlyph = false;
};

class GlyphRecorder : public juce::LowLevelGraphicsContext
{
public:
    explicit GlyphRecorder (juce::Image& target);

    std::vector<DrawnGlyph> glyphs;

    bool isVectorDevice() const override { return false; }
    void setOrigin (juce::Point<int> o) override;
    void addTransform (const juce::AffineTransform& t) override;
    float getPhysicalPixelScaleFactor() override { return inner->getPhysicalPixelScaleFactor(); }
    bool clipToRectangle (const juce::Rectangle<int>& r) override { return inner->clipToRectangle (r); }
    bool clipToRectangleList (const juce::RectangleList<int>& r) override { return inner->clipToRectangleList (r); }
    void excludeClipRectangle (const juce::Rectangle<int>& r) override { inner->excludeClipRectangle (r); }
    void clipToPath (const juce::Path& p, const juce::AffineTransform& t) override { inner->clipToPath (p, t); }
    void clipToImageAlpha (const juce::Image& i, const juce::AffineTransform& t) override
    {
        inner->clipToImageAlpha (i, t);
    }
    bool clipRegionIntersects (const juce::Rectangle<int>& r) override { return inner->clipRegionIntersects (r); }
    juce::Rectangle<int> getClipBounds() const override { return inner->getClipBounds(); }
    bool isClipEmpty() const override { return inner->isClipEmpty(); }
    void saveState() override;
    void restoreState() override;
    void beginTransparencyLayer (float opacity) override;
    void endTransparencyLayer() override;
    void setFill (const juce::FillType& f) override { inner->setFill (f); }
    void setOpacity (float o) override { inner->setOpacity (o); }
    void setInterpolationQuality (juce::Graphics::ResamplingQuality q) override { inner->setInterpolationQuality (q); }
    void fillRect (const juce::Rectangle<int>& r, bool replace) override { inner->fillRect (r, replace); }
    void fillRect (const juce::Rectangle<float>& r) override { inner->fillRect (r); }
    void fillRectList (const juce::RectangleList<float>& r) override { inner->fillRectList (r); }
    void fillPath (const juce::Path& p, const juce::AffineTransform& t) override { inner->fillPath (p, t); }
    void drawImage (const juce::Image& i, const juce::AffineTransform& t) override { inner->drawImage (i, t); }
    void drawLine (const juce::Line<float>& l) override { inner->drawLine (l); }
    void setFont (const juce::Font& f) override { inner->setFont (f); }
    const juce::Font& getFont() override { return inner->getFont(); }
    void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override;

private:
    std::unique_ptr<juce::LowLevelGraphicsContext> inner;
    juce::AffineTransform transform;
    std::vector<juce::AffineTransform> saved;
};

// A snapshot of the whole component, as createComponentSnapshot makes it, with
// the glyphs drawn into it.
juce::Image snapshotWithGlyphs (juce::Component& c, std::vector<DrawnGlyph>& glyphs);

// The areas (grown by margin pixels) where glyphs were drawn.
juce::RectangleList<int> textAreas (const std::vector<DrawnGlyph>& glyphs, int margin);

// Glyphs that drew as missing-glyph boxes, or drew nothing although they stand
// for a character with ink (the count of inked glyphs falls short of inkedChars).
int countMissingGlyphs (const std::vector<DrawnGlyph>& glyphs);
int countInkedGlyphs (const std::vector<DrawnGlyph>& glyphs);

// The number of characters of text that draw ink (everything but white space).
int inkedCharacters (const juce::String& text);
} // namespace tarvolo::test
