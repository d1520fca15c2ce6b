/*
 * Declares the parts a tree view is assembled from: a scrolling viewport, the content inside it, a
 * component per row, and two overlays for drag feedback. Rows, accessibility objects and content
 * refer back to the tree by plain reference, so none of them may outlive it. Deferred work arrives
 * through the handleAsyncUpdate methods on the message thread.
 */
#pragma once

#include "editor/browser/MTreeViewItem.h"

#include <vector>

// The tree's inner components. Private to the tree and its items; the preset
// manager and tests go through MTreeView's own interface. Message thread only.

// One visible row. It takes no mouse clicks itself: the content component
// handles the mouse for every row.
class MTreeView::ItemComponent : public juce::Component, public juce::TooltipClient
{
public:
    // Both arguments are kept as references, so this row must be destroyed before its item is.
    ItemComponent (MTreeView& ownerTree, MTreeViewItem& itemToShow);

    MTreeViewItem& getRepresentedItem() const noexcept { return item; }
    // The hover state is pushed in from outside because the row does not track the mouse itself.
    void setMouseOverButton (bool isOver);

    void paint (juce::Graphics&) override;
    juce::String getTooltip() override { return item.getTooltip(); }
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    class ItemAccessibilityHandler;

private:
    MTreeView& owner;
    MTreeViewItem& item;
    bool mouseOverButton = false;
};

// Answers screen reader queries from the item at the time of the query, so nothing has to be
// refreshed here when the item's name or tooltip changes.
class MTreeView::ItemComponent::ItemAccessibilityHandler : public juce::AccessibilityHandler
{
public:
    ItemAccessibilityHandler (ItemComponent& component, MTreeView& ownerTree);

    juce::String getTitle() const override { return itemComponent.getRepresentedItem().getAccessibilityName(); }
    juce::String getHelp() const override { return itemComponent.getRepresentedItem().getTooltip(); }
    juce::AccessibleState getCurrentState() const override;

    class ItemCellInterface;

private:
    ItemComponent& itemComponent;
};

// Describes the row's place in the hierarchy, using the tree's own handler as the table it belongs
// to.
class MTreeView::ItemComponent::ItemAccessibilityHandler::ItemCellInterface : public juce::AccessibilityCellInterface
{
public:
    ItemCellInterface (ItemComponent& component, MTreeView& ownerTree)
        : itemComponent (component),
          owner (ownerTree)
    {
    }

    // Level 0 is the first visible level: getDepth subtracts one when the root item is hidden.
    int getDisclosureLevel() const override { return itemComponent.getRepresentedItem().getDepth(); }
    std::vector<const juce::AccessibilityHandler*> getDisclosedRows() const override;
    const juce::AccessibilityHandler* getTableHandler() const override { return owner.getAccessibilityHandler(); }

private:
    ItemComponent& itemComponent;
    MTreeView& owner;
};

// The viewed component: owns one row component per visible row and handles the mouse.
class MTreeView::ContentComponent : public juce::Component, public juce::TooltipClient, public juce::AsyncUpdater
{
public:
    explicit ContentComponent (MTreeView& ownerTree);

    void updateComponents();
    // Needed because rows hold plain references to their items, which would dangle once an item is
    // deleted.
    void forgetItem (const MTreeViewItem* item);
    void clearAll();
    ItemComponent* getComponentForItem (const MTreeViewItem* item) const;
    bool isDraggingRow() const noexcept { return dragStarted; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    juce::String getTooltip() override;
    void handleAsyncUpdate() override;

private:
    // Returns the item and reports through overOpenCloseArea whether the position is on its
    // open/close area.
    MTreeViewItem* findItemAt (juce::Point<int> position, bool& overOpenCloseArea) const;
    void setButtonUnderMouse (MTreeViewItem* item);

    MTreeView& owner;
    // Held by pointer, so a row keeps its address when the vector grows or is reordered.
    std::vector<std::unique_ptr<ItemComponent>> rows;
    // Items can be deleted between two mouse events, for instance by a rescan; a SafePointer then
    // reads as null instead of dangling.
    juce::Component::SafePointer<MTreeViewItem> buttonUnderMouse;
    juce::Component::SafePointer<MTreeViewItem> pressedItem;
    bool dragStarted = false;
};

// As an AsyncUpdater it merges several triggers made before the message loop runs into one
// callback.
class MTreeView::MTreeViewport : public juce::Viewport, public juce::AsyncUpdater
{
public:
    explicit MTreeViewport (MTreeView& ownerTree)
        : owner (ownerTree)
    {
    }

    // The deferred half of a layout update, so a burst of tree changes can cost a single pass.
    void handleAsyncUpdate() override { owner.updateVisibleItemsNow(); }
    void visibleAreaChanged (const juce::Rectangle<int>&) override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    MTreeView& owner;
};

// Where a drag would land: the item that receives it, the child index and the marker position.
struct MTreeView::InsertPoint
{
    InsertPoint (MTreeView& view, const juce::StringArray& files,
                 const juce::DragAndDropTarget::SourceDetails& details);

    juce::Point<int> pos;
    // Not owned, and null until a receiving item has been found, so test it before use.
    MTreeViewItem* item = nullptr;
    int insertIndex = 0;
};

class MTreeView::InsertPointHighlight : public juce::Component
{
public:
    InsertPointHighlight();
    void setTargetPosition (const InsertPoint& insertPos, int width) noexcept;
    void paint (juce::Graphics&) override;

private:
    int lastItemY = -1, lastIndentX = -1;
};

// Keeps no state of its own beyond the component's bounds; the target is handed in with
// setTargetPosition.
class MTreeView::TargetGroupHighlight : public juce::Component
{
public:
    TargetGroupHighlight();
    void setTargetPosition (MTreeViewItem* item) noexcept;
    void paint (juce::Graphics&) override;
};
