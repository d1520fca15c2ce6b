// The whole processor's processBlock against two references, in one run and on
// the same buffers:
//   - a bare ten-band EQ: ten juce::dsp::IIR::Filter<double> peak filters per channel;
//   - x42 fil4 stereo (LV2, through JUCE's LV2 hosting), four parametric sections
//     at +6/-6/+6/-6 dB and both shelves at +6/-6 dB.
// Absolute times drift from machine to machine and with load, so what matters is
// the ratios that the end of the run prints, each from the fastest repetition of
// every case (run with --benchmark_repetitions and pin to one core with taskset).
// Targets: the chain (every stage active) at most 1.6x fil4 at 48 kHz, block 512,
// double and float; silence at the defaults at most a quarter of noise.

#include "Fil4Reference.h"
#include "engine/PluginProcessor.h"
#include "engine/dsp/simd/KernelSet.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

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

// The three targets are only printed beside the results. No code compares them with a ratio, so a
// missed target does not change the exit status.
constexpr double fil4Target = 1.6;
constexpr double fil4Stretch = 1.2;
constexpr double silenceTarget = 0.25;

void setParameter (PluginProcessor& p, const juce::String& id, float value)
{
    // The value comes in the parameter's own range and is normalised to 0..1, the form
    // setValueNotifyingHost takes. An id that the tree does not know is skipped silently, which
    // would leave that parameter at its default and the case measuring less work than intended.
    if (auto* param = p.getValueTreeState().getParameter (id))
        param->setValueNotifyingHost (param->convertTo0to1 (value));
}

// Every stage doing work: all bands at non-zero gain, drive and every saturator on.
void makeBusy (PluginProcessor& p)
{
    // bandGains has ten entries and is indexed up to numBands, so numBands must not exceed ten.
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
template <typename Processor, typename Sample>
void timeBlocks (benchmark::State& state, Processor& processor, const juce::AudioBuffer<Sample>& source, double rate)
{
    const int blockSize = source.getNumSamples();
    juce::AudioBuffer<Sample> block (2, blockSize);
    juce::MidiBuffer midi;

    // The count is truncated to whole blocks: 48000 / 512 = 93.75 runs 93 blocks, slightly less
    // than a second.
    for (int i = 0; i < (int) (rate / blockSize); ++i)
    {
        // processBlock overwrites its buffer, so without a new copy each pass would process the
        // output of the one before. The sizes match, and true asks JUCE to keep the existing
        // allocation.
        block.makeCopyOf (source, true);
        processor.processBlock (block, midi);
    }

    for (auto _ : state)
    {
        // The copy is inside the timed region. The bare EQ's loop makes the same kind of copy, so
        // both sides of a ratio carry it.
        block.makeCopyOf (source, true);
        processor.processBlock (block, midi);
        // Together these two calls make the compiler treat the output as read, so the stores into
        // the block cannot be optimised away.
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

// Settings and input are template arguments, so each combination is a function of its own that can
// be registered under its own name. Only the rate and the block size arrive at run time through
// state.
template <typename Sample, Settings settings, Input input>
void chain (benchmark::State& state)
{
    const double rate = (double) state.range (0);
    const int blockSize = (int) state.range (1);

    auto p = std::make_unique<PluginProcessor>();
    p->prepareToPlay (rate, blockSize);
    if (settings == Settings::busy)
        makeBusy (*p);
    if (std::is_same<Sample, float>::value)
        p->setProcessingPrecision (juce::AudioProcessor::singlePrecision);

    juce::AudioBuffer<Sample> source (2, blockSize);
    // A new AudioBuffer holds undefined samples. Clearing it provides the silent input, and the
    // noise cases then overwrite it.
    source.clear();
    if (input == Input::noise)
        fillNoise (source);

    timeBlocks (state, *p, source, rate);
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
    for (int rate : { 48000, 96000 })
        for (int block : { 64, 512 })
            b->Args ({ rate, block });
    // These names become part of the run name, as in fullChain<double>/rate:48000/block:512, which
    // printSummary looks up.
    b->ArgNames ({ "rate", "block" });
}

void silenceConfigurations (benchmark::internal::Benchmark* b)
{
    for (int block : { 64, 512 })
        b->Args ({ 48000, block });
    b->ArgNames ({ "rate", "block" });
}

BENCHMARK (bareTenBandEq)->Apply (configurations);
BENCHMARK (fil4Stereo)->Apply (configurations);
BENCHMARK_TEMPLATE (chain, double, Settings::busy, Input::noise)->Name ("fullChain<double>")->Apply (configurations);
BENCHMARK_TEMPLATE (chain, float, Settings::busy, Input::noise)->Name ("fullChain<float>")->Apply (configurations);
BENCHMARK_TEMPLATE (chain, double, Settings::defaults, Input::noise)
    ->Name ("defaultsNoise<double>")
    ->Apply (silenceConfigurations);
BENCHMARK_TEMPLATE (chain, double, Settings::defaults, Input::silence)
    ->Name ("defaultsSilence<double>")
    ->Apply (silenceConfigurations);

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

    // Gives nullptr for a name that was never recorded, for instance when a filter left the case
    // out. The pointer leads into the map and stays valid while the entry exists.
    const double* find (const std::string& name) const
    {
        const auto it = nsPerFrame.find (name);
        return it != nsPerFrame.end() ? &it->second : nullptr;
    }
};

void printSummary (const FastestRunReporter& reporter)
{
    std::printf ("\nns per stereo frame (fastest repetition), every stage active; ratios of the chain to each "
                 "reference:\n");
    std::printf ("  %6s %6s %-7s %9s %9s %9s %8s %8s\n", "rate", "block", "type", "chain", "bare EQ", "fil4", "x bare",
                 "x fil4");
    for (const char* rate : { "48000", "96000" })
        for (const char* block : { "64", "512" })
        {
            const std::string args = std::string ("/rate:") + rate + "/block:" + block;
            const auto* bare = reporter.find ("bareTenBandEq" + args);
            const auto* fil4 = reporter.find ("fil4Stereo" + args);
            for (const char* type : { "double", "float" })
            {
                const auto* full = reporter.find (std::string ("fullChain<") + type + ">" + args);
                // Without a figure for the chain there is nothing to divide, so the row is
                // dropped. A missing reference only puts a dash in its columns.
                if (full == nullptr)
                    continue;
                const bool targetRow = std::string (rate) == "48000" && std::string (block) == "512";
                auto ns = [] (const double* v) { return v != nullptr ? juce::String (*v, 2) : juce::String ("-"); };
                auto ratio = [full] (const double* v)
                { return v != nullptr ? juce::String (*full / *v, 2) : juce::String ("-"); };
                // The strings behind these toRawUTF8 pointers are temporaries that live until
                // printf returns, so the calls must stay inside this one expression. A chain at 30
                // ns against fil4 at 20 ns prints 1.50.
                std::printf ("  %6s %6s %-7s %9.2f %9s %9s %8s %8s%s\n", rate, block, type, *full,
                             ns (bare).toRawUTF8(), ns (fil4).toRawUTF8(), ratio (bare).toRawUTF8(),
                             ratio (fil4).toRawUTF8(),
                             targetRow ? juce::String::formatted ("  (target x fil4 <= %.1f, stretch %.1f)", fil4Target,
                                                                  fil4Stretch)
                                             .toRawUTF8()
                                       : "");
            }
        }

    std::printf ("\nSilence at the defaults against noise at the defaults (48000 Hz, double):\n");
    for (const char* block : { "64", "512" })
    {
        const std::string args = std::string ("/rate:48000/block:") + block;
        const auto* noise = reporter.find ("defaultsNoise<double>" + args);
        const auto* silence = reporter.find ("defaultsSilence<double>" + args);
        if (noise != nullptr && silence != nullptr)
            std::printf ("  block %4s: noise %8.2f ns, silence %8.2f ns, ratio %5.3f  (target <= %.2f)\n", block,
                         *noise, *silence, *silence / *noise, silenceTarget);
    }
}
} // namespace

int main (int argc, char** argv)
{
    // Has to outlive every processor and plug-in instance below. The variable shares its name with
    // the namespace, but juce:: still resolves, since lookup before :: ignores variables.
    juce::ScopedJuceInitialiser_GUI juce;

    // --baseline-kernels: time the SSE2 kernels even where AVX2 is there.
    for (int i = 1; i < argc; ++i)
        if (std::string (argv[i]) == "--baseline-kernels")
        {
            // Comes before the kernel name is printed and before any benchmark runs, so all of
            // them see the restriction. The loop then closes the gap in argv: with three arguments
            // and the flag at index 1, argv[2] moves to index 1 and argc becomes 2.
            kernels::restrictKernelPath (kernels::KernelPath::baseline);
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    benchmark::Initialize (&argc, argv);
    std::printf ("Kernels: %s\n", kernels::kernelsFor (kernels::bestKernelPath()).name);

    {
        // The block destroys this instance before the benchmarks start. A missing plug-in is only
        // reported here, and the other cases still run.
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
