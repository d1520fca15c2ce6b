#pragma once

#include "editor/drawing/PrescaledImage.h"
#include "editor/graphs/BandLevelSource.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

// One band's segmented level bar, drawn from its 28-frame filmstrip. Every 60 ms
// (message thread) it reads its source: a higher level shows at once, a lower one
// is reached by a linear fall of 150 ms, timed by the high-resolution clock so a
// late timer does not slow the fall down.
class EQBarMeter : public juce::Component, public juce::MultiTimer
{
public:
    static constexpr int tickTimerId = 0;
    static constexpr int tickIntervalMs = 60;
    static constexpr int fallSteps = 150; // one step per millisecond
    static constexpr int numFrames = 28;

    // bandNumber 1 ... 10 picks the filmstrip; any other number draws nothing.
    EQBarMeter (BandLevelSource source, int bandNumber);
    ~EQBarMeter() override;

    void paint (juce::Graphics& g) override;
    void timerCallback (int timerID) override;

    double getCurrentLevel() const noexcept { return level.getCurrentValue(); }
    // The filmstrip frame paint draws now, or -1 for none.
    int getFrameIndex() const noexcept;
    int getNumFrames() const noexcept { return frames.size(); }

    // Jumps to the source's level at once, without a fall (a bar whose analyser
    // has been idle catches up with what it would show by now).
    void catchUp();

private:
    BandLevelSource source;
    double lastTime = 0.0;
    float frameCount = (float) numFrames;
    juce::Array<juce::Image> frames;
    juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear> level;
    int requestedFrame = -2; // the frame of the last repaint asked for
    PrescaledFrames copies { true };
    juce::Rectangle<float> paintedArea;
    float paintedScale = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQBarMeter)
};
