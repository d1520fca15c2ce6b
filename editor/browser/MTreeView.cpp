/*
 * Runs the preset browser's folder tree: it holds the viewport, points at a root item it does not
 * own, and turns row numbers, y positions and drags into calls on the items. A change of layout
 * goes through updateVisibleItems, which queues the work, or updateVisibleItemsNow, which places
 * the items, sizes the content and then has it make the rows. A hidden root takes part in counting
 * and layout, so the row lookups shift by one and the layout starts one row higher. File and
 * description drags meet in handleDrag and handleDrop, where a non-empty file list tells them
 * apart.
 */
#include "editor/browser/MTreeView.h"

#include "editor/browser/MTreeViewComponents.h"

namespace
{
// The tree as a table of one column for assistive technology.
class TreeTableInterface : public juce::AccessibilityTableInterface
{
public:
    explicit TreeTableInterface (MTreeView& tree)
        : owner (tree)
    {
    }

    int getNumRows() const override { return owner.getNumRowsInTree(); }
    int getNumColumns() const override { return 1; }

    const juce::AccessibilityHandler* getCellHandler (int row, int) const override { return getRowHandler (row); }

    // Only rows in or touching the visible area have a component, so a row scrolled out of view
    // gives null here, as does a negative row number.
    const juce::AccessibilityHandler* getRowHandler (int row) const override
    {
        if (auto* row_ = owner.getItemComponent (owner.getItemOnRow (row)))
            return row_->getAccessibilityHandler();
        return nullptr;
    }

    const juce::AccessibilityHandler* getHeaderHandler() const override { return nullptr; }

    juce::Optional<Span> getRowSpan (const juce::AccessibilityHandler& handler) const override
    {
        if (auto* row = dynamic_cast<const MTreeView::ItemComponent*> (&handler.getComponent()))
            return Span { row->getRepresentedItem().getRowNumberInTree(), 1 };
        return juce::nullopt;
    }

    juce::Optional<Span> getColumnSpan (const juce::AccessibilityHandler& handler) const override
    {
        if (dynamic_cast<const MTreeView::ItemComponent*> (&handler.getComponent()) != nullptr)
            return Span { 0, 1 };
        return juce::nullopt;
    }

    void showCell (const juce::AccessibilityHandler& handler) const override
    {
        if (auto* row = dynamic_cast<const MTreeView::ItemComponent*> (&handler.getComponent()))
            owner.scrollToKeepItemVisible (&row->getRepresentedItem());
    }

private:
    MTreeView& owner;
};
} // namespace

MTreeView::MTreeView (const juce::String& componentName)
    : juce::Component (componentName)
{
    viewport = std::make_unique<MTreeViewport> (*this);
    addAndMakeVisible (*viewport);
    viewport->setViewedComponent (new ContentComponent (*this));
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::focusContainer);
}

MTreeView::~MTreeView()
{
    // The root belongs to someone else and may outlive the tree, so it has to let go of its
    // pointer to this view first. The rows hold references to the items and to this tree, and go
    // with the viewport.
    if (rootItem != nullptr)
        rootItem->setOwnerView (nullptr);
    onKeyPress = nullptr;
    viewport.reset();
    dragInsertPointHighlight.reset();
    dragTargetGroupHighlight.reset();
}

MTreeView::ContentComponent* MTreeView::getContentComponent() const noexcept
{
    return viewport != nullptr ? static_cast<ContentComponent*> (viewport->getViewedComponent()) : nullptr;
}

juce::Viewport* MTreeView::getViewport() const noexcept
{
    return viewport.get();
}

juce::Component* MTreeView::getItemComponent (const MTreeViewItem* item) const
{
    if (item == nullptr)
        return nullptr;
    if (auto* content = getContentComponent())
        return content->getComponentForItem (item);
    return nullptr;
}

//==============================================================================
void MTreeView::setRootItem (MTreeViewItem* newRootItem)
{
    if (rootItem == newRootItem)
        return;

    // An item tree has one owner view, so the other view gives the root up first, which also
    // clears the rows it had for these items.
    if (newRootItem != nullptr && newRootItem->ownerView != nullptr && newRootItem->ownerView != this)
        newRootItem->ownerView->setRootItem (nullptr);

    // Rows refer to their items by reference, so they are dropped before the old root is detached
    // and may be deleted by its owner.
    if (auto* content = getContentComponent())
        content->clearAll();

    if (rootItem != nullptr)
        rootItem->setOwnerView (nullptr);

    rootItem = newRootItem;

    if (newRootItem != nullptr)
        newRootItem->setOwnerView (this);

    // A hidden root has to be open whatever the default, or its children would have no rows and
    // the tree would look empty.
    if (rootItem != nullptr && (defaultOpenness || ! rootItemVisible))
    {
        // Closing and opening again makes the root scan its folder.
        rootItem->setOpen (false);
        rootItem->setOpen (true);
    }

    updateVisibleItemsNow();
}

void MTreeView::setRootItemVisible (bool shouldBeVisible)
{
    rootItemVisible = shouldBeVisible;
    if (rootItem != nullptr && (defaultOpenness || ! rootItemVisible))
    {
        rootItem->setOpen (false);
        rootItem->setOpen (true);
    }
    updateVisibleItems();
}

void MTreeView::setDefaultOpenness (bool isOpenByDefault)
{
    if (defaultOpenness != isOpenByDefault)
    {
        defaultOpenness = isOpenByDefault;
        updateVisibleItems();
    }
}

void MTreeView::setOpenCloseButtonsVisible (bool shouldBeVisible)
{
    if (openCloseButtonsVisible != shouldBeVisible)
    {
        openCloseButtonsVisible = shouldBeVisible;
        updateVisibleItems();
    }
}

void MTreeView::setIndentSize (int newIndentSize)
{
    if (indentSize != newIndentSize)
    {
        indentSize = newIndentSize;
        resized();
    }
}

//==============================================================================
void MTreeView::clearSelectedItems()
{
    if (rootItem != nullptr)
        rootItem->deselectAllRecursively (nullptr);
}

int MTreeView::getNumSelectedItems (int maximumDepthToSearchTo) const noexcept
{
    return rootItem != nullptr ? rootItem->countSelectedItemsRecursively (maximumDepthToSearchTo) : 0;
}

MTreeViewItem* MTreeView::getSelectedItem (int index) const noexcept
{
    return rootItem != nullptr ? rootItem->getSelectedItemWithIndex (index) : nullptr;
}

// Moves the selection by delta rows, stopping at the ends: with 5 rows and row 3 selected, a delta
// of 10 gives row 4. With nothing selected it counts from row 0, so a delta of 1 tries row 1.
void MTreeView::moveSelectedRow (int delta)
{
    const int numRowsInTree = getNumRowsInTree();
    if (numRowsInTree <= 0)
        return;

    int rowSelected = 0;
    if (auto* firstSelected = getSelectedItem (0))
        rowSelected = firstSelected->getRowNumberInTree();

    rowSelected = juce::jlimit (0, numRowsInTree - 1, rowSelected + delta);

    for (;;)
    {
        if (auto* item = getItemOnRow (rowSelected))
        {
            if (! item->canBeSelected())
            {
                // Rows that can't be selected are skipped one at a time in the direction of
                // travel, a delta of 0 counting as down. When the clamp gives the same row back,
                // the end is reached and the selection stays as it was.
                const int nextRowToTry = juce::jlimit (0, numRowsInTree - 1, rowSelected + (delta < 0 ? -1 : 1));
                if (rowSelected != nextRowToTry)
                {
                    rowSelected = nextRowToTry;
                    continue;
                }
                break;
            }

            // Selecting runs the item's callbacks, which may rebuild the tree and delete this
            // item.
            juce::Component::SafePointer<MTreeViewItem> safeItem (item);
            item->setSelected (true, true);
            if (safeItem != nullptr)
                scrollToKeepItemVisible (safeItem);
        }
        break;
    }
}

int MTreeView::getNumRowsInTree() const
{
    // The root's count includes its own row: a count of 4 with a hidden root is 3 for the caller.
    return rootItem != nullptr ? rootItem->getNumRows() - (rootItemVisible ? 0 : 1) : 0;
}

MTreeViewItem* MTreeView::getItemOnRow (int index) const
{
    if (rootItem == nullptr || index < 0)
        return nullptr;
    return rootItem->getItemOnRow (index + (rootItemVisible ? 0 : 1));
}

MTreeViewItem* MTreeView::getItemAt (int yPosition) const
{
    if (rootItem == nullptr)
        return nullptr;
    // The items' positions count from the top of the content, so the scroll offset is added: y 30
    // in a view scrolled by 100 looks up 130.
    return rootItem->findItemFromY (yPosition + viewport->getViewPositionY());
}

void MTreeView::scrollToKeepItemVisible (const MTreeViewItem* item)
{
    if (item == nullptr || item->ownerView != this)
        return;

    // The y values may be stale while an update is queued, for example just after a folder was
    // opened.
    updateVisibleItemsNow();

    auto* shown = const_cast<MTreeViewItem*> (item)->getDeepestOpenParentItem();
    const int y = shown->y;
    const int viewTop = viewport->getViewPositionY();
    const int viewHeight = viewport->getViewHeight();

    // Scrolls no further than needed. With the view at 100 and 200 high, an item at 290 with
    // height 20 ends at 310, so the view moves to 110; an item at 60 moves it to 60.
    if (y < viewTop)
        viewport->setViewPosition (viewport->getViewPositionX(), y);
    else if (y + shown->itemHeight > viewTop + viewHeight)
        viewport->setViewPosition (viewport->getViewPositionX(), (y + shown->itemHeight) - viewHeight);
}

void MTreeView::beginScanPass()
{
    inScanPass = true;
    scannedThisPass.clearQuick();
}

void MTreeView::endScanPass()
{
    inScanPass = false;
    scannedThisPass.clear();
}

// Compares path text only, so the caller has to resolve links first, or a folder reached by two
// routes would be listed twice. Outside a pass nothing is noted and each claim succeeds.
bool MTreeView::claimScan (const juce::File& resolvedFolder)
{
    if (! inScanPass)
        return true;
    const auto path = resolvedFolder.getFullPathName();
    if (scannedThisPass.contains (path, ! juce::File::areFileNamesCaseSensitive()))
        return false;
    scannedThisPass.add (path);
    return true;
}

void MTreeView::updateVisibleItems()
{
    if (viewport != nullptr)
        viewport->triggerAsyncUpdate();
}

void MTreeView::updateVisibleItemsNow()
{
    if (viewport == nullptr)
        return;

    // This call does the queued work, so a pending update would only repeat it.
    viewport->cancelPendingUpdate();
    auto* content = getContentComponent();

    if (rootItem != nullptr)
    {
        // A hidden root is placed one row above the content so that its first child starts at 0.
        // With a 20-pixel root row and a total height of 100, startY is -20 and the content is 80
        // high.
        const int startY = rootItemVisible ? 0 : -rootItem->itemHeight;
        rootItem->updatePositions (startY);
        content->setSize (juce::jmax (viewport->getMaximumVisibleWidth(), rootItem->totalWidth + 50),
                          juce::jmax (0, rootItem->totalHeight + startY));
    }
    else
    {
        content->setSize (0, 0);
    }

    // Called even though a resize may already have refreshed the rows: when the size is unchanged,
    // as when items of equal height change order, the viewport reports nothing.
    content->updateComponents();
}

void MTreeView::itemBeingDeleted (const MTreeViewItem* item)
{
    if (auto* content = getContentComponent())
    {
        content->forgetItem (item);
        if (content->isDraggingRow())
            hideDragHighlight();
    }

    if (rootItem == item)
        rootItem = nullptr;

    // Queued rather than immediate, because the item is still being destroyed and a layout now
    // would walk the tree with it half gone.
    updateVisibleItems();
}

void MTreeView::itemSelectionChangedNotice (MTreeViewItem* item)
{
    if (auto* row = getItemComponent (item))
        if (auto* handler = row->getAccessibilityHandler())
            handler->notifyAccessibilityEvent (juce::AccessibilityEvent::rowSelectionChanged);
}

//==============================================================================
void MTreeView::enablementChanged()
{
    repaint();
}

void MTreeView::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.fillAll (juce::Colours::darkgrey.withAlpha ((juce::uint8) 128));
}

void MTreeView::paintOverChildren (juce::Graphics& g)
{
    // The right edge falls outside the component, so only top, left and bottom show.
    g.setColour (juce::Colours::lightgrey.withAlpha (0.5f));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, 1.1f * (float) getWidth(), (float) getHeight()), 1.0f);
}

bool MTreeView::keyPressed (const juce::KeyPress& key)
{
    if (onKeyPress)
    {
        auto copy = key;
        onKeyPress (copy);
    }
    return true;
}

void MTreeView::resized()
{
    viewport->setBounds (getLocalBounds());
    updateVisibleItemsNow();
}

void MTreeView::colourChanged()
{
    setOpaque (findColour (backgroundColourId).isOpaque());
    repaint();
}

std::unique_ptr<juce::AccessibilityHandler> MTreeView::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::tree,
                                                         juce::AccessibilityActions {},
                                                         juce::AccessibilityHandler::Interfaces (
                                                             std::make_unique<TreeTableInterface> (*this)));
}

//==============================================================================
void MTreeView::showDragHighlight (const InsertPoint& insertPos) noexcept
{
    // The two highlights are made and dropped together, so testing one covers both. They are
    // children of the tree, not of the content, so they use the tree's coordinates and lie above
    // the viewport.
    if (dragInsertPointHighlight == nullptr)
    {
        dragInsertPointHighlight = std::make_unique<InsertPointHighlight>();
        dragTargetGroupHighlight = std::make_unique<TargetGroupHighlight>();
        addAndMakeVisible (*dragInsertPointHighlight);
        addAndMakeVisible (*dragTargetGroupHighlight);
    }

    dragInsertPointHighlight->setTargetPosition (insertPos, viewport->getViewWidth());
    dragTargetGroupHighlight->setTargetPosition (insertPos.item);
}

void MTreeView::hideDragHighlight() noexcept
{
    dragInsertPointHighlight.reset();
    dragTargetGroupHighlight.reset();
}

void MTreeView::handleDrag (const juce::StringArray& files, const SourceDetails& details)
{
    // Scrolls first, because InsertPoint looks the row up through the current scroll position.
    // Scrolling begins within 20 pixels of an edge.
    const bool scrolled = viewport->autoScroll (details.localPosition.x, details.localPosition.y, 20, 10);
    juce::ignoreUnused (scrolled);

    InsertPoint insertPos (*this, files, details);

    if (insertPos.item != nullptr)
    {
        const bool interested = files.size() > 0 ? insertPos.item->isInterestedInFileDrag (files)
                                                 : insertPos.item->isInterestedInDragSource (details);
        if (interested)
        {
            showDragHighlight (insertPos);
            return;
        }
    }

    hideDragHighlight();
}

void MTreeView::handleDrop (const juce::StringArray& files, const SourceDetails& details)
{
    hideDragHighlight();

    InsertPoint insertPos (*this, files, details);
    if (insertPos.item == nullptr)
        return;

    if (files.size() > 0)
    {
        if (insertPos.item->isInterestedInFileDrag (files))
            insertPos.item->filesDropped (files, insertPos.insertIndex);
    }
    else if (insertPos.item->isInterestedInDragSource (details))
    {
        insertPos.item->itemDropped (details, insertPos.insertIndex);
    }
}

bool MTreeView::isInterestedInFileDrag (const juce::StringArray&)
{
    // Accepts each drag so that the moves arrive here; whether the drop is welcome depends on the
    // receiving item, which handleDrag asks.
    return true;
}

void MTreeView::fileDragEnter (const juce::StringArray& files, int x, int y)
{
    fileDragMove (files, x, y);
}

void MTreeView::fileDragMove (const juce::StringArray& files, int x, int y)
{
    handleDrag (files, SourceDetails (juce::var(), this, { x, y }));
}

void MTreeView::fileDragExit (const juce::StringArray&)
{
    hideDragHighlight();
}

void MTreeView::filesDropped (const juce::StringArray& files, int x, int y)
{
    handleDrop (files, SourceDetails (juce::var(), this, { x, y }));
}

bool MTreeView::isInterestedInDragSource (const SourceDetails&)
{
    return true;
}

void MTreeView::itemDragEnter (const SourceDetails& details)
{
    itemDragMove (details);
}

void MTreeView::itemDragMove (const SourceDetails& details)
{
    handleDrag ({}, details);
}

void MTreeView::itemDragExit (const SourceDetails&)
{
    hideDragHighlight();
}

void MTreeView::itemDropped (const SourceDetails& details)
{
    handleDrop ({}, details);
}
