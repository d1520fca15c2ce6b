/*
 * Shows the tree's items as rows and turns the mouse into selection, opening and drags. The
 * content component keeps row components just for the items in or touching the visible area,
 * reusing them as the view scrolls, and handles the mouse itself by looking up the item at the
 * pointer's height. updateComponents reads positions the items were given earlier, so the tree has
 * to lay them out first. For drags, InsertPoint turns the pointer into a receiving item, an index
 * among its children and a marker position, which the highlights draw and the drop uses.
 */
#include "editor/browser/MTreeViewComponents.h"

//==============================================================================
MTreeView::ItemComponent::ItemComponent (MTreeView& ownerTree, MTreeViewItem& itemToShow)
    : owner (ownerTree),
      item (itemToShow)
{
    // The content component gets the mouse instead, so a press or drag goes on even if its row
    // component is replaced meanwhile.
    setInterceptsMouseClicks (false, false);
}

void MTreeView::ItemComponent::setMouseOverButton (bool isOver)
{
    if (mouseOverButton != isOver)
    {
        mouseOverButton = isOver;
        repaint();
    }
}

void MTreeView::ItemComponent::paint (juce::Graphics& g)
{
    item.draw (g, getWidth(), mouseOverButton);
}

std::unique_ptr<juce::AccessibilityHandler> MTreeView::ItemComponent::createAccessibilityHandler()
{
    return std::make_unique<ItemAccessibilityHandler> (*this, owner);
}

//==============================================================================
MTreeView::ItemComponent::ItemAccessibilityHandler::ItemAccessibilityHandler (ItemComponent& component,
                                                                              MTreeView& ownerTree)
    : juce::AccessibilityHandler (
          component, juce::AccessibilityRole::treeItem,
          juce::AccessibilityActions()
              .addAction (juce::AccessibilityActionType::focus,
                          [&component, &ownerTree]
                          { ownerTree.scrollToKeepItemVisible (&component.getRepresentedItem()); })
              .addAction (juce::AccessibilityActionType::press,
                          [&component]
                          {
                              juce::Component::SafePointer<MTreeViewItem> item (&component.getRepresentedItem());
                              item->setSelected (true, true);
                          })
              .addAction (juce::AccessibilityActionType::showMenu, [] {})
              .addAction (juce::AccessibilityActionType::toggle,
                          [&component]
                          {
                              auto& item = component.getRepresentedItem();
                              if (item.mightContainSubItems())
                                  item.setOpen (! item.isOpen());
                          }),
          Interfaces (std::make_unique<ItemCellInterface> (component, ownerTree))),
      itemComponent (component)
{
}

juce::AccessibleState MTreeView::ItemComponent::ItemAccessibilityHandler::getCurrentState() const
{
    auto& item = itemComponent.getRepresentedItem();
    auto state = juce::AccessibilityHandler::getCurrentState().withAccessibleOffscreen();

    if (item.canBeSelected())
        state = state.withSelectable();
    if (item.isSelected())
        state = state.withSelected();
    if (item.mightContainSubItems())
        state = item.isOpen() ? state.withExpandable().withExpanded() : state.withExpandable().withCollapsed();
    return state;
}

std::vector<const juce::AccessibilityHandler*>
MTreeView::ItemComponent::ItemAccessibilityHandler::ItemCellInterface::getDisclosedRows() const
{
    // Lists the direct children that have a row component now. Children scrolled out of view are
    // left out, and so are grandchildren, which their own parent row reports.
    std::vector<const juce::AccessibilityHandler*> result;
    auto& item = itemComponent.getRepresentedItem();
    if (item.isOpen())
        for (int i = 0; i < item.getNumSubItems(); ++i)
            if (auto* row = owner.getItemComponent (item.getSubItem (i)))
                if (auto* handler = row->getAccessibilityHandler())
                    result.push_back (handler);
    return result;
}

//==============================================================================
MTreeView::ContentComponent::ContentComponent (MTreeView& ownerTree)
    : owner (ownerTree)
{
}

// Builds a new row list and swaps it in. Rows for items still in view move over from the old list
// and keep their component; the ones left behind are deleted when the list is replaced.
void MTreeView::ContentComponent::updateComponents()
{
    auto* root = owner.getRootItem();
    auto* viewport = owner.getViewport();
    const auto visibleTop = viewport->getViewPositionY();
    const auto visibleBottom = visibleTop + viewport->getViewHeight();

    std::vector<std::unique_ptr<ItemComponent>> newRows;

    if (root != nullptr)
    {
        const int numRows = owner.getNumRowsInTree();
        for (int row = 0; row < numRows; ++row)
        {
            auto* item = owner.getItemOnRow (row);
            if (item == nullptr)
                continue;

            const auto bounds = juce::Rectangle<int> (0, item->getY(), getWidth(), item->itemHeight);
            // Rows that just touch an edge are kept: with the view's top at 100, a row ending at
            // 100 stays and one ending at 99 goes.
            if (bounds.getBottom() < visibleTop || bounds.getY() > visibleBottom)
                continue;

            std::unique_ptr<ItemComponent> rowComponent;
            // A row moved out earlier in this update leaves a null pointer behind, hence the null
            // test.
            for (auto& existing : rows)
                if (existing != nullptr && &existing->getRepresentedItem() == item)
                {
                    rowComponent = std::move (existing);
                    break;
                }

            if (rowComponent == nullptr)
            {
                rowComponent = std::make_unique<ItemComponent> (owner, *item);
                addAndMakeVisible (*rowComponent);
            }

            rowComponent->setBounds (bounds);
            rowComponent->setMouseOverButton (buttonUnderMouse == item);
            rowComponent->repaint();
            newRows.push_back (std::move (rowComponent));
        }
    }

    rows = std::move (newRows);
    triggerAsyncUpdate();
}

void MTreeView::ContentComponent::forgetItem (const MTreeViewItem* item)
{
    rows.erase (std::remove_if (rows.begin(), rows.end(),
                                [item] (const auto& row)
                                { return row == nullptr || &row->getRepresentedItem() == item; }),
                rows.end());
}

void MTreeView::ContentComponent::clearAll()
{
    rows.clear();
}

MTreeView::ItemComponent* MTreeView::ContentComponent::getComponentForItem (const MTreeViewItem* item) const
{
    for (auto& row : rows)
        if (&row->getRepresentedItem() == item)
            return row.get();
    return nullptr;
}

MTreeViewItem* MTreeView::ContentComponent::findItemAt (juce::Point<int> position, bool& overOpenCloseArea) const
{
    overOpenCloseArea = false;
    auto* root = owner.getRootItem();
    if (root == nullptr)
        return nullptr;

    auto* item = root->findItemFromY (position.y);
    if (item == nullptr || (item == root && ! owner.isRootItemVisible()))
        return nullptr;

    const int x = item->getIndentX();
    // The button area is the strip one indent wide to the left of the item: with an indent x of 24
    // and an indent size of 8 it covers x 16 to 23. It is reported for leaves too, so callers ask
    // mightContainSubItems.
    overOpenCloseArea = owner.areOpenCloseButtonsVisible() && position.x >= x - owner.getIndentSize() && position.x < x;
    return item;
}

void MTreeView::ContentComponent::setButtonUnderMouse (MTreeViewItem* item)
{
    if (buttonUnderMouse.getComponent() == item)
        return;

    if (auto* old = getComponentForItem (buttonUnderMouse.getComponent()))
        old->setMouseOverButton (false);
    buttonUnderMouse = item;
    if (auto* now = getComponentForItem (item))
        now->setMouseOverButton (true);
}

void MTreeView::ContentComponent::mouseDown (const juce::MouseEvent& e)
{
    dragStarted = false;
    bool overButton = false;
    juce::Component::SafePointer<MTreeViewItem> item (findItemAt (e.getPosition(), overButton));
    pressedItem = item;

    if (item == nullptr)
        return;

    // A press in the button area ends here, so it opens or closes without selecting, and on a leaf
    // it does nothing.
    if (overButton)
    {
        if (item->mightContainSubItems())
            item->setOpen (! item->isOpen());
        return;
    }

    if (! e.mods.isPopupMenu() || ! item->isSelected())
        item->setSelected (true, true);

    // The selection callback may have rebuilt the tree.
    if (item != nullptr && e.x >= item->getIndentX())
        item->itemClicked (e.withNewPosition (e.getPosition() - juce::Point<int> (item->getIndentX(), item->getY())));
}

void MTreeView::ContentComponent::mouseUp (const juce::MouseEvent&)
{
    pressedItem = nullptr;
    dragStarted = false;
}

void MTreeView::ContentComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.getNumberOfClicks() != 2)
        return;

    bool overButton = false;
    juce::Component::SafePointer<MTreeViewItem> item (findItemAt (e.getPosition(), overButton));
    // The item gets the position relative to its own indented top left: x 40, y 65 on an item with
    // indent x 24 and y 60 becomes 16, 5. Clicks left of the indent are ignored.
    if (item != nullptr && e.x >= item->getIndentX())
        item->itemDoubleClicked (
            e.withNewPosition (e.getPosition() - juce::Point<int> (item->getIndentX(), item->getY())));
}

void MTreeView::ContentComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (dragStarted || pressedItem == nullptr || e.mods.isPopupMenu() || e.getDistanceFromDragStart() < 5)
        return;

    // Set before the checks below, so a press makes one attempt: an item that can't be dragged
    // isn't asked again until the next press.
    dragStarted = true;
    const auto description = pressedItem->getDragSourceDescription();
    if (description.isVoid() || (description.isString() && description.toString().isEmpty()))
        return;

    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (&owner);
    auto* row = getComponentForItem (pressedItem.getComponent());
    if (container == nullptr || row == nullptr)
        return;

    auto image = row->createComponentSnapshot (row->getLocalBounds(), true, 2.0f);
    image.multiplyAllAlphas (0.6f);
    // The offset runs from the pointer to the image's corner, hence the minus: a row grabbed at
    // 30, 5 gives -30, -5 and the image stays under the pointer where it was picked up.
    const auto offset = row->getLocalPoint (this, e.getMouseDownPosition()) * -1;
    container->startDragging (description, &owner, juce::ScaledImage (image, 2.0), true, &offset, &e.source);
}

void MTreeView::ContentComponent::mouseMove (const juce::MouseEvent& e)
{
    bool overButton = false;
    auto* item = findItemAt (e.getPosition(), overButton);
    setButtonUnderMouse (overButton && item != nullptr && item->mightContainSubItems() ? item : nullptr);
}

void MTreeView::ContentComponent::mouseExit (const juce::MouseEvent&)
{
    setButtonUnderMouse (nullptr);
}

juce::String MTreeView::ContentComponent::getTooltip()
{
    bool overButton = false;
    if (auto* item = findItemAt (getMouseXYRelative(), overButton))
        return item->getTooltip();
    return owner.getTooltip();
}

void MTreeView::ContentComponent::handleAsyncUpdate()
{
    if (auto* handler = owner.getAccessibilityHandler())
        handler->notifyAccessibilityEvent (juce::AccessibilityEvent::structureChanged);
}

//==============================================================================
void MTreeView::MTreeViewport::visibleAreaChanged (const juce::Rectangle<int>&)
{
    // Scrolling changes which rows are needed but not where they lie, so the items are not laid
    // out again.
    if (auto* content = dynamic_cast<ContentComponent*> (getViewedComponent()))
        content->updateComponents();
}

bool MTreeView::MTreeViewport::keyPressed (const juce::KeyPress& key)
{
    // The tree takes every key, so the viewport never scrolls by keyboard.
    return owner.keyPressed (key) || juce::Viewport::keyPressed (key);
}

//==============================================================================
MTreeView::InsertPoint::InsertPoint (MTreeView& view, const juce::StringArray& files,
                                     const juce::DragAndDropTarget::SourceDetails& details)
    : pos (details.localPosition),
      item (view.getItemAt (details.localPosition.y))
{
    if (item != nullptr && item == view.getRootItem() && ! view.isRootItemVisible())
        item = nullptr;

    if (item == nullptr)
    {
        // No row under the pointer: the root receives the drop.
        item = view.getRootItem();
        insertIndex = 0;
        if (item != nullptr)
            pos = item->getItemPosition (true).getBottomLeft().translated (view.getIndentSize(), 0);
        return;
    }

    auto itemPos = item->getItemPosition (true);
    // The starting point is to insert before this row, among its siblings. The code below changes
    // that for the middle or lower half of the row.
    insertIndex = item->getIndexInParent();
    const int oldY = pos.y;
    pos.y = itemPos.getY();

    if (item->getNumSubItems() == 0 || ! item->isOpen())
    {
        const bool interested =
            files.size() > 0 ? item->isInterestedInFileDrag (files) : item->isInterestedInDragSource (details);

        // The middle half of a closed or empty row drops into the row itself.
        if (interested && oldY > itemPos.getY() + itemPos.getHeight() / 4 &&
            oldY < itemPos.getBottom() - itemPos.getHeight() / 4)
        {
            // For a row at y 100 and 20 high, pointer positions 106 to 114 get here if the item
            // accepts the drag. The item itself stays the target, with the drop as its first
            // child, and the mark goes below the row, one indent in.
            insertIndex = 0;
            pos.x = itemPos.getX() + view.getIndentSize();
            pos.y = itemPos.getBottom();
            return;
        }
    }

    if (oldY > itemPos.getCentreY())
    {
        pos.y += item->itemHeight;

        // Below the last child of a folder the pointer's x picks the level. With the row at x 32
        // and its parent at 24, x 28 moves up to the parent, and the drop goes after the parent
        // instead of after the row. The walk stops at the children of the root.
        while (item->isLastOfSiblings() && item->getParentItem() != nullptr &&
               item->getParentItem()->getParentItem() != nullptr)
        {
            if (pos.x > itemPos.getX())
                break;
            item = item->getParentItem();
            itemPos = item->getItemPosition (true);
            insertIndex = item->getIndexInParent();
        }

        ++insertIndex;
    }

    // Only now is the pointer's x given up, as the walk above needs it. The receiver is the
    // parent; for a visible root that is null, which handleDrag and handleDrop take as no target.
    pos.x = itemPos.getX();
    item = item->getParentItem();
}

//==============================================================================
MTreeView::InsertPointHighlight::InsertPointHighlight()
{
    setSize (100, 12);
    setAlwaysOnTop (true);
    // Letting the mouse through keeps the highlight from being found under the pointer in place of
    // the tree during a drag.
    setInterceptsMouseClicks (false, false);
}

void MTreeView::InsertPointHighlight::setTargetPosition (const InsertPoint& insertPos, int width) noexcept
{
    lastItemY = insertPos.pos.y;
    lastIndentX = insertPos.pos.x;
    // The box starts 6 pixels left of and above the insertion point. Its width follows the space
    // left in the view but stays between 12 and 100: in a view 150 wide, x 20 gives 100, x 80
    // gives 70 and x 145 gives 12.
    setBounds (insertPos.pos.x - 6, insertPos.pos.y - 6, juce::jmin (100, juce::jmax (12, width - insertPos.pos.x)),
               12);
}

void MTreeView::InsertPointHighlight::paint (juce::Graphics& g)
{
    juce::Path p;
    const auto h = (float) getHeight();
    // At 12 pixels high the ring is 8 wide with its centre at 6, 6, which is the insertion point
    // given the box's offset; the line begins where the ring ends.
    p.addEllipse (2.0f, 2.0f, h - 4.0f, h - 4.0f);
    p.startNewSubPath (h - 2.0f, h / 2.0f);
    p.lineTo ((float) getWidth(), h / 2.0f);

    g.setColour (findColour (MTreeView::dragAndDropIndicatorColourId, true));
    g.strokePath (p, juce::PathStrokeType (2.0f));
}

MTreeView::TargetGroupHighlight::TargetGroupHighlight()
{
    setAlwaysOnTop (true);
    setInterceptsMouseClicks (false, false);
}

void MTreeView::TargetGroupHighlight::setTargetPosition (MTreeViewItem* item) noexcept
{
    if (item != nullptr)
        setBounds (item->getItemPosition (true).withHeight (item->itemHeight));
}

void MTreeView::TargetGroupHighlight::paint (juce::Graphics& g)
{
    g.setColour (findColour (MTreeView::dragAndDropIndicatorColourId, true));
    // Inset by 1 so that the 2-pixel line, centred on the edge, is not cut off.
    g.drawRoundedRectangle (1.0f, 1.0f, (float) getWidth() - 2.0f, (float) getHeight() - 2.0f, 3.0f, 2.0f);
}
