#pragma once

// A graphics context that draws nothing and allocates nothing: it counts what it
// is asked to draw. Painting a component into it shows what that component's own
// paint code does (its allocations, its image draws), without the renderer's own
// work. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

namespace tarvolo::test
{
class RecordingContext : public juce::LowLevelGraphicsContext
{
public:
    // Starts over for a paint of an area (a component's bounds).
    void reset (juce::Rectangle<int> clipArea) noexcept
    {
        clip = clipArea;
        origin = {};
        transformed = false;
    }

    // What was drawn: every image, and the images drawn through a transform that
    // is more than a move by whole pixels (so the renderer would resample them).
    int imagesDrawn = 0, imagesResampled = 0, pathsFilled = 0, glyphsDrawn = 0;

    bool isVectorDevice() const override { return false; }
    void setOrigin (juce::Point<int> p) override { origin += p; }
    void addTransform (const juce::AffineTransform& t) override
    {
        if (! t.isOnlyTranslation())
            transformed = true;
        origin += juce::Point<float> (t.getTranslationX(), t.getTranslationY()).roundToInt();
    }
    float getPhysicalPixelScaleFactor() override { return 1.0f; }
    bool clipToRectangle (const juce::Rectangle<int>&) override { return true; }
    bool clipToRectangleList (const juce::RectangleList<int>&) override { return true; }
    void excludeClipRectangle (const juce::Rectangle<int>&) override {}
    void clipToPath (const juce::Path&, const juce::AffineTransform&) override {}
    void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override {}
    bool clipRegionIntersects (const juce::Rectangle<int>&) override { return true; }
    juce::Rectangle<int> getClipBounds() const override { return clip - origin; }
    bool isClipEmpty() const override { return false; }
    void saveState() override {}
    void restoreState() override {}
    void beginTransparencyLayer (float) override {}
    void endTransparencyLayer() override {}
    void setFill (const juce::FillType&) override {}
    void setOpacity (float) override {}
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}
    void fillRect (const juce::Rectangle<int>&, bool) override {}
    void fillRect (const juce::Rectangle<float>&) override {}
    void fillRectList (const juce::RectangleList<float>&) override {}
    void fillPath (const juce::Path&, const juce::AffineTransform&) override { ++pathsFilled; }
    void drawImage (const juce::Image&, const juce::AffineTransform& t) override
    {
        ++imagesDrawn;
        const bool wholePixels = t.isOnlyTranslation() && t.getTranslationX() == std::round (t.getTranslationX()) &&
            t.getTranslationY() == std::round (t.getTranslationY());
        if (! wholePixels || transformed)
            ++imagesResampled;
    }
    void drawLine (const juce::Line<float>&) override {}
    void setFont (const juce::Font& f) override { font = f; }
    const juce::Font& getFont() override { return font; }
    void drawGlyph (int, const juce::AffineTransform&) override { ++glyphsDrawn; }

private:
    juce::Rectangle<int> clip;
    juce::Point<int> origin;
    bool transformed = false;
    juce::Font font;
};
} // namespace tarvolo::test
