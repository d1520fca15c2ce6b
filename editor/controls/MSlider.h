#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The program's slider: a framework slider named after the parameter it
// controls, so the editor can map it back to that parameter. Message thread only.
class MSlider : public juce::Slider
{
public:
    explicit MSlider (const juce::String& parameterId = {});
    ~MSlider() override;

    // The framework's wheel handling: an enabled slider that consumes the wheel
    // keeps the event, otherwise it goes on to the parent.
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    // Every point inside the bounds hits.
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MSlider)
};
