#pragma once

#include "editor/graphs/IRGraph.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

class PluginProcessor;

// The EQ page's response layer: measures the chain's response every 100 ms and
// shows it in the response graph, which follows the prepared sample rate. While
// the page does not show it (setActive), it measures nothing; when it is shown
// again it measures at once, so the graph shows the response as it is now.
// Message thread only.
class EQ_IRGUI : public juce::AudioProcessorEditor,
                 public juce::Button::Listener,
                 public juce::Slider::Listener,
                 public juce::MultiTimer
{
public:
    static constexpr int rateTimerId = 4;
    static constexpr int rateIntervalMs = 50;
    static constexpr int measureTimerId = 5;
    static constexpr int measureIntervalMs = 100;

    explicit EQ_IRGUI (PluginProcessor& processor);
    ~EQ_IRGUI() override;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void buttonClicked (juce::Button*) override {}
    void sliderValueChanged (juce::Slider*) override {}
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}

    // Timer 4: follow the prepared sample rate. Timer 5: one measurement.
    void timerCallback (int timerID) override;

    // One measurement of the chain, when the processor has been prepared (what
    // timer 5 runs).
    void measure();

    // The magnitudes of the latest measurement; empty until the processor has
    // been prepared and measured once.
    std::vector<double> latestResponse() const { return latest; }

    IRGraph& getGraph() noexcept { return graph; }

    // Whether the layer is on screen for the user (the page tells it).
    void setActive (bool shouldBeActive);
    bool isActive() const noexcept { return active; }
    juce::uint32 getMeasurementCount() const noexcept { return measurements; }

private:
    double preparedRate() const noexcept;

    PluginProcessor* processor;
    std::vector<double> latest;
    juce::uint32 measurements = 0;
    bool active = true;
    IRGraph graph;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQ_IRGUI)
};
