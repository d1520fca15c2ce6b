#pragma once

#include "editor/controls/ButtonLAF.h"
#include "editor/controls/LabelDisplay.h"
#include "editor/controls/MSlider.h"
#include "editor/controls/SliderLAF.h"
#include "editor/drawing/StaticLayer.h"
#include "editor/graphs/EQ_IRGUI.h"
#include "editor/graphs/BandBarsPanel.h"
#include "editor/pages/EQ_SldrGUI.h"

#include <juce_audio_processors/juce_audio_processors.h>

class PluginProcessor;

// The EQ page of the main panel. Three full-page layers, bottom to top: the
// response graph, the spectrum with its ten band bars, and the band sliders
// panel that holds every band control and paints the scales. A three-way
// selector picks the graph type:
//   0  spectrum and band bars,
//   1  response graph (the faders draw their back image),
//   2  neither display (the faders draw their back image).
// The band sliders stay in every view. The type is kept in the state's settings
// entry cv_t596_graphType_sldr (as type + 1), so it travels with host projects
// and presets.
//
// Three small read-outs show the Q of the band under the mouse: its Q-min and
// Q-max, and the Q the engine last computed from its gain. Two invisible
// hotspots over the Q row icons carry help texts (the main panel's help).
//
// The layers above the graph and the read-outs take no clicks of their own, so a
// press on the graph between the controls reaches it (its press-and-hold
// read-out of the curve). Message thread only.
class EQGUI : public juce::AudioProcessorEditor,
              public juce::Button::Listener,
              public juce::Slider::Listener,
              public juce::MultiTimer,
              public StaticLayer
{
public:
    explicit EQGUI (PluginProcessor& processor);
    ~EQGUI() override;

    // Shows the layers of the selector's current graph type.
    void updateView();
    // Whether the main panel around the page is on screen (the panel tells it):
    // the analyser and the response measurement work only for a layer the user
    // can see.
    void setPanelShown (bool shown);
    // Fills the Q read-outs for a band control or a link master (or a part of
    // one, such as a fader's value box); any other component changes nothing.
    void showBandInfo (juce::Component* component);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void mouseDoubleClick (const juce::MouseEvent&) override {}

    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;
    // The page frame, lit while the plug-in is not bypassed.
    void paintStaticLayer (juce::Graphics&) override;
    bool showsLitFrame() const noexcept;

    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override {}
    void timerCallback (int) override {}

    int getGraphType() const { return (int) graphTypeSelector.getValue(); }

    // Members in construction order; the main panel and the tests reach them directly.
    PluginProcessor* const processor;
    juce::Image frameImage, litFrameImage;
    EQ_SldrGUI bandSliders;
    EQ_IRGUI responsePanel;
    EQ_SpectrumGUI spectrumPanel;
    LAFs::SliderLAF selectorLook { 16, 2 };
    MSlider graphTypeSelector { cv_t596_graphType_sldr };
    LAFs::ButtonLAF qMinHotspotLook { 0, false };
    juce::TextButton qMinHotspot;
    LAFs::ButtonLAF qMaxHotspotLook { 0, false };
    juce::TextButton qMaxHotspot;
    LabelDisplay qMinReadOut, qMaxReadOut, currentQReadOut;

private:
    void updateLayerActivity();
    bool pageShown = true, panelShown = true;

    // The band control or link master that a component is, or lies inside of.
    juce::Component* bandControlOf (juce::Component* c);
    bool isBandControl (juce::Component* c);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQGUI)
};
