#pragma once

#include "editor/graphs/FrequencyAnalysis.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

class PluginProcessor;

// The invisible worker behind the band bars: every 16 ms (message thread) it
// drains the processor's analyser FIFO and analyses the newest window, and
// follows the FFT size the processor derived from the host's block size. It is
// the FIFO's reader from its construction on and drops what was queued before.
// While its bars are not on screen (setActive) it stops its own timer and only
// drains the FIFO when the panel's tick asks (drainWhileIdle, every 90 ms), so an
// editor at rest has no wake-up for it; when the bars are shown again it analyses
// what arrived at once and ticks every 16 ms again.
class SpectAnalyserComponent : public juce::Component,
                               public juce::AudioProcessorParameter::Listener,
                               public juce::Timer
{
public:
    static constexpr int intervalMs = 16;
    // While the bars are not on screen, the FIFO (more than five seconds of audio)
    // is drained on every third of the panel's 30 ms ticks.
    static constexpr int idleDrainTicks = 3;

    SpectAnalyserComponent (PluginProcessor& processor, AnalyserFifo* fifo);
    ~SpectAnalyserComponent() override;

    void paint (juce::Graphics&) override {}
    void resized() override {}
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool) override {}

    // Message thread, every 16 ms.
    void timerCallback() override;

    SpectrumAnalyser& getEngine() noexcept { return engine; }

    void setActive (bool shouldBeActive);
    // Message thread, from the panel's tick: while not active, drains the FIFO and
    // follows the FFT size (what the own tick did while idle); otherwise nothing.
    void drainWhileIdle();
    bool isActive() const noexcept { return active; }

private:
    double analysisRate() const noexcept;
    void followOrder();

    PluginProcessor& processor;
    SpectrumAnalyser engine;
    bool active = true;
    bool arrivedWhileIdle = false;
    bool timerStoppedWhileIdle = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectAnalyserComponent)
};
