#pragma once

#include "editor/graphs/EQBarMeter.h"
#include "editor/graphs/AnalyserComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class PluginProcessor;

// The EQ page's spectrum layer: ten band level bars, one behind each band's gain
// fader, fed by an analyser. While the page does not show the layer
// (setActive) the analyser only keeps its FIFO drained; when it is shown again
// it analyses at once and the bars take their levels without a fall. It takes
// no clicks, so the controls and graphs beneath it stay reachable.
// Message thread only.
class EQ_SpectrumGUI : public juce::AudioProcessorEditor,
                       public juce::Button::Listener,
                       public juce::Slider::Listener,
                       public juce::MultiTimer
{
public:
    explicit EQ_SpectrumGUI (PluginProcessor& processor);
    ~EQ_SpectrumGUI() override;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void buttonClicked (juce::Button*) override {}
    void sliderValueChanged (juce::Slider*) override {}
    void timerCallback (int) override {}

    SpectAnalyserComponent& getAnalyser() noexcept { return analyser; }
    EQBarMeter& getBar (int index) noexcept { return *bars[(size_t) index]; }
    static constexpr int numBars = 10;

    // Whether the layer is on screen for the user (the page tells it).
    void setActive (bool shouldBeActive);

private:
    PluginProcessor* processor;
    SpectAnalyserComponent analyser;
    std::array<std::unique_ptr<EQBarMeter>, numBars> bars;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQ_SpectrumGUI)
};
