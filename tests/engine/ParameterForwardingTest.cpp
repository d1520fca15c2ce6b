// Every parameter change reaches both sub-processors; the per-parameter switches;
// the modified mark that the preset browser shows.

#include "engine/PluginProcessor.h"
#include "support/AllocationCounter.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
// Checks, on a real processor, that a parameter change made through the value tree lands in the
// mirror of each sub-processor, that the per-parameter switches can be turned off and on by
// identifier, and that edits raise the modified mark. Values go in through set() and are read back
// from the sub-processors' atomics straight afterwards, or judged by the level that
// renderedLevel() measures. The three aliases of the fixture only give the tests separate suite
// names; GoogleTest builds a new fixture, and so a new processor, for each test. The modified mark
// needs its timer started before the edit it is to record.
struct ForwardingFixture : ::testing::Test
{
    // Members are constructed in order of declaration and destroyed in reverse, so this scope
    // opens before the processor is built and closes after it is gone.
    tarvolo::test::ScopedFreshHome home { "forwarding" };
    PluginProcessor processor;

    // Takes the value in the parameter's own units, such as dB or percent, and converts it to the
    // 0 to 1 range that setValueNotifyingHost expects. An unknown id fails the test and returns
    // before the pointer is used.
    void set (const juce::String& id, float plain)
    {
        auto* p = processor.getValueTreeState().getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    // RMS of the left channel after running a 1 kHz sine through the processor
    // long enough for every gain ramp to settle.
    double renderedLevel()
    {
        // The block counter below starts at 0 on each call, so every measurement is fed the
        // identical sine and two results can be compared as a ratio.
        processor.prepareToPlay (48000.0, 480);
        juce::AudioBuffer<double> buffer (2, 480);
        juce::MidiBuffer midi;
        double sum = 0.0;
        int count = 0;
        for (int block = 0; block < 100; ++block)
        {
            // The buffer is processed in place, so it has to be refilled for each block. One
            // period is 48 samples and a block holds exactly ten; block * 480 + n keeps the phase
            // continuous from block to block.
            for (int ch = 0; ch < 2; ++ch)
                for (int n = 0; n < 480; ++n)
                    buffer.setSample (ch, n,
                                      0.1 *
                                          std::sin (2.0 * juce::MathConstants<double>::pi * (block * 480 + n) / 48.0));
            processor.processBlock (buffer, midi);
            // The first 80 blocks, 38400 samples or 0.8 s, are left out so the ramps can settle.
            // The last 20 give 9600 samples, which is 200 whole periods, so no partial period
            // skews the RMS.
            if (block >= 80)
                for (int n = 0; n < 480; ++n, ++count)
                    sum += buffer.getSample (0, n) * buffer.getSample (0, n);
        }
        return std::sqrt (sum / count);
    }
};

using Forwarding = ForwardingFixture;
using ParameterSwitches = ForwardingFixture;
using ModifiedMark = ForwardingFixture;
} // namespace

// Before any prepare, each mirror already holds what the host sees: the snapped
// Q defaults ("Q2 Max" 1.24, "Q4 Min" 0.39, not 1.2373 and 0.388) and the
// "Link" values lifted to the bottom of their range (0.1).
TEST_F (Forwarding, TheMirrorsStartAtTheValuesTheHostSees)
{
    // Reads the tree's own value in plain units, not the normalised 0 to 1 one.
    auto raw = [this] (const juce::String& id)
    { return processor.getValueTreeState().getRawParameterValue (id)->load(); };
    // The id arrays count from zero, so index 1 is band 2 and index 3 is band 4.
    EXPECT_FLOAT_EQ (raw (maxQIds[1]), 1.24f);
    EXPECT_FLOAT_EQ (raw (minQIds[3]), 0.39f);
    EXPECT_FLOAT_EQ (raw (cv_t596_linkmin_sldr), 0.1f);

    for (const auto& sub : processor.subProcessors)
    {
        const auto& m = sub.params;
        for (int k = 0; k < numBands; ++k)
        {
            // Compared exactly: the mirror has to hold the same float as the tree, and a default
            // that was not snapped, such as 1.2373 against 1.24, would fail here.
            EXPECT_EQ (m.minQ[(size_t) k].load(), raw (minQIds[k])) << k;
            EXPECT_EQ (m.maxQ[(size_t) k].load(), raw (maxQIds[k])) << k;
            EXPECT_EQ (m.eqGain[(size_t) k].load(), raw (eqGainIds[k])) << k;
        }
        EXPECT_EQ (m.linkMin.load(), raw (cv_t596_linkmin_sldr));
        EXPECT_EQ (m.linkMax.load(), raw (cv_t596_linkmax_sldr));
        EXPECT_EQ (m.refNote.load(), raw (cv_t596_refnote_sldr));
        EXPECT_EQ (m.drive.load(), raw (cv_t596_drive_sldr));
    }
}

TEST_F (Forwarding, EveryKindOfParameterReachesBothMirrors)
{
    struct Row
    {
        juce::String id;
        float plain;
        std::function<float (const ParameterMirror&)> read;
        // What the mirror should hold afterwards. It differs from plain in one row only, "Voicing"
        // at -3, because the other values are stored as they are or remap to themselves.
        float stored;
    };
    // The rows run in order on one processor, so earlier settings stay in force while later ones
    // are tested. "Voicing" appears twice to cover both sides of its neutral position.
    const Row rows[] = {
        { cv_t596_bypass_btn, 1.0f, [] (auto& m) { return m.bypass.load(); }, 1.0f },
        { cv_t596_pol_btn, 1.0f, [] (auto& m) { return m.polarityFlip.load(); }, 1.0f },
        { cv_t596_mainout_sldr, -3.5f, [] (auto& m) { return m.mainOut.load(); }, -3.5f },
        { cv_t596_drive_sldr, 42.0f, [] (auto& m) { return m.drive.load(); }, 42.0f },
        { cv_t596_scale_box, 13.0f, [] (auto& m) { return m.scale.load(); }, 13.0f },
        { bandActiveIds[9], 0.0f, [] (auto& m) { return m.bandActive[9].load(); }, 0.0f },
        { cv_t596_linkmax_sldr, 1.5f, [] (auto& m) { return m.linkMax.load(); }, 1.5f },
        { driveBandIds[5], 12.5f, [] (auto& m) { return m.driveBand[5].load(); }, 12.5f },
        { driveBandActiveIds[2], 0.0f, [] (auto& m) { return m.driveBandActive[2].load(); }, 0.0f },
        { linkEqIds[3], 1.0f, [] (auto& m) { return m.linkEq[3].load(); }, 1.0f },
        { minQIds[4], 0.5f, [] (auto& m) { return m.minQ[4].load(); }, 0.5f },
        { maxQIds[8], 1.5f, [] (auto& m) { return m.maxQ[8].load(); }, 1.5f },
        { eqGainIds[2], -7.25f, [] (auto& m) { return m.eqGain[2].load(); }, -7.25f },
        // "Voicing" stores its remapped value: 0 -> -1, +6 -> +6, -3 -> -3.5.
        { cv_t596_voi_sldr, -3.0f, [] (auto& m) { return m.voicing.load(); }, -3.5f },
        { cv_t596_voi_sldr, 6.0f, [] (auto& m) { return m.voicing.load(); }, 6.0f },
        { cv_t596_voisat_sldr, 33.3f, [] (auto& m) { return m.voicingSat.load(); }, 33.3f },
        { cv_t596_eqsat_sldr, 66.6f, [] (auto& m) { return m.eqSat.load(); }, 66.6f },
        { cv_t596_eqmul_sldr, -25.0f, [] (auto& m) { return m.eqMulti.load(); }, -25.0f },
        { cv_t596_drivemulti_sldr, 20.0f, [] (auto& m) { return m.driveMulti.load(); }, 20.0f },
        { cv_t596_msdi_box, 4.0f, [] (auto& m) { return m.matrix.load(); }, 4.0f },
        { cv_t596_msdisolo_btn, 1.0f, [] (auto& m) { return m.matrixSolo.load(); }, 1.0f },
        { cv_t596_ingain_sldr, 6.0f, [] (auto& m) { return m.trimIn.load(); }, 6.0f },
        { cv_t596_outgain_sldr, -6.0f, [] (auto& m) { return m.trimOut.load(); }, -6.0f },
        { cv_t596_refnote_sldr, 415.0f, [] (auto& m) { return m.refNote.load(); }, 415.0f },
    };

    for (const auto& r : rows)
    {
        // The mirrors are read right after this call with no wait, so forwarding has to be
        // finished by the time set() returns.
        set (r.id, r.plain);
        for (auto& sub : processor.subProcessors)
            EXPECT_NEAR (r.read (sub.params), r.stored, 1e-4f) << r.id << " in sub-processor " << sub.getIndex();
    }
}

TEST_F (Forwarding, VoicingAtItsNeutralPositionStoresMinusOne)
{
    // Moving away from 0 first makes the next call a real change of value, so the -1 read below
    // comes from forwarding that change.
    set (cv_t596_voi_sldr, 3.0f);
    set (cv_t596_voi_sldr, 0.0f);
    EXPECT_EQ (processor.subProcessors[0].params.voicing.load(), -1.0f);
}

TEST_F (ParameterSwitches, MainOutSwitchedOffRunsAtUnityGainWhileTheValueIsKept)
{
    // Measured at the defaults before anything is changed. Dividing the later levels by it cancels
    // the chain's own gain and leaves just the effect of "Main Out".
    const double reference = renderedLevel();
    set (cv_t596_mainout_sldr, 6.0f);
    const double boosted = renderedLevel();
    EXPECT_NEAR (juce::Decibels::gainToDecibels (boosted / reference), 6.0, 0.05);

    processor.setParameterFlag (cv_t596_mainout_sldr, 0);
    EXPECT_FALSE (processor.getParameterFlag (cv_t596_mainout_sldr));
    // The switch is read from sub-processor 1 and the kept value from sub-processor 0; the render
    // that follows shows that the switch also acts on the sound.
    EXPECT_EQ (processor.subProcessors[1].mainOutSwitch.load(), 0);
    EXPECT_EQ (processor.subProcessors[0].params.mainOut.load(), 6.0f);
    EXPECT_NEAR (juce::Decibels::gainToDecibels (renderedLevel() / reference), 0.0, 0.05);

    // The value is not set again: the 6 dB that come back are the ones kept while the switch was
    // off.
    processor.setParameterFlag (cv_t596_mainout_sldr, 1);
    EXPECT_TRUE (processor.getParameterFlag (cv_t596_mainout_sldr));
    EXPECT_NEAR (juce::Decibels::gainToDecibels (renderedLevel() / reference), 6.0, 0.05);
}

TEST_F (ParameterSwitches, IdentifierTableAddressesTheRightSwitch)
{
    using Switch = std::function<int (SubProcessor&)>;
    struct Row
    {
        juce::String id;
        Switch read;
    };
    // The upper-case row shows that the lookup ignores case. A band's Q switch is addressed by its
    // minimum Q id.
    const Row rows[] = {
        { cv_t596_drive_sldr, [] (SubProcessor& s) { return s.driveSwitch.load(); } },
        { cv_t596_drive_sldr.toUpperCase(), [] (SubProcessor& s) { return s.driveSwitch.load(); } },
        { driveBandIds[0], [] (SubProcessor& s) { return s.driveBandSwitch[0].load(); } },
        { driveBandIds[5], [] (SubProcessor& s) { return s.driveBandSwitch[5].load(); } },
        { cv_t596_eqmul_sldr, [] (SubProcessor& s) { return s.eqMultiSwitch.load(); } },
        { cv_t596_drivemulti_sldr, [] (SubProcessor& s) { return s.driveMultiSwitch.load(); } },
        { cv_t596_voi_sldr, [] (SubProcessor& s) { return s.voicingSwitch.load(); } },
        { cv_t596_eqsat_sldr, [] (SubProcessor& s) { return s.eqSatSwitch.load(); } },
        { cv_t596_voisat_sldr, [] (SubProcessor& s) { return s.voicingSatSwitch.load(); } },
        { cv_t596_mainout_sldr, [] (SubProcessor& s) { return s.mainOutSwitch.load(); } },
        { minQIds[3], [] (SubProcessor& s) { return s.bandQSwitch[3].load(); } },
        { eqGainIds[7], [] (SubProcessor& s) { return s.bandGainSwitch[7].load(); } },
    };

    for (const auto& r : rows)
    {
        processor.setParameterFlag (r.id, 0);
        EXPECT_FALSE (processor.getParameterFlag (r.id)) << r.id;
        for (auto& sub : processor.subProcessors)
            EXPECT_EQ (r.read (sub), 0) << r.id << " in sub-processor " << sub.getIndex();

        // Switching back on matters for the next row too: the first two rows share one switch, and
        // if it stayed at 0 the upper-case row would pass without having done anything.
        processor.setParameterFlag (r.id, 1);
        EXPECT_TRUE (processor.getParameterFlag (r.id)) << r.id;
        for (auto& sub : processor.subProcessors)
            EXPECT_EQ (r.read (sub), 1) << r.id;
    }
}

TEST_F (ParameterSwitches, IdentifiersWithoutASwitchDoNothingAndReadAsOn)
{
    // maxQIds[3] belongs to a band that has a Q switch, yet only the minimum Q id addresses it.
    // The explicit juce::String gives the list a single element type.
    for (const auto& id : { cv_t596_bypass_btn, maxQIds[3], linkEqIds[0], juce::String ("nonsense") })
    {
        processor.setParameterFlag (id, 0);
        EXPECT_TRUE (processor.getParameterFlag (id)) << id;
    }
    // Shows that the maximum Q id above did not turn off band 4's switch, or any other band's, in
    // either sub-processor.
    for (auto& sub : processor.subProcessors)
        for (int i = 0; i < numBands; ++i)
            EXPECT_EQ (sub.bandQSwitch[(size_t) i].load(), 1);
}

TEST_F (ModifiedMark, OnlyCountsWhileTimerZeroRuns)
{
    set (cv_t596_drive_sldr, 30.0f);
    EXPECT_FALSE (processor.modifiedPending.load());

    processor.startModifiedMarkTimer();
    // The timer is running now, but bypass and this second button are not counted as edits of the
    // preset.
    set (cv_t596_bypass_btn, 1.0f);
    set (cv_t596_infodump_btn, 1.0f);
    EXPECT_FALSE (processor.modifiedPending.load());

    set (cv_t596_drive_sldr, 40.0f);
    EXPECT_TRUE (processor.modifiedPending.load());

    processor.timerCallback (1); // other timers do nothing
    EXPECT_TRUE (processor.modifiedPending.load());
    EXPECT_FALSE (processor.presetModifiedMark.load());

    // Called directly, so the test need not wait for the timer. The callback turns the pending
    // flag into the visible mark and also writes it to the settings.
    processor.timerCallback (0);
    EXPECT_FALSE (processor.modifiedPending.load());
    EXPECT_TRUE (processor.presetModifiedMark.load());
    EXPECT_EQ ((int) processor.getSettingValue (cv_t596_reddotstate, settingsType), 1);

    processor.stopModifiedMarkTimer();
    set (cv_t596_drive_sldr, 50.0f);
    EXPECT_FALSE (processor.modifiedPending.load());
}

TEST_F (ModifiedMark, TheRunningTimerWritesTheMarkWithinOnePeriod)
{
    processor.startModifiedMarkTimer();
    set (cv_t596_eqsat_sldr, 10.0f);
    // An upper limit, not a fixed wait: the loop ends as soon as the mark appears.
    const auto deadline = juce::Time::getMillisecondCounter() + 1500;
    // JUCE delivers timer callbacks through the message loop, so the test has to run that loop
    // itself in 20 ms slices; merely sleeping would never let the callback in.
    while (juce::Time::getMillisecondCounter() < deadline && ! processor.presetModifiedMark.load())
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (processor.presetModifiedMark.load());
    EXPECT_EQ ((int) processor.getSettingValue (cv_t596_reddotstate, settingsType), 1);
}

TEST_F (ModifiedMark, ASwitchChangeWhileTheTimerRunsMarksTheState)
{
    processor.startModifiedMarkTimer();
    processor.setParameterFlag (cv_t596_voi_sldr, 0);
    EXPECT_TRUE (processor.modifiedPending.load());
}

// Host automation reaches parameterChanged on the audio thread in VST3 hosts, so
// that path must not allocate.
TEST_F (Forwarding, ParameterChangesFromAnotherThreadDoNotAllocate)
{
    processor.prepareToPlay (48000.0, 256);
    // With the timer running, the parameter changes below also take the path that sets the pending
    // flag, so that path is covered by the count.
    processor.startModifiedMarkTimer();

    std::atomic<bool> stop { false };
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<double> buffer (2, 256);
            juce::MidiBuffer midi;
            while (! stop.load())
            {
                buffer.clear();
                // One non-zero sample keeps the block from being pure silence, so the chain has a
                // signal to work on while the parameters change.
                buffer.setSample (0, 0, 0.5);
                processor.processBlock (buffer, midi);
            }
        });

    size_t allocations = 0;
    std::thread automation (
        [&]
        {
            // Opened inside the thread, around the loop alone, so starting the thread is outside
            // the counted scope.
            tarvolo::test::ScopedAllocationCounter counter;
            for (int pass = 0; pass < 20; ++pass)
                for (const auto& id : processor.listenedParameterIds)
                {
                    // The current value is passed back, so the settings stay as they are while
                    // parameterChanged runs for every listened id, 20 times over. This lookup is
                    // inside the counted scope as well.
                    auto* value = processor.getValueTreeState().getRawParameterValue (id);
                    processor.parameterChanged (id, value->load());
                }
            allocations = counter.count();
        });

    // The automation thread is joined first so that audio keeps running through all of its passes.
    // The join also makes its plain allocations variable safe to read here.
    automation.join();
    stop = true;
    audio.join();
    processor.stopModifiedMarkTimer();
    EXPECT_EQ (allocations, 0u);
}
