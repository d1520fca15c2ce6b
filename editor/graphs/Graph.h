#pragma once

#include "editor/graphs/ResponseSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Drawing base of the response graph: the plot area, the curve in component
// coordinates, and the press-and-hold read-out position. Message thread only.
class Graph : public juce::Component
{
public:
    explicit Graph (ResponseSource source);

    void paint (juce::Graphics&) override {}
    void resized() override {}

    // A press inside the plot area shows the read-out at the nearest curve point
    // until the button is released.
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    // Rebuilds the curve from the source.
    virtual void rebuildCurve() = 0;
    // Draws the level labels, with the origin at the plot area's top left.
    virtual void drawLevelLabels (juce::Graphics& g) = 0;
    // The read-out for a point given relative to the plot area (0 ... 1 each way).
    virtual juce::String readoutText (float a, float b) = 0;

    double logBase = 10.0;
    double warpExponent = 1.5;
    juce::Rectangle<int> plotArea;
    ResponseSource responseSource;
    juce::Colour readoutColour { 0xff04c5ed };
    juce::Path curve;
    bool dragging = false;
    juce::Point<int> dragPosition;
    float sampleRate = 44100.0f;
};
