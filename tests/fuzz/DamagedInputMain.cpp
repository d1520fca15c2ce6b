// Damaged input, many times: feeds damaged copies of valid state blocks to the
// processor's setStateInformation and, written as preset files, through the
// preset manager's load path (and now and then as the Default preset, through a
// new processor's start-up and the Default-preset writers). After every input:
// every parameter finite and in range, the processed audio finite, the saved
// state readable; at the end (and on the way) nothing outside the presets root
// written, moved or removed. Crashes and memory faults are the sanitizers' to
// report. Deterministic for a seed.
//
//   tarvolo_damaged_input [--seed S] [--count N] [--only I] [--verbose 1]
//
// --only I runs input I of the seed alone (to replay a find); --verbose 1 names
// every input before it is fed.

#include "StateMutator.h"

#include "editor/DefaultSizeWriter.h"
#include "engine/PluginProcessor.h"
#include "editor/browser/MPresetManager.h"
#include "editor/browser/PresetAlerts.h"
#include "shared/Identifiers.h"
#include "support/TestEnvironment.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace
{
using Snapshot = std::map<juce::String, juce::String>;

// Every file and folder below home except the presets root, with its size and
// modification time.
Snapshot snapshotOutside (const juce::File& home, const juce::File& presetsRoot)
{
    Snapshot s;
    for (const auto& entry : juce::RangedDirectoryIterator (home, true, "*", juce::File::findFilesAndDirectories))
    {
        const auto f = entry.getFile();
        if (f == presetsRoot || f.isAChildOf (presetsRoot))
            continue;
        s[f.getFullPathName()] = juce::String (entry.isDirectory() ? -1 : entry.getFileSize()) + " " +
            juce::String (entry.getModificationTime().toMilliseconds());
    }
    return s;
}

juce::StringArray differences (const Snapshot& before, const Snapshot& after)
{
    juce::StringArray d;
    for (const auto& [path, what] : after)
    {
        const auto it = before.find (path);
        if (it == before.end())
            d.add ("written: " + path);
        else if (it->second != what)
            d.add ("changed: " + path);
    }
    for (const auto& [path, what] : before)
        if (after.find (path) == after.end())
            d.add ("removed: " + path);
    return d;
}

juce::String firstFault (PluginProcessor& p)
{
    for (auto* param : p.getParameters())
    {
        const float v = param->getValue();
        if (! std::isfinite (v) || v < 0.0f || v > 1.0f)
            return "parameter " + param->getName (40) + " reads " + juce::String (v);
    }
    for (const auto& id : p.listenedParameterIds)
        if (auto* raw = p.getValueTreeState().getRawParameterValue (id);
            raw == nullptr || ! std::isfinite (raw->load()))
            return "parameter " + id + " is not finite";

    juce::AudioBuffer<double> block (2, 64);
    for (int n = 0; n < 64; ++n)
    {
        block.setSample (0, n, 0.3 * std::sin (0.05 * n));
        block.setSample (1, n, 0.3 * std::cos (0.07 * n));
    }
    juce::MidiBuffer midi;
    p.processBlock (block, midi);
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < 64; ++n)
            if (! std::isfinite (block.getSample (ch, n)))
                return "output not finite";
    return {};
}

juce::String stateFault (PluginProcessor& p)
{
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    if (xml == nullptr || ! xml->hasTagName (productCode))
        return "the saved state does not read back";
    return {};
}

// Valid states to start from: the fresh state, one with every parameter moved
// and settings written, one at the ends of every range, and the Default preset.
std::vector<juce::MemoryBlock> makeCorpus (PluginProcessor& p, const juce::File& presetsRoot)
{
    std::vector<juce::MemoryBlock> corpus;
    juce::MemoryBlock block;
    p.getStateInformation (block);
    corpus.push_back (block);

    juce::Random random (99);
    for (auto* param : p.getParameters())
        param->setValueNotifyingHost (random.nextFloat());
    p.setSettingValue ("Sub/Deeper/Preset", cv_t596_presetname, settingsType);
    p.setSettingValue (1200, cv_t596_width, settingsType);
    p.setSettingValue (630, cv_t596_height, settingsType);
    p.setSettingValue (2, cv_t596_graphType_sldr, settingsType);
    p.setSettingValue (0.35, backupMinQIds[2], settingsType);
    p.getStateInformation (block);
    corpus.push_back (block);

    for (auto* param : p.getParameters())
        param->setValueNotifyingHost (random.nextBool() ? 1.0f : 0.0f);
    p.getStateInformation (block);
    corpus.push_back (block);

    juce::MemoryBlock defaults;
    if (presetsRoot.getChildFile ("Default" + presetExtension).loadFileAsData (defaults))
        corpus.push_back (defaults);
    return corpus;
}
} // namespace

int main (int argc, char** argv)
{
    juce::int64 seed = 1;
    int count = 25000;
    int only = -1;
    bool verbose = false;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const juce::String name (argv[i]), value (argv[i + 1]);
        if (name == "--seed")
            seed = value.getLargeIntValue();
        else if (name == "--count")
            count = value.getIntValue();
        else if (name == "--only")
            only = value.getIntValue();
        else if (name == "--verbose")
            verbose = value.getIntValue() != 0;
    }

    // Thousands of preset files are written: in memory where the system has a
    // memory file system, so the run waits on no disk.
    const juce::File shm ("/dev/shm");
    const auto home = shm.isDirectory() && shm.hasWriteAccess()
        ? tarvolo::test::makeFreshHomeIn (shm, "damaged-" + juce::String (seed))
        : tarvolo::test::makeFreshHome ("damaged-" + juce::String (seed));
    juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray alerts;
    setPresetAlertSink ([&] (const juce::String&, const juce::String& text) { alerts.add (text); });

    const auto presetsRoot = juce::File (getPresetsFolder());
    const auto outside = home.getChildFile ("outside");
    outside.createDirectory();
    outside.getChildFile ("x").replaceWithText ("must stay");
    home.getChildFile ("outside.T596Preset").replaceWithText ("must stay");

    int faults = 0;
    const juce::String acceptMark = "cv_t596_fuzzmark";
    {
        auto processor = std::make_unique<PluginProcessor>();
        processor->setRateAndBufferSizeDetails (48000.0, 64);
        processor->prepareToPlay (48000.0, 64);
        auto corpus = makeCorpus (*processor, presetsRoot);
        auto manager = std::make_unique<MPresetManager> (processor.get());

        presetsRoot.getChildFile ("Sub/Deeper").createDirectory();
        const juce::File presetFiles[] { presetsRoot.getChildFile ("Fuzz" + presetExtension),
                                         presetsRoot.getChildFile ("Sub/Fuzz" + presetExtension),
                                         presetsRoot.getChildFile ("Sub/Deeper/Preset" + presetExtension) };
        const auto defaultFile = presetsRoot.getChildFile ("Default" + presetExtension);

        const auto before = snapshotOutside (home, presetsRoot);
        tarvolo::fuzz::StateMutator mutator (seed, corpus, outside.getFullPathName());
        const auto start = juce::Time::getMillisecondCounterHiRes();
        int accepted = 0;

        auto report = [&] (int index, const juce::String& where, const juce::String& fault)
        {
            std::printf ("FAULT input %d (%s) %s: %s\n", index, mutator.lastKind().toRawUTF8(), where.toRawUTF8(),
                         fault.toRawUTF8());
            ++faults;
        };

        for (int i = 0; i < count && faults < 20; ++i)
        {
            auto block = mutator.next();
            if (only >= 0 && i != only)
                continue;
            if (verbose)
            {
                std::printf ("input %d: %s, %d bytes\n", i, mutator.lastKind().toRawUTF8(), (int) block.getSize());
                std::fflush (stdout);
            }

            // 1. The host restores it.
            processor->setSettingValue (1, acceptMark, settingsType);
            processor->setStateInformation (block.getData(), (int) block.getSize());
            if (const auto fault = firstFault (*processor); fault.isNotEmpty())
                report (i, "setStateInformation", fault);
            if (i % 16 == 0)
                if (const auto fault = stateFault (*processor); fault.isNotEmpty())
                    report (i, "after setStateInformation", fault);
            if (processor->getSettingValue (acceptMark, settingsType).toString() == invalidSettingText)
                ++accepted; // the mark written before is gone: the block replaced the state

            // 2. The user loads it as a preset file.
            const auto& file = presetFiles[i % 3];
            file.replaceWithData (block.getData(), block.getSize());
            manager->loadPreset (file);
            if (const auto fault = firstFault (*processor); fault.isNotEmpty())
                report (i, "preset load", fault);
            if (i % 8 == 0)
            {
                manager->refreshPresetNameDisplay();
                (void) manager->presetFileNamedInState();
            }
            if (i % 64 == 32)
                manager->buttonClicked (i % 128 == 32 ? &manager->nextButton : &manager->previousButton);
            if (i % 128 == 0)
            {
                // Save over the preset the state names, and save as its name.
                manager->syncToCurrentPreset();
                manager->overwriteSelectedPreset();
                manager->savePresetAs (processor->getSettingValue (cv_t596_presetname, settingsType).toString());
                processor->writeDefaultPresetSetting (2.0, cv_t596_iometermode_btn, settingsType);
                for (const auto& f : presetsRoot.findChildFiles (juce::File::findFiles, true, "*"))
                    if (std::find (std::begin (presetFiles), std::end (presetFiles), f) == std::end (presetFiles) &&
                        f != defaultFile)
                        f.deleteFile();
            }

            // 3. Now and then it is the Default preset a new instance starts from.
            if (i % 251 == 0)
            {
                defaultFile.replaceWithData (block.getData(), block.getSize());
                {
                    PluginProcessor fresh;
                    if (const auto fault = firstFault (fresh); fault.isNotEmpty())
                        report (i, "start-up from the Default preset", fault);
                    fresh.writeDefaultPresetSetting (1, cv_t596_tooltip_btn, settingsType);
                    DefaultSizeWriter::write (fresh.presetFolder, 1000, 500);
                }
                for (const auto& f : presetsRoot.findChildFiles (juce::File::findFiles, false, "*.damaged*"))
                    f.deleteFile();
                if (! defaultFile.existsAsFile())
                    defaultFile.replaceWithData (corpus.back().getData(), corpus.back().getSize());
            }

            if (i % 2000 == 0 || i == count - 1)
            {
                const auto changed = differences (before, snapshotOutside (home, presetsRoot));
                for (const auto& d : changed)
                    report (i, "outside the presets root", d);
            }
        }

        const auto seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
        std::printf ("seed %lld: %d damaged inputs (%d changed the state), each through setStateInformation and "
                     "the preset load path, in %.1f s; %d alerts; %d faults\n",
                     (long long) seed, only >= 0 ? 1 : count, accepted, seconds, alerts.size(), faults);

        manager.reset();
        processor.reset();
    }

    setPresetAlertSink ({});
    home.deleteRecursively();
    return faults == 0 ? 0 : 1;
}
