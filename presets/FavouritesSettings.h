#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The preset manager's settings file: an XML properties file in the user's
// application data folder, sub-folder "Corvane", named after the product's
// folder name with "_Presets" and the suffix "settings". Its one key,
// "favoritePresets", holds the full paths of the favourite presets joined with
// "\n". Changes reach the disk 200 ms after the last one (the framework's save
// timer) and when the object is destroyed. Message thread only.
namespace favouritessettings
{
// The key of the favourite list.
extern const char* const favouritesKey;

// The options of the settings file.
juce::PropertiesFile::Options options();

// Where the file lives. Windows and macOS: where the framework puts a file of
// these options (%APPDATA%\Corvane\... and ~/Library/Application Support/Corvane/...).
// Elsewhere the framework would put it straight into the home folder
// (~/Corvane); it goes to the user's configuration folder instead
// ($XDG_CONFIG_HOME, else ~/.config), where Linux keeps application data.
juce::File location();

// Tests point the file elsewhere (on systems whose application data folder
// does not follow HOME); an empty File restores the normal place.
void setLocationOverride (const juce::File& file);

// A properties object on that file, loaded from disk when the file exists.
std::unique_ptr<juce::PropertiesFile> create();
} // namespace favouritessettings
