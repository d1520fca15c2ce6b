// Damaged input, many times: inputs made from real states (and from a real
// favourites settings file) with damage at every level, from the XML model down
// to the bytes and the frame, fed through every reader of such input: the
// processor's setStateInformation; preset files through the preset manager's
// load, previous/next, sync, overwrite and save-as; the Default preset that a
// new processor starts from; the preset manager's favourites settings file, as
// a new browser reads it and as an open one reads it again.
// After every input: every parameter finite and in range, the audio finite, the
// saved state reading back to what plays, a refused input changing nothing, a
// refused Default preset set aside and rewritten; on the way, nothing outside
// the presets root touched. Crashes and memory faults are the sanitizers' to
// report; every input that finds a fault (crashes and hangs included) is
// written to a file, named after its seed and number, that --replay feeds again.
//
//   tarvolo_damaged_input [--seed S] [--count N] [--only I] [--replay FILE]
//       [--family legacy,xml,forms,encoding,framing] [--reader state,preset,default,favourites,reload]
//       [--editor-every N] [--editor-max M] [--finds FOLDER] [--max-faults F] [--verbose 1]
//
// --only I makes and feeds input I of the seed alone. --family and --reader
// keep to some families of damage and some readers. --editor-every N opens the
// editor (this needs a display) after every Nth input and after each input
// that gave a parameter's id a non-finite value (at most M of those), and
// requires it to open within five seconds.

#include "CaseMaker.h"
#include "Checks.h"
#include "FindRecorder.h"

#include "editor/DefaultSizeWriter.h"
#include "editor/browser/MPresetManager.h"
#include "editor/browser/PresetAlerts.h"
#include "engine/PluginProcessor.h"
#include "presets/FavouritesSettings.h"
#include "shared/Identifiers.h"
#include "support/TestEnvironment.h"
#include "support/X11Atoms.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>

#ifndef TARVOLO_FUZZ_FINDS_DIR
#    define TARVOLO_FUZZ_FINDS_DIR "fuzz-finds"
#endif

using namespace tarvolo::fuzz;

namespace
{
enum Reader
{
    stateReader,
    presetReader,
    defaultReader,
    favouritesReader,
    reloadReader,
    readerCount
};
const char* const readerNames[readerCount] { "state", "preset", "default", "favourites", "reload" };

struct Options
{
    juce::int64 seed = 1;
    int count = 7000;
    int only = -1;
    juce::File replay;
    std::vector<Family> families;
    bool readers[readerCount] { true, true, true, true, true };
    int editorEvery = 0;
    int editorMax = 20;
    juce::File finds { juce::File::getCurrentWorkingDirectory().getChildFile (TARVOLO_FUZZ_FINDS_DIR) };
    int maxFaults = 20;
    bool verbose = false;
};

bool parse (int argc, char** argv, Options& o)
{
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const juce::String name (argv[i]), value (argv[i + 1]);
        if (name == "--seed")
            o.seed = value.getLargeIntValue();
        else if (name == "--count")
            o.count = value.getIntValue();
        else if (name == "--only")
            o.only = value.getIntValue();
        else if (name == "--replay")
            o.replay = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        else if (name == "--editor-every")
            o.editorEvery = value.getIntValue();
        else if (name == "--editor-max")
            o.editorMax = value.getIntValue();
        else if (name == "--finds")
            o.finds = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        else if (name == "--max-faults")
            o.maxFaults = value.getIntValue();
        else if (name == "--verbose")
            o.verbose = value.getIntValue() != 0;
        else if (name == "--family")
        {
            for (const auto& f : juce::StringArray::fromTokens (value, ",", {}))
            {
                Family family;
                if (! familyNamed (f.trim(), family))
                    return false;
                o.families.push_back (family);
            }
        }
        else if (name == "--reader")
        {
            std::fill (std::begin (o.readers), std::end (o.readers), false);
            for (const auto& r : juce::StringArray::fromTokens (value, ",", {}))
            {
                int at = 0;
                while (at < readerCount && r.trim() != readerNames[at])
                    ++at;
                if (at == readerCount)
                    return false;
                o.readers[at] = true;
            }
        }
        else
            return false;
    }
    return true;
}

// The settings keys of the program, and a few near them.
std::vector<std::string> settingsKeys()
{
    std::vector<std::string> keys { cv_t596_presetname.toStdString(),      cv_t596_reddotstate.toStdString(),
                                    cv_t596_version.toStdString(),         cv_t596_width.toStdString(),
                                    cv_t596_height.toStdString(),          cv_t596_graphType_sldr.toStdString(),
                                    cv_t596_graphradio_sldr.toStdString(), cv_t596_iometermode_btn.toStdString(),
                                    cv_t596_tooltip_btn.toStdString() };
    for (const auto& id : backupMinQIds)
        keys.push_back (id.toStdString());
    for (const auto& id : backupMaxQIds)
        keys.push_back (id.toStdString());
    return keys;
}

// Real states to start from: the fresh one, several with every parameter at a
// random value and random settings entries, one at the ends of every range, and
// the Default preset.
std::vector<juce::MemoryBlock> makeStates (PluginProcessor& p, const juce::File& presetsRoot, juce::int64 seed)
{
    std::vector<juce::MemoryBlock> states;
    juce::MemoryBlock block;
    p.getStateInformation (block);
    states.push_back (block);

    juce::Random random (seed);
    const auto keys = settingsKeys();
    for (int n = 0; n < 6; ++n)
    {
        for (auto* param : p.getParameters())
            param->setValueNotifyingHost (random.nextFloat());
        for (int k = random.nextInt (8); --k >= 0;)
        {
            const auto& key = keys[(size_t) random.nextInt ((int) keys.size())];
            if (key == cv_t596_presetname.toStdString())
                p.setSettingValue (random.nextBool() ? "Sub/Deeper/Preset" : "Fuzz", key, settingsType);
            else
                p.setSettingValue (random.nextBool() ? juce::var (random.nextInt (2000))
                                                     : juce::var (random.nextDouble()),
                                   juce::String (key), settingsType);
        }
        p.getStateInformation (block);
        states.push_back (block);
    }
    for (auto* param : p.getParameters())
        param->setValueNotifyingHost (random.nextBool() ? 1.0f : 0.0f);
    p.getStateInformation (block);
    states.push_back (block);

    juce::MemoryBlock defaults;
    if (presetsRoot.getChildFile ("Default" + presetExtension).loadFileAsData (defaults))
        states.push_back (defaults);
    return states;
}

// A favourites settings file as the framework writes it, naming preset files.
std::string makeFavouritesText (const juce::File& home, const juce::StringArray& favourites)
{
    const auto file = home.getChildFile ("favourites-base.settings");
    {
        juce::PropertiesFile properties (file, favouritessettings::options());
        properties.setValue (favouritessettings::favouritesKey, favourites.joinIntoString ("\n"));
        properties.saveIfNeeded();
    }
    const auto text = file.loadFileAsString().toStdString();
    file.deleteFile();
    return text;
}

juce::MemoryBlock stateOf (PluginProcessor& p)
{
    juce::MemoryBlock b;
    p.getStateInformation (b);
    return b;
}

bool isAsideOf (const juce::File& f, const juce::File& original)
{
    // The first copy set aside is "<name>.damaged", later ones "<name>2.damaged" and
    // so on (the framework numbers a name that exists before its extension).
    return f.getParentDirectory() == original.getParentDirectory() &&
        f.getFileName().startsWith (original.getFileName()) && f.getFileName().endsWith (".damaged");
}

// Opens the editor on the desktop, paints it and runs its timers a little;
// returns the milliseconds it took.
double openEditor (PluginProcessor& p)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditorIfNeeded());
    if (editor != nullptr)
    {
        editor->setTopLeftPosition (20, 20);
        editor->addToDesktop (0);
        editor->setVisible (true);
        (void) editor->createComponentSnapshot (editor->getLocalBounds());
        juce::MessageManager::getInstance()->runDispatchLoopUntil (120);
        p.editorBeingDeleted (editor.get());
        editor.reset();
    }
    return juce::Time::getMillisecondCounterHiRes() - start;
}
} // namespace

int main (int argc, char** argv)
{
    Options o;
    if (! parse (argc, argv, o))
    {
        std::fprintf (stderr,
                      "usage: tarvolo_damaged_input [--seed S] [--count N] [--only I] [--replay FILE] "
                      "[--family legacy,xml,forms,encoding,framing] [--reader state,preset,default,favourites,reload] "
                      "[--editor-every N] [--editor-max M] [--finds FOLDER] [--max-faults F] [--verbose 1]\n");
        return 2;
    }
    const bool replaying = o.replay != juce::File();
    juce::MemoryBlock replayBytes;
    if (replaying && ! o.replay.loadFileAsData (replayBytes))
    {
        std::fprintf (stderr, "cannot read %s\n", o.replay.getFullPathName().toRawUTF8());
        return 2;
    }

    // Thousands of preset files are written: in memory where the system has a
    // memory file system, so the run waits on no disk.
    const juce::File shm ("/dev/shm");
    const auto home = shm.isDirectory() && shm.hasWriteAccess()
        ? tarvolo::test::makeFreshHomeIn (shm, "damaged-" + juce::String (o.seed))
        : tarvolo::test::makeFreshHome ("damaged-" + juce::String (o.seed));
    if (o.editorEvery > 0)
        tarvolo::test::internWindowManagerAtoms();
    juce::ScopedJuceInitialiser_GUI juce;
    finds::install (replaying ? o.finds.getChildFile ("replayed") : o.finds, o.seed);

    juce::StringArray alerts;
    setPresetAlertSink ([&] (const juce::String&, const juce::String& text) { alerts.add (text); });

    const auto presetsRoot = juce::File (getPresetsFolder());
    const auto outside = home.getChildFile ("outside");
    outside.createDirectory();
    outside.getChildFile ("x").replaceWithText ("must stay");
    home.getChildFile ("outside.T596Preset").replaceWithText ("must stay");
    const auto favouritesFile = favouritessettings::location();
    favouritesFile.getParentDirectory().createDirectory();

    int faults = 0;
    const juce::String acceptMark = "cv_t596_fuzzmark";
    {
        auto processor = std::make_unique<PluginProcessor>();
        processor->setRateAndBufferSizeDetails (48000.0, 64);
        processor->prepareToPlay (48000.0, 64);
        auto mirror = std::make_unique<PluginProcessor>();

        CaseMakerSetup setup;
        setup.seed = o.seed;
        setup.states = makeStates (*processor, presetsRoot, o.seed);
        for (auto* param : processor->getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param))
                setup.words.parameterIds.push_back (ranged->getParameterID().toStdString());
        setup.words.settingsKeys = settingsKeys();
        setup.words.outside = outside.getFullPathName().toStdString();
        setup.families = o.families;
        setup.stateBlocks = o.readers[stateReader] || o.readers[presetReader] || o.readers[defaultReader];
        setup.favourites = o.readers[favouritesReader] || o.readers[reloadReader];

        presetsRoot.getChildFile ("Sub/Deeper").createDirectory();
        const juce::File presetFiles[] { presetsRoot.getChildFile ("Fuzz" + presetExtension),
                                         presetsRoot.getChildFile ("Sub/Fuzz" + presetExtension),
                                         presetsRoot.getChildFile ("Sub/Deeper/Preset" + presetExtension) };
        const auto defaultFile = presetsRoot.getChildFile ("Default" + presetExtension);
        for (const auto& f : presetFiles)
            f.replaceWithData (setup.states[1].getData(), setup.states[1].getSize());
        setup.favouritesText = makeFavouritesText (home,
                                                   { presetFiles[0].getFullPathName(), presetFiles[2].getFullPathName(),
                                                     outside.getFullPathName() });

        auto manager = std::make_unique<MPresetManager> (processor.get());
        const CaseMaker maker (setup);

        // The presets root is the preset manager's to change, and the favourites
        // file (with what it sets aside, and so its folder's listing) the favourites reader's.
        const auto leaveOut = [&] (const juce::File& f)
        {
            return f == presetsRoot || f.isAChildOf (presetsRoot) || f == favouritesFile ||
                f == favouritesFile.getParentDirectory() || isAsideOf (f, favouritesFile);
        };
        const auto before = snapshotOf (home, leaveOut);

        const auto start = juce::Time::getMillisecondCounterHiRes();
        int made[familyCount] {}, favouritesInputs = 0, nonFinite = 0, deep = 0, accepted = 0, editorOpenings = 0,
                                  flaggedOpenings = 0;
        double slowestEditor = 0.0;

        const int first = replaying ? 0 : juce::jmax (0, o.only);
        const int last = replaying ? 1 : (o.only >= 0 ? o.only + 1 : o.count);
        for (int i = first; i < last && faults < o.maxFaults; ++i)
        {
            FuzzCase c;
            if (replaying)
            {
                c.bytes = replayBytes;
                c.target = finds::targetOfFile (o.replay);
                c.kind = "replay of " + o.replay.getFileName();
            }
            else
                c = maker.make (i);
            ++made[(int) c.family];
            favouritesInputs += c.target == Target::favourites ? 1 : 0;
            nonFinite += c.nonFiniteParameter ? 1 : 0;
            deep += c.deep ? 1 : 0;
            if (o.verbose)
            {
                std::printf ("input %d: %s, %d bytes\n", i, c.kind.toRawUTF8(), (int) c.bytes.getSize());
                std::fflush (stdout);
            }

            bool reported = false;
            auto report = [&] (const char* reader, const juce::String& fault)
            {
                if (fault.isEmpty())
                    return;
                const auto file = finds::record (c, i);
                std::printf ("FAULT seed %lld input %d [%s] (%s): %s\n", (long long) o.seed, i, reader,
                             c.kind.substring (0, 300).toRawUTF8(), fault.toRawUTF8());
                if (! reported)
                    std::printf (
                        "  written to %s\n  replay: tarvolo_damaged_input --replay %s (or --seed %lld --only %d)\n",
                        file.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8(), (long long) o.seed, i);
                std::fflush (stdout);
                reported = true;
                ++faults;
            };
            auto checkPlaying = [&] (const char* reader, PluginProcessor& p, bool reread)
            {
                report (reader, parameterFault (p));
                report (reader, renderFault (p));
                report (reader, savedStateFault (p, reread ? mirror.get() : nullptr));
            };
            const bool reread = i % 8 == 0 || c.nonFiniteParameter || replaying;

            if (c.target == Target::stateBlock)
            {
                // 1. The host restores it. A refused block leaves the state as it was.
                if (o.readers[stateReader])
                {
                    finds::arm (c, i, "state", 30000);
                    processor->setSettingValue (1, acceptMark, settingsType);
                    const auto held = stateOf (*processor);
                    processor->setStateInformation (c.bytes.getData(), (int) c.bytes.getSize());
                    if (processor->getSettingValue (acceptMark, settingsType).toString() == invalidSettingText)
                        ++accepted; // the mark written before is gone: the block replaced the state
                    else if (stateOf (*processor) != held)
                        report ("state", "a refused state block changed the state");
                    checkPlaying ("state", *processor, reread);
                }

                // 2. The user loads it as a preset file (a refused file is reported
                // and changes nothing), steps to it, saves over it and next to it.
                if (o.readers[presetReader])
                {
                    finds::arm (c, i, "preset", 30000);
                    const auto& file = presetFiles[i % 3];
                    file.replaceWithData (c.bytes.getData(), c.bytes.getSize());
                    const int alertsBefore = alerts.size();
                    const auto held = stateOf (*processor);
                    manager->loadPreset (file);
                    if (alerts.size() > alertsBefore && stateOf (*processor) != held)
                        report ("preset", "a refused preset file changed the state");
                    checkPlaying ("preset", *processor, reread);
                    if (i % 8 == 0)
                    {
                        manager->refreshPresetNameDisplay();
                        (void) manager->presetFileNamedInState();
                    }
                    if (i % 32 == 16)
                    {
                        manager->buttonClicked (i % 64 == 16 ? &manager->nextButton : &manager->previousButton);
                        checkPlaying ("preset previous/next", *processor, false);
                    }
                    if (i % 64 == 0)
                    {
                        manager->syncToCurrentPreset();
                        manager->overwriteSelectedPreset();
                        manager->savePresetAs (
                            processor->getSettingValue (cv_t596_presetname, settingsType).toString());
                        processor->writeDefaultPresetSetting (2.0, cv_t596_iometermode_btn, settingsType);
                        checkPlaying ("preset sync/overwrite/save as", *processor, false);
                        for (const auto& f : presetsRoot.findChildFiles (juce::File::findFiles, true, "*"))
                            if (std::find (std::begin (presetFiles), std::end (presetFiles), f) ==
                                    std::end (presetFiles) &&
                                f != defaultFile)
                                f.deleteFile();
                    }
                }

                // 3. It is the Default preset a new instance starts from: one the
                // reader refuses is set aside (nothing lost) and a usable one written.
                if (o.readers[defaultReader] && (i % 32 == 0 || (c.deep && i % 8 == 0) || ! o.readers[stateReader]))
                {
                    finds::arm (c, i, "default", 30000);
                    for (const auto& f : presetsRoot.findChildFiles (juce::File::findFiles, false, "*.damaged*"))
                        f.deleteFile();
                    mirror->setSettingValue (1, acceptMark, settingsType);
                    mirror->setStateInformation (c.bytes.getData(), (int) c.bytes.getSize());
                    const bool refused = c.bytes.getSize() == 0 ||
                        mirror->getSettingValue (acceptMark, settingsType).toString() != invalidSettingText;

                    defaultFile.replaceWithData (c.bytes.getData(), c.bytes.getSize());
                    {
                        PluginProcessor fresh;
                        fresh.prepareToPlay (48000.0, 64);
                        checkPlaying ("default", fresh, false);

                        juce::MemoryBlock now;
                        defaultFile.loadFileAsData (now);
                        if (refused)
                        {
                            bool kept = c.bytes.getSize() == 0;
                            for (const auto& f :
                                 presetsRoot.findChildFiles (juce::File::findFiles, false, "*.damaged*"))
                            {
                                juce::MemoryBlock aside;
                                kept = kept || (f.loadFileAsData (aside) && aside == c.bytes);
                            }
                            if (now == c.bytes && c.bytes.getSize() > 0)
                                report ("default", "a refused Default preset stays in place");
                            else if (! kept)
                                report ("default", "a refused Default preset was not kept aside");
                            else if (auto xml =
                                         juce::AudioProcessor::getXmlFromBinary (now.getData(), (int) now.getSize());
                                     xml == nullptr || ! xml->hasTagName (productCode))
                                report ("default", "no usable Default preset was written in place of a refused one");
                        }
                        else if (now.getSize() == 0)
                            report ("default", "an accepted Default preset is gone");

                        fresh.writeDefaultPresetSetting (1, cv_t596_tooltip_btn, settingsType);
                        DefaultSizeWriter::write (fresh.presetFolder, 1000, 500);
                    }
                    for (const auto& f : presetsRoot.findChildFiles (juce::File::findFiles, false, "*.damaged*"))
                        f.deleteFile();
                    defaultFile.replaceWithData (setup.states.back().getData(), setup.states.back().getSize());
                }
            }
            else
            {
                // 4. The favourites settings file: read when a preset manager is
                // built (each editor opening).
                favouritesFile.replaceWithData (c.bytes.getData(), c.bytes.getSize());
                if (o.readers[favouritesReader])
                {
                    finds::arm (c, i, "favourites", 30000);
                    {
                        auto properties = favouritessettings::create();
                        (void) properties->getValue (favouritessettings::favouritesKey);
                    }
                    if (i % 4 == 0 || replaying)
                    {
                        if (! favouritesFile.existsAsFile())
                            favouritesFile.replaceWithData (c.bytes.getData(), c.bytes.getSize());
                        MPresetManager another (processor.get());
                    }
                }
                // 5. And read again by an open browser before it changes the list,
                // when the file changed on disk under it (another editor saved).
                if (o.readers[reloadReader])
                {
                    finds::arm (c, i, "reload", 30000);
                    if (! favouritesFile.existsAsFile())
                        favouritesFile.replaceWithData (c.bytes.getData(), c.bytes.getSize());
                    // A move that touches no favourite: the list reads the file first.
                    manager->listModel.favouritesFollowMove (home.getChildFile ("no-such-preset"),
                                                             home.getChildFile ("no-such-preset-either"));
                }
            }

            // 6. Now and then the editor opens on what the input left.
            const bool flagged = c.nonFiniteParameter && flaggedOpenings < o.editorMax;
            if (o.editorEvery > 0 && (i % o.editorEvery == 0 || flagged || replaying))
            {
                if (c.target == Target::favourites && ! favouritesFile.existsAsFile())
                    favouritesFile.replaceWithData (c.bytes.getData(), c.bytes.getSize());
                finds::arm (c, i, "editor", 5000);
                const double ms = openEditor (*processor);
                ++editorOpenings;
                flaggedOpenings += flagged ? 1 : 0;
                slowestEditor = juce::jmax (slowestEditor, ms);
                if (ms > 5000.0)
                    report ("editor", "the editor took " + juce::String (ms, 0) + " ms to open");
                report ("editor", parameterFault (*processor));
            }
            if (c.target == Target::favourites)
            {
                favouritesFile.deleteFile();
                for (const auto& f :
                     favouritesFile.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*"))
                    if (isAsideOf (f, favouritesFile))
                        f.deleteFile();
            }

            finds::disarm();
            if (i % 1000 == 0 || i == last - 1)
                for (const auto& d : differences (before, snapshotOf (home, leaveOut)))
                    report ("outside the presets root", d);
        }

        const auto seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
        std::printf ("seed %lld: %d inputs in %.1f s (legacy %d, xml %d, forms %d, encoding %d, framing %d; %d "
                     "favourites files, %d with a parameter id and a non-finite value, %d nested deep); %d state "
                     "blocks accepted; %d alerts; editor opened %d times (slowest %.0f ms); %d faults\n",
                     (long long) o.seed, last - first, seconds, made[0], made[1], made[2], made[3], made[4],
                     favouritesInputs, nonFinite, deep, accepted, alerts.size(), editorOpenings, slowestEditor, faults);

        manager.reset();
        mirror.reset();
        processor.reset();
    }

    setPresetAlertSink ({});
    home.deleteRecursively();
    return faults == 0 ? 0 : 1;
}
