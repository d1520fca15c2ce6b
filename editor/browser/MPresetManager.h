#pragma once

#include "editor/browser/MListBox.h"
#include "editor/browser/MTreeViewItem.h"
#include "editor/browser/TreeLooks.h"
#include "editor/controls/ButtonLAF.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class PluginProcessor;

// The preset browser: a top strip with the current preset's name between a
// previous and a next arrow, and, opened by a click on the name, the folder
// tree, the preset list and the buttons along the bottom. Everything here runs
// on the message thread: component callbacks, key presses and the timers.
class MPresetManager : public juce::Component,
                       public juce::DragAndDropContainer,
                       public juce::Button::Listener,
                       public juce::Slider::Listener,
                       public juce::KeyListener,
                       public juce::MultiTimer
{
public:
    // A one-line message with one button (message mode) or with a confirm and
    // a cancel button (confirmation mode). Starts hidden. Message thread only.
    class WarningInlinePanel : public juce::Component
    {
    public:
        WarningInlinePanel();
        ~WarningInlinePanel() override;

        void setMode (bool messageOnly);
        void showMessage (const juce::String& text);
        // What the cancel button does: the cancel action, or else hiding the panel.
        void cancel();

        void paint (juce::Graphics&) override;
        void resized() override;

        LAFs::ButtonLAF confirmLook { 37, false }, cancelLook { 37, false };
        juce::ToggleButton confirmButton, cancelButton;
        std::function<void()> action;
        std::function<void()> cancelAction;
        juce::String message;
        bool messageOnly = false;
    };

    // Asks for a preset name, with a confirm and a cancel button. Starts hidden.
    // It never hides itself on save: the owner's action does. Message thread only.
    class SaveAsInlinePanel : public juce::Component, public juce::TextEditor::Listener
    {
    public:
        SaveAsInlinePanel();
        ~SaveAsInlinePanel() override;

        void paint (juce::Graphics&) override;
        void resized() override;

        juce::TextEditor editor;
        LAFs::ButtonLAF confirmLook { 37, false }, cancelLook { 37, false };
        juce::ToggleButton confirmButton, cancelButton;
        std::function<void (juce::String)> action;
        std::function<void()> cancelAction;

        // What the cancel button and Escape do: the cancel action, or else hiding the panel.
        void cancel();

    private:
        void save();
    };

    explicit MPresetManager (PluginProcessor* processor);
    ~MPresetManager() override;

    // Opens or closes the browser below the top strip.
    void setBrowserVisible (bool visible);
    bool isBrowserVisible() const { return closeButton.isVisible(); }

    // Brings tree and list to the preset named in the state and records it as
    // current (clearing the modified mark); the browser's visibility stays.
    // Called after the state was replaced from outside (A/B switch).
    void syncToCurrentPreset();

    // Shows the name of the preset that the state names.
    void refreshPresetNameDisplay();

    // True when the state has at least one settings entry. Takes the state's lock.
    static bool stateHasSettings (juce::AudioProcessorValueTreeState& state);

    // --- Operations (message thread) ---
    void loadPreset (juce::File file);
    void loadPresetAtOffset (int delta);
    void setCurrentPreset (juce::File file);
    void clearModifiedMark();
    void toggleSaveAsPanel();
    void savePresetAs (juce::String name);
    void confirmOverwrite();
    void overwriteSelectedPreset();
    void startRename();
    void beginRename();
    void showRenamePanel (juce::String text);
    void renameItem (juce::String name);
    void confirmDelete();
    void deleteItem();
    void createNewFolder();
    void rebuildTree (juce::String folderPathToSelect);
    void revealPath (const juce::String& path);
    void selectFolderInTree (const juce::String& path);
    MTreeViewItem* findItemForFolder (MTreeViewItem* item, const juce::String& path);
    void onFolderSelected (juce::File& folder);
    void onFavouritesSelected();
    void onNameButtonClicked();

    // The file that the state's preset name entry names, or an empty File when
    // the entry is missing or would lead outside the presets root.
    juce::File presetFileNamedInState() const;

    // True while one of the five inline panels shows. The rest of the browser
    // then takes no clicks and no keys: a click anywhere else closes the panel
    // as a cancel, so what the panel names cannot change under it.
    bool isInlinePanelShowing() const;
    // Closes every shown inline panel through its cancel action.
    void cancelInlinePanels();

    // Component
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    // Button::Listener: the previous and next arrows.
    void buttonClicked (juce::Button*) override;
    // Slider::Listener: no slider here.
    void sliderValueChanged (juce::Slider*) override {}
    // KeyListener: registered on the panel itself; never uses a key.
    bool keyPressed (const juce::KeyPress&, juce::Component*) override { return false; }
    // MultiTimer: 0 repaints the modified mark, 2 restarts the processor's mark timer.
    void timerCallback (int timerID) override;

    bool listKeyPressed (juce::KeyPress& key);
    bool treeKeyPressed (juce::KeyPress& key);

    // Members, in construction order.
    int displayRefreshPending = 0;
    bool presetJustLoaded = false;
    std::function<void (int)> PresetChangedCallback;
    juce::String currentPresetPath;
    std::unique_ptr<juce::PropertiesFile> settingsFile;
    std::function<void (juce::File&)> folderSelectedCallback;
    LookAndFeel_MTree treeLook;
    juce::String presetsRoot;
    juce::String favouritesFolder;
    MTreeView tree;
    std::unique_ptr<SuperRootItem> superRootItem;
    MTreeViewItem* presetsRootItem = nullptr;
    MTreeViewItem* favouritesItem = nullptr;
    MListBoxModel listModel;
    MListBox list;
    LAFs::ButtonLAF newFolderLook { 37, false }, deleteLook { 37, false }, renameLook { 37, false },
        closeLook { 37, false };
    juce::ToggleButton newFolderButton, deleteButton, renameButton, closeButton;
    LAFs::ButtonLAF previousLook { 27, false }, nextLook { 28, false };
    juce::ToggleButton previousButton, nextButton;
    PluginProcessor* processor = nullptr;
    LAFs::ButtonLAF nameLook { 37, false };
    juce::ToggleButton nameButton;
    float dimAlpha = 0.0f;
    LAFs::ButtonLAF saveLook { 37, false };
    juce::ToggleButton saveButton;
    WarningInlinePanel saveWarningPanel, deleteWarningPanel, renameWarningPanel;
    LAFs::ButtonLAF saveAsLook { 37, false };
    juce::ToggleButton saveAsButton;
    TreeEditorLAF editorLook;
    SaveAsInlinePanel saveAsPanel, renamePanel;

private:
    // The preset file or folder an inline panel acts on, taken when the panel
    // opened; confirming acts on exactly that.
    struct PanelTarget
    {
        juce::File file;
        bool isFolder = false;
    };
    PanelTarget overwriteTarget, deleteTarget, renameTarget;
    juce::File saveAsFolder;

    int selectedRow() const;
    juce::File selectedFile() const;
    int stripHeight() const { return nameButton.getHeight(); }
    void selectRowOf (const juce::File& file, bool scroll = true);
    bool writeStateTo (const juce::File& file);
    bool readPresetBlock (const juce::File& file, juce::MemoryBlock& block) const;
    void replaceState (const juce::MemoryBlock& block);
    void followMovedPreset (const juce::File& from, const juce::File& to);
    void hideIfShown (juce::Component& panel);
    void visitItems (MTreeViewItem* item, int depth);
    bool focusIsInNameEditor() const;
    bool handleSaveShortcut (const juce::KeyPress& key);
    void loadRowLikeArrowKeys();
    void detachTree();
    void showListing (bool favourites);
    void overwritePreset (const juce::File& file);
    bool isProtectedDefault (const juce::File& file) const;
    void openSaveAsInsteadOfOverwriting();

    std::vector<std::unique_ptr<SuperRootItem>> retiredRoots;

    class MoveFollower;
    std::unique_ptr<MoveFollower> moveFollower;

    class PanelGuard;
    std::unique_ptr<PanelGuard> panelGuard;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MPresetManager)
};
