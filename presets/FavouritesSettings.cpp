#include "presets/FavouritesSettings.h"

#include "shared/Identifiers.h"
#include "shared/StrictXmlReader.h"
#include "shared/platform/Platform.h"

#include <cstdlib>

namespace favouritessettings
{
const char* const favouritesKey = "favoritePresets";
const juce::int64 maxFileSize = 16 * 1024 * 1024;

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

namespace
{
// The framework's properties object parses its file itself, with its lenient
// parser, and opens it blocking; so before it may, the file must pass the
// reader every stored XML passes: a regular file, at most maxFileSize, strict
// XML. Whatever fails is moved aside (kept, under a name the framework never
// reads) so the list starts empty, and never deleted. An empty regular file is
// left: the framework reads nothing from it and writes over it.
// True when the framework may read the file (or find it missing).
bool safeToRead (const juce::File& file)
{
    juce::MemoryBlock text;
    switch (platform::readRegularFile (file, maxFileSize, text))
    {
        case platform::FileRead::missing:
            // A link that leads nowhere is no settings file either: kept aside,
            // so the next save writes a file of ours in its place.
            return ! platform::getFileAttributes (file).isLink || platform::setAsideAsDamaged (file);
        case platform::FileRead::unreadable: return false;
        case platform::FileRead::ok:
            if (text.isEmpty() || strictxml::parse (static_cast<const char*> (text.getData()), text.getSize()))
                return true;
            break;
        case platform::FileRead::notRegularFile:
        case platform::FileRead::tooLarge: break;
    }
    return platform::setAsideAsDamaged (file);
}
} // namespace

std::unique_ptr<juce::PropertiesFile> create()
{
    const auto file = location();
    if (! safeToRead (file))
        return {};
    return std::make_unique<juce::PropertiesFile> (file, options());
}

bool reload (juce::PropertiesFile& settings)
{
    if (! settings.getFile().existsAsFile() || ! safeToRead (settings.getFile()))
        return false;
    return settings.reload();
}
} // namespace favouritessettings
