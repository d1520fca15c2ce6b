#include "editor/graphs/AnalyserComponent.h"

#include "engine/PluginProcessor.h"

SpectAnalyserComponent::SpectAnalyserComponent (PluginProcessor& p, AnalyserFifo* fifo)
    : processor (p),
      engine (fifo)
{
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
    engine.setOrder (SpectrumAnalyser::minOrder);

    // Blocks queued while no display read them are old audio (up to the last
    // few seconds before the queue filled): the display starts from what plays now.
    if (fifo != nullptr)
        fifo->discardQueued();

    startTimer (intervalMs);
}

SpectAnalyserComponent::~SpectAnalyserComponent()
{
    stopTimer();
}

double SpectAnalyserComponent::analysisRate() const noexcept
{
    // The framework's rate is the one the host announced; before a host has
    // announced one, the rate the processor was prepared with stands in.
    const double frameworkRate = processor.getSampleRate();
    return frameworkRate > 0.0 ? frameworkRate : processor.currentSampleRate;
}

void SpectAnalyserComponent::setActive (bool shouldBeActive)
{
    if (active == shouldBeActive)
        return;
    active = shouldBeActive;
    if (active)
    {
        // The window holds the newest samples: the levels they give now.
        if (engine.pull() || arrivedWhileIdle)
            engine.computeMagnitudes (SpectrumAnalyser::displayFloorDb, (float) analysisRate());
        arrivedWhileIdle = false;
        if (isTimerRunning() || timerStoppedWhileIdle)
            startTimer (intervalMs);
        timerStoppedWhileIdle = false;
    }
}

void SpectAnalyserComponent::drainWhileIdle()
{
    if (active)
        return;
    if (engine.pull())
        arrivedWhileIdle = true;
    followOrder();
}

void SpectAnalyserComponent::followOrder()
{
    // A new size takes effect after this tick's pull; its levels start at the floor.
    const int wanted = processor.fftOrder.load();
    if (wanted != engine.getOrder())
    {
        engine.setOrder (wanted);
        arrivedWhileIdle = false;
    }
}

void SpectAnalyserComponent::timerCallback()
{
    if (! active)
    {
        // The panel's tick drains from here on (drainWhileIdle): no wake-up of its own.
        if (isTimerRunning())
        {
            stopTimer();
            timerStoppedWhileIdle = true;
        }
        drainWhileIdle();
        return;
    }

    engine.pullAndAnalyse (analysisRate());
    followOrder();
}
