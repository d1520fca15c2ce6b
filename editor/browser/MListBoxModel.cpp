// The preset list's rows and favourites: folder and favourites listings, the
// sort order, the favourite list and its settings entry, and moves that the
// favourites follow. Row drawing and mouse handling are in MListBoxRows.cpp.
// Message thread only.

#include "editor/browser/MListBoxModel.h"

#include "editor/browser/MListBox.h"
#include "presets/DragDescriptions.h"
#include "presets/FavouritesSettings.h"
#include "presets/PresetPaths.h"
#include "shared/Identifiers.h"

#include <algorithm>
#include <vector>

namespace
{
// Case-blind comparison of two names, character by character: the first pair
// of characters that still differ in upper case decides, by character value.
int compareIgnoringCase (const juce::String& a, const juce::String& b)
{
    auto pa = a.getCharPointer();
    auto pb = b.getCharPointer();

    for (;;)
    {
        const auto ca = pa.getAndAdvance();
        const auto cb = pb.getAndAdvance();

        if (ca != cb)
        {
            const auto ua = juce::CharacterFunctions::toUpperCase (ca);
            const auto ub = juce::CharacterFunctions::toUpperCase (cb);
            if (ua != ub)
                return ua < ub ? -1 : 1;
        }

        if (ca == 0)
            return 0;
    }
}

bool isDefaultName (const juce::String& displayName)
{
    return displayName.equalsIgnoreCase ("Default");
}

// An existing preset file, with the preset extension, inside the presets root
// once symbolic links are resolved (a link out of the root is never listed,
// so nothing the list offers can act on a file elsewhere).
bool isListablePresetFile (const juce::File& file)
{
    return file.existsAsFile() && file.hasFileExtension (presetExtension) &&
        presetpaths::liesStrictlyInsidePresetsRoot (file);
}
} // namespace

int MListBoxModel::getNumRows()
{
    return rows.size();
}

//==============================================================================
juce::String MListBoxModel::presetDisplayName (const juce::String& path)
{
    const int b = path.lastIndexOfChar (juce::File::getSeparatorChar());
    const int d = path.lastIndexOfChar ('.');
    return d > b + 1 ? path.substring (b + 1, d) : path.substring (b + 1);
}

juce::StringArray MListBoxModel::sortByPresetName (const juce::StringArray& paths)
{
    std::vector<juce::String> sorted (paths.begin(), paths.end());
    std::stable_sort (sorted.begin(), sorted.end(),
                      [] (const juce::String& x, const juce::String& y)
                      {
                          const auto nx = presetDisplayName (x), ny = presetDisplayName (y);
                          if (const int c = compareIgnoringCase (nx, ny); c != 0)
                              return c < 0;
                          if (const int c = nx.compare (ny); c != 0)
                              return c < 0;
                          return x.compare (y) < 0;
                      });

    juce::StringArray result;
    for (const auto& p : sorted)
        result.add (p);
    return result;
}

bool MListBoxModel::canBeStoredAsFavourite (const juce::String& path)
{
    return path.trim().isNotEmpty() && ! path.containsChar ('\n') && ! path.containsChar ('\r');
}

bool MListBoxModel::samePath (const juce::String& a, const juce::String& b)
{
    return juce::File::areFileNamesCaseSensitive() ? a == b : a.equalsIgnoreCase (b);
}

//==============================================================================
void MListBoxModel::rebuildFromFolder (const juce::File& folder)
{
    mode = 0;
    currentFolder = folder;
    rows.clear();

    pickUpChangesFromOtherEditors();

    if (folder == juce::File() || ! folder.isDirectory() || ! presetpaths::liesInsidePresetsRoot (folder))
        return;

    juce::StringArray defaults, others;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*"))
    {
        const auto path = file.getFullPathName();
        if (file.getFileName().startsWithChar ('.') || ! file.existsAsFile() ||
            ! file.hasFileExtension (presetExtension))
            continue;

        // The folder lies inside the root, so its plain files do too; only a
        // link may lead out (resolving every file would slow large folders).
        if (file.isSymbolicLink() && ! presetpaths::liesStrictlyInsidePresetsRoot (file))
            continue;

        (isDefaultName (presetDisplayName (path)) ? defaults : others).add (path);
    }

    rows = sortByPresetName (others);

    // More than one only where names differ in case alone (Linux); the exact
    // "Default" comes first.
    defaults = sortByPresetName (defaults);
    for (int i = defaults.size(); --i >= 0;)
        rows.insert (0, defaults[i]);
}

void MListBoxModel::setFavouritesMode (int newMode)
{
    if (newMode != 1)
    {
        rebuildFromFolder (currentFolder);
        return;
    }

    pickUpChangesFromOtherEditors();
    mode = 1;

    juce::StringArray taken;
    for (const auto& path : favourites)
        if (const auto file = presetpaths::fileFromAbsolutePath (path);
            file != juce::File() && isListablePresetFile (file))
            taken.add (path);

    rows = sortByPresetName (taken);

    if (listBox != nullptr)
        listBox->updateContent();
}

void MListBoxModel::relist()
{
    const auto selected = listBox != nullptr ? pathAtRow (listBox->getSelectedRow (0)) : juce::String();

    if (mode == 1)
        setFavouritesMode (1);
    else
        rebuildFromFolder (currentFolder);

    if (listBox == nullptr)
        return;

    listBox->updateContent();
    if (const int row = rowOfPath (selected); row >= 0 && selected.isNotEmpty())
        listBox->selectRow (row, true, true);
    else
        listBox->deselectAllRows();
    listBox->repaint();
}

int MListBoxModel::rowOfPath (const juce::String& path) const
{
    return rows.indexOf (path, false);
}

juce::String MListBoxModel::pathAtRow (int row) const
{
    return juce::isPositiveAndBelow (row, rows.size()) ? rows[row] : juce::String();
}

//==============================================================================
void MListBoxModel::addFavourite (const juce::String& path)
{
    pickUpChangesFromOtherEditors();

    if (canBeStoredAsFavourite (path) && ! favourites.contains (path, false))
        favourites.add (path);

    saveFavourites();
}

void MListBoxModel::removeFavourite (const juce::String& path)
{
    pickUpChangesFromOtherEditors();

    for (int i = favourites.size(); --i >= 0;)
        if (samePath (favourites[i], path))
            favourites.remove (i);

    saveFavourites();
}

bool MListBoxModel::isFavourite (const juce::String& path) const
{
    return favourites.contains (path, false);
}

void MListBoxModel::toggleFavourite (const juce::String& path)
{
    if (isFavourite (path))
        removeFavourite (path);
    else
        addFavourite (path);
}

void MListBoxModel::loadFavourites()
{
    favourites.clear();
    if (settingsFile == nullptr)
        return;

    juce::StringArray lines;
    lines.addLines (settingsFile->getValue (favouritessettings::favouritesKey));

    for (const auto& line : lines)
    {
        if (line.trim().isEmpty())
            continue;

        bool duplicate = false;
        for (const auto& held : favourites)
            duplicate = duplicate || samePath (held, line);

        if (! duplicate)
            favourites.add (line);
    }
}

void MListBoxModel::saveFavourites()
{
    if (settingsFile != nullptr)
        settingsFile->setValue (favouritessettings::favouritesKey, favourites.joinIntoString ("\n"));
}

// Each open editor has its own properties object on the one file. Reading the
// file again before each change (when this one has nothing unsaved) keeps one
// editor from undoing the stars another editor set since.
void MListBoxModel::pickUpChangesFromOtherEditors()
{
    if (settingsFile == nullptr || settingsFile->needsToBeSaved() || ! settingsFile->getFile().existsAsFile())
        return;

    const auto before = settingsFile->getValue (favouritessettings::favouritesKey);
    favouritessettings::reload (*settingsFile);
    if (settingsFile->getValue (favouritessettings::favouritesKey) != before)
        loadFavourites();
}

//==============================================================================
void MListBoxModel::favouritesFollowMove (const juce::File& from, const juce::File& to)
{
    if (from == juce::File() || to == juce::File())
        return;

    pickUpChangesFromOtherEditors();

    bool changed = false;
    juce::StringArray followed;
    for (const auto& path : favourites)
    {
        auto next = path;
        if (const auto file = presetpaths::fileFromAbsolutePath (path); file != juce::File())
            next = pathAfterMove (file, from, to).getFullPathName();

        changed = changed || next != path;
        if (canBeStoredAsFavourite (next) && ! followed.contains (next, false))
            followed.add (next);
    }

    if (changed)
    {
        favourites = followed;
        saveFavourites();
    }

    const auto movedFolder = pathAfterMove (currentFolder, from, to);
    const bool listingMoved = movedFolder != currentFolder;
    currentFolder = movedFolder;

    bool rowsMoved = false;
    for (auto& path : rows)
        if (const auto file = presetpaths::fileFromAbsolutePath (path); file != juce::File())
            if (const auto next = pathAfterMove (file, from, to).getFullPathName(); next != path)
            {
                path = next;
                rowsMoved = true;
            }

    if (changed || listingMoved || rowsMoved)
        relist();
}

juce::File MListBoxModel::pathAfterMove (const juce::File& path, const juce::File& from, const juce::File& to)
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

//==============================================================================
juce::var MListBoxModel::getDragSourceDescription (const juce::SparseSet<int>& selectedRows)
{
    juce::StringArray paths;
    for (int i = 0; i < selectedRows.size(); ++i)
    {
        const auto path = pathAtRow (selectedRows[i]);
        if (path.isEmpty())
            continue;
        if (! juce::File::isAbsolutePath (path) || ! juce::File (path).hasFileExtension (presetExtension))
            return {};
        paths.add (path);
    }

    if (paths.isEmpty())
        return {};

    return makeFilesDragDescription (paths);
}
