// Control artwork: keys and their LEDs, symbol buttons, knobs, faders, selectors,
// meters and LED strips. Each function returns one finished image (a single
// picture or a vertical filmstrip, frame 0 at the top).

#include "ArtKit.h"
#include "Artwork.h"

#include "editor/PanelGeometry.h"

#include <cmath>

namespace art
{
namespace
{
const juce::Colour amber (0xffffb347);
const juce::Colour gold (0xffe8c060);
const juce::Colour dimGrey (0xff8a8f96);
// Shared by the red view LED, the lit bypass symbol and the top meter segments, so changing it
// recolours all three.
const juce::Colour ledRed (0xffff3b30);
const juce::Colour cyanWhite (0xffbff4ff);

constexpr float pi = juce::MathConstants<float>::pi;

// Copies the box field by field into JUCE's float rectangle. The braces forbid narrowing, so a
// field type that doesn't convert losslessly to float stops the build here instead of shifting the
// artwork.
Rect toRect (PanelGeometry::Box b)
{
    return { b.x, b.y, b.w, b.h };
}

// A lens in a slot: off = dark tinted glass, on = bright core with a halo.
void drawLedBar (juce::Graphics& g, Rect slot, juce::Colour colour, bool lit)
{
    // Half the height as corner radius turns the slot into a pill. The fill, the inner shadow and
    // the outline share this value so that their edges coincide.
    const float corner = slot.getHeight() * 0.5f;
    juce::Path p;
    p.addRoundedRectangle (slot, corner);
    if (lit)
    {
        // The halo goes down first. The lens is then painted over its middle, which leaves the
        // glow showing mainly around the slot.
        glowRect (g, slot, 22.0f, colour);
        fillVertical (g, p, slot, colour.brighter (0.6f), colour);
        juce::Path core;
        // The insets apply to each side, so the core keeps 84% of the slot's width and 40% of its
        // height. The radius is 0.2 of the slot height, half the core's own height, which makes
        // the core a pill as well.
        core.addRoundedRectangle (slot.reduced (slot.getWidth() * 0.08f, slot.getHeight() * 0.3f), corner * 0.4f);
        g.setColour (juce::Colours::white.withAlpha (0.85f));
        g.fillPath (core);
    }
    else
    {
        fillVertical (g, p, slot, colour.darker (2.6f).withAlpha (0.95f), colour.darker (1.8f).withAlpha (0.95f));
        innerShadow (g, p, juce::Colours::black.withAlpha (0.8f), 4.0f, { 0.0f, 1.5f });
    }
    // glass reflection
    juce::Path shine;
    shine.addRoundedRectangle (slot.reduced (4.0f, 2.0f).withHeight (slot.getHeight() * 0.32f), corner * 0.4f);
    g.setColour (juce::Colours::white.withAlpha (lit ? 0.35f : 0.12f));
    g.fillPath (shine);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawRoundedRectangle (slot, corner, 1.0f);
}

// Two frames of a key LED overlay (184 x 198 each): transparent except the LED.
juce::Image keyLed (juce::Colour colour)
{
    // Frame 0 is off and frame 1 is on. The slot is given in the coordinates of one 184 x 198
    // frame and the frame rectangle is ignored, so this relies on each frame being drawn with its
    // origin at its own top-left corner. pushRim uses the same image size, which lets the two be
    // laid over each other.
    return filmstrip (184, 198, 2,
                      [colour] (juce::Graphics& g, int i, Rect)
                      { drawLedBar (g, toRect (PanelGeometry::keyLedSlot), colour, i == 1); });
}

// Draws one state of a symbol by calling the callback several times: into an offscreen halo when
// lit, then as a shadow, then in the final colour. The halo call passes a rectangle starting at 0,
// 0, so a callback must place everything relative to the rectangle it gets and use the colour it
// gets.
void symbolFrame (juce::Graphics& g, Rect r, bool lit, juce::Colour litColour,
                  const std::function<void (juce::Graphics&, Rect, juce::Colour)>& symbol)
{
    const auto colour = lit ? litColour : dimGrey;
    if (lit)
    {
        // The opacity set for the halo copies would otherwise carry over into the symbol calls
        // below. The saved state is restored at the end of this block.
        juce::Graphics::ScopedSaveState save (g);
        auto halo = makeImage ((int) r.getWidth(), (int) r.getHeight());
        {
            // The inner scope ends this Graphics object before the halo is used as a source image,
            // so its drawing is complete by then.
            juce::Graphics hg (halo);
            symbol (hg, halo.getBounds().toFloat(), litColour.withAlpha (0.55f));
        }
        // cheap blur: stacked offsets of the symbol give a soft glow
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
            {
                // The loops make 25 copies, 2 px apart and reaching 4 px to each side. One copy
                // adds about 0.12 * 0.55 = 0.066 alpha. Where all 25 overlap this builds up to
                // about 0.82, and it falls off towards the edge where fewer copies meet.
                g.setOpacity (0.12f);
                g.drawImageAt (halo, (int) r.getX() + dx * 2, (int) r.getY() + dy * 2);
            }
        g.setOpacity (1.0f);
    }
    // shadow line under the symbol: it is printed on a dark bar
    symbol (g, r.translated (0.0f, 1.5f), juce::Colours::black.withAlpha (0.6f));
    // The symbol comes last, so it covers the middle of the glow and all but the lower rim of its
    // shadow.
    symbol (g, r, colour);
}

// Two-state strip for symbols whose frames differ just in lighting: frame 0 is grey, frame 1 uses
// litColour with a halo. The lambda holds references to the arguments, so it must not outlive this
// call.
juce::Image symbolButton (int w, int frameH, juce::Colour litColour,
                          const std::function<void (juce::Graphics&, Rect, juce::Colour)>& symbol)
{
    return filmstrip (w, frameH, 2,
                      [&] (juce::Graphics& g, int i, Rect r) { symbolFrame (g, r, i == 1, litColour, symbol); });
}

// The last argument of drawText turns the ellipsis off, so text that is too wide is not shortened
// to dots. Height and rectangle have to be chosen to fit each other.
void textSymbol (juce::Graphics& g, Rect r, juce::Colour c, const juce::String& text, float height,
                 const juce::String& weight = "Bold")
{
    g.setFont (font (weight, height, 0.04f));
    g.setColour (c);
    g.drawText (text, r, juce::Justification::centred, false);
}

// The angle is in radians, zero at twelve o'clock and growing clockwise, as in
// Path::addCentredArc. An angle of pi / 2 gives the point r to the right of c. The knob depends on
// this match to keep its pointer and marker in line with its arcs.
juce::Point<float> polar (juce::Point<float> c, float r, float angle)
{
    return { c.x + r * std::sin (angle), c.y - r * std::cos (angle) };
}

// Horizontal bar display in a recessed window, lit from the left (or from the
// centre when centred): Q sliders and trims.
void barDisplay (juce::Graphics& g, Rect r, float position, juce::Colour colour, bool centred, int ticks)
{
    juce::Path body;
    body.addRoundedRectangle (r.reduced (1.0f), 5.0f);
    fillVertical (g, body, r, juce::Colour (0xff101215), juce::Colour (0xff1b1e22));
    innerShadow (g, body, juce::Colours::black, 5.0f, { 0.0f, 2.0f });
    g.setColour (juce::Colour (0xff5a6068).withAlpha (0.8f));
    g.drawRoundedRectangle (r.reduced (1.0f), 5.0f, 1.2f);

    // The track keeps 84% of the width and 28% of the height. For the 91 x 32 Q slider it starts
    // at x = 7.28 and is 76.44 wide and 8.96 high. The side margins leave room for the thumb,
    // which reaches 2.5 px past the track at both ends.
    auto track = r.reduced (r.getWidth() * 0.08f, r.getHeight() * 0.36f);
    // The loop includes both ends, so ticks = 8 draws nine marks. ticks must not be zero, since it
    // divides the position below. For a centred display it should be even: with 12, mark 6 falls
    // exactly on the middle and is drawn long.
    for (int t = 0; t <= ticks; ++t)
    {
        const float x = track.getX() + track.getWidth() * (float) t / (float) ticks;
        const bool major = t == 0 || t == ticks || (centred && t == ticks / 2);
        g.setColour (juce::Colours::white.withAlpha (major ? 0.45f : 0.18f));
        g.fillRect (x - 0.6f, r.getY() + 4.0f, 1.2f, major ? 5.0f : 3.0f);
    }
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.fillRoundedRectangle (track, 2.0f);

    const float from = centred ? track.getCentreX() : track.getX();
    // position is expected to be in 0 to 1 and is not clamped here. A centred bar can end on
    // either side of its start, which is why the rectangle below sorts the two x values.
    const float to = track.getX() + track.getWidth() * position;
    auto lit = Rect::leftTopRightBottom (juce::jmin (from, to), track.getY(), juce::jmax (from, to), track.getBottom());
    // The width is zero at position 0, or at 0.5 when centred. Skipping the bar then also skips
    // its glow, so the resting state shows just the thumb.
    if (lit.getWidth() > 0.0f)
    {
        glowRect (g, lit, 5.0f, colour);
        g.setGradientFill (juce::ColourGradient (colour.brighter (0.5f), 0, lit.getY(), colour.darker (0.3f), 0,
                                                 lit.getBottom(), false));
        g.fillRoundedRectangle (lit, 2.0f);
    }
    // the thumb
    auto thumb = Rect (to - 2.5f, r.getY() + r.getHeight() * 0.22f, 5.0f, r.getHeight() * 0.56f);
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (thumb, 1.5f);
}
} // namespace

juce::Image keyLedGreen()
{
    return keyLed (juce::Colour (0xff3dff6e));
}
juce::Image keyLedBlue()
{
    return keyLed (juce::Colour (0xff3aa8ff));
}
juce::Image viewLedWhite()
{
    return keyLed (cyanWhite);
}
juce::Image viewLedRed()
{
    return keyLed (ledRed);
}

// A single transparent overlay, not a strip: a dark ring around the key body with a shadow falling
// inside it, which makes the key look pressed in.
juce::Image pushRim()
{
    auto img = makeImage (184, 198);
    juce::Graphics g (img);
    const auto body = toRect (PanelGeometry::keyBody);
    juce::Path ring;
    ring.addRoundedRectangle (body.expanded (6.0f), 18.0f);
    // Even-odd filling makes the second rectangle cut a hole into the first. With the default
    // non-zero rule both outlines would add up and the ring would become a solid block over the
    // key. The ring is 9 px wide, 6 outside the body and 3 inside.
    ring.setUsingNonZeroWinding (false);
    ring.addRoundedRectangle (body.reduced (3.0f), 12.0f);
    g.setColour (juce::Colours::black.withAlpha (0.82f));
    g.fillPath (ring);
    juce::Path inner;
    inner.addRoundedRectangle (body.reduced (3.0f), 12.0f);
    // This reuses the shape of the hole, so the shadow starts right where the ring ends. The
    // offset of 6 px downwards gives the upper edge the deeper shade.
    innerShadow (g, inner, juce::Colours::black.withAlpha (0.75f), 14.0f, { 0.0f, 6.0f });
    return img;
}

juce::Image bypassSymbol()
{
    return symbolButton (60, 38, ledRed,
                         [] (juce::Graphics& g, Rect r, juce::Colour c)
                         {
                             const auto centre = r.getCentre();
                             const float rad = r.getHeight() * 0.3f;
                             juce::Path arc;
                             // Arc angles run clockwise from twelve o'clock. Starting at 0.55 and
                             // stopping 0.55 short of a full turn leaves a gap of 1.1 radians,
                             // about 63 degrees, at the top, where the vertical stroke passes
                             // through.
                             arc.addCentredArc (centre.x, centre.y + 1.0f, rad, rad, 0.0f, 0.55f, 2.0f * pi - 0.55f,
                                                true);
                             g.setColour (c);
                             g.strokePath (arc,
                                           juce::PathStrokeType (3.2f, juce::PathStrokeType::curved,
                                                                 juce::PathStrokeType::rounded));
                             g.drawLine (centre.x, centre.y - rad - 2.0f, centre.x, centre.y + 1.0f, 3.2f);
                         });
}

juce::Image polaritySymbol()
{
    return symbolButton (58, 38, gold,
                         [] (juce::Graphics& g, Rect r, juce::Colour c)
                         {
                             const auto centre = r.getCentre();
                             const float rad = r.getHeight() * 0.27f;
                             g.setColour (c);
                             g.drawEllipse (centre.x - rad, centre.y - rad, rad * 2.0f, rad * 2.0f, 3.0f);
                             // The slash runs 1.25 radii along both axes, which puts its ends
                             // about 1.77 radii from the centre, clearly outside the circle. In
                             // the 38 px high frame that is 12.8 px up and down out of 19
                             // available.
                             g.drawLine (centre.x - rad * 1.25f, centre.y + rad * 1.25f, centre.x + rad * 1.25f,
                                         centre.y - rad * 1.25f, 3.0f);
                         });
}

// The frame number selects the active side: frame 0 lights A, frame 1 lights B. One letter is lit
// in each frame, so there is no all-off state.
juce::Image abLabel()
{
    return filmstrip (96, 38, 2,
                      [] (juce::Graphics& g, int i, Rect r)
                      {
                          auto left = r.withWidth (r.getWidth() * 0.5f), right = left.withX (r.getCentreX());
                          const auto f = font ("Bold", 26.0f);
                          // The unlit letter goes through the same call with a glow alpha of zero,
                          // which keeps the position of both letters identical in the two frames.
                          glowText (g, "A", left, f, i == 0 ? amber : dimGrey.darker (0.3f), i == 0 ? 1.0f : 0.0f);
                          glowText (g, "B", right, f, i == 1 ? amber : dimGrey.darker (0.3f), i == 1 ? 1.0f : 0.0f);
                          g.setColour (juce::Colours::white.withAlpha (0.25f));
                          g.fillRect (r.getCentreX() - 0.75f, r.getY() + 9.0f, 1.5f, r.getHeight() - 18.0f);
                      });
}

juce::Image copyLabels()
{
    return filmstrip (64, 38, 4,
                      [] (juce::Graphics& g, int i, Rect r)
                      {
                          // The frame number combines two choices: frames 0 and 1 point to B, 2
                          // and 3 point to A, and the odd one of each pair is lit. Frame 3 is thus
                          // the lit arrow to A.
                          const bool lit = (i % 2) == 1;
                          const auto c = lit ? amber : dimGrey;
                          const juce::String target = i < 2 ? "B" : "A";
                          auto arrowArea = r.withWidth (r.getWidth() * 0.55f).reduced (6.0f, 12.0f);
                          juce::Path arrow;
                          arrow.addArrow ({ arrowArea.getX(), arrowArea.getCentreY(), arrowArea.getRight(),
                                            arrowArea.getCentreY() },
                                          3.0f, 11.0f, 9.0f);
                          g.setColour (juce::Colours::black.withAlpha (0.6f));
                          g.fillPath (arrow, juce::AffineTransform::translation (0.0f, 1.5f));
                          g.setColour (c);
                          g.fillPath (arrow);
                          glowText (g, target, r.withTrimmedLeft (r.getWidth() * 0.55f), font ("Bold", 24.0f), c,
                                    lit ? 1.0f : 0.0f);
                      });
}

juce::Image menuSymbol()
{
    return symbolButton (62, 38, juce::Colours::white,
                         [] (juce::Graphics& g, Rect r, juce::Colour c)
                         {
                             g.setColour (c);
                             // The values -1, 0 and 1 put the bars 8 px apart around the centre.
                             // Subtracting 1.75, half the bar height, centres each bar on its
                             // line.
                             for (int k = -1; k <= 1; ++k)
                                 g.fillRoundedRectangle (r.getCentreX() - 13.0f,
                                                         r.getCentreY() + (float) k * 8.0f - 1.75f, 26.0f, 3.5f, 1.75f);
                         });
}

juce::Image arrow (bool left)
{
    return symbolButton (22, 38, juce::Colours::white,
                         [left] (juce::Graphics& g, Rect r, juce::Colour c)
                         {
                             juce::Path p;
                             const float cx = r.getCentreX(), cy = r.getCentreY(), s = 6.0f;
                             // The sign mirrors one outline for both directions. For left the tip
                             // lies at cx - 3.6 and the arms end at cx + 3.6; for right these
                             // swap. The vertical reach is 9.6 px either way.
                             const float dir = left ? 1.0f : -1.0f;
                             p.startNewSubPath (cx + dir * s * 0.6f, cy - s * 1.6f);
                             p.lineTo (cx - dir * s * 0.6f, cy);
                             p.lineTo (cx + dir * s * 0.6f, cy + s * 1.6f);
                             g.setColour (c);
                             g.strokePath (p,
                                           juce::PathStrokeType (3.0f, juce::PathStrokeType::mitered,
                                                                 juce::PathStrokeType::rounded));
                         });
}

// The two frames are two modes, not an unlit and a lit state, and their texts differ. That is why
// this builds its own strip instead of using symbolButton.
juce::Image meterModeLabel()
{
    return filmstrip (50, 17, 2,
                      [] (juce::Graphics& g, int i, Rect r)
                      {
                          glowText (g, i == 0 ? "RMS" : "PEAK", r, font ("Bold", 14.0f, 0.06f),
                                    i == 0 ? cyanWhite.withAlpha (0.85f) : amber, i == 0 ? 0.0f : 0.8f);
                      });
}

juce::Image soloLabel()
{
    return filmstrip (40, 40, 2,
                      [] (juce::Graphics& g, int i, Rect r)
                      {
                          // The disc has a radius of 15 in a frame 40 px wide. The glow radius of
                          // 20 reaches exactly to the frame edge and shows as a 5 px rim, since
                          // the disc is filled over it.
                          auto disc = r.reduced (5.0f);
                          juce::Path p;
                          p.addEllipse (disc);
                          if (i == 1)
                              glow (g, disc.getCentre(), 20.0f, juce::Colour (0xffffd84a).withAlpha (0.5f));
                          fillVertical (g, p, disc, i == 1 ? juce::Colour (0xffffe27a) : juce::Colour (0xff3a3d42),
                                        i == 1 ? juce::Colour (0xffd8a824) : juce::Colour (0xff24262a));
                          g.setColour (juce::Colours::black.withAlpha (0.7f));
                          g.drawEllipse (disc, 1.2f);
                          textSymbol (g, disc.translated (0.0f, -0.5f), i == 1 ? juce::Colour (0xff2a2000) : dimGrey,
                                      "S", 20.0f);
                      });
}

juce::Image bandSwitch()
{
    return filmstrip (65, 65, 2,
                      [] (juce::Graphics& g, int i, Rect r)
                      {
                          // The margin of 13 leaves a disc 39 px wide and room for its effects:
                          // the glow of the active state has a radius of 29.25, within the 32.5 px
                          // from the centre to the frame edge.
                          auto disc = r.reduced (13.0f);
                          const auto c = disc.getCentre();
                          if (i == 0)
                          {
                              // switched off: a red disc with a bar
                              juce::Path p;
                              p.addEllipse (disc);
                              dropShadow (g, p, juce::Colours::black.withAlpha (0.7f), 6, { 0, 2 });
                              fillVertical (g, p, disc, juce::Colour (0xffff5a4e), juce::Colour (0xffb0180e));
                              g.setColour (juce::Colours::white.withAlpha (0.25f));
                              // A flat highlight near the top. With the 39 px disc it is about
                              // 21.8 px wide and 9.8 px high, and after the upward shift it starts
                              // about 3 px below the disc's upper edge.
                              g.fillEllipse (disc.reduced (disc.getWidth() * 0.22f)
                                                 .withHeight (disc.getHeight() * 0.25f)
                                                 .translated (0.0f, -disc.getHeight() * 0.14f));
                              g.setColour (juce::Colours::white);
                              g.fillRoundedRectangle (c.x - disc.getWidth() * 0.3f, c.y - 2.5f, disc.getWidth() * 0.6f,
                                                      5.0f, 2.5f);
                          }
                          else
                          {
                              // active: a lit white ring
                              glow (g, c, disc.getWidth() * 0.75f, juce::Colours::white.withAlpha (0.22f));
                              g.setColour (juce::Colours::black.withAlpha (0.6f));
                              g.drawEllipse (disc.translated (0.0f, 1.5f), 3.5f);
                              g.setColour (juce::Colours::white);
                              g.drawEllipse (disc, 3.5f);
                          }
                      });
}

juce::Image linkSymbol()
{
    return symbolButton (56, 42, juce::Colour (0xff7fe3ff),
                         [] (juce::Graphics& g, Rect r, juce::Colour c)
                         {
                             g.setColour (c);
                             const auto centre = r.getCentre();
                             // The two pills are 18 px wide with centres 14 px apart, so they
                             // overlap by 4 px like chain links. Both are turned about the shared
                             // centre, not their own, which keeps them in one line; the negative
                             // angle lifts the right end.
                             for (int k = 0; k < 2; ++k)
                             {
                                 const float dx = k == 0 ? -7.0f : 7.0f;
                                 juce::Path link;
                                 link.addRoundedRectangle (centre.x + dx - 9.0f, centre.y - 5.5f, 18.0f, 11.0f, 5.5f);
                                 g.strokePath (link, juce::PathStrokeType (3.0f),
                                               juce::AffineTransform::rotation (-0.5f, centre.x, centre.y));
                             }
                         });
}

juce::Image helpSymbol()
{
    return symbolButton (50, 38, gold,
                         [] (juce::Graphics& g, Rect r, juce::Colour c)
                         {
                             auto disc = juce::Rectangle<float> (26.0f, 26.0f).withCentre (r.getCentre());
                             g.setColour (c);
                             g.drawEllipse (disc, 2.4f);
                             textSymbol (g, disc.translated (0.0f, 0.5f), c, "?", 19.0f);
                         });
}

// Main knob: a machined aluminium cap on a dark knurled skirt, an amber value arc.
juce::Image mainKnob()
{
    constexpr int size = 167;
    // The centre sits 1 px above the middle of the frame. The outermost stroke, 11 px wide at
    // radius 76, reaches 81.5 px, so it still fits at the top with 1 px to spare.
    const juce::Point<float> c (83.5f, 82.5f);
    // The sweep is 270 degrees, from 135 left of the top to 135 right of it, with the gap at the
    // bottom. Halfway gives angle 0, pointing straight up.
    const float startAngle = -0.75f * pi, endAngle = 0.75f * pi;

    // The parts that do not turn are painted once here and copied into each frame. Its highlight
    // therefore stays fixed while the pointer moves, as it would under a fixed lamp.
    auto base = makeImage (size, size);
    {
        juce::Graphics g (base);
        // scale track
        juce::Path track;
        track.addCentredArc (c.x, c.y, 76.0f, 76.0f, 0.0f, startAngle, endAngle, true);
        g.setColour (juce::Colours::black.withAlpha (0.75f));
        g.strokePath (track, juce::PathStrokeType (6.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour (juce::Colours::white.withAlpha (0.08f));
        g.strokePath (track, juce::PathStrokeType (1.0f), juce::AffineTransform::translation (0.0f, 3.5f));

        juce::Path skirt;
        skirt.addEllipse (c.x - 64.0f, c.y - 64.0f, 128.0f, 128.0f);
        dropShadow (g, skirt, juce::Colours::black.withAlpha (0.85f), 16, { 0, 8 });
        fillVertical (g, skirt, skirt.getBounds(), juce::Colour (0xff45484e), juce::Colour (0xff131416));
        // knurling
        for (int k = 0; k < 72; ++k)
        {
            // The marks are 5 degrees apart and alternate dark and light. The count must stay
            // even, or two dark marks would meet where the circle closes. They span radii 57 to
            // 63.5, between the cap at 53 and the skirt's edge at 64.
            const float a = (float) k / 72.0f * 2.0f * pi;
            const auto p0 = polar (c, 57.0f, a), p1 = polar (c, 63.5f, a);
            g.setColour ((k % 2) == 0 ? juce::Colours::black.withAlpha (0.55f)
                                      : juce::Colours::white.withAlpha (0.10f));
            g.drawLine ({ p0, p1 }, 2.0f);
        }
        // cap
        juce::Path cap;
        cap.addEllipse (c.x - 53.0f, c.y - 53.0f, 106.0f, 106.0f);
        dropShadow (g, cap, juce::Colours::black.withAlpha (0.8f), 6, { 0, 3 });
        fillVertical (g, cap, cap.getBounds(), juce::Colour (0xffd9dce0), juce::Colour (0xff7d8188));
    }
    // Works on the pixels between two Graphics scopes: after the cap is filled, so there is metal
    // to brush, and before the highlight and dimple, so those stay smooth. Radius 52 stops 1 px
    // inside the cap's edge.
    brushCircular (base, c, 52.0f, 38.0f, 11);
    {
        juce::Graphics g (base);
        // specular sweep from the upper left
        juce::ColourGradient spec (juce::Colours::white.withAlpha (0.55f), c.x - 30.0f, c.y - 40.0f,
                                   juce::Colours::white.withAlpha (0.0f), c.x + 20.0f, c.y + 30.0f, true);
        // The gradient is radial. Its second point sets the radius, here about 86 px from the
        // bright spot, so the light fades gradually across the whole cap.
        g.setGradientFill (spec);
        g.fillEllipse (c.x - 53.0f, c.y - 53.0f, 106.0f, 106.0f);
        g.setColour (juce::Colours::white.withAlpha (0.55f));
        g.drawEllipse (c.x - 52.5f, c.y - 52.5f, 105.0f, 105.0f, 1.0f);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.drawEllipse (c.x - 53.5f, c.y - 53.5f, 107.0f, 107.0f, 1.0f);
        // the dimple in the middle
        juce::Path dimple;
        dimple.addEllipse (c.x - 14.0f, c.y - 14.0f, 28.0f, 28.0f);
        fillVertical (g, dimple, dimple.getBounds(), juce::Colour (0xff8b9097), juce::Colour (0xffd0d4da));
        g.setColour (juce::Colours::black.withAlpha (0.25f));
        g.drawEllipse (dimple.getBounds(), 1.0f);
    }

    // With 181 frames one step is 270 / 180 = 1.5 degrees, and frame 90 is exactly upright. The
    // divisor below is one less than the frame count so that the last frame reaches the end angle;
    // change both together.
    return filmstrip (size, size, 181,
                      [&] (juce::Graphics& g, int i, Rect)
                      {
                          const float pos = (float) i / 180.0f;
                          const float angle = startAngle + (endAngle - startAngle) * pos;
                          // value arc with its glow
                          if (i > 0)
                          {
                              juce::Path arc;
                              arc.addCentredArc (c.x, c.y, 76.0f, 76.0f, 0.0f, startAngle, angle, true);
                              g.setColour (amber.withAlpha (0.22f));
                              g.strokePath (arc,
                                            juce::PathStrokeType (11.0f, juce::PathStrokeType::curved,
                                                                  juce::PathStrokeType::rounded));
                              g.setColour (amber);
                              g.strokePath (arc,
                                            juce::PathStrokeType (4.0f, juce::PathStrokeType::curved,
                                                                  juce::PathStrokeType::rounded));
                              g.setColour (juce::Colours::white.withAlpha (0.7f));
                              g.strokePath (arc,
                                            juce::PathStrokeType (1.2f, juce::PathStrokeType::curved,
                                                                  juce::PathStrokeType::rounded));
                          }
                          g.drawImageAt (base, 0, 0);
                          // pointer: a dark groove with a lit line
                          const auto p0 = polar (c, 22.0f, angle), p1 = polar (c, 47.0f, angle);
                          g.setColour (juce::Colours::black.withAlpha (0.55f));
                          // Three strokes of falling width, 6, 5 and 2.2 px, build the groove.
                          // They run from radius 22 to 47, clear of the dimple at 14 and the cap
                          // edge at 53.
                          g.drawLine ({ p0.translated (0.0f, 1.2f), p1.translated (0.0f, 1.2f) }, 6.0f);
                          g.setColour (juce::Colour (0xff1a1b1e));
                          g.drawLine ({ p0, p1 }, 5.0f);
                          g.setColour (amber.brighter (0.3f));
                          g.drawLine ({ p0, p1 }, 2.2f);
                          // the arc's end marker on the track
                          const auto tip = polar (c, 76.0f, angle);
                          // Drawn in frame 0 too, so the lowest setting still has a marker. Radius
                          // 76 is the track's own radius; the two must change together.
                          glow (g, tip, 9.0f, amber.withAlpha (0.8f));
                          g.setColour (juce::Colours::white);
                          g.fillEllipse (tip.x - 2.5f, tip.y - 2.5f, 5.0f, 5.0f);
                      });
}

juce::Image graphTypeSelector()
{
    // The index is the frame number, so the order of the labels fixes the order of the frames.
    // Their count must agree with the strip's frame count and the dot loop, all three here. Being
    // static, the array can be used without a capture.
    static const char* labels[] { "EQ+SPECTR", "EQ+CURVE", "EQUALIZER" };
    return filmstrip (126, 42, 3,
                      [] (juce::Graphics& g, int i, Rect r)
                      {
                          auto body = r.reduced (2.0f, 3.0f);
                          juce::Path p;
                          p.addRoundedRectangle (body, 7.0f);
                          dropShadow (g, p, juce::Colours::black.withAlpha (0.7f), 5, { 0, 2 });
                          fillVertical (g, p, body, juce::Colour (0xff3b3f45), juce::Colour (0xff1d1f23));
                          bevel (g, body, 7.0f, 2.0f, 0.35f, 0.5f);
                          // The 22 px taken off the right keep the text out of the column of dots,
                          // which is centred 12 px from that edge.
                          glowText (g, labels[i], body.withTrimmedRight (22.0f).withTrimmedLeft (6.0f),
                                    font ("SemiBold", 15.0f, 0.03f), cyanWhite, 0.6f);
                          // The dots lie 9, 18 and 27 px below the top of the 36 px high body,
                          // which spaces them evenly. The dot whose number equals the frame is
                          // lit.
                          for (int k = 0; k < 3; ++k)
                          {
                              const auto dot =
                                  juce::Point<float> (body.getRight() - 12.0f, body.getY() + 9.0f + 9.0f * (float) k);
                              if (k == i)
                                  glow (g, dot, 7.0f, cyanWhite.withAlpha (0.7f));
                              g.setColour (k == i ? juce::Colours::white : juce::Colours::black.withAlpha (0.7f));
                              g.fillEllipse (dot.x - 2.5f, dot.y - 2.5f, 5.0f, 5.0f);
                          }
                      });
}

namespace
{
// Vertical fader: slot, tick marks and a cap; fill lights the slot under the cap.
juce::Image fader (int width, int numFrames, juce::Colour accent, bool fillFromBottom, bool centreDetent,
                   juce::int64 seed)
{
    constexpr int height = 349;
    const float cx = (float) width * 0.5f;
    const float top = 36.0f, bottom = 313.0f; // cap centre travel
    const float capW = (float) width * 0.62f, capH = 34.0f;

    auto base = makeImage (width, height);
    {
        juce::Graphics g (base);
        // The slot runs 10 px past the cap's travel at both ends, so it is still seen as
        // continuing when the cap centre stops at 36 or 313.
        auto slot = Rect (cx - 4.0f, top - 10.0f, 8.0f, bottom - top + 20.0f);
        recess (g, slot, 4.0f, juce::Colour (0xff050607));
        // Fifteen marks divide the 277 px of travel into steps of about 19.8 px, counted from the
        // bottom. Marks 0, 7 and 14 are the long ones.
        for (int t = 0; t <= 14; ++t)
        {
            const float y = bottom - (bottom - top) * (float) t / 14.0f;
            const bool major = t == 0 || t == 14 || (centreDetent && t == 7) || (! centreDetent && (t % 7) == 0);
            const float len = major ? 12.0f : 7.0f;
            g.setColour (juce::Colours::white.withAlpha (major ? 0.6f : 0.3f));
            g.fillRect (cx - 10.0f - len, y - 0.75f, len, 1.5f);
            g.fillRect (cx + 10.0f, y - 0.75f, len, 1.5f);
        }
    }

    // The cap is an image of its own so that each frame can place it elsewhere. The 24 px of
    // padding hold the drop shadow; the body's offset of 12 and 10 inside it is subtracted again
    // when the cap is placed.
    auto cap = makeImage ((int) capW + 24, (int) capH + 24);
    {
        juce::Graphics g (cap);
        auto body = Rect (12.0f, 10.0f, capW, capH);
        juce::Path p;
        p.addRoundedRectangle (body, 5.0f);
        dropShadow (g, p, juce::Colours::black.withAlpha (0.9f), 10, { 0, 5 });
        fillVertical (g, p, body, juce::Colour (0xffe4e7ea), juce::Colour (0xff6f737a));
    }
    // Brushing comes after the fill and before the grooves, so the grain covers the metal but not
    // the lines. The area repeats the body's position in whole pixels, and the seed gives each
    // fader its own grain.
    brush (cap, { 12, 10, (int) capW, (int) capH }, 26.0f, seed, 10);
    {
        juce::Graphics g (cap);
        auto body = Rect (12.0f, 10.0f, capW, capH);
        // grip grooves and the index line
        for (int k = -2; k <= 2; ++k)
        {
            if (k == 0)
                continue;
            // The grooves lie 6 and 12 px above and below the middle, which is skipped for the
            // index line. Each is a dark line with a light one directly beneath, so it reads as
            // cut into the metal.
            const float y = body.getCentreY() + (float) k * 6.0f;
            g.setColour (juce::Colours::black.withAlpha (0.35f));
            g.fillRect (body.getX() + 4.0f, y - 0.6f, body.getWidth() - 8.0f, 1.2f);
            g.setColour (juce::Colours::white.withAlpha (0.4f));
            g.fillRect (body.getX() + 4.0f, y + 0.6f, body.getWidth() - 8.0f, 1.0f);
        }
        g.setColour (juce::Colour (0xff141517));
        g.fillRect (body.getX() + 2.0f, body.getCentreY() - 2.0f, body.getWidth() - 4.0f, 4.0f);
        g.setColour (accent);
        g.fillRect (body.getX() + 3.0f, body.getCentreY() - 1.0f, body.getWidth() - 6.0f, 2.0f);
        bevel (g, body, 5.0f, 2.0f, 0.6f, 0.45f);
    }

    return filmstrip (width, height, numFrames,
                      [&] (juce::Graphics& g, int i, Rect)
                      {
                          // numFrames must be at least 2, or this divides by zero. Position 0 puts
                          // the cap at y = 313 and position 1 at y = 36, since y grows downwards.
                          const float pos = (float) i / (float) (numFrames - 1);
                          const float y = bottom - (bottom - top) * pos;
                          g.drawImageAt (base, 0, 0);
                          // The light starts at the lower end or at mid travel, y = 174.5. In the
                          // second case it shows the distance from the centre, upwards or
                          // downwards, hence the sorted y values below.
                          const float from = fillFromBottom ? bottom + 8.0f : (top + bottom) * 0.5f;
                          auto lit = Rect::leftTopRightBottom (cx - 2.0f, juce::jmin (from, y), cx + 2.0f,
                                                               juce::jmax (from, y));
                          // Leaves out the light when the cap rests at mid travel. For the band
                          // fader that is frame 78 of 157; one frame further the bar is already
                          // about 1.8 px high and is drawn.
                          if (lit.getHeight() > 0.5f)
                          {
                              glowRect (g, lit, 6.0f, accent);
                              g.setColour (accent.brighter (0.3f));
                              g.fillRect (lit);
                          }
                          // drawImageAt takes whole pixels, so the position is rounded, not cut
                          // off, which keeps the error within half a pixel. For the drive fader's
                          // frame 0 the image goes to x = 10 and y = 313 - 17 - 10 = 286.
                          g.drawImageAt (cap, (int) std::lround (cx - capW * 0.5f - 12.0f),
                                         (int) std::lround (y - capH * 0.5f - 10.0f));
                      });
}

// A column of 27 LED segments; the lowest `lit` are on.
void segmentColumn (juce::Graphics& g, Rect r, int lit, const std::function<juce::Colour (int)>& colourOf,
                    bool drawUnlit, int onlySegment = -1)
{
    // Leaves 3 px free at the top and the bottom. In a column 349 px high the pitch is 343 / 27,
    // about 12.7 px, of which 4 px are the gap between segments.
    const float pitch = (r.getHeight() - 6.0f) / 27.0f;
    for (int s = 0; s < 27; ++s)
    {
        // A value of onlySegment from 0 up overrides lit and turns on that one segment; the
        // default -1 gives the filled column.
        const bool on = onlySegment >= 0 ? s == onlySegment : s < lit;
        // Without drawUnlit the dark segments are not painted at all, so the background stays
        // transparent and the result can lie over another column.
        if (! on && ! drawUnlit)
            continue;
        // Segment 0 is at the bottom. At a height of 349 it spans y = 335.3 to 344, and segment 26
        // spans 5 to 13.7. The added 2 px split the gap evenly above and below a segment.
        auto seg = Rect (r.getX(), r.getBottom() - 3.0f - pitch * (float) (s + 1) + 2.0f, r.getWidth(), pitch - 4.0f);
        const auto c = colourOf (s);
        if (on)
        {
            glowRect (g, seg, 5.0f, c);
            g.setGradientFill (juce::ColourGradient (c.brighter (0.4f), seg.getX(), seg.getY(), c.darker (0.25f),
                                                     seg.getX(), seg.getBottom(), false));
            g.fillRoundedRectangle (seg, 2.0f);
            g.setColour (juce::Colours::white.withAlpha (0.55f));
            g.fillRoundedRectangle (seg.reduced (seg.getWidth() * 0.12f, seg.getHeight() * 0.32f), 1.0f);
        }
        else
        {
            g.setColour (c.darker (2.2f).withAlpha (0.9f).withMultipliedSaturation (0.5f));
            g.fillRoundedRectangle (seg, 2.0f);
            g.setColour (juce::Colours::white.withAlpha (0.05f));
            g.drawRoundedRectangle (seg, 2.0f, 1.0f);
        }
    }
}

// Segments 24, 25 and 26, the top three, are red. bandBar changes its colour at the same index, so
// move both together.
juce::Colour meterColour (int s)
{
    return s >= 24 ? ledRed : juce::Colour (0xfff2f6ff);
}
} // namespace

// The odd frame count gives an exact middle, frame 78, with 78 steps on either side; the fill
// starts from there.
juce::Image bandFader()
{
    return fader (92, 157, juce::Colour (0xff56d7ff), false, true, 21);
}
// Has the same 158 frames as driveLed, so equal frame numbers stand for the same fraction of the
// range in both.
juce::Image driveFader()
{
    return fader (115, 158, juce::Colour (0xffff8a2a), true, false, 22);
}

juce::Image bandFaderBack()
{
    auto img = makeImage (77, 349);
    juce::Graphics g (img);
    // No segment is lit, so this is the dark column alone. The rectangle equals a bandBar frame
    // reduced by 14 px on both sides, 77 - 28 = 49, which makes the segments of both line up.
    segmentColumn (
        g, Rect (14.0f, 0.0f, 49.0f, 349.0f), 0, [] (int) { return juce::Colour (0xff56d7ff); }, true);
    return img;
}

juce::Image qSlider()
{
    // Seventy frames divided by 69 run from exactly 0 to exactly 1.
    return filmstrip (91, 32, 70,
                      [] (juce::Graphics& g, int i, Rect r)
                      { barDisplay (g, r, (float) i / 69.0f, juce::Colour (0xffffd23a), false, 8); });
}

juce::Image trimKnob()
{
    // Frame 50 of 101 is exactly 0.5, where the centred bar has no width and just the thumb shows.
    // Another frame count should stay odd to keep that neutral frame.
    return filmstrip (150, 39, 101,
                      [] (juce::Graphics& g, int i, Rect r)
                      { barDisplay (g, r, (float) i / 100.0f, juce::Colour (0xff56d7ff), true, 12); });
}

juce::Image refPitchDisplay()
{
    return filmstrip (116, 34, 113,
                      [] (juce::Graphics& g, int i, Rect r)
                      {
                          juce::Path body;
                          body.addRoundedRectangle (r.reduced (1.0f), 5.0f);
                          fillVertical (g, body, r, juce::Colour (0xff0e1013), juce::Colour (0xff1a1d21));
                          innerShadow (g, body, juce::Colours::black, 5.0f, { 0.0f, 2.0f });
                          g.setColour (juce::Colour (0xff5a6068));
                          g.drawRoundedRectangle (r.reduced (1.0f), 5.0f, 1.2f);
                          glowText (g, "A4", r.withWidth (r.getWidth() * 0.4f).withTrimmedLeft (4.0f),
                                    font ("Bold", 16.0f, 0.04f), amber, 0.5f);
                          g.setColour (juce::Colours::white.withAlpha (0.2f));
                          // The divider and the line below take x from the width alone, which
                          // presumes that the frame starts at x = 0. The area to the right of the
                          // divider gets no digits here; it is left free above the position line.
                          g.fillRect (r.getWidth() * 0.4f, r.getY() + 6.0f, 1.0f, r.getHeight() - 12.0f);
                          // position line under the digits
                          auto line = Rect (r.getWidth() * 0.44f, r.getBottom() - 5.0f, r.getWidth() * 0.52f, 2.0f);
                          g.setColour (juce::Colours::black.withAlpha (0.8f));
                          g.fillRect (line);
                          g.setColour (amber);
                          // Frame 0 has an empty line and frame 112 a full one of about 60.3 px;
                          // frame 56 fills half.
                          g.fillRect (line.withWidth (line.getWidth() * (float) i / 112.0f));
                      });
}

juce::Image meterBar()
{
    // Twenty-eight frames are the 27 segments plus an all-off frame 0, so the frame number is the
    // number of lit segments.
    return filmstrip (50, 349, 28,
                      [] (juce::Graphics& g, int k, Rect r)
                      { segmentColumn (g, r.reduced (9.0f, 0.0f), k, meterColour, true); });
}

juce::Image meterHold()
{
    return filmstrip (50, 349, 28,
                      [] (juce::Graphics& g, int k, Rect r)
                      {
                          // Frame 0 stays empty, meaning no hold mark. Frame k shows segment k -
                          // 1, the topmost lit one in frame k of meterBar. Both use the same size
                          // and inset, so the mark lands on that segment.
                          if (k > 0)
                              segmentColumn (g, r.reduced (9.0f, 0.0f), 0, meterColour, false, k - 1);
                      });
}

juce::Image bandBar (int band)
{
    // low bands warm, high bands cool
    const float t = (float) band / 9.0f;
    // Band 0 gets hue 0.08, an orange, and band 9 gets 0.53, a cyan. band is expected to be 0 to
    // 9; it is not clamped.
    const auto hue = juce::Colour::fromHSV (0.08f + 0.45f * t, 0.75f, 1.0f, 1.0f);
    return filmstrip (77, 349, 28,
                      [hue] (juce::Graphics& g, int k, Rect r)
                      {
                          // The colour callback makes the top three segments a paler version of
                          // the band's hue instead of switching to red, so the band remains
                          // recognisable at high levels.
                          segmentColumn (
                              g, r.reduced (14.0f, 0.0f), k,
                              [hue] (int s) { return s >= 24 ? hue.brighter (0.5f).withSaturation (0.3f) : hue; },
                              true);
                      });
}

juce::Image driveLed()
{
    return filmstrip (
        111, 77, 158,
        [] (juce::Graphics& g, int i, Rect r)
        {
            const float v = (float) i / 157.0f;
            const auto c = r.getCentre();
            const float rad = 17.0f;
            juce::Path bezel;
            bezel.addEllipse (c.x - rad - 5.0f, c.y - rad - 5.0f, (rad + 5.0f) * 2.0f, (rad + 5.0f) * 2.0f);
            fillVertical (g, bezel, bezel.getBounds(), juce::Colour (0xff0a0b0c), juce::Colour (0xff5b5f66));
            // The square root lifts the lens out of dark brown early, while the square holds back
            // the shift from orange to near white. At v = 0.25 the lens is already half way to a
            // colour that is just 6% towards white; at v = 1 it is fully the near white.
            const auto lens = mix (juce::Colour (0xff2a1208),
                                   mix (juce::Colour (0xffff6a00), juce::Colour (0xfffff1d8), v * v), std::sqrt (v));
            if (v > 0.0f)
                glow (g, c, rad + 30.0f * v, juce::Colour (0xffff8a20).withAlpha (0.75f * v));
            juce::Path p;
            p.addEllipse (c.x - rad, c.y - rad, rad * 2.0f, rad * 2.0f);
            g.setGradientFill (juce::ColourGradient (lens.brighter (0.3f + 0.5f * v), c.x, c.y - rad * 0.3f,
                                                     lens.darker (0.6f), c.x, c.y + rad, true));
            g.fillPath (p);
            // The shadow's alpha falls from 0.8 when dark to 0.1 at full drive, so the lens looks
            // hollow when off and filled with light when on.
            innerShadow (g, p, juce::Colours::black.withAlpha (0.7f * (1.0f - v) + 0.1f), 5.0f, { 0.0f, 2.0f });
            g.setColour (juce::Colours::white.withAlpha (0.25f + 0.3f * v));
            g.fillEllipse (c.x - rad * 0.5f, c.y - rad * 0.75f, rad, rad * 0.45f);
        });
}
} // namespace art
