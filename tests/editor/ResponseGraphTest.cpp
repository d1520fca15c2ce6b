// The response graph: its axes and level range, labels, read-out and waiting
// text, with the real measurement of a prepared processor and with fixed
// responses.

#include "GraphTestSupport.h"
#include "GuiHarness.h"

#include "editor/graphs/EQ_IRGUI.h"
#include "editor/graphs/BandBarsPanel.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <regex>

using namespace tarvolo::test;

namespace
{
// Axis mapping worked out by hand: log10 of the frequency between 1 Hz and half
// the rate, normalised, raised to the power 1.5.
double expectedPosition (double frequency, double rate)
{
    if (frequency <= 0.0)
        return 0.0;
    const double u = juce::jlimit (0.0, 1.0, std::log10 (frequency) / std::log10 (rate / 2.0));
    return std::pow (u, 1.5);
}

struct CurvePoint
{
    float x, y;
};

std::vector<CurvePoint> pointsOf (const juce::Path& path)
{
    std::vector<CurvePoint> points;
    juce::Path::Iterator it (path);
    while (it.next())
        points.push_back ({ it.x1, it.y1 });
    return points;
}

CurvePoint highestPoint (const juce::Path& path)
{
    auto points = pointsOf (path);
    return *std::min_element (points.begin(), points.end(),
                              [] (const CurvePoint& a, const CurvePoint& b) { return a.y < b.y; });
}

bool hasPixelNear (const juce::Image& img, juce::Rectangle<int> area, std::function<bool (juce::Colour)> match)
{
    area = area.getIntersection (img.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (match (img.getPixelAt (x, y)))
                return true;
    return false;
}

bool isWhiteText (juce::Colour c)
{
    return c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 200 && c.getAlpha() > 200;
}

std::vector<double> flatResponse (double level = 1.0)
{
    return std::vector<double> (1024, level);
}

// A +10 dB bump at bin 43 (1007.8 Hz) on a flat response at 48 kHz (bins of 23.4 Hz).
std::vector<double> bumpResponse()
{
    auto m = flatResponse();
    for (size_t i = 0; i < m.size(); ++i)
    {
        const double f = (double) i * 48000.0 / 2048.0;
        const double octaves = f > 0.0 ? std::log2 (f / (43.0 * 48000.0 / 2048.0)) : -20.0;
        m[i] = std::pow (10.0, 10.0 * std::exp (-octaves * octaves * 4.0) / 20.0);
    }
    return m;
}
} // namespace

TEST (ResponseGraph, BeforePrepareShowsTheWaitingTextAndTheStartingRange)
{
    ScopedFreshHome home;
    PluginProcessor processor;
    ASSERT_FALSE (processor.irProcessor.isReady());
    EQ_IRGUI panel (processor);
    TestWindow window (700, 300);
    window.show (panel, { 10, 10, 620, 220 });
    pump (350);

    auto& graph = panel.getGraph();
    EXPECT_TRUE (panel.latestResponse().empty());
    EXPECT_TRUE (graph.curve.isEmpty());
    EXPECT_EQ (graph.levelLabelTexts(), juce::StringArray ({ "-3", "-1", "-2", "2", "1", "3" }));
    EXPECT_EQ (graph.rangeMax.getCurrentValue(), 3.0f);
    EXPECT_EQ (graph.rangeMin.getCurrentValue(), -3.0f);
    EXPECT_EQ (IRGraph::waitingText(), "Waiting for input signal...");

    // The text, white, in the middle of the graph.
    const auto img = snapshot (graph);
    const auto centre = graph.getLocalBounds().getCentre();
    EXPECT_TRUE (hasPixelNear (img, juce::Rectangle<int> (centre.x - 90, centre.y - 8, 180, 16), isWhiteText));
    // A press shows no read-out: there is no curve to read.
    Mouse mouse;
    mouse.press (graph, graph.plotArea.getCentre().toFloat());
    EXPECT_TRUE (graph.currentReadoutText().isEmpty());
    mouse.release (graph, graph.plotArea.getCentre().toFloat());
}

TEST (ResponseGraph, FlatResponseSettlesToTwoDecibelsEitherSide)
{
    IRGraph graph ([] { return flatResponse(); });
    graph.sampleRate = 48000.0f;
    TestWindow window (700, 300);
    window.show (graph, { 10, 10, 600, 250 });
    pump (400);

    EXPECT_EQ (graph.rangeMax.getCurrentValue(), 2.0f);
    EXPECT_EQ (graph.rangeMin.getCurrentValue(), -2.0f);
    EXPECT_EQ (graph.levelLabelTexts(), juce::StringArray ({ "-2", "0", "-1", "1", "0", "2" }));

    // A horizontal line through the middle of the plot, from its left edge
    // (0 Hz) to its right edge (just below 24 kHz).
    const auto plot = graph.plotArea;
    EXPECT_EQ (plot, juce::Rectangle<int> (42, 25, 510, 200));
    const auto bounds = graph.curve.getBounds();
    EXPECT_NEAR (bounds.getX(), plot.getX(), 1e-3);
    EXPECT_NEAR (bounds.getRight(), plot.getX() + plot.getWidth() * expectedPosition (1023 * 48000.0 / 2048.0, 48000.0),
                 1e-2);
    EXPECT_NEAR (bounds.getRight(), plot.getRight(), 0.5);
    EXPECT_NEAR (bounds.getY(), plot.getY() + 0.5 * plot.getHeight(), 1e-3);
    EXPECT_NEAR (bounds.getHeight(), 0.0, 1e-3);
}

TEST (ResponseGraph, RangeGlidesToItsTargetInFiveRebuilds)
{
    std::vector<double> response = flatResponse();
    IRGraph graph ([&response] { return response; });
    graph.sampleRate = 48000.0f;
    graph.setSize (600, 250); // not on screen: only explicit rebuilds run
    for (int i = 0; i < 10; ++i)
        graph.rebuildCurve();
    ASSERT_EQ (graph.rangeMax.getCurrentValue(), 2.0f);

    // +10 dB: the first rebuild that sees it sets the targets to +-12, once; each
    // later rebuild moves 20 of the 100 steps.
    response = bumpResponse();
    const float expectedMax[] { 2.0f, 2.0f, 4.0f, 6.0f, 8.0f, 10.0f, 12.0f, 12.0f };
    for (int k = 0; k < 8; ++k)
    {
        EXPECT_NEAR (graph.rangeMax.getCurrentValue(), expectedMax[k], 1e-4f) << "after " << k << " rebuilds";
        EXPECT_NEAR (graph.rangeMin.getCurrentValue(), -expectedMax[k], 1e-4f) << "after " << k << " rebuilds";
        graph.rebuildCurve();
    }
    EXPECT_NEAR (graph.peakDb, 10.0f, 1e-3f);
    EXPECT_EQ (graph.levelLabelTexts(), juce::StringArray ({ "-12", "-4", "-8", "8", "4", "12" }));

    // A silent bin counts as -100 dB; a bin that is not a number as 0 dB.
    response = flatResponse();
    response[100] = 0.0;
    response[200] = std::numeric_limits<double>::quiet_NaN();
    for (int i = 0; i < 6; ++i)
        graph.rebuildCurve();
    EXPECT_EQ (graph.rangeMax.getCurrentValue(), 102.0f);
    EXPECT_EQ (graph.rangeMin.getCurrentValue(), -102.0f);

    // Back to nothing measured: the curve is dropped, the range stays where it was.
    response.clear();
    graph.rebuildCurve();
    EXPECT_TRUE (graph.curve.isEmpty());
    EXPECT_EQ (graph.rangeMax.getCurrentValue(), 102.0f);
}

TEST (ResponseGraph, ReadoutTextFormat)
{
    IRGraph graph ([] { return std::vector<double>(); });
    graph.sampleRate = 48000.0f;
    // Range +-3 dB: the top of the plot reads 3 dB, the bottom -3 dB.
    EXPECT_EQ (graph.readoutText (1.0f, 0.5f), "Freq: 24000.0Hz | Amp: 0.0dB");
    EXPECT_EQ (graph.readoutText (0.0f, 0.0f), "Freq: 1.0Hz | Amp: 3.0dB");
    EXPECT_EQ (graph.readoutText (2.0f, 1.0f), "Freq: 24000.0Hz | Amp: -3.0dB");
    EXPECT_EQ (graph.readoutText ((float) expectedPosition (1000.0, 48000.0), 11.0f / 12.0f),
               "Freq: 1000.0Hz | Amp: -2.5dB");
    EXPECT_EQ (graph.readoutText ((float) expectedPosition (440.0, 48000.0), 0.25f), "Freq: 440.0Hz | Amp: 1.5dB");

    // Position and frequency are each other's inverse along the whole axis.
    for (double f : { 1.0, 20.0, 100.0, 1000.0, 5000.0, 20000.0, 24000.0 })
    {
        EXPECT_NEAR (graph.positionOfFrequency (f), expectedPosition (f, 48000.0), 1e-6) << f;
        EXPECT_NEAR (graph.frequencyAtPosition (graph.positionOfFrequency (f)), f, f * 1e-4) << f;
    }
    EXPECT_EQ (graph.positionOfFrequency (0.0), 0.0f);
    EXPECT_EQ (graph.positionOfFrequency (96000.0), 1.0f);
}

TEST (ResponseGraph, SampleRateOfZeroNeverReachesADivision)
{
    IRGraph graph ([] { return flatResponse(); });
    graph.sampleRate = 0.0f;
    graph.setSize (600, 250);
    graph.rebuildCurve();
    EXPECT_TRUE (graph.curve.isEmpty());
    EXPECT_EQ (graph.positionOfFrequency (1000.0), 0.0f);
    const auto text = graph.readoutText (0.5f, 0.5f);
    EXPECT_EQ (text, "Freq: 1.0Hz | Amp: 0.0dB");

    // Once a rate arrives the curve appears.
    graph.sampleRate = 44100.0f;
    graph.rebuildCurve();
    EXPECT_FALSE (graph.curve.isEmpty());
}

TEST (ResponseGraph, BoostedBandPeaksAtItsFrequencyAndLevel)
{
    ScopedFreshHome home;
    constexpr double rate = 48000.0;
    auto processor = makeHostPreparedProcessor (rate, 512);
    EQ_IRGUI panel (*processor);
    TestWindow window (1300, 500);
    window.show (panel, { 10, 10, 1240, 440 });
    pump (600);
    const auto before = panel.latestResponse();
    ASSERT_EQ (before.size(), 1024u);

    setParameter (*processor, "cv_t596_eqgain1k_sldr", 10.0f);
    pump (1500); // the chain's smoothing, then the range's glide

    // The measured boost: 10 dB over the chain's own level, at 1 kHz.
    const auto m = panel.latestResponse();
    ASSERT_EQ (m.size(), 1024u);
    const auto peakBin = (int) (std::max_element (m.begin(), m.end()) - m.begin());
    const double peakFrequency = peakBin * rate / 2048.0;
    const double peakLevel = 20.0 * std::log10 (m[(size_t) peakBin]);
    EXPECT_NEAR (peakFrequency, 1000.0, 25.0);
    EXPECT_NEAR (peakLevel - 20.0 * std::log10 (before[(size_t) peakBin]), 10.0, 0.5);

    auto& graph = panel.getGraph();
    EXPECT_EQ (graph.sampleRate, 48000.0f);
    EXPECT_EQ (graph.getBounds(), juce::Rectangle<int> (43, 22, 1196, 418));
    const auto plot = graph.plotArea;
    EXPECT_EQ (plot, juce::Rectangle<int> (83, 41, 1016, 334));

    // The range has settled at the largest deviation plus 2 dB.
    const double top = graph.rangeMax.getCurrentValue();
    EXPECT_NEAR (top, std::abs (peakLevel) + 2.0, 0.05);
    EXPECT_EQ (graph.rangeMin.getCurrentValue(), -graph.rangeMax.getCurrentValue());

    // The curve's highest point: at the peak bin's x, at its level's y.
    const auto peak = highestPoint (graph.curve);
    EXPECT_NEAR (peak.x, plot.getX() + plot.getWidth() * expectedPosition (peakFrequency, rate), 0.5);
    EXPECT_NEAR (peak.y, plot.getY() + plot.getHeight() * (1.0 - (peakLevel + top) / (2.0 * top)), 0.5);
    // And, in round figures, where a person looks for 1 kHz: 56.7 % along the axis.
    EXPECT_NEAR (peak.x, plot.getX() + 0.567 * plot.getWidth(), 0.01 * plot.getWidth());
    // A peak of L dB on a range of +-(L + 2) sits 1 / (L + 2) of the way down.
    EXPECT_NEAR (peak.y, plot.getY() + plot.getHeight() / (peakLevel + 2.0), 0.5);

    // Labels of the settled range.
    const auto labels = graph.levelLabelTexts();
    const int t = (int) top;
    juce::StringArray expectedLabels;
    for (double v : { -top, -top / 3.0, -2.0 * top / 3.0, 2.0 * top / 3.0, top / 3.0, top })
        expectedLabels.add (juce::String ((int) v));
    EXPECT_EQ (labels, expectedLabels);
    EXPECT_EQ (labels[5], juce::String (t));

    // Press and hold over the peak: the read-out of the nearest curve point.
    Mouse mouse;
    const juce::Point<float> press (peak.x, peak.y + 30.0f);
    mouse.press (graph, press);
    EXPECT_TRUE (graph.dragging);
    const auto text = graph.currentReadoutText();
    std::smatch match;
    const std::string s = text.toStdString();
    ASSERT_TRUE (std::regex_match (s, match, std::regex (R"(Freq: (\d+\.\d)Hz \| Amp: (-?\d+\.\d)dB)"))) << s;
    EXPECT_NEAR (std::stod (match[1]), peakFrequency, 0.06 * peakFrequency) << s;
    EXPECT_NEAR (std::stod (match[2]), peakLevel, 0.4) << s;

    pump (60);
    const auto held = snapshot (graph);
    // The read-out dot, in its colour, on the curve below the press.
    EXPECT_TRUE (hasPixelNear (held, juce::Rectangle<int> ((int) peak.x - 8, (int) peak.y - 8, 16, 40),
                               [] (juce::Colour c) { return c == juce::Colour (0xff04c5ed); }));
    // The text at the top of the graph, centred.
    EXPECT_TRUE (
        hasPixelNear (held,
                      juce::Rectangle<int> (graph.getWidth() / 4, 0, graph.getWidth() / 2, graph.getHeight() / 10),
                      isWhiteText));

    mouse.drag (graph, { peak.x + 200.0f, peak.y });
    EXPECT_NE (graph.currentReadoutText(), text);
    mouse.release (graph, { peak.x + 200.0f, peak.y });
    EXPECT_FALSE (graph.dragging);
    EXPECT_TRUE (graph.currentReadoutText().isEmpty());

    // Outside the plot area (in the label margin) a press shows nothing.
    mouse.pause();
    mouse.press (graph, { (float) plot.getX() - 5.0f, (float) plot.getCentreY() });
    EXPECT_FALSE (graph.dragging);
    EXPECT_TRUE (graph.currentReadoutText().isEmpty());
    mouse.release (graph, { (float) plot.getX() - 5.0f, (float) plot.getCentreY() });
}

TEST (ResponseGraph, FollowsThePreparedSampleRate)
{
    ScopedFreshHome home;
    auto processor = makeHostPreparedProcessor (48000.0, 512);
    EQ_IRGUI panel (*processor);
    TestWindow window (700, 300);
    window.show (panel, { 10, 10, 620, 220 });
    pump (300);
    EXPECT_EQ (panel.getGraph().sampleRate, 48000.0f);
    ASSERT_EQ (panel.latestResponse().size(), 1024u);

    processor->setRateAndBufferSizeDetails (96000.0, 512);
    processor->prepareToPlay (96000.0, 512);
    pump (300);
    EXPECT_EQ (panel.getGraph().sampleRate, 96000.0f);
    // At 96 kHz the curve still ends at the right edge of the plot: half the rate.
    const auto plot = panel.getGraph().plotArea;
    EXPECT_NEAR (panel.getGraph().curve.getBounds().getRight(), plot.getRight(), 0.5);
}

TEST (ResponseGraph, SnapshotWithABoostedBandAndAudioRunning)
{
    ScopedFreshHome home;
    constexpr double rate = 48000.0;
    auto processor = makeHostPreparedProcessor (rate, 512);
    setParameter (*processor, "cv_t596_eqgain1k_sldr", 8.0f);
    setParameter (*processor, "cv_t596_eqgain125_sldr", -5.0f);
    PageBackdrop page;
    page.drawOverlay = false; // the band sliders' scale belongs to their own layer
    EQ_IRGUI panel (*processor);
    TestWindow window (1320, 650);
    window.show (page, { 10, 10, 1284, 612 });
    page.addAndMakeVisible (panel);
    panel.setBounds ((int) (0.009 * 1284), (int) (0.18 * 612), (int) (0.966 * 1284), (int) (0.72 * 612));

    AudioFeeder feeder (*processor, 512,
                        [] (juce::AudioBuffer<float>& b, juce::int64 first)
                        {
                            for (int n = 0; n < b.getNumSamples(); ++n)
                            {
                                const double t = (double) (first + n) / rate;
                                const float v =
                                    (float) (0.2 * std::sin (juce::MathConstants<double>::twoPi * 220.0 * t) +
                                             0.05 * std::sin (juce::MathConstants<double>::twoPi * 3000.0 * t));
                                b.setSample (0, n, v);
                                b.setSample (1, n, v);
                            }
                        });
    feeder.startThread();
    pump (1200);

    // Hold the mouse on the curve at 1 kHz for the read-out.
    auto& graph = panel.getGraph();
    const float x = (float) graph.plotArea.getX() + graph.plotArea.getWidth() * (float) expectedPosition (1000.0, rate);
    Mouse mouse;
    mouse.press (graph, { x, (float) graph.plotArea.getY() + 20.0f });
    pump (80);
    const auto image = snapshot (page);
    mouse.release (graph, { x, (float) graph.plotArea.getY() + 20.0f });
    feeder.stopThread (2000);

    EXPECT_GT (feeder.blocksPlayed.load(), 60);
    EXPECT_FALSE (graph.curve.isEmpty());
    EXPECT_TRUE (writePng (image, "response_graph_boosted.png"));
}

TEST (ResponseGraph, PressAndHoldReachesTheGraphThroughTheSpectrumLayerAbove)
{
    ScopedFreshHome home;
    auto processor = makeHostPreparedProcessor (48000.0, 512);
    // Stacked as on the EQ page: the response panel, then the spectrum layer over
    // the whole page, its bars over the plot.
    juce::Component page;
    EQ_IRGUI response (*processor);
    EQ_SpectrumGUI spectrum (*processor);
    page.addAndMakeVisible (response);
    page.addAndMakeVisible (spectrum);
    TestWindow window (1320, 650);
    window.show (page, { 10, 10, 1284, 612 });
    response.setBounds ((int) (0.009 * 1284), (int) (0.18 * 612), (int) (0.966 * 1284), (int) (0.72 * 612));
    spectrum.setBounds (page.getLocalBounds());
    pump (500);

    auto& graph = response.getGraph();
    ASSERT_FALSE (graph.curve.isEmpty());
    // A point of the plot that lies under band 6's bar.
    const auto overBar = spectrum.getBar (5).getBounds().getCentre().toFloat();
    const auto inGraph = graph.getLocalPoint (&spectrum, overBar);
    ASSERT_TRUE (graph.plotArea.toFloat().contains (inGraph));
    EXPECT_EQ (page.getComponentAt (page.getLocalPoint (&spectrum, overBar).toInt()), &graph);

    Mouse mouse;
    mouse.press (spectrum, overBar);
    EXPECT_TRUE (graph.dragging);
    EXPECT_TRUE (graph.currentReadoutText().startsWith ("Freq: "));
    mouse.release (spectrum, overBar);
    EXPECT_FALSE (graph.dragging);
}
