#pragma once

// TEMPORARY: plain stand-ins for the panel's parts that are still being built in
// parallel (read-out, meters, trim linker, pages, preset browser). Each one is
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
class PresetManager : public juce::Component
{
public:
    explicit PresetManager (PluginProcessor*) { setInterceptsMouseClicks (false, false); }
    void syncToCurrentPreset() {}
    bool presetJustLoaded = false;
    std::function<void (int)> PresetChangedCallback;
};

class Meter : public juce::Component
{
public:
    Meter (std::function<float()> rms, std::function<float()> peak) : rmsSource (std::move (rms)), peakSource (std::move (peak)) {}
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff101010)); }
    std::function<float()> rmsSource, peakSource;
    int mode = 1;
};

class Linker : public juce::Component
{
public:
    Linker (juce::Component*, MSlider&, MSlider&) {}
};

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
        graphType.setRange (0.0, 2.0, 1.0);
        addAndMakeVisible (graphType);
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
        graphType.setBounds ((int) (22.0f * sx), (int) (10.0f * sy), (int) (63.0f * sx), (int) (21.0f * sy));
    }
    void showBandInfo (juce::Component*) {}
    std::vector<std::unique_ptr<MSlider>> gain, qMin, qMax;
    MSlider graphType { "cv_t596_graphType_sldr" };
    ReadOut currentQReadOut;

private:
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> attachments;
};

class DrivePage : public juce::Component
{
public:
    explicit DrivePage (PluginProcessor& p)
    {
        for (int k = 0; k < numDriveBands; ++k)
        {
            sliders.push_back (std::make_unique<MSlider> (driveBandIds[k]));
            sliders.back()->setSliderStyle (juce::Slider::LinearVertical);
            addAndMakeVisible (*sliders.back());
            attachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (p.getValueTreeState(), driveBandIds[k], *sliders.back()));
        }
    }
    void resized() override
    {
        const float sx = (float) getWidth() / 642.0f, sy = (float) getHeight() / 306.0f;
        const float xs[] { 110.0f, 181.5f, 253.0f, 324.5f, 396.0f, 467.5f };
        for (int k = 0; k < numDriveBands; ++k)
            sliders[(size_t) k]->setBounds ((int) (xs[k] * sx), (int) (71.5f * sy), (int) (57.5f * sx), (int) (183.5f * sy));
    }
    std::vector<std::unique_ptr<MSlider>> sliders;

private:
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> attachments;
};
} // namespace temporary
