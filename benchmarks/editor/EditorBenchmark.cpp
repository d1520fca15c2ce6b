// What an open editor costs: the real editor in a real window (run it under a
// virtual X server), with audio running through the processor on its own thread
// as a host would drive it.
//
// For each row the program opens the editor in the row's state, lets it settle,
// then takes the process's CPU time (getrusage, user + system) over the
// measuring time and subtracts the same run with no editor open (audio alone,
// with the same signal and the same automation), so the figure is the editor's
// share, in % of one core. The machine is shared and noisy: every row is run
// several times, interleaved, and the table shows the minimum and the median.
// A last row opens and closes the editor repeatedly and reports the time from
// asking for the editor to its first paint.
//
//     xvfb-run -a -s "-screen 0 2560x1440x24" build/tests/tarvolo_editor_benchmark
//
// Options: --runs N (default 3), --seconds S (measuring time, default 10),
// --settle S (default 2), --opens N (default 20), --only ROW (1-based row number,
// may be repeated).

#include "editor/PluginEditor.h"
#include "engine/PluginProcessor.h"
#include "shared/Identifiers.h"
#include "support/TestEnvironment.h"
#include "support/X11Atoms.h"

#include <juce_events/juce_events.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

enum class Signal
{
    silence,
    pinkNoise
};

struct Row
{
    const char* name;
    int width, height;
    int page;      // 0 EQ, 1 Drive
    int graphType; // 0 spectrum, 1 response
    Signal signal;
    bool automateBand;
    double targetPercent;
};

const Row rows[] {
    { "931 x 489, Drive page, silence", 931, 489, 1, 0, Signal::silence, false, 3.0 },
    { "931 x 489, EQ page, spectrum view, silence", 931, 489, 0, 0, Signal::silence, false, 3.0 },
    { "931 x 489, EQ page, spectrum view, pink noise playing", 931, 489, 0, 0, Signal::pinkNoise, false, 8.0 },
    { "931 x 489, EQ page, response view, a band being automated", 931, 489, 0, 1, Signal::pinkNoise, true, 8.0 },
    { "1862 x 978, EQ page, spectrum view, pink noise playing", 1862, 978, 0, 0, Signal::pinkNoise, false, 15.0 },
};

double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    auto seconds = [] (const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec * 1.0e-6; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
}

} // namespace

// The message loop's own step, as JUCE's runDispatchLoop takes it: it blocks
// until the next event. (runDispatchLoopUntil polls every millisecond instead,
// which a host's loop does not.)
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
// Runs the message loop for the given time, blocking between events like a
// host's loop; a timer makes sure the loop wakes at the end.
void pump (double milliseconds)
{
    struct Wake : juce::Timer
    {
        void timerCallback() override { stopTimer(); }
    } wake;
    wake.startTimer (juce::jmax (1, (int) milliseconds));
    const double end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
}

// Runs processBlock in real time (one block every 256 / 48000 s), like a host's
// audio thread, feeding silence or pink noise at about -12 dBFS. Optionally it
// also automates the 1 kHz band's gain, as a host playing back an automation lane
// does, from its own thread.
class Host
{
public:
    Host (PluginProcessor& p, Signal s, bool automate)
        : processor (p),
          signal (s)
    {
        audio = std::thread ([this] { runAudio(); });
        if (automate)
            automation = std::thread ([this] { runAutomation(); });
    }

    ~Host()
    {
        running = false;
        if (audio.joinable())
            audio.join();
        if (automation.joinable())
            automation.join();
    }

private:
    void runAudio()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (17);
        double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
        const auto period = std::chrono::duration<double> ((double) blockSize / sampleRate);
        auto next = std::chrono::steady_clock::now();
        while (running.load())
        {
            for (int n = 0; n < blockSize; ++n)
            {
                float s = 0.0f;
                if (signal == Signal::pinkNoise)
                {
                    // Paul Kellet's pink filter over white noise.
                    const double white = random.nextDouble() * 2.0 - 1.0;
                    b0 = 0.99886 * b0 + white * 0.0555179;
                    b1 = 0.99332 * b1 + white * 0.0750759;
                    b2 = 0.96900 * b2 + white * 0.1538520;
                    b3 = 0.86650 * b3 + white * 0.3104856;
                    b4 = 0.55000 * b4 + white * 0.5329522;
                    b5 = -0.7616 * b5 - white * 0.0168980;
                    s = (float) ((b0 + b1 + b2 + b3 + b4 + b5 + b6 + white * 0.5362) * 0.05);
                    b6 = white * 0.115926;
                }
                buffer.setSample (0, n, s);
                buffer.setSample (1, n, s);
            }
            processor.processBlock (buffer, midi);
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (period);
            std::this_thread::sleep_until (next);
        }
    }

    void runAutomation()
    {
        auto* gain = processor.getValueTreeState().getParameter (eqGainIds[5]);
        const auto start = std::chrono::steady_clock::now();
        while (running.load() && gain != nullptr)
        {
            const double t = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
            const float db = (float) (10.0 * std::sin (juce::MathConstants<double>::twoPi * 0.25 * t));
            gain->setValueNotifyingHost (gain->convertTo0to1 (db));
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    }

    PluginProcessor& processor;
    const Signal signal;
    std::atomic<bool> running { true };
    std::thread audio, automation;
};

// Records when a component's first paint is done (installed as the component's
// cached image, it paints the component exactly as usual). On the editor's main
// panel, which covers the window and is painted last but for the small menu
// button, that is when the first picture of the editor is complete.
class FirstPaintProbe : public juce::CachedComponentImage
{
public:
    explicit FirstPaintProbe (juce::Component& c)
        : owner (c)
    {
    }
    void paint (juce::Graphics& g) override
    {
        owner.paintEntireComponent (g, false);
        if (firstPaintMs < 0.0)
            firstPaintMs = juce::Time::getMillisecondCounterHiRes();
    }
    bool invalidateAll() override { return true; }
    bool invalidate (const juce::Rectangle<int>&) override { return true; }
    void releaseResources() override {}

    double firstPaintMs = -1.0;

private:
    juce::Component& owner;
};

std::unique_ptr<PluginProcessor> makeProcessor (const Row& row)
{
    auto p = std::make_unique<PluginProcessor>();
    p->prepareToPlay (sampleRate, blockSize);
    p->setSettingValue (row.page + 1, cv_t596_graphradio_sldr, settingsType);
    p->setSettingValue (row.graphType + 1, cv_t596_graphType_sldr, settingsType);
    p->setSettingValue (row.width, cv_t596_width, settingsType);
    p->setSettingValue (row.height, cv_t596_height, settingsType);
    return p;
}

juce::AudioProcessorEditor* openEditor (PluginProcessor& p)
{
    auto* editor = p.createEditorIfNeeded();
    if (editor == nullptr)
        return nullptr;
    editor->setTopLeftPosition (20, 20);
    editor->addToDesktop (0);
    editor->setVisible (true);
    return editor;
}

void closeEditor (PluginProcessor& p, juce::AudioProcessorEditor* editor)
{
    p.editorBeingDeleted (editor);
    delete editor;
}

// CPU time in % of one core over the measuring time, with or without the editor.
double measure (const Row& row, bool withEditor, double settleSeconds, double seconds)
{
    auto processor = makeProcessor (row);
    Host host (*processor, row.signal, row.automateBand);
    juce::AudioProcessorEditor* editor = withEditor ? openEditor (*processor) : nullptr;
    if (withEditor && editor == nullptr)
        return -1.0;
    if (editor != nullptr && (editor->getWidth() != row.width || editor->getHeight() != row.height))
        std::fprintf (stderr, "warning: editor opened at %d x %d\n", editor->getWidth(), editor->getHeight());

    pump (settleSeconds * 1000.0);
    const double cpu0 = processCpuSeconds();
    const double wall0 = juce::Time::getMillisecondCounterHiRes();
    pump (seconds * 1000.0);
    const double cpu = processCpuSeconds() - cpu0;
    const double wall = (juce::Time::getMillisecondCounterHiRes() - wall0) / 1000.0;

    if (editor != nullptr)
        closeEditor (*processor, editor);
    pump (50);
    return 100.0 * cpu / wall;
}

double median (std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort (v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

struct OpenTimes
{
    std::vector<double> ms;
};

OpenTimes measureOpening (int opens)
{
    OpenTimes result;
    auto processor = makeProcessor (rows[1]);
    Host host (*processor, Signal::silence, false);
    pump (200);
    for (int i = 0; i < opens; ++i)
    {
        const double start = juce::Time::getMillisecondCounterHiRes();
        auto* editor = processor->createEditorIfNeeded();
        if (editor == nullptr)
            break;
        auto* panel = editor->getNumChildComponents() > 0 ? editor->getChildComponent (0) : editor;
        auto* probe = new FirstPaintProbe (*panel);
        panel->setCachedComponentImage (probe);
        editor->setTopLeftPosition (20, 20);
        editor->addToDesktop (0);
        editor->setVisible (true);
        const double limit = start + 5000.0;
        while (probe->firstPaintMs < 0.0 && juce::Time::getMillisecondCounterHiRes() < limit)
            pump (1);
        result.ms.push_back (probe->firstPaintMs < 0.0 ? 5000.0 : probe->firstPaintMs - start);
        pump (300);
        closeEditor (*processor, editor);
        pump (200);
    }
    return result;
}
} // namespace

int main (int argc, char** argv)
{
    int runs = 3, opens = 20;
    double seconds = 10.0, settle = 2.0;
    std::vector<int> only;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        auto next = [&] { return i + 1 < argc ? std::string (argv[++i]) : std::string(); };
        if (a == "--runs")
            runs = std::max (1, std::atoi (next().c_str()));
        else if (a == "--seconds")
            seconds = std::max (0.5, std::atof (next().c_str()));
        else if (a == "--settle")
            settle = std::max (0.0, std::atof (next().c_str()));
        else if (a == "--opens")
            opens = std::max (0, std::atoi (next().c_str()));
        else if (a == "--only")
            only.push_back (std::atoi (next().c_str()));
        else
        {
            std::fprintf (stderr,
                          "usage: %s [--runs N] [--seconds S] [--settle S] [--opens N] [--only ROW]...\n"
                          "rows 1-%d measure CPU, row %d opens and closes the editor\n",
                          argv[0], (int) std::size (rows), (int) std::size (rows) + 1);
            return 2;
        }
    }
    auto wanted = [&only] (int rowNumber)
    { return only.empty() || std::find (only.begin(), only.end(), rowNumber) != only.end(); };

    const auto home = tarvolo::test::makeFreshHome ("editor-benchmark");
    tarvolo::test::internWindowManagerAtoms();
    juce::ScopedJuceInitialiser_GUI juce;
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        std::fprintf (stderr, "no display: run under xvfb-run\n");
        return 1;
    }
    // Let the first editor's artwork decode before anything is timed.
    {
        auto p = makeProcessor (rows[1]);
        auto* e = openEditor (*p);
        pump (500);
        closeEditor (*p, e);
        pump (100);
    }

    const int numRows = (int) std::size (rows);
    std::vector<std::vector<double>> editorShare ((size_t) numRows), withEditor ((size_t) numRows),
        audioAlone ((size_t) numRows);
    for (int run = 0; run < runs; ++run)
    {
        for (int r = 0; r < numRows; ++r)
        {
            if (! wanted (r + 1))
                continue;
            const auto& row = rows[r];
            const double alone = measure (row, false, settle, seconds);
            const double open = measure (row, true, settle, seconds);
            audioAlone[(size_t) r].push_back (alone);
            withEditor[(size_t) r].push_back (open);
            editorShare[(size_t) r].push_back (open - alone);
            std::fprintf (stderr, "run %d, row %d: audio alone %.2f %%, with editor %.2f %%, editor %.2f %%\n", run + 1,
                          r + 1, alone, open, open - alone);
        }
    }

    std::printf ("\nEditor CPU in %% of one core (process CPU with the editor open minus audio alone),\n"
                 "%d run(s) of %.0f s after a %.0f s settle each, %.0f kHz, blocks of %d:\n\n",
                 runs, seconds, settle, sampleRate / 1000.0, blockSize);
    std::printf ("| row | editor, min | editor, median | audio alone, median | target | meets target |\n");
    std::printf ("|---|---|---|---|---|---|\n");
    for (int r = 0; r < numRows; ++r)
    {
        if (editorShare[(size_t) r].empty())
            continue;
        const auto& v = editorShare[(size_t) r];
        const double mn = *std::min_element (v.begin(), v.end());
        const double md = median (v);
        std::printf ("| %s | %.1f %% | %.1f %% | %.1f %% | <= %.0f %% | %s |\n", rows[r].name, mn, md,
                     median (audioAlone[(size_t) r]), rows[r].targetPercent,
                     md <= rows[r].targetPercent ? "yes" : "no");
    }

    if (opens > 0 && wanted (numRows + 1))
    {
        const auto times = measureOpening (opens);
        if (! times.ms.empty())
            std::printf ("| editor opened and closed %d times: time to first paint | median %.0f ms | max %.0f ms "
                         "| | | |\n",
                         (int) times.ms.size(), median (times.ms),
                         *std::max_element (times.ms.begin(), times.ms.end()));
    }

    home.deleteRecursively();
    return 0;
}
