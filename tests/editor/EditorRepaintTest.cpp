// What an open editor repaints while audio plays: with silence, nothing that
// moves repaints once it has settled; with a tone, the band bars repaint when
// their frame changes and then only their own bounds. Counted through paint hooks
// on the real editor in a real window, with audio running on its own thread.

#include "EditorTestSupport.h"
#include "GraphTestSupport.h"

#include "editor/meters/MeterLevelSource.h"
#include "shared/Identifiers.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarvolo::test;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

enum class View
{
    spectrum = 1,
    response = 2
};

std::unique_ptr<PluginProcessor> processorShowing (View view)
{
    auto p = makeHostPreparedProcessor (rate, blockSize);
    p->setSettingValue ((int) view, cv_t596_graphType_sldr, settingsType);
    return p;
}

AudioFeeder::Generator silence()
{
    return [] (juce::AudioBuffer<float>& b, juce::int64) { b.clear(); };
}

// A 1 kHz tone whose level swells and fades between -50 and -10 dBFS twice a
// second, so the 1 kHz bar keeps changing frames.
AudioFeeder::Generator swellingTone()
{
    return [] (juce::AudioBuffer<float>& b, juce::int64 first)
    {
        for (int n = 0; n < b.getNumSamples(); ++n)
        {
            const double t = (double) (first + n) / rate;
            const double db = -30.0 + 20.0 * std::sin (juce::MathConstants<double>::twoPi * 2.0 * t);
            const auto v =
                (float) (std::pow (10.0, db / 20.0) * std::sin (juce::MathConstants<double>::twoPi * 1000.0 * t));
            for (int ch = 0; ch < b.getNumChannels(); ++ch)
                b.setSample (ch, n, v);
        }
    };
}

struct Watched
{
    juce::String name;
    juce::Component* component;
    RepaintProbe* probe;
};
} // namespace

TEST (EditorRepaints, SilenceRepaintsNoBarMeterOrGraphOnceSettled)
{
    for (const auto view : { View::spectrum, View::response })
    {
        ScopedFreshHome home;
        auto processor = processorShowing (view);
        AudioFeeder feeder (*processor, blockSize, silence());
        feeder.startThread();
        // The chain's start-up transient has gone by, and with it the levels the
        // meters would hold for 2.5 s.
        pump (300);
        for (auto source : { MeterLevelSources::rmsIn (*processor), MeterLevelSources::peakIn (*processor),
                             MeterLevelSources::rmsOut (*processor), MeterLevelSources::peakOut (*processor) })
            source();
        OpenEditor editor (*processor);
        ASSERT_NE (editor.get(), nullptr);
        auto& page = editor->mainPanel.eqPage;
        ASSERT_EQ (page.getGraphType(), view == View::spectrum ? 0 : 1);

        // Settled: the bars have fallen, the response has been measured and its
        // range has glided to the flat response.
        pump (1000);

        std::vector<Watched> watched;
        auto watch = [&watched] (const juce::String& name, juce::Component& c) {
            watched.push_back ({ name, &c, &RepaintProbe::attach (c) });
        };
        watch ("input meter", editor->mainPanel.inputMeter);
        watch ("output meter", editor->mainPanel.outputMeter);
        if (view == View::spectrum)
        {
            for (int k = 0; k < EQ_SpectrumGUI::numBars; ++k)
                watch ("bar " + juce::String (k + 1), page.spectrumPanel.getBar (k));
        }
        else
        {
            watch ("response graph", page.responsePanel.getGraph());
        }
        // Putting a probe in place repaints its component once.
        pump (200);
        for (auto& w : watched)
            w.probe->reset();

        const int blocksBefore = feeder.blocksPlayed.load();
        pump (2000);
        feeder.stopThread (2000);

        EXPECT_GT (feeder.blocksPlayed.load() - blocksBefore, 100) << "the host played silence throughout";
        for (const auto& w : watched)
        {
            EXPECT_TRUE (w.component->isShowing()) << w.name;
            EXPECT_EQ (w.probe->paints, 0)
                << w.name << (view == View::spectrum ? " (spectrum view)" : " (response view)");
            EXPECT_EQ (w.probe->requests.size(), 0) << w.name;
        }
        if (view == View::response)
        {
            EXPECT_FALSE (page.responsePanel.getGraph().curve.isEmpty());
        }
    }
}

TEST (EditorRepaints, ToneRepaintsEachBarOnlyWhenItsFrameChangesAndOnlyItsBounds)
{
    ScopedFreshHome home;
    auto processor = processorShowing (View::spectrum);
    AudioFeeder feeder (*processor, blockSize, swellingTone());
    feeder.startThread();
    OpenEditor editor (*processor);
    ASSERT_NE (editor.get(), nullptr);
    auto& panel = editor->mainPanel;
    auto& spectrum = panel.eqPage.spectrumPanel;
    pump (800);

    // Per bar: the frame it showed at its last paint, and the paints that showed
    // the same frame again.
    std::array<int, EQ_SpectrumGUI::numBars> lastFrame {}, needless {};
    lastFrame.fill (-2);
    std::array<RepaintProbe*, EQ_SpectrumGUI::numBars> probes {};
    for (int k = 0; k < EQ_SpectrumGUI::numBars; ++k)
    {
        auto& bar = spectrum.getBar (k);
        probes[(size_t) k] = &RepaintProbe::attach (bar);
        probes[(size_t) k]->onPaint = [&, k] (juce::Graphics&)
        {
            const int frame = spectrum.getBar (k).getFrameIndex();
            if (frame == lastFrame[(size_t) k])
                ++needless[(size_t) k];
            lastFrame[(size_t) k] = frame;
        };
    }

    // The whole editor's repaints, seen by the main panel that covers it: the
    // painted area may touch the bars and the meters (the tone moves them too),
    // nothing else.
    juce::RectangleList<int> mayChange;
    for (int k = 0; k < EQ_SpectrumGUI::numBars; ++k)
        mayChange.add (panel.getLocalArea (&spectrum.getBar (k), spectrum.getBar (k).getLocalBounds()));
    for (auto* meter : { &panel.inputMeter, &panel.outputMeter })
        mayChange.add (meter->getBounds());
    juce::Array<juce::Rectangle<int>> cells;
    constexpr int cell = 8;
    for (int y = 0; y < panel.getHeight(); y += cell)
        for (int x = 0; x < panel.getWidth(); x += cell)
            if (! mayChange.intersectsRectangle ({ x, y, cell, cell }))
                cells.add ({ x, y, cell, cell });
    int editorPaints = 0, strayPaints = 0;
    bool counting = false;
    juce::Rectangle<int> firstStray;
    auto& editorProbe = RepaintProbe::attach (panel);
    // Putting the probes in place repaints their components once.
    pump (200);
    for (auto* probe : probes)
        probe->reset();
    lastFrame.fill (-2);
    needless.fill (0);
    editorProbe.onPaint = [&] (juce::Graphics& g)
    {
        if (! counting)
            return;
        ++editorPaints;
        for (const auto& c : cells)
            if (g.clipRegionIntersects (c))
            {
                if (strayPaints++ == 0)
                    firstStray = c;
                break;
            }
    };
    counting = true;

    pump (2000);
    feeder.stopThread (2000);

    int barPaints = 0;
    for (int k = 0; k < EQ_SpectrumGUI::numBars; ++k)
    {
        const auto& probe = *probes[(size_t) k];
        barPaints += probe.paints;
        EXPECT_EQ (needless[(size_t) k], 0) << "bar " << k + 1 << " repainted an unchanged frame";
        for (const auto& area : probe.requests)
            EXPECT_EQ (area, spectrum.getBar (k).getLocalBounds()) << "bar " << k + 1;
    }
    // The tone's bar moved all the time: the check saw real repaints.
    EXPECT_GT (probes[5]->paints, 10);
    EXPECT_GT (barPaints, 10);
    EXPECT_GT (editorPaints, 10);
    EXPECT_EQ (strayPaints, 0) << "first repainted outside the bars and meters: " << firstStray.toString();
}
