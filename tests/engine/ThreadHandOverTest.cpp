// The places where the host's threads meet inside the processor: band
// frequencies rebuilt while another thread prepares, the analyser queue while the
// processor is prepared again, the state block while the editor writes settings,
// and automation while audio runs. Each scenario runs the threads a real host
// would use; the thread-sanitized build runs the same tests and reports any
// unsynchronised access of ours on the way.

#include "EngineTestSupport.h"
#include "engine/PluginProcessor.h"
#include "shared/BandTables.h"
#include "shared/Identifiers.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

using namespace tarvolo::test;

namespace
{
constexpr std::array<float, 4> pitches { 415.0f, 427.0f, 440.0f, 450.0f };

// The pitch whose whole set `set` the ten values are, or 0 when they are a mix
// (or match no written pitch).
float pitchOfWholeSet (int set, const std::array<float, bandsPerSet>& values)
{
    const auto* table = lookupBandFrequencies (bandSetLookupNames[set]);
    if (table == nullptr)
        return 0.0f;
    for (float pitch : pitches)
    {
        bool all = true;
        for (int k = 0; k < bandsPerSet && all; ++k)
            all = values[(size_t) k] == scaleBandFrequency (table->getUnchecked (k), pitch);
        if (all)
            return pitch;
    }
    return 0.0f;
}

// The set and pitch that the ten band filters of a sub-processor use, or -1 when
// their frequencies are no whole set of one pitch.
int wholeSetOfFilters (const SubProcessor& sub, float& pitch)
{
    std::array<float, bandsPerSet> values {};
    for (int k = 0; k < bandsPerSet; ++k)
        values[(size_t) k] = sub.getBandFilter (k).getFrequency (0);
    for (int set = 0; set < numBandSets; ++set)
    {
        pitch = pitchOfWholeSet (set, values);
        if (pitch > 0.0f)
            return set;
    }
    return -1;
}

float plainValue (PluginProcessor& p, const juce::String& id)
{
    return p.getValueTreeState().getRawParameterValue (id)->load();
}

// A stereo block of a quiet two-tone signal.
juce::AudioBuffer<double> makeBlock (int numSamples, int offset)
{
    juce::AudioBuffer<double> b (2, numSamples);
    for (int n = 0; n < numSamples; ++n)
    {
        const double t = (offset + n) / 48000.0;
        b.setSample (0, n, 0.2 * std::sin (juce::MathConstants<double>::twoPi * 440.0 * t));
        b.setSample (1, n, 0.2 * std::sin (juce::MathConstants<double>::twoPi * 3000.0 * t));
    }
    return b;
}

// The values of every settings entry with the key, in tree order.
juce::StringArray settingValuesIn (const juce::MemoryBlock& block, const juce::String& key)
{
    juce::StringArray values;
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    if (xml == nullptr)
    {
        values.add ("<no state>");
        return values;
    }
    for (auto* child : xml->getChildWithTagNameIterator (settingsType))
        if (child->getStringAttribute ("id") == key)
            values.add (child->getStringAttribute ("value"));
    return values;
}
} // namespace

//==============================================================================
// Two rebuilds at once (the host preparing, the editor moving "Ref Note "), and
// a reader between them: every set read is the whole set of one pitch, and the
// store settles on the pitch of the last rebuild.
TEST (ThreadHandOver, BandFrequencyRebuildsAreHandedOverWhole)
{
    BandFrequencyStore store;
    std::atomic<bool> done { false };
    std::atomic<int> mixedReads { 0 };

    auto writer = [&] (int first)
    {
        for (int i = 0; i < 20000; ++i)
            store.rebuild (pitches[(size_t) ((first + i) % (int) pitches.size())]);
    };

    std::thread reader (
        [&]
        {
            std::array<float, bandsPerSet> entry {};
            int set = 0;
            while (! done.load())
            {
                store.readEntry (set, entry);
                if (pitchOfWholeSet (set, entry) == 0.0f)
                    ++mixedReads;
                set = (set + 1) % numBandSets;
            }
        });

    std::thread a (writer, 0), b (writer, 1);
    a.join();
    b.join();
    done = true;
    reader.join();

    EXPECT_EQ (mixedReads.load(), 0);

    // Quiet again: every entry is the whole set of the pitch last stored.
    for (int set = 0; set < numBandSets; ++set)
    {
        std::array<float, bandsPerSet> entry {};
        store.readEntry (set, entry);
        EXPECT_EQ (pitchOfWholeSet (set, entry), store.getReferencePitch()) << "set " << set;
    }
}

// The host prepares on its thread (and processes a block after each prepare)
// while the message thread moves "Ref Note " and "Scale". Every block runs its
// band filters on one whole set; afterwards both sub-processors hold exactly
// the values the host sees.
TEST (ThreadHandOver, PrepareWhileTheMessageThreadChangesRefNoteAndScale)
{
    ScopedFreshHome home { "prepare-threads" };
    auto p = makePreparedProcessor (48000.0, 256);
    std::atomic<bool> done { false };
    std::atomic<int> mixedBlocks { 0 };

    std::thread host (
        [&]
        {
            juce::MidiBuffer midi;
            for (int i = 0; i < 120; ++i)
            {
                p->prepareToPlay (i % 2 == 0 ? 44100.0 : 48000.0, 256);
                auto block = makeBlock (256, i * 256);
                p->processBlock (block, midi);
                float pitch = 0.0f;
                if (wholeSetOfFilters (p->subProcessors[0], pitch) < 0)
                    ++mixedBlocks;
            }
            done = true;
        });

    for (int i = 0; ! done.load() && i < 1000000; ++i)
    {
        setParameter (*p, cv_t596_refnote_sldr, pitches[(size_t) (i % (int) pitches.size())]);
        setParameter (*p, cv_t596_scale_box, (float) ((i * 7) % numBandSets));
    }
    host.join();

    EXPECT_EQ (mixedBlocks.load(), 0);

    const float refNote = plainValue (*p, cv_t596_refnote_sldr);
    const int scale = (int) plainValue (*p, cv_t596_scale_box);
    for (auto& sub : p->subProcessors)
    {
        EXPECT_EQ (sub.params.refNote.load(), refNote) << "sub-processor " << sub.getIndex();
        EXPECT_EQ ((int) sub.params.scale.load(), scale) << "sub-processor " << sub.getIndex();
        EXPECT_EQ (sub.bandFrequencyTables.getReferencePitch(), refNote) << "sub-processor " << sub.getIndex();
    }

    // The next block takes up the scale the host sees, as one whole set.
    juce::MidiBuffer midi;
    auto block = makeBlock (256, 0);
    p->processBlock (block, midi);
    float pitch = 0.0f;
    EXPECT_EQ (wholeSetOfFilters (p->subProcessors[0], pitch), scale);
}

// The race inside that scenario, many times over: prepare re-sends "Ref Note "
// (through the listener call, as prepareToPlay does) at the moment the message
// thread moves it. Whichever store lands last, both sub-processors and their
// band-frequency stores end on the value the host sees.
TEST (ThreadHandOver, AParameterResentWhileItMovesEndsOnTheHostsValue)
{
    ScopedFreshHome home { "resend-threads" };
    auto p = makePreparedProcessor (48000.0, 256);
    constexpr int rounds = 20000;
    std::atomic<int> go { 0 }, finished { 0 };

    std::thread host (
        [&]
        {
            for (int r = 1; r <= rounds; ++r)
            {
                while (go.load() < r)
                    std::this_thread::yield();
                p->parameterChanged (cv_t596_refnote_sldr, 0.0f);
                finished = r;
            }
        });

    int stale = 0;
    for (int r = 1; r <= rounds; ++r)
    {
        go = r;
        setParameter (*p, cv_t596_refnote_sldr, pitches[(size_t) (r % (int) pitches.size())]);
        while (finished.load() < r)
            std::this_thread::yield();

        const float hostValue = plainValue (*p, cv_t596_refnote_sldr);
        for (auto& sub : p->subProcessors)
            if (sub.params.refNote.load() != hostValue || sub.bandFrequencyTables.getReferencePitch() != hostValue)
                ++stale;
    }
    host.join();
    EXPECT_EQ (stale, 0);
}

// The spectrum display reads the analyser queue on the message thread while the
// host prepares the processor again and again on its own: a prepare never
// touches a block the reader may be copying, and only fresh audio arrives.
TEST (ThreadHandOver, AnalyserQueueIsNotClearedUnderItsReader)
{
    ScopedFreshHome home { "analyser-threads" };
    auto p = makePreparedProcessor (48000.0, 256);
    std::atomic<bool> done { false };

    std::thread host (
        [&]
        {
            juce::MidiBuffer midi;
            for (int i = 0; i < 150; ++i)
            {
                p->prepareToPlay (48000.0, 256);
                for (int b = 0; b < 4; ++b)
                {
                    auto block = makeBlock (256, b * 256);
                    p->processBlock (block, midi);
                }
            }
            done = true;
        });

    juce::AudioBuffer<float> out (1, AnalyserFifo::blockSize);
    int pulled = 0;
    while (! done.load() || p->analyserFifo.getNumReady() > 0)
        if (p->analyserFifo.pull (out))
            ++pulled;
    host.join();
    EXPECT_GT (pulled, 0);
}

// A setting written on the message thread while a host saves on its own thread:
// the saved block holds the entry before or after the write, never halfway.
// The write is caught in the middle (between the two entries of a duplicated
// key) and the host's save is started from there.
TEST (ThreadHandOver, StateSavedOnAnotherThreadNeverHoldsAHalfWrittenSetting)
{
    ScopedFreshHome home { "settings-threads" };
    PluginProcessor p;
    const juce::String key = "cv_t596_probe";

    // Two entries of one key: a write sets both.
    p.setSettingValue (1, key, settingsType);
    auto state = p.getValueTreeState().state;
    juce::ValueTree second (settingsType);
    second.setProperty ("id", key, nullptr);
    second.setProperty ("value", 1, nullptr);
    state.appendChild (second, nullptr);

    juce::WaitableEvent startSave, saveDone;
    juce::MemoryBlock saved;
    std::atomic<bool> quit { false };
    std::thread hostThread (
        [&]
        {
            startSave.wait (-1);
            if (quit.load())
                return;
            p.getStateInformation (saved);
            saveDone.signal();
        });

    struct MidWrite : juce::ValueTree::Listener
    {
        juce::WaitableEvent& start;
        juce::WaitableEvent& done;
        bool armed = true;
        bool finishedDuringWrite = false;

        MidWrite (juce::WaitableEvent& s, juce::WaitableEvent& d)
            : start (s),
              done (d)
        {
        }

        void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override
        {
            if (! armed || ! tree.hasType (settingsType) || property.toString() != "value")
                return;
            armed = false;
            start.signal();
            // Long enough for an unhindered save to finish many times over.
            finishedDuringWrite = done.wait (300);
        }
    } midWrite { startSave, saveDone };

    state.addListener (&midWrite);
    p.setSettingValue (2, key, settingsType);
    state.removeListener (&midWrite);

    if (! midWrite.finishedDuringWrite)
        saveDone.wait (5000);
    quit = true;
    startSave.signal();
    hostThread.join();

    EXPECT_FALSE (midWrite.finishedDuringWrite) << "the save ran in the middle of the write";
    const auto values = settingValuesIn (saved, key);
    EXPECT_EQ (values.joinIntoString (","), "2,2");
}

// The whole session at once: audio on one thread, automation of every parameter
// on a second, host saves on a third, and the message thread writing settings.
// The output stays finite and every saved block is a whole state.
TEST (ThreadHandOver, AutomationSavesAndSettingsWhileAudioRuns)
{
    ScopedFreshHome home { "session-threads" };
    auto p = makePreparedProcessor (48000.0, 256);
    std::atomic<bool> done { false };
    std::atomic<int> badBlocks { 0 }, badStates { 0 }, saves { 0 };

    std::thread audio (
        [&]
        {
            juce::MidiBuffer midi;
            // At least 600 blocks, and on until the saver has saved a few times
            // (a fast engine can be through 600 before that thread first runs).
            for (int i = 0; i < 600 || (saves.load() < 5 && i < 600000); ++i)
            {
                auto block = makeBlock (256, i * 256);
                p->processBlock (block, midi);
                if (! allFinite (block))
                    ++badBlocks;
            }
            done = true;
        });

    std::thread automation (
        [&]
        {
            juce::Random random (1234);
            const auto& params = p->getParameters();
            while (! done.load())
            {
                auto* param = params[random.nextInt (params.size())];
                param->beginChangeGesture();
                param->setValueNotifyingHost (random.nextFloat());
                param->endChangeGesture();
            }
        });

    std::thread saver (
        [&]
        {
            juce::MemoryBlock block;
            while (! done.load())
            {
                p->getStateInformation (block);
                const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
                if (xml == nullptr || ! xml->hasTagName (productCode) ||
                    xml->getNumChildElements() < p->getParameters().size())
                    ++badStates;
                ++saves;
            }
        });

    for (int i = 0; ! done.load() && i < 1000000; ++i)
    {
        p->setSettingValue (i, cv_t596_graphType_sldr, settingsType);
        p->setSettingValue ("preset " + juce::String (i % 7), cv_t596_presetname, settingsType);
        p->setSettingValue ((double) i * 0.5, "cv_t596_session" + juce::String (i % 5), settingsType);
        (void) p->getSettingValue (cv_t596_width, settingsType);
    }

    audio.join();
    automation.join();
    saver.join();

    EXPECT_EQ (badBlocks.load(), 0);
    EXPECT_EQ (badStates.load(), 0);
    EXPECT_GT (saves.load(), 0);
}

// "Drive" moved by the host's automation thread while the user drags one stage's
// amount on the message thread: each drive amount is made from both, and each
// thread computes it when its own input moves. Whichever computation lands last,
// the chain plays the amounts of the final values from the next block on: the
// same as a processor given those values one after the other.
TEST (ThreadHandOver, DriveAmountsChangedFromTwoThreadsEndOnTheFinalValues)
{
    ScopedFreshHome home { "drive-threads" };
    auto p = makePreparedProcessor (48000.0, 64);
    constexpr int rounds = 20000;
    std::atomic<int> go { 0 }, finished { 0 };
    const auto driveFor = [] (int r) { return r % 2 != 0 ? 80.0f : 20.0f; };
    const auto stageFor = [] (int r) { return (r / 2) % 2 != 0 ? 90.0f : 10.0f; };

    std::thread host (
        [&]
        {
            for (int r = 1; r <= rounds; ++r)
            {
                while (go.load() < r)
                    std::this_thread::yield();
                setParameter (*p, cv_t596_drive_sldr, driveFor (r));
                finished = r;
            }
        });

    PluginProcessor reference;
    juce::AudioBuffer<double> block (2, 64);
    juce::MidiBuffer midi;
    int stale = 0;
    for (int r = 1; r <= rounds; ++r)
    {
        go = r;
        setParameter (*p, driveBandIds[0], stageFor (r));
        while (finished.load() < r)
            std::this_thread::yield();

        block.clear();
        p->processBlock (block, midi);

        setParameter (reference, cv_t596_drive_sldr, driveFor (r));
        setParameter (reference, driveBandIds[0], stageFor (r));
        for (int j = 0; j < numDriveBands; ++j)
            if (p->subProcessors[0].getDriveStage().getSaturator (j).getAmount() !=
                reference.subProcessors[0].getDriveStage().getSaturator (j).getAmount())
                ++stale;
    }
    host.join();
    EXPECT_EQ (stale, 0);
}
