#include "editor/graphs/EQ_IRGUI.h"

#include "engine/PluginProcessor.h"

EQ_IRGUI::EQ_IRGUI (PluginProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (&p),
      graph ([this] { return latestResponse(); })
{
    addAndMakeVisible (graph);
    graph.setLiveResponse (&latest, &measurements);
    graph.sampleRate = (float) preparedRate();
    graph.rebuildCurve();
    startTimer (rateTimerId, rateIntervalMs);
    startTimer (measureTimerId, measureIntervalMs);
}

EQ_IRGUI::~EQ_IRGUI()
{
    stopTimer (rateTimerId);
    stopTimer (measureTimerId);
}

double EQ_IRGUI::preparedRate() const noexcept
{
    return processor->subProcessors[0].getPreparedSpec().sampleRate;
}

void EQ_IRGUI::resized()
{
    const double w = getWidth();
    const double h = getHeight();
    graph.setBounds ((int) (0.035 * w), (int) (0.05 * h), (int) (0.965 * w), (int) (0.95 * h));
}

void EQ_IRGUI::measure()
{
    // Empty while the processor is unprepared or being prepared on another thread;
    // the graph then keeps what it showed.
    if (processor->measureResponseInto (latest))
        ++measurements;
}

void EQ_IRGUI::setActive (bool shouldBeActive)
{
    if (active == shouldBeActive)
        return;
    active = shouldBeActive;
    if (! active)
    {
        // Nothing to show: the graph's ticks would find nothing new.
        graph.stopTimer();
        return;
    }
    // Back on screen: the response as it is now, at the range it calls for.
    measure();
    graph.resumeAfterIdle();
    graph.timerCallback();
    graph.startTimer (IRGraph::intervalMs);
}

void EQ_IRGUI::timerCallback (int timerID)
{
    if (timerID == rateTimerId)
    {
        const double rate = preparedRate();
        if ((int) graph.sampleRate != (int) rate)
        {
            graph.sampleRate = (float) rate;
            graph.rebuildCurve();
        }
    }
    else if (timerID == measureTimerId && active)
    {
        measure();
    }
}
