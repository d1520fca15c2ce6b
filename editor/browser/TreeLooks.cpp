/*
 * Supplies the drawing for the preset tree and its name editors: a dimmed background, and a
 * stroked chevron whose outline comes from makeChevron and can be had without drawing.
 */
#include "editor/browser/TreeLooks.h"

void TreeEditorLAF::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x4c));
    g.fillRect (0, 0, width, height);
}

juce::Path LookAndFeel_MTree::makeChevron (const juce::Rectangle<float>& area, bool isOpen)
{
    const float cx = area.getX() + 0.5f * area.getWidth();
    const float cy = area.getY() + 0.5f * area.getHeight();
    // Scaled by the shorter side, so the chevron keeps its shape in an oblong area. For 20 by 10
    // at the origin, s is 3.5 and the open chevron runs from 6.5, 3.25 down to 10, 7.1 and up to
    // 13.5, 3.25.
    const float s = 0.35f * juce::jmin (area.getWidth(), area.getHeight());

    juce::Path p;
    if (isOpen)
    {
        p.startNewSubPath (cx - s, cy - 0.5f * s);
        p.lineTo (cx, cy + 0.6f * s);
        p.lineTo (cx + s, cy - 0.5f * s);
    }
    else
    {
        p.startNewSubPath (cx - 0.4f * s, cy - s);
        p.lineTo (cx + 0.6f * s, cy);
        p.lineTo (cx - 0.4f * s, cy + s);
    }
    return p;
}

void LookAndFeel_MTree::drawTreeviewPlusMinusBox (juce::Graphics& g, const juce::Rectangle<float>& area, juce::Colour,
                                                  bool isOpen, bool isMouseOver)
{
    if (g.getClipBounds().isEmpty())
        return;

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (isMouseOver ? 255 : 230)));
    g.strokePath (makeChevron (area, isOpen),
                  juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
