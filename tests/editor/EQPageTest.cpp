// The EQ page: graph types and their settings entry, the Q read-outs for the
// band under the mouse, clicks through the layers to the response graph, the
// frame's bypass light, and snapshots of the page with audio running.

#include "GraphTestSupport.h"
#include "GuiHarness.h"

#include "editor/pages/EQGUI.h"
#include "engine/PluginProcessor.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace tarvolo::test;

namespace
{
constexpr int pageW = 1284, pageH = 612; // twice the design frame

void setParameter (PluginProcessor& p, const juce::String& id, double value)
{
    auto* parameter = p.getValueTreeState().getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) value));
}

juce::String storedGraphType (PluginProcessor& p)
{
    return p.getSettingValue (cv_t596_graphType_sldr, settingsType).toString();
}

struct PageRig
{
    explicit PageRig (std::unique_ptr<PluginProcessor> p = nullptr)
        : processor (p != nullptr ? std::move (p) : std::make_unique<PluginProcessor>())
    {
    }

    void open()
    {
        page = std::make_unique<EQGUI> (*processor);
        window.show (*page, { 10, 10, pageW, pageH });
        pump (60);               // the restored graph type arrives asynchronously
        (void) snapshot (*page); // the looks bind on their first draw
        pump (20);
    }

    ~PageRig() { page.reset(); }

    EQ_SldrGUI& sliders() { return page->bandSliders; }

    ScopedFreshHome home { "eqpage" };
    std::unique_ptr<PluginProcessor> processor;
    TestWindow window { pageW + 20, pageH + 20 };
    std::unique_ptr<EQGUI> page;
    Mouse mouse;
};

struct ViewExpectation
{
    bool response, spectrum, backImage;
};

void expectView (PageRig& rig, int type, ViewExpectation e)
{
    SCOPED_TRACE ("graph type " + std::to_string (type));
    EXPECT_EQ (rig.page->getGraphType(), type);
    EXPECT_EQ (rig.page->responsePanel.isVisible(), e.response);
    EXPECT_EQ (rig.page->spectrumPanel.isVisible(), e.spectrum);
    EXPECT_TRUE (rig.page->bandSliders.isVisible());
    EXPECT_TRUE (rig.page->qMinReadOut.isVisible());
    EXPECT_TRUE (rig.page->qMaxReadOut.isVisible());
    for (int i = 0; i < numBands; ++i)
        EXPECT_EQ (rig.sliders().getGainLook (i).drawBackImage, e.backImage) << "band " << i;
}

const ViewExpectation views[3] {
    { false, true, false }, // 0: spectrum
    { true, false, true },  // 1: response graph
    { false, false, true }, // 2: neither
};

float meanBrightness (const juce::Image& img, juce::Rectangle<int> area)
{
    double sum = 0.0;
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x, ++n)
            sum += img.getPixelAt (x, y).getBrightness();
    return n > 0 ? (float) (sum / n) : 0.0f;
}
} // namespace

TEST (EQPage, StoredGraphTypeChoosesTheViewWhenThePageOpens)
{
    // entry -> graph type: missing and 0 give the spectrum view.
    const struct
    {
        const char* entry;
        int type;
    } cases[] { { nullptr, 0 }, { "0", 0 }, { "1", 0 }, { "2", 1 }, { "3", 2 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.entry != nullptr ? c.entry : "missing");
        PageRig rig;
        if (c.entry != nullptr)
            rig.processor->setSettingValue (juce::String (c.entry).getIntValue(), cv_t596_graphType_sldr, settingsType);
        else
            ASSERT_EQ (storedGraphType (*rig.processor), invalidSettingText);
        rig.open();
        expectView (rig, c.type, views[c.type]);
        // Opening the page is no change the host needs to hear of.
        EXPECT_FALSE (rig.processor->guiRefreshPending.load());
    }
}

TEST (EQPage, SteppingTheSelectorStoresTheTypeAndSwitchesTheView)
{
    PageRig rig;
    rig.open();
    expectView (rig, 0, views[0]);
    auto& selector = rig.page->graphTypeSelector;
    // Left clicks step 0 -> 1 -> 2 -> 0; a right click steps back.
    const struct
    {
        bool right;
        int type;
        const char* stored;
    } steps[] { { false, 1, "2" }, { false, 2, "3" }, { false, 0, "1" }, { true, 2, "3" }, { true, 1, "2" } };
    for (const auto& s : steps)
    {
        rig.mouse.pause();
        rig.mouse.click (selector, centreOf (selector), {}, s.right);
        EXPECT_TRUE (pumpUntil ([&] { return storedGraphType (*rig.processor) == s.stored; }));
        expectView (rig, s.type, views[s.type]);
        EXPECT_EQ (storedGraphType (*rig.processor), s.stored);
    }
    // A display choice changed: the host is told through the refresh request.
    EXPECT_TRUE (rig.processor->guiRefreshPending.load());

    // The stored type travels with the state: a new page on the same processor opens there.
    rig.page.reset();
    rig.open();
    expectView (rig, 1, views[1]);
}

TEST (EQPage, HoveringABandShowsItsQValues)
{
    PageRig rig;
    auto& p = *rig.processor;
    setParameter (p, minQIds[3], 0.37);
    setParameter (p, maxQIds[3], 1.13);
    setParameter (p, minQIds[6], 0.22);
    setParameter (p, maxQIds[6], 0.64);
    setParameter (p, cv_t596_linkmin_sldr, 0.45);
    setParameter (p, cv_t596_linkmax_sldr, 1.25);
    p.subProcessors[0].currentQ[3] = 0.834f;
    p.subProcessors[0].currentQ[6] = 0.5f;
    rig.open();
    auto& page = *rig.page;

    // Band 4's fader, over the middle where its value box sits.
    auto& fader4 = *rig.sliders().getGainSliders()[3];
    rig.mouse.move (fader4, centreOf (fader4));
    pump (10);
    EXPECT_EQ (page.currentQReadOut.getText(), "0.83");
    EXPECT_EQ (page.qMinReadOut.getText(), "0.37");
    EXPECT_EQ (page.qMaxReadOut.getText(), "1.13");

    // Band 7's Q-max slider.
    auto& qMax7 = *rig.sliders().getQMaxSliders()[6];
    rig.mouse.move (qMax7, centreOf (qMax7));
    pump (10);
    EXPECT_EQ (page.currentQReadOut.getText(), "0.5");
    EXPECT_EQ (page.qMinReadOut.getText(), "0.22");
    EXPECT_EQ (page.qMaxReadOut.getText(), "0.64");

    // The link master changes only the Q-min and Q-max read-outs.
    auto& linkMin = rig.sliders().getLinkMinSlider();
    rig.mouse.move (linkMin, centreOf (linkMin));
    pump (10);
    EXPECT_EQ (page.currentQReadOut.getText(), "0.5");
    EXPECT_EQ (page.qMinReadOut.getText(), "0.45");
    EXPECT_EQ (page.qMaxReadOut.getText(), "1.25");

    // Moving a band's Q updates the read-outs as it goes.
    auto& qMin4 = *rig.sliders().getQMinSliders()[3];
    setParameter (p, minQIds[3], 0.52);
    pump (10);
    (void) qMin4;
    EXPECT_EQ (page.qMinReadOut.getText(), "0.52");
    EXPECT_EQ (page.qMaxReadOut.getText(), "1.13");
}

TEST (EQPage, LeavingALinkToggleBlanksTheCurrentQ)
{
    PageRig rig;
    rig.processor->subProcessors[0].currentQ[2] = 0.71f;
    rig.open();
    auto& page = *rig.page;
    auto& fader3 = *rig.sliders().getGainSliders()[2];
    rig.mouse.move (fader3, centreOf (fader3));
    pump (10);
    ASSERT_EQ (page.currentQReadOut.getText(), "0.71");

    auto& link3 = *rig.sliders().getLinkToggles()[2];
    rig.mouse.move (link3, centreOf (link3));
    pump (10);
    EXPECT_EQ (page.currentQReadOut.getText(), "0.71"); // entering a toggle shows nothing new
    rig.mouse.move (page, { 5.0f, 5.0f });
    pump (10);
    EXPECT_EQ (page.currentQReadOut.getText(), "");
    EXPECT_FALSE (page.currentQReadOut.isShowing());
}

TEST (EQPage, PressOnTheGraphBetweenTheControlsReachesTheResponseGraph)
{
    PageRig rig (makeHostPreparedProcessor (48000.0, 512));
    rig.processor->setSettingValue (2, cv_t596_graphType_sldr, settingsType); // response view
    rig.open();
    auto& page = *rig.page;
    ASSERT_TRUE (page.responsePanel.isVisible());
    auto& graph = page.responsePanel.getGraph();
    ASSERT_TRUE (pumpUntil ([&] { return ! graph.curve.isEmpty(); }));

    // Points of the plot left of the first fader and right of the last one: the
    // band sliders panel and the read-outs lie over them.
    const auto plot = page.getLocalArea (&graph, graph.plotArea);
    const auto firstFader = rig.sliders().getGainSliders()[0]->getBounds();
    const auto lastFader = rig.sliders().getGainSliders()[9]->getBounds();
    const juce::Point<float> points[] {
        { (float) (plot.getX() + firstFader.getX()) * 0.5f, (float) plot.getCentreY() },
        { (float) (lastFader.getRight() + plot.getRight()) * 0.5f, (float) plot.getCentreY() + 40.0f },
    };
    for (const auto& at : points)
    {
        SCOPED_TRACE (at.toString());
        ASSERT_TRUE (plot.toFloat().contains (at));
        EXPECT_EQ (page.getComponentAt (at.toInt()), &graph);
        rig.mouse.pause();
        rig.mouse.press (page, at);
        EXPECT_TRUE (graph.dragging);
        EXPECT_TRUE (graph.currentReadoutText().startsWith ("Freq: ")) << graph.currentReadoutText();
        rig.mouse.release (page, at);
        EXPECT_FALSE (graph.dragging);
    }

    // The read-outs take no clicks: a press on one goes to what lies beneath.
    auto& readOut = page.qMinReadOut;
    EXPECT_NE (page.getComponentAt (readOut.getBounds().getCentre()), &readOut);
    EXPECT_NE (page.getComponentAt (readOut.getBounds().getCentre()), &readOut.getValueLabel());

    // The faders keep their own clicks.
    const auto onFader = rig.sliders().getGainSliders()[4]->getBounds().getCentre();
    EXPECT_EQ (page.getComponentAt (onFader)->findParentComponentOfClass<MSlider>() != nullptr ||
                   dynamic_cast<MSlider*> (page.getComponentAt (onFader)) != nullptr,
               true);
}

TEST (EQPage, HotspotsDoNothingWhenClicked)
{
    PageRig rig;
    rig.open();
    juce::MemoryBlock before, after;
    rig.processor->getStateInformation (before);
    for (auto* hotspot : { &rig.page->qMinHotspot, &rig.page->qMaxHotspot })
    {
        EXPECT_EQ (hotspot->getAlpha(), 0.0f);
        rig.mouse.pause();
        rig.mouse.click (*hotspot, centreOf (*hotspot));
        pump (20);
    }
    rig.processor->getStateInformation (after);
    EXPECT_EQ (before, after);
    EXPECT_EQ (rig.page->getGraphType(), 0);
}

TEST (EQPage, ControlsSitOnTheDesignFrame)
{
    PageRig rig;
    rig.open();
    auto& page = *rig.page;
    EXPECT_EQ (page.graphTypeSelector.getBounds(), juce::Rectangle<int> (44, 20, 126, 42));
    EXPECT_EQ (page.qMaxHotspot.getBounds(), juce::Rectangle<int> (107, 64, 70, 30));
    EXPECT_EQ (page.qMinHotspot.getBounds(), juce::Rectangle<int> (107, 94, 70, 30));
    EXPECT_EQ (page.qMaxReadOut.getBounds(), juce::Rectangle<int> (67, 67, 50, 30));
    EXPECT_EQ (page.qMinReadOut.getBounds(), juce::Rectangle<int> (67, 97, 50, 30));
    EXPECT_EQ (page.currentQReadOut.getBounds(), juce::Rectangle<int> (22, 78, 50, 30));
    EXPECT_EQ (page.responsePanel.getBounds(),
               juce::Rectangle<int> ((int) (0.009 * pageW), (int) (0.18 * pageH), (int) (0.966 * pageW),
                                     (int) (0.72 * pageH)));
    EXPECT_EQ (page.spectrumPanel.getBounds(), page.getLocalBounds());
    EXPECT_EQ (page.bandSliders.getBounds(), page.getLocalBounds());
    // Later children lie on top: response, spectrum, band sliders.
    EXPECT_LT (page.getIndexOfChildComponent (&page.responsePanel),
               page.getIndexOfChildComponent (&page.spectrumPanel));
    EXPECT_LT (page.getIndexOfChildComponent (&page.spectrumPanel), page.getIndexOfChildComponent (&page.bandSliders));
}

TEST (EQPage, BypassPutsOutTheFramesSideGlow)
{
    PageRig rig;
    rig.open();
    const juce::Rectangle<int> leftEdge (0, 150, 8, 300), rightEdge (pageW - 8, 150, 8, 300);
    const auto lit = snapshot (*rig.page);
    setParameter (*rig.processor, cv_t596_bypass_btn, 1.0);
    rig.page->repaint();
    pump (20);
    const auto dark = snapshot (*rig.page);
    EXPECT_GT (meanBrightness (lit, leftEdge), meanBrightness (dark, leftEdge) + 0.01f);
    EXPECT_GT (meanBrightness (lit, rightEdge), meanBrightness (dark, rightEdge) + 0.01f);
    // Away from the edges the two frames are the same.
    const juce::Rectangle<int> middle (600, 560, 60, 20);
    EXPECT_NEAR (meanBrightness (lit, middle), meanBrightness (dark, middle), 0.002f);
}

//==============================================================================
namespace
{
// Music-like audio: a bass line, a chord and some hiss, so every band has level.
AudioFeeder::Generator musicLike()
{
    return [random = std::mt19937 (11)] (juce::AudioBuffer<float>& b, juce::int64 first) mutable
    {
        std::uniform_real_distribution<float> hiss (-0.02f, 0.02f);
        const double tones[] { 55.0, 110.0, 220.0, 329.6, 440.0, 1046.5, 2093.0, 4186.0, 8372.0, 12000.0 };
        const float amps[] { 0.18f, 0.12f, 0.08f, 0.06f, 0.05f, 0.03f, 0.02f, 0.012f, 0.008f, 0.005f };
        for (int n = 0; n < b.getNumSamples(); ++n)
        {
            const double t = (double) (first + n) / 48000.0;
            double v = hiss (random);
            for (int i = 0; i < 10; ++i)
                v += amps[i] * std::sin (juce::MathConstants<double>::twoPi * tones[i] * t);
            for (int ch = 0; ch < b.getNumChannels(); ++ch)
                b.setSample (ch, n, (float) v);
        }
    };
}

juce::Image onBackground (const juce::Image& img)
{
    juce::Image out (juce::Image::RGB, img.getWidth(), img.getHeight(), true);
    juce::Graphics g (out);
    g.fillAll (juce::Colour (0xff15171a));
    g.drawImageAt (img, 0, 0);
    return out;
}
} // namespace

TEST (EQPage, SnapshotsWithABoostedBandAndAudioRunning)
{
    PageRig rig (makeHostPreparedProcessor (48000.0, 512));
    auto& p = *rig.processor;
    setParameter (p, eqGainIds[5], 9.0);  // 1 kHz up 9 dB
    setParameter (p, eqGainIds[8], -5.0); // 8 kHz down 5 dB
    setParameter (p, linkEqIds[5], 1.0);
    rig.open();
    auto& page = *rig.page;

    AudioFeeder feeder (p, 512, musicLike());
    feeder.startThread();

    // Response view: the curve peaks at the boosted band.
    page.graphTypeSelector.setValue (1, juce::sendNotificationSync);
    auto& graph = page.responsePanel.getGraph();
    ASSERT_TRUE (pumpUntil ([&] { return ! graph.curve.isEmpty() && graph.peakDb > 8.0f; }, 4000));
    pump (700); // the level range glides over five rebuilds
    // The mouse over the boosted band's fader: the Q read-outs show its values.
    auto& fader6 = *rig.sliders().getGainSliders()[5];
    rig.mouse.move (fader6, centreOf (fader6).translated (0.0f, 60.0f));
    pump (30);
    EXPECT_EQ (page.qMinReadOut.getText(), LabelDisplay::formatValue (rig.sliders().getQMinSliders()[5]->getValue()));
    EXPECT_EQ (page.qMaxReadOut.getText(), LabelDisplay::formatValue (rig.sliders().getQMaxSliders()[5]->getValue()));
    EXPECT_TRUE (page.currentQReadOut.isShowing());
    const auto responseShot = onBackground (snapshot (page));

    // The curve's highest point lies over band 6's fader column.
    const auto curve = page.getLocalArea (&graph, graph.curve.getBounds()).toFloat();
    const auto column6 = fader6.getBounds().toFloat();
    float peakX = 0.0f, peakY = 1.0e9f;
    {
        juce::PathFlatteningIterator it (graph.curve);
        while (it.next())
        {
            const auto q = page.getLocalPoint (&graph, juce::Point<float> (it.x2, it.y2));
            if (q.y < peakY)
            {
                peakY = q.y;
                peakX = q.x;
            }
        }
    }
    EXPECT_GT (peakX, column6.getX() - 20.0f);
    EXPECT_LT (peakX, column6.getRight() + 20.0f);
    EXPECT_FALSE (curve.isEmpty());

    // Spectrum view: the band bars follow the audio.
    page.graphTypeSelector.setValue (0, juce::sendNotificationSync);
    auto barsRisen = [&page]
    {
        int n = 0;
        for (int k = 0; k < 10; ++k)
            if (page.spectrumPanel.getBar (k).getFrameIndex() > 0)
                ++n;
        return n;
    };
    pump (600);
    EXPECT_TRUE (pumpUntil ([&] { return barsRisen() >= 8; }, 3000));
    const auto spectrumShot = onBackground (snapshot (page));
    const int risen = barsRisen();
    feeder.stopThread (2000);
    EXPECT_GE (risen, 8);
    EXPECT_GT (feeder.blocksPlayed.load(), 20);

    EXPECT_TRUE (writePng (responseShot, "eq_page_response.png"));
    EXPECT_TRUE (writePng (spectrumShot, "eq_page_spectrum.png"));
}
