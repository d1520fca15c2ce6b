/*
 * Leaves wheel handling and painting to the framework slider, stores the parameter identifier as
 * the component name, and accepts hits from 0 up to but excluding the width and height.
 */
#include "editor/controls/MSlider.h"

MSlider::MSlider (const juce::String& parameterId)
{
    setName (parameterId);
}

MSlider::~MSlider() = default;

void MSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    juce::Slider::mouseWheelMove (e, wheel);
}

bool MSlider::hitTest (int x, int y)
{
    return juce::isPositiveAndBelow (x, getWidth()) && juce::isPositiveAndBelow (y, getHeight());
}

void MSlider::paint (juce::Graphics& g)
{
    juce::Slider::paint (g);
}
