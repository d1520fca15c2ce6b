// A NaN or infinite input sample (from a damaged file or another plug-in) is
// taken as silence: it costs at most the block it arrives in, in every setting,
// and nothing the editor reads (meters, analyser) is ever anything but a number.

#include "ChainTestSupport.h"
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace tarvolo::test;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr int length = 14400; // 0.3 s
constexpr int eventAt = 4900; // inside block 9
constexpr int eventBlock = eventAt / blockSize;
constexpr int windowStart = eventAt + 2400; // 50 ms after the event
constexpr int windowLength = 2400;          // the next 50 ms

struct Setup
{
    const char* name;
    std::function<void (PluginProcessor&)> apply;
    // "Bypass" is on for the blocks eventBlock + bypassFrom .. eventBlock + bypassTo - 1.
    int bypassFrom = 0, bypassTo = 0;
    bool floatBlocks = false;
};

void setMatrix (PluginProcessor& p, int mode, bool solo)
{
    setParameter (p, cv_t596_msdi_box, (float) mode);
    setParameter (p, cv_t596_msdisolo_btn, solo ? 1.0f : 0.0f);
}

const Setup setups[] = {
    { "defaults", [] (PluginProcessor&) {} },
    { "bands boosted and cut",
      [] (PluginProcessor& p)
      {
          for (int k = 0; k < numBands; ++k)
              setParameter (p, eqGainIds[k], k % 2 == 0 ? 12.0f : -12.0f);
      } },
    { "full drive",
      [] (PluginProcessor& p)
      {
          setParameter (p, cv_t596_drive_sldr, 100.0f);
          setParameter (p, cv_t596_drivemulti_sldr, 50.0f);
          for (int j = 0; j < numDriveBands; ++j)
              setParameter (p, driveBandIds[j], 100.0f);
          setParameter (p, cv_t596_eqsat_sldr, 100.0f);
          setParameter (p, cv_t596_voisat_sldr, 100.0f);
      } },
    { "matrix L", [] (PluginProcessor& p) { setMatrix (p, PluginProcessor::matrixLeft, false); } },
    { "matrix R solo", [] (PluginProcessor& p) { setMatrix (p, PluginProcessor::matrixRight, true); } },
    { "matrix Mid", [] (PluginProcessor& p) { setMatrix (p, PluginProcessor::matrixMid, false); } },
    { "matrix Side solo", [] (PluginProcessor& p) { setMatrix (p, PluginProcessor::matrixSide, true); } },
    { "bypass on while it arrives", [] (PluginProcessor&) {}, 0, 1 },
    { "bypass on the block after", [] (PluginProcessor&) {}, 1, 2 },
    { "float blocks", [] (PluginProcessor&) {}, 0, 0, true },
};

struct Result
{
    juce::AudioBuffer<double> output;
    bool allFinite = true, metersFinite = true, analyserFinite = true;
};

template <typename Sample>
void processBlock (PluginProcessor& p, juce::AudioBuffer<double>& signal, int start, int n)
{
    juce::MidiBuffer midi;
    if constexpr (std::is_same_v<Sample, double>)
    {
        juce::AudioBuffer<double> block (signal.getArrayOfWritePointers(), 2, start, n);
        p.processBlock (block, midi);
    }
    else
    {
        juce::AudioBuffer<float> block (2, n);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                block.setSample (c, i, (float) signal.getSample (c, start + i));
        p.processBlock (block, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                signal.setSample (c, start + i, (double) block.getSample (c, i));
    }
}

// channels: bit 0 left, bit 1 right; 0 renders the clean reference.
Result render (const Setup& setup, double bad, int channels)
{
    auto p = makePreparedProcessor (rate, blockSize);
    chaintest::PinnedDrift drift;
    p->subProcessors[0].setDriftSource (&drift);
    setup.apply (*p);

    Result r;
    r.output = makeTestSignal (length, rate);
    for (int c = 0; c < 2; ++c)
        if ((channels & (1 << c)) != 0)
            r.output.setSample (c, eventAt, bad);

    auto& meter = p->subProcessors[0].ioMeter;
    juce::AudioBuffer<float> slot (1, AnalyserFifo::blockSize);
    for (int b = 0; b * blockSize < length; ++b)
    {
        const bool bypass = b >= eventBlock + setup.bypassFrom && b < eventBlock + setup.bypassTo;
        setParameter (*p, cv_t596_bypass_btn, bypass ? 1.0f : 0.0f);

        const int start = b * blockSize, n = juce::jmin (blockSize, length - start);
        if (setup.floatBlocks)
            processBlock<float> (*p, r.output, start, n);
        else
            processBlock<double> (*p, r.output, start, n);

        for (int s = 0; s < IOMeterProcessor::numSlots; ++s)
        {
            const auto which = (IOMeterProcessor::Slot) s;
            r.metersFinite =
                r.metersFinite && std::isfinite (meter.takeRms (which)) && std::isfinite (meter.takePeak (which));
        }
        while (p->analyserFifo.pull (slot))
            for (int i = 0; i < slot.getNumSamples(); ++i)
                r.analyserFinite = r.analyserFinite && std::isfinite (slot.getSample (0, i));
    }

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < length; ++i)
            r.allFinite = r.allFinite && std::isfinite (r.output.getSample (c, i));

    p->subProcessors[0].setDriftSource (nullptr);
    return r;
}
} // namespace

// Rows: every setting x NaN, +Inf, -Inf x left, right, both. Each output is
// compared with the same render without the bad sample: from 50 ms after it the
// level is within 0.1 dB of that clean render (one sample of 0 in a 0.3 s tone
// changes nothing there; a chain that kept the NaN would be silent or NaN).
TEST (NonFiniteInput, IsTakenAsSilenceAndCostsAtMostItsBlock)
{
    const double values[] = { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity() };
    const char* valueNames[] = { "NaN", "+Inf", "-Inf" };
    const char* channelNames[] = { "", "left", "right", "both" };

    for (const auto& setup : setups)
    {
        const auto clean = render (setup, 0.0, 0);
        ASSERT_TRUE (clean.allFinite) << setup.name;

        for (int v = 0; v < 3; ++v)
            for (int channels : { 1, 2, 3 })
            {
                SCOPED_TRACE (juce::String (setup.name) + ", " + valueNames[v] + " in " + channelNames[channels]);
                const auto got = render (setup, values[v], channels);
                EXPECT_TRUE (got.allFinite);
                EXPECT_TRUE (got.metersFinite);
                EXPECT_TRUE (got.analyserFinite);

                for (int c = 0; c < 2; ++c)
                {
                    const double expected = clean.output.getRMSLevel (c, windowStart, windowLength);
                    const double level = got.output.getRMSLevel (c, windowStart, windowLength);
                    if (expected < 1e-9) // a channel that solo silences stays silent
                        EXPECT_LT (level, 1e-9) << "channel " << c;
                    else
                        EXPECT_NEAR (chaintest::toDb (level / expected), 0.0, 0.1) << "channel " << c;
                }
            }
    }
}

// A state that turns non-finite inside the chain anyway (here: a level no double
// can hold after the gain stages) never reaches the output, and the chain plays
// normally again from the next block on.
TEST (NonFiniteInput, AChainUnitThatOverflowsIsResetAtTheNextBlock)
{
    chaintest::PinnedDrift drift;
    auto makeHot = [&drift]
    {
        auto p = makePreparedProcessor (rate, blockSize);
        p->subProcessors[0].setDriftSource (&drift);
        setParameter (*p, cv_t596_ingain_sldr, 12.0f);
        setParameter (*p, eqGainIds[8], 12.0f);
        return p;
    };
    auto p = makeHot(), clean = makeHot();
    auto signal = makeTestSignal (length, rate);
    auto reference = signal;
    renderInBlocks (*clean, reference, blockSize);

    for (int i = 0; i < 8; ++i) // finite, but +12 dB of trim takes it past the largest double
        signal.setSample (0, eventAt + i, 1.0e308);
    renderInBlocks (*p, signal, blockSize);

    for (int c = 0; c < 2; ++c)
    {
        for (int i = 0; i < length; ++i)
            ASSERT_TRUE (std::isfinite (signal.getSample (c, i))) << c << " " << i;
        const double level = signal.getRMSLevel (c, windowStart, windowLength);
        EXPECT_NEAR (chaintest::toDb (level / reference.getRMSLevel (c, windowStart, windowLength)), 0.0, 0.1) << c;
    }
    for (auto* sub : { p.get(), clean.get() })
        sub->subProcessors[0].setDriftSource (nullptr);
}
