// A host that breaks the VST3 rules the plug-in was prepared under: blocks longer
// than it announced, re-activation at another rate, empty blocks, a prepare of
// nothing or of odd sizes, buses without buffers, processing after it released
// the plug-in. The built bundle must not crash and must play what a well-behaved
// host hears: the same signal in blocks of 64.
//
// What may differ, and by how much:
// - The ten bands are switched off: their analog drift is random per instance.
// - The drive stage's make-up gain follows each block's level (it is always in
//   the chain: "Drive" at 0 still leaves its saturators at amount 0.1), so the
//   output depends on where blocks begin and end. Where a case keeps the blocks
//   of 64 (a long block cut into pieces of 64, blocks no longer than announced)
//   the output is equal to the bit. Where it cuts elsewhere (blocks of 65 or 100,
//   a prepare of 1 or 7 samples), the make-up gains of differently cut blocks
//   differ by as much as the saturators' cubic term bends the signal, which grows
//   with the square of its level: measured on the engine, 1.5e-3 of the output at
//   peaks of 0.5, 1.5e-5 at 0.05. This signal peaks below 0.1 at the saturators;
//   the differences measured here are at most 3e-6, and 1e-5 is the bound.
// - An empty block is no gap in the sound: the make-up glides on as if it had
//   not come, so blocks of 64 with empty ones between are equal to the bit.
// - Re-activated at another rate, the sine saturators' DC removers keep their
//   state through the prepare (by design: a prepare does not touch them); it
//   decays at 25 Hz and is down to about 1e-10 after the warm-up: bound 1e-8.
// - Both play 4096 samples of sound first, in blocks of 64, so the make-up's
//   5 ms fade-in after a prepare lies behind them.
// A lost, repeated or misplaced sample, or a parameter change in the wrong block,
// changes the output by the order of the signal itself (0.01 and more).

#include "HostedBundle.h"

#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <cmath>
#include <functional>
#include <type_traits>

using tarvolo::test::HostedBundle;

namespace
{
constexpr int signalLength = 8192 + 37; // a partial last block for every block size used
constexpr double exact = 0.0;
constexpr double makeUpTolerance = 1.0e-5;    // see the top
constexpr double dcRemoverTolerance = 1.0e-8; // see the top

template <typename Sample>
juce::AudioBuffer<Sample> makeSignal()
{
    juce::AudioBuffer<Sample> b (2, signalLength);
    juce::uint32 noise = 12345;
    for (int n = 0; n < signalLength; ++n)
    {
        noise = noise * 1664525u + 1013904223u;
        const double white = (double) (noise >> 8) / (double) (1u << 24) - 0.5;
        for (int ch = 0; ch < 2; ++ch)
            b.setSample (ch, n,
                         (Sample) (0.03 * std::sin (0.0627 * n + ch) +
                                   0.02 * std::sin (0.441 * n) * (ch == 0 ? 1 : -1) + 0.02 * white));
    }
    return b;
}

template <typename Sample>
double maxDifference (const juce::AudioBuffer<Sample>& a, const juce::AudioBuffer<Sample>& b)
{
    double worst = 0.0;
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < a.getNumSamples(); ++n)
        {
            const double d = std::abs ((double) a.getSample (ch, n) - (double) b.getSample (ch, n));
            worst = std::isfinite (d) ? juce::jmax (worst, d) : INFINITY;
        }
    return worst;
}

// No random drift, and a chain that colours the signal (see the top).
void applySettings (juce::AudioPluginInstance& p)
{
    for (int band = 1; band <= 10; ++band)
        HostedBundle::parameterNamed (p, "EQ" + juce::String (band) + " Actv")->setValue (0.0f);
    const std::pair<const char*, const char*> values[] = {
        { "Trim IN", "3" }, { "Voicing", "2" }, { "Voicing Sat", "40" }, { "Eq Sat", "30" }, { "Trim OUT ", "-2" },
    };
    for (const auto& [name, text] : values)
    {
        auto* param = HostedBundle::parameterNamed (p, name);
        param->setValue (param->getValueForText (text));
    }
}

juce::AudioProcessor::ProcessingPrecision precisionOf (float)
{
    return juce::AudioProcessor::singlePrecision;
}
juce::AudioProcessor::ProcessingPrecision precisionOf (double)
{
    return juce::AudioProcessor::doublePrecision;
}

// Sound played before the signal, in blocks of 64 (see the top).
constexpr int warmUpLength = 4096;

template <typename Sample>
juce::AudioBuffer<Sample> makeWarmUp()
{
    juce::AudioBuffer<Sample> b (2, warmUpLength);
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < warmUpLength; ++n)
            b.setSample (ch, n, (Sample) (0.04 * std::sin (0.02 * n + ch)));
    return b;
}

// Through JUCE's hosting: the warm-up, then the signal in blocks of the given
// sizes in turn (0 is an empty block).
template <typename Sample>
juce::AudioBuffer<Sample> renderHosted (juce::AudioPluginInstance& p, const std::vector<int>& blocks)
{
    juce::MidiBuffer midi;
    auto warmUp = makeWarmUp<Sample>();
    for (int pos = 0; pos < warmUpLength; pos += 64)
    {
        juce::AudioBuffer<Sample> view (warmUp.getArrayOfWritePointers(), 2, pos, 64);
        p.processBlock (view, midi);
    }

    auto out = makeSignal<Sample>();
    for (int pos = 0, i = 0; pos < signalLength; ++i)
    {
        const int n = juce::jmin (blocks[(size_t) i % blocks.size()], signalLength - pos);
        juce::AudioBuffer<Sample> view (out.getArrayOfWritePointers(), 2, pos, n);
        p.processBlock (view, midi);
        pos += n;
    }
    return out;
}

template <typename Sample>
void playNoise (juce::AudioPluginInstance& p)
{
    juce::AudioBuffer<Sample> noise (2, 64);
    juce::MidiBuffer midi;
    for (int block = 0; block < 20; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < 64; ++n)
                noise.setSample (ch, n, (Sample) (0.05 * std::sin (0.3 * (block * 64 + n) + ch)));
        p.processBlock (noise, midi);
    }
}

void prepare64 (juce::AudioPluginInstance& p)
{
    p.prepareToPlay (44100.0, 64);
}

struct HostCase
{
    const char* what;
    std::function<void (juce::AudioPluginInstance&)> misbehave;
    double rate; // the rate the plug-in plays at afterwards
    std::vector<int> blocks;
    double tolerance;
};

const HostCase hostCases[] = {
    { "blocks of 512 after a prepare of 64", prepare64, 44100.0, { 512 }, exact },
    { "blocks of 4096 after a prepare of 64", prepare64, 44100.0, { 4096 }, exact },
    { "empty blocks between blocks of 64 and 1024", prepare64, 44100.0, { 0, 64, 0, 0, 1024, 0 }, exact },
    { "blocks of 65 after a prepare of 64", prepare64, 44100.0, { 65 }, makeUpTolerance },
    { "blocks of 100 after a prepare of 64", prepare64, 44100.0, { 100 }, makeUpTolerance },
    { "sizes 3000, 0, 1 and 200 after a prepare of 64", prepare64, 44100.0, { 3000, 0, 1, 200 }, makeUpTolerance },
    { "re-activated at 48 kHz after playing at 44.1 kHz, then blocks of 512",
      [] (auto& p)
      {
          prepare64 (p);
          if (p.isUsingDoublePrecision())
              playNoise<double> (p);
          else
              playNoise<float> (p);
          p.releaseResources();
          p.prepareToPlay (48000.0, 64);
      },
      48000.0,
      { 512 },
      dcRemoverTolerance },
    { "prepare (0, 0) after a prepare of 64, then blocks of 512",
      [] (auto& p)
      {
          prepare64 (p);
          p.prepareToPlay (0.0, 0);
      },
      44100.0,
      { 512 },
      exact },
    { "prepared for 100 samples, blocks of 64",
      [] (auto& p) { p.prepareToPlay (44100.0, 100); },
      44100.0,
      { 64 },
      exact },
    { "prepared for 1 sample, blocks of 64",
      [] (auto& p) { p.prepareToPlay (44100.0, 1); },
      44100.0,
      { 64 },
      makeUpTolerance },
    { "prepared for 7 samples, blocks of 64 and 100",
      [] (auto& p) { p.prepareToPlay (44100.0, 7); },
      44100.0,
      { 64, 100 },
      makeUpTolerance },
};

struct MisbehavingHost : ::testing::Test
{
    tarvolo::test::ScopedFreshHome home { "misbehaving-host" };
    HostedBundle bundle;

    void SetUp() override { ASSERT_TRUE (bundle.found()); }

    template <typename Sample>
    std::unique_ptr<juce::AudioPluginInstance> makeInstance()
    {
        auto p = bundle.create (44100.0, 512);
        if (p != nullptr)
        {
            p->setProcessingPrecision (precisionOf (Sample {}));
            applySettings (*p);
        }
        return p;
    }

    // A well-behaved host: prepared for blocks of 64, and blocks of 64.
    template <typename Sample>
    juce::AudioBuffer<Sample> reference (double rate)
    {
        auto p = makeInstance<Sample>();
        p->prepareToPlay (rate, 64);
        return renderHosted<Sample> (*p, { 64 });
    }

    template <typename Sample>
    void runHostCases()
    {
        const auto wellBehaved44 = reference<Sample> (44100.0);
        const auto wellBehaved48 = reference<Sample> (48000.0);
        // The chain does colour the signal, so equality says something.
        ASSERT_GT (maxDifference (wellBehaved44, makeSignal<Sample>()), 0.01);

        for (const auto& c : hostCases)
        {
            SCOPED_TRACE (c.what);
            auto p = makeInstance<Sample>();
            ASSERT_NE (p, nullptr);
            c.misbehave (*p);
            const auto out = renderHosted<Sample> (*p, c.blocks);
            const double difference = maxDifference (out, c.rate == 48000.0 ? wellBehaved48 : wellBehaved44);
            if (c.tolerance == exact)
                EXPECT_EQ (difference, 0.0);
            else
                EXPECT_LT (difference, c.tolerance);
        }
    }
};
} // namespace

TEST_F (MisbehavingHost, PlaysWhatAWellBehavedHostHearsInSinglePrecision)
{
    runHostCases<float>();
}

TEST_F (MisbehavingHost, PlaysWhatAWellBehavedHostHearsInDoublePrecision)
{
    runHostCases<double>();
}

//==============================================================================
// A host that drives the plug-in's VST3 audio processor itself, not through JUCE's
// hosting: it can send a sample-accurate parameter change inside a long block,
// leave a bus without buffers, or go on processing after releasing the plug-in.

namespace
{
using namespace Steinberg;

struct PointQueue final : Vst::IParamValueQueue
{
    Vst::ParamID id = Vst::kNoParamId;
    std::vector<std::pair<int32, Vst::ParamValue>> points;

    Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return (int32) points.size(); }
    tresult PLUGIN_API getPoint (int32 index, int32& offset, Vst::ParamValue& value) override
    {
        if (index < 0 || index >= getPointCount())
            return kInvalidArgument;
        offset = points[(size_t) index].first;
        value = points[(size_t) index].second;
        return kResultTrue;
    }
    tresult PLUGIN_API addPoint (int32, Vst::ParamValue, int32&) override { return kResultFalse; }
    tresult PLUGIN_API queryInterface (const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

struct Changes final : Vst::IParameterChanges
{
    std::vector<PointQueue> queues;

    int32 PLUGIN_API getParameterCount() override { return (int32) queues.size(); }
    Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
    {
        return index >= 0 && index < getParameterCount() ? &queues[(size_t) index] : nullptr;
    }
    Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID&, int32&) override { return nullptr; }
    tresult PLUGIN_API queryInterface (const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

// One call of IAudioProcessor::process on the channels of 'in' and 'out' from
// sample 'start' on; a null 'in' is an input bus without buffers, a null 'out'
// a host that passes no output bus.
template <typename Sample>
tresult processRaw (Vst::IAudioProcessor& audio, juce::AudioBuffer<Sample>* in, juce::AudioBuffer<Sample>* out,
                    int start, int numSamples, Vst::IParameterChanges* changes)
{
    Sample *inChannels[2] = {}, *outChannels[2] = {};
    for (int ch = 0; ch < 2; ++ch)
    {
        if (in != nullptr)
            inChannels[ch] = in->getWritePointer (ch, start);
        if (out != nullptr)
            outChannels[ch] = out->getWritePointer (ch, start);
    }

    Vst::AudioBusBuffers inBus {}, outBus {};
    inBus.numChannels = outBus.numChannels = 2;
    if constexpr (std::is_same_v<Sample, float>)
    {
        inBus.channelBuffers32 = in != nullptr ? inChannels : nullptr;
        outBus.channelBuffers32 = outChannels;
    }
    else
    {
        inBus.channelBuffers64 = in != nullptr ? inChannels : nullptr;
        outBus.channelBuffers64 = outChannels;
    }

    Vst::ProcessData data;
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = std::is_same_v<Sample, float> ? Vst::kSample32 : Vst::kSample64;
    data.numSamples = numSamples;
    data.numInputs = 1;
    data.inputs = &inBus;
    data.numOutputs = out != nullptr ? 1 : 0;
    data.outputs = out != nullptr ? &outBus : nullptr;
    data.inputParameterChanges = changes;
    return audio.process (data);
}

struct RawCase
{
    const char* what;
    bool bypassAt300;  // a change of "Bypass" to on at offset 300 of the first long block
    bool inputBuffers; // false: the input bus has no buffers
    bool outputBus;    // false: no output bus at all
    bool released;     // processing goes on after releaseResources
    int blockSize;
};

const RawCase rawCases[] = {
    { "\"Bypass\" on at offset 300 of a block of 512", true, true, true, false, 512 },
    { "an input bus without buffers, blocks of 512", false, false, true, false, 512 },
    { "no output bus, blocks of 4096", false, true, false, false, 4096 },
    { "after releaseResources, blocks of 4096", false, true, true, true, 4096 },
};

struct RawHost : MisbehavingHost
{
    // Plays the signal through the raw processor: the warm-up first, then
    // blocks of blockSize; "Bypass" switches on at sample 300 of the signal.
    template <typename Sample>
    juce::AudioBuffer<Sample> render (juce::AudioPluginInstance& p, const RawCase& c, int blockSize)
    {
        auto* audio = HostedBundle::audioProcessorOf (p);
        EXPECT_NE (audio, nullptr);
        if (audio == nullptr)
            return {};

        auto warmUp = makeWarmUp<Sample>();
        juce::AudioBuffer<Sample> warmUpOut (2, warmUpLength);
        for (int pos = 0; pos < warmUpLength; pos += 64)
            processRaw<Sample> (*audio, &warmUp, &warmUpOut, pos, 64, nullptr);

        auto in = makeSignal<Sample>();
        juce::AudioBuffer<Sample> out (2, signalLength);
        out.clear();
        Changes bypass;
        bypass.queues.resize (1);
        bypass.queues[0].id = HostedBundle::vstIdOf (*HostedBundle::parameterNamed (p, "Bypass"));

        for (int pos = 0; pos < signalLength; pos += blockSize)
        {
            const int n = juce::jmin (blockSize, signalLength - pos);
            const bool changeHere = c.bypassAt300 && pos <= 300 && 300 < pos + n;
            bypass.queues[0].points.assign (1, { 300 - pos, 1.0 });
            EXPECT_EQ (processRaw<Sample> (*audio, c.inputBuffers ? &in : nullptr, c.outputBus ? &out : nullptr, pos, n,
                                           changeHere ? &bypass : nullptr),
                       kResultTrue);
        }
        audio->release();
        return out;
    }

    template <typename Sample>
    void runRawCases()
    {
        for (const auto& c : rawCases)
        {
            SCOPED_TRACE (c.what);
            auto wellBehaved = makeInstance<Sample>();
            wellBehaved->prepareToPlay (44100.0, 64);
            const auto expected = render<Sample> (*wellBehaved, c, 64);

            auto p = makeInstance<Sample>();
            p->prepareToPlay (44100.0, 64);
            if (c.released)
                p->releaseResources();
            const auto out = render<Sample> (*p, c, c.blockSize);
            EXPECT_EQ (maxDifference (out, expected), 0.0);

            if (c.bypassAt300)
            {
                // The change lands in the 64-sample piece that holds offset 300,
                // as a host that split the block would have delivered it: from
                // sample 256 on the output is the input delayed by the latency (3).
                const auto input = makeSignal<Sample>();
                for (int ch = 0; ch < 2; ++ch)
                {
                    EXPECT_NE (out.getSample (ch, 250), input.getSample (ch, 247));
                    for (int n = 256; n < 512; ++n)
                        ASSERT_EQ (out.getSample (ch, n), input.getSample (ch, n - 3)) << n;
                }
            }
        }
    }
};
} // namespace

TEST_F (RawHost, LongBlocksSplitWithTheirParameterChangesAndBusesWithoutBuffersInSinglePrecision)
{
    runRawCases<float>();
}

TEST_F (RawHost, LongBlocksSplitWithTheirParameterChangesAndBusesWithoutBuffersInDoublePrecision)
{
    runRawCases<double>();
}
