/*
 * Drives one filmstrip bar from a polled level. A tick moves the fall on by the time that has
 * passed, then compares the source with the level reached, and asks for a repaint only when the
 * rounded frame differs. Painting notes its area and scale, which the next ticks use to prepare
 * the scaled copies of the frames.
 */
#include "editor/graphs/EQBarMeter.h"

#include "editor/controls/EmbeddedImages.h"
#include "editor/drawing/PrescaledImage.h"

#include "TarvoloArt.h"

#include <cmath>

namespace
{
juce::Image bandStrip (int bandNumber)
{
    using namespace TarvoloArt;
    switch (bandNumber)
    {
        case 1: return EmbeddedImages::load (band_bar_1_png, band_bar_1_pngSize);
        case 2: return EmbeddedImages::load (band_bar_2_png, band_bar_2_pngSize);
        case 3: return EmbeddedImages::load (band_bar_3_png, band_bar_3_pngSize);
        case 4: return EmbeddedImages::load (band_bar_4_png, band_bar_4_pngSize);
        case 5: return EmbeddedImages::load (band_bar_5_png, band_bar_5_pngSize);
        case 6: return EmbeddedImages::load (band_bar_6_png, band_bar_6_pngSize);
        case 7: return EmbeddedImages::load (band_bar_7_png, band_bar_7_pngSize);
        case 8: return EmbeddedImages::load (band_bar_8_png, band_bar_8_pngSize);
        case 9: return EmbeddedImages::load (band_bar_9_png, band_bar_9_pngSize);
        case 10: return EmbeddedImages::load (band_bar_10_png, band_bar_10_pngSize);
        default: return {};
    }
}
} // namespace

EQBarMeter::EQBarMeter (BandLevelSource levelSource, int bandNumber)
    : source (std::move (levelSource))
{
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
    startTimer (tickTimerId, tickIntervalMs);

    level.reset (fallSteps);
    level.setCurrentAndTargetValue (0.0);
    lastTime = juce::Time::getMillisecondCounterHiRes();

    frames = EmbeddedImages::cutFrames (bandStrip (bandNumber), numFrames);
}

EQBarMeter::~EQBarMeter()
{
    stopTimer (tickTimerId);
}

void EQBarMeter::timerCallback (int timerID)
{
    if (timerID != tickTimerId)
        return;

    const float v = source ? juce::jlimit (0.0f, 1.0f, source()) : 0.0f;

    const double now = juce::Time::getMillisecondCounterHiRes();
    // The step count is the elapsed milliseconds, limited to 100, so one late tick covers at most
    // two thirds of a fall. After 60 ms a fall from 1 to 0 stands at 0.6.
    const int elapsed = (int) std::lround (juce::jlimit (0.0, 100.0, now - lastTime));
    lastTime = now;
    // The fall advances before the comparison below, so the new reading is held against the level
    // due now, not the one of the last tick.
    level.skip (elapsed);

    // A lower reading that differs from the present target starts a new 150-step fall from the
    // current level; an unchanged one lets the running fall go on.
    if (v > (float) level.getCurrentValue())
        level.setCurrentAndTargetValue ((double) v);
    else
        level.setTargetValue ((double) v);

    // Only a new frame changes the picture.
    if (const int frame = getFrameIndex(); frame != requestedFrame)
    {
        requestedFrame = frame;
        repaint();
    }

    // The first paint at a size copied its own frame; the others are copied here.
    if (paintedScale > 0.0f)
        copies.prepareAll (frames, paintedArea, paintedScale);
}

void EQBarMeter::catchUp()
{
    const float v = source ? juce::jlimit (0.0f, 1.0f, source()) : 0.0f;
    level.setCurrentAndTargetValue ((double) v);
    // Restarting the clock keeps the idle time out of the next tick's fall.
    lastTime = juce::Time::getMillisecondCounterHiRes();
    if (const int frame = getFrameIndex(); frame != requestedFrame)
    {
        requestedFrame = frame;
        repaint();
    }
}

int EQBarMeter::getFrameIndex() const noexcept
{
    // Level 0.6 gives 27 * 0.6 = 16.2, so frame 16. With no frames loaded the result is -1 and
    // paint draws nothing.
    const double position = ((double) frameCount - 1.0) * level.getCurrentValue();
    const int index = (int) std::lround (position);
    return juce::isPositiveAndBelow (index, frames.size()) ? index : -1;
}

void EQBarMeter::paint (juce::Graphics& g)
{
    const int index = getFrameIndex();
    if (index < 0)
        return;
    if (EditorDrawing::usesCaches())
    {
        paintedArea = getLocalBounds().toFloat();
        paintedScale = EditorDrawing::displayScaleOf (g);
        copies.draw (g, frames, index, paintedArea);
    }
    else
        g.drawImage (frames.getReference (index), getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}
