#include "presets/PresetFiles.h"

#include "shared/Identifiers.h"
#include "shared/StateBlockReader.h"
#include "shared/platform/Platform.h"

namespace
{
juce::String defaultPresetFileName()
{
    return "Default" + presetExtension;
}

juce::File presetsRootFolder()
{
    return platform::getCommonDocumentsFolder().getChildFile ("Corvane/" + productFolderName + "/Presets");
}

// Looks only at the top level of root. A relative or empty root gives an empty list, because
// juce::File expects an absolute path.
juce::Array<juce::File> presetFilesIn (const juce::String& root)
{
    if (! juce::File::isAbsolutePath (root))
        return {};
    return juce::File (root).findChildFiles (juce::File::findFiles, false, "*" + presetExtension);
}

// Changes the live state tree, so the caller must already hold the state lock. With a null undo
// the entry is added without an undo step.
void appendSetting (juce::AudioProcessorValueTreeState& state, juce::UndoManager* undo, const juce::String& key,
                    const juce::var& value)
{
    juce::ValueTree entry (settingsType);
    entry.setProperty ("id", key, undo);
    entry.setProperty ("value", value, undo);
    state.state.appendChild (entry, undo);
}

// A Default preset that a processor could load: a non-empty state block of ours.
bool holdsUsableState (const juce::File& file)
{
    juce::MemoryBlock data;
    if (! readPresetFile (file, data) || data.getSize() == 0)
        return false;
    // The cast to int cannot overflow: readPresetFile has already refused anything above 16 MiB.
    const auto xml = stateblock::readXml (data.getData(), (int) data.getSize());
    return xml != nullptr && xml->getTagName().equalsIgnoreCase (productCode);
}

// Keeps a damaged Default beside the root under a name that is no preset, so
// nothing the user had is lost and a fresh Default can take its place. Only an
// empty regular file is removed; anything else (a folder, a pipe, a device or a
// link to one) is renamed, never deleted.
bool moveAside (const juce::File& file)
{
    juce::MemoryBlock none;
    if (platform::readRegularFile (file, 0, none) == platform::FileRead::ok)
        return file.deleteFile();
    // Renamed as it is: a pipe, a device, a folder or a link (even one that leads
    // nowhere, which the framework's move would not touch) keeps what it was.
    return platform::setAsideAsDamaged (file);
}

// Writes through a hidden temporary file that replaces the target only when complete.
bool writeWhole (const juce::File& target, const juce::MemoryBlock& block)
{
    // Refusing an empty block keeps an existing target from being replaced by an empty file.
    if (block.getSize() == 0)
        return false;
    juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);
    // The size is compared before the swap, so a short write leaves the old target in place. The
    // temporary file is removed when temp goes out of scope.
    return temp.getFile().appendData (block.getData(), block.getSize()) &&
        temp.getFile().getSize() == (juce::int64) block.getSize() && temp.overwriteTargetFileWithTemporary();
}
} // namespace

bool readPresetFile (const juce::File& file, juce::MemoryBlock& block)
{
    return platform::readRegularFile (file, maxPresetFileSize, block) == platform::FileRead::ok;
}

juce::String getPresetsFolder()
{
    return presetsRootFolder().getFullPathName();
}

juce::File getFavouritesFolder()
{
    return presetsRootFolder().getChildFile ("FAV");
}

bool isDefaultPresetFileName (const juce::String& fileName)
{
    return juce::File::areFileNamesCaseSensitive() ? fileName == defaultPresetFileName()
                                                   : fileName.equalsIgnoreCase (defaultPresetFileName());
}

juce::Array<juce::File> listPresetFiles (const PresetFolderHelper& folder)
{
    for (const auto& file : presetFilesIn (folder.root))
        if (platform::fileNameOf (file.getFullPathName()).startsWithChar ('.'))
            file.deleteFile();

    // The folder is listed a second time because the first list still names the files just
    // deleted.
    return presetFilesIn (folder.root);
}

juce::Array<juce::File> createDefaultPreset (const PresetFolderHelper& folder, juce::Array<juce::File> files)
{
    // A folder (or a link to one) under the Default's name is no preset either,
    // though no listing of files shows it: it is damaged like any other.
    const auto target = presetsRootFolder().getChildFile (defaultPresetFileName());
    if (target.isDirectory())
        files.add (target);

    // An empty or damaged Default counts as missing: it is moved aside and rewritten.
    bool damaged = false;
    for (const auto& file : files)
    {
        if (! isDefaultPresetFileName (platform::fileNameOf (file.getFullPathName())))
            continue;
        if (holdsUsableState (file))
            return files;
        damaged = true;
    }

    if (folder.valueTreeState == nullptr)
        return files;

    if (damaged)
    {
        for (int i = files.size(); --i >= 0;)
        {
            if (! isDefaultPresetFileName (platform::fileNameOf (files[i].getFullPathName())))
                continue;
            if (! moveAside (files[i]))
                return files; // it stays, and its state is simply not loaded
            files.remove (i);
        }
    }

    target.getParentDirectory().createDirectory();

    auto& state = *folder.valueTreeState;
    juce::ValueTree copy;
    {
        const juce::CriticalSection noLock;
        const juce::ScopedLock lock (folder.stateLock != nullptr ? *folder.stateLock : noLock);
        appendSetting (state, folder.undoManager, cv_t596_presetname, "Default");
        appendSetting (state, folder.undoManager, cv_t596_width, 931.0);
        appendSetting (state, folder.undoManager, cv_t596_height, 489.0);
        copy = state.copyState();
    }

    if (auto xml = copy.createXml())
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
        writeWhole (target, block);
    }

    files.add (target);
    return files;
}

void loadDefaultPreset (const PresetFolderHelper& folder, juce::AudioProcessor& processor)
{
    const auto files = createDefaultPreset (folder, presetFilesIn (folder.root));

    for (const auto& file : files)
    {
        if (! isDefaultPresetFileName (platform::fileNameOf (file.getFullPathName())))
            continue;

        juce::MemoryBlock data;
        // An unreadable or empty file is skipped, and the processor keeps the state it has.
        if (readPresetFile (file, data) && data.getSize() > 0)
            processor.setStateInformation (data.getData(), (int) data.getSize());
    }
}
