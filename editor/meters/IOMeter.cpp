/*
 * Turns readings polled from two sources into four values that rise at once and fall slowly, and
 * draws the pair that the mode selects. Each poll clamps both readings, moves the values through
 * follow, prepares images and text layouts, and requests a repaint only when the visible result
 * differs from the last request. The hold timers merely release a value to fall, so the movement
 * itself happens in the poll. paint leaves behind the bar rectangle and display scale that the
 * next poll prepares for; until a cached paint has run, nothing is prepared.
 */
#include "editor/meters/IOMeter.h"

#include "editor/controls/EmbeddedImages.h"
#include "editor/drawing/PrescaledImage.h"

#include "TarvoloArt.h"

#include <cmath>
#include <cstdio>

namespace
{
// Ramp lengths: 10 ms (RMS) and 5 ms (peak) counted at 44.1 kHz. The rate only
// fixes the number of steps of each fall; the meter does not follow the audio rate.
constexpr int rmsSteps = 440, peakSteps = 220;
// Levels from the meter's -60 dB minimum up to this floor all show frame 0, while the hold text
// still tells them apart.
constexpr float barFloorDb = -48.0f;

// The hold text as paint writes it: juce::String (value, 1), i.e. the value in
// fixed notation with one decimal, as the C library prints it.
std::array<char, 16> holdText (float value) noexcept
{
    // Zero-filled because Shown compares all 16 characters, including those after the terminator.
    std::array<char, 16> text {};
    std::snprintf (text.data(), text.size(), "%.1f", (double) value);
    return text;
}

// Slots of the laid-out hold texts: tenths of a dB from -60.0 to 12.0, then
// "-0.0" (a value just below zero) and "-100.0" (a meter in neither mode).
constexpr int lowestTenths = -600, highestTenths = 120;
constexpr int negativeZeroSlot = highestTenths - lowestTenths + 1;
constexpr int noModeSlot = negativeZeroSlot + 1;
constexpr int numTextSlots = noModeSlot + 1;

// Maps a printed text back to its slot, or -1 if it has none. "-3.4" gives whole 3 and tenths -34,
// hence slot -34 + 600 = 566.
int slotOfText (const std::array<char, 16>& text) noexcept
{
    const char* c = text.data();
    const bool negative = *c == '-';
    if (negative)
        ++c;
    int whole = 0, digits = 0;
    for (; *c >= '0' && *c <= '9'; ++c, ++digits)
        whole = whole * 10 + (*c - '0');
    // The tests run left to right and stop at the first mismatch, so nothing beyond the terminator
    // is read.
    if (digits == 0 || digits > 3 || c[0] != '.' || c[1] < '0' || c[1] > '9' || c[2] != 0)
        return -1;
    const int tenths = (whole * 10 + (c[1] - '0')) * (negative ? -1 : 1);
    // Tenths of 0 would otherwise land in the slot of "0.0" and lose the sign.
    if (negative && tenths == 0)
        return negativeZeroSlot;
    // Must come before the range test, which would reject -1000.
    if (tenths == -1000)
        return noModeSlot;
    return tenths >= lowestTenths && tenths <= highestTenths ? tenths - lowestTenths : -1;
}
} // namespace

IOMeter::IOMeter (MeterLevelSource rms, MeterLevelSource peak)
    : rmsSource (std::move (rms)),
      peakSource (std::move (peak))
{
    barFrames =
        EmbeddedImages::cutFrames (EmbeddedImages::load (TarvoloArt::meter_bar_png, TarvoloArt::meter_bar_pngSize),
                                   segments);
    holdFrames =
        EmbeddedImages::cutFrames (EmbeddedImages::load (TarvoloArt::meter_hold_png, TarvoloArt::meter_hold_pngSize),
                                   segments);

    for (auto* v : { &rmsBar, &rmsHold })
    {
        // The step count has to be set before any ramp starts. The value then begins at minDb,
        // since a default linear SmoothedValue begins at 0, which here would be a full bar.
        v->reset (rmsSteps);
        v->setCurrentAndTargetValue (minDb);
    }
    for (auto* v : { &peakBar, &peakHold })
    {
        v->reset (peakSteps);
        v->setCurrentAndTargetValue (minDb);
    }
    startTimer (pollTimer, pollInterval);
    // The hold timers' objects exist from here on, so starting one later on a
    // rising level makes nothing.
    for (int id = rmsBarHoldTimer; id <= peakHoldHoldTimer; ++id)
    {
        startTimer (id, 1000);
        stopTimer (id);
    }
}

IOMeter::~IOMeter()
{
    // Relies on consecutive timer ids, so a new timer has to lie within this range to be stopped
    // here.
    for (int id = pollTimer; id <= peakHoldHoldTimer; ++id)
        stopTimer (id);
}

void IOMeter::setFramesForTesting (juce::Array<juce::Image> bar, juce::Array<juce::Image> hold)
{
    barFrames = std::move (bar);
    holdFrames = std::move (hold);
    // Requested directly, because the poll compares frame numbers and would not notice new images.
    repaint();
}

// While the hold runs and the reading is lower, neither branch applies and the value stays put.
void IOMeter::follow (Smoothed& value, float reading, bool& falling, int holdTimerId, int holdMs, int stepsPerTick)
{
    if (reading >= value.getCurrentValue())
    {
        value.setCurrentAndTargetValue (reading);
        falling = false;
        // Restarting the timer begins the hold anew. As equal readings also come here, a steady
        // level keeps its hold running.
        startTimer (holdTimerId, holdMs);
    }
    else if (falling)
    {
        // A new target restarts the ramp from where the value is now.
        value.setTargetValue (reading);
        // With a steady reading, a fall of 44 dB over 440 steps is 0.1 dB a step, so 26 steps drop
        // 2.6 dB per poll and the reading is reached in 17 polls. If the reading changes every
        // poll, each one covers only 26/440 of the remaining gap.
        value.skip (stepsPerTick);
    }
}

void IOMeter::timerCallback (int timerID)
{
    switch (timerID)
    {
        case pollTimer:
        {
            // One reading feeds both the bar and its hold value, so they cannot disagree within a
            // poll. A missing source counts as minDb.
            const float r = juce::jlimit (minDb, maxDb, rmsSource ? rmsSource() : minDb);
            const float p = juce::jlimit (minDb, maxDb, peakSource ? peakSource() : minDb);
            rmsValue = r;
            peakValue = p;
            follow (rmsBar, r, rmsBarFalling, rmsBarHoldTimer, 400, 26);
            follow (peakBar, p, peakBarFalling, peakBarHoldTimer, 300, 30);
            follow (rmsHold, r, rmsHoldFalling, rmsHoldHoldTimer, 2500, 15);
            follow (peakHold, p, peakHoldFalling, peakHoldHoldTimer, 2500, 15);
            prepareForPaint();
            // Only a new frame, marker or text changes the picture.
            if (const auto shown = shownNow(); ! (shown == requested))
            {
                // The default frame numbers of -1 never match a real frame, so the first poll
                // always requests a repaint.
                requested = shown;
                repaint();
            }
            break;
        }
        case rmsBarHoldTimer:
            // Makes the timer fire once per hold; the fall itself starts at the next poll that
            // finds a lower reading.
            stopTimer (timerID);
            rmsBarFalling = true;
            break;
        case peakBarHoldTimer:
            stopTimer (timerID);
            peakBarFalling = true;
            break;
        case rmsHoldHoldTimer:
            stopTimer (timerID);
            rmsHoldFalling = true;
            break;
        case peakHoldHoldTimer:
            stopTimer (timerID);
            peakHoldFalling = true;
            break;
        default: break;
    }
}

// The exponent bends the scale slightly towards the lower frames. With 28 segments, -24 dB gives t
// = 0.5, 0.5^1.1 is about 0.467, times 27 is 12.6, so frame 13. Levels above 0 dB stay at frame
// 27.
int IOMeter::frameForLevel (float levelDb, int numSegments)
{
    const float t = (juce::jlimit (barFloorDb, 0.0f, levelDb) - barFloorDb) / -barFloorDb;
    return (int) std::round ((float) (numSegments - 1) * std::pow (t, 1.1f));
}

float IOMeter::getDisplayedBar() const noexcept
{
    return mode == 1 ? rmsBar.getCurrentValue() : mode == 0 ? peakBar.getCurrentValue() : barFloorDb;
}

float IOMeter::getDisplayedHold() const noexcept
{
    // Prints as "-100.0", the text that has its own slot for a mode other than 0 or 1.
    return mode == 1 ? rmsHold.getCurrentValue() : mode == 0 ? peakHold.getCurrentValue() : -100.0f;
}

IOMeter::Shown IOMeter::shownNow() const noexcept
{
    Shown s;
    s.barFrame = frameForLevel (getDisplayedBar(), segments);
    const float hold = getDisplayedHold();
    s.holdFrame = frameForLevel (hold, segments);
    s.marker = s.holdFrame > s.barFrame;
    // Tests the unrounded level: -3.04 dB is written as "-3.0" but stays yellow.
    s.red = hold >= -3.0f;
    s.text = holdText (hold);
    return s;
}

void IOMeter::layOutTexts()
{
    const float h = (float) getHeight();
    textFont = juce::Font (0.075f * h, juce::Font::bold);
    textFont.setHorizontalScale (0.6f);
    // Records the size these layouts belong to; a different component size makes the next
    // preparation build them again.
    textLayoutSize = { getWidth(), getHeight() };

    // As drawFittedText lays each one out into the text strip.
    const auto area = juce::Rectangle<int> (0, 0, getWidth(), (int) (0.06f * h)).toFloat();
    textLayouts.assign ((size_t) numTextSlots, {});
    const auto layOut = [&] (int slot, const char* text)
    {
        textLayouts[(size_t) slot].addFittedText (textFont, text, area.getX(), area.getY(), area.getWidth(),
                                                  area.getHeight(), juce::Justification::centred, 1, 0.0f);
    };
    // Printing each value through holdText gives the same text that slotOfText later parses. Zero
    // comes out as "0.0" here, so "-0.0" needs its own call.
    for (int tenths = lowestTenths; tenths <= highestTenths; ++tenths)
        layOut (tenths - lowestTenths, holdText ((float) tenths / 10.0f).data());
    layOut (negativeZeroSlot, "-0.0");
    layOut (noModeSlot, "-100.0");
}

// The bounds check covers both a text without a slot and layouts not yet made; either gives
// nullptr, and paint then fits the text itself.
const juce::GlyphArrangement* IOMeter::layoutOfText (const std::array<char, 16>& text) const noexcept
{
    const int slot = slotOfText (text);
    return juce::isPositiveAndBelow (slot, (int) textLayouts.size()) ? &textLayouts[(size_t) slot] : nullptr;
}

void IOMeter::prepareForPaint()
{
    // The scale is known only after a cached paint, so direct painting never triggers this work.
    if (paintedScale <= 0.0f)
        return;
    barCopies.prepareAll (barFrames, paintedBarRect, paintedScale);
    holdCopies.prepareAll (holdFrames, paintedBarRect, paintedScale);
    if (textLayoutSize != juce::Point<int> (getWidth(), getHeight()))
        layOutTexts();
}

void IOMeter::paint (juce::Graphics& g)
{
    if (! EditorDrawing::usesCaches())
        return paintDirectly (g);

    // The same drawing as paintDirectly, from copies and layouts made per size.
    const float w = (float) getWidth(), h = (float) getHeight();
    const juce::Rectangle<float> barRect (0.0f, 0.06f * h, w, 0.85f * h);
    paintedBarRect = barRect;
    paintedScale = EditorDrawing::displayScaleOf (g);
    // Taken afresh rather than from requested, so a repaint caused by something else also shows
    // the current levels and mode.
    const auto shown = shownNow();

    barCopies.draw (g, barFrames, shown.barFrame, barRect);

    g.setColour (shown.red ? juce::Colour (0xffff0000) : juce::Colour (0xffffff00));
    g.setFont (textFont);
    // Has to follow setColour, which would replace the opacity along with the colour.
    g.setOpacity (0.75f);
    const bool laidOut = textLayoutSize == juce::Point<int> (getWidth(), getHeight());
    if (const auto* layout = laidOut ? layoutOfText (shown.text) : nullptr)
        layout->draw (g);
    else
        g.drawFittedText (shown.text.data(), juce::Rectangle<int> (0, 0, getWidth(), (int) (0.06f * h)),
                          juce::Justification::centred, 1, 0.0f);

    if (shown.marker)
    {
        // Undoes the text's opacity, so the marker is not drawn at 0.75.
        g.setOpacity (1.0f);
        holdCopies.draw (g, holdFrames, shown.holdFrame, barRect);
    }
}

// Repeats the proportions, colours and -3 dB limit of the cached route, so a change to one must be
// made in the other.
void IOMeter::paintDirectly (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();

    auto font = juce::Font (0.075f * h, juce::Font::bold);
    font.setHorizontalScale (0.6f);
    const juce::Rectangle<float> barRect (0.0f, 0.06f * h, w, 0.85f * h);

    const int barFrame = frameForLevel (getDisplayedBar(), segments);
    // An empty or short strip simply leaves the bar out.
    if (juce::isPositiveAndBelow (barFrame, barFrames.size()))
        g.drawImage (barFrames.getReference (barFrame), barRect, juce::RectanglePlacement::stretchToFit);

    const float hold = getDisplayedHold();
    g.setColour (hold >= -3.0f ? juce::Colour (0xffff0000) : juce::Colour (0xffffff00));
    g.setFont (font);
    g.setOpacity (0.75f);
    g.drawFittedText (juce::String (hold, 1), juce::Rectangle<int> (0, 0, getWidth(), (int) (0.06f * h)),
                      juce::Justification::centred, 1, 0.0f);

    // The marker hides inside the bar when it is not above the bar's top segment.
    const int holdFrame = frameForLevel (hold, segments);
    g.setOpacity (holdFrame <= barFrame ? 0.0f : 1.0f);
    if (juce::isPositiveAndBelow (holdFrame, holdFrames.size()))
        g.drawImage (holdFrames.getReference (holdFrame), barRect, juce::RectanglePlacement::stretchToFit);
}
