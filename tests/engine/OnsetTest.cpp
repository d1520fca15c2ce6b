// Sound that follows digital silence starts at the level it settles at, whatever
// the host's block size and wherever in a block it starts: its block takes the
// make-up worked out for it at once.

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

//==============================================================================
// Onsets at any block size. The drive stage's make-up is a block quantity (the
// block's summed RMS in over out); sound that starts after silence must start at
// the make-up worked out for its own block, not glide in from 0 or from the gain
// of whatever sounded before, and only sound that runs from the first sample
// after a prepare fades in, over 5 ms.
//
// Tolerance, 0.2 dB: the make-up depends a little on level, so the block that
// holds the onset (or its first few samples, or a block shorter than a period)
// gets a gain that differs by some hundredths of a dB from the steady block's,
// and the next block glides from it; the largest deviation measured at these
// settings is about 0.08 dB (old onsets that glided in were 1 to 100 dB off).
namespace
{
// Two settings whose make-up is far from 1: the defaults (six saturators at
// amount 0.1, make-up about -5.6 dB) and a heavier drive (about -12 dB).
struct DriveSetting
{
    const char* name;
    float drive, bands;
};
constexpr DriveSetting driveSettings[] { { "defaults", 0.0f, 0.0f }, { "drive 60, stages 50", 60.0f, 50.0f } };

// A 1 kHz sine burst that starts on a non-zero sample (a step, as a cut in a
// recording gives), and a drum-like hit: a falling 200 -> 80 Hz tone with a
// 60 ms decay that starts at its loudest and ends at 0.4 s.
enum class Sound
{
    sine,
    drum
};

double soundSample (Sound sound, int n)
{
    const double t = n / rate;
    if (sound == Sound::sine)
        return 0.25 * std::sin (juce::MathConstants<double>::twoPi * 1000.0 * t + 0.7);
    if (t >= 0.4)
        return 0.0;
    const double phase =
        juce::MathConstants<double>::twoPi * (80.0 * t + 120.0 * 0.015 * (1.0 - std::exp (-t / 0.015)));
    return 0.5 * std::exp (-t / 0.06) * std::cos (phase + 0.3);
}

std::unique_ptr<PluginProcessor> preparedAt (const DriveSetting& s, int blockSize, double sampleRate = rate)
{
    auto p = makePreparedProcessor (sampleRate, blockSize);
    setParameter (*p, cv_t596_drive_sldr, s.drive);
    for (int j = 0; j < numDriveBands; ++j)
        setParameter (*p, driveBandIds[j], s.bands);
    return p;
}

// Renders a stereo signal (both channels the same) through the processor in
// blocks, in double or in float; before each block, onBlock (block start) may
// change the processor (a bypass switch, say).
template <typename OnBlock>
juce::AudioBuffer<double> renderThrough (PluginProcessor& p, const std::vector<double>& signal, int blockSize,
                                         bool inFloat, OnBlock&& onBlock)
{
    chaintest::PinnedDrift drift;
    p.subProcessors[0].setDriftSource (&drift);
    const int total = (int) signal.size();
    juce::AudioBuffer<double> out (2, total);
    juce::AudioBuffer<float> outFloat (2, total);
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < total; ++n)
        {
            out.setSample (c, n, signal[(size_t) n]);
            outFloat.setSample (c, n, (float) signal[(size_t) n]);
        }
    juce::MidiBuffer midi;
    for (int start = 0; start < total; start += blockSize)
    {
        const int n = juce::jmin (blockSize, total - start);
        onBlock (start);
        if (inFloat)
        {
            juce::AudioBuffer<float> block (outFloat.getArrayOfWritePointers(), 2, start, n);
            p.processBlock (block, midi);
        }
        else
        {
            juce::AudioBuffer<double> block (out.getArrayOfWritePointers(), 2, start, n);
            p.processBlock (block, midi);
        }
    }
    p.subProcessors[0].setDriftSource (nullptr);
    if (inFloat)
        for (int c = 0; c < 2; ++c)
            for (int n = 0; n < total; ++n)
                out.setSample (c, n, (double) outFloat.getSample (c, n));
    return out;
}

juce::AudioBuffer<double> renderThrough (PluginProcessor& p, const std::vector<double>& signal, int blockSize,
                                         bool inFloat)
{
    return renderThrough (p, signal, blockSize, inFloat, [] (int) {});
}

// The sound starting at sample `at` of a silent signal of `length` samples.
std::vector<double> soundAt (Sound sound, int at, int length)
{
    std::vector<double> s ((size_t) length, 0.0);
    for (int n = at; n < length; ++n)
        s[(size_t) n] = soundSample (sound, n - at);
    return s;
}

// The sound's steady level, 1 ms window by window from its onset: for the sine
// one window of a long steady render (1 ms is one period, so every window has the
// same level); for the hit, the last of a train of hits, each in its own stretch
// of whole blocks at the same place in its block as the measured one, with
// silence between them.
std::vector<double> settledWindows (Sound sound, const DriveSetting& s, int blockSize, int offset, bool inFloat,
                                    int windows)
{
    auto p = preparedAt (s, blockSize);
    const int latency = p->getLatencySamples();
    std::vector<double> level;
    if (sound == Sound::sine)
    {
        const auto out = renderThrough (*p, soundAt (sound, 0, 24000), blockSize, inFloat);
        level.assign ((size_t) windows, out.getRMSLevel (0, 24000 - 4800, 4800));
        return level;
    }
    // Each hit's stretch ends with a whole silent block: hits that follow silence.
    const int period = blockSize * ((offset + 19200 + blockSize - 1) / blockSize + 1), hits = 3;
    std::vector<double> train ((size_t) (period * hits + offset + 2400), 0.0);
    for (int h = 0; h < hits; ++h)
        for (int n = 0; n < 19200; ++n)
            train[(size_t) (h * period + offset + n)] = soundSample (sound, n);
    const auto out = renderThrough (*p, train, blockSize, inFloat);
    const int last = (hits - 1) * period + offset + latency;
    for (int w = 0; w < windows; ++w)
        level.push_back (out.getRMSLevel (0, last + w * 48, 48));
    return level;
}

// The worst deviation in dB of the 1 ms windows from `first` ms after `onset`
// (output samples, latency included) against the settled windows.
double worstDeviationDb (const juce::AudioBuffer<double>& out, int onset, const std::vector<double>& settled, int first)
{
    double worst = 0.0;
    for (int w = first; w < (int) settled.size(); ++w)
    {
        const double d = chaintest::toDb (out.getRMSLevel (0, onset + w * 48, 48) / settled[(size_t) w]);
        worst = std::abs (d) > std::abs (worst) ? d : worst;
    }
    return worst;
}

constexpr int blockSizes[] { 32, 64, 256, 2048, 8192, 65536 };
} // namespace

// Sound after silence, from a whole silent block or more (and, in the last case,
// 1 s into the session, which for the largest blocks is inside the first block
// after the prepare): from 1 ms after its onset every 1 ms window is within
// 0.2 dB of the settled level, at every block size and wherever the onset falls.
TEST (Onsets, SoundAfterSilenceStartsAtItsSettledLevelAtAnyBlockSize)
{
    constexpr int windows = 40;
    double worstOfAll = 0.0;
    for (const auto& setting : driveSettings)
        for (int blockSize : blockSizes)
            for (Sound sound : { Sound::sine, Sound::drum })
                for (bool inFloat : { false, true })
                {
                    const int silentBlocks = juce::jmax (1, 24000 / blockSize);
                    struct Onset
                    {
                        const char* where;
                        int at;
                    };
                    const Onset onsets[] { { "block start", silentBlocks * blockSize },
                                           { "second sample", silentBlocks * blockSize + 1 },
                                           { "mid-block", silentBlocks * blockSize + blockSize / 2 },
                                           { "last sample", silentBlocks * blockSize + blockSize - 1 },
                                           { "1 s in", 48000 } };
                    for (const auto& onset : onsets)
                    {
                        SCOPED_TRACE (juce::String (setting.name) + ", block " + juce::String (blockSize) + ", " +
                                      (sound == Sound::sine ? "sine" : "hit") + ", " + (inFloat ? "float" : "double") +
                                      ", onset at " + onset.where);
                        auto p = preparedAt (setting, blockSize);
                        const int latency = p->getLatencySamples();
                        // Whole blocks past the hit: a block cut short would have another make-up.
                        const int length = blockSize * ((onset.at + 19200) / blockSize + 2);
                        const auto out = renderThrough (*p, soundAt (sound, onset.at, length), blockSize, inFloat);
                        const auto settled =
                            settledWindows (sound, setting, blockSize, onset.at % blockSize, inFloat, windows);
                        const double worst = worstDeviationDb (out, onset.at + latency, settled, 1);
                        EXPECT_NEAR (worst, 0.0, 0.2);
                        worstOfAll = std::abs (worst) > std::abs (worstOfAll) ? worst : worstOfAll;
                    }
                }
    std::printf ("onsets after silence: worst 1 ms window from 1 ms on %+.3f dB from settled\n", worstOfAll);
}

// Sound that runs from the first sample after a prepare (a prepare that cut into
// playing sound) fades in: its first millisecond is below the settled level, from
// 5 ms on every window is within 0.2 dB of it, at every block size, and the fade
// adds no step: no sample-to-sample jump larger than the steady signal's own.
TEST (Onsets, SoundFromTheFirstSampleFadesInWithinFiveMilliseconds)
{
    constexpr int windows = 40;
    for (const auto& setting : driveSettings)
        for (int blockSize : blockSizes)
            for (bool inFloat : { false, true })
            {
                SCOPED_TRACE (juce::String (setting.name) + ", block " + juce::String (blockSize) +
                              (inFloat ? ", float" : ", double"));
                auto p = preparedAt (setting, blockSize);
                const int latency = p->getLatencySamples();
                const auto out = renderThrough (*p, soundAt (Sound::sine, 0, 24000), blockSize, inFloat);
                const auto settled = settledWindows (Sound::sine, setting, blockSize, 0, inFloat, windows);

                EXPECT_LT (chaintest::toDb (out.getRMSLevel (0, latency, 48) / settled[0]), -3.0);
                EXPECT_NEAR (worstDeviationDb (out, latency, settled, 5), 0.0, 0.2);

                auto largestStep = [&] (int from, int to)
                {
                    double step = 0.0;
                    for (int n = juce::jmax (1, from); n < to; ++n)
                        step = juce::jmax (step, std::abs (out.getSample (0, n) - out.getSample (0, n - 1)));
                    return step;
                };
                EXPECT_LE (largestStep (0, 480), largestStep (24000 - 4800, 24000) * 1.01);
            }
}

// The same onset after the chain has played louder sound and then either been
// prepared again at another rate (re-activation) or bypassed through the silence:
// in both, the onset starts at its own make-up, not at the loud sound's (at full
// drive the make-up of a 0 dBFS tone and of the quieter burst differ by some dB).
TEST (Onsets, SoundAfterReactivationOrBypassStartsAtItsSettledLevel)
{
    constexpr int windows = 40;
    const DriveSetting fullDrive { "full drive", 100.0f, 100.0f };
    enum class Before
    {
        secondPrepare,
        bypass
    };
    for (Before before : { Before::secondPrepare, Before::bypass })
        for (int blockSize : { 256, 8192, 65536 })
            for (bool midBlock : { false, true })
                for (bool inFloat : { false, true })
                {
                    SCOPED_TRACE (juce::String (before == Before::bypass ? "bypass" : "second prepare") + ", block " +
                                  juce::String (blockSize) + (midBlock ? ", mid-block" : ", block start") +
                                  (inFloat ? ", float" : ", double"));
                    const int loudBlocks = juce::jmax (2, 14400 / blockSize);
                    const int silentBlocks = juce::jmax (1, 9600 / blockSize);
                    const int onsetBlock = (before == Before::bypass ? loudBlocks : 0) + silentBlocks;
                    const int onset = onsetBlock * blockSize + (midBlock ? blockSize / 2 : 0);
                    std::vector<double> loud ((size_t) (loudBlocks * blockSize));
                    for (size_t n = 0; n < loud.size(); ++n)
                        loud[n] = 0.9 * std::sin (juce::MathConstants<double>::twoPi * 200.0 * (double) n / rate);

                    auto p = preparedAt (fullDrive, blockSize, before == Before::secondPrepare ? 44100.0 : rate);
                    std::vector<double> signal =
                        soundAt (Sound::sine, onset, blockSize * ((onset + 4800) / blockSize + 2));
                    if (before == Before::secondPrepare)
                    {
                        renderThrough (*p, loud, blockSize, inFloat);
                        p->prepareToPlay (rate, blockSize);
                    }
                    else
                        std::copy (loud.begin(), loud.end(), signal.begin());

                    const auto out = renderThrough (*p, signal, blockSize, inFloat,
                                                    [&] (int start)
                                                    {
                                                        if (before != Before::bypass)
                                                            return;
                                                        const int block = start / blockSize;
                                                        const bool on = block >= loudBlocks / 2 && block < onsetBlock;
                                                        setParameter (*p, cv_t596_bypass_btn, on ? 1.0f : 0.0f);
                                                    });
                    const auto settled = settledWindows (Sound::sine, fullDrive, blockSize, 0, inFloat, windows);
                    EXPECT_NEAR (worstDeviationDb (out, onset + p->getLatencySamples(), settled, 1), 0.0, 0.2);
                }
}
