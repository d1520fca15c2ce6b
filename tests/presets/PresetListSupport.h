#pragma once

// A preset list model over a fresh presets root, with helpers that make preset
// files and read the listed names.

#include "presets/FavouritesSettings.h"
#include "presets/MListBox.h"
#include "support/TestEnvironment.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace tarvolo::test
{
struct PresetListHarness
{
    explicit PresetListHarness (const juce::String& purpose) : home (purpose) { root().createDirectory(); }

    juce::File root() const { return home.documents().getChildFile ("Corvane/T596 Tarvolo/Presets"); }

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
        juce::File f (folder.getFullPathName() + "/" + fileName);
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

    static void pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    ScopedFreshHome home;
    std::unique_ptr<juce::PropertiesFile> settings;
    MListBoxModel model;
};
} // namespace tarvolo::test
