#pragma once

#include "editor/drawing/PrescaledImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Level of one drive LED, 0 (dark) to 1 (full glow). Called on the message thread.
using DriveLedSource = std::function<float()>;

// One drive LED above a drive fader: every 60 ms it asks its source for the
// level and shows the matching frame of the LED filmstrip. It takes no clicks:
// it only shows its fader's position. Message thread only.
class ExtraComponent : public juce::Component, public juce::MultiTimer
{
public:
    explicit ExtraComponent (DriveLedSource source);
    ~ExtraComponent() override;

    void paint (juce::Graphics&) override;
    void timerCallback (int timerID) override;

    // Filmstrip frame shown for a level: round(157 x level), halves away from zero.
    int frameIndex() const noexcept;
    float getValue() const noexcept { return value; }
    const juce::Array<juce::Image>& getFrames() const noexcept { return frames; }
    // Replaces the filmstrip frames (tests draw frames that encode their index).
    void setFramesForTesting (juce::Array<juce::Image> newFrames);

    static constexpr int interval = 60;

private:
    DriveLedSource source;
    float frameCount = 158.0f;
    juce::Array<juce::Image> frames;
    float value = 0.0f;
    PrescaledFrames copies { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExtraComponent)
};
