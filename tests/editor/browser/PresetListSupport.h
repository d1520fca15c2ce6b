#pragma once

// A preset list model over a fresh presets root, with helpers that make preset
// files and read the listed names.

#include "editor/browser/MListBox.h"
#include "presets/FavouritesSettings.h"
#include "support/TestEnvironment.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace tarvolo::test
{
struct PresetListHarness
{
    explicit PresetListHarness (const juce::String& purpose)
        : home (purpose)
    {
        root().createDirectory();
#if JUCE_WINDOWS || JUCE_MAC
        // There the application data folder does not follow HOME.
        favouritessettings::setLocationOverride (settingsFileInHome());
#endif
    }

    ~PresetListHarness()
    {
        model.settingsFile = nullptr;
        settings.reset();
        favouritessettings::setLocationOverride ({});
    }

    // Where the settings file must land for this home.
    juce::File settingsFileInHome() const
    {
#if JUCE_WINDOWS || JUCE_MAC
        return home.folder().getChildFile ("AppData/Corvane/T596 Tarvolo_Presets.settings");
#else
        // The test environment points XDG_CONFIG_HOME at <home>/.config.
        return home.folder().getChildFile (".config/Corvane/T596 Tarvolo_Presets.settings");
#endif
    }

    juce::File root() const
    {
        return home.documents().getChildFile ("Corvane/T596 Tarvolo/Presets");
    }

    juce::File makePreset (const juce::String& relative, const juce::String& content = "preset") const
    {
        auto f = root().getChildFile (relative);
        f.getParentDirectory().createDirectory();
        f.replaceWithText (content);
        return f;
    }

    // A file whose name is taken as it is (getChildFile would read "/", "~" and "..").
    juce::File makeNamed (const juce::File& folder, const juce::String& fileName) const
    {
        folder.createDirectory();
        juce::File f (folder.getFullPathName() + juce::File::getSeparatorString() + fileName);
        f.replaceWithText ("preset");
        return f;
    }

    juce::StringArray names() const
    {
        juce::StringArray result;
        for (const auto& p : model.rows)
            result.add (MListBoxModel::presetDisplayName (p));
        return result;
    }

    // The preset manager's settings file, as the manager makes it.
    void attachSettings()
    {
        settings = favouritessettings::create();
        model.settingsFile = settings.get();
        model.loadFavourites();
    }

    // An absolute path below a folder that is never created, for tests of path
    // arithmetic alone ("a/b" uses "/" between elements on every system).
    static juce::String pathIn (const juce::String& relative)
    {
        return juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("tarvolo-no-such-folder")
                   .getFullPathName() +
            juce::File::getSeparatorString() + relative.replaceCharacter ('/', juce::File::getSeparatorChar());
    }

    static void pump (int ms)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
    }

    ScopedFreshHome home;
    std::unique_ptr<juce::PropertiesFile> settings;
    MListBoxModel model;
};
} // namespace tarvolo::test
