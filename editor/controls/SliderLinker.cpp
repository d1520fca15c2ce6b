#include "editor/controls/SliderLinker.h"

SliderLinker::SliderLinker (juce::Component* ownerComponent, MSlider& a, MSlider& b)
    : owner (ownerComponent),
      sliderA (&a),
      sliderB (&b)
{
    b.addListener (this);
    a.addListener (this);
    a.addMouseListener (this, true);
    b.addMouseListener (this, true);
}

SliderLinker::~SliderLinker()
{
    sliderA->removeMouseListener (this);
    sliderB->removeMouseListener (this);
    sliderA->removeListener (this);
    sliderB->removeListener (this);
}

SliderLinker::ModifierState SliderLinker::currentState()
{
    const auto mods = juce::ModifierKeys::getCurrentModifiers();
    const bool shift = mods.isShiftDown(), alt = mods.isAltDown(), ctrl = mods.isCtrlDown();
    return { shift && ! alt && ! ctrl, shift && alt && ! ctrl };
}

void SliderLinker::takeBaseline (const juce::Component* leader)
{
    startA = sliderA->getValue();
    startB = sliderB->getValue();
    if (leader == sliderA)
        activeSlider = 0;
    else if (leader == sliderB)
        activeSlider = 1;
}

void SliderLinker::mouseDown (const juce::MouseEvent& e)
{
    const auto state = currentState();
    if (state.shiftOnly || state.shiftAlt)
        takeBaseline (e.eventComponent);
}

void SliderLinker::sliderValueChanged (juce::Slider* s)
{
    const auto state = currentState();

    // A change made under a different modifier state only re-bases: the step
    // that produced it is not mirrored (its delta from the new baseline is 0).
    if (state.shiftOnly != lastShiftOnly || state.shiftAlt != lastShiftAlt)
        takeBaseline (s);
    lastShiftOnly = state.shiftOnly;
    lastShiftAlt = state.shiftAlt;

    const bool noState = ! state.shiftOnly && ! state.shiftAlt;
    if (noState && ! alwaysLinked)
        return;

    const double delta = s->getValue() - (s == sliderA ? startA : startB);
    const bool opposite = state.shiftOnly || (noState && oppositeWhenAlwaysLinked);

    // The partner's own range limits the value; its echo through this listener
    // changes nothing because it is not the active slider.
    if (s == sliderA && activeSlider == 0)
        sliderB->setValue (opposite ? startB - delta : startB + delta, notification);
    else if (s == sliderB && bCanDrive && activeSlider == 1)
        sliderA->setValue (opposite ? startA - delta : startA + delta, notification);
}
