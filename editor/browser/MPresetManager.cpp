// The preset browser panel: construction, layout, painting, keys, timers and
// the callbacks that tie tree, list and buttons together. The operations the
// buttons start live in PresetOperations.cpp. Message thread only.

#include "editor/browser/MPresetManager.h"

#include "editor/browser/BrowserKeys.h"

#include "engine/PluginProcessor.h"
#include "presets/FavouritesSettings.h"
#include "presets/PresetFiles.h"
#include "presets/PresetMoves.h"
#include "presets/PresetPaths.h"
#include "shared/Identifiers.h"

namespace
{
// Both ids belong to the one multi-timer and are told apart in timerCallback: this one repeats
// every 500 ms, the other stops itself at its first tick.
constexpr int markRepaintTimer = 0;
constexpr int markRestartTimer = 2;

// The size comes from the caller and the last four geometry values stay zero; setCentredLook fills
// them in instead.
void setButtonLook (juce::ToggleButton& button, LAFs::ButtonLAF& look, int w, int h)
{
    juce::ignoreUnused (button);
    look.setButtonGeometry ((float) w, (float) h, 0.0f, 0.0f, 0.0f, 0.0f);
}

// Reads the button's present size, so it must run after setBounds. A button of 100 by 40 passes
// 100, 40, 100, 40 and the centre 50, 20.
void setCentredLook (juce::ToggleButton& button, LAFs::ButtonLAF& look)
{
    const auto w = (float) button.getWidth();
    const auto h = (float) button.getHeight();
    look.setButtonGeometry (w, h, w, h, w * 0.5f, h * 0.5f);
}
} // namespace

// Keeps favourites and the current preset with presets that the tree's drops move.
class MPresetManager::MoveFollower : public PresetMoveListener
{
public:
    explicit MoveFollower (MPresetManager& o)
        : owner (o)
    {
        // Registration lasts exactly as long as this object. The panel's destructor resets the
        // follower early, so no move can reach a half-destroyed owner.
        addPresetMoveListener (this);
    }
    ~MoveFollower() override { removePresetMoveListener (this); }

    void presetMoved (const juce::File& from, const juce::File& to) override { owner.followMovedPreset (from, to); }

private:
    MPresetManager& owner;
};

// Lies over the whole panel, just behind the lowest inline panel that shows, so
// that the tree, the list and every button below take no click while a panel
// asks its question: a click there closes the panel as a cancel and does
// nothing else. It follows the panels' visibility itself.
class MPresetManager::PanelGuard : public juce::Component, private juce::ComponentListener
{
public:
    // Keeps bare pointers to the panels and compares their child indices in the owner, so the
    // panels must be the owner's children and must outlive the guard.
    PanelGuard (MPresetManager& o, std::initializer_list<juce::Component*> guarded)
        : owner (o),
          panels (guarded)
    {
        setInterceptsMouseClicks (true, false);
        setVisible (false);
        // Listening to each panel is what lets callers show or hide one with a plain setVisible
        // and have the guard follow without a call of their own.
        for (auto* panel : panels)
            panel->addComponentListener (this);
    }

    ~PanelGuard() override
    {
        for (auto* panel : panels)
            panel->removeComponentListener (this);
    }

    bool anyShown() const
    {
        for (auto* panel : panels)
            if (panel->isVisible())
                return true;
        return false;
    }

    // Finds the visible panel that lies furthest back and puts the guard right behind it. A lower
    // child index means further back: with panels showing at 14 and 16, the guard goes behind 14,
    // so both stay clickable while everything below them is covered.
    void update()
    {
        juce::Component* lowest = nullptr;
        for (auto* panel : panels)
            if (panel->isVisible() &&
                (lowest == nullptr || owner.getIndexOfChildComponent (panel) < owner.getIndexOfChildComponent (lowest)))
                lowest = panel;

        setVisible (lowest != nullptr);
        if (lowest != nullptr)
        {
            setBounds (owner.getLocalBounds());
            toBehind (lowest);
        }
    }

    // Message thread, from the peer's mouse events.
    void mouseDown (const juce::MouseEvent&) override { owner.cancelInlinePanels(); }

private:
    void componentVisibilityChanged (juce::Component&) override { update(); }
    // A change in stacking can make another panel the lowest, so the guard's place is worked out
    // again.
    void componentBroughtToFront (juce::Component&) override { update(); }

    MPresetManager& owner;
    std::vector<juce::Component*> panels;
};

MPresetManager::MPresetManager (PluginProcessor* p)
    : processor (p)
{
    // Folders.
    presetsRoot = getPresetsFolder();
    favouritesFolder = getFavouritesFolder().getFullPathName();
    if (presetsRoot.isEmpty() || ! juce::File (presetsRoot).exists())
        juce::File (presetsRoot).createDirectory();

    // Tree.
    tree.setRootItemVisible (true);
    tree.setLookAndFeel (&treeLook);
    // Needs presetsRoot from above. The empty path means that no folder is selected on top of what
    // the rebuild does itself.
    rebuildTree ({});

    // List.
    listModel.rebuildFromFolder (juce::File (presetsRoot));
    list.updateContent();
    // In the favourites listing (mode 1) showListing turns Delete off because no row is chosen
    // yet; a click on a row gives it something to act on, so it comes back on here.
    listModel.onRowClicked = [this] (juce::File& file)
    {
        loadPreset (file);
        if (listModel.mode == 1)
            deleteButton.setEnabled (true);
    };
    listModel.onRowDoubleClicked = [this] (juce::File& file)
    {
        loadPreset (file);
        setBrowserVisible (false);
    };
    // In a folder listing a changed star alters no row but its own, and the model has already
    // repainted that. In the favourites listing the set of rows itself changes, so the list is
    // filled again.
    listModel.onFavouritesChanged = [this] (juce::File&)
    {
        if (listModel.mode != 1)
            return;
        const auto row = list.getSelectedRow (0);
        if (row >= 0)
            list.selectRow (row, true, true);
        list.repaint();
        listModel.rebuildFromFolder (listModel.currentFolder);
        // The rebuild replaces the tree's items and selects the super root, so the favourites row
        // has to be selected afterwards, and through the new favouritesItem.
        rebuildTree ({});
        if (favouritesItem != nullptr)
            favouritesItem->setSelected (true, true);
    };
    // Until this is set, the model's click handler and its star test return at once, since both
    // check for a null list box.
    listModel.listBox = &list;

    // Settings file with the favourites.
    settingsFile = favouritessettings::create();
    // The model only borrows this pointer; the panel owns the file. The destructor therefore
    // clears the model's pointer before it frees the file.
    listModel.settingsFile = settingsFile.get();
    listModel.loadFavourites();

    addAndMakeVisible (tree);
    addAndMakeVisible (list);
    list.setModel (&listModel);
    tree.setColour (MTreeView::backgroundColourId, juce::Colours::black.withAlpha (0.9f));
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::black.withAlpha (0.9f));

    list.onKeyPress = [this] (juce::KeyPress& key) { return listKeyPressed (key); };
    tree.onKeyPress = [this] (juce::KeyPress& key) { return treeKeyPressed (key); };

    // Buttons.
    auto addButton = [this] (juce::ToggleButton& button, LAFs::ButtonLAF& look, const juce::String& text)
    {
        button.setLookAndFeel (&look);
        button.setButtonText (text);
        // A toggle button would flip its on/off state at each click; these are used as plain push
        // buttons.
        button.setClickingTogglesState (false);
        // Previous and next get no onClick below and are served by buttonClicked through this
        // listener. The other buttons reach it too, and it ignores them.
        button.addListener (this);
        addAndMakeVisible (button);
    };
    addButton (saveButton, saveLook, "Save");
    addButton (newFolderButton, newFolderLook, "New Folder");
    addButton (deleteButton, deleteLook, "Delete");
    addButton (renameButton, renameLook, "Rename");
    addButton (closeButton, closeLook, "Close");
    addButton (saveAsButton, saveAsLook, "Save as");
    addButton (nameButton, nameLook, {});
    addButton (previousButton, previousLook, {});
    addButton (nextButton, nextLook, {});

    saveButton.onClick = [this] { confirmOverwrite(); };
    newFolderButton.onClick = [this] { createNewFolder(); };
    deleteButton.onClick = [this] { confirmDelete(); };
    renameButton.onClick = [this] { startRename(); };
    closeButton.onClick = [this] { setBrowserVisible (false); };
    saveAsButton.onClick = [this] { toggleSaveAsPanel(); };
    nameButton.onClick = [this] { onNameButtonClicked(); };

    // Inline panels.
    auto hideAndLayOut = [this] (juce::Component& panel)
    {
        // The returned lambda is stored in a panel and runs long after this helper is gone, so it
        // may capture only this and the panel, which must be a member.
        return [this, &panel]
        {
            hideIfShown (panel);
            resized();
        };
    };

    // A message-mode save panel only informs; only a confirmation overwrites.
    saveWarningPanel.action = [this]
    {
        if (saveWarningPanel.messageOnly)
        {
            hideIfShown (saveWarningPanel);
            resized();
            return;
        }
        overwritePreset (overwriteTarget.file);
    };
    saveWarningPanel.cancelAction = hideAndLayOut (saveWarningPanel);

    // The Default preset's refusal shows in message mode, and its button must not delete.
    deleteWarningPanel.action = [this]
    {
        if (! deleteWarningPanel.messageOnly)
            deleteItem();
        hideIfShown (deleteWarningPanel);
        resized();
    };
    deleteWarningPanel.cancelAction = hideAndLayOut (deleteWarningPanel);

    // Either answer to this warning closes the rename panel along with it, so the user does not
    // return to the name that was refused.
    renameWarningPanel.action = [this]
    {
        hideIfShown (renamePanel);
        hideIfShown (renameWarningPanel);
        resized();
    };
    // This takes the value that action holds now; assigning a new action later would leave
    // cancelling with the old behaviour.
    renameWarningPanel.cancelAction = renameWarningPanel.action;

    renamePanel.action = [this] (juce::String name)
    {
        renameItem (name);
        hideIfShown (renamePanel);
        resized();
    };
    renamePanel.cancelAction = hideAndLayOut (renamePanel);

    saveAsPanel.action = [this] (juce::String name) { savePresetAs (name); };
    saveAsPanel.cancelAction = [this]
    {
        hideIfShown (saveAsPanel);
        repaint();
    };

    saveAsPanel.editor.setLookAndFeel (&editorLook);
    renamePanel.editor.setLookAndFeel (&editorLook);

    // Added without being made visible. All five share the same bounds (see resized), so their
    // stacking order decides which one is seen.
    for (auto* panel : std::initializer_list<juce::Component*> { &saveWarningPanel, &deleteWarningPanel,
                                                                 &renameWarningPanel, &renamePanel, &saveAsPanel })
        addChildComponent (*panel);

    // Made after the panels have become children, because the guard orders them by their child
    // index.
    panelGuard = std::make_unique<PanelGuard> (*this,
                                               std::initializer_list<juce::Component*> {
                                                   &saveWarningPanel, &deleteWarningPanel, &renameWarningPanel,
                                                   &renamePanel, &saveAsPanel });
    addChildComponent (*panelGuard);

    addKeyListener (this);
    setWantsKeyboardFocus (true);
    setOpaque (false);
    // The panel itself lets clicks through and only its children take them. With the browser
    // hidden, whatever lies behind stays usable except under the name, previous and next buttons.
    setInterceptsMouseClicks (false, true);

    startTimer (markRepaintTimer, 500);
    startTimer (markRestartTimer, 1000);

    // Hides what addAndMakeVisible has just shown, leaving the top strip's buttons, and does the
    // first layout.
    setBrowserVisible (false);

    // The saved mark is read as text and then as a number: "1" sets it, while "0", an empty text
    // or a missing value clears it.
    if (processor != nullptr)
        processor->presetModifiedMark =
            processor->getSettingValue (cv_t596_reddotstate, settingsType).toString().getIntValue() != 0;

    refreshPresetNameDisplay();

    // Comes last, so that followMovedPreset can only be called on a panel that is fully built.
    moveFollower = std::make_unique<MoveFollower> (*this);
}

MPresetManager::~MPresetManager()
{
    // The guard goes first because its destructor removes itself as a listener from the panels,
    // which must still exist then.
    panelGuard.reset();
    moveFollower.reset();
    stopTimer (markRepaintTimer);
    stopTimer (markRestartTimer);

    // The list lets go of the model before anything the model uses is torn down, so a late repaint
    // or update asks it for no rows.
    list.setModel (nullptr);
    list.repaint();
    list.updateContent();
    tree.setLookAndFeel (nullptr);
    // The view holds a bare pointer to the root item, so it has to be detached before the items
    // are freed. The two item pointers cleared below point into that same tree and own nothing.
    detachTree();
    superRootItem.reset();
    retiredRoots.clear();
    presetsRootItem = nullptr;
    favouritesItem = nullptr;

    // Changes to the favourites that are still waiting to be written go to disk here, before the
    // file object is released.
    if (settingsFile != nullptr && settingsFile->needsToBeSaved())
        settingsFile->save();
    listModel.settingsFile = nullptr;
    settingsFile.reset();

    removeKeyListener (this);
    // A component must not keep a look that is destroyed before it. Since the looks are members as
    // well, each button and editor drops its own here, whatever the order of the members.
    saveAsPanel.editor.setLookAndFeel (nullptr);
    renamePanel.editor.setLookAndFeel (nullptr);
    for (auto* b : { &newFolderButton, &deleteButton, &renameButton, &closeButton, &previousButton, &nextButton,
                     &nameButton, &saveButton, &saveAsButton })
        b->setLookAndFeel (nullptr);
}

// Looks at the state's direct children only, by type name, so a settings node nested deeper does
// not count. It walks a copy, so changes to the live state cannot disturb the loop.
bool MPresetManager::stateHasSettings (juce::AudioProcessorValueTreeState& state)
{
    const auto copy = state.copyState();
    for (const auto& child : copy)
        if (child.getType().toString() == settingsType)
            return true;
    return false;
}

//==============================================================================
void MPresetManager::setBrowserVisible (bool visible)
{
    // Passing true shows the five inline panels as well. A caller that opens the browser must hide
    // them again right after, as onNameButtonClicked does.
    for (auto* c : std::initializer_list<juce::Component*> {
             &tree, &list, &newFolderButton, &saveButton, &saveAsButton, &renameButton, &deleteButton, &closeButton,
             &saveWarningPanel, &deleteWarningPanel, &renameWarningPanel, &saveAsPanel, &renamePanel })
        c->setVisible (visible);

    // paint uses this as the strength of the dark backdrop; at 0 the backdrop is drawn but cannot
    // be seen.
    dimAlpha = visible ? 0.7f : 0.0f;
    repaint();
    resized();
}

// When the state names no usable preset, the old name and path stay as they are.
// syncToCurrentPreset is the one that clears them.
void MPresetManager::refreshPresetNameDisplay()
{
    const auto file = presetFileNamedInState();
    if (file == juce::File())
        return;

    const auto name = MListBoxModel::presetDisplayName (file.getFullPathName());
    if (name.isNotEmpty())
    {
        // Name and path change together, so that buttonClicked, which steps from
        // currentPresetPath, starts at the preset the button shows.
        nameButton.setButtonText (name);
        currentPresetPath = file.getFullPathName();
    }
}

void MPresetManager::onNameButtonClicked()
{
    refreshPresetNameDisplay();
    const auto named = presetFileNamedInState();
    // The tree and list are brought to the current preset, or to the root folder if there is none,
    // before the browser is toggled.
    revealPath (named == juce::File() ? presetsRoot : named.getFullPathName());
    // The close button shows only while the browser is open, so its visibility serves as the open
    // state.
    setBrowserVisible (! closeButton.isVisible());

    // Undoes the part of setBrowserVisible (true) that shows the question panels; the guard hides
    // itself once the last of them is gone.
    for (auto* panel : std::initializer_list<juce::Component*> { &saveAsPanel, &saveWarningPanel, &renamePanel,
                                                                 &deleteWarningPanel, &renameWarningPanel })
        panel->setVisible (false);
    resized();

    // Only a component that is really on screen can take the keyboard focus, hence isShowing as
    // well as the list's own flag.
    if (list.isVisible() && isShowing())
        list.grabKeyboardFocus();
}

// Does nothing for a path that is empty, missing on disk or outside the presets folder, so tree
// and list keep what they show. A folder is selected and listed; a file has its parent folder
// selected and listed, and then its own row selected.
void MPresetManager::revealPath (const juce::String& path)
{
    if (path.isEmpty())
        return;

    const auto file = presetpaths::fileFromAbsolutePath (path);
    if (file == juce::File() || ! file.exists() || ! presetpaths::liesInsidePresetsRoot (file))
        return;

    if (file.isDirectory())
    {
        selectFolderInTree (file.getFullPathName());
        listModel.rebuildFromFolder (file);
        list.updateContent();
        return;
    }

    const auto parent = file.getParentDirectory();
    if (! parent.isDirectory())
        return;

    if (superRootItem != nullptr)
    {
        if (auto* item = findItemForFolder (superRootItem.get(), parent.getFullPathName()))
        {
            item->setOpen (true);
            item->setSelected (true, true);
            tree.scrollToKeepItemVisible (item);
        }
    }

    // Row numbers hold only for the listing they were taken from, so the list is filled and
    // updated before rowOfPath is asked. A negative row means the file is not listed, and no row
    // is selected here.
    listModel.rebuildFromFolder (parent);
    list.updateContent();
    const auto row = listModel.rowOfPath (file.getFullPathName());
    if (row >= 0)
    {
        list.selectRow (row, false, true);
        list.scrollToEnsureRowIsOnscreen (row);
    }
}

void MPresetManager::selectFolderInTree (const juce::String& path)
{
    if (tree.getRootItem() == nullptr)
        return;

    // A path with no item in the tree leaves the present selection alone.
    if (auto* item = findItemForFolder (tree.getRootItem(), path))
    {
        item->setOpen (true);
        item->setSelected (true, true);
        tree.scrollToKeepItemVisible (item);
    }
}

MTreeViewItem* MPresetManager::findItemForFolder (MTreeViewItem* item, const juce::String& path)
{
    // The search follows the path: only the folders that contain it are opened.
    return MTreeViewItem::findItemWithPath (item, path);
}

void MPresetManager::onFolderSelected (juce::File& folder)
{
    // Mode 0 is a folder listing and mode 1 the favourites. This ends a favourites listing before
    // the folder's rows are read.
    listModel.setFavouritesMode (0);
    listModel.rebuildFromFolder (folder);
    showListing (false);
}

// The "Favorites" row stands for the favourite list, never for a folder: a
// folder named FAV on disk is an ordinary folder with a row of its own.
void MPresetManager::onFavouritesSelected()
{
    listModel.setFavouritesMode (1);
    showListing (true);
}

// Shared last step of both kinds of listing; the model must already hold its new rows. The
// favourites are not a folder, so New Folder is off, and Delete stays off there until a row is
// chosen.
void MPresetManager::showListing (bool favourites)
{
    newFolderButton.setEnabled (! favourites);
    deleteButton.setEnabled (! favourites);

    list.updateContent();
    // The selection is kept as row numbers, so one left from the old listing would now point at a
    // different preset.
    list.deselectAllRows();
    resized();
    repaint();
}

// Only breaks the link between view and items and frees nothing. The owner view is cleared first,
// because the root can no longer be fetched from the tree once setRootItem (nullptr) has run.
void MPresetManager::detachTree()
{
    if (tree.getRootItem() != nullptr)
    {
        tree.getRootItem()->setOwnerView (nullptr);
        tree.setRootItem (nullptr);
        tree.updateVisibleItems();
    }
}

void MPresetManager::rebuildTree (juce::String folderPathToSelect)
{
    // The tree comes back as the user left it: the folders that were open are
    // open again (each listed once), folders new to the tree start closed, and
    // the current preset's folder is open. The first build opens the root.
    std::unique_ptr<juce::XmlElement> openness;
    // Must be read before the old tree is detached and replaced. On the first build there is no
    // old root and openness stays null.
    if (presetsRootItem != nullptr)
        openness = presetsRootItem->getOpennessState();

    detachTree();
    folderSelectedCallback = [this] (juce::File& folder) { onFolderSelected (folder); };

    auto newSuperRoot = std::make_unique<SuperRootItem>();
    auto* favourites = new FavoritesTreeItem ([this] (juce::File&) { onFavouritesSelected(); });
    auto* root = new MTreeViewItem (juce::File (presetsRoot), folderSelectedCallback);
    newSuperRoot->addSubItem (favourites);
    newSuperRoot->addSubItem (root);

    // The old items are kept until the next rebuild: a callback running from
    // one of them may still be on the stack.
    auto previous = std::move (superRootItem);
    superRootItem = std::move (newSuperRoot);
    favouritesItem = favourites;
    presetsRootItem = root;
    // Clearing before the push keeps one old tree at most. The second build retires the first
    // tree; the third frees it and retires the second. An item's callback therefore survives one
    // rebuild, but a second one inside the same callback would free the item under it.
    retiredRoots.clear();
    if (previous != nullptr)
        retiredRoots.push_back (std::move (previous));

    // Paired with endScanPass at the end; a return added in between would leave the pass open.
    tree.beginScanPass();
    tree.setRootItem (superRootItem.get());
    tree.setRootItemVisible (false);
    superRootItem->itemOpennessChanged (true);
    superRootItem->setSelected (true, true);
    presetsRootItem->setOpen (true);
    // Applied after setOpen, so that the user's saved state has the last word over the default of
    // an open root.
    if (openness != nullptr)
        presetsRootItem->restoreOpennessState (*openness);

    // Opens the folder of the current preset without selecting it; selecting is left to
    // folderPathToSelect below.
    const auto current = presetFileNamedInState();
    if (current != juce::File())
        if (auto* item = findItemForFolder (presetsRootItem, current.getParentDirectory().getFullPathName()))
            item->setOpen (true);

    if (folderPathToSelect.isNotEmpty())
        selectFolderInTree (folderPathToSelect);
    tree.endScanPass();
}

// Brings tree, list, name button and path in line with the preset named in the state. With no
// usable name it shows the root folder, selects no row and clears the name, the path and the mark.
void MPresetManager::syncToCurrentPreset()
{
    const auto file = presetFileNamedInState();
    const auto folder = file == juce::File() ? juce::File (presetsRoot) : file.getParentDirectory();

    rebuildTree (folder.getFullPathName());
    listModel.rebuildFromFolder (folder);
    list.updateContent();
    if (file != juce::File())
        selectRowOf (file);

    if (file != juce::File())
    {
        setCurrentPreset (file);
    }
    else
    {
        // A name that leads nowhere safe: no current preset.
        currentPresetPath = {};
        nameButton.setButtonText ({});
        clearModifiedMark();
    }
    repaint();
}

//==============================================================================
void MPresetManager::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black.withAlpha (dimAlpha));
    // The backdrop starts a tenth of the way down, leaving the top strip undimmed. At a height of
    // 489 it starts at 48, below the 38 pixel name button; what runs past the bottom is clipped.
    g.fillRect (0, (int) (0.1f * (float) getHeight()), getWidth(), getHeight());
}

// Drawn after the children, since the name button would otherwise cover the mark in its corner.
void MPresetManager::paintOverChildren (juce::Graphics& g)
{
    const int e = stripHeight();
    if (closeButton.isVisible())
    {
        g.setColour (juce::Colour (0xffd3d3d3).withAlpha ((juce::uint8) 0xb2));
        g.drawRect (0, e, getWidth(), getHeight(), 1);
    }

    if (processor != nullptr && processor->presetModifiedMark.load())
    {
        // With a strip of 38 pixels the mark is about 15 across. timerCallback repaints a corner
        // computed from the same 2.5, so the two must change together.
        const auto size = (float) e / 2.5f;
        g.setColour (juce::Colour (0xffff0000));
        g.fillEllipse ((float) nameButton.getX(), (float) nameButton.getY(), size, size);
    }
}

void MPresetManager::resized()
{
    const int w = getWidth(), h = getHeight();
    // Positions are given for a panel of 931 by 489 and scaled to the real size: at a width of
    // 1862, sx (241) gives 482.
    auto sx = [w] (int x) { return (int) ((float) x * (float) w / 931.0f); };
    auto sy = [h] (int y) { return (int) ((float) y * (float) h / 489.0f); };

    nameButton.setBounds (sx (241), 0, sx (448), sy (38));
    previousButton.setBounds (sx (220), 0, sx (18), sy (40));
    nextButton.setBounds (sx (691), 0, sx (18), sy (40));
    setButtonLook (nameButton, nameLook, nameButton.getWidth(), nameButton.getHeight());
    setButtonLook (previousButton, previousLook, previousButton.getWidth(), previousButton.getHeight());
    setButtonLook (nextButton, nextLook, nextButton.getWidth(), nextButton.getHeight());

    const int e = nameButton.getHeight();
    const juce::Rectangle<int> panelBounds ((int) (0.1f * (float) w), (int) (0.3f * (float) h),
                                            (int) (0.8f * (float) w), (int) (0.4f * (float) h));
    for (auto* panel : std::initializer_list<juce::Component*> { &saveWarningPanel, &deleteWarningPanel,
                                                                 &renameWarningPanel, &saveAsPanel, &renamePanel })
        panel->setBounds (panelBounds);
    // The guard is null until the constructor makes it and again once the destructor has reset it,
    // and a layout may fall in either stretch.
    if (panelGuard != nullptr)
        panelGuard->setBounds (getLocalBounds());

    // The height leaves room for the top strip and the bottom buttons. At 489 with e = 38 the tree
    // ends at 38 + 394 = 432, and the buttons, 1.3 times e high, start at 439.
    tree.setBounds (0, e, (int) (0.5f * (float) w), (int) ((float) h - 2.5f * (float) e));
    list.setBounds ((int) (0.5f * (float) w), e, (int) (0.5f * (float) w), (int) ((float) h - 2.5f * (float) e));

    const int indent = (int) (0.03f * (float) w);
    // The tree is laid out again only when the indent really changes, not at each resize.
    if (tree.getIndentSize() != indent)
    {
        tree.setIndentSize (indent);
        tree.resized();
    }

    if (tree.getRootItem() != nullptr)
        visitItems (tree.getRootItem(), 0);
    if (favouritesItem != nullptr)
    {
        favouritesItem->itemHeight = (int) (0.08f * (float) h);
        favouritesItem->itemWidth =
            (int) (0.3f * (float) w + (float) (favouritesItem->getDepth() * tree.getIndentSize()));
    }
    // The item sizes above are written straight into fields, so the tree has to be told to place
    // its rows again.
    tree.updateVisibleItems();

    // A very low panel would round the row height to 0 (a height of 10 gives 0.8), so it is kept
    // at 1 or more.
    list.setRowHeight (juce::jmax (1, (int) (0.08f * (float) h)));

    const float u = 1.3f * (float) e;
    // The two arrays are matched by index: a button added or moved in one needs the same change in
    // the other, and in the count of the loop and the width.
    juce::ToggleButton* bottom[] = { &newFolderButton, &saveButton,   &saveAsButton,
                                     &renameButton,    &deleteButton, &closeButton };
    LAFs::ButtonLAF* looks[] = { &newFolderLook, &saveLook, &saveAsLook, &renameLook, &deleteLook, &closeLook };
    for (int k = 0; k < 6; ++k)
    {
        bottom[k]->setBounds ((int) ((float) w / 6.0f * (float) k), (int) ((float) h - u), w / 6, (int) u);
        // Follows setBounds, because setCentredLook takes its numbers from the button's new size.
        setCentredLook (*bottom[k], *looks[k]);
    }
}

void MPresetManager::visitItems (MTreeViewItem* item, int depth)
{
    juce::ignoreUnused (depth);
    if (item == nullptr)
        return;

    const int w = getWidth(), h = getHeight();
    item->itemHeight = (int) (0.08f * (float) h);
    // Deeper items get a wider row to make up for their indent. At a width of 931 the indent is
    // 27, so an item at depth 2 gets 279.3 + 54, cut to 333.
    item->itemWidth = (int) (0.3f * (float) w + (float) (item->getDepth() * tree.getIndentSize()));
    for (int i = 0; i < item->getNumSubItems(); ++i)
        visitItems (item->getSubItem (i), depth + 1);
}

//==============================================================================
bool MPresetManager::focusIsInNameEditor() const
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    return focused != nullptr &&
        (focused == &saveAsPanel.editor || focused == &renamePanel.editor || saveAsPanel.editor.isParentOf (focused) ||
         renamePanel.editor.isParentOf (focused));
}

// Tried before the other keys in the list and tree handlers. It returns true even when a name
// editor or a question keeps it from saving, so the shortcut is used up and does not travel on.
bool MPresetManager::handleSaveShortcut (const juce::KeyPress& key)
{
    const auto* entry = browserkeys::find (browserkeys::Place::anywhere, key);
    if (entry == nullptr || entry->action != browserkeys::Action::saveSelected)
        return false;

    // Typing into a name panel, or any open question, never overwrites a
    // preset behind the user's back.
    if (! focusIsInNameEditor() && ! isInlinePanelShowing())
        overwriteSelectedPreset();
    return true;
}

bool MPresetManager::isInlinePanelShowing() const
{
    return panelGuard != nullptr && panelGuard->anyShown();
}

void MPresetManager::cancelInlinePanels()
{
    // Topmost first (a confirmation may lie over a name panel); the order is
    // taken before any cancel, since hiding a panel moves the guard.
    std::vector<juce::Component*> shown;
    // Children are stored back to front, so counting down gives the topmost first. The list also
    // collects the tree, the buttons and the guard, which the type tests below pass over.
    for (int i = getNumChildComponents(); --i >= 0;)
        if (auto* child = getChildComponent (i); child != nullptr && child->isVisible())
            shown.push_back (child);

    for (auto* child : shown)
    {
        // An earlier cancel may already have closed this one: cancelling the rename warning hides
        // the rename panel too, which must not then be cancelled a second time.
        if (! child->isVisible())
            continue;
        if (child == &saveWarningPanel || child == &deleteWarningPanel || child == &renameWarningPanel)
            static_cast<WarningInlinePanel*> (child)->cancel();
        else if (child == &saveAsPanel || child == &renamePanel)
            static_cast<SaveAsInlinePanel*> (child)->cancel();
    }
}

bool MPresetManager::keyPressed (const juce::KeyPress& key)
{
    return handleSaveShortcut (key);
}

bool MPresetManager::listKeyPressed (juce::KeyPress& key)
{
    // While a question is open, keys in the list are swallowed, so none of them can change or load
    // a preset behind it.
    if (handleSaveShortcut (key) || isInlinePanelShowing())
        return true;

    using browserkeys::Action;
    const auto* entry = browserkeys::find (browserkeys::Place::list, key);
    if (entry == nullptr)
        return false;

    if (entry->action == Action::toTree)
    {
        tree.grabKeyboardFocus();
        list.deselectAllRows();
        if (listModel.mode == 1)
            deleteButton.setEnabled (false);
        // The move to the tree and the preset steps below report false although they have acted;
        // only the save shortcut, an open question and closing the browser report the key as used.
        return false;
    }

    if (entry->action == Action::closeBrowser)
    {
        setBrowserVisible (false);
        repaint();
        return true;
    }

    if (entry->action != Action::previousPreset && entry->action != Action::nextPreset)
        return false;

    // This is -1 when no row is selected, and then both directions go to row 0. In a list of ten,
    // next on row 9 stays at 9 and previous on row 0 stays at 0. In an empty list the range check
    // fails and nothing is selected.
    const int last = list.getLastRowSelected();
    int row = 0;
    if (entry->action == Action::previousPreset)
        row = juce::jmax (last - 1, 0);
    else
        row = last < 0 ? 0 : juce::jmin (last + 1, listModel.getNumRows() - 1);
    if (row >= 0 && row < listModel.getNumRows())
        list.selectRow (row, false, true);
    loadRowLikeArrowKeys();
    if (listModel.mode == 1)
        deleteButton.setEnabled (list.getSelectedRow (0) >= 0);
    return false;
}

// Loads the row that the caller has just selected. Favourites can come from different folders, so
// there the row's own path is used; in a folder the offset is 0, where buttonClicked passes -1 or
// 1.
void MPresetManager::loadRowLikeArrowKeys()
{
    if (listModel.mode == 1)
    {
        const auto path = listModel.pathAtRow (list.getSelectedRow (0));
        if (path.isNotEmpty())
            loadPreset (juce::File (path));
    }
    else
    {
        loadPresetAtOffset (0);
    }
}

bool MPresetManager::treeKeyPressed (juce::KeyPress& key)
{
    if (superRootItem == nullptr)
        return false;

    if (handleSaveShortcut (key) || isInlinePanelShowing())
        return true;

    using browserkeys::Action;
    const auto* entry = browserkeys::find (browserkeys::Place::tree, key);
    if (entry == nullptr)
        return false;

    switch (entry->action)
    {
        case Action::previousFolder: tree.moveSelectedRow (-1); break;
        case Action::nextFolder: tree.moveSelectedRow (1); break;
        // The step is far larger than any real number of rows, so this relies on moveSelectedRow
        // stopping at the first or last row.
        case Action::firstFolder: tree.moveSelectedRow (-0x3fffffff); break;
        case Action::lastFolder: tree.moveSelectedRow (0x3fffffff); break;
        case Action::pageUp:
        case Action::pageDown:
        {
            const int direction = entry->action == Action::pageUp ? -1 : 1;
            // Moves row by row until the heights passed add up to one view: 400 pixels of view
            // with rows of 39 take 11 steps. An unchanged selection means the end was reached, and
            // counting at least 1 per row ends the loop even when items have no height yet.
            int remaining = tree.getViewport() != nullptr ? tree.getViewport()->getViewHeight() : tree.getHeight();
            while (remaining > 0)
            {
                auto* before = tree.getSelectedItem (0);
                if (before == nullptr)
                    break;
                tree.moveSelectedRow (direction);
                auto* after = tree.getSelectedItem (0);
                if (after == before)
                    break;
                remaining -= juce::jmax (1, after->itemHeight);
            }
            break;
        }
        case Action::openFolder:
        {
            auto* selected = tree.getSelectedItem (0);
            // An item that can hold no others has nothing to open, so the key is reported as
            // unused.
            if (selected == nullptr || ! selected->mightContainSubItems())
                return false;
            selected->setOpen (! selected->isOpen());
            break;
        }
        case Action::toList:
        {
            // Goes back to the row last selected in the list, or to the first one, and loads it at
            // once, as the arrow keys in the list do.
            const int last = list.getLastRowSelected();
            const int row = last < 0 ? 0 : last;
            if (row < listModel.getNumRows())
                list.selectRow (row, false, true);
            loadRowLikeArrowKeys();
            if (listModel.mode == 1)
                deleteButton.setEnabled (true);
            list.grabKeyboardFocus();
            break;
        }
        // These do nothing in the tree. With each action named and no default, a compiler can warn
        // when a new one is added without a case here.
        case Action::saveSelected:
        case Action::previousPreset:
        case Action::nextPreset:
        case Action::closeBrowser:
        case Action::toTree: return false;
    }
    return true;
}

//==============================================================================
void MPresetManager::timerCallback (int timerID)
{
    if (timerID == markRepaintTimer)
    {
        // The mark's corner repaints only when the mark comes or goes.
        const bool mark = processor != nullptr && processor->presetModifiedMark.load();
        // markRequested remembers the state last painted. The flag is polled, so a change made
        // elsewhere shows within about half a second.
        if (mark != markRequested)
        {
            markRequested = mark;
            const int side = (int) ((float) stripHeight() / 2.5f);
            repaint (nameButton.getX(), nameButton.getY(), side, side);
        }
    }
    else if (timerID == markRestartTimer)
    {
        // Stopped first, which makes it a one-time delay: the processor's own mark timer starts
        // about a second after the panel is built.
        stopTimer (markRestartTimer);
        if (processor != nullptr)
            processor->startModifiedMarkTimer();
    }
}

void MPresetManager::buttonClicked (juce::Button* button)
{
    int delta = 0;
    if (button == &previousButton)
        delta = -1;
    else if (button == &nextButton)
        delta = 1;
    else
        return;

    // With no current preset, or one outside the presets folder, stepping starts from the root
    // folder.
    const auto current = presetpaths::fileFromAbsolutePath (currentPresetPath);
    const auto folder = current == juce::File() || ! presetpaths::liesInsidePresetsRoot (current)
        ? juce::File (presetsRoot)
        : current.getParentDirectory();

    // Tree and list return to the current preset's own folder before the step, so the buttons walk
    // through that folder even if another one was being browsed.
    rebuildTree (folder.getFullPathName());
    listModel.rebuildFromFolder (folder);
    list.deselectAllRows();
    list.updateContent();
    if (current != juce::File())
    {
        // The current preset's row is selected before the step: with it at row 3, next selects row
        // 3 and then calls loadPresetAtOffset (1). If the file is no longer listed, the step
        // starts with no row selected.
        const auto row = listModel.rowOfPath (current.getFullPathName());
        if (row >= 0)
            list.selectRow (row, true, true);
    }
    loadPresetAtOffset (delta);
    resized();
}
