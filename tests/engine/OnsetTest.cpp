// Sound that follows digital silence starts at the level it settles at, whatever
// the host's block size: silence leaves the drive stage's make-up gain alone.

#include "ChainTestSupport.h"
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace tarvolo::test;

namespace
{
constexpr double rate = 48000.0;
constexpr int period = 48; // 1 kHz: one period per millisecond

double rms (const juce::AudioBuffer<double>& b, int channel, int start, int n)
{
    return b.getRMSLevel (channel, start, n);
}
} // namespace

// A -20 dBFS, 1 kHz sine at the defaults, then at least 0.5 s of silence (whole
// blocks, either marked clear or plain zeros), then the sine again from a block
// boundary. Every 1 ms window of its first 20 ms, taken from where the chain's
// 3-sample latency puts it, is within 0.2 dB of the level the first tone settled
// at. The first tone's own first block (the fade-in after the prepare) is not
// part of the comparison.
TEST (Onsets, SoundAfterSilenceStartsAtItsSettledLevel)
{
    for (int blockSize : { 64, 512, 2048, 4096 })
        for (bool markedClear : { true, false })
        {
            SCOPED_TRACE ("block " + juce::String (blockSize) + (markedClear ? ", silence marked clear" : ", zeros"));
            auto p = makePreparedProcessor (rate, blockSize);
            chaintest::PinnedDrift drift;
            p->subProcessors[0].setDriftSource (&drift);
            const int latency = p->getLatencySamples();

            const int toneBlocks = (24000 + blockSize - 1) / blockSize;
            const int tone = toneBlocks * blockSize, silence = tone, second = 9600;
            juce::AudioBuffer<double> out (2, tone + silence + second);
            out.clear();
            for (int n = 0; n < tone; ++n)
                for (int c = 0; c < 2; ++c)
                    out.setSample (c, n, 0.1 * std::sin (juce::MathConstants<double>::twoPi * 1000.0 * n / rate));
            for (int n = 0; n < second; ++n)
                for (int c = 0; c < 2; ++c)
                    out.setSample (c, tone + silence + n,
                                   0.1 * std::sin (juce::MathConstants<double>::twoPi * 1000.0 * n / rate));

            juce::MidiBuffer midi;
            for (int start = 0; start < out.getNumSamples(); start += blockSize)
            {
                const int n = juce::jmin (blockSize, out.getNumSamples() - start);
                juce::AudioBuffer<double> block (out.getArrayOfWritePointers(), 2, start, n);
                if (markedClear && start >= tone && start < tone + silence)
                    block.clear();
                p->processBlock (block, midi);
            }
            p->subProcessors[0].setDriftSource (nullptr);

            const int onset = tone + silence + latency;
            double worst = 0.0;
            for (int c = 0; c < 2; ++c)
            {
                const double settled = rms (out, c, tone - 100 * period + latency, 100 * period);
                for (int w = 0; w < 20; ++w)
                {
                    const double deviation = chaintest::toDb (rms (out, c, onset + w * period, period) / settled);
                    EXPECT_NEAR (deviation, 0.0, 0.2) << "channel " << c << ", millisecond " << w;
                    worst = std::abs (deviation) > std::abs (worst) ? deviation : worst;
                }
            }
            std::printf ("onset after silence (%s), block %d: worst 1 ms level %+.3f dB from settled\n",
                         markedClear ? "marked clear" : "zeros", blockSize, worst);
        }
}
