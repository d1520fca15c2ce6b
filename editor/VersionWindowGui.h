#pragma once

#include "editor/drawing/PrescaledImage.h"

#include <juce_audio_processors/juce_audio_processors.h>

class PluginProcessor;

// The About box: logo, product name and version, build date, notice line and the
// host format, with a link to the maker's web site. The editor window owns it and
// shows it as an overlay; a click anywhere but on the link closes it there.
// Message thread only.
class VersionWindowGui : public juce::AudioProcessorEditor
{
public:
    explicit VersionWindowGui (PluginProcessor& processor);
    ~VersionWindowGui() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The four text lines, separated by empty lines.
    juce::String getInfoText() const;

    // The build date "Mmm d yyyy" from the compiler's date (whose day may carry a
    // leading blank).
    static juce::String buildDateFrom (const char* compilerDate);

    juce::HyperlinkButton hyperlink;
    const juce::String version { "1.1.1" };
    const juce::String buildDate;
    const juce::String buildYear;

    // Request flag of the overlay (1 asks for it) and the state the editor last
    // applied (-1 before the first tick); written by the editor window only.
    int showRequested = 0;
    int shownState = -1;

    static constexpr int designWidth = 450;
    static constexpr int designHeight = 250;

private:
    void paintDirectly (juce::Graphics& g);

    PluginProcessor* processor;
    juce::Image logo;

    // What paint draws, made per size (the panel, font and logo copy) and per
    // change of the host names (the text).
    PrescaledImage logoCopy;
    juce::Point<int> shapesSize;
    juce::Path panel;
    juce::Font textFont;
    juce::String infoText, infoHost, infoOs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VersionWindowGui)
};
