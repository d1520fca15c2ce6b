#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Preset files live in one folder tree under the machine's common documents
// folder; a preset file holds exactly the processor's state block.

// The processor's record of the presets root. The two pointers are set by
// whoever loads the Default preset, just before the load. The lock is the one
// under which the processor's state tree is written and copied (a host may save
// on its own thread at any time); set by the processor, taken by whatever here
// writes settings into the live state.
struct PresetFolderHelper
{
    juce::String root;
    juce::AudioProcessorValueTreeState* valueTreeState = nullptr;
    juce::UndoManager* undoManager = nullptr;
    juce::CriticalSection* stateLock = nullptr;
};

// Full path of the presets root: <common documents>/Corvane/T596 Tarvolo/Presets.
juce::String getPresetsFolder();

// The favourites folder behind the tree's "Favorites" item.
juce::File getFavouritesFolder();

// True for the Default preset's file name. On a case-sensitive file system only
// the exact name counts, so a second file differing only in case is never taken
// for (or overwritten as) the Default preset.
bool isDefaultPresetFileName (const juce::String& fileName);

// A preset file holds one state block of a few kilobytes; anything larger than
// this is not one of ours and is never read (a huge file would only exhaust memory).
constexpr juce::int64 maxPresetFileSize = 16 * 1024 * 1024;

// Reads a whole preset file into block (replacing its content). False when the
// file is missing, unreadable, larger than maxPresetFileSize or no regular file
// (a folder, a pipe, a device, a socket or a link to one: never opened to wait
// on or read without end).
bool readPresetFile (const juce::File& file, juce::MemoryBlock& block);

// The preset files directly in the root, after the dot files there were deleted.
juce::Array<juce::File> listPresetFiles (const PresetFolderHelper& folder);

// Makes sure a usable Default preset exists in the root: when none of files is
// the Default preset, or the Default there is empty or holds no state of ours
// (it is then moved aside as "Default.T596Preset.damaged", an empty regular
// file is removed; a folder, a pipe, a device or a socket of that name counts as
// damaged and is moved aside too), records the preset name and default editor size in the live state
// and writes the whole state as the Default preset, through a temporary file
// that replaces the target only when complete. Returns files, with the new file
// in place of the damaged one.
juce::Array<juce::File> createDefaultPreset (const PresetFolderHelper& folder, juce::Array<juce::File> files);

// Creates the Default preset when missing and loads it into the processor.
// Message thread (the thread that constructs the processor or the editor).
void loadDefaultPreset (const PresetFolderHelper& folder, juce::AudioProcessor& processor);
