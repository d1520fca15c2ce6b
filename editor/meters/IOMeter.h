#pragma once

#include "editor/drawing/PrescaledImage.h"
#include "editor/meters/MeterLevelSource.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

// One vertical LED level meter (input or output). Every 50 ms it polls an RMS and
// a peak source, smooths both with a hold-then-fall ballistic, and draws either
// the RMS or the peak bar with a hold marker and the hold value as text. All four
// ballistics run in both modes, so a mode switch shows the other one at once.
//
// Message thread only: the timers, paint and the sources all run there.
class IOMeter : public juce::Component, public juce::MultiTimer
{
public:
    IOMeter (MeterLevelSource rmsSource, MeterLevelSource peakSource);
    ~IOMeter() override;

    void paint (juce::Graphics&) override;
    void timerCallback (int timerID) override;

    // Strip frame shown for a level (-48 dB: frame 0 .. 0 dB: the top frame).
    static int frameForLevel (float levelDb, int segments = 28);

    const float minDb = -60.0f, maxDb = 12.0f;
    int mode = 1; // 1: RMS display, 0: peak display (set by the panel)
    const int segments = 28;

    enum TimerIds
    {
        pollTimer = 0,
        rmsBarHoldTimer,
        peakBarHoldTimer,
        rmsHoldHoldTimer,
        peakHoldHoldTimer
    };
    static constexpr int pollInterval = 50;

    // Readings and displayed levels, for the panel's tests.
    float getRmsValue() const noexcept { return rmsValue; }
    float getPeakValue() const noexcept { return peakValue; }
    float getRmsBar() const noexcept { return rmsBar.getCurrentValue(); }
    float getPeakBar() const noexcept { return peakBar.getCurrentValue(); }
    float getRmsHold() const noexcept { return rmsHold.getCurrentValue(); }
    float getPeakHold() const noexcept { return peakHold.getCurrentValue(); }
    // The levels that paint uses in the current mode.
    float getDisplayedBar() const noexcept;
    float getDisplayedHold() const noexcept;
    const juce::Array<juce::Image>& getBarFrames() const noexcept { return barFrames; }
    const juce::Array<juce::Image>& getHoldFrames() const noexcept { return holdFrames; }
    // Replaces both strips (tests draw frames that encode their index as colour).
    void setFramesForTesting (juce::Array<juce::Image> bar, juce::Array<juce::Image> hold);

private:
    using Smoothed = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    // What paint draws: the bar and marker frames, whether the marker shows, the
    // hold text and its colour. The meter repaints only when this changes.
    struct Shown
    {
        int barFrame = -1, holdFrame = -1;
        bool marker = false, red = false;
        std::array<char, 16> text {};
        bool operator== (const Shown& o) const noexcept
        {
            return barFrame == o.barFrame && holdFrame == o.holdFrame && marker == o.marker && red == o.red &&
                text == o.text;
        }
    };
    Shown shownNow() const noexcept;
    void paintDirectly (juce::Graphics&);
    // The hold texts laid out once per size: every value the meter can show.
    void layOutTexts();
    const juce::GlyphArrangement* layoutOfText (const std::array<char, 16>& text) const noexcept;

    // Rises at once; holds for holdMs after its last rise, then ramps linearly
    // towards the reading, skipping stepsPerTick of its ramp each poll.
    void follow (Smoothed& value, float reading, bool& falling, int holdTimerId, int holdMs, int stepsPerTick);

    MeterLevelSource rmsSource, peakSource;
    float rmsValue = -60.0f, peakValue = -60.0f;
    juce::Array<juce::Image> barFrames, holdFrames;
    Smoothed rmsBar, rmsHold, peakBar, peakHold;
    bool rmsBarFalling = true, peakBarFalling = true, rmsHoldFalling = true, peakHoldFalling = true;

    Shown requested;
    // Copies of both strips and the laid-out texts: what the first paint at a size
    // does not make itself, the next poll makes.
    void prepareForPaint();
    PrescaledFrames barCopies { true }, holdCopies { true };
    juce::Rectangle<float> paintedBarRect;
    float paintedScale = 0.0f;
    juce::Font textFont;
    std::vector<juce::GlyphArrangement> textLayouts;
    juce::Point<int> textLayoutSize;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IOMeter)
};
