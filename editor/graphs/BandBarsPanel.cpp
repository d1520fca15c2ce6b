/*
 * Gives ten bars a level source each, all reading the one analyser owned here, so a single FFT
 * serves them. From then on each bar polls its source on its own timer, and setActive keeps
 * analyser and bars in step.
 */
#include "editor/graphs/BandBarsPanel.h"

#include "engine/PluginProcessor.h"

EQ_SpectrumGUI::EQ_SpectrumGUI (PluginProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (&p),
      analyser (p, &p.analyserFifo)
{
    setInterceptsMouseClicks (false, false);

    for (int k = 0; k < numBars; ++k)
        bars[(size_t) k] = std::make_unique<EQBarMeter> (makeBandLevelSource (p, analyser.getEngine(), k), k + 1);
    for (auto& bar : bars)
        addAndMakeVisible (*bar);
}

EQ_SpectrumGUI::~EQ_SpectrumGUI() = default;

void EQ_SpectrumGUI::setActive (bool shouldBeActive)
{
    if (analyser.isActive() == shouldBeActive)
        return;
    // The analyser goes first, because catchUp reads its levels and would otherwise jump to old
    // ones.
    analyser.setActive (shouldBeActive);
    if (shouldBeActive)
        for (auto& bar : bars)
            bar->catchUp();
}

void EQ_SpectrumGUI::resized()
{
    // Design frame of the page: 642 x 306; bar k stands in band k's fader column.
    const float sx = (float) getWidth() / 642.0f;
    const float sy = (float) getHeight() / 306.0f;
    // At 642 wide, bar 0 starts at 87 and bar 1 at 134.
    for (int k = 0; k < numBars; ++k)
        bars[(size_t) k]->setBounds ((int) ((87.5f + 46.5f * (float) k) * sx), (int) (81.0f * sy), (int) (46.0f * sx),
                                     (int) (174.5f * sy));
}
