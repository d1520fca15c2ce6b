// The band level bars and their analyser, fed with real signals through a real
// prepared processor while the message loop runs.

#include "GraphTestSupport.h"
#include "GuiHarness.h"

#include "editor/graphs/BandBarsPanel.h"
#include "support/AllocationCounter.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <random>

using namespace tarvolo::test;

namespace
{
// The bar level of a dB value, as the bars map it: -80 dB empty, -6 dB full.
double barOfDb (double db)
{
    return (juce::jlimit (-80.0, -6.0, db) + 80.0) / 74.0;
}

// The analyser's spectral tilt at a bin's frequency: +0.7 dB per octave below 5 kHz.
double tiltDb (double binFrequency)
{
    return -0.7 * std::log2 (binFrequency / 5000.0);
}

int binOf (double frequency, double rate, int n)
{
    return juce::jlimit (0, n / 2 - 1, (int) (frequency / rate * n));
}

// The flat-top window's mean value: the level a bin-centred sine reads relative
// to its amplitude.
double windowMean (int n)
{
    std::vector<float> w ((size_t) n);
    juce::dsp::WindowingFunction<float>::fillWindowingTables (w.data(), (size_t) n,
                                                              juce::dsp::WindowingFunction<float>::flatTop, false);
    double sum = 0.0;
    for (float v : w)
        sum += v;
    return sum / n;
}

std::array<double, 10> barLevels (EQ_SpectrumGUI& panel)
{
    std::array<double, 10> levels {};
    for (int k = 0; k < 10; ++k)
        levels[(size_t) k] = panel.getBar (k).getCurrentLevel();
    return levels;
}

int loudestBar (const std::array<double, 10>& levels)
{
    return (int) (std::max_element (levels.begin(), levels.end()) - levels.begin());
}
} // namespace

TEST (BandBars, IdlePanelNeverShowsFullBarsEvenAcrossAnFftSizeChange)
{
    ScopedFreshHome home;
    PluginProcessor processor; // not prepared: only the reset's silence is queued
    EQ_SpectrumGUI panel (processor);
    TestWindow window (700, 340);
    window.show (panel, { 0, 0, 642, 306 });

    auto& engine = panel.getAnalyser().getEngine();
    EXPECT_EQ (engine.getOrder(), 9);
    for (int bin = 0; bin < engine.getSize() / 2; ++bin)
        ASSERT_EQ (engine.levelOfBin (bin), -90.0f) << "bin " << bin;

    int worstFrame = 0;
    auto watch = [&] (int ms)
    {
        const double end = juce::Time::getMillisecondCounterHiRes() + ms;
        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            pump (5);
            for (int k = 0; k < 10; ++k)
                worstFrame = juce::jmax (worstFrame, panel.getBar (k).getFrameIndex());
        }
    };
    watch (200);

    // The host now prepares with 4096-sample blocks: the analyser switches to
    // 4096 points, and its fresh levels start at the floor, not at 0 dB.
    processor.prepareToPlay (48000.0, 4096);
    watch (250);
    EXPECT_EQ (engine.getOrder(), 12);
    EXPECT_EQ (engine.getSize(), 4096);
    for (int bin = 0; bin < engine.getSize() / 2; ++bin)
        ASSERT_LE (engine.levelOfBin (bin), -90.0f) << "bin " << bin;
    EXPECT_EQ (worstFrame, 0) << "an idle editor lit a band bar";
}

TEST (BandBars, FftSizeFollowsTheHostBlockSize)
{
    ScopedFreshHome home;
    struct Row
    {
        int blockSize, order;
    };
    const Row rows[] { { 64, 9 },    { 256, 9 },   { 512, 9 },   { 513, 10 },  { 1024, 10 },
                       { 2048, 11 }, { 4096, 12 }, { 8192, 13 }, { 16384, 13 } };

    PluginProcessor processor;
    EQ_SpectrumGUI panel (processor);
    auto& engine = panel.getAnalyser().getEngine();
    for (const auto& row : rows)
    {
        processor.prepareToPlay (44100.0, row.blockSize);
        pump (60);
        EXPECT_EQ (engine.getOrder(), row.order) << "block size " << row.blockSize;
        EXPECT_EQ (engine.getSize(), 1 << row.order) << "block size " << row.blockSize;
    }
}

TEST (BandBars, SineAtEachBandCentreLightsThatBarByItsLevel)
{
    ScopedFreshHome home;
    constexpr double rate = 48000.0;
    constexpr int block = 4096; // 4096-point analysis: 11.7 Hz per bin
    constexpr float amplitude = 0.1f;
    auto processor = makeHostPreparedProcessor (rate, block);
    EQ_SpectrumGUI panel (*processor);
    TestWindow window (700, 340);
    window.show (panel, { 0, 0, 642, 306 });
    pump (60);
    ASSERT_EQ (panel.getAnalyser().getEngine().getSize(), 4096);
    const double gainOfWindow = windowMean (4096);

    for (int band = 0; band < 10; ++band)
    {
        const double f = isoBandFrequencies[band];
        // Silence first, so every bar falls back to empty.
        juce::AudioBuffer<float> silence (2, 4 * block);
        silence.clear();
        renderInBlocks (*processor, silence, block);
        pump (300);
        for (int k = 0; k < 10; ++k)
            ASSERT_EQ (panel.getBar (k).getFrameIndex(), 0) << "band " << band << " bar " << k << " after silence";

        const auto out = renderSine (*processor, f, amplitude, 6 * block, block);
        pump (120);
        const auto levels = barLevels (panel);

        // The analysis of the last 4096 output samples, as a person would work it
        // out: the tone's amplitude through the window's mean, the tilt of its bin.
        const int bin = binOf (f, rate, 4096);
        const double outAmplitude = toneAmplitude (out, f, rate, 4096);
        const double expectedDb =
            20.0 * std::log10 (outAmplitude * gainOfWindow) + (bin > 0 ? tiltDb (bin * rate / 4096.0) : 0.0);
        EXPECT_EQ (loudestBar (levels), band) << f << " Hz";
        EXPECT_NEAR (levels[(size_t) band], barOfDb (expectedDb), 1.0 / 74.0)
            << f << " Hz, expected " << expectedDb << " dB";

        // An octave away the window has no leakage left: the other bars stay
        // empty (the two lowest bands lie only three bins apart, so they may glow).
        for (int k = 0; k < 10; ++k)
        {
            if (k != band && (band >= 2 || k >= 2))
            {
                EXPECT_EQ (panel.getBar (k).getFrameIndex(), 0) << f << " Hz lit bar " << k;
            }
        }
    }
}

TEST (BandBars, SteadyKiloHertzSineAt512PointsLightsBarSixAboveAllOthers)
{
    ScopedFreshHome home;
    auto processor = makeHostPreparedProcessor (44100.0, 256);
    EQ_SpectrumGUI panel (*processor);
    TestWindow window (700, 340);
    window.show (panel, { 0, 0, 642, 306 });

    AudioFeeder feeder (*processor, 256,
                        [] (juce::AudioBuffer<float>& b, juce::int64 first)
                        {
                            for (int n = 0; n < b.getNumSamples(); ++n)
                            {
                                const float v = 0.25f *
                                    (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 *
                                                      (double) (first + n) / 44100.0);
                                b.setSample (0, n, v);
                                b.setSample (1, n, v);
                            }
                        });
    feeder.startThread();
    pump (400);
    const auto levels = barLevels (panel);
    feeder.stopThread (2000);

    EXPECT_GT (feeder.blocksPlayed.load(), 40);
    EXPECT_EQ (panel.getAnalyser().getEngine().getSize(), 512);
    EXPECT_EQ (loudestBar (levels), 5);
    // -12 dB at 1 kHz, raised 2.3 dB by the tilt: about 0.89 of the bar.
    EXPECT_GT (levels[5], 0.8);

    // A stalled host sends no blocks: the last levels stay, so do the bars.
    pump (300);
    EXPECT_EQ (loudestBar (barLevels (panel)), 5);
    EXPECT_NEAR (panel.getBar (5).getCurrentLevel(), levels[5], 0.02);
}

TEST (BandBars, BandSetChoiceMovesTheBarsToItsFrequencies)
{
    ScopedFreshHome home;
    constexpr double rate = 48000.0;
    auto processor = makeHostPreparedProcessor (rate, 4096);
    setParameter (*processor, "cv_t596_scale_box", 6.0f); // the "A" set
    EQ_SpectrumGUI panel (*processor);
    TestWindow window (700, 340);
    window.show (panel, { 0, 0, 642, 306 });
    pump (60);

    // The fifth band of the "A" set (440 Hz) is lit by a 440 Hz tone; in the ISO
    // set that tone would fall between the 250 and 500 Hz bands.
    const float f = processor->subProcessors[0].bandFrequencyTables.get (6, 4);
    ASSERT_NEAR (f, bandFrequenciesA[4], 0.01f);
    renderSine (*processor, f, 0.1f, 6 * 4096, 4096);
    pump (120);
    EXPECT_EQ (loudestBar (barLevels (panel)), 4);
    EXPECT_GT (panel.getBar (4).getCurrentLevel(), 0.7);
}

TEST (BandBars, NoiseLightsEveryBarAtItsExpectedLevelAndSilenceEmptiesThem)
{
    ScopedFreshHome home;
    constexpr double rate = 48000.0;
    constexpr int block = 4096;
    auto processor = makeHostPreparedProcessor (rate, block);
    EQ_SpectrumGUI panel (*processor);
    TestWindow window (700, 340);
    window.show (panel, { 0, 0, 642, 306 });
    pump (60);
    auto& engine = panel.getAnalyser().getEngine();
    ASSERT_EQ (engine.getSize(), 4096);

    // White noise of known variance; the chain's own response (measured through
    // the response measurement, once its smoothing has settled) shapes it.
    std::vector<double> response;
    for (int i = 0; i < 20; ++i)
        response = processor->measureResponse();
    ASSERT_EQ (response.size(), 1024u);
    std::mt19937 random (596);
    std::normal_distribution<float> gauss (0.0f, 0.05f);

    std::vector<float> w (4096);
    juce::dsp::WindowingFunction<float>::fillWindowingTables (w.data(), w.size(),
                                                              juce::dsp::WindowingFunction<float>::flatTop, false);
    double sumSquares = 0.0;
    for (float v : w)
        sumSquares += (double) v * v;

    // One analysis per fresh window of noise: the analyser's tick is run by hand
    // here so that no window is skipped or counted twice.
    auto& analyser = panel.getAnalyser();
    analyser.stopTimer();
    std::array<double, 10> meanDb {};
    constexpr int analyses = 200;
    for (int i = 0; i < analyses; ++i)
    {
        juce::AudioBuffer<float> noise (2, block);
        for (int n = 0; n < block; ++n)
        {
            const float v = gauss (random);
            noise.setSample (0, n, v);
            noise.setSample (1, n, v);
        }
        renderInBlocks (*processor, noise, block);
        analyser.timerCallback();
        for (int k = 0; k < 10; ++k)
            meanDb[(size_t) k] += engine.magnitudeAt (isoBandFrequencies[k], (float) rate) / analyses;
    }
    analyser.startTimer (SpectAnalyserComponent::intervalMs);
    pump (70);
    for (int k = 0; k < 10; ++k)
        EXPECT_GT (panel.getBar (k).getFrameIndex(), 5) << "bar " << k;

    // Expected mean level of a bin: the noise power through the chain's gain at the
    // bin and the window's energy, as a level over N/2, less the 2.5 dB by which
    // the mean of the logarithm of an exponentially distributed power falls short
    // of the logarithm of its mean; then the tilt. The DC bin of the two lowest
    // bands follows other statistics and is left out. One analysis scatters by
    // 5.6 dB; the mean of 200 by 0.4 dB.
    for (int k = 2; k < 10; ++k)
    {
        const int bin = binOf (isoBandFrequencies[k], rate, 4096);
        const double f = bin * rate / 4096.0;
        const double gain = response[(size_t) juce::jlimit (0, 1023, (int) std::lround (f / (rate / 2048.0)))];
        const double power = 0.05 * 0.05 * gain * gain * sumSquares / (2048.0 * 2048.0);
        const double expected = 10.0 * std::log10 (power) - 2.51 + tiltDb (f);
        EXPECT_NEAR (meanDb[(size_t) k], expected, 2.0) << "band " << k;
    }

    // Silence: every bin at the floor, every bar back to frame 0 within 150 ms
    // of the next tick.
    juce::AudioBuffer<float> silence (2, 2 * block);
    silence.clear();
    renderInBlocks (*processor, silence, block);
    pump (60 + 150 + 60);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ (panel.getBar (k).getFrameIndex(), 0) << "bar " << k;
    EXPECT_EQ (engine.magnitudeAt (1000.0f, (float) rate), -90.0f);
}

TEST (BandBars, BandAtOrAboveHalfTheRateReadsTheHighestBin)
{
    ScopedFreshHome home;
    SpectrumAnalyser analyser (nullptr);
    analyser.setOrder (9);
    EXPECT_EQ (analyser.binOf (22050.0f, 44100.0f), 255);
    EXPECT_EQ (analyser.binOf (30000.0f, 44100.0f), 255);
    EXPECT_EQ (analyser.binOf (1000.0f, 44100.0f), 11);
    EXPECT_EQ (analyser.binOf (-5.0f, 44100.0f), 0);
    // No rate: no division, the level reads as silence.
    EXPECT_EQ (analyser.binOf (1000.0f, 0.0f), 0);
    EXPECT_EQ (analyser.magnitudeAt (1000.0f, 0.0f), -90.0f);

    // The bars' source: a loud 1 kHz analysis lights band 6, unless the
    // processor's rate reads 0, which gives an empty bar and no division.
    AnalyserFifo fifo;
    fifo.reset();
    std::vector<float> tone (1024);
    for (size_t n = 0; n < tone.size(); ++n)
        tone[n] = 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * (double) n / 44100.0);
    fifo.push (tone.data(), (int) tone.size());
    SpectrumAnalyser loud (&fifo);
    ASSERT_TRUE (loud.pullAndAnalyse (44100.0));
    PluginProcessor processor;
    processor.currentSampleRate = 44100.0;
    const auto source = makeBandLevelSource (processor, loud, 5);
    EXPECT_GT (source(), 0.8f);
    processor.currentSampleRate = 0.0;
    EXPECT_EQ (source(), 0.0f);
}

TEST (BandBars, LevelMapping)
{
    const std::pair<float, float> rows[] { { -120.0f, 0.0f }, { -90.0f, 0.0f }, { -80.0f, 0.0f }, { -43.0f, 0.5f },
                                           { -6.0f, 1.0f },   { 0.0f, 1.0f },   { 12.0f, 1.0f } };
    for (const auto& [db, bar] : rows)
        EXPECT_NEAR (bandBarLevelFromDb (db), bar, 1e-6f) << db;
}

TEST (BandBars, BarRisesAtOnceAndFallsLinearlyOver150ms)
{
    float value = 0.0f;
    EQBarMeter bar ([&value] { return value; }, 6);
    TestWindow window (200, 400);
    window.show (bar, { 10, 10, 46, 174 });
    EXPECT_EQ (bar.getNumFrames(), 28);

    value = 1.0f;
    pump (75);
    EXPECT_EQ (bar.getCurrentLevel(), 1.0);
    EXPECT_EQ (bar.getFrameIndex(), 27);

    // A lower level: reached 150 ms after the tick that first sees it, falling in
    // a straight line.
    value = 0.2f;
    std::vector<std::pair<double, double>> trace;
    const double start = juce::Time::getMillisecondCounterHiRes();
    while (juce::Time::getMillisecondCounterHiRes() - start < 320.0)
    {
        pump (4);
        trace.emplace_back (juce::Time::getMillisecondCounterHiRes() - start, bar.getCurrentLevel());
    }
    EXPECT_EQ (trace.back().second, (double) 0.2f);
    double firstMove = -1.0, arrival = -1.0;
    for (const auto& [t, v] : trace)
    {
        if (firstMove < 0.0 && v < 1.0)
            firstMove = t;
        if (arrival < 0.0 && v <= (double) 0.2f)
            arrival = t;
    }
    ASSERT_GE (firstMove, 0.0);
    ASSERT_GE (arrival, 0.0);
    // The fall is applied at 60 ms ticks: it starts one or two ticks after the
    // change and ends 150 ms of clock after its first tick, i.e. at the third
    // tick after that one (60 ms apart), allowing a late timer.
    EXPECT_GE (arrival - firstMove, 100.0);
    EXPECT_LE (arrival - firstMove, 230.0);
    // Halfway through the fall the level lies between the ends.
    for (const auto& [t, v] : trace)
    {
        if (t > firstMove + 5.0 && t < arrival - 5.0)
        {
            EXPECT_TRUE (v < 1.0 && v > 0.2) << t;
        }
    }

    // Rising again is immediate, at the next tick.
    value = 0.5f;
    pump (75);
    EXPECT_EQ (bar.getCurrentLevel(), (double) 0.5f);
    EXPECT_EQ (bar.getFrameIndex(), 14); // 27 x 0.5 = 13.5 rounds away from zero
}

TEST (BandBars, BandNumberOutsideOneToTenDrawsNothing)
{
    EQBarMeter bar ([] { return 1.0f; }, 11);
    TestWindow window (200, 400);
    window.show (bar, { 10, 10, 46, 174 });
    pump (80);
    EXPECT_EQ (bar.getNumFrames(), 0);
    EXPECT_EQ (bar.getFrameIndex(), -1);
    const auto img = snapshot (bar);
    for (int y = 0; y < img.getHeight(); y += 3)
        for (int x = 0; x < img.getWidth(); x += 3)
            ASSERT_EQ (img.getPixelAt (x, y).getAlpha(), 0) << x << "," << y;
}

TEST (BandBars, PanelPlacesEachBarInItsFaderColumnAndTakesNoClicks)
{
    ScopedFreshHome home;
    PluginProcessor processor;
    EQ_SpectrumGUI panel (processor);
    panel.setBounds (0, 0, 1284, 612); // twice the design frame
    for (int k = 0; k < 10; ++k)
    {
        const auto b = panel.getBar (k).getBounds();
        EXPECT_EQ (b, juce::Rectangle<int> ((int) ((87.5f + 46.5f * k) * 2.0f), 162, 92, 349)) << k;
        EXPECT_TRUE (panel.getBar (k).isVisible());
    }
    bool selfClicks = true, childClicks = true;
    panel.getInterceptsMouseClicks (selfClicks, childClicks);
    EXPECT_FALSE (selfClicks);
    EXPECT_EQ (panel.getAnalyser().getParentComponent(), nullptr);
}

TEST (BandBars, SnapshotOfTheSpectrumWithMusicLikeAudioRunning)
{
    ScopedFreshHome home;
    auto processor = makeHostPreparedProcessor (48000.0, 512);
    PageBackdrop page;
    EQ_SpectrumGUI panel (*processor);
    TestWindow window (1320, 650);
    window.show (page, { 10, 10, 1284, 612 });
    page.addAndMakeVisible (panel);
    panel.setBounds (page.getLocalBounds());

    // A chord over a bass line and some hiss: every band has something to show.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> hiss (-0.02f, 0.02f);
    AudioFeeder feeder (*processor, 512,
                        [&] (juce::AudioBuffer<float>& b, juce::int64 first)
                        {
                            const double tones[] { 55.0, 110.0, 261.6, 329.6, 392.0, 1046.5, 2093.0, 4186.0, 9000.0 };
                            const float amps[] { 0.2f, 0.12f, 0.08f, 0.06f, 0.06f, 0.03f, 0.02f, 0.01f, 0.006f };
                            for (int n = 0; n < b.getNumSamples(); ++n)
                            {
                                const double t = (double) (first + n) / 48000.0;
                                double v = hiss (random);
                                for (int i = 0; i < 9; ++i)
                                    v += amps[i] * std::sin (juce::MathConstants<double>::twoPi * tones[i] * t);
                                b.setSample (0, n, (float) v);
                                b.setSample (1, n, (float) v);
                            }
                        });
    feeder.startThread();
    pump (500);
    const auto image = snapshot (page);
    const auto levels = barLevels (panel);
    feeder.stopThread (2000);

    for (int k = 0; k < 10; ++k)
        EXPECT_GT (levels[(size_t) k], 0.2) << "bar " << k;
    EXPECT_TRUE (writePng (image, "spectrum_band_bars.png"));
}

// While no editor is open the audio thread keeps queueing until the queue is
// full, and then drops. An editor opened later starts from what plays now: a
// loud tone that filled the queue before silence began never reaches its bars.
TEST (BandBars, OpeningTheEditorDropsWhatWasQueuedWhileItWasClosed)
{
    ScopedFreshHome home;
    const double rate = 48000.0;
    auto processor = makeHostPreparedProcessor (rate, 512); // 512 points, the analyser's first size
    renderSine (*processor, 1000.0, 0.5f, 600 * 512, 512);  // more than the queue holds
    renderSine (*processor, 1000.0, 0.0f, 32 * 512, 512);   // what plays now: silence
    ASSERT_GT (processor->analyserFifo.getNumReady(), 900);

    EQ_SpectrumGUI panel (*processor); // not on screen: ticks are driven by hand
    auto& analyser = panel.getAnalyser();
    analyser.stopTimer();
    auto& engine = analyser.getEngine();
    ASSERT_EQ (engine.getSize(), 512);

    analyser.timerCallback();
    EXPECT_EQ (engine.magnitudeAt (1000.0f, (float) rate), SpectrumAnalyser::displayFloorDb);

    renderSine (*processor, 1000.0, 0.0f, 4 * 512, 512);
    analyser.timerCallback();
    EXPECT_EQ (engine.magnitudeAt (1000.0f, (float) rate), SpectrumAnalyser::displayFloorDb);
    for (int k = 0; k < 10; ++k)
        panel.getBar (k).timerCallback (EQBarMeter::tickTimerId);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ (panel.getBar (k).getCurrentLevel(), 0.0) << "bar " << k;
}

TEST (BandBars, AnalyserAndBarTicksAllocateNothing)
{
    ScopedFreshHome home;
    auto processor = makeHostPreparedProcessor (48000.0, 1024);
    EQ_SpectrumGUI panel (*processor); // not on screen: ticks are driven by hand
    auto& analyser = panel.getAnalyser();
    analyser.stopTimer();
    analyser.timerCallback(); // takes up the prepared size (1024 points)
    ASSERT_EQ (analyser.getEngine().getSize(), 1024);

    auto out = renderSine (*processor, 1000.0, 0.1f, 8 * 1024, 1024);
    ASSERT_GT (processor->analyserFifo.getNumReady(), 0);
    auto& bar = panel.getBar (5);
    bar.stopTimer (EQBarMeter::tickTimerId);

    std::size_t allocations = 0;
    {
        ScopedAllocationCounter counter;
        analyser.timerCallback();
        for (int k = 0; k < 10; ++k)
            panel.getBar (k).timerCallback (EQBarMeter::tickTimerId);
        allocations = counter.count();
    }
    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (processor->analyserFifo.getNumReady(), 0);
    EXPECT_GT (bar.getCurrentLevel(), 0.8);
}
