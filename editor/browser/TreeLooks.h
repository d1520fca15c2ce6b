#pragma once

#include "editor/browser/MTreeView.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Name editors of the inline panels: a translucent dark background so the
// browser behind shows through darkened. Message thread only.
class TreeEditorLAF : public juce::LookAndFeel_V4
{
public:
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
};

// The preset tree's look: a white chevron for the open/close symbol of folder
// rows; everything else is LookAndFeel_V4's. Message thread only.
class LookAndFeel_MTree : public juce::LookAndFeel_V4, public MTreeView::LookAndFeelMethods
{
public:
    ~LookAndFeel_MTree() override = default;

    void drawTreeviewPlusMinusBox (juce::Graphics&, const juce::Rectangle<float>& area, juce::Colour backgroundColour,
                                   bool isOpen, bool isMouseOver) override;
    bool areLinesDrawnForTreeView (MTreeView&) override { return false; }
    bool areLinesDrawnForTreeView (juce::TreeView&) override { return false; }
    int getTreeViewIndentSize (MTreeView&) override { return 18; }
    int getTreeViewIndentSize (juce::TreeView&) override { return 18; }

    // The chevron's path for an area, open or closed (also used by tests).
    static juce::Path makeChevron (const juce::Rectangle<float>& area, bool isOpen);
};
