// Panel artwork: the main panel background, the page frames and overlays, the
// read-out strip and the logo.

#include "ArtKit.h"
#include "Artwork.h"

#include "editor/PanelGeometry.h"

#include <cmath>

namespace art
{
namespace
{
namespace pg = PanelGeometry;
// Factor from PanelGeometry units to image pixels. Lengths written as plain numbers in the drawing
// code are already image pixels and must not be multiplied by it.
constexpr float s2 = pg::artScale;
const juce::Colour caption (0xff16171a);
const juce::Colour printWhite (0xffe9edf2);

// Converts a box from geometry units to image pixels, scaling position and size alike. Use toRect
// instead for boxes that are already in pixels, such as the parts of a key, or they end up scaled
// twice.
Rect px (pg::Box b)
{
    return { b.x * s2, b.y * s2, b.w * s2, b.h * s2 };
}
// Changes the type but not the numbers. key() relies on this for its body, caption and LED slot;
// meterScale() applies the scale itself afterwards.
Rect toRect (pg::Box b)
{
    return { b.x, b.y, b.w, b.h };
}

// Draws a cross-head screw 18 pixels wide around c. The angle, in radians, turns just the slots:
// head, gradient and shadow stay put, so the light keeps coming from above on every screw.
void screw (juce::Graphics& g, juce::Point<float> c, float angle)
{
    juce::Path head;
    head.addEllipse (c.x - 9.0f, c.y - 9.0f, 18.0f, 18.0f);
    dropShadow (g, head, juce::Colours::black.withAlpha (0.7f), 4, { 0, 2 });
    fillVertical (g, head, head.getBounds(), juce::Colour (0xffd5d8dc), juce::Colour (0xff6b6f75));
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawEllipse (head.getBounds(), 1.0f);
    const auto t = juce::AffineTransform::rotation (angle, c.x, c.y);
    juce::Path slot;
    slot.addRectangle (c.x - 6.5f, c.y - 1.3f, 13.0f, 2.6f);
    slot.addRectangle (c.x - 1.3f, c.y - 6.5f, 2.6f, 13.0f);
    g.setColour (juce::Colour (0xff2a2c30));
    // Both bars are wound the same way, so the path's default non-zero rule fills the square where
    // they cross instead of leaving a hole.
    g.fillPath (slot, t);
}

// A large key: raised brushed body with the caption near the top.
void key (juce::Graphics& g, juce::Image& img, Rect frame, const juce::String& text, juce::int64 seed, bool ledSlot)
{
    // The body is placed relative to the frame's top left corner and takes its size from
    // pg::keyBody. The frame's own width and height are not used, here or for the caption and LED
    // slot below.
    auto body = toRect (pg::keyBody).translated (frame.getX(), frame.getY());
    // the well the key sits in
    recess (g, body.expanded (5.0f), 18.0f, juce::Colour (0xff2b2d31));
    juce::Path p;
    p.addRoundedRectangle (body, 13.0f);
    dropShadow (g, p, juce::Colours::black.withAlpha (0.75f), 10, { 0, 5 });
    fillVertical (g, p, body, juce::Colour (0xffc9ccd1), juce::Colour (0xff8e9298));
    // The grain goes straight into the image rather than through g, so it has to follow the body
    // fill and come before the bevel and the caption, which would otherwise be brushed over. The
    // seed fixes the pattern, and each key is given its own.
    brush (img, body.toNearestInt().reduced (2), 16.0f, seed, 36);
    bevel (g, body, 13.0f, 4.0f, 0.75f, 0.5f);
    engravedText (g, text, toRect (pg::keyCaption).translated (frame.getX(), frame.getY()), font ("Bold", 27.0f, 0.12f),
                  caption);
    if (ledSlot)
        recess (g, toRect (pg::keyLedSlot).translated (frame.getX(), frame.getY()).expanded (4.0f), 11.0f,
                juce::Colour (0xff111214));
}

// Draws a dark slot slightly larger than r, with a faint sheen at the top. The sheen's height
// comes from the full r and not the reduced one: for a slot 40 pixels high it is 14.
void displaySlot (juce::Graphics& g, Rect r)
{
    recess (g, r.expanded (4.0f, 3.0f), 7.0f, juce::Colour (0xff0c0d0f));
    g.setColour (juce::Colours::white.withAlpha (0.05f));
    g.fillRect (r.reduced (4.0f).withHeight (r.getHeight() * 0.35f));
}

// Draws a rounded outline that breaks at the top to make room for its title. The title is measured
// first, with 24 pixels of air added, because that width sets both the gap and the text box.
void groupOutline (juce::Graphics& g, Rect r, const juce::String& title)
{
    const auto f = font ("Bold", 22.0f, 0.25f);
    const float tw = f.getStringWidthFloat (title) + 24.0f;
    juce::Path outline;
    outline.addRoundedRectangle (r, 18.0f);
    {
        // The gap is cut by clipping, so the clip must be dropped again before the title is drawn,
        // or the title would be clipped away with the outline. The light stroke 1.5 pixels lower
        // goes under the dark one and makes the line look engraved.
        juce::Graphics::ScopedSaveState save (g);
        g.excludeClipRegion (Rect (r.getCentreX() - tw * 0.5f, r.getY() - 14.0f, tw, 28.0f).toNearestInt());
        g.setColour (juce::Colours::white.withAlpha (0.4f));
        g.strokePath (outline, juce::PathStrokeType (2.0f), juce::AffineTransform::translation (0.0f, 1.5f));
        g.setColour (juce::Colour (0xff2a2c30).withAlpha (0.85f));
        g.strokePath (outline, juce::PathStrokeType (2.0f));
    }
    engravedText (g, title, Rect (r.getCentreX() - tw * 0.5f, r.getY() - 13.0f, tw, 26.0f), f, caption);
}
} // namespace

// Paints the whole panel from back to front: base metal, vignette, top bar, recesses, keys, knob
// wells, marks and screws. Later layers cover earlier ones, so moving a block can hide another.
juce::Image panelBackground()
{
    constexpr int W = 1862, H = 978;
    auto img = makeImage (W, H);
    {
        // This Graphics covers just the base gradient and is gone before brush() changes the
        // image. The one created after the brushing draws everything that lies on top of the
        // grain.
        juce::Graphics g (img);
        g.setGradientFill (
            juce::ColourGradient (juce::Colour (0xffaeb2b8), 0, 0, juce::Colour (0xff777b81), 0, (float) H, false));
        g.fillAll();
    }
    brush (img, img.getBounds(), 22.0f, 1, 60);
    juce::Graphics g (img);

    // soft light from above, darker corners
    juce::ColourGradient vignette (juce::Colours::transparentBlack, W * 0.5f, H * 0.35f,
                                   juce::Colours::black.withAlpha (0.35f), 0.0f, (float) H, true);
    // The gradient is radial, from a point at 35% of the height to the bottom left corner, about
    // 1127 pixels away. Both bottom corners therefore get the full 0.35 black, while the top
    // corners, about 992 pixels away, get roughly 0.31.
    g.setGradientFill (vignette);
    g.fillAll();

    // top bar of dark anodised aluminium
    auto bar = Rect (0.0f, 0.0f, (float) W, 50.0f);
    g.setGradientFill (
        juce::ColourGradient (juce::Colour (0xff34373c), 0, 0, juce::Colour (0xff1d1f22), 0, bar.getBottom(), false));
    g.fillRect (bar);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.fillRect (0.0f, bar.getBottom(), (float) W, 2.0f);
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    g.fillRect (0.0f, bar.getBottom() + 2.0f, (float) W, 1.0f);
    // Brushing covers the 50 rows of the bar and stops above the dark and light edge lines at 50
    // to 53. It must come before the recesses below, which would otherwise get grain on them.
    brush (img, bar.toNearestInt(), 7.0f, 2, 60);
    for (auto b :
         { pg::bypassSwitch, pg::polaritySwitch, pg::abToggle, pg::copyButton, pg::helpSwitch, pg::menuButton })
        recess (g, px (b).reduced (2.0f, 1.0f), 7.0f, juce::Colour (0xff131416));
    recess (g, px (pg::refNote).expanded (2.0f), 7.0f, juce::Colour (0xff0b0c0e));

    // recess of the page area and of the read-out
    for (auto b : { pg::page, pg::readOut })
    {
        // The light stroke is shifted down 2 pixels and then partly covered by the dark fill.
        // Along the top edge it disappears under the fill, along the bottom it stays visible as a
        // lit lip, which makes the area look sunken.
        auto r = px (b);
        juce::Path p;
        p.addRoundedRectangle (r.expanded (6.0f), 10.0f);
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.strokePath (p, juce::PathStrokeType (2.0f), juce::AffineTransform::translation (0.0f, 2.0f));
        g.setColour (juce::Colour (0xff0d0e10));
        g.fillPath (p);
        innerShadow (g, p, juce::Colours::black, 8.0f, { 0.0f, 3.0f });
    }

    // keys
    key (g, img, px (pg::powerKey), "POWER", 10, true);
    key (g, img, px (pg::eqFlipKey), "EQ FLIP", 11, true);
    key (g, img, px (pg::scaleKey), "SCALE", 12, false);
    const auto selectorTop = px (pg::pageSelector);
    // key() reads just the corner of its frame, so halving the selector box serves to place the
    // two keys: EQ at the top of the box and DRIVE starting halfway down.
    key (g, img, selectorTop.withHeight (selectorTop.getHeight() * 0.5f), "EQ", 13, true);
    key (g, img, selectorTop.withTrimmedTop (selectorTop.getHeight() * 0.5f), "DRIVE", 14, true);
    key (g, img, px (pg::matrixKey), "MATRIX", 15, false);
    // The two keys drawn without an LED slot are the ones that get a display slot. These boxes are
    // in panel units, hence px, and are drawn after the keys so that no key body can paint over
    // them.
    displaySlot (g, px (pg::scaleSlot));
    displaySlot (g, px (pg::matrixSlot));

    // bottom knobs: wells, captions, group outlines
    const char* captions[] { "EQ", "DRIVE", "DRIVE", "VOICE", "EQ", "VOICE", "MAIN OUT" };
    // captions is indexed by knob number and has seven entries, so pg::numMainKnobs must not
    // exceed seven, and the strings must stay in the order of pg::mainKnob.
    for (int i = 0; i < pg::numMainKnobs; ++i)
    {
        auto r = px (pg::mainKnob (i));
        // The centre of the well is a fixed offset from the corner of the knob box, not half its
        // size, so changing the box's width or height does not move the well.
        const auto c = juce::Point<float> (r.getX() + 83.5f, r.getY() + 82.5f);
        juce::Path well;
        well.addEllipse (c.x - 70.0f, c.y - 70.0f, 140.0f, 140.0f);
        g.setColour (juce::Colours::white.withAlpha (0.3f));
        g.strokePath (well, juce::PathStrokeType (2.0f), juce::AffineTransform::translation (0.0f, 2.0f));
        g.setColour (juce::Colour (0xff55595f));
        g.fillPath (well);
        innerShadow (g, well, juce::Colours::black.withAlpha (0.8f), 10.0f, { 0.0f, 4.0f });
        engravedText (g, captions[i], Rect (r.getX() - 20.0f, r.getY() - 38.0f, r.getWidth() + 40.0f, 28.0f),
                      font ("Bold", 23.0f, 0.14f), caption);
    }
    // Frames knob first and the one after it, so first + 1 must be a valid knob. Top and bottom
    // both come from the first knob, which assumes the pair shares a row. The 62 pixels above
    // leave room for the captions, which start 38 pixels above the knob.
    auto groupRect = [] (int first)
    {
        auto a = px (pg::mainKnob (first)), b = px (pg::mainKnob (first + 1));
        return Rect::leftTopRightBottom (a.getX() - 18.0f, a.getY() - 62.0f, b.getRight() + 18.0f, a.getY() + 186.0f);
    };
    groupOutline (g, groupRect (0), "MULT");
    groupOutline (g, groupRect (4), "BIAS");

    // product marks in the lower corners
    {
        // The marks are laid out in image pixels and do not follow PanelGeometry. The red bar is
        // centred by hand: it runs from x 62 to 178, and the middle, 120, is also the middle of
        // the 196 pixel box that starts at 22.
        auto left = Rect (22.0f, 830.0f, 196.0f, 130.0f);
        engravedText (g, "T596", left.withHeight (70.0f), font ("ExtraBold", 64.0f, 0.02f), juce::Colour (0xff1f2024));
        engravedText (g, "TARVOLO", left.withTrimmedTop (70.0f).withHeight (30.0f), font ("SemiBold", 22.0f, 0.5f),
                      juce::Colour (0xff2a2c30));
        g.setColour (juce::Colour (0xffb23a2a));
        g.fillRoundedRectangle (left.getX() + 40.0f, left.getY() + 108.0f, 116.0f, 4.0f, 2.0f);

        auto right = Rect (1640.0f, 830.0f, 200.0f, 130.0f);
        const auto c = juce::Point<float> (right.getCentreX(), right.getY() + 34.0f);
        juce::Path mark;
        // JUCE measures arc angles clockwise from twelve o'clock. Starting at 0.65 and stopping
        // 0.65 short of a full turn leaves a gap of 1.3 radians, about 74 degrees, centred at the
        // top.
        mark.addCentredArc (c.x, c.y, 26.0f, 26.0f, 0.0f, 0.65f, 2.0f * juce::MathConstants<float>::pi - 0.65f, true);
        g.setColour (juce::Colours::white.withAlpha (0.4f));
        g.strokePath (mark, juce::PathStrokeType (7.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                      juce::AffineTransform::translation (0.0f, 1.5f));
        g.setColour (juce::Colour (0xff1f2024));
        g.strokePath (mark, juce::PathStrokeType (7.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour (juce::Colour (0xffb23a2a));
        g.fillEllipse (c.x + 10.0f, c.y - 22.0f, 9.0f, 9.0f);
        engravedText (g, "CORVANE", right.withTrimmedTop (70.0f).withHeight (30.0f), font ("Bold", 24.0f, 0.45f),
                      juce::Colour (0xff1f2024));
        engravedText (g, "AUDIO ENGINEERING", right.withTrimmedTop (100.0f).withHeight (20.0f),
                      font ("Medium", 13.0f, 0.4f), juce::Colour (0xff2a2c30));
    }

    // The upper screws sit at y 70 so that their heads, 9 pixels in radius, start at 61 and clear
    // the top bar and its edge lines. The angles differ so the screws do not look stamped.
    screw (g, { 16.0f, 70.0f }, 0.3f);
    screw (g, { (float) W - 16.0f, 70.0f }, 1.1f);
    screw (g, { 16.0f, (float) H - 16.0f }, 0.7f);
    screw (g, { (float) W - 16.0f, (float) H - 16.0f }, 0.1f);
    return img;
}

// Both variants have the same size and differ just in the glow at the sides, so one can replace
// the other without anything moving.
juce::Image pageFrame (bool lit)
{
    constexpr int W = 1284, H = 612;
    auto img = makeImage (W, H);
    juce::Graphics g (img);
    const auto all = Rect (0.0f, 0.0f, (float) W, (float) H);
    juce::Path outer;
    outer.addRoundedRectangle (all, 12.0f);
    fillVertical (g, outer, all, juce::Colour (0xff80848a), juce::Colour (0xff3c3f44));
    bevel (g, all, 12.0f, 3.0f, 0.7f, 0.6f);

    // A rim of 7 pixels stays visible around the glass, which leaves 1270 by 598 pixels for it.
    auto inner = all.reduced (7.0f);
    juce::Path glass;
    glass.addRoundedRectangle (inner, 8.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff15171a), 0, inner.getY(), juce::Colour (0xff07080a), 0,
                                             inner.getBottom(), false));
    g.fillPath (glass);
    // a faint grid, the way measuring screens are etched
    {
        // Grid, glow and reflection are plain rectangles, so they are clipped to the glass to keep
        // them off its rounded corners. The clip ends before the inner shadow and the black
        // outline.
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (glass);
        g.setColour (juce::Colours::white.withAlpha (0.025f));
        // The first line lies one step inside the edge, so none falls on the rim: vertical lines
        // run from x 39 to 1255, and the next, 1287, would be past the right edge at 1277.
        for (float x = inner.getX() + 32.0f; x < inner.getRight(); x += 32.0f)
            g.fillRect (x, inner.getY(), 1.0f, inner.getHeight());
        for (float y = inner.getY() + 32.0f; y < inner.getBottom(); y += 32.0f)
            g.fillRect (inner.getX(), y, inner.getWidth(), 1.0f);
        if (lit)
        {
            const auto glowColour = juce::Colour (0xff39c6ff);
            for (bool leftSide : { true, false })
            {
                // x0 is the glass edge and x1 the point 120 pixels inwards where the glow has
                // faded out. On the right side x1 is smaller than x0, which turns the gradient
                // around.
                const float x0 = leftSide ? inner.getX() : inner.getRight();
                const float x1 = leftSide ? inner.getX() + 120.0f : inner.getRight() - 120.0f;
                juce::ColourGradient grad (glowColour.withAlpha (0.28f), x0, inner.getCentreY(),
                                           glowColour.withAlpha (0.0f), x1, inner.getCentreY(), false);
                g.setGradientFill (grad);
                g.fillRect (leftSide ? inner.withWidth (120.0f) : inner.withTrimmedLeft (inner.getWidth() - 120.0f));
                g.setColour (glowColour.withAlpha (0.7f));
                // The bright line is 2 pixels wide and starts at x0 on the left but at x0 - 2 on
                // the right, so that it lies inside the glass on both sides.
                g.fillRect (leftSide ? x0 : x0 - 2.0f, inner.getY() + 30.0f, 2.0f, inner.getHeight() - 60.0f);
            }
        }
        // reflection across the upper part of the glass
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.05f), 0, inner.getY(),
                                                 juce::Colours::transparentWhite, 0, inner.getY() + 180.0f, false));
        g.fillRect (inner.withHeight (180.0f));
    }
    innerShadow (g, glass, juce::Colours::black, 14.0f, { 0.0f, 5.0f });
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (inner, 8.0f, 1.5f);
    return img;
}

namespace
{
// Flat white lettering for the overlays, without the engraved look of the panel captions. The last
// argument of drawText turns off ellipses, so a text that is too long gets no dots; the boxes have
// to be wide enough.
void print (juce::Graphics& g, const juce::String& text, Rect r, float height,
            juce::Justification j = juce::Justification::centred, float alpha = 0.85f,
            const juce::String& weight = "SemiBold")
{
    g.setFont (font (weight, height, 0.05f));
    g.setColour (printWhite.withAlpha (alpha));
    g.drawText (text, r, j, false);
}

// The dB scale beside a level meter, in page pixels (meter box in main-panel units).
void meterScale (juce::Graphics& g, pg::Box meter, bool labelsOnRight)
{
    // The meter boxes are given in main-panel units, so toPage moves them into the page's
    // coordinates first and the scale to pixels follows. That is why toRect is used here and not
    // px.
    auto m = toRect (pg::toPage (meter)).transformedBy (juce::AffineTransform::scale (s2));
    // the meters draw their 349-pixel strips stretched into the meter box; segment
    // s sits at fraction (s + 0.5) / 27 from the bottom of the strip.
    const int marks[] { 0, 4, 9, 13, 18, 22, 26 };
    const char* labels[] { "-60", "-42", "-30", "-20", "-12", "-6", "0" };
    for (int k = 0; k < 7; ++k)
    {
        // The strip keeps 3 pixels free at each end, and the 343 between are shared by 27 segments
        // of about 12.7. Mark 0 lands at (3 + 6.35) / 349, about 0.027, and mark 26 at about
        // 0.973. The fraction counts from the bottom, so y is subtracted from there.
        const float frac = (3.0f + ((349.0f - 6.0f) / 27.0f) * ((float) marks[k] + 0.5f)) / 349.0f;
        const float y = m.getBottom() - m.getHeight() * frac;
        // A clear gap between tick and label, so a tick never reads as a second minus sign.
        const float x = labelsOnRight ? m.getRight() + 8.0f : m.getX() - 38.0f;
        g.setColour (printWhite.withAlpha (0.45f));
        // Ticks are 3 pixels wide and stand 1 pixel off the meter. On either side this leaves 4
        // pixels between the tick and the box of its label.
        g.fillRect (labelsOnRight ? m.getRight() + 1.0f : m.getX() - 4.0f, y - 0.6f, 3.0f, 1.2f);
        print (g, labels[k], Rect (x, y - 8.0f, 30.0f, 16.0f), 13.0f,
               labelsOnRight ? juce::Justification::centredLeft : juce::Justification::centredRight, 0.6f);
    }
    // No caption above the meter: the Q read-outs and the link masters sit there.
}

// A scale beside a fader column (page units box of the fader).
void faderScale (juce::Graphics& g, Rect fader, float left, const juce::StringArray& labels, float yTop, float yBottom)
{
    for (int k = 0; k < labels.size(); ++k)
    {
        // The first label goes to yBottom and the last to yTop, with the rest evenly between, so
        // there must be at least two or this divides by zero. Five labels from 313 to 36 are 69.25
        // apart, which puts the middle one at 174.5.
        const float y = yBottom + (yTop - yBottom) * (float) k / (float) (labels.size() - 1);
        print (g, labels[k], Rect (left, fader.getY() + y - 8.0f, 36.0f, 16.0f), 13.0f,
               juce::Justification::centredRight, 0.7f);
    }
}
} // namespace

// The image has the size of the page frame, and its boxes are in page units scaled to pixels, so
// it lines up when laid over the frame at the same origin.
juce::Image eqScaleOverlay()
{
    auto img = makeImage (1284, 612);
    juce::Graphics g (img);
    auto P = [] (pg::Box b) { return Rect (b.x * s2, b.y * s2, b.w * s2, b.h * s2); };

    // dB scales of the band faders: the fader strip is bottom-aligned, 349 pixels
    // high, with the cap centre running from 36 (top, +14 dB) to 313 (-14 dB).
    const auto first = P (pg::bandGain (0)), last = P (pg::bandGain (9));
    const float stripTop = first.getBottom() - 349.0f;
    const juce::StringArray gains { "-14", "-7", "0", "+7", "+14" };
    // faderScale reads just the top of the fader rectangle, so x and width are left at zero and
    // the column's position comes from the next argument.
    faderScale (g, Rect (0, stripTop, 0, 349), first.getX() - 34.0f, gains, 36.0f, 313.0f);
    faderScale (g, Rect (0, stripTop, 0, 349), last.getRight() - 2.0f, gains, 36.0f, 313.0f);
    print (g, "dB", Rect (first.getX() - 38.0f, stripTop + 6.0f, 36.0f, 16.0f), 13.0f,
           juce::Justification::centredRight, 0.9f, "Bold");
    print (g, "dB", Rect (last.getRight() - 2.0f, stripTop + 6.0f, 36.0f, 16.0f), 13.0f,
           juce::Justification::centredRight, 0.9f, "Bold");

    meterScale (g, pg::inputMeter, true);
    meterScale (g, pg::outputMeter, false);

    // the Hz row under the faders
    const auto hzRow = P (pg::bandFrequencyLabel (0));
    print (g, "Hz", Rect (hzRow.getX() - 44.0f, hzRow.getY(), 36.0f, hzRow.getHeight()), 14.0f,
           juce::Justification::centredRight, 0.9f, "Bold");
    print (g, "BAND", Rect (hzRow.getX() - 60.0f, P (pg::bandActive (0)).getCentreY() - 9.0f, 52.0f, 18.0f), 13.0f,
           juce::Justification::centredRight, 0.75f, "Bold");

    // Q rows: icons (upper narrow bell = Q max, lower wide bell = Q min) and read-out brackets
    for (bool upper : { true, false })
    {
        // Both bells have feet 24 pixels either side of the centre; w only moves the curve's
        // control points. At 9 they crowd towards the middle and give a slim peak, at 20 they
        // spread and give a broad one.
        auto hot = P (upper ? pg::qMaxHotspot : pg::qMinHotspot);
        juce::Path bell;
        const float w = upper ? 9.0f : 20.0f;
        const float cx = hot.getX() + 22.0f, base = hot.getBottom() - 6.0f, top = hot.getY() + 6.0f;
        bell.startNewSubPath (cx - 24.0f, base);
        bell.cubicTo (cx - w, base, cx - w * 0.5f, top, cx, top);
        bell.cubicTo (cx + w * 0.5f, top, cx + w, base, cx + 24.0f, base);
        g.setColour (juce::Colour (0xffffd23a).withAlpha (0.85f));
        g.strokePath (bell, juce::PathStrokeType (2.2f));
        print (g, upper ? "MAX" : "MIN", hot.withTrimmedLeft (40.0f), 13.0f, juce::Justification::centredLeft, 0.85f,
               "Bold");
        // Just the frame around the number is drawn here, inset slightly from the read-out box;
        // the value itself is not part of the image.
        auto ro = P (upper ? pg::qMaxReadOut : pg::qMinReadOut);
        g.setColour (printWhite.withAlpha (0.35f));
        g.drawRoundedRectangle (ro.reduced (1.0f, 2.0f), 4.0f, 1.2f);
    }
    auto cq = P (pg::currentQReadOut);
    g.setColour (printWhite.withAlpha (0.35f));
    g.drawRoundedRectangle (cq.reduced (1.0f, 2.0f), 4.0f, 1.2f);
    print (g, "Q", Rect (cq.getX(), cq.getY() - 22.0f, cq.getWidth(), 20.0f), 15.0f, juce::Justification::centred, 0.9f,
           "Bold");

    // the Q-link bracket at the top right
    {
        auto hot = P (pg::linkHotspot), mx = P (pg::linkMax), mn = P (pg::linkMin);
        print (g, "Q LINK", hot, 15.0f, juce::Justification::centred, 0.9f, "Bold");
        juce::Path bracket;
        // The left and right brackets are two parts of one path, so a single stroke draws both.
        // Horizontal positions come from the upper box alone, which assumes that the lower one is
        // lined up with it.
        const float x = mx.getX() - 8.0f;
        bracket.startNewSubPath (x + 6.0f, mx.getY() + 2.0f);
        bracket.lineTo (x, mx.getY() + 2.0f);
        bracket.lineTo (x, mn.getBottom() - 2.0f);
        bracket.lineTo (x + 6.0f, mn.getBottom() - 2.0f);
        bracket.startNewSubPath (mx.getRight() + 2.0f, mx.getY() + 2.0f);
        bracket.lineTo (mx.getRight() + 8.0f, mx.getY() + 2.0f);
        bracket.lineTo (mx.getRight() + 8.0f, mn.getBottom() - 2.0f);
        bracket.lineTo (mx.getRight() + 2.0f, mn.getBottom() - 2.0f);
        g.setColour (juce::Colour (0xff7fe3ff).withAlpha (0.75f));
        g.strokePath (bracket, juce::PathStrokeType (2.0f));
        // a thin line from the link toggles' row to the bracket
        const auto lastLink = P (pg::bandLinkToggle (9));
        g.setColour (juce::Colour (0xff7fe3ff).withAlpha (0.3f));
        // The line starts 6 pixels after the last toggle and is 10 shorter than the distance to
        // the bracket, so it ends 4 pixels before it. The toggle must be more than 10 pixels away
        // for any line to appear.
        g.fillRect (lastLink.getRight() + 6.0f, lastLink.getCentreY() - 0.75f, x - lastLink.getRight() - 10.0f, 1.5f);
    }
    return img;
}

// Follows eqScaleOverlay: same image size, same meter scales, same 36 to 313 cap travel. Here the
// scales run from 0 at the bottom to 100 at the top, beside the first and the last of six sliders.
juce::Image driveOverlay()
{
    auto img = makeImage (1284, 612);
    juce::Graphics g (img);
    auto P = [] (pg::Box b) { return Rect (b.x * s2, b.y * s2, b.w * s2, b.h * s2); };

    meterScale (g, pg::inputMeter, true);
    meterScale (g, pg::outputMeter, false);

    const auto first = P (pg::driveSlider (0)), last = P (pg::driveSlider (5));
    const float stripTop = first.getBottom() - 349.0f;
    const juce::StringArray pct { "0", "25", "50", "75", "100" };
    faderScale (g, Rect (0, stripTop, 0, 349), first.getX() - 30.0f, pct, 36.0f, 313.0f);
    faderScale (g, Rect (0, stripTop, 0, 349), last.getRight() - 6.0f, pct, 36.0f, 313.0f);
    print (g, "%", Rect (first.getX() - 34.0f, stripTop + 4.0f, 36.0f, 16.0f), 15.0f, juce::Justification::centredRight,
           0.9f, "Bold");
    print (g, "%", Rect (last.getRight() - 6.0f, stripTop + 4.0f, 36.0f, 16.0f), 15.0f,
           juce::Justification::centredRight, 0.9f, "Bold");

    for (int k = 0; k < 6; ++k)
    {
        auto led = P (pg::driveLed (k));
        print (g, "D" + juce::String (k + 1), Rect (led.getX(), led.getY() - 30.0f, led.getWidth(), 24.0f), 18.0f,
               juce::Justification::centred, 0.9f, "Bold");
    }
    return img;
}

// The layers go from body to sheen to inner shadow, so the shadow also darkens the sheen. The
// outline comes last and is inset by 0.75, half its width, to keep the stroke inside the image.
juce::Image readOutStrip()
{
    auto img = makeImage (1278, 45);
    juce::Graphics g (img);
    const auto r = img.getBounds().toFloat();
    juce::Path p;
    p.addRoundedRectangle (r, 8.0f);
    fillVertical (g, p, r, juce::Colour (0xff0f1114), juce::Colour (0xff1b1e22));
    g.setColour (juce::Colours::white.withAlpha (0.05f));
    g.fillRoundedRectangle (r.reduced (4.0f, 3.0f).withHeight (14.0f), 5.0f);
    innerShadow (g, p, juce::Colours::black, 7.0f, { 0.0f, 2.0f });
    g.setColour (juce::Colour (0xff50555c));
    g.drawRoundedRectangle (r.reduced (0.75f), 8.0f, 1.5f);
    return img;
}

// The ring is centred at y 220 rather than 256 to make room for the name. With radius 150 and half
// the stroke, 23, it ends at y 393, above the text box that starts at 410.
juce::Image logo()
{
    auto img = makeImage (512, 512);
    juce::Graphics g (img);
    const juce::Point<float> c (256.0f, 220.0f);
    juce::Path ring;
    ring.addCentredArc (c.x, c.y, 150.0f, 150.0f, 0.0f, 0.7f, 2.0f * juce::MathConstants<float>::pi - 0.7f, true);
    const juce::PathStrokeType stroke (46.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    juce::Path solid;
    // The stroke is turned into a filled outline so that the drop shadow and the gradient can work
    // on the ring's full thickness instead of its centre line.
    stroke.createStrokedPath (solid, ring);
    dropShadow (g, solid, juce::Colours::black.withAlpha (0.5f), 18, { 0, 8 });
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffeef1f4), c.x, c.y - 170.0f, juce::Colour (0xff7b8088),
                                             c.x, c.y + 170.0f, false));
    g.fillPath (solid);
    g.setColour (juce::Colour (0xffd4442e));
    // The dot's centre is about 153 pixels from c, so it sits on the line of the ring, at the
    // right end of the gap. It is filled after the ring to stay on top where they touch.
    g.fillEllipse (c.x + 62.0f, c.y - 150.0f, 44.0f, 44.0f);
    g.setFont (font ("Bold", 64.0f, 0.35f));
    g.setColour (juce::Colours::white);
    g.drawText ("CORVANE", Rect (0.0f, 410.0f, 512.0f, 80.0f), juce::Justification::centred, false);
    return img;
}
} // namespace art
