#pragma once

#include "editor/drawing/PrescaledImage.h"

#include <juce_graphics/juce_graphics.h>

#include <cmath>

// A picture that is drawn once for its size, the display scale and a key that
// stands for what it shows, and copied onto every paint until one of them
// changes. The drawing function paints into an image that is cleared to
// transparent, with the origin at the area's top left, exactly as it would paint
// into the component; a picture that starts by filling its whole area (the
// editor's backdrop) therefore comes out pixel for pixel as direct drawing would.
// The first paint that needs a new picture draws straight into the component
// (an editor's first paint costs what it would without the cache); the next one
// makes the picture. Message thread only.
class CachedPicture
{
public:
    template <typename Draw>
    void draw (juce::Graphics& g, juce::Rectangle<int> area, juce::uint64 key, Draw&& drawPicture)
    {
        const float scale = EditorDrawing::displayScaleOf (g);
        const bool sameFrame = key == madeForKey && scale == madeAtScale && area.getWidth() == madeWidth &&
            area.getHeight() == madeHeight;
        if (! (sameFrame && picture.isValid()))
        {
            if (area.isEmpty())
                return;
            if (! sameFrame)
            {
                madeForKey = key;
                madeAtScale = scale;
                madeWidth = area.getWidth();
                madeHeight = area.getHeight();
                picture = {};
                juce::Graphics::ScopedSaveState state (g);
                g.setOrigin (area.getPosition());
                if (g.reduceClipRegion (area.withZeroOrigin()))
                    drawPicture (g);
                return;
            }
            picture = juce::Image (juce::Image::ARGB, (int) std::ceil ((float) madeWidth * scale),
                                   (int) std::ceil ((float) madeHeight * scale), true, juce::SoftwareImageType());
            juce::Graphics pg (picture);
            if (scale != 1.0f)
                pg.addTransform (juce::AffineTransform::scale (scale));
            drawPicture (pg);
        }
        if (scale == 1.0f)
            g.drawImageAt (picture, area.getX(), area.getY());
        else
            g.drawImageTransformed (
                picture,
                juce::AffineTransform::scale (1.0f / scale).translated ((float) area.getX(), (float) area.getY()));
    }

private:
    juce::Image picture;
    juce::uint64 madeForKey = ~(juce::uint64) 0;
    float madeAtScale = 0.0f;
    int madeWidth = 0, madeHeight = 0;
};
