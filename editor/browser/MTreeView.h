#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class MTreeViewItem;

// The folder tree of the preset browser. It keeps juce::TreeView's model of
// rows, openness, single selection and drag-and-drop targets, but its items are
// MTreeViewItem objects, every row is as high as its item's itemHeight, the
// indent falls back to 8 pixels, every key goes to onKeyPress and the tree draws
// its own dark background. Message thread only.
class MTreeView : public juce::Component,
                  public juce::SettableTooltipClient,
                  public juce::FileDragAndDropTarget,
                  public juce::DragAndDropTarget
{
public:
    // Same numeric values as juce::TreeView's, so a look-and-feel's tree colours apply.
    enum ColourIds
    {
        backgroundColourId = 0x1000500,
        linesColourId = 0x1000501,
        dragAndDropIndicatorColourId = 0x1000502,
        selectedItemBackgroundColourId = 0x1000503,
        oddItemsColourId = 0x1000504,
        evenItemsColourId = 0x1000505
    };

    // Implemented by the tree's look; the tree itself never calls it.
    struct LookAndFeelMethods
    {
        virtual ~LookAndFeelMethods() = default;
        virtual void drawTreeviewPlusMinusBox (juce::Graphics&, const juce::Rectangle<float>& area,
                                               juce::Colour backgroundColour, bool isOpen, bool isMouseOver) = 0;
        virtual bool areLinesDrawnForTreeView (MTreeView&) = 0;
        virtual int getTreeViewIndentSize (MTreeView&) = 0;
    };

    explicit MTreeView (const juce::String& componentName = {});
    ~MTreeView() override;

    // Every key press goes here; its result is ignored and the key counts as used.
    std::function<bool (juce::KeyPress&)> onKeyPress;

    void setRootItem (MTreeViewItem* newRootItem);
    MTreeViewItem* getRootItem() const noexcept { return rootItem; }

    void setRootItemVisible (bool shouldBeVisible);
    bool isRootItemVisible() const noexcept { return rootItemVisible; }
    void setDefaultOpenness (bool isOpenByDefault);
    bool areItemsOpenByDefault() const noexcept { return defaultOpenness; }
    void setMultiSelectEnabled (bool canMultiSelect) { multiSelectEnabled = canMultiSelect; }
    bool isMultiSelectEnabled() const noexcept { return multiSelectEnabled; }
    void setOpenCloseButtonsVisible (bool shouldBeVisible);
    bool areOpenCloseButtonsVisible() const noexcept { return openCloseButtonsVisible; }

    // A negative size means "not set": every level is then indented 8 pixels.
    void setIndentSize (int newIndentSize);
    int getIndentSize() const noexcept { return indentSize >= 0 ? indentSize : 8; }

    void clearSelectedItems();
    int getNumSelectedItems (int maximumDepthToSearchTo = -1) const noexcept;
    MTreeViewItem* getSelectedItem (int index) const noexcept;
    void moveSelectedRow (int delta);

    int getNumRowsInTree() const;
    MTreeViewItem* getItemOnRow (int index) const;
    // The item at y in the tree's own coordinates, or null.
    MTreeViewItem* getItemAt (int yPosition) const;
    void scrollToKeepItemVisible (const MTreeViewItem* item);

    juce::Viewport* getViewport() const noexcept;
    // The row component that currently shows item, or null.
    juce::Component* getItemComponent (const MTreeViewItem* item) const;

    // A rebuild lists each folder once: between these two calls, an item whose
    // folder (links resolved) was already listed stays closed and empty.
    void beginScanPass();
    void endScanPass();
    // True when folder may be listed now, and notes it for the running pass.
    bool claimScan (const juce::File& resolvedFolder);

    // Asks for an asynchronous recalculation of positions and rows.
    void updateVisibleItems();
    // The same, at once (tests and layout code that needs the rows now).
    void updateVisibleItemsNow();

    // Component
    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void colourChanged() override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // Files dragged in from outside the program.
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // Descriptions dragged within the program.
    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    // Whether a drag highlight is showing (for tests and the panel).
    bool isDragHighlightShowing() const noexcept { return dragTargetGroupHighlight != nullptr; }

    class ContentComponent;
    class MTreeViewport;
    class ItemComponent;
    class InsertPointHighlight;
    class TargetGroupHighlight;
    struct InsertPoint;

private:
    friend class MTreeViewItem;

    ContentComponent* getContentComponent() const noexcept;
    void itemBeingDeleted (const MTreeViewItem* item);
    void itemSelectionChangedNotice (MTreeViewItem* item);

    // Drag-and-drop plumbing shared by file and description drags.
    void handleDrag (const juce::StringArray& files, const SourceDetails& details);
    void handleDrop (const juce::StringArray& files, const SourceDetails& details);
    void showDragHighlight (const InsertPoint& insertPos) noexcept;
    void hideDragHighlight() noexcept;

    std::unique_ptr<MTreeViewport> viewport;
    MTreeViewItem* rootItem = nullptr;
    std::unique_ptr<InsertPointHighlight> dragInsertPointHighlight;
    std::unique_ptr<TargetGroupHighlight> dragTargetGroupHighlight;
    int indentSize = -1;
    bool inScanPass = false;
    juce::StringArray scannedThisPass;
    bool defaultOpenness = false, rootItemVisible = true, multiSelectEnabled = false, openCloseButtonsVisible = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MTreeView)
};
