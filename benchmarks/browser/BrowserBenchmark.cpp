// The preset browser on a library a user can have: 10,000 presets in 500 folders
// (20 groups of 24 sets, 20 presets in every folder), with 200 favourites, built in a
// fresh temporary home. Times what the user does, with the real components (the
// panel, its tree, list and operations, each act followed by a paint of the panel
// as the next frame would show it):
//   - opening the browser (a click on the preset name),
//   - one Next click,
//   - a star click in favourites mode,
//   - a rebuild after a folder rename,
//   - a search for the current preset (its folder closed and never listed yet).
// Two references measured in the same run show the machine's own file-system
// speed: listing one folder of presets, and walking all 500 folders once (the
// work every rebuild did while each folder opened and listed itself as it was
// added). Prints a table of milliseconds (median and slowest of the repetitions)
// with the targets. A program that prints figures, not a test.

#include "editor/browser/MPresetManager.h"
#include "engine/PluginProcessor.h"
#include "presets/FavouritesSettings.h"
#include "shared/Identifiers.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{
constexpr int groups = 20, setsPerGroup = 24, presetsPerSet = 20, favouriteCount = 200;
constexpr int folderCount = groups * (1 + setsPerGroup);
constexpr int repetitions = 7;

juce::String twoDigits (int n)
{
    return juce::String (n).paddedLeft ('0', 2);
}

juce::File presetsRoot()
{
    return juce::File (getPresetsFolder());
}

juce::String groupName (int g)
{
    return "Group " + twoDigits (g);
}
juce::String setName (int s)
{
    return "Set " + twoDigits (s);
}
// Set 0 stands for the group folder itself.
juce::File presetFile (int g, int s, int p)
{
    const auto folder = s == 0 ? groupName (g) : groupName (g) + "/" + setName (s);
    return presetsRoot().getChildFile (folder + "/Preset " + twoDigits (p) + ".T596Preset");
}

void buildLibrary (PluginProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);

    juce::StringArray favourites;
    for (int g = 1; g <= groups; ++g)
        for (int s = 0; s <= setsPerGroup; ++s)
        {
            presetFile (g, s, 1).getParentDirectory().createDirectory();
            for (int p = 1; p <= presetsPerSet; ++p)
                presetFile (g, s, p).replaceWithData (block.getData(), block.getSize());
        }

    for (int i = 0; i < favouriteCount; ++i)
    {
        const int g = 1 + i % groups, s = 1 + (i * 7) % setsPerGroup, p = 1 + (i * 3) % presetsPerSet;
        favourites.addIfNotAlreadyThere (presetFile (g, s, p).getFullPathName());
    }
    auto settings = favouritessettings::create();
    settings->setValue (favouritessettings::favouritesKey, favourites.joinIntoString ("\n"));
    settings->saveIfNeeded();
}

// The next frame of the panel: rows brought up to date, then painted.
void paint (MPresetManager& manager)
{
    manager.tree.updateVisibleItemsNow();
    juce::Image image (juce::Image::ARGB, manager.getWidth(), manager.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    manager.paintEntireComponent (g, true);
}

// Runs the posted calls (the panel lays itself out after a tree scan).
void settle()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
}

double millisecondsOf (const std::function<void()>& act)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    act();
    return juce::Time::getMillisecondCounterHiRes() - start;
}

struct Row
{
    const char* act;
    std::vector<double> times;
    double target; // 0: a reference, no target
};

std::unique_ptr<MPresetManager> makePanel (PluginProcessor& processor)
{
    auto manager = std::make_unique<MPresetManager> (&processor);
    manager->setBounds (0, 0, 931, 489);
    settle();
    return manager;
}

juce::MouseEvent clickAt (juce::Component& component, juce::Point<float> position)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, {},
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                             now, position, now, 1, false);
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto home = tarvolo::test::makeFreshHome ("browser-benchmark");

    std::vector<Row> rows;
    {
        PluginProcessor processor; // makes and loads the Default preset
        std::printf ("Building %d presets in %d folders ...\n", folderCount * presetsPerSet, folderCount);
        buildLibrary (processor);

        // The current preset sits in the middle of the library.
        const auto current = presetFile (10, 12, 5);
        processor.setSettingValue ("Group 10/Set 12/Preset 05", cv_t596_presetname, settingsType);

        // Opening the browser: the panel as the editor builds it (no target of
        // its own), then the click on the name.
        Row build { "build the panel (the editor opens)", {}, 0.0 };
        Row open { "open the browser (name click)", {}, 200.0 };
        for (int i = 0; i < repetitions; ++i)
        {
            std::unique_ptr<MPresetManager> manager;
            build.times.push_back (millisecondsOf ([&] { manager = makePanel (processor); }));
            open.times.push_back (millisecondsOf (
                [&]
                {
                    manager->onNameButtonClicked();
                    paint (*manager);
                }));
        }
        rows.push_back (build);
        rows.push_back (open);

        auto manager = makePanel (processor);
        manager->onNameButtonClicked();
        settle();

        Row next { "Next (one click)", {}, 30.0 };
        for (int i = 0; i < repetitions; ++i)
        {
            next.times.push_back (millisecondsOf (
                [&]
                {
                    manager->buttonClicked (&manager->nextButton);
                    paint (*manager);
                }));
            settle();
        }
        rows.push_back (next);

        // Star clicks in favourites mode: each takes the first row's star off,
        // then the favourite is put back (untimed) for the next repetition.
        manager->favouritesItem->setSelected (true, true);
        settle();
        Row star { "star click in favourites mode", {}, 100.0 };
        for (int i = 0; i < repetitions; ++i)
        {
            const auto path = manager->listModel.pathAtRow (0);
            const auto r = manager->list.getRowPosition (0, true);
            const auto box = MListBoxModel::starBoxForRowHeight (manager->list.getRowHeight());
            const auto event = clickAt (manager->list, r.getPosition().toFloat() + box.getCentre().toFloat());
            star.times.push_back (millisecondsOf (
                [&]
                {
                    manager->listModel.listBoxItemClicked (0, event);
                    paint (*manager);
                }));
            settle();
            manager->listModel.addFavourite (path);
            manager->listModel.setFavouritesMode (1);
        }
        rows.push_back (star);

        // A folder renamed through the rename panel; the tree is rebuilt.
        Row rename { "rebuild after a folder rename", {}, 100.0 };
        for (int i = 0; i < repetitions; ++i)
        {
            const auto from = presetsRoot().getChildFile (groupName (5) + "/" + (i % 2 == 0 ? "Set 03" : "Renamed"));
            auto folder = from;
            manager->onFolderSelected (folder);
            manager->beginRename();
            rename.times.push_back (millisecondsOf (
                [&]
                {
                    manager->renameItem (i % 2 == 0 ? "Renamed" : "Set 03");
                    paint (*manager);
                }));
            manager->renamePanel.setVisible (false);
            settle();
        }
        rows.push_back (rename);

        // The state names a preset whose folder the tree has never listed (as
        // after an A/B switch); the name click's search finds it.
        Row search { "search for the current preset", {}, 100.0 };
        for (int i = 0; i < repetitions; ++i)
        {
            manager->rebuildTree ({});
            settle();
            const auto target = presetFile (1 + (i * 3) % groups, 1 + (i * 5) % setsPerGroup, 7);
            processor.setSettingValue (
                target.getRelativePathFrom (presetsRoot()).dropLastCharacters (presetExtension.length()),
                cv_t596_presetname, settingsType);
            search.times.push_back (millisecondsOf (
                [&]
                {
                    manager->revealPath (target.getFullPathName());
                    paint (*manager);
                }));
        }
        rows.push_back (search);
        juce::ignoreUnused (current);

        // References: the same machine's plain file-system work.
        Row listing { "reference: list one folder of 20 presets", {}, 0.0 };
        Row walk { "reference: walk all 500 folders once", {}, 0.0 };
        for (int i = 0; i < repetitions; ++i)
        {
            listing.times.push_back (millisecondsOf (
                [&]
                {
                    int n = 0;
                    for (const auto& e : juce::RangedDirectoryIterator (presetFile (3, 4, 1).getParentDirectory(),
                                                                        false, "*", juce::File::findFiles))
                        n += e.getFile().hasFileExtension (presetExtension) ? 1 : 0;
                    juce::ignoreUnused (n);
                }));
            walk.times.push_back (millisecondsOf (
                [&]
                {
                    int n = 0;
                    for (const auto& e :
                         juce::RangedDirectoryIterator (presetsRoot(), true, "*", juce::File::findDirectories))
                        n += e.isHidden() ? 0 : 1;
                    juce::ignoreUnused (n);
                }));
        }
        rows.push_back (listing);
        rows.push_back (walk);

        manager.reset();
    }

    std::printf ("\nPreset browser, %d presets in %d folders, %d favourites; %d repetitions\n",
                 folderCount * presetsPerSet, folderCount, favouriteCount, repetitions);
    std::printf ("%-44s %10s %10s %10s  %s\n", "act", "median ms", "max ms", "target ms", "met");
    for (auto& row : rows)
    {
        auto sorted = row.times;
        std::sort (sorted.begin(), sorted.end());
        const double median = sorted[sorted.size() / 2], slowest = sorted.back();
        if (row.target > 0.0)
            std::printf ("%-44s %10.2f %10.2f %10.0f  %s\n", row.act, median, slowest, row.target,
                         median < row.target ? "yes" : "NO");
        else
            std::printf ("%-44s %10.2f %10.2f %10s\n", row.act, median, slowest, "-");
    }

    home.deleteRecursively();
    return 0;
}
