/*
 * Packs preset drags into vars, unpacks them again and decides which files count as movable
 * presets. Builders and readers share nothing but the property names and the "kind" text, so a
 * change to one side needs the same change on the other.
 */
#include "presets/DragDescriptions.h"

#include "presets/PresetPaths.h"
#include "shared/Identifiers.h"
#include "shared/platform/Platform.h"

juce::var makeFolderDragDescription (const juce::String& path)
{
    // The var holds a counted reference to the object, which is deleted with the last var that
    // refers to it.
    auto* object = new juce::DynamicObject();
    object->setProperty ("kind", "dir");
    object->setProperty ("path", path);
    return juce::var (object);
}

juce::var makeFilesDragDescription (const juce::StringArray& paths)
{
    juce::Array<juce::var> list;
    for (const auto& p : paths)
        list.add (p);

    auto* object = new juce::DynamicObject();
    object->setProperty ("kind", "files");
    object->setProperty ("paths", list);
    return juce::var (object);
}

bool readFolderDragDescription (const juce::var& description, juce::File& path)
{
    auto* object = description.getDynamicObject();
    if (object == nullptr || object->getProperty ("kind").toString() != "dir")
        return false;

    // A refused path comes back as an empty File and still overwrites the caller's value; a wrong
    // kind leaves that value untouched.
    path = presetpaths::fileFromAbsolutePath (object->getProperty ("path").toString());
    return path != juce::File();
}

bool readFilesDragDescription (const juce::var& description, juce::Array<juce::File>& files)
{
    auto* object = description.getDynamicObject();
    if (object == nullptr || object->getProperty ("kind").toString() != "files")
        return false;

    // The pointer is null when "paths" is absent or not an array.
    const auto* list = object->getProperty ("paths").getArray();
    if (list == nullptr || list->isEmpty())
        return false;

    // Collected locally so that failure leaves the caller's list as it was: if the second of three
    // paths is refused, none arrive.
    juce::Array<juce::File> result;
    for (const auto& entry : *list)
    {
        const auto file = presetpaths::fileFromAbsolutePath (entry.toString());
        if (file == juce::File())
            return false;
        result.add (file);
    }

    files = result;
    return true;
}

bool isDefaultPresetFile (const juce::File& file)
{
    const auto attributes = platform::getFileAttributes (file);
    return attributes.exists && ! attributes.isFolder &&
        platform::fileNameWithoutExtensionOf (file.getFullPathName()).equalsIgnoreCase ("Default");
}

bool passesPresetFileRule (const juce::File& file)
{
    if (file.getFullPathName().isEmpty())
        return false;

    const auto attributes = platform::getFileAttributes (file);
    // The Default check queries the file's attributes again, so it comes last, after the cheaper
    // tests.
    return attributes.exists && ! attributes.isFolder && file.hasFileExtension (presetExtension) &&
        ! isDefaultPresetFile (file);
}
