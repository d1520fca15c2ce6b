// An open editor allocates nothing in its paint code and its timer callbacks
// while audio plays: fonts, texts, paths and image copies are made once per size
// or per change. The editor runs outside a window (its repaints go nowhere) with
// its timers ticking and the audio running; between ticks the test calls every
// running timer callback of the editor's parts and paints every part into a
// context that draws nothing, counting with the project's allocation counter on
// the message thread. So only the editor's own code is counted: the framework's
// work around it (its renderer, its message loop, the desktop's mouse polling that
// any text field starts) is left out.

#include "GraphTestSupport.h"
#include "RecordingContext.h"

#include "editor/PluginEditor.h"
#include "editor/controls/MComboBoxLAF.h"
#include "shared/Identifiers.h"
#include "support/AllocationCounter.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace tarvolo::test;

namespace
{
// The editor's own components, and the framework's sliders and buttons that
// draw through one of the editor's looks.
bool drawsWithEditorCode (juce::Component& c)
{
    if (dynamic_cast<PluginEditor*> (&c) != nullptr || dynamic_cast<PluginGUI*> (&c) != nullptr ||
        dynamic_cast<EQGUI*> (&c) != nullptr || dynamic_cast<DriveGUI*> (&c) != nullptr ||
        dynamic_cast<EQ_SldrGUI*> (&c) != nullptr || dynamic_cast<EQ_SpectrumGUI*> (&c) != nullptr ||
        dynamic_cast<EQ_IRGUI*> (&c) != nullptr || dynamic_cast<IRGraph*> (&c) != nullptr ||
        dynamic_cast<EQBarMeter*> (&c) != nullptr || dynamic_cast<IOMeter*> (&c) != nullptr ||
        dynamic_cast<ExtraComponent*> (&c) != nullptr || dynamic_cast<LabelDisplay*> (&c) != nullptr ||
        dynamic_cast<VersionWindowGui*> (&c) != nullptr || dynamic_cast<MPresetManager*> (&c) != nullptr ||
        dynamic_cast<MComboBox*> (&c) != nullptr)
        return true;
    auto& look = c.getLookAndFeel();
    const bool editorLook = dynamic_cast<LAFs::SliderLAF*> (&look) != nullptr ||
        dynamic_cast<LAFs::ButtonLAF*> (&look) != nullptr || dynamic_cast<MComboBoxLAF*> (&look) != nullptr;
    return editorLook && (dynamic_cast<juce::Slider*> (&c) != nullptr || dynamic_cast<juce::Button*> (&c) != nullptr);
}

struct PaintTally
{
    int components = 0;
};

// Every running timer of the editor's parts (as juce::Timer or by identifier of a
// juce::MultiTimer), and the analyser, which is no child component.
struct Ticker
{
    juce::Timer* timer = nullptr;
    juce::MultiTimer* timers = nullptr;
    int id = 0;

    bool running() const { return timer != nullptr ? timer->isTimerRunning() : timers->isTimerRunning (id); }
    void tick() const
    {
        if (timer != nullptr)
            timer->timerCallback();
        else
            timers->timerCallback (id);
    }
};

void collectTickers (juce::Component& c, std::vector<Ticker>& out)
{
    if (auto* t = dynamic_cast<juce::Timer*> (&c); t != nullptr && t->isTimerRunning())
        out.push_back ({ t, nullptr, 0 });
    if (auto* m = dynamic_cast<juce::MultiTimer*> (&c))
        for (int id = 0; id < 16; ++id)
            if (m->isTimerRunning (id))
                out.push_back ({ nullptr, m, id });
    for (auto* child : c.getChildren())
        collectTickers (*child, out);
}

// Paints what the window would paint (visible, not fully transparent), each
// component into the recording context over its own bounds.
void paintEditorCode (juce::Component& c, RecordingContext& context, PaintTally& tally)
{
    if (! c.isVisible() || c.getAlpha() <= 0.0f)
        return;
    const bool ours = drawsWithEditorCode (c);
    if (ours)
    {
        context.reset (c.getLocalBounds());
        juce::Graphics g (context);
        c.paint (g);
        ++tally.components;
    }
    for (auto* child : c.getChildren())
        paintEditorCode (*child, context, tally);
    if (ours)
    {
        context.reset (c.getLocalBounds());
        juce::Graphics g (context);
        c.paintOverChildren (g);
    }
}

// Noise and a chord with a slow swell: the meters, their texts and the band bars
// keep moving.
AudioFeeder::Generator music()
{
    auto random = std::make_shared<std::mt19937> (5);
    return [random] (juce::AudioBuffer<float>& b, juce::int64 first)
    {
        std::uniform_real_distribution<float> hiss (-0.03f, 0.03f);
        for (int n = 0; n < b.getNumSamples(); ++n)
        {
            const double t = (double) (first + n) / 48000.0;
            const double swell = 0.5 + 0.45 * std::sin (juce::MathConstants<double>::twoPi * 1.5 * t);
            double v = hiss (*random);
            for (double f : { 110.0, 440.0, 1000.0, 3000.0 })
                v += 0.1 * swell * std::sin (juce::MathConstants<double>::twoPi * f * t);
            for (int ch = 0; ch < b.getNumChannels(); ++ch)
                b.setSample (ch, n, (float) v);
        }
    };
}
} // namespace

TEST (EditorAllocations, NoneInPaintOrTimersOverTwoSecondsOfPlayingAudio)
{
    struct Page
    {
        const char* name;
        int settingsValue; // cv_t596_graphradio_sldr: 1 EQ page, 2 Drive page
        int graphType;     // cv_t596_graphType_sldr: 1 spectrum, 2 response
    };
    for (const auto page : { Page { "EQ page, spectrum view", 1, 1 }, Page { "EQ page, response view", 1, 2 },
                             Page { "Drive page", 2, 1 } })
    {
        ScopedFreshHome home;
        auto processor = makeHostPreparedProcessor (48000.0, 512);
        processor->setSettingValue (page.settingsValue, cv_t596_graphradio_sldr, settingsType);
        processor->setSettingValue (page.graphType, cv_t596_graphType_sldr, settingsType);
        AudioFeeder feeder (*processor, 512, music());
        feeder.startThread();

        std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->setVisible (true);
        RecordingContext context;
        PaintTally warmUp;
        pump (600);
        // The first paints make the copies, layouts and texts of this size.
        for (int i = 0; i < 3; ++i)
        {
            paintEditorCode (*editor, context, warmUp);
            pump (20);
        }

        auto* pluginEditor = dynamic_cast<PluginEditor*> (editor.get());
        ASSERT_NE (pluginEditor, nullptr);
        std::vector<Ticker> tickers;
        collectTickers (*editor, tickers);
        tickers.push_back ({ &pluginEditor->mainPanel.eqPage.spectrumPanel.getAnalyser(), nullptr, 0 });
        ASSERT_GT (tickers.size(), 25u);
        // One round first: what a callback makes once in the editor's life (a
        // timer object it starts for the first time) is made here.
        for (const auto& t : tickers)
            if (t.running())
                t.tick();

        std::size_t inTimers = 0, inPaint = 0;
        int ticks = 0;
        PaintTally tally;
        context.imagesDrawn = context.imagesResampled = 0;
        int passes = 0;
        const auto end = juce::Time::getMillisecondCounterHiRes() + 2000.0;
        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            pump (20); // the timers tick as usual, the audio moves the levels
            {
                ScopedAllocationCounter counter;
                for (const auto& t : tickers)
                    if (t.running())
                    {
                        t.tick();
                        ++ticks;
                    }
                inTimers += counter.allocations();
            }
            {
                ScopedAllocationCounter counter;
                paintEditorCode (*editor, context, tally);
                inPaint += counter.allocations();
            }
            ++passes;
        }
        const int blocks = feeder.blocksPlayed.load();
        feeder.stopThread (2000);
        processor->editorBeingDeleted (editor.get());
        editor.reset();

        EXPECT_EQ (inTimers, 0u) << page.name;
        EXPECT_GT (ticks, 20 * passes) << page.name;
        EXPECT_EQ (inPaint, 0u) << page.name;
        // Every image the paint code drew was a copy at its size, put down whole pixels.
        EXPECT_EQ (context.imagesResampled, 0) << page.name;
        EXPECT_GT (context.imagesDrawn, 50 * passes) << page.name;
        EXPECT_GT (tally.components, 50 * passes) << page.name;
        EXPECT_GT (blocks, 100) << page.name << ": the audio played";
    }
}
