#include "editor/meters/IOMeter.h"

#include "editor/controls/EmbeddedImages.h"

#include "TarvoloArt.h"

#include <cmath>

namespace
{
// Ramp lengths: 10 ms (RMS) and 5 ms (peak) counted at 44.1 kHz. The rate only
// fixes the number of steps of each fall; the meter does not follow the audio rate.
constexpr int rmsSteps = 440, peakSteps = 220;
constexpr float barFloorDb = -48.0f;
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
        v->reset (rmsSteps);
        v->setCurrentAndTargetValue (minDb);
    }
    for (auto* v : { &peakBar, &peakHold })
    {
        v->reset (peakSteps);
        v->setCurrentAndTargetValue (minDb);
    }
    startTimer (pollTimer, pollInterval);
}

IOMeter::~IOMeter()
{
    for (int id = pollTimer; id <= peakHoldHoldTimer; ++id)
        stopTimer (id);
}

void IOMeter::setFramesForTesting (juce::Array<juce::Image> bar, juce::Array<juce::Image> hold)
{
    barFrames = std::move (bar);
    holdFrames = std::move (hold);
    repaint();
}

void IOMeter::follow (Smoothed& value, float reading, bool& falling, int holdTimerId, int holdMs, int stepsPerTick)
{
    if (reading >= value.getCurrentValue())
    {
        value.setCurrentAndTargetValue (reading);
        falling = false;
        startTimer (holdTimerId, holdMs);
    }
    else if (falling)
    {
        // A new target restarts the ramp from where the value is now.
        value.setTargetValue (reading);
        value.skip (stepsPerTick);
    }
}

void IOMeter::timerCallback (int timerID)
{
    switch (timerID)
    {
        case pollTimer:
        {
            const float r = juce::jlimit (minDb, maxDb, rmsSource ? rmsSource() : minDb);
            const float p = juce::jlimit (minDb, maxDb, peakSource ? peakSource() : minDb);
            rmsValue = r;
            peakValue = p;
            follow (rmsBar, r, rmsBarFalling, rmsBarHoldTimer, 400, 26);
            follow (peakBar, p, peakBarFalling, peakBarHoldTimer, 300, 30);
            follow (rmsHold, r, rmsHoldFalling, rmsHoldHoldTimer, 2500, 15);
            follow (peakHold, p, peakHoldFalling, peakHoldHoldTimer, 2500, 15);
            repaint();
            break;
        }
        case rmsBarHoldTimer:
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
    return mode == 1 ? rmsHold.getCurrentValue() : mode == 0 ? peakHold.getCurrentValue() : -100.0f;
}

void IOMeter::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();

    auto font = juce::Font (0.075f * h, juce::Font::bold);
    font.setHorizontalScale (0.6f);
    const juce::Rectangle<float> barRect (0.0f, 0.06f * h, w, 0.85f * h);

    const int barFrame = frameForLevel (getDisplayedBar(), segments);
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
