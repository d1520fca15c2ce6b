#pragma once

#include "editor/graphs/FrequencyAnalysis.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

class PluginProcessor;

// The invisible worker behind the band bars: every 16 ms (message thread) it
// drains the processor's analyser FIFO and analyses the newest window, and
// follows the FFT size the processor derived from the host's block size. It is
// the FIFO's reader from its construction on and drops what was queued before.
class SpectAnalyserComponent : public juce::Component,
                               public juce::AudioProcessorParameter::Listener,
                               public juce::Timer
{
public:
    static constexpr int intervalMs = 16;

    SpectAnalyserComponent (PluginProcessor& processor, AnalyserFifo* fifo);
    ~SpectAnalyserComponent() override;

    void paint (juce::Graphics&) override {}
    void resized() override {}
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool) override {}

    // Message thread, every 16 ms.
    void timerCallback() override;

    SpectrumAnalyser& getEngine() noexcept { return engine; }

private:
    PluginProcessor& processor;
    SpectrumAnalyser engine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectAnalyserComponent)
};
