#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The program's toggle: a framework toggle button named after the parameter it
// controls, with an optional circular hit area. Message thread only.
class MToggleButton : public juce::ToggleButton
{
public:
    MToggleButton();
    explicit MToggleButton (const juce::String& parameterId);
    ~MToggleButton() override;

    // Shape 2: a circle around (W/2 * hitCentreX, H/2 * hitCentreY) whose radius is
    // hitRadius times half the smaller side; any other shape: the whole bounds.
    bool hitTest (int x, int y) override;

    int hitShape = 0;
    float hitCentreX = 1.0f;
    float hitCentreY = 1.0f;
    float hitRadius = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MToggleButton)
};
