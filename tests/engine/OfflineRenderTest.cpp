// An offline bounce renders as fast as the machine goes; automation must still
// land where it was written. The bands' update periods are counted in audio
// samples, so a band-gain step arrives at the same point of the audio at any
// block size, offline or paced in real time.

#include "ChainTestSupport.h"
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tarvolo::test;

namespace
{
constexpr double rate = 48000.0;
constexpr int period = 48;    // 1 kHz: one period per millisecond
constexpr int stepAt = 10240; // 0.21 s, a block start at 64, 512 and 2048: "EQ 6" to +12 dB
constexpr int length = 20480; // 0.43 s, whole blocks at 64, 512 and 2048
constexpr double stepDb = 12.0;

// Renders a -20 dBFS, 1 kHz sine (the centre of "EQ 6") and returns when the
// step is heard: the start, in ms after the step, of the first 1 ms window at
// least half the step (6 dB) above the level before it. Paced: each block waits
// until the wall clock has caught up with the audio, as a real-time host does.
std::optional<double> stepArrivalMs (int blockSize, bool paced)
{
    auto p = makePreparedProcessor (rate, blockSize);
    p->setNonRealtime (! paced);
    chaintest::PinnedDrift drift;
    p->subProcessors[0].setDriftSource (&drift);

    juce::AudioBuffer<double> out (2, length);
    for (int n = 0; n < length; ++n)
        for (int c = 0; c < 2; ++c)
            out.setSample (c, n, 0.1 * std::sin (juce::MathConstants<double>::twoPi * 1000.0 * n / rate));

    juce::MidiBuffer midi;
    const double started = juce::Time::getMillisecondCounterHiRes();
    for (int start = 0; start < length; start += blockSize)
    {
        if (paced)
            while (juce::Time::getMillisecondCounterHiRes() - started < start * 1000.0 / rate)
                juce::Thread::sleep (1);
        if (start == stepAt)
            setParameter (*p, eqGainIds[5], (float) stepDb);
        juce::AudioBuffer<double> block (out.getArrayOfWritePointers(), 2, start, blockSize);
        p->processBlock (block, midi);
    }
    p->subProcessors[0].setDriftSource (nullptr);

    const double before = out.getRMSLevel (0, stepAt - 10 * period, 10 * period);
    for (int w = stepAt; w + period <= length; w += period)
        if (chaintest::toDb (out.getRMSLevel (0, w, period) / before) >= stepDb / 2.0)
            return (w - stepAt) * 1000.0 / rate;
    return std::nullopt;
}
} // namespace

// The step is heard within the band's update period at +12 dB (24.1 ms) plus the
// glide of its coefficients. The coefficient smoother's time constant is
// 44100 / (0.001 x 48000) samples = 19.1 ms; the centre gain of the peak filter
// passes half of its change in dB after about 1.3 of them (24 ms, seen where
// the update comes at the step itself), so two time constants bound the glide.
// Blocks of 64 and 512 samples see the update at the first block start after the
// period, 2048-sample blocks (longer than any period) at the step itself, so
// arrivals differ by less than one period between block sizes; at one block size
// a paced real-time render hears it at exactly the same point of the audio as
// the fastest offline one.
TEST (OfflineRender, ABandGainStepArrivesOnTimeAtAnyBlockSize)
{
    const double updatePeriodMs = 24.1, glideMs = 2.0 * 44100.0 / (0.001 * rate) / rate * 1000.0;

    const auto paced = stepArrivalMs (512, true);
    ASSERT_TRUE (paced.has_value());

    for (int blockSize : { 64, 512, 2048 })
    {
        SCOPED_TRACE ("block " + juce::String (blockSize));
        const auto offline = stepArrivalMs (blockSize, false);
        ASSERT_TRUE (offline.has_value()) << "the step was never heard";
        EXPECT_GE (*offline, 0.0);
        EXPECT_LE (*offline, updatePeriodMs + glideMs);
        EXPECT_LT (std::abs (*offline - *paced), updatePeriodMs);
        if (blockSize == 512)
        {
            EXPECT_EQ (*offline, *paced);
        }
        std::printf ("band-gain step heard %.0f ms after it at block %d offline (%.0f ms paced at 512)\n", *offline,
                     blockSize, *paced);
    }
}
