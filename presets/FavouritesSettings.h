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

// The largest settings file read; a larger one is damaged.
extern const juce::int64 maxFileSize;

// A properties object on that file, loaded from disk when the file exists.
// The file is read only when it is a regular file of at most maxFileSize that
// holds well-formed XML as the strict reader takes it (StrictXmlReader.h);
// anything else (a folder, a pipe, a device, a socket, a link to one, a file too
// large, damaged or hostile text) is first moved aside as "<name>.damaged" and
// the favourites start empty. Null (no settings file: favourites live in memory
// only) when such a file cannot be moved aside or cannot be read at all.
std::unique_ptr<juce::PropertiesFile> create();

// Reads the file into settings again under the same checks: nothing is read
// when the file is missing, and a file that fails them is moved aside, leaving
// settings as they were. True when the file was read.
bool reload (juce::PropertiesFile& settings);
} // namespace favouritessettings
