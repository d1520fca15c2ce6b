#pragma once

#include "editor/controls/MSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Couples the two trims (Trim IN = a, Trim OUT = b): while one is moved with
// Shift held the other follows by the same amount in the opposite direction, so
// the overall level stays put; with Shift and Alt held it follows in the same
// direction. The partner is set with a notification, so its own attachment sends
// the parameter change. Invisible: a component only so that it can hear the
// sliders' mouse events.
//
// Message thread only: the slider and mouse callbacks run there.
class SliderLinker : public juce::Component, public juce::Slider::Listener
{
public:
    SliderLinker (juce::Component* owner, MSlider& a, MSlider& b);
    ~SliderLinker() override;

    // A press on either slider with Shift (or Shift and Alt) takes the baseline.
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override {}

    void sliderValueChanged (juce::Slider*) override;

    juce::Component* const owner; // kept for the panel that built the linker
    MSlider* const sliderA;
    MSlider* const sliderB;
    bool alwaysLinked = false;            // follow without a modifier key
    bool oppositeWhenAlwaysLinked = true; // direction used in that case
    bool bCanDrive = true;                // moving b also moves a
    double startA = 0.0, startB = 0.0;    // values at the last baseline
    bool lastShiftOnly = false, lastShiftAlt = false;
    juce::NotificationType notification = juce::sendNotification;
    int activeSlider = 0; // 0: a leads, 1: b leads

private:
    struct ModifierState
    {
        bool shiftOnly, shiftAlt;
    };
    static ModifierState currentState();
    void takeBaseline (const juce::Component* leader);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderLinker)
};
