/*
 * Stores an editor size by patching preset files in place: the bytes are parsed to XML, setEntry
 * changes the two size entries, and the XML is turned back into bytes that replace the file. The
 * other entries in the XML go back with it. The folder is listed afresh on each call, so no list
 * is kept between calls.
 */
#include "editor/DefaultSizeWriter.h"

#include "shared/Identifiers.h"
#include "shared/StateBlockReader.h"
#include "shared/platform/Platform.h"

namespace DefaultSizeWriter
{
namespace
{
juce::Array<juce::File> defaultPresetFiles (const PresetFolderHelper& folder)
{
    juce::Array<juce::File> found;
    for (const auto& file : listPresetFiles (folder))
        if (isDefaultPresetFileName (platform::fileNameOf (file.getFullPathName())))
            found.add (file);
    return found;
}

// Sets the entry's value on every matching "EXTRA" child; appends one when none matched.
void setEntry (juce::XmlElement& root, const juce::String& key, int value)
{
    bool matched = false;
    // The loop runs on after a match, so duplicate entries with the same id cannot end up with
    // different values.
    for (auto* child : root.getChildIterator())
    {
        if (child->getTagName().equalsIgnoreCase (settingsType) &&
            child->getStringAttribute ("id").equalsIgnoreCase (key))
        {
            child->setAttribute ("value", value);
            matched = true;
        }
    }

    if (! matched)
    {
        auto* entry = root.createNewChildElement (settingsType);
        entry->setAttribute ("id", key);
        entry->setAttribute ("value", value);
    }
}
} // namespace

bool write (PresetFolderHelper& folder, int width, int height)
{
    auto files = defaultPresetFiles (folder);
    if (files.isEmpty())
    {
        createDefaultPreset (folder, listPresetFiles (folder));
        // Listed again to pick up the new preset; if there is still none, the loop below is
        // skipped and the result is false.
        files = defaultPresetFiles (folder);
    }

    bool written = false;
    for (const auto& file : files)
    {
        juce::MemoryBlock data;
        if (! readPresetFile (file, data) || data.getSize() == 0)
            continue;

        auto xml = stateblock::readXml (data.getData(), (int) data.getSize());
        if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (productCode))
            continue;

        setEntry (*xml, cv_t596_width, width);
        setEntry (*xml, cv_t596_height, height);

        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
        // The write stands left of || so that it runs for every file; the other way round, the
        // first success would skip later writes.
        written = file.replaceWithData (block.getData(), block.getSize()) || written;
    }
    return written;
}
} // namespace DefaultSizeWriter
