#include "editor/graphs/SpectAnalyserComponent.h"

#include "engine/PluginProcessor.h"

SpectAnalyserComponent::SpectAnalyserComponent (PluginProcessor& p, AnalyserFifo* fifo) : processor (p), engine (fifo)
{
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
    engine.setOrder (SpectrumAnalyser::minOrder);
    startTimer (intervalMs);
}

SpectAnalyserComponent::~SpectAnalyserComponent()
{
    stopTimer();
}

void SpectAnalyserComponent::timerCallback()
{
    engine.pullAndAnalyse (processor.getSampleRate());

    // A new size takes effect after this tick's pull; its levels start at the floor.
    const int wanted = processor.fftOrder.load();
    if (wanted != engine.getOrder())
        engine.setOrder (wanted);
}
