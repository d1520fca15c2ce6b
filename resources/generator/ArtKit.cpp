/*
 * Paints the building blocks of a brushed, bevelled look into memory images and saves them as PNG
 * files. Shapes, shadows, glows and text go through a juce::Graphics, while the two brush
 * functions change the pixels of a finished image directly and expect the four-byte ARGB format
 * makeImage creates. Call loadFonts before font, because both share one table of typefaces that
 * has no lock. The grain comes from seeded random numbers, so equal arguments on equal images give
 * equal results.
 */
#include "ArtKit.h"

#include <cmath>
#include <map>
#include <vector>

namespace art
{
namespace
{
std::map<juce::String, juce::Typeface::Ptr>& typefaces()
{
    static std::map<juce::String, juce::Typeface::Ptr> faces;
    return faces;
}

inline juce::uint8 clampByte (float v)
{
    return (juce::uint8) juce::jlimit (0, 255, (int) std::lround (v));
}

// Adds d (in 0..255 units) to a premultiplied pixel, keeping its alpha.
inline void addToPixel (juce::uint8* p, float d)
{
    // Colour bytes are stored multiplied by alpha, so the change is scaled by alpha too and no
    // colour may exceed it. With alpha 128, d = 20 adds about 10, and a colour of 125 stops at 128
    // instead of reaching 135. Fully transparent pixels stay untouched, so the grain does not
    // spread beyond the painted shape.
    const float a = (float) p[3];
    if (a <= 0.0f)
        return;
    const float scaled = d * a / 255.0f;
    for (int c = 0; c < 3; ++c)
        p[c] = (juce::uint8) juce::jlimit (0, (int) p[3], (int) std::lround ((float) p[c] + scaled));
}
} // namespace

juce::Image makeImage (int width, int height)
{
    // Starts fully transparent. The software type keeps the pixels in ordinary memory, where the
    // brush functions edit them.
    return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

void loadFonts (const juce::File& folder)
{
    for (auto weight : { "Regular", "Medium", "SemiBold", "Bold", "ExtraBold" })
    {
        juce::MemoryBlock data;
        // A missing file is skipped, and font then falls back for that weight. The key is the bare
        // weight, such as "SemiBold", and must match what callers pass to font.
        if (folder.getChildFile (juce::String ("Inter-") + weight + ".otf").loadFileAsData (data))
            typefaces()[weight] = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    }
}

juce::Font font (const juce::String& weight, float height, float kerning)
{
    auto it = typefaces().find (weight);
    // An unknown weight, or one whose typeface could not be created, gives JUCE's default font at
    // the requested height.
    juce::Font f = it != typefaces().end() && it->second != nullptr ? juce::Font (it->second) : juce::Font();
    f.setHeight (height);
    f.setExtraKerningFactor (kerning);
    return f;
}

// Adds horizontal grain to area. Each row gets one overall tone, streaks made by averaging noise
// along the row, and a little noise per pixel. grainLength must be positive, as the streak is
// divided by its square root. The pattern also depends on the clipped area, because its width
// decides how many random numbers a row uses.
void brush (juce::Image& image, juce::Rectangle<int> area, float strength, juce::int64 seed, int grainLength)
{
    area = area.getIntersection (image.getBounds());
    if (area.isEmpty())
        return;
    juce::Random rng (seed);
    juce::Image::BitmapData bd (image, juce::Image::BitmapData::readWrite);
    const int w = area.getWidth();
    const int pad = grainLength;
    // The noise reaches pad values beyond both ends of the row, so the averaging window stays
    // inside the array at the first and last pixel.
    std::vector<float> raw ((size_t) (w + 2 * pad)), prefix ((size_t) (w + 2 * pad + 1));

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        const float rowTone = (rng.nextFloat() - 0.5f) * 0.9f;
        for (auto& v : raw)
            v = rng.nextFloat() - 0.5f;
        prefix[0] = 0.0f;
        // Running totals make the sum of any window one subtraction, so the cost per pixel does
        // not grow with grainLength.
        for (size_t i = 0; i < raw.size(); ++i)
            prefix[i + 1] = prefix[i] + raw[i];

        for (int x = 0; x < w; ++x)
        {
            const int i = x + pad;
            // Sum of the pad values around the pixel. Dividing by the square root of the count,
            // not the count itself, keeps the contrast about equal for short and long grain.
            const float streak =
                (prefix[(size_t) (i + pad / 2)] - prefix[(size_t) (i - pad / 2)]) / std::sqrt ((float) pad);
            const float fine = (raw[(size_t) i]) * 0.35f;
            addToPixel (bd.getPixelPointer (area.getX() + x, y), strength * (rowTone + streak * 0.8f + fine));
        }
    }
}

// Adds grain in concentric rings around centre: pixels at the same whole distance share a tone,
// plus slight noise of their own. Pixels at radius or beyond are left alone.
void brushCircular (juce::Image& image, juce::Point<float> centre, float radius, float strength, juce::int64 seed)
{
    juce::Random rng (seed);
    // The index below is the distance cut to a whole number and stays under radius. A radius of
    // 10.5 gives 13 rings and a highest index of 10.
    const int rings = (int) std::ceil (radius) + 2;
    std::vector<float> ringTone ((size_t) rings);
    for (auto& t : ringTone)
        t = rng.nextFloat() - 0.5f;
    // A little smoothing so rings read as brushed grain rather than stripes.
    std::vector<float> smooth (ringTone.size());
    for (size_t i = 0; i < ringTone.size(); ++i)
    {
        // Neighbours are weighted 1-2-1; the first and last ring stand in for the neighbour they
        // lack. Tones 0, 0.4 and 0 give 0.2 in the middle before the extra noise.
        const float a = ringTone[i > 0 ? i - 1 : i], b = ringTone[i], c = ringTone[i + 1 < ringTone.size() ? i + 1 : i];
        smooth[i] = (a + 2.0f * b + c) * 0.25f + (rng.nextFloat() - 0.5f) * 0.5f;
    }

    juce::Image::BitmapData bd (image, juce::Image::BitmapData::readWrite);
    const auto box = juce::Rectangle<float> (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f)
                         .getSmallestIntegerContainer()
                         .getIntersection (image.getBounds());
    for (int y = box.getY(); y < box.getBottom(); ++y)
        for (int x = box.getX(); x < box.getRight(); ++x)
        {
            // Measured from the pixel's middle, hence the half.
            const float dx = (float) x + 0.5f - centre.x, dy = (float) y + 0.5f - centre.y;
            const float r = std::sqrt (dx * dx + dy * dy);
            if (r >= radius)
                continue;
            const float fine = (rng.nextFloat() - 0.5f) * 0.3f;
            addToPixel (bd.getPixelPointer (x, y), strength * (smooth[(size_t) r] + fine));
        }
}

// The gradient spans area, not the path's own bounds, so several shapes given the same area share
// one continuous shading.
void fillVertical (juce::Graphics& g, const juce::Path& p, Rect area, juce::Colour top, juce::Colour bottom)
{
    g.setGradientFill (
        juce::ColourGradient (top, area.getX(), area.getY(), bottom, area.getX(), area.getBottom(), false));
    g.fillPath (p);
}

// Draws only the shadow; the shape itself has to be painted afterwards, on top.
void dropShadow (juce::Graphics& g, const juce::Path& p, juce::Colour colour, int radius, juce::Point<int> offset)
{
    juce::DropShadow (colour, radius, offset).drawForPath (g, p);
}

// Draws the shadow that the surroundings of p would cast into it. A larger rectangle with p cut
// out of it casts the shadow, and the clip to p hides what falls elsewhere.
void innerShadow (juce::Graphics& g, const juce::Path& p, juce::Colour colour, float radius, juce::Point<float> offset)
{
    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (p);
    juce::Path outside;
    // The margin keeps the rectangle's outer edge, and the shadow around that edge, well away from
    // p.
    outside.addRectangle (p.getBounds().expanded (radius * 4.0f + 10.0f));
    // With the even-odd rule, the area covered by both rectangle and path becomes a hole.
    outside.setUsingNonZeroWinding (false);
    outside.addPath (p);
    juce::DropShadow (colour, (int) radius, offset.roundToInt()).drawForPath (g, outside);
}

void glow (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour)
{
    juce::ColourGradient grad (colour, centre.x, centre.y, colour.withAlpha (0.0f), centre.x + radius, centre.y, true);
    // Falls off quickly at first: 45 percent of the colour's alpha is left at 35 percent of the
    // radius, and none at the edge.
    grad.addColour (0.35, colour.withMultipliedAlpha (0.45f));
    g.setGradientFill (grad);
    g.fillEllipse (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);
}

void glowRect (juce::Graphics& g, Rect r, float spread, juce::Colour colour)
{
    // Paints from the largest rectangle to the smallest, so the layers add up towards r. With a
    // spread of 16 they reach 16, 14 and so on down to 2 beyond r, their strength rising from 0.02
    // to 0.16 of the colour's alpha.
    for (int i = 8; i >= 1; --i)
    {
        const float e = spread * (float) i / 8.0f;
        g.setColour (colour.withMultipliedAlpha (0.18f * (1.0f - (float) i / 9.0f)));
        g.fillRoundedRectangle (r.expanded (e), e + 2.0f);
    }
}

void bevel (juce::Graphics& g, Rect r, float corner, float width, float lightAlpha, float darkAlpha)
{
    juce::Path outer;
    outer.addRoundedRectangle (r, corner);
    {
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (outer);
        juce::ColourGradient grad (juce::Colours::white.withAlpha (lightAlpha), r.getX(), r.getY(),
                                   juce::Colours::black.withAlpha (darkAlpha), r.getRight(), r.getBottom(), false);
        // Clear in the middle, so the light fades out from the top left before the dark begins
        // towards the bottom right.
        grad.addColour (0.5, juce::Colours::transparentBlack);
        g.setGradientFill (grad);
        juce::Path ring;
        ring.addRoundedRectangle (r, corner);
        // Even-odd filling leaves only the band between the outer and the reduced rectangle, width
        // thick.
        ring.setUsingNonZeroWinding (false);
        ring.addRoundedRectangle (r.reduced (width), juce::jmax (0.0f, corner - width));
        g.fillPath (ring);
    }
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.drawRoundedRectangle (r.reduced (0.5f), corner, 1.0f);
}

void recess (juce::Graphics& g, Rect r, float corner, juce::Colour fill)
{
    juce::Path p;
    p.addRoundedRectangle (r, corner);
    // light lip below, dark lip above: the slot is cut into the surface
    g.setColour (juce::Colours::white.withAlpha (0.28f));
    g.drawRoundedRectangle (r.translated (0.0f, 1.5f).reduced (0.5f), corner, 1.2f);
    fillVertical (g, p, r, fill.darker (0.35f), fill.brighter (0.08f));
    // The shadow grows with the slot: a height of 50 gives a radius of 9, while heights below
    // about 17 use the minimum of 3.
    innerShadow (g, p, juce::Colours::black.withAlpha (0.85f), juce::jmax (3.0f, r.getHeight() * 0.18f),
                 { 0.0f, 2.0f });
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.drawRoundedRectangle (r.reduced (0.5f), corner, 1.0f);
}

void engravedText (juce::Graphics& g, const juce::String& text, Rect r, const juce::Font& f, juce::Colour ink,
                   juce::Justification j)
{
    g.setFont (f);
    // A pale copy slightly lower goes first and shows as a lit lower edge once the ink covers the
    // rest.
    g.setColour (juce::Colours::white.withAlpha (0.45f));
    g.drawText (text, r.translated (0.0f, 1.6f), j, false);
    g.setColour (ink);
    g.drawText (text, r, j, false);
}

void glowText (juce::Graphics& g, const juce::String& text, Rect r, const juce::Font& f, juce::Colour colour,
               float glowAlpha, juce::Justification j)
{
    g.setFont (f);
    if (glowAlpha > 0.0f)
    {
        const float d = juce::jmax (1.0f, f.getHeight() * 0.06f);
        g.setColour (colour.withMultipliedAlpha (glowAlpha * 0.25f));
        // Eight faint copies around the text form the halo. The distance follows the font size,
        // 1.8 for a height of 30, and is at least 1.
        for (auto off :
             { juce::Point<float> (-d, 0), { d, 0 }, { 0, -d }, { 0, d }, { -d, -d }, { d, d }, { -d, d }, { d, -d } })
            g.drawText (text, r.translated (off.x, off.y), j, false);
    }
    g.setColour (colour);
    g.drawText (text, r, j, false);
}

// Stacks the frames from top to bottom, so frame 3 of height 64 starts at y = 192. draw gets the
// frame's index and bounds that start at 0, 0.
juce::Image filmstrip (int frameWidth, int frameHeight, int numFrames,
                       const std::function<void (juce::Graphics&, int, Rect)>& draw)
{
    auto strip = makeImage (frameWidth, frameHeight * numFrames);
    for (int i = 0; i < numFrames; ++i)
    {
        // Each frame has its own image, so glows or shadows running past its edge are cut off
        // instead of reaching the next frame.
        auto frame = makeImage (frameWidth, frameHeight);
        {
            // The inner scope ends this Graphics, and with it the drawing, before the frame is
            // copied into the strip.
            juce::Graphics fg (frame);
            draw (fg, i, frame.getBounds().toFloat());
        }
        juce::Graphics g (strip);
        g.drawImageAt (frame, 0, i * frameHeight);
    }
    return strip;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    // FileOutputStream writes on at the end of an existing file, so the old image has to go first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! out.openedOk())
        return false;
    juce::PNGImageFormat png;
    return png.writeImageToStream (image, out);
}
} // namespace art
