/*
 * Tracks press-and-hold for the read-out: a drag starts only inside the plot area, but may then
 * leave it, and each change of state asks for a repaint.
 */
#include "editor/graphs/Graph.h"

Graph::Graph (ResponseSource source)
    : responseSource (std::move (source))
{
}

void Graph::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    if (plotArea.contains (p))
    {
        dragging = true;
        dragPosition = p;
        repaint();
    }
}

void Graph::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
    {
        dragPosition = e.getPosition();
        repaint();
    }
}

void Graph::mouseUp (const juce::MouseEvent&)
{
    if (dragging)
    {
        dragging = false;
        repaint();
    }
}
