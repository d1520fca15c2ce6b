#include "editor/PluginEditor.h"

#include "editor/controls/EditorTypeface.h"
#include "engine/PluginProcessor.h"

PluginEditor::PluginEditor (PluginProcessor& p) : juce::AudioProcessorEditor (p), processor (p)
{
    // Every text drawn without an explicit typeface uses the embedded one.
    EditorTypeface::installInto (juce::LookAndFeel::getDefaultLookAndFeel());
    EditorTypeface::installInto (getLookAndFeel());
    setResizable (true, true);
    getConstrainer()->setFixedAspectRatio ((double) designWidth / (double) designHeight);
    setResizeLimits (designWidth / 2, designHeight / 2, designWidth * 3, designHeight * 3);
    setSize (designWidth, designHeight);
}

PluginEditor::~PluginEditor() = default;

void PluginEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1d1f22));
    g.setColour (juce::Colours::white.withAlpha (0.8f));
    g.setFont (22.0f);
    g.drawText (processor.getName(), getLocalBounds(), juce::Justification::centred);
}
