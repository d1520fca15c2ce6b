#pragma once

#include <juce_core/juce_core.h>

// The two drag descriptions of the preset browser, each a var holding a
// DynamicObject: {"kind": "dir", "path": ...} from tree folders and
// {"kind": "files", "paths": [...]} from the preset list.
juce::var makeFolderDragDescription (const juce::String& path);
juce::var makeFilesDragDescription (const juce::StringArray& paths);

// Readers; "kind" must match exactly. Paths that are not absolute (or that
// juce::File would expand as home paths) are refused: the folder reader then
// fails, the files reader fails as a whole. A files description with no paths
// counts as no description.
bool readFolderDragDescription (const juce::var& description, juce::File& path);
bool readFilesDragDescription (const juce::var& description, juce::Array<juce::File>& files);

// True when file exists, is not a folder and is named "Default" with any
// extension, letter case ignored: the protected preset is never dragged.
bool isDefaultPresetFile (const juce::File& file);

// A preset file that may be moved, copied or imported: an existing file (not a
// folder) with the preset extension that is not the Default preset.
bool passesPresetFileRule (const juce::File& file);
