// What the preset tree's folder items accept by drag and drop and what they do
// with it: folders moved or copied within the tree, presets moved or copied
// from the preset list, preset files imported from the desktop. A name clash
// is never resolved by renaming or overwriting, and nothing is undone after a
// partial failure. Message thread only.

#include "editor/browser/MTreeViewItem.h"
#include "editor/browser/PresetAlerts.h"
#include "presets/DragDescriptions.h"
#include "presets/PresetMoves.h"
#include "presets/PresetPaths.h"
#include "shared/platform/Platform.h"

namespace
{
bool isShiftHeld()
{
    return juce::ModifierKeys::currentModifiers.isShiftDown();
}

bool existsAsFolder (const juce::File& file)
{
    const auto attributes = platform::getFileAttributes (file);
    return attributes.exists && attributes.isFolder;
}

// A target for source's name in folder that touches nothing already there, or
// an empty File when the name is refused or clashes (letter case ignored).
juce::File freeTargetFor (const juce::File& folder, const juce::File& source)
{
    const auto name = platform::fileNameOf (source.getFullPathName());
    const auto target = presetpaths::childInsideRoot (folder, name);
    if (target == juce::File() || platform::getFileAttributes (target).exists ||
        presetpaths::hasClashingEntry (folder, name))
        return {};
    return target;
}

// True when target is source or lies inside it, after resolving both paths.
bool isSameOrInside (const juce::File& target, const juce::File& source)
{
    // The third test catches a target that is itself a link. If /P/link leads to /P/A/B and source
    // is /P/A, the first two tests see only the written paths and say no, while the resolved paths
    // show the target inside source.
    return target.getFullPathName().equalsIgnoreCase (source.getFullPathName()) || target.isAChildOf (source) ||
        juce::File (target.getLinkedTarget()).isAChildOf (source.getLinkedTarget());
}
} // namespace

juce::var MTreeViewItem::getDragSourceDescription()
{
    if (existsAsFolder (folder))
        return makeFolderDragDescription (folder.getFullPathName());
    return {};
}

// A drag is taken or refused as a whole: one path that breaks the preset file rule refuses them
// all. The empty list needs its own test, because the loop would let it through.
bool MTreeViewItem::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (folder == juce::File() || ! existsAsFolder (folder) || ! presetpaths::liesInsidePresetsRoot (folder) ||
        files.isEmpty())
        return false;

    for (const auto& path : files)
        if (! passesPresetFileRule (presetpaths::fileFromAbsolutePath (path)))
            return false;

    return true;
}

// Tries the description first as a folder, then as a list of presets, and refuses one that reads
// as neither. Shift is read live, so the answer for the same row can change during a drag.
bool MTreeViewItem::isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails& details)
{
    if (folder == juce::File() || ! presetpaths::liesInsidePresetsRoot (folder))
        return false;

    juce::File dragged;
    if (readFolderDragDescription (details.description, dragged))
    {
        // A folder is refused on its own row with or without Shift. Over a row inside itself, such
        // as A over A/B, a move is refused silently, but with Shift the drag is accepted and
        // itemDropped then refuses it with an alert.
        return existsAsFolder (dragged) && presetpaths::liesInsidePresetsRoot (dragged) &&
            ! dragged.getFullPathName().equalsIgnoreCase (folder.getFullPathName()) &&
            (isShiftHeld() || ! folder.isAChildOf (dragged));
    }

    juce::Array<juce::File> files;
    if (readFilesDragDescription (details.description, files))
    {
        if (! existsAsFolder (folder))
            return false;
        for (const auto& file : files)
            if (! passesPresetFileRule (file) || ! presetpaths::liesStrictlyInsidePresetsRoot (file))
                return false;
        return true;
    }

    return false;
}

// A folder drop checks the name and the target before touching the disk and stops at the first
// problem with one alert. A preset drop treats each file on its own, carries on past failures and
// reports them together at the end.
void MTreeViewItem::itemDropped (const juce::DragAndDropTarget::SourceDetails& details, int)
{
    if (! isInterestedInDragSource (details))
        return;

    const bool copy = isShiftHeld();
    const auto targetFolder = folder;
    auto callback = onFolderSelected;

    juce::File dragged;
    if (readFolderDragDescription (details.description, dragged))
    {
        const juce::String title = copy ? "Copy Folder" : "Move Folder";
        const juce::String failed = juce::String (copy ? "Copy" : "Move") + " failed. Check permissions or disk.";

        // A folder copied into itself would copy its own result until the path grows too long.
        if (isSameOrInside (targetFolder, dragged))
        {
            showPresetAlert (title,
                             copy ? "A folder cannot be copied into itself." : "A folder cannot be moved into itself.");
            return;
        }

        const auto name = platform::fileNameOf (dragged.getFullPathName());
        const auto target = presetpaths::childInsideRoot (targetFolder, name);
        if (target == juce::File())
        {
            showPresetAlert (title, failed);
            return;
        }
        if (presetpaths::isReservedName (targetFolder, name))
        {
            showPresetAlert (title, "This name cannot be used.");
            return;
        }

        // This also catches a folder dropped on the row it already lives in: Presets/Bass dropped
        // on Presets yields the target Presets/Bass, which exists, so nothing is moved.
        if (platform::getFileAttributes (target).exists || presetpaths::hasClashingEntry (targetFolder, name))
        {
            showPresetAlert (title, "A folder with the same name already exists here.");
            return;
        }

        // The clash checks have to come first: moveFileTo replaces an existing destination and
        // copyDirectoryTo writes into one.
        const bool ok = copy ? dragged.copyDirectoryTo (target) : dragged.moveFileTo (target);
        if (! ok)
        {
            showPresetAlert (title, failed);
            return;
        }
        // A copy leaves the original where it was, so only a move is announced. After the move,
        // dragged still holds the old path.
        if (! copy)
            notifyPresetMoved (dragged, target);

        // The refresh is only posted here, so the callback below runs before the rows are rebuilt,
        // and the rebuild cannot delete this row while the method is still running.
        postRefreshAndSelect (targetFolder.getFullPathName());
        if (callback)
        {
            auto f = targetFolder;
            callback (f);
        }
        return;
    }

    juce::Array<juce::File> files;
    if (! readFilesDragDescription (details.description, files))
        return;

    bool anyFailed = false;
    // Each target is worked out just before its file is handled, so files of one drop can clash
    // with each other. Of two presets with the same name from different folders, the first takes
    // the name and the second counts as failed.
    for (const auto& file : files)
    {
        const auto target = freeTargetFor (targetFolder, file);
        if (target == juce::File())
        {
            anyFailed = true;
            continue;
        }

        const bool ok = copy ? platform::copyFile (file, target) : file.moveFileTo (target);
        anyFailed = anyFailed || ! ok;
        if (ok && ! copy)
            notifyPresetMoved (file, target);
    }

    postRefreshAndSelect (targetFolder.getFullPathName());
    if (callback)
    {
        auto f = targetFolder;
        callback (f);
    }

    if (anyFailed)
        showPresetAlert (copy ? "Copy Preset" : "Move Preset",
                         juce::String ("Some files could not be ") + (copy ? "copied." : "moved."));
}

// Desktop files are copied whatever the state of Shift, so the originals stay. The row is tested
// again because its folder may have vanished since the hover.
void MTreeViewItem::filesDropped (const juce::StringArray& files, int)
{
    if (folder == juce::File() || ! existsAsFolder (folder) || ! presetpaths::liesInsidePresetsRoot (folder))
        return;

    const auto targetFolder = folder;
    bool anyFailed = false;

    for (const auto& path : files)
    {
        const auto source = presetpaths::fileFromAbsolutePath (path);
        const auto attributes = platform::getFileAttributes (source);
        if (source == juce::File() || ! attributes.exists || attributes.isFolder)
        {
            anyFailed = true;
            continue;
        }

        const auto target =
            presetpaths::childInsideRoot (targetFolder, platform::fileNameOf (source.getFullPathName()));
        if (target == juce::File())
        {
            anyFailed = true;
            continue;
        }

        // Dropping a file onto its own folder is already done.
        if (target.getFullPathName().equalsIgnoreCase (source.getFullPathName()))
            continue;

        // The own-folder test has to stand before this call: freeTargetFor would find the file
        // itself occupying the name, and the drop would be reported as a failure.
        const auto free = freeTargetFor (targetFolder, source);
        if (free == juce::File() || ! platform::copyFile (source, free))
            anyFailed = true;
    }

    auto callback = onFolderSelected;
    refreshAndSelect (targetFolder.getFullPathName());

    // The list shows the folder again even when it was already the selected one.
    if (callback)
    {
        auto f = targetFolder;
        callback (f);
    }

    if (anyFailed)
        showPresetAlert ("Import Preset", "Some files could not be copied.");
}

//==============================================================================
void MTreeViewItem::selectForDrop()
{
    // Opening or selecting a row can run code that deletes the row or the tree, so the later steps
    // test the pointer they need. The tree has its own pointer because it can outlive the row.
    juce::Component::SafePointer<MTreeView> tree (ownerView);
    juce::Component::SafePointer<MTreeViewItem> self (this);

    setOpen (true);
    if (self != nullptr)
        setSelected (true, true);
    if (self != nullptr && tree != nullptr)
        tree->scrollToKeepItemVisible (this);
    if (tree != nullptr)
        if (auto* parent = tree->getParentComponent())
            parent->resized();
}

void MTreeViewItem::refreshAndSelect (const juce::String& path)
{
    if (ownerView == nullptr)
        return;

    juce::Component::SafePointer<MTreeView> tree (ownerView);
    // Taken before the sub-rows are cleared, since it records which of them were open.
    const auto remembered = getOpennessState();

    if (isOpen())
    {
        clearSubItems();
        rescan();
    }
    else
    {
        setOpen (true); // lists the folder
    }
    // Here the state is put back before the selection, the reverse of postRefreshAndSelect, so the
    // row that selectForDrop opens stays open.
    if (remembered != nullptr)
        restoreOpennessState (*remembered);
    tree->updateVisibleItems();

    // Three places are tried in turn: this row, the tree's second top-level row, then the rows
    // below this one. The second needs its own test because findItemWithPath only descends and may
    // not reach it from here.
    MTreeViewItem* toSelect = nullptr;
    if (folder.getFullPathName() == path)
        toSelect = this;
    else if (auto* root = tree->getRootItem();
             root != nullptr && root->getNumSubItems() >= 2 && root->getSubItem (1)->folder.getFullPathName() == path)
        toSelect = root->getSubItem (1);
    else
        toSelect = findItemWithPath (this, path);

    if (toSelect != nullptr)
        toSelect->selectForDrop();
}

// The work runs later on the message loop, so it captures the tree and not this row, which may be
// gone by then. It rebuilds everything below the tree's second top-level row, where
// refreshAndSelect rebuilds only its own row's part, because a moved folder must also vanish from
// its old place.
void MTreeViewItem::postRefreshAndSelect (const juce::String& path)
{
    if (ownerView == nullptr)
        return;

    juce::Component::SafePointer<MTreeView> safeTree (ownerView);
    juce::MessageManager::callAsync (
        [safeTree, path]
        {
            if (safeTree == nullptr)
                return;

            juce::Component::SafePointer<juce::Component> parent (safeTree->getParentComponent());
            auto* root = safeTree->getRootItem();

            if (root != nullptr && root->getNumSubItems() > 1)
            {
                juce::Component::SafePointer<MTreeViewItem> presetsRoot (root->getSubItem (1));
                const auto remembered = presetsRoot->getOpennessState();

                presetsRoot->setOpen (true);
                presetsRoot->clearSubItems();
                presetsRoot->rescan();
                safeTree->updateVisibleItems();

                if (auto* found = findItemWithPath (presetsRoot, path))
                {
                    juce::Component::SafePointer<MTreeViewItem> item (found);
                    found->setOpen (true);
                    if (item != nullptr)
                        item->setSelected (true, true);
                    if (item != nullptr && safeTree != nullptr)
                        safeTree->scrollToKeepItemVisible (item);
                }

                // Restored after the selection, so folders closed before the drop close again.
                if (presetsRoot != nullptr && remembered != nullptr)
                    presetsRoot->restoreOpennessState (*remembered);
            }

            if (parent != nullptr)
                parent->resized();
        });
}

// Follows the one branch that can hold path and opens closed rows on the way to get their children
// listed, so a search can change the tree. For /P/Bass/Deep starting at /P it steps to Bass, then
// to Deep, and returns that on the next turn. When no child fits, next stays null and ends the
// loop.
MTreeViewItem* MTreeViewItem::findItemWithPath (MTreeViewItem* item, const juce::String& path)
{
    const auto target = presetpaths::fileFromAbsolutePath (path);

    // One step per level of the path; the depth of a real path bounds it.
    for (int depth = 0; item != nullptr && depth < 1024; ++depth)
    {
        const bool isFavouritesRow = item->getUniqueName() == "virtual:FAVORITES";
        if (! isFavouritesRow && item->folder != juce::File() && item->folder.getFullPathName() == path)
            return item;
        // A row without a folder is not refused here, so a search may start at such a row and go
        // on to its children.
        if (target == juce::File() || isFavouritesRow ||
            (item->folder != juce::File() && ! target.isAChildOf (item->folder)))
            return nullptr;

        if (! item->isOpen())
            item->setOpen (true);

        MTreeViewItem* next = nullptr;
        for (int i = 0; i < item->getNumSubItems() && next == nullptr; ++i)
        {
            auto* child = item->getSubItem (i);
            if (child->getUniqueName() == "virtual:FAVORITES" || child->folder == juce::File())
                continue;
            if (child->folder.getFullPathName() == path || target.isAChildOf (child->folder))
                next = child;
        }
        item = next;
    }
    return nullptr;
}
