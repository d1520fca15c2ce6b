#pragma once

#include <juce_core/juce_core.h>

// A process-wide notice that a preset file or a preset folder moved on disk
// (rename, or a move by drag and drop in the tree). Whatever remembers preset
// paths listens, so that favourites and the current preset follow the file
// instead of pointing at a name that no longer exists. Every open editor of the
// module hears every move. Message thread only.
namespace presetmoves
{
class Listener
{
public:
    virtual ~Listener() = default;

    // from no longer exists; what was there (a file, or a folder with
    // everything below it) is now at to.
    virtual void presetMoved (const juce::File& from, const juce::File& to) = 0;
};

void addListener (Listener* listener);
void removeListener (Listener* listener);

// Call after a successful move of a preset file or folder (not after a copy).
void announce (const juce::File& from, const juce::File& to);

// Where path is after from moved to to: to itself when path is from, the same
// place below to when path lies below from, otherwise path unchanged. Paths
// compare as the file system does (letter case ignored where it ignores it).
juce::File pathAfterMove (const juce::File& path, const juce::File& from, const juce::File& to);
} // namespace presetmoves
