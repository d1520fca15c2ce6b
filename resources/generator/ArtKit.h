#pragma once

// Drawing helpers of the artwork generator: brushed metal, bevels, shadows,
// glows, engraved captions and filmstrip assembly. Everything is deterministic:
// noise comes from juce::Random objects with fixed seeds.

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace art
{
using Rect = juce::Rectangle<float>;

juce::Image makeImage (int width, int height);

// Fonts are loaded from the font folder given on the command line.
void loadFonts (const juce::File& folder);
juce::Font font (const juce::String& weight, float height, float kerning = 0.0f);

// Adds horizontal brushing noise to the pixels of an area (colour kept, grain added).
void brush (juce::Image& image, juce::Rectangle<int> area, float strength, juce::int64 seed, int grainLength = 28);
// Adds concentric (circular) brushing around a centre, inside a radius.
void brushCircular (juce::Image& image, juce::Point<float> centre, float radius, float strength, juce::int64 seed);

void fillVertical (juce::Graphics& g, const juce::Path& p, Rect area, juce::Colour top, juce::Colour bottom);
void dropShadow (juce::Graphics& g, const juce::Path& p, juce::Colour colour, int radius, juce::Point<int> offset);
void innerShadow (juce::Graphics& g, const juce::Path& p, juce::Colour colour, float radius, juce::Point<float> offset);
void glow (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour);
void glowRect (juce::Graphics& g, Rect r, float spread, juce::Colour colour);

// Raised panel with a light upper-left and dark lower-right bevel.
void bevel (juce::Graphics& g, Rect r, float corner, float width, float lightAlpha, float darkAlpha);
// A recessed slot: dark fill, inner shadow, light lower edge.
void recess (juce::Graphics& g, Rect r, float corner, juce::Colour fill);

// Caption printed into metal: a light line under dark text.
void engravedText (juce::Graphics& g, const juce::String& text, Rect r, const juce::Font& f,
                   juce::Colour ink = juce::Colour (0xff1c1d20), juce::Justification j = juce::Justification::centred);
// Glowing text (lit labels on dark glass).
void glowText (juce::Graphics& g, const juce::String& text, Rect r, const juce::Font& f, juce::Colour colour,
               float glowAlpha, juce::Justification j = juce::Justification::centred);

// Builds a vertical filmstrip of n frames: frame i is drawn by draw (g, i, frameBounds).
juce::Image filmstrip (int frameWidth, int frameHeight, int numFrames,
                       const std::function<void (juce::Graphics&, int, Rect)>& draw);

// Writes the image as PNG; returns false on failure.
bool writePng (const juce::Image& image, const juce::File& file);

inline juce::Colour mix (juce::Colour a, juce::Colour b, float t)
{
    return a.interpolatedWith (b, juce::jlimit (0.0f, 1.0f, t));
}
} // namespace art
