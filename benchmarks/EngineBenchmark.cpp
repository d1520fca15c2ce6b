// The whole processor's processBlock against a bare ten-band EQ, in one run.
//
// Absolute times drift from machine to machine, so what matters is the ratio that
// the end of the run prints: the full chain (every stage active) over ten plain
// juce::dsp::IIR::Filter<double> peak filters per channel on the same buffers.
// The target is a ratio of at most 3 at 48 kHz, block 512, double.

#include "engine/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace
{
constexpr double bandCentres[10] = { 31.25, 62.5, 125.0, 250.0, 500.0, 1000.0, 2000.0, 4000.0, 8000.0, 16000.0 };
constexpr float bandGains[10] = { 3.0f, -2.0f, 4.0f, -5.0f, 2.5f, 6.0f, -3.5f, 5.0f, -4.0f, 2.0f };

void setParameter (PluginProcessor& p, const juce::String& id, float value)
{
    if (auto* param = p.getValueTreeState().getParameter (id))
        param->setValueNotifyingHost (param->convertTo0to1 (value));
}

// Every stage doing work: all bands at non-zero gain, drive and every saturator on.
std::unique_ptr<PluginProcessor> makeBusyProcessor (double rate, int blockSize)
{
    auto p = std::make_unique<PluginProcessor>();
    p->prepareToPlay (rate, blockSize);
    for (int i = 0; i < numBands; ++i)
        setParameter (*p, eqGainIds[i], bandGains[i]);
    setParameter (*p, cv_t596_drive_sldr, 60.0f);
    for (int j = 0; j < numDriveBands; ++j)
    {
        setParameter (*p, driveBandIds[j], 50.0f);
        setParameter (*p, driveBandActiveIds[j], 1.0f);
    }
    setParameter (*p, cv_t596_voi_sldr, 2.0f);
    setParameter (*p, cv_t596_voisat_sldr, 50.0f);
    setParameter (*p, cv_t596_eqsat_sldr, 50.0f);
    return p;
}

template <typename Sample>
void fillNoise (juce::AudioBuffer<Sample>& b)
{
    juce::Random random (1234);
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int n = 0; n < b.getNumSamples(); ++n)
            b.setSample (ch, n, (Sample) (0.5f * (random.nextFloat() * 2.0f - 1.0f)));
}

void setFramesPerSecond (benchmark::State& state, int blockSize)
{
    state.SetItemsProcessed ((int64_t) state.iterations() * blockSize);
    state.counters["ns_per_frame"] = benchmark::Counter ((double) state.iterations() * blockSize * 1.0e-9,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <typename Sample>
void fullChain (benchmark::State& state)
{
    const double rate = (double) state.range (0);
    const int blockSize = (int) state.range (1);
    auto p = makeBusyProcessor (rate, blockSize);
    if (std::is_same<Sample, float>::value)
        p->setProcessingPrecision (juce::AudioProcessor::singlePrecision);

    juce::AudioBuffer<Sample> source (2, blockSize), block (2, blockSize);
    fillNoise (source);
    juce::MidiBuffer midi;

    // Past the fade-in of the filters after prepare, as in a running session.
    for (int i = 0; i < (int) (rate / blockSize); ++i)
    {
        block.makeCopyOf (source, true);
        p->processBlock (block, midi);
    }

    for (auto _ : state)
    {
        block.makeCopyOf (source, true);
        p->processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        benchmark::ClobberMemory();
    }
    setFramesPerSecond (state, blockSize);
}

void bareTenBandEq (benchmark::State& state)
{
    const double rate = (double) state.range (0);
    const int blockSize = (int) state.range (1);

    juce::dsp::IIR::Filter<double> filters[2][10];
    for (int ch = 0; ch < 2; ++ch)
        for (int b = 0; b < 10; ++b)
        {
            filters[ch][b].coefficients = juce::dsp::IIR::Coefficients<double>::makePeakFilter (
                rate, bandCentres[b], 0.7, juce::Decibels::decibelsToGain ((double) bandGains[b]));
            filters[ch][b].reset();
        }

    juce::AudioBuffer<double> source (2, blockSize), block (2, blockSize);
    fillNoise (source);
    juce::ScopedNoDenormals noDenormals;

    for (auto _ : state)
    {
        block.makeCopyOf (source, true);
        for (int ch = 0; ch < 2; ++ch)
        {
            double* data = block.getWritePointer (ch);
            for (auto& f : filters[ch])
                for (int n = 0; n < blockSize; ++n)
                    data[n] = f.processSample (data[n]);
        }
        benchmark::DoNotOptimize (block.getReadPointer (0));
        benchmark::ClobberMemory();
    }
    setFramesPerSecond (state, blockSize);
}

void configurations (benchmark::internal::Benchmark* b)
{
    for (int rate : { 48000, 96000 })
        for (int block : { 64, 512 })
            b->Args ({ rate, block });
    b->ArgNames ({ "rate", "block" });
}

BENCHMARK (bareTenBandEq)->Apply (configurations);
BENCHMARK_TEMPLATE (fullChain, double)->Apply (configurations);
BENCHMARK_TEMPLATE (fullChain, float)->Apply (configurations);

// Keeps the console output and remembers ns per frame by run name for the summary.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> nsPerFrame;

    void ReportRuns (const std::vector<Run>& runs) override
    {
        for (const auto& run : runs)
        {
            const auto it = run.counters.find ("ns_per_frame");
            if (it != run.counters.end() && run.run_type == Run::RT_Iteration)
                nsPerFrame[run.benchmark_name()] = it->second.value;
        }
        ConsoleReporter::ReportRuns (runs);
    }
};
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);

    std::printf ("\nns per stereo frame, full chain over bare ten-band EQ (same run):\n");
    for (const char* rate : { "48000", "96000" })
        for (const char* block : { "64", "512" })
        {
            const std::string args = std::string ("/rate:") + rate + "/block:" + block;
            const auto bare = reporter.nsPerFrame.find ("bareTenBandEq" + args);
            if (bare == reporter.nsPerFrame.end())
                continue;
            for (const char* type : { "double", "float" })
            {
                const auto full = reporter.nsPerFrame.find (std::string ("fullChain<") + type + ">" + args);
                if (full != reporter.nsPerFrame.end())
                    std::printf ("  %s Hz, block %4s, %-6s: chain %8.2f ns, bare EQ %7.2f ns, ratio %5.2f%s\n", rate,
                                 block, type, full->second, bare->second, full->second / bare->second,
                                 (std::string (rate) == "48000" && std::string (block) == "512" &&
                                  std::string (type) == "double")
                                     ? "  (target <= 3)"
                                     : "");
            }
        }

    benchmark::Shutdown();
    return 0;
}
