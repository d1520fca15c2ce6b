// The level meters: frame choice, the hold text and its colour, the hold-then-fall
// ballistics timed on the real message loop, the mode switch, and the four level
// sources reading sub-processor 0's record while real audio runs through the
// processor.

#include "GuiHarness.h"

#include "editor/meters/IOMeter.h"
#include "editor/meters/MeterLevelSource.h"
#include "engine/PluginProcessor.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarvolo::test;

namespace
{
// A source the test sets by hand.
struct Level
{
    float db = -60.0f;
    MeterLevelSource source()
    {
        return [this] { return db; };
    }
};

double nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

// Pumps the message loop in small slices until the predicate holds or the
// time is up; returns the time it took (or -1).
template <typename Pred>
double waitFor (Pred pred, double limitMs)
{
    const double start = nowMs();
    while (nowMs() - start < limitMs)
    {
        if (pred())
            return nowMs() - start;
        pump (5);
    }
    return pred() ? nowMs() - start : -1.0;
}

struct Tally
{
    int red = 0, yellow = 0;
};

// Counts the text's red and yellow pixels in the top strip of a snapshot.
Tally textColours (const juce::Image& img, int stripHeight)
{
    Tally t;
    for (int y = 0; y < stripHeight; ++y)
        for (int x = 0; x < img.getWidth(); ++x)
        {
            const auto c = img.getPixelAt (x, y);
            if (c.getAlpha() < 100)
                continue;
            if (c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() < 80)
                ++t.yellow;
            else if (c.getRed() > 200 && c.getGreen() < 80 && c.getBlue() < 80)
                ++t.red;
        }
    return t;
}

juce::AudioBuffer<float> sineBlock (int numSamples, float leftAmp, float rightAmp, double freq = 1000.0, int offset = 0)
{
    juce::AudioBuffer<float> b (2, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        const float s = (float) std::sin (juce::MathConstants<double>::twoPi * freq * (offset + i) / 44100.0);
        b.setSample (0, i, leftAmp * s);
        b.setSample (1, i, rightAmp * s);
    }
    return b;
}

float peakDb (const juce::AudioBuffer<float>& b)
{
    float m = 0.0f;
    for (int c = 0; c < b.getNumChannels(); ++c)
        m = juce::jmax (m, b.getMagnitude (c, 0, b.getNumSamples()));
    return 20.0f * std::log10 (m);
}
} // namespace

TEST (IOMeterFrames, FrameIndexForATableOfLevels)
{
    // round(27 * ((clamp(level, -48, 0) + 48) / 48)^1.1), halves away from zero.
    const std::pair<float, int> table[] {
        { -60.0f, 0 }, { -48.0f, 0 }, { -47.0f, 0 },  { -46.0f, 1 },  { -45.0f, 1 },  { -40.0f, 4 },
        { -36.0f, 6 }, { -30.0f, 9 }, { -24.0f, 13 }, { -18.0f, 16 }, { -12.0f, 20 }, { -9.0f, 21 },
        { -6.0f, 23 }, { -3.0f, 25 }, { -1.0f, 26 },  { 0.0f, 27 },   { 12.0f, 27 },
    };
    for (const auto& [level, frame] : table)
        EXPECT_EQ (IOMeter::frameForLevel (level), frame) << level;
}

TEST (IOMeterFrames, StripsAreCutIntoTwentyEightFramesOf349Pixels)
{
    IOMeter meter ({}, {});
    ASSERT_EQ (meter.getBarFrames().size(), 28);
    ASSERT_EQ (meter.getHoldFrames().size(), 28);
    for (const auto& f : meter.getBarFrames())
        EXPECT_EQ (f.getBounds(), juce::Rectangle<int> (0, 0, 50, 349));
    EXPECT_EQ (meter.mode, 1);
    EXPECT_TRUE (meter.isTimerRunning (IOMeter::pollTimer));
    EXPECT_EQ (meter.getTimerInterval (IOMeter::pollTimer), 50);
}

class MeterOnScreen : public ::testing::Test
{
protected:
    MeterOnScreen() { window.show (meter, { 20, 20, 50, 400 }); }

    // The frame index drawn in the middle of the bar, decoded from the index frames.
    int drawnFrame()
    {
        const auto img = snapshot (meter);
        return decodeIndex (img.getPixelAt (25, 200));
    }

    Level rms, peak;
    IOMeter meter { rms.source(), peak.source() };
    TestWindow window { 200, 460 };
};

TEST_F (MeterOnScreen, SilenceShowsFrameZeroAndYellowMinusSixty)
{
    rms.db = peak.db = -100.0f; // the record's silence, clamped to the floor
    pump (200);
    EXPECT_FLOAT_EQ (meter.getRmsValue(), -60.0f);
    EXPECT_FLOAT_EQ (meter.getDisplayedHold(), -60.0f);
    EXPECT_EQ (juce::String (meter.getDisplayedHold(), 1), "-60.0");
    const auto colours = textColours (snapshot (meter), 24);
    EXPECT_GT (colours.yellow, 10);
    EXPECT_EQ (colours.red, 0);

    meter.setFramesForTesting (indexFrames (28, 50, 349), indexFrames (28, 50, 349));
    EXPECT_EQ (drawnFrame(), 0);
}

TEST_F (MeterOnScreen, HoldTextTurnsRedFromMinusThreeUp)
{
    struct Case
    {
        float db;
        bool red;
        const char* text;
    };
    for (const Case c : { Case { -3.5f, false, "-3.5" }, Case { -3.0f, true, "-3.0" }, Case { 0.0f, true, "0.0" },
                          Case { 12.0f, true, "12.0" }, Case { 20.0f, true, "12.0" } })
    {
        Level r, p;
        IOMeter m (r.source(), p.source());
        window.show (m, { 100, 20, 50, 400 });
        r.db = p.db = c.db;
        pump (150);
        EXPECT_EQ (juce::String (m.getDisplayedHold(), 1), c.text);
        const auto colours = textColours (snapshot (m), 24);
        if (c.red)
        {
            EXPECT_GT (colours.red, 10) << c.db;
            EXPECT_EQ (colours.yellow, 0) << c.db;
        }
        else
        {
            EXPECT_GT (colours.yellow, 10) << c.db;
            EXPECT_EQ (colours.red, 0) << c.db;
        }
        window.removeChildComponent (&m);
    }
}

TEST_F (MeterOnScreen, LevelsAtZeroAndAboveLightEverySegment)
{
    meter.setFramesForTesting (indexFrames (28, 50, 349), indexFrames (28, 50, 349));
    rms.db = peak.db = 3.0f;
    pump (150);
    EXPECT_EQ (drawnFrame(), 27);
    meter.mode = 0;
    EXPECT_EQ (drawnFrame(), 27);
}

TEST_F (MeterOnScreen, BarAndHoldMarkerFramesFollowTheBallistics)
{
    meter.setFramesForTesting (indexFrames (28, 50, 349), indexFrames (28, 50, 349));
    rms.db = -6.0f;
    peak.db = -3.0f;
    pump (200);
    // Marker level equals the bar level: the marker is hidden, the bar frame shows.
    EXPECT_EQ (drawnFrame(), IOMeter::frameForLevel (-6.0f));
    rms.db = -30.0f;
    peak.db = -30.0f;
    // After the bar has fallen (400 ms hold + 17 ticks) the RMS marker still holds
    // at -6 dB and is drawn above the bar.
    ASSERT_GT (waitFor ([&] { return meter.getRmsBar() <= -29.99f; }, 2000.0), 0.0);
    EXPECT_FLOAT_EQ (meter.getRmsHold(), -6.0f);
    EXPECT_EQ (drawnFrame(), IOMeter::frameForLevel (-6.0f));
    const auto img = snapshot (meter);
    // Outside the marker's reach nothing but frames are drawn: the bar rectangle
    // spans 0.06 to 0.91 of the height, the text strip lies above it.
    EXPECT_EQ (decodeIndex (img.getPixelAt (25, 30)), IOMeter::frameForLevel (-6.0f));
    EXPECT_EQ (img.getPixelAt (25, 380).getAlpha(), 0);
}

TEST_F (MeterOnScreen, ModeSwitchShowsTheOtherBallisticAtOnce)
{
    meter.setFramesForTesting (indexFrames (28, 50, 349), indexFrames (28, 50, 349));
    rms.db = -20.0f;
    peak.db = -6.0f;
    pump (200);
    EXPECT_EQ (drawnFrame(), IOMeter::frameForLevel (-20.0f));
    meter.mode = 0;
    meter.repaint();
    EXPECT_EQ (drawnFrame(), IOMeter::frameForLevel (-6.0f));
    EXPECT_EQ (juce::String (meter.getDisplayedHold(), 1), "-6.0");
    meter.mode = 1;
    EXPECT_EQ (drawnFrame(), IOMeter::frameForLevel (-20.0f));
    EXPECT_EQ (juce::String (meter.getDisplayedHold(), 1), "-20.0");
    // Any other mode: bar at the bar floor, hold text at -100.
    meter.mode = 2;
    EXPECT_EQ (drawnFrame(), 0);
    EXPECT_EQ (juce::String (meter.getDisplayedHold(), 1), "-100.0");
}

TEST_F (MeterOnScreen, HoldAndFallTiming)
{
    rms.db = -6.0f;
    peak.db = -6.0f;
    pump (300);
    ASSERT_FLOAT_EQ (meter.getPeakBar(), -6.0f);

    // The level drops; measure when each value starts to fall and when it lands.
    rms.db = -40.0f;
    peak.db = -40.0f;
    const double t0 = nowMs();
    double peakLeaves = -1, peakLands = -1, rmsLeaves = -1, rmsLands = -1;
    double peakHoldLeaves = -1, peakHoldLands = -1, rmsHoldLeaves = -1, rmsHoldLands = -1;
    const auto mark = [&] (double& leaves, double& lands, float v, double t)
    {
        if (leaves < 0 && v < -6.0f)
            leaves = t;
        if (lands < 0 && v <= -40.0f)
            lands = t;
    };
    while (nowMs() - t0 < 4800.0)
    {
        pump (5);
        const double t = nowMs() - t0;
        mark (peakLeaves, peakLands, meter.getPeakBar(), t);
        mark (rmsLeaves, rmsLands, meter.getRmsBar(), t);
        mark (peakHoldLeaves, peakHoldLands, meter.getPeakHold(), t);
        mark (rmsHoldLeaves, rmsHoldLands, meter.getRmsHold(), t);
        if (rmsHoldLands >= 0)
            break;
    }
    // Each hold starts at the last poll before the drop (up to 50 ms earlier) and
    // the fall begins at the first poll after it has run out. Allow a few ticks
    // of timer jitter on a loaded machine.
    const double tick = 50.0, slack = 3 * tick;
    EXPECT_GE (peakLeaves, 300.0 - tick);
    EXPECT_LE (peakLeaves, 300.0 + tick + slack);
    EXPECT_NEAR (peakLands - peakLeaves, 7 * tick, slack); // 220 / 30: 8 ticks, the first at "leaves"
    EXPECT_GE (rmsLeaves, 400.0 - tick);
    EXPECT_LE (rmsLeaves, 400.0 + tick + slack);
    EXPECT_NEAR (rmsLands - rmsLeaves, 16 * tick, slack); // 440 / 26: 17 ticks
    EXPECT_GE (peakHoldLeaves, 2500.0 - tick);
    EXPECT_LE (peakHoldLeaves, 2500.0 + tick + slack);
    EXPECT_NEAR (peakHoldLands - peakHoldLeaves, 14 * tick, slack); // 220 / 15: 15 ticks
    EXPECT_GE (rmsHoldLeaves, 2500.0 - tick);
    EXPECT_LE (rmsHoldLeaves, 2500.0 + tick + slack);
    EXPECT_NEAR (rmsHoldLands - rmsHoldLeaves, 29 * tick, slack); // 440 / 15: 30 ticks
}

TEST_F (MeterOnScreen, ARiseShowsAtOnceAndRestartsTheHold)
{
    rms.db = peak.db = -30.0f;
    pump (150);
    peak.db = -10.0f;
    const double t = waitFor ([&] { return meter.getPeakBar() == -10.0f; }, 500.0);
    EXPECT_GE (t, 0.0);
    EXPECT_LE (t, 50.0 + 50.0); // the next poll
    EXPECT_FLOAT_EQ (meter.getPeakHold(), -10.0f);
    // A brief dip inside the hold time is ignored by the bar.
    peak.db = -20.0f;
    pump (150);
    EXPECT_FLOAT_EQ (meter.getPeakBar(), -10.0f);
}

class MeterWithProcessor : public ::testing::Test
{
protected:
    MeterWithProcessor()
    {
        processor.prepareToPlay (44100.0, 512);
        // Let the parameter smoothers and the level histories settle first.
        for (int i = 0; i < 20; ++i)
        {
            juce::AudioBuffer<float> silence (2, 512);
            silence.clear();
            process (silence);
        }
    }
    ~MeterWithProcessor() override { processor.releaseResources(); }

    void process (juce::AudioBuffer<float>& b)
    {
        juce::MidiBuffer midi;
        processor.processBlock (b, midi);
    }

    ScopedFreshHome home { "meters" };
    PluginProcessor processor;
};

TEST_F (MeterWithProcessor, SourcesTakeTheLouderChannelAndReset)
{
    auto peakIn = MeterLevelSources::peakIn (processor);
    auto rmsIn = MeterLevelSources::rmsIn (processor);
    (void) peakIn();
    (void) rmsIn();

    auto block = sineBlock (512, 0.5f, 0.25f);
    process (block);
    EXPECT_NEAR (peakIn(), 20.0f * std::log10 (0.5f), 0.01f); // left is louder
    // No block in between: the same reading again, not the floor.
    EXPECT_NEAR (peakIn(), 20.0f * std::log10 (0.5f), 0.01f);

    auto louderRight = sineBlock (512, 0.1f, 0.8f);
    process (louderRight);
    EXPECT_NEAR (peakIn(), 20.0f * std::log10 (0.8f), 0.01f);

    // A silent block after a read: the held value had dropped to the floor.
    juce::AudioBuffer<float> silence (2, 512);
    silence.clear();
    process (silence);
    EXPECT_FLOAT_EQ (peakIn(), -60.0f);

    // RMS: the held value is the history's mean + 3 dB; a steady sine settles on
    // its RMS (amplitude / sqrt 2) + 3 dB.
    for (int i = 0; i < 6; ++i)
    {
        auto b = sineBlock (512, 0.5f, 0.5f, 1000.0, i * 512);
        process (b);
        (void) rmsIn();
    }
    auto b = sineBlock (512, 0.5f, 0.5f, 1000.0, 6 * 512);
    process (b);
    EXPECT_NEAR (rmsIn(), 20.0f * std::log10 (0.5f / std::sqrt (2.0f)) + 3.0f, 0.05f);
}

TEST_F (MeterWithProcessor, OutputSourcesReadTheRenderedOutput)
{
    auto peakOut = MeterLevelSources::peakOut (processor);
    auto rmsOut = MeterLevelSources::rmsOut (processor);
    float outputPeak = -100.0f;
    for (int i = 0; i < 8; ++i)
    {
        auto b = sineBlock (512, 0.3f, 0.3f, 440.0, i * 512);
        process (b);
        outputPeak = peakDb (b);
        const float metered = peakOut();
        if (i > 2) // past the oversampling's start-up
        {
            EXPECT_NEAR (metered, outputPeak, 0.05f) << i;
        }
        (void) rmsOut();
    }
    EXPECT_GT (rmsOut(), -30.0f); // read twice without a block: still the last reading
}

TEST_F (MeterWithProcessor, MetersFreezeWhenNoAudioArrives)
{
    // A steady tone, twelve whole periods per block so every block measures the
    // same, is already running when the meter opens.
    const double tone = 44100.0 * 12.0 / 512.0;
    int offset = 0;
    for (int i = 0; i < 10; ++i, offset += 512)
    {
        auto b = sineBlock (512, 0.25f, 0.25f, tone, offset);
        process (b);
    }
    TestWindow window (200, 460);
    IOMeter input (MeterLevelSources::rmsIn (processor), MeterLevelSources::peakIn (processor));
    window.show (input, { 20, 20, 50, 400 });
    input.setFramesForTesting (indexFrames (28, 50, 349), indexFrames (28, 50, 349));

    // Audio runs on, one block per 10 ms of message loop.
    for (int i = 0; i < 40; ++i, offset += 512)
    {
        auto b = sineBlock (512, 0.25f, 0.25f, tone, offset);
        process (b);
        pump (10);
    }
    // The bars move on the meters' 50 ms timer; on a loaded machine fewer ticks fit
    // in that time, so keep the tone running until the peak bar has arrived.
    const float expectedPeak = 20.0f * std::log10 (0.25f);
    for (int i = 0; i < 300 && std::abs (input.getPeakBar() - expectedPeak) > 0.05f; ++i, offset += 512)
    {
        auto b = sineBlock (512, 0.25f, 0.25f, tone, offset);
        process (b);
        pump (10);
    }
    pump (60);
    const float rmsBefore = input.getRmsBar(), peakBefore = input.getPeakBar();
    EXPECT_NEAR (input.getPeakValue(), expectedPeak, 0.05f);
    EXPECT_NEAR (peakBefore, expectedPeak, 0.05f);
    EXPECT_NEAR (rmsBefore, 20.0f * std::log10 (0.25f / std::sqrt (2.0f)) + 3.0f, 0.1f);
    const int frameBefore = decodeIndex (snapshot (input).getPixelAt (25, 200));
    EXPECT_EQ (frameBefore, IOMeter::frameForLevel (rmsBefore));

    // Transport stopped: well past every hold time the meter still shows the same.
    pump (3200);
    EXPECT_NEAR (input.getRmsBar(), rmsBefore, 1e-4f);
    EXPECT_NEAR (input.getPeakBar(), peakBefore, 1e-4f);
    EXPECT_NEAR (input.getRmsHold(), rmsBefore, 1e-4f);
    EXPECT_NEAR (input.getPeakHold(), peakBefore, 1e-4f);
    EXPECT_EQ (decodeIndex (snapshot (input).getPixelAt (25, 200)), frameBefore);

    // Audio resumes in silence: the meter falls to the floor. The fall runs on the
    // meters' 50 ms timer, so on a loaded machine it may take more wall time.
    for (int i = 0; i < 400 && (input.getPeakBar() > -60.0f || input.getRmsBar() > -60.0f); ++i)
    {
        juce::AudioBuffer<float> silence (2, 512);
        silence.clear();
        process (silence);
        pump (10);
    }
    EXPECT_FLOAT_EQ (input.getPeakBar(), -60.0f);
    EXPECT_FLOAT_EQ (input.getRmsBar(), -60.0f);
}

TEST_F (MeterWithProcessor, SnapshotOfBothMetersWithRealArtwork)
{
    TestWindow window (200, 460);
    IOMeter input (MeterLevelSources::rmsIn (processor), MeterLevelSources::peakIn (processor));
    IOMeter output (MeterLevelSources::rmsOut (processor), MeterLevelSources::peakOut (processor));
    output.mode = 0;
    juce::Component pair;
    pair.setSize (130, 420);
    pair.addAndMakeVisible (input);
    pair.addAndMakeVisible (output);
    input.setBounds (10, 10, 50, 400);
    output.setBounds (70, 10, 50, 400);
    window.show (pair, { 20, 20, 130, 420 });
    for (int i = 0; i < 30; ++i)
    {
        auto b = sineBlock (512, 0.4f, 0.4f, 200.0, i * 512);
        process (b);
        pump (10);
    }
    auto img = snapshot (window).getClippedImage ({ 20, 20, 130, 420 });
    juce::PNGImageFormat png;
    auto file = artefactFolder().getChildFile ("io_meters.png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (png.writeImageToStream (img, out));
    // Lit segments are bright; both bars carry some.
    int lit = 0;
    for (int y = 40; y < 380; ++y)
        if (img.getPixelAt (35, y).getBrightness() > 0.7f)
            ++lit;
    EXPECT_GT (lit, 20);
}
