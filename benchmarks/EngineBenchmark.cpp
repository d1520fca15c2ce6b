// The whole processor's processBlock against two references, in one run and on
// the same buffers, at blocks of 16 to 2048 samples, 48 and 96 kHz:
//   - the chain through its processor, and through the built VST3 bundle loaded
//     with JUCE's VST3 hosting (what a host pays, the VST3 wrapper included);
//   - x42 fil4 stereo (LV2, through JUCE's LV2 hosting), four parametric sections
//     at +6/-6/+6/-6 dB and both shelves at +6/-6 dB;
//   - a bare ten-band EQ: ten juce::dsp::IIR::Filter<double> peak filters per channel.
// Absolute times drift from machine to machine and with load, so what matters is
// the ratios that the end of the run prints, each from the fastest repetition of
// every case (run with --benchmark_repetitions and pin to one core with taskset).
// It also fits ns per block = fixed + per-frame x block over the block sizes and
// prints both terms: the fixed term is what a block costs whatever its length.
//
// Targets are judged on the bundle's rows; with --baseline-kernels (the SSE2
// kernels on a processor that has AVX2) on the processor's, since the bundle
// picks its kernels for itself.
//
// --profile <busy|defaults|silence> <block> <seconds> [bundle]: no timing, only
// that many seconds of 48 kHz audio through the processor (or the bundle), for
// an instruction counter such as callgrind.

#include "Fil4Reference.h"
#include "Vst3Bundle.h"
#include "engine/PluginProcessor.h"
#include "engine/dsp/simd/KernelSet.h"
#include "support/TestEnvironment.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Measures what one stereo frame costs in processBlock and in two reference equalisers, then
// prints the ratios between them. Every case builds its processor outside the timed loop, fills
// one source buffer and processes a fresh copy of it on each pass. The cost leaves a case as the
// counter ns_per_frame, FastestRunReporter keeps the smallest value under the run's name, and
// printSummary finds it again by rebuilding that name as text. The registered names, the argument
// names and the strings in the summary therefore have to change together.
constexpr double bandCentres[10] = { 31.25, 62.5, 125.0, 250.0, 500.0, 1000.0, 2000.0, 4000.0, 8000.0, 16000.0 };
constexpr float bandGains[10] = { 3.0f, -2.0f, 4.0f, -5.0f, 2.5f, 6.0f, -3.5f, 5.0f, -4.0f, 2.0f };

constexpr int rates[] = { 48000, 96000 };
constexpr int blocks[] = { 16, 32, 64, 128, 256, 512, 2048 };

// Targets, as ratios to fil4 in the same run (the chain through the bundle).
double fil4Target (int block)
{
    return block >= 256 ? 1.0 : (block >= 64 ? 1.1 : (block >= 32 ? 1.25 : 0.0));
}
constexpr double fil4Stretch = 1.0;        // from block 32 up
constexpr double baselineFil4Target = 1.6; // the SSE2 kernels, block 512
constexpr double fixedBusyTargetUs = 0.4;  // fitted fixed cost per block
constexpr double fixedSilenceTargetUs = 0.15;
constexpr double silenceTarget = 0.15; // silence / noise at the defaults, block 64

bool baselineKernelsOnly = false;

void setParameter (juce::AudioProcessor& p, const juce::String& id, float value)
{
    if (auto* proc = dynamic_cast<PluginProcessor*> (&p))
        if (auto* param = proc->getValueTreeState().getParameter (id))
            param->setValueNotifyingHost (param->convertTo0to1 (value));
}

// Every stage doing work: all bands at non-zero gain, drive and every saturator on.
void makeBusy (juce::AudioProcessor& p)
{
    for (int i = 0; i < numBands; ++i)
        setParameter (p, eqGainIds[i], bandGains[i]);
    setParameter (p, cv_t596_drive_sldr, 60.0f);
    for (int j = 0; j < numDriveBands; ++j)
    {
        setParameter (p, driveBandIds[j], 50.0f);
        setParameter (p, driveBandActiveIds[j], 1.0f);
    }
    setParameter (p, cv_t596_voi_sldr, 2.0f);
    setParameter (p, cv_t596_voisat_sldr, 50.0f);
    setParameter (p, cv_t596_eqsat_sldr, 50.0f);
}

template <typename Sample>
void fillNoise (juce::AudioBuffer<Sample>& b)
{
    // The fixed seed gives every case with the same block size the same noise, in float and in
    // double alike. Samples stay within -0.5..0.5: a draw of 0.75 becomes 0.5 * (1.5 - 1) = 0.25.
    juce::Random random (1234);
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int n = 0; n < b.getNumSamples(); ++n)
            b.setSample (ch, n, (Sample) (0.5f * (random.nextFloat() * 2.0f - 1.0f)));
}

void setFramesPerSecond (benchmark::State& state, int blockSize)
{
    state.SetItemsProcessed ((int64_t) state.iterations() * blockSize);
    // kIsRate divides the value by the elapsed seconds and kInvert takes the reciprocal, which
    // leaves nanoseconds per frame. For example, 1000 iterations of 512 frames in 0.0512 s give
    // 0.000512 / 0.0512 = 0.01, inverted to 100 ns. A frame is one sample on both channels, so the
    // channel count does not enter.
    state.counters["ns_per_frame"] = benchmark::Counter ((double) state.iterations() * blockSize * 1.0e-9,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Times processor.processBlock on a copy of source per iteration, after one second
// of the same blocks (past the fade-in of the filters after prepare, as in a
// running session).
template <typename Sample>
void timeBlocks (benchmark::State& state, juce::AudioProcessor& processor, const juce::AudioBuffer<Sample>& source,
                 double rate)
{
    const int blockSize = source.getNumSamples();
    juce::AudioBuffer<Sample> block (2, blockSize);
    juce::MidiBuffer midi;

    for (int i = 0; i < (int) (rate / blockSize); ++i)
    {
        block.makeCopyOf (source, true);
        processor.processBlock (block, midi);
    }

    for (auto _ : state)
    {
        block.makeCopyOf (source, true);
        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        benchmark::ClobberMemory();
    }
    setFramesPerSecond (state, blockSize);
}

enum class Settings
{
    busy,
    defaults
};
enum class Input
{
    noise,
    silence
};
enum class Host
{
    processor, // PluginProcessor called directly
    bundle     // the built VST3 bundle through JUCE's VST3 hosting
};

// The plug-in with the settings, prepared, through its processor or the bundle.
std::unique_ptr<juce::AudioProcessor> makeChain (Settings settings, Host host, double rate, int blockSize,
                                                 bool doublePrecision, juce::String& error)
{
    auto p = std::make_unique<PluginProcessor>();
    if (settings == Settings::busy)
        makeBusy (*p);
    if (host == Host::bundle)
        return vst3bundle::makeInstance (*p, rate, blockSize, doublePrecision, error);

    p->setProcessingPrecision (doublePrecision ? juce::AudioProcessor::doublePrecision
                                               : juce::AudioProcessor::singlePrecision);
    p->prepareToPlay (rate, blockSize);
    return p;
}

template <typename Sample, Settings settings, Input input, Host host>
void chain (benchmark::State& state)
{
    const double rate = (double) state.range (0);
    const int blockSize = (int) state.range (1);

    // The bundle is a module of its own that picks its kernels itself.
    if (host == Host::bundle && baselineKernelsOnly)
    {
        state.SkipWithError ("--baseline-kernels: the bundle chooses its own kernels");
        return;
    }

    juce::String error;
    auto p = makeChain (settings, host, rate, blockSize, std::is_same<Sample, double>::value, error);
    if (p == nullptr)
    {
        state.SkipWithError (error.toRawUTF8());
        return;
    }

    juce::AudioBuffer<Sample> source (2, blockSize);
    source.clear();
    if (input == Input::noise)
        fillNoise (source);

    timeBlocks (state, *p, source, rate);
    p->releaseResources();
}

void bareTenBandEq (benchmark::State& state)
{
    const double rate = (double) state.range (0);
    const int blockSize = (int) state.range (1);

    // Each channel needs its own ten filters, because a filter carries its history from one sample
    // to the next.
    juce::dsp::IIR::Filter<double> filters[2][10];
    for (int ch = 0; ch < 2; ++ch)
        for (int b = 0; b < 10; ++b)
        {
            // makePeakFilter takes a linear gain factor, hence the conversion from decibels: +6 dB
            // becomes about 2.0.
            filters[ch][b].coefficients = juce::dsp::IIR::Coefficients<double>::makePeakFilter (
                rate, bandCentres[b], 0.7, juce::Decibels::decibelsToGain ((double) bandGains[b]));
            filters[ch][b].reset();
        }

    juce::AudioBuffer<double> source (2, blockSize), block (2, blockSize);
    fillNoise (source);
    // Applies until the function returns and keeps denormal values in the filter states from
    // slowing this reference down.
    juce::ScopedNoDenormals noDenormals;

    for (auto _ : state)
    {
        block.makeCopyOf (source, true);
        for (int ch = 0; ch < 2; ++ch)
        {
            double* data = block.getWritePointer (ch);
            // Each band runs over the whole block before the next one starts, in place, so the
            // output of one filter is the input of the next.
            for (auto& f : filters[ch])
                for (int n = 0; n < blockSize; ++n)
                    data[n] = f.processSample (data[n]);
        }
        benchmark::DoNotOptimize (block.getReadPointer (0));
        benchmark::ClobberMemory();
    }
    setFramesPerSecond (state, blockSize);
}

void fil4Stereo (benchmark::State& state)
{
    const double rate = (double) state.range (0);
    const int blockSize = (int) state.range (1);

    juce::String error;
    auto instance = fil4::makeBusyInstance (rate, blockSize, error);
    if (instance == nullptr)
    {
        // Returning before the timing loop is required after SkipWithError. The run is marked as
        // failed, the reporter ignores it, and the summary shows a dash for fil4.
        state.SkipWithError (error.toRawUTF8());
        return;
    }

    juce::AudioBuffer<float> source (2, blockSize);
    fillNoise (source);
    // The hosted plug-in is timed in float only, and both the double and the float row of the
    // chain are divided by this one figure.
    timeBlocks (state, *instance, source, rate);
    instance->releaseResources();
}

void configurations (benchmark::internal::Benchmark* b)
{
    for (int rate : rates)
        for (int block : blocks)
            b->Args ({ rate, block });
    b->ArgNames ({ "rate", "block" });
}

void configurations48k (benchmark::internal::Benchmark* b)
{
    for (int block : blocks)
        b->Args ({ 48000, block });
    b->ArgNames ({ "rate", "block" });
}

using S = Settings;
using I = Input;
using H = Host;

BENCHMARK (fil4Stereo)->Apply (configurations);
BENCHMARK (bareTenBandEq)->Apply (configurations);
BENCHMARK_TEMPLATE (chain, double, S::busy, I::noise, H::bundle)->Name ("bundle<double>")->Apply (configurations);
BENCHMARK_TEMPLATE (chain, float, S::busy, I::noise, H::bundle)->Name ("bundle<float>")->Apply (configurations);
BENCHMARK_TEMPLATE (chain, double, S::busy, I::noise, H::processor)->Name ("processor<double>")->Apply (configurations);
BENCHMARK_TEMPLATE (chain, float, S::busy, I::noise, H::processor)->Name ("processor<float>")->Apply (configurations);
BENCHMARK_TEMPLATE (chain, double, S::busy, I::silence, H::bundle)
    ->Name ("bundleBusySilence<double>")
    ->Apply (configurations48k);
BENCHMARK_TEMPLATE (chain, double, S::defaults, I::noise, H::bundle)
    ->Name ("bundleDefaultsNoise<double>")
    ->Apply (configurations48k);
BENCHMARK_TEMPLATE (chain, double, S::defaults, I::silence, H::bundle)
    ->Name ("bundleDefaultsSilence<double>")
    ->Apply (configurations48k);
BENCHMARK_TEMPLATE (chain, double, S::defaults, I::noise, H::processor)
    ->Name ("processorDefaultsNoise<double>")
    ->Apply (configurations48k);
BENCHMARK_TEMPLATE (chain, double, S::defaults, I::silence, H::processor)
    ->Name ("processorDefaultsSilence<double>")
    ->Apply (configurations48k);

// Keeps the console output and remembers, by run name, the fastest ns per frame
// over the repetitions for the summary.
class FastestRunReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> nsPerFrame;

    // The library passes in the finished runs, with the counter already converted to nanoseconds.
    // Aggregates such as mean and median are left out, so a run that reports aggregates only
    // leaves the summary without figures. The base class is still called with every run, because
    // it writes the console table.
    void ReportRuns (const std::vector<Run>& runs) override
    {
        for (const auto& run : runs)
        {
            const auto it = run.counters.find ("ns_per_frame");
            if (it == run.counters.end() || run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const auto name = run.run_name.str();
            const auto known = nsPerFrame.find (name);
            if (known == nsPerFrame.end() || it->second.value < known->second)
                nsPerFrame[name] = it->second.value;
        }
        ConsoleReporter::ReportRuns (runs);
    }

    const double* find (const std::string& name, int rate, int block) const
    {
        const auto it = nsPerFrame.find (name + "/rate:" + std::to_string (rate) + "/block:" + std::to_string (block));
        return it != nsPerFrame.end() ? &it->second : nullptr;
    }
};

// ns per block = fixed + perFrame x block, fitted as ns per frame = perFrame +
// fixed / block by least squares over the block sizes measured (so every block
// size weighs by its relative error, not the long blocks by their length).
struct Fit
{
    bool valid = false;
    double fixedNs = 0.0, perFrameNs = 0.0;
};

Fit fitFixedCost (const FastestRunReporter& reporter, const std::string& name, int rate)
{
    double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
    int count = 0;
    for (int block : blocks)
        if (const auto* v = reporter.find (name, rate, block))
        {
            const double x = 1.0 / block;
            sx += x;
            sy += *v;
            sxx += x * x;
            sxy += x * *v;
            ++count;
        }
    Fit fit;
    const double d = count * sxx - sx * sx;
    if (count < 3 || d == 0.0)
        return fit;
    fit.fixedNs = (count * sxy - sx * sy) / d;
    fit.perFrameNs = (sy - fit.fixedNs * sx) / count;
    fit.valid = true;
    return fit;
}

const char* verdict (bool met)
{
    return met ? "yes" : "NO";
}

void printSummary (const FastestRunReporter& reporter)
{
    auto ns = [] (const double* v) { return v != nullptr ? juce::String (*v, 2) : juce::String ("-"); };
    auto ratio = [] (const double* a, const double* b)
    { return a != nullptr && b != nullptr ? juce::String (*a / *b, 2) : juce::String ("-"); };

    std::printf ("\nns per stereo frame (fastest repetition), every stage active; the chain through the VST3 "
                 "bundle and through its processor, against fil4 (LV2) and a bare ten-band EQ:\n");
    std::printf ("  %6s %6s %-7s %9s %9s %9s %9s %9s %9s %8s %11s\n", "rate", "block", "type", "bundle", "processor",
                 "fil4", "bare EQ", "bundle/f", "proc/f", "target", "meets");
    for (int rate : rates)
        for (int block : blocks)
        {
            const auto* fil4 = reporter.find ("fil4Stereo", rate, block);
            const auto* bare = reporter.find ("bareTenBandEq", rate, block);
            for (const char* type : { "double", "float" })
            {
                const auto* bundle = reporter.find (std::string ("bundle<") + type + ">", rate, block);
                const auto* direct = reporter.find (std::string ("processor<") + type + ">", rate, block);
                if (bundle == nullptr && direct == nullptr)
                    continue;
                double target = baselineKernelsOnly ? (block == 512 ? baselineFil4Target : 0.0) : fil4Target (block);
                juce::String meets = "-";
                // With the SSE2 kernels forced only the processor in this program runs them.
                const auto* judged = baselineKernelsOnly ? direct : bundle;
                if (target > 0.0 && judged != nullptr && fil4 != nullptr)
                {
                    meets = verdict (*judged / *fil4 <= target);
                    if (! baselineKernelsOnly && block >= 32)
                        meets << (*judged / *fil4 <= fil4Stretch ? " (stretch)" : "");
                }
                std::printf ("  %6d %6d %-7s %9s %9s %9s %9s %9s %9s %8s %11s\n", rate, block, type,
                             ns (bundle).toRawUTF8(), ns (direct).toRawUTF8(), ns (fil4).toRawUTF8(),
                             ns (bare).toRawUTF8(), ratio (bundle, fil4).toRawUTF8(), ratio (direct, fil4).toRawUTF8(),
                             target > 0.0 ? juce::String::formatted ("<= %.2f", target).toRawUTF8() : "",
                             meets.toRawUTF8());
            }
        }

    std::printf ("\nFitted cost, ns per block = fixed + per-frame x block over blocks 16 to 2048:\n");
    std::printf ("  %-34s %6s %12s %14s %10s %6s\n", "case", "rate", "fixed us", "per-frame ns", "target", "meets");
    struct Row
    {
        const char* name;
        double targetUs;
    };
    const Row rows[] = { { "bundle<double>", fixedBusyTargetUs },
                         { "bundle<float>", fixedBusyTargetUs },
                         { "processor<double>", 0.0 },
                         { "processor<float>", 0.0 },
                         { "bundleBusySilence<double>", fixedSilenceTargetUs },
                         { "bundleDefaultsNoise<double>", 0.0 },
                         { "bundleDefaultsSilence<double>", fixedSilenceTargetUs },
                         { "processorDefaultsNoise<double>", 0.0 },
                         { "processorDefaultsSilence<double>", 0.0 },
                         { "fil4Stereo", 0.0 },
                         { "bareTenBandEq", 0.0 } };
    for (const auto& row : rows)
        for (int rate : rates)
        {
            const auto fit = fitFixedCost (reporter, row.name, rate);
            if (! fit.valid)
                continue;
            const double us = fit.fixedNs * 1.0e-3;
            std::printf ("  %-34s %6d %12.3f %14.2f %10s %6s\n", row.name, rate, us, fit.perFrameNs,
                         row.targetUs > 0.0 ? juce::String::formatted ("<= %.2f", row.targetUs).toRawUTF8() : "",
                         row.targetUs > 0.0 ? verdict (us <= row.targetUs) : "");
        }

    std::printf ("\nSilence at the defaults against noise at the defaults (48000 Hz, double):\n");
    for (const char* host : { "bundle", "processor" })
        for (int block : blocks)
        {
            const auto* noise = reporter.find (std::string (host) + "DefaultsNoise<double>", 48000, block);
            const auto* silence = reporter.find (std::string (host) + "DefaultsSilence<double>", 48000, block);
            if (noise != nullptr && silence != nullptr)
                std::printf ("  %-9s block %4d: noise %8.2f ns, silence %8.2f ns, ratio %5.3f%s\n", host, block, *noise,
                             *silence, *silence / *noise,
                             block == 64 ? juce::String::formatted ("  (target <= %.2f: %s)", silenceTarget,
                                                                    verdict (*silence / *noise <= silenceTarget))
                                               .toRawUTF8()
                                         : "");
        }
}

void runBlocks (juce::AudioProcessor& p, const juce::AudioBuffer<double>& source, juce::AudioBuffer<double>& block,
                int count)
{
    juce::MidiBuffer midi;
    for (int i = 0; i < count; ++i)
    {
        block.makeCopyOf (source, true);
        p.processBlock (block, midi);
    }
}

// The blocks an instruction counter should see (callgrind:
// --toggle-collect='*profiledBlocks*').
[[gnu::noinline]] void profiledBlocks (juce::AudioProcessor& p, const juce::AudioBuffer<double>& source,
                                       juce::AudioBuffer<double>& block, int count)
{
    runBlocks (p, source, block, count);
}

// --profile: a fixed amount of audio, untimed, for an instruction counter.
int profile (const std::string& what, int blockSize, double seconds, bool bundle)
{
    const double rate = 48000.0;
    juce::String error;
    auto p = makeChain (what == "busy" ? Settings::busy : Settings::defaults, bundle ? Host::bundle : Host::processor,
                        rate, blockSize, true, error);
    if (p == nullptr)
    {
        std::printf ("%s\n", error.toRawUTF8());
        return 1;
    }
    juce::AudioBuffer<double> source (2, blockSize), block (2, blockSize);
    source.clear();
    if (what != "silence")
        fillNoise (source);
    // One second first, as the timed runs do; then the blocks to count.
    runBlocks (*p, source, block, (int) (rate / blockSize));
    const int count = (int) (seconds * rate / blockSize);
    profiledBlocks (*p, source, block, count);
    std::printf ("%d blocks of %d (%s%s)\n", count, blockSize, what.c_str(), bundle ? ", bundle" : "");
    p->releaseResources();
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    // The plug-in writes its settings entries: into a fresh home, not the user's.
    tarvolo::test::ScopedFreshHome home { "benchmark" };

    std::vector<char*> args (argv, argv + argc);
    for (size_t i = 1; i < args.size(); ++i)
        if (std::string (args[i]) == "--baseline-kernels")
        {
            // Time the SSE2 kernels even where AVX2 is there.
            kernels::restrictKernelPath (kernels::KernelPath::baseline);
            baselineKernelsOnly = true;
            args.erase (args.begin() + (long) i);
            break;
        }
    if (args.size() >= 5 && std::string (args[1]) == "--profile")
        return profile (args[2], std::atoi (args[3]), std::atof (args[4]),
                        args.size() >= 6 && std::string (args[5]) == "bundle");

    argc = (int) args.size();
    benchmark::Initialize (&argc, args.data());
    std::printf ("Kernels: %s\n", kernels::kernelsFor (kernels::bestKernelPath()).name);
    std::printf ("Bundle: %s\n", vst3bundle::bundlePath().toRawUTF8());

    {
        juce::String error;
        if (auto instance = fil4::makeBusyInstance (48000.0, 512, error))
            std::printf ("Reference: %s\n", fil4::describe (*instance).toRawUTF8());
        else
            std::printf ("Reference fil4 not available: %s\n", error.toRawUTF8());
    }

    FastestRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    printSummary (reporter);

    benchmark::Shutdown();
    return 0;
}
