#include "presets/PresetMoves.h"

#include <algorithm>
#include <vector>

namespace presetmoves
{
namespace
{
std::vector<Listener*>& listeners()
{
    static std::vector<Listener*> list;
    return list;
}
} // namespace

void addListener (Listener* listener)
{
    auto& list = listeners();
    if (listener != nullptr && std::find (list.begin(), list.end(), listener) == list.end())
        list.push_back (listener);
}

void removeListener (Listener* listener)
{
    auto& list = listeners();
    list.erase (std::remove (list.begin(), list.end(), listener), list.end());
}

void announce (const juce::File& from, const juce::File& to)
{
    if (from == juce::File() || to == juce::File() || from.getFullPathName() == to.getFullPathName())
        return;

    // A listener may add or remove listeners while it is told (an editor that
    // closes in response), so walk a copy and skip those that left meanwhile.
    const auto snapshot = listeners();
    for (auto* listener : snapshot)
    {
        const auto& current = listeners();
        if (std::find (current.begin(), current.end(), listener) != current.end())
            listener->presetMoved (from, to);
    }
}

juce::File pathAfterMove (const juce::File& path, const juce::File& from, const juce::File& to)
{
    if (path == juce::File() || from == juce::File() || to == juce::File())
        return path;

    if (path == from)
        return to;

    // Joined as text: getChildFile would take a relative part that begins
    // with "~" (a folder named so) for a home path.
    if (path.isAChildOf (from))
        return juce::File (to.getFullPathName() + juce::File::getSeparatorString() + path.getRelativePathFrom (from));

    return path;
}
} // namespace presetmoves
