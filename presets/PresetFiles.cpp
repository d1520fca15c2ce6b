#include "presets/PresetFiles.h"

#include "shared/Identifiers.h"
#include "shared/platform/Platform.h"

namespace
{
juce::String defaultPresetFileName() { return "Default" + presetExtension; }

juce::File presetsRootFolder()
{
    return platform::getCommonDocumentsFolder().getChildFile ("Corvane/" + productFolderName + "/Presets");
}

juce::Array<juce::File> presetFilesIn (const juce::String& root)
{
    if (! juce::File::isAbsolutePath (root))
        return {};
    return juce::File (root).findChildFiles (juce::File::findFiles, false,
                                             "*" + presetExtension);
}

void appendSetting (juce::AudioProcessorValueTreeState& state, juce::UndoManager* undo, const juce::String& key,
                    const juce::var& value)
{
    juce::ValueTree entry (settingsType);
    entry.setProperty ("id", key, undo);
    entry.setProperty ("value", value, undo);
    state.state.appendChild (entry, undo);
}
} // namespace

juce::String getPresetsFolder() { return presetsRootFolder().getFullPathName(); }

juce::File getFavouritesFolder() { return presetsRootFolder().getChildFile ("FAV"); }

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

    return presetFilesIn (folder.root);
}

juce::Array<juce::File> createDefaultPreset (const PresetFolderHelper& folder, juce::Array<juce::File> files)
{
    for (const auto& file : files)
        if (isDefaultPresetFileName (platform::fileNameOf (file.getFullPathName())))
            return files;

    if (folder.valueTreeState == nullptr)
        return files;

    const auto target = presetsRootFolder().getChildFile (defaultPresetFileName());
    target.create();

    auto& state = *folder.valueTreeState;
    appendSetting (state, folder.undoManager, cv_t596_presetname, "Default");
    appendSetting (state, folder.undoManager, cv_t596_width, 931.0);
    appendSetting (state, folder.undoManager, cv_t596_height, 489.0);

    if (auto xml = state.copyState().createXml())
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
        target.replaceWithData (block.getData(), block.getSize());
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
        if (file.loadFileAsData (data) && data.getSize() > 0)
            processor.setStateInformation (data.getData(), (int) data.getSize());
    }
}
