#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PluginProcessor;

// Temporary main panel until the real one is built: the panel's background
// image and its size store. Message thread only.
class MainPanelStandIn : public juce::Component
{
public:
    explicit MainPanelStandIn (PluginProcessor& processor);

    // Writes the current size into the live state's width and height entries.
    void storeEditorSize();

    void paint (juce::Graphics& g) override;

    juce::Image backgroundImage, pageFrameImage;

private:
    PluginProcessor* processor;
};
