#pragma once

// TEMPORARY: a plain stand-in for the EQ page, which is still being built in
// parallel. Each one is
// deleted as soon as the real component is on main. They carry only what the
// main panel talks to, and bind their controls to the parameters so the panel's
// behaviour can be exercised end to end. Message thread only.

#include "editor/controls/MSlider.h"
#include "editor/controls/MToggleButton.h"
#include "editor/pages/EQ_SldrGUI.h"
#include "engine/PluginProcessor.h"
#include "shared/Identifiers.h"

#include <functional>
#include <memory>
#include <vector>

namespace temporary
{
class ReadOut : public juce::Component
{
public:
    ReadOut() { setInterceptsMouseClicks (false, false); }
    ReadOut (PluginProcessor&, int) : ReadOut() {}
    void showHelp (int index) { if (accepting) { text = index == 0 ? juce::String() : "help " + juce::String (index); } }
    void showBandHint (int band, float gain, int layout, int matrix)
    {
        if (accepting)
            text = "band " + juce::String (band) + " " + juce::String (gain) + " " + juce::String (layout) + " " + juce::String (matrix);
    }
    void showValue (float v) { text = juce::String (v); }
    void clear() { text = {}; }
    juce::String text;
    bool accepting = true;
};

class EQPage : public juce::Component
{
public:
    explicit EQPage (PluginProcessor& p) : bandSliders (p)
    {
        addAndMakeVisible (bandSliders);
        graphTypeSelector.setRange (0.0, 2.0, 1.0);
        addAndMakeVisible (graphTypeSelector);
    }
    void resized() override
    {
        bandSliders.setBounds (getLocalBounds());
        const float sx = (float) getWidth() / 642.0f, sy = (float) getHeight() / 306.0f;
        graphTypeSelector.setBounds ((int) (22.0f * sx), (int) (10.0f * sy), (int) (63.0f * sx), (int) (21.0f * sy));
    }
    void showBandInfo (juce::Component*) {}
    EQ_SldrGUI bandSliders;
    MSlider graphTypeSelector { "cv_t596_graphType_sldr" };
    ReadOut currentQReadOut;
};
} // namespace temporary
