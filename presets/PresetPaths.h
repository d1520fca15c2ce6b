#pragma once

#include <juce_core/juce_core.h>

// The only way a name becomes a path in the preset browser. Names come from
// outside (typed, dragged, dropped, read from a state block), so each one must
// be a single, harmless path component before it is joined to a folder, and
// every joined path must still lie inside the presets root.
// Pure functions; safe on any thread.
namespace presetpaths
{
// True when name may become one entry of a folder: not empty, not "." or "..",
// no "/" or "\", no control characters, no characters Windows forbids in names,
// not beginning with "~" or ".", not ending in a dot or a space, and not a
// Windows reserved device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or
// without an extension, any letter case).
bool isAcceptableName (const juce::String& name);

// True when name may not name an entry of parent although it is acceptable:
// "FAV" in any letter case in the presets root, where the favourites row's
// folder would be (letter case is ignored everywhere, so a library moved to
// Windows keeps working).
bool isReservedName (const juce::File& parent, const juce::String& name);

// The presets root as a File.
juce::File presetsRoot();

// True when file is the presets root or lies below it, after resolving "..",
// "." and symbolic links on both sides.
bool liesInsidePresetsRoot (const juce::File& file);
bool liesStrictlyInsidePresetsRoot (const juce::File& file);

// parent's entry called name, or an empty File when the name is refused or the
// result would lie outside the presets root.
juce::File childInsideRoot (const juce::File& parent, const juce::String& name);

// An absolute path string as a File, or an empty File when the text is not an
// absolute path (this also refuses "~" paths, which juce::File would expand).
juce::File fileFromAbsolutePath (const juce::String& path);

// True when folder holds an entry whose name equals name, letter case ignored:
// on a case-sensitive file system a near-twin still counts as a clash, so no
// operation ends with two entries a Windows user could not tell apart.
bool hasClashingEntry (const juce::File& folder, const juce::String& name);
} // namespace presetpaths
