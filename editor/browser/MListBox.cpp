#include "editor/browser/MListBox.h"

MListBox::MListBox()
    : juce::ListBox ({}, nullptr)
{
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (true);
    // The list paints its own background; an opaque background colour would
    // make the framework's viewport paint over it.
    setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
}

MListBox::~MListBox() = default;

void MListBox::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.fillAll (juce::Colours::darkgrey.withAlpha (0.3f));
}

void MListBox::paintOverChildren (juce::Graphics& g)
{
    // 1.1 times the width: the right edge falls outside, so the list's outline
    // joins the tree's on its left without a double line between them.
    g.setColour (juce::Colours::lightgrey.withAlpha (0.5f));
    g.drawRect (juce::Rectangle<int> (0, 0, (int) (1.1f * (float) getWidth()), getHeight()), 1);
}

bool MListBox::keyPressed (const juce::KeyPress& key)
{
    if (onKeyPress)
    {
        auto k = key;
        onKeyPress (k);
    }
    return true;
}
