#pragma once

// TEMPORARY: a plain stand-in for the EQ page, which is still being built in
// parallel. Each one is
// deleted as soon as the real component is on main. They carry only what the
// main panel talks to, and bind their controls to the parameters so the panel's
// behaviour can be exercised end to end. Message thread only.

#include "editor/controls/MSlider.h"
#include "editor/controls/MToggleButton.h"
#include "engine/PluginProcessor.h"
#include "shared/Identifiers.h"

#include <functional>
#include <memory>
#include <vector>

namespace temporary
{
class ReadOut : public juce::Component
{
public:
    ReadOut() { setInterceptsMouseClicks (false, false); }
    ReadOut (PluginProcessor&, int) : ReadOut() {}
    void showHelp (int index) { if (accepting) { text = index == 0 ? juce::String() : "help " + juce::String (index); } }
    void showBandHint (int band, float gain, int layout, int matrix)
    {
        if (accepting)
            text = "band " + juce::String (band) + " " + juce::String (gain) + " " + juce::String (layout) + " " + juce::String (matrix);
    }
    void showValue (float v) { text = juce::String (v); }
    void clear() { text = {}; }
    juce::String text;
    bool accepting = true;
};

class EQPage : public juce::Component
{
public:
    explicit EQPage (PluginProcessor& p)
    {
        auto& state = p.getValueTreeState();
        for (int i = 0; i < numBands; ++i)
        {
            gain.push_back (std::make_unique<MSlider> (eqGainIds[i]));
            qMin.push_back (std::make_unique<MSlider> (minQIds[i]));
            qMax.push_back (std::make_unique<MSlider> (maxQIds[i]));
            for (auto* s : { gain.back().get(), qMin.back().get(), qMax.back().get() })
            {
                s->setSliderStyle (juce::Slider::LinearVertical);
                addAndMakeVisible (*s);
                attachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, s->getName(), *s));
            }
        }
        graphTypeSelector.setRange (0.0, 2.0, 1.0);
        addAndMakeVisible (graphTypeSelector);
    }
    void resized() override
    {
        const float sx = (float) getWidth() / 642.0f, sy = (float) getHeight() / 306.0f;
        for (int i = 0; i < numBands; ++i)
        {
            const float x = 87.5f + 46.5f * (float) i;
            gain[(size_t) i]->setBounds ((int) (x * sx), (int) (71.0f * sy), (int) (46.0f * sx), (int) (184.5f * sy));
            qMax[(size_t) i]->setBounds ((int) (x * sx), (int) (31.0f * sy), (int) (45.5f * sx), (int) (16.0f * sy));
            qMin[(size_t) i]->setBounds ((int) (x * sx), (int) (46.5f * sy), (int) (45.5f * sx), (int) (16.0f * sy));
        }
        graphTypeSelector.setBounds ((int) (22.0f * sx), (int) (10.0f * sy), (int) (63.0f * sx), (int) (21.0f * sy));
    }
    void showBandInfo (juce::Component*) {}
    std::vector<std::unique_ptr<MSlider>> gain, qMin, qMax;
    MSlider graphTypeSelector { "cv_t596_graphType_sldr" };
    ReadOut currentQReadOut;

private:
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> attachments;
};
} // namespace temporary
