#include "presets/FavouritesSettings.h"

#include "shared/Identifiers.h"
#include "shared/StateBlockReader.h"

#include <cstdlib>

namespace favouritessettings
{
const char* const favouritesKey = "favoritePresets";

namespace
{
juce::File& locationOverride()
{
    static juce::File file;
    return file;
}
} // namespace

void setLocationOverride (const juce::File& file)
{
    locationOverride() = file;
}

juce::PropertiesFile::Options options()
{
    juce::PropertiesFile::Options o;
    o.applicationName = productFolderName + "_Presets";
    o.filenameSuffix = "settings";
    o.folderName = "Corvane";
    o.osxLibrarySubFolder = "Application Support";
    o.commonToAllUsers = false;
    o.ignoreCaseOfKeyNames = false;
    o.doNotSave = false;
    o.millisecondsBeforeSaving = 200;
    o.storageFormat = juce::PropertiesFile::storeAsXML;
    o.processLock = nullptr;
    return o;
}

juce::File location()
{
    if (locationOverride() != juce::File())
        return locationOverride();

    const auto o = options();
#if JUCE_WINDOWS || JUCE_MAC
    return o.getDefaultFile();
#else
    // The framework reads ~/.config and ignores XDG_CONFIG_HOME; honour it when
    // it names an absolute folder, as the XDG rules ask.
    juce::File config;
    if (const char* xdg = std::getenv ("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/')
        config = juce::File (juce::CharPointer_UTF8 (xdg));
    else
        config = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config");

    return config.getChildFile (o.folderName).getChildFile (o.applicationName + "." + o.filenameSuffix);
#endif
}

std::unique_ptr<juce::PropertiesFile> create()
{
    // The framework parses the file as it opens it, recursing once per element
    // level: a file nested deeper than any settings file is moved aside first
    // (kept, under a name the framework never reads) and the list starts empty.
    const auto file = location();
    juce::MemoryBlock text;
    if (file.existsAsFile() && file.loadFileAsData (text) &&
        stateblock::nestingDepth (static_cast<const char*> (text.getData()), text.getSize(), stateblock::maxNesting) >
            stateblock::maxNesting)
        file.moveFileTo (file.getSiblingFile (file.getFileName() + ".damaged").getNonexistentSibling (false));

    return std::make_unique<juce::PropertiesFile> (file, options());
}
} // namespace favouritessettings
