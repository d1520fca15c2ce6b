/*
 * Decides whether a name or path may be used inside the presets folder, and builds the path only
 * when it may. Names are checked as plain text first; paths are then resolved on disk and compared
 * with the resolved root, component by component. An unresolvable path counts as outside.
 * childInsideRoot joins both checks but tests neither isReservedName nor hasClashingEntry, so
 * callers must ask those themselves.
 */
#include "presets/PresetPaths.h"

#include "presets/PresetFiles.h"

#include <filesystem>
#include <system_error>

namespace presetpaths
{
namespace
{
bool isReservedDeviceName (const juce::String& name)
{
    // Windows reserves these names whatever extension follows them.
    const auto stem = name.upToFirstOccurrenceOf (".", false, false).trimEnd().toUpperCase();

    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return true;

    if (stem.length() == 4 && (stem.startsWith ("COM") || stem.startsWith ("LPT")))
        return stem[3] >= '1' && stem[3] <= '9';

    return false;
}

std::filesystem::path resolved (const juce::File& file)
{
    std::error_code error;
    // weakly_canonical accepts a path whose last parts do not exist yet, which a file about to be
    // created needs. The error_code overload reports failure without throwing.
    auto path = std::filesystem::weakly_canonical (std::filesystem::path (file.getFullPathName().toStdString()), error);
    if (error)
        return {};
    return path.lexically_normal();
}

// -1: outside, 0: the root itself, 1: strictly inside.
int placeRelativeToRoot (const juce::File& file)
{
    if (file == juce::File() || ! juce::File::isAbsolutePath (file.getFullPathName()))
        return -1;

    const auto root = resolved (presetsRoot());
    const auto candidate = resolved (file);
    if (root.empty() || candidate.empty())
        return -1;

    // Whole components are compared, not text, so "/x/Presets2" is not taken to lie inside
    // "/x/Presets".
    auto r = root.begin();
    auto c = candidate.begin();
    for (; r != root.end(); ++r, ++c)
    {
        if (r->empty())
            continue; // a trailing separator
        if (c == candidate.end() || *r != *c)
            return -1;
    }

    for (; c != candidate.end(); ++c)
        if (! c->empty())
            return 1;

    return 0;
}
} // namespace

bool isAcceptableName (const juce::String& name)
{
    if (name.isEmpty() || name == "." || name == "..")
        return false;

    if (name.startsWithChar ('~') || name.startsWithChar ('.'))
        return false;

    if (name.endsWithChar ('.') || name.endsWithChar (' '))
        return false;

    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        // Control characters: those below 0x20, then 0x7f to 0x9f.
        if (c < 0x20 || (c >= 0x7f && c < 0xa0))
            return false;
        if (juce::String ("/\\<>:\"|?*").containsChar (c))
            return false;
    }

    return ! isReservedDeviceName (name);
}

bool isReservedName (const juce::File& parent, const juce::String& name)
{
    // Inside but not strictly inside means parent is the root itself; "FAV" in a subfolder is
    // allowed. The name is compared first, so other names cost no disk access.
    return name.equalsIgnoreCase ("FAV") && liesInsidePresetsRoot (parent) && ! liesStrictlyInsidePresetsRoot (parent);
}

juce::File presetsRoot()
{
    return juce::File (getPresetsFolder());
}

bool liesInsidePresetsRoot (const juce::File& file)
{
    return placeRelativeToRoot (file) >= 0;
}

bool liesStrictlyInsidePresetsRoot (const juce::File& file)
{
    return placeRelativeToRoot (file) > 0;
}

juce::File childInsideRoot (const juce::File& parent, const juce::String& name)
{
    if (! isAcceptableName (name) || ! liesInsidePresetsRoot (parent))
        return {};

    // The name is a checked single component, so getChildFile can neither
    // expand it as a home path nor climb out of parent.
    const auto child = parent.getChildFile (name);
    // The second test resolves links, so an existing entry that is a symbolic link to somewhere
    // outside the root is refused although its name is fine.
    if (child.getParentDirectory() != parent || ! liesStrictlyInsidePresetsRoot (child))
        return {};

    return child;
}

juce::File fileFromAbsolutePath (const juce::String& path)
{
    // "~" needs its own test because, outside Windows, JUCE counts such a path as absolute.
    if (path.isEmpty() || path.startsWithChar ('~') || ! juce::File::isAbsolutePath (path))
        return {};
    return juce::File (path);
}

bool hasClashingEntry (const juce::File& folder, const juce::String& name)
{
    if (name.isEmpty() || ! folder.isDirectory())
        return false;

    // Hidden entries count too: they are there whether the tree shows them or not.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        if (entry.getFile().getFileName().equalsIgnoreCase (name))
            return true;

    return false;
}
} // namespace presetpaths
