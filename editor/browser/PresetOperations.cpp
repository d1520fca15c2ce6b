// What the preset browser's buttons and keys do: load, save as, overwrite,
// previous and next, rename, delete, new folder, and the record of the current
// preset with its modified mark. Every name from outside (typed, or read from a
// state) passes the path helpers, so no operation reaches outside the presets
// root, and no operation replaces or removes a file it was not aimed at.
// Message thread only.

#include "editor/browser/MPresetManager.h"
#include "editor/browser/PresetAlerts.h"
#include "engine/PluginProcessor.h"
#include "presets/PresetFiles.h"
#include "presets/PresetMoves.h"
#include "presets/PresetPaths.h"
#include "shared/Identifiers.h"
#include "shared/StateBlockReader.h"
#include "shared/platform/Platform.h"

#include <utility>

namespace
{
const juce::String reservedNameText = "The name Default is reserved for the Default Preset.";
const juce::String invalidNameText = "This name cannot be used.";

juce::String cleanPresetName (const juce::String& name)
{
    return juce::File::createLegalFileName (name.trim()).trimCharactersAtEnd (". ");
}

juce::String displayNameOf (const juce::File& file)
{
    return MListBoxModel::presetDisplayName (file.getFullPathName());
}

bool isDefaultName (const juce::File& file)
{
    return displayNameOf (file).equalsIgnoreCase ("Default");
}

bool isTheRoot (const juce::File& folder)
{
    return presetpaths::liesInsidePresetsRoot (folder) && ! presetpaths::liesStrictlyInsidePresetsRoot (folder);
}

// True when folder holds an entry other than self whose name equals name with
// letter case ignored: it would be overwritten, or be indistinguishable on Windows.
bool clashesWithOther (const juce::File& folder, const juce::String& name, const juce::File& self)
{
    if (! folder.isDirectory())
        return false;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        if (entry.getFile().getFileName().equalsIgnoreCase (name) && entry.getFile() != self)
            return true;
    return false;
}

// What renaming a preset and renaming a folder share once the new file `to`
// (named `name` in `folder`) is known: an unchanged name does nothing, a clash or
// a failed move is shown under `title`. True when the item moved; every open
// browser, this one included, has then followed it.
bool moveForRename (const juce::File& from, const juce::File& to, const juce::File& folder, const juce::String& name,
                    const juce::String& title, const juce::String& clashText, const juce::String& failText)
{
    if (to.getFullPathName() == from.getFullPathName())
        return false;
    if (clashesWithOther (folder, name, from))
    {
        showPresetAlert (title, clashText);
        return false;
    }
    if (! from.moveFileTo (to))
    {
        showPresetAlert (title, failText);
        return false;
    }
    notifyPresetMoved (from, to);
    return true;
}

// A new preset file for name n in folder d: n with its extension replaced when
// that is free, otherwise the whole of n, numbered in brackets until free.
juce::File freePresetFile (const juce::File& d, const juce::String& n)
{
    const auto first = presetpaths::childInsideRoot (
        d, juce::File::createFileWithoutCheckingPath (n).withFileExtension (presetExtension).getFileName());
    if (first != juce::File() && ! clashesWithOther (d, first.getFileName(), {}))
        return first;

    for (int k = 1; k < 10000; ++k)
    {
        const auto name = (k == 1 ? n : n + " (" + juce::String (k) + ")") + presetExtension;
        const auto candidate = presetpaths::childInsideRoot (d, name);
        if (candidate == juce::File())
            return {};
        if (! clashesWithOther (d, name, {}))
            return candidate;
    }
    return {};
}
} // namespace

//==============================================================================
juce::File MPresetManager::presetFileNamedInState() const
{
    if (processor == nullptr)
        return {};

    const auto name = processor->getSettingValue (cv_t596_presetname, settingsType).toString();
    if (name.isEmpty() || name == invalidSettingText)
        return {};

    // Either separator: a state may come from another operating system.
    juce::StringArray parts;
    parts.addTokens (name, "/\\", {});
    if (parts.isEmpty())
        return {};

    auto file = juce::File (presetsRoot);
    for (int i = 0; i < parts.size(); ++i)
    {
        const auto part = i == parts.size() - 1 ? parts[i] + presetExtension : parts[i];
        file = presetpaths::childInsideRoot (file, part);
        if (file == juce::File())
            return {};
    }
    return file;
}

int MPresetManager::selectedRow() const
{
    return list.getSelectedRow (0);
}

juce::File MPresetManager::selectedFile() const
{
    const auto path = listModel.pathAtRow (selectedRow());
    return path.isEmpty() ? juce::File() : presetpaths::fileFromAbsolutePath (path);
}

void MPresetManager::selectRowOf (const juce::File& file, bool scroll)
{
    const auto row = listModel.rowOfPath (file.getFullPathName());
    if (row < 0)
        return;
    list.selectRow (row, ! scroll, true);
}

void MPresetManager::hideIfShown (juce::Component& panel)
{
    if (panel.isVisible())
        panel.setVisible (false);
}

//==============================================================================
void MPresetManager::clearModifiedMark()
{
    if (processor == nullptr)
        return;

    processor->setSettingValue (0, cv_t596_reddotstate, settingsType);
    processor->presetModifiedMark = false;
    processor->stopModifiedMarkTimer();
    startTimer (2, 1000);
    processor->modifiedPending = false;
}

void MPresetManager::setCurrentPreset (juce::File file)
{
    if (processor == nullptr)
        return;

    // Only a file inside the presets root can be named in the state; any other
    // (a favourite kept from elsewhere) leaves no current preset behind.
    const bool inside = presetpaths::liesStrictlyInsidePresetsRoot (file);
    auto relative = inside ? file.getRelativePathFrom (juce::File (presetsRoot)) : juce::String();
    relative = relative.dropLastCharacters (presetExtension.length());

    processor->setSettingValue (relative, cv_t596_presetname, settingsType);
    displayRefreshPending = 1;
    if (PresetChangedCallback)
        PresetChangedCallback (1);
    clearModifiedMark();

    currentPresetPath = inside ? file.getFullPathName() : juce::String();
    nameButton.setButtonText (displayNameOf (file));
}

bool MPresetManager::readPresetBlock (const juce::File& file, juce::MemoryBlock& block) const
{
    if (! readPresetFile (file, block) || block.getSize() == 0)
        return false;

    const auto xml = stateblock::readXml (block.getData(), (int) block.getSize());
    return xml != nullptr && xml->getTagName().equalsIgnoreCase (productCode);
}

void MPresetManager::replaceState (const juce::MemoryBlock& block)
{
    processor->setSettingValue (0, cv_t596_version, settingsType);
    presetJustLoaded = true;
    processor->setStateInformation (block.getData(), (int) block.getSize());
}

void MPresetManager::loadPreset (juce::File file)
{
    if (processor == nullptr)
        return;

    juce::MemoryBlock block;
    if (! readPresetBlock (file, block))
    {
        showPresetAlert ("Load Preset", "Couldn't read the preset file.");
        return;
    }

    replaceState (block);
    setCurrentPreset (file);
    repaint();
}

void MPresetManager::loadPresetAtOffset (int delta)
{
    if (processor == nullptr)
        return;

    int i = selectedRow() + delta;
    if (i < 0 || i > listModel.getNumRows() - 1)
        return;

    // Previous and next step over a file that cannot be read (it is reported),
    // so one damaged file never blocks the way through a folder.
    juce::File file (listModel.pathAtRow (i));
    juce::MemoryBlock block;
    bool reported = false;
    while (! readPresetBlock (file, block))
    {
        if (! reported)
            showPresetAlert ("Load Preset", "Couldn't read the preset file.");
        reported = true;
        i += delta;
        if (delta == 0 || i < 0 || i > listModel.getNumRows() - 1)
            return;
        file = juce::File (listModel.pathAtRow (i));
    }

    replaceState (block);
    listModel.rebuildFromFolder (listModel.currentFolder);
    list.updateContent();
    selectRowOf (file);
    setCurrentPreset (file);
    repaint();
}

bool MPresetManager::writeStateTo (const juce::File& file)
{
    if (processor == nullptr)
        return false;

    // The mark is cleared before the state is taken, so the file holds a clean mark.
    const bool wasMarked = processor->presetModifiedMark.load();
    const bool wasPending = processor->modifiedPending.load();
    clearModifiedMark();

    juce::MemoryBlock block;
    processor->getStateInformation (block);

    bool written = false;
    if (block.getSize() > 0)
    {
        // The previous file is replaced only once the new data is complete.
        juce::TemporaryFile temp (file, juce::TemporaryFile::useHiddenFile);
        if (temp.getFile().appendData (block.getData(), block.getSize()) &&
            temp.getFile().getSize() == (juce::int64) block.getSize())
            written = temp.overwriteTargetFileWithTemporary();
    }

    if (! written)
    {
        // The state still differs from every file on disk.
        processor->setSettingValue (wasMarked ? 1 : 0, cv_t596_reddotstate, settingsType);
        processor->presetModifiedMark = wasMarked;
        processor->modifiedPending = wasPending;
        repaint();
    }
    return written;
}

//==============================================================================
void MPresetManager::toggleSaveAsPanel()
{
    if (saveAsPanel.isVisible())
    {
        saveAsPanel.setVisible (false);
        resized();
        return;
    }

    // The new preset goes where the list was when the panel opened.
    saveAsFolder = listModel.currentFolder;
    saveAsPanel.editor.setText ("New Preset", false);
    saveAsPanel.editor.selectAll();
    saveAsPanel.setVisible (true);
    saveAsPanel.toFront (false);
    if (saveAsPanel.isShowing())
    {
        saveAsPanel.grabKeyboardFocus();
        saveAsPanel.editor.grabKeyboardFocus();
    }
}

void MPresetManager::savePresetAs (juce::String name)
{
    const auto d = saveAsFolder;
    if (! d.isDirectory() || ! presetpaths::liesInsidePresetsRoot (d))
    {
        showPresetAlert ("Save Preset", "Destination folder is invalid.");
        return;
    }

    const auto n = cleanPresetName (name);
    if (n.isEmpty())
    {
        showPresetAlert ("Save Preset", "Please enter a name.");
        return;
    }

    if (! presetpaths::isAcceptableName (n))
    {
        showPresetAlert ("Save Preset", invalidNameText);
        return;
    }

    const auto stem = juce::File::createFileWithoutCheckingPath (n).getFileNameWithoutExtension();
    if (isTheRoot (d) && (n.equalsIgnoreCase ("Default") || stem.equalsIgnoreCase ("Default")))
    {
        showPresetAlert ("Save Preset", reservedNameText);
        return;
    }

    const auto t = freePresetFile (d, n);
    if (t == juce::File())
    {
        showPresetAlert ("Save Preset", invalidNameText);
        return;
    }

    if (! writeStateTo (t))
    {
        showPresetAlert ("Save Preset", "Couldn't write the preset file.");
        return;
    }

    listModel.rebuildFromFolder (listModel.currentFolder);
    list.updateContent();
    selectRowOf (t);
    setCurrentPreset (t);
    setBrowserVisible (false);
    hideIfShown (saveAsPanel);
    resized();
}

void MPresetManager::confirmOverwrite()
{
    if (selectedRow() < 0)
    {
        overwriteTarget = {};
        saveWarningPanel.setMode (true);
        saveWarningPanel.showMessage ("Pick a preset to save!");
        resized();
        repaint();
        return;
    }

    const auto f = selectedFile();
    if (isProtectedDefault (f))
    {
        openSaveAsInsteadOfOverwriting();
        return;
    }

    overwriteTarget = { f, false };
    saveWarningPanel.setMode (false);
    saveWarningPanel.showMessage ("Overwrite the preset '" + displayNameOf (f) + "'?");
    resized();
    repaint();
}

void MPresetManager::overwriteSelectedPreset()
{
    // Ctrl+S: the selected row's preset, or the current one when no row is selected.
    const auto f = selectedRow() >= 0 ? selectedFile() : presetpaths::fileFromAbsolutePath (currentPresetPath);
    if (isProtectedDefault (f))
    {
        openSaveAsInsteadOfOverwriting();
        return;
    }
    overwritePreset (f);
}

bool MPresetManager::isProtectedDefault (const juce::File& file) const
{
    return file != juce::File() && isDefaultName (file);
}

// The Default preset is what every new instance starts from: only the start-up
// creation and "Set Default Size" write it. Saving over it asks for a new name.
void MPresetManager::openSaveAsInsteadOfOverwriting()
{
    hideIfShown (saveWarningPanel);
    if (! isBrowserVisible())
        onNameButtonClicked();
    if (! saveAsPanel.isVisible())
        toggleSaveAsPanel();
    resized();
}

void MPresetManager::overwritePreset (const juce::File& f)
{
    if (f == juce::File() || ! f.existsAsFile() || ! presetpaths::liesStrictlyInsidePresetsRoot (f) ||
        isProtectedDefault (f))
        return;

    if (! writeStateTo (f))
    {
        showPresetAlert ("Error whilst saving", "Couldn't overwrite the selected preset!");
        return;
    }

    hideIfShown (saveWarningPanel);
    if (listModel.mode == 1)
        listModel.setFavouritesMode (1);
    else
        listModel.rebuildFromFolder (listModel.currentFolder);
    list.updateContent();
    selectRowOf (f);
    setCurrentPreset (f);
    setBrowserVisible (false);
}

//==============================================================================
void MPresetManager::startRename()
{
    if (selectedRow() < 0)
    {
        beginRename();
        return;
    }

    const auto f = selectedFile();
    if (f.isDirectory())
        return;

    if (isDefaultName (f))
    {
        renameWarningPanel.setMode (true);
        renameWarningPanel.showMessage ("Cannot rename the Default Preset!");
        resized();
        return;
    }

    renameWarningPanel.setMode (false);
    beginRename();
}

void MPresetManager::beginRename()
{
    if (selectedRow() < 0)
    {
        const auto folder = listModel.currentFolder;
        if (listModel.mode == 0 && presetpaths::liesStrictlyInsidePresetsRoot (folder) && folder.isDirectory())
        {
            renameTarget = { folder, true };
            showRenamePanel (platform::fileNameOf (folder.getFullPathName()));
        }
        return;
    }

    const auto f = selectedFile();
    if (f != juce::File() && ! f.isDirectory())
    {
        renameTarget = { f, false };
        showRenamePanel (displayNameOf (f));
    }
}

void MPresetManager::showRenamePanel (juce::String text)
{
    if (! renamePanel.isVisible())
    {
        renamePanel.editor.setText (text, false);
        renamePanel.editor.selectAll();
        renamePanel.setVisible (true);
        renamePanel.toFront (false);
        if (renamePanel.isShowing())
        {
            renamePanel.grabKeyboardFocus();
            renamePanel.editor.grabKeyboardFocus();
        }
    }
    else
    {
        renamePanel.setVisible (false);
    }
    resized();
}

void MPresetManager::renameItem (juce::String name)
{
    // The file or folder the panel named when it opened, whatever is selected now.
    const auto target = std::exchange (renameTarget, {});
    if (target.file == juce::File())
        return;

    if (target.isFolder)
    {
        const auto o = target.file;
        if (! presetpaths::liesStrictlyInsidePresetsRoot (o) || ! o.isDirectory())
            return;

        const auto n = cleanPresetName (name);
        if (n.isEmpty())
            return;

        const auto parent = o.getParentDirectory();
        const auto t = presetpaths::childInsideRoot (parent, n);
        if (t == juce::File() || presetpaths::isReservedName (parent, n))
        {
            showPresetAlert ("Rename Folder", invalidNameText);
            return;
        }
        if (! moveForRename (o, t, parent, n, "Rename Folder", "A folder with that name already exists.",
                             "Could not rename folder."))
            return;
        listModel.rebuildFromFolder (t);
        list.updateContent();
        rebuildTree (t.getFullPathName());
        resized();
        return;
    }

    const auto o = target.file;
    if (o.isDirectory() || ! presetpaths::liesStrictlyInsidePresetsRoot (o) || isDefaultName (o))
        return;

    const auto n = cleanPresetName (name);
    if (n.isEmpty())
        return;

    const auto parent = o.getParentDirectory();
    const auto targetName =
        juce::File::createFileWithoutCheckingPath (n).withFileExtension (presetExtension).getFileName();
    const auto t = presetpaths::childInsideRoot (parent, targetName);
    if (t == juce::File())
    {
        showPresetAlert ("Rename Preset", invalidNameText);
        return;
    }
    if (isTheRoot (parent) && isDefaultName (t))
    {
        showPresetAlert ("Rename Preset", reservedNameText);
        return;
    }
    if (! moveForRename (o, t, parent, targetName, "Rename Preset", "A file with that name already exists.",
                         "Could not rename preset."))
        return;

    if (listModel.mode == 1)
    {
        listModel.setFavouritesMode (1);
        selectRowOf (t, false);
    }
    else
    {
        listModel.rebuildFromFolder (listModel.currentFolder);
        list.updateContent();
        repaint();
    }
    selectRowOf (t);
}

void MPresetManager::followMovedPreset (const juce::File& from, const juce::File& to)
{
    auto moved = [&] (const juce::File& f) -> juce::File
    {
        if (f == from)
            return to;
        if (f.isAChildOf (from))
            return MListBoxModel::pathAfterMove (f, from, to); // safe for names beginning with "~"
        return {};
    };

    // Favourites follow their files.
    listModel.favouritesFollowMove (from, to);

    // So does the current preset, renamed, dragged or carried along with its
    // folder. Its modified mark stays as it was: the file moved, but the state
    // still differs from it exactly as before (only a load or a save clears it).
    const auto current = presetFileNamedInState();
    if (current == juce::File() || processor == nullptr)
        return;
    const auto target = moved (current);
    if (target == juce::File())
        return;

    auto relative = target.getRelativePathFrom (juce::File (presetsRoot)).dropLastCharacters (presetExtension.length());
    processor->setSettingValue (relative, cv_t596_presetname, settingsType);
    currentPresetPath = target.getFullPathName();
    nameButton.setButtonText (displayNameOf (target));
    displayRefreshPending = 1;
}

//==============================================================================
void MPresetManager::confirmDelete()
{
    deleteTarget = {};
    if (selectedRow() < 0)
    {
        const auto folder = listModel.currentFolder;
        if (listModel.mode == 0 && presetpaths::liesStrictlyInsidePresetsRoot (folder) && folder.isDirectory())
        {
            deleteTarget = { folder, true };
            deleteWarningPanel.setMode (false);
            deleteWarningPanel.showMessage ("Delete folder '" + platform::fileNameOf (folder.getFullPathName()) + "'?");
            resized();
        }
        return;
    }

    const auto f = selectedFile();
    if (f == juce::File() || f.isDirectory())
        return;

    if (isDefaultName (f))
    {
        deleteWarningPanel.setMode (true);
        deleteWarningPanel.showMessage ("Cannot delete the Default Preset!");
    }
    else
    {
        deleteTarget = { f, false };
        deleteWarningPanel.setMode (false);
        deleteWarningPanel.showMessage ("Delete preset '" + displayNameOf (f) + "'?");
    }
    resized();
}

void MPresetManager::deleteItem()
{
    // The file or folder the panel named when it opened, whatever is selected now.
    const auto target = std::exchange (deleteTarget, {});
    if (target.file == juce::File())
        return;

    if (target.isFolder)
    {
        const auto o = target.file;
        if (! presetpaths::liesStrictlyInsidePresetsRoot (o) || ! o.isDirectory())
            return;

        if (! o.moveToTrash() && ! o.deleteRecursively())
            return;

        const auto p = o.getParentDirectory();
        listModel.rebuildFromFolder (p);
        list.updateContent();
        rebuildTree (p.getFullPathName());
        resized();
        return;
    }

    const auto f = target.file;
    if (f.isDirectory() || isDefaultName (f) || ! presetpaths::liesStrictlyInsidePresetsRoot (f))
        return;

    if (! f.moveToTrash() && ! f.deleteFile())
        return;

    if (listModel.mode == 1)
    {
        // The list stays on the favourites; with no row selected there is nothing to delete.
        listModel.setFavouritesMode (1);
        list.updateContent();
        list.deselectAllRows();
        deleteButton.setEnabled (false);
    }
    else
    {
        listModel.rebuildFromFolder (listModel.currentFolder);
        list.updateContent();
        list.deselectAllRows();
    }
}

void MPresetManager::createNewFolder()
{
    auto p = listModel.currentFolder;
    if (p == juce::File() || ! presetpaths::liesInsidePresetsRoot (p))
        p = juce::File (presetsRoot);
    if (! p.exists())
        p.createDirectory();

    juce::String name = "New Folder";
    for (int k = 2; clashesWithOther (p, name, {}); ++k)
        name = "New Folder (" + juce::String (k) + ")";

    const auto c = presetpaths::childInsideRoot (p, name);
    if (c == juce::File() || ! c.createDirectory().wasOk() || ! c.isDirectory())
        return;

    listModel.rebuildFromFolder (c);
    list.updateContent();
    rebuildTree (c.getFullPathName());
    resized();
    if (folderSelectedCallback)
    {
        auto folder = c;
        folderSelectedCallback (folder);
    }
    beginRename();
}
