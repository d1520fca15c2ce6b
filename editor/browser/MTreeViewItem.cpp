/*
 * Models a folder as a tree item that finds its sub-folders on disk, lays itself out, draws itself
 * and reports selection. Opening goes from setOpenness to itemOpennessChanged to rescan, which
 * replaces the children, so child pointers held across such a call may dangle. Changes to
 * structure or openness reach the view through treeHasChanged. Positions are stored by
 * updatePositions and read by getItemPosition and findItemFromY, which are therefore only as fresh
 * as the last layout pass. Clicks and selection end in onFolderSelected, a callback that rescan
 * passes on to new children.
 */
#include "editor/browser/MTreeViewItem.h"

#include "editor/browser/MTreeViewComponents.h"
#include "editor/controls/EditorTypeface.h"
#include "presets/PresetFiles.h"
#include "presets/PresetPaths.h"
#include "shared/platform/Platform.h"

#include <cwctype>

namespace
{
// Program-wide item counter; items live on the message thread only.
int nextItemUid = 0;

// Filtering, sorting and drawing share this helper, so they agree on what a folder is called.
juce::String lastPathComponent (const juce::File& file)
{
    return platform::fileNameOf (file.getFullPathName());
}
} // namespace

// Compares digit runs by value and other characters without case. "Bank 2" sorts before "Bank 10"
// because 2 < 10, where a plain text comparison would put "1" first. Names that differ only in
// case or leading zeros, such as "Bank 02" and "bank 2", compare as 0.
int compareNamesNaturally (const juce::String& a, const juce::String& b)
{
    auto pa = a.getCharPointer();
    auto pb = b.getCharPointer();

    for (;;)
    {
        // A name that is a prefix of the other sorts first; two names ending together are equal.
        if (pa.isEmpty() || pb.isEmpty())
            return pa.isEmpty() && pb.isEmpty() ? 0 : (pa.isEmpty() ? -1 : 1);

        if (juce::CharacterFunctions::isDigit (*pa) && juce::CharacterFunctions::isDigit (*pb))
        {
            auto readNumber = [] (juce::String::CharPointerType& p)
            {
                // Leading zeros add nothing to the value. A run of zeros alone is still consumed
                // and yields 0, so the outer loop moves on.
                while (*p == '0')
                    ++p;
                std::uint64_t value = 0;
                while (juce::CharacterFunctions::isDigit (*p))
                {
                    const auto digit = (std::uint64_t) (*p - '0');
                    // Saturate rather than wrap on absurdly long digit runs.
                    value = value > (UINT64_MAX - digit) / 10 ? UINT64_MAX : value * 10 + digit;
                    ++p;
                }
                return value;
            };

            const auto na = readNumber (pa);
            const auto nb = readNumber (pb);
            if (na != nb)
                return na < nb ? -1 : 1;
            // Both pointers already stand behind their numbers, so the single-character step below
            // must be skipped.
            continue;
        }

        const auto ca = (juce::juce_wchar) std::towlower ((wint_t) *pa);
        const auto cb = (juce::juce_wchar) std::towlower ((wint_t) *pb);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++pa;
        ++pb;
    }
}

//==============================================================================
MTreeViewItem::MTreeViewItem (const juce::File& f, std::function<void (juce::File&)> callback)
    : folder (f),
      onFolderSelected (std::move (callback)),
      uid (nextItemUid++)
{
}

// By now the derived part of the item is gone, so virtual calls made on it during this notice
// reach the MTreeViewItem versions.
MTreeViewItem::~MTreeViewItem()
{
    if (ownerView != nullptr)
        ownerView->itemBeingDeleted (this);
}

//==============================================================================
bool MTreeViewItem::isVisibleSubFolder (const juce::File& parent, const juce::File& child)
{
    // The name test comes first because it needs no file system access.
    const auto name = lastPathComponent (child);
    if (name.startsWithChar ('.'))
        return false;

    juce::ignoreUnused (parent);
    const auto attributes = platform::getFileAttributes (child);
    return attributes.exists && ! attributes.isHidden;
}

// Resolves links on first use and keeps the result. An empty result is not remembered as a
// failure, so the next call tries again.
juce::File MTreeViewItem::getResolvedFolder()
{
    if (resolvedFolder == juce::File() && folder != juce::File())
        resolvedFolder = platform::resolveLinks (folder);
    return resolvedFolder;
}

// Checks a link target against this item and its ancestors, to keep a link from making the tree
// endless. With ancestors /a and /a/b, a link to /a matches directly, one to /a/c lies inside /a,
// and one to / contains /a; all three are refused.
bool MTreeViewItem::leadsBackIntoTree (const juce::File& target)
{
    for (auto* item = this; item != nullptr; item = item->parentItem)
    {
        // Items without a folder have no place on disk to compare with.
        if (item->folder == juce::File())
            continue;
        const auto ancestor = item->getResolvedFolder();
        if (ancestor == juce::File())
            continue;
        if (target == ancestor || target.isAChildOf (ancestor) || ancestor.isAChildOf (target))
            return true;
    }
    return false;
}

// Decides whether a directory entry becomes a child and hands back its link-free path. For an
// ordinary folder resolved may come back empty although the result is true; getResolvedFolder then
// works it out later.
bool MTreeViewItem::acceptsChild (const juce::File& child, juce::File& resolved)
{
    if (! isVisibleSubFolder (folder, child))
        return false;

    if (! platform::getFileAttributes (child).isLink)
    {
        const auto parent = getResolvedFolder();
        // The parent's path is already free of links, so adding the name avoids resolving the
        // whole path again.
        resolved = parent != juce::File() ? parent.getChildFile (lastPathComponent (child)) : juce::File();
        return true;
    }

    resolved = platform::resolveLinks (child);
    // A link needs a target that exists as a directory and does not lead back into this branch.
    return resolved != juce::File() && resolved.isDirectory() && ! leadsBackIntoTree (resolved);
}

// Tells whether to offer an open/close button, without creating children. The state is negative
// while unknown, 0 for none and 1 for some; it is cached because draw asks on each repaint.
bool MTreeViewItem::mightContainSubItems()
{
    if (subFolderState < 0)
    {
        // Set before the scan, so a missing or empty folder is remembered as having no children.
        subFolderState = 0;
        if (folder != juce::File() && folder.isDirectory())
            for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findDirectories))
            {
                juce::File resolved;
                if (acceptsChild (entry.getFile(), resolved))
                {
                    subFolderState = 1;
                    // One accepted child settles the question, which spares reading the rest of a
                    // large folder.
                    break;
                }
            }
    }
    return subFolderState > 0;
}

juce::String MTreeViewItem::getUniqueName() const
{
    return folder.getFullPathName();
}

// Closing keeps the children in memory; the next opening replaces them with what is on disk then.
void MTreeViewItem::itemOpennessChanged (bool isNowOpen)
{
    if (isNowOpen)
        rescan();
}

// Rebuilds the children from disk, deleting the old ones along with their selection and openness.
// The item with the virtual favourites id survives.
void MTreeViewItem::rescan()
{
    // Runs backwards because a removal shifts the indexes behind it.
    for (int i = subItems.size(); --i >= 0;)
        if (subItems.getUnchecked (i)->getUniqueName() != "virtual:FAVORITES")
            removeSubItem (i, true);

    // A folder already listed in this rebuild (reached again through a link) stays closed.
    if (folder != juce::File() && ownerView != nullptr && ! ownerView->claimScan (getResolvedFolder()))
    {
        // Explicitly closed rather than default, since default would count as open again in a view
        // that opens items by default.
        openness = (int) Openness::opennessClosed;
        treeHasChanged();
        return;
    }

    if (folder != juce::File() && folder.isDirectory())
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findDirectories))
        {
            juce::File resolved;
            if (! acceptsChild (entry.getFile(), resolved))
                continue;
            auto* child = new MTreeViewItem (entry.getFile(), onFolderSelected);
            // Must precede addSubItem: a child that is open by default is rescanned inside that
            // call and claims its resolved folder there.
            child->resolvedFolder = resolved;
            addSubItem (child);
        }
    // Refreshes the cached answer of mightContainSubItems from the list just built, so no second
    // directory scan is needed.
    if (folder != juce::File())
        subFolderState = subItems.isEmpty() ? 0 : 1;

    if (ownerView != nullptr)
        if (auto* panel = ownerView->getParentComponent())
        {
            // The panel may be deleted before the queued call runs; the safe pointer then turns it
            // into a no-op.
            juce::Component::SafePointer<juce::Component> safePanel (panel);
            juce::MessageManager::callAsync (
                [safePanel]
                {
                    if (safePanel != nullptr)
                        safePanel->resized();
                });
        }

    if (subItems.size() >= 2)
    {
        struct Order
        {
            static int compareElements (MTreeViewItem* a, MTreeViewItem* b)
            {
                // Children whose folder exists come before those whose folder does not; names
                // decide within each group.
                const bool aExists = a->folder.isDirectory();
                const bool bExists = b->folder.isDirectory();
                if (aExists != bExists)
                    return aExists ? -1 : 1;
                return compareNamesNaturally (lastPathComponent (a->folder), lastPathComponent (b->folder));
            }
        } order;
        // Passing true keeps children that compare equal in their existing relative order.
        subItems.sort (order, true);
        treeHasChanged();
    }
}

//==============================================================================
void MTreeViewItem::addSubItem (MTreeViewItem* newItem, int insertPosition)
{
    if (newItem == nullptr)
        return;

    // Parent and view are set before the isOpen check below, because default openness is read from
    // the view.
    newItem->parentItem = this;
    newItem->setOwnerView (ownerView);
    newItem->y = 0;
    newItem->itemWidth = newItem->getItemWidth();
    newItem->totalHeight = 0;
    newItem->totalWidth = 0;
    // From here the list owns the item; removeSubItem can release it again when called with
    // deleteItem false.
    subItems.insert (insertPosition, newItem);

    treeHasChanged();

    // An item that arrives open has had no openness change to trigger its scan, so it is started
    // here. In a view that opens items by default this descends level by level.
    if (newItem->isOpen())
        newItem->itemOpennessChanged (true);
}

// An index out of range gives a null child and does nothing. Without deleteItem the caller becomes
// the owner.
void MTreeViewItem::removeSubItem (int index, bool deleteItem)
{
    if (auto* child = subItems[index])
    {
        // Unlinked before deletion, so code running in the destructor cannot climb into the tree
        // through it.
        child->parentItem = nullptr;
        subItems.remove (index, deleteItem);
        treeHasChanged();
    }
}

void MTreeViewItem::clearSubItems()
{
    if (subItems.isEmpty())
        return;

    for (int i = subItems.size(); --i >= 0;)
    {
        subItems.getUnchecked (i)->parentItem = nullptr;
        subItems.remove (i, true);
    }
    treeHasChanged();
}

// Hands the view down the whole branch, even if this item already had it, so children attached
// earlier are brought into line.
void MTreeViewItem::setOwnerView (MTreeView* newOwner) noexcept
{
    if (ownerView != newOwner)
    {
        ownerView = newOwner;
        ownerViewChanged (newOwner);
    }

    for (auto* child : subItems)
        child->setOwnerView (newOwner);
}

// An item outside a view has nothing to update, which lets branches be built before they are
// attached.
void MTreeViewItem::treeHasChanged() const noexcept
{
    if (ownerView != nullptr)
        ownerView->updateVisibleItems();
}

//==============================================================================
bool MTreeViewItem::isOpen() const noexcept
{
    // Default openness is not stored as a result: it follows the view's setting at the time of the
    // call.
    if (openness == (int) Openness::opennessDefault)
        return ownerView != nullptr && ownerView->areItemsOpenByDefault();
    return openness == (int) Openness::opennessOpen;
}

// Leaves the stored openness alone if the item already looks as asked, so a default item stays
// default.
void MTreeViewItem::setOpen (bool shouldBeOpen)
{
    if (isOpen() != shouldBeOpen)
        setOpenness (shouldBeOpen ? Openness::opennessOpen : Openness::opennessClosed);
}

// Compares what isOpen reports before and after. Going from default to explicitly open in a view
// that opens by default changes the stored value but triggers no rescan.
void MTreeViewItem::setOpenness (Openness newOpenness)
{
    const bool wasOpen = isOpen();
    openness = (int) newOpenness;
    const bool nowOpen = isOpen();

    if (wasOpen != nowOpen)
    {
        treeHasChanged();
        itemOpennessChanged (nowOpen);
    }
}

// A closed item without children also counts as not fully open.
bool MTreeViewItem::isFullyOpen() const noexcept
{
    if (! isOpen())
        return false;
    for (auto* child : subItems)
        if (! child->isFullyOpen())
            return false;
    return true;
}

// Saves only what differs from the default, so null means there is nothing to store. In a view
// that closes items by default, a closed branch yields null, even if items inside it are still
// marked open.
std::unique_ptr<juce::XmlElement> MTreeViewItem::getOpennessState() const
{
    const auto name = getUniqueName();
    if (name.isEmpty())
        return nullptr;

    const bool byDefault = ownerView != nullptr && ownerView->areItemsOpenByDefault();
    std::unique_ptr<juce::XmlElement> xml;

    if (isOpen())
    {
        if (byDefault && isFullyOpen())
            return nullptr;
        xml = std::make_unique<juce::XmlElement> ("OPEN");
        // Walking backwards while prepending leaves the elements in the same order as the
        // children.
        for (int i = subItems.size(); --i >= 0;)
            if (auto child = subItems.getUnchecked (i)->getOpennessState())
                xml->prependChildElement (child.release());
    }
    else
    {
        if (! byDefault)
            return nullptr;
        xml = std::make_unique<juce::XmlElement> ("CLOSED");
    }

    xml->setAttribute ("id", name);
    return xml;
}

// Counterpart of getOpennessState. Children without an element are put back to default below,
// because that method leaves out the ones in their default state.
void MTreeViewItem::restoreOpennessState (const juce::XmlElement& xml)
{
    if (xml.hasTagName ("CLOSED"))
    {
        setOpen (false);
        return;
    }
    if (! xml.hasTagName ("OPEN"))
        return;

    setOpen (true);

    // Opening may have rescanned; match the elements against the current children.
    juce::Array<MTreeViewItem*> untouched;
    for (auto* child : subItems)
        untouched.add (child);

    for (auto* element : xml.getChildIterator())
    {
        const auto id = element->getStringAttribute ("id");
        for (int i = 0; i < untouched.size(); ++i)
        {
            auto* child = untouched.getUnchecked (i);
            if (child->getUniqueName() == id)
            {
                child->restoreOpennessState (*element);
                // A matched child is taken off the list, so a repeated id goes to the next child
                // of that name and the reset below skips it.
                untouched.remove (i);
                break;
            }
        }
    }

    for (auto* child : untouched)
        child->restoreToDefaultOpenness();
}

//==============================================================================
void MTreeViewItem::setSelected (bool shouldBeSelected, bool deselectOtherItemsFirst)
{
    // Tested before anything else, so a refused selection leaves the other items selected.
    if (shouldBeSelected && ! canBeSelected())
        return;

    // The others are deselected first, so their notices arrive before the one for this item.
    if (deselectOtherItemsFirst)
        getTopLevelItem()->deselectAllRecursively (this);

    if (shouldBeSelected != selected)
    {
        // Stored before the notices go out, so a callback that asks isSelected gets the new state.
        selected = shouldBeSelected;
        if (ownerView != nullptr)
        {
            ownerView->repaint();
            ownerView->itemSelectionChangedNotice (this);
        }
        itemSelectionChanged (shouldBeSelected);
    }
}

// Null clears the whole branch, as itemClicked does for a root item.
void MTreeViewItem::deselectAllRecursively (MTreeViewItem* itemToIgnore)
{
    if (this != itemToIgnore)
        setSelected (false, false);

    // The callbacks may rescan; walk by index and re-check the bound each time.
    for (int i = 0; i < subItems.size(); ++i)
        subItems.getUnchecked (i)->deselectAllRecursively (itemToIgnore);
}

// A depth of 0 counts this item alone. A negative depth does not reach 0 on the way down, so -1
// covers the whole branch.
int MTreeViewItem::countSelectedItemsRecursively (int depth) const noexcept
{
    int total = isSelected() ? 1 : 0;
    if (depth != 0)
        for (auto* child : subItems)
            total += child->countSelectedItemsRecursively (depth - 1);
    return total;
}

// Numbers selected items from 0, parents before their children. If this item is selected, index 1
// becomes 0 for the children; a child branch holding two selected items then lowers a larger index
// by 2.
MTreeViewItem* MTreeViewItem::getSelectedItemWithIndex (int index) noexcept
{
    if (isSelected())
    {
        if (index == 0)
            return this;
        --index;
    }

    if (index >= 0)
        for (auto* child : subItems)
        {
            if (auto* found = child->getSelectedItemWithIndex (index))
                return found;
            index -= child->countSelectedItemsRecursively (-1);
        }

    return nullptr;
}

//==============================================================================
int MTreeViewItem::getDepth() const noexcept
{
    int depth = 0;
    for (auto* p = parentItem; p != nullptr; p = p->parentItem)
        ++depth;
    // With a hidden root its children are at depth 0 and the root itself at -1, which draw uses to
    // skip its lines and button.
    if (ownerView != nullptr && ! ownerView->isRootItemVisible())
        --depth;
    return depth;
}

int MTreeViewItem::getIndentX() const noexcept
{
    if (ownerView == nullptr)
        return 0;

    // The button takes up one indent step. With a step of 10 and a visible root, the root's
    // children start at 2 * 10 = 20 with buttons and at 10 without.
    int x = ownerView->isRootItemVisible() ? 1 : 0;
    if (! ownerView->areOpenCloseButtonsVisible())
        --x;
    for (auto* p = parentItem; p != nullptr; p = p->parentItem)
        ++x;
    return x * ownerView->getIndentSize();
}

// Places this item at newY and stacks its open children below, returning the size through
// totalHeight. With rows of 20, an open item at 0 with two closed children puts them at 20 and 40
// and ends with a totalHeight of 60.
void MTreeViewItem::updatePositions (int newY)
{
    y = newY;
    totalHeight = itemHeight;
    // Unlike juce::TreeView, the width leaves the indentation out.
    totalWidth = juce::jmax (itemWidth, 0);

    if (isOpen())
    {
        newY += totalHeight;
        for (auto* child : subItems)
        {
            // The child must be laid out first, because its totalHeight gives the start of the
            // next one.
            child->updatePositions (newY);
            newY += child->totalHeight;
            totalHeight += child->totalHeight;
            totalWidth = juce::jmax (totalWidth, child->totalWidth);
        }
    }
}

juce::Rectangle<int> MTreeViewItem::getItemPosition (bool relativeToTreeViewTopLeft) const noexcept
{
    const int x = getIndentX();
    int width = itemWidth;
    // A negative itemWidth means the row fills the view from its indent to the right edge.
    if (ownerView != nullptr && width < 0)
        width = ownerView->getViewport()->getViewWidth() - x;

    juce::Rectangle<int> r (x, y, juce::jmax (0, width), itemHeight);

    // Content coordinates; the viewport sits at the tree's top left.
    if (relativeToTreeViewTopLeft && ownerView != nullptr)
        r -= ownerView->getViewport()->getViewPosition();
    return r;
}

// Counts the rows above this one. Under a hidden root, a child that follows siblings of 1 and 4
// rows gets 1 + 0 + 5 - 1 = 5.
int MTreeViewItem::getRowNumberInTree() const noexcept
{
    if (parentItem == nullptr || ownerView == nullptr)
        return 0;

    // Hidden inside a closed parent, the item reports the row of that parent, or of a closed item
    // further up.
    if (! parentItem->isOpen())
        return parentItem->getRowNumberInTree();

    int n = 1 + parentItem->getRowNumberInTree();
    for (int i = parentItem->subItems.indexOf (const_cast<MTreeViewItem*> (this)); --i >= 0;)
        n += parentItem->subItems.getUnchecked (i)->getNumRows();

    // The hidden root was counted as a row by the 1 above; it is taken off once, at the level of
    // its direct children.
    if (parentItem->parentItem == nullptr && ! ownerView->isRootItemVisible())
        --n;
    return n;
}

int MTreeViewItem::getNumRows() const noexcept
{
    int n = 1;
    if (isOpen())
        for (auto* child : subItems)
            n += child->getNumRows();
    return n;
}

// Index 0 is this item, counting down through open children. If child A takes 3 rows, index 4
// becomes 3 below this item, then 0 after A, which is the next child. Indexes outside the branch
// give null.
MTreeViewItem* MTreeViewItem::getItemOnRow (int index) noexcept
{
    if (index == 0)
        return this;

    if (index > 0 && isOpen())
    {
        --index;
        for (auto* child : subItems)
        {
            if (index == 0)
                return child;
            const int rows = child->getNumRows();
            // The row lies inside this child's branch, so the search continues there with the
            // index relative to the child.
            if (index < rows)
                return child->getItemOnRow (index);
            index -= rows;
        }
    }
    return nullptr;
}

// Uses the y and totalHeight from the last updatePositions; totalHeight covers open children, so a
// miss rules out the whole branch at once.
MTreeViewItem* MTreeViewItem::findItemFromY (int targetY) noexcept
{
    if (! juce::isPositiveAndBelow (targetY - y, totalHeight))
        return nullptr;

    if (targetY - y < itemHeight)
        return this;

    if (isOpen())
        for (auto* child : subItems)
            if (auto* found = child->findItemFromY (targetY))
                return found;

    return nullptr;
}

int MTreeViewItem::getIndexInParent() const noexcept
{
    return parentItem == nullptr ? 0 : parentItem->subItems.indexOf (const_cast<MTreeViewItem*> (this));
}

bool MTreeViewItem::isLastOfSiblings() const noexcept
{
    return parentItem == nullptr || parentItem->subItems.getLast() == this;
}

MTreeViewItem* MTreeViewItem::getTopLevelItem() noexcept
{
    return parentItem == nullptr ? this : parentItem->getTopLevelItem();
}

// Finds the item whose row stands in for this one. The walk goes on to the root and keeps the last
// closed ancestor, since a closed item further up hides the ones below it. With no closed ancestor
// the item itself is returned.
MTreeViewItem* MTreeViewItem::getDeepestOpenParentItem() noexcept
{
    auto* result = this;
    for (auto* p = parentItem; p != nullptr; p = p->parentItem)
        if (! p->isOpen())
            result = p;
    return result;
}

void MTreeViewItem::setLinesDrawnForSubItems (bool shouldDrawLines) noexcept
{
    drawLinesInside = shouldDrawLines;
    drawLinesSet = true;
}

// False until setLinesDrawnForSubItems has been called, whatever drawLinesInside holds.
bool MTreeViewItem::areLinesDrawn() const
{
    return drawLinesSet && drawLinesInside;
}

//==============================================================================
void MTreeViewItem::draw (juce::Graphics& g, int width, bool isMouseOverButton)
{
    if (ownerView == nullptr)
        return;

    const int indent = getIndentX();
    const int indentSize = ownerView->getIndentSize();

    {
        // The moved origin lets paintItem draw from x = 0. It is restored at the end of this
        // block, because lines and button below use row coordinates.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (indent, 0);

        if (g.reduceClipRegion (0, 0, width, width))
        {
            if (isSelected())
                g.fillAll (ownerView->findColour (MTreeView::selectedItemBackgroundColourId));
            else
                g.fillAll (ownerView->findColour ((getRowNumberInTree() % 2) == 0 ? MTreeView::oddItemsColourId
                                                                                  : MTreeView::evenItemsColourId));

            paintItem (g, itemWidth >= 0 ? itemWidth : width - indent, itemHeight);
        }
    }

    const int depth = getDepth();
    if (depth >= 0 && ownerView->areOpenCloseButtonsVisible())
    {
        const float halfH = (float) itemHeight * 0.5f;
        // The middle of this depth's indent column. At depth 2 with a step of 10 it is 25, and the
        // horizontal line runs on to 30, where the content starts.
        const float lineX = ((float) depth + 0.5f) * (float) indentSize;

        if (parentItem != nullptr && parentItem->areLinesDrawn())
        {
            // The last sibling's line stops at half height, forming a corner instead of running on
            // to the next row.
            paintVerticalConnectingLine (g, { lineX, 0.0f, lineX, isLastOfSiblings() ? halfH : (float) itemHeight });
            paintHorizontalConnectingLine (g, { lineX, halfH, lineX + (float) indentSize * 0.5f, halfH });
        }

        // Continue the vertical lines of ancestors that have further siblings below.
        float x = lineX;
        for (auto* p = parentItem; p != nullptr && p->parentItem != nullptr; p = p->parentItem)
        {
            // One column to the left per ancestor; a line is drawn there only if that ancestor has
            // a sibling further down to connect to.
            x -= (float) indentSize;
            if (p->parentItem->areLinesDrawn() && ! p->isLastOfSiblings() && x >= 0.0f)
                paintVerticalConnectingLine (g, { x, 0.0f, x, (float) itemHeight });
        }

        // The first paint of an item may read its folder from disk here; after that the cached
        // answer is used.
        if (mightContainSubItems())
        {
            auto background = ownerView->findColour (MTreeView::backgroundColourId);
            paintOpenCloseButton (g,
                                  juce::Rectangle<float> ((float) (depth * indentSize), 0.0f, (float) indentSize,
                                                          (float) itemHeight),
                                  background.isTransparent() ? juce::Colours::white : background, isMouseOverButton);
        }
    }
}

// Draws in coordinates that start at the item's indent, as set up by draw. The font follows the
// row height: 20 pixels give a size of 18.
void MTreeViewItem::paintItem (juce::Graphics& g, int width, int height)
{
    // The fallback lets the item be painted without a view.
    const int s = ownerView != nullptr ? ownerView->getIndentSize() : 8;

    g.setFont (EditorTypeface::font ((float) height * 0.9f));
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 102));
    const int lineX = (int) ((float) s * 0.5f);
    g.drawLine ((float) lineX, 0.0f, (float) lineX, (float) height);

    if (isSelected())
    {
        g.setColour (juce::Colours::lightgrey.withAlpha (0.5f));
        g.fillRect (0, 0, width, height);
    }

    g.setColour (juce::Colours::white);
    g.drawText (lastPathComponent (folder),
                juce::Rectangle<float> ((float) s + 5.0f, 0.0f, (float) width, (float) height),
                juce::Justification::centredLeft, true);
}

void MTreeViewItem::paintOpenCloseButton (juce::Graphics& g, const juce::Rectangle<float>& area,
                                          juce::Colour backgroundColour, bool isMouseOver)
{
    if (ownerView != nullptr)
        ownerView->getLookAndFeel().drawTreeviewPlusMinusBox (g, area, backgroundColour, isOpen(), isMouseOver);
}

void MTreeViewItem::paintHorizontalConnectingLine (juce::Graphics& g, const juce::Line<float>& line)
{
    if (ownerView != nullptr)
    {
        g.setColour (ownerView->findColour (MTreeView::linesColourId));
        g.drawLine (line);
    }
}

// Shares the horizontal version, as both just draw the given line in the view's line colour.
void MTreeViewItem::paintVerticalConnectingLine (juce::Graphics& g, const juce::Line<float>& line)
{
    paintHorizontalConnectingLine (g, line);
}

//==============================================================================
void MTreeViewItem::itemClicked (const juce::MouseEvent&)
{
    // Deselect first, so that the selection below is reported even for the
    // row that was already selected.
    if (parentItem != nullptr)
    {
        // The bound is read again on each pass, because deselecting runs callbacks that may change
        // the list.
        for (int i = 0; i < parentItem->subItems.size(); ++i)
        {
            auto* sibling = parentItem->subItems.getUnchecked (i);
            if (sibling->isSelected())
                sibling->setSelected (false, false);
        }
    }
    else if (ownerView != nullptr && ownerView->getRootItem() != nullptr)
    {
        ownerView->getRootItem()->deselectAllRecursively (nullptr);
    }

    // The siblings are already deselected; this also clears selections elsewhere in the tree.
    setSelected (true, true);

    if (onFolderSelected)
        onFolderSelected (folder);
}

void MTreeViewItem::itemDoubleClicked (const juce::MouseEvent&)
{
    // Keeps a folder without sub-folders from being marked open.
    if (mightContainSubItems())
        setOpen (! isOpen());
}

// Selection made without a click, through setSelected, reports the folder from here as well.
// Deselection reports nothing.
void MTreeViewItem::itemSelectionChanged (bool isNowSelected)
{
    if (isNowSelected && onFolderSelected)
        onFolderSelected (folder);
}

juce::String MTreeViewItem::getAccessibilityName()
{
    const auto tooltip = getTooltip();
    if (tooltip.isNotEmpty())
        return tooltip;
    // The row is the index among siblings, starting at 0, not the row in the tree: the first child
    // at depth 1 reads "Level 1 row 0".
    return "Level " + juce::String (getDepth()) + " row " + juce::String (getIndexInParent());
}

//==============================================================================
SuperRootItem::SuperRootItem()
    : MTreeViewItem (juce::File(), {})
{
}

// The favourites folder serves as the item's folder, so scanning and selection work as for an
// ordinary folder item.
FavoritesTreeItem::FavoritesTreeItem (std::function<void (juce::File&)> callback)
    : MTreeViewItem (getFavouritesFolder(), std::move (callback))
{
}

void FavoritesTreeItem::paintItem (juce::Graphics& g, int width, int height)
{
    // The highlight goes down before the text, so the name stays on top of it.
    if (getOwnerView() != nullptr && isSelected())
    {
        g.setColour (juce::Colours::lightgrey.withAlpha (0.5f));
        g.fillRect (0, 0, width, height);
    }

    g.setFont (EditorTypeface::font ((float) height * 0.9f));
    g.setColour (juce::Colours::yellow);
    // A fixed label instead of the folder's name. The inset grows with the row and is cut to whole
    // pixels: a width of 210 gives 25.2, drawn at 25.
    g.drawText ("Favorites",
                juce::Rectangle<float> ((float) (int) ((float) width * 0.12f), 0.0f, (float) width, (float) height),
                juce::Justification::centredLeft, true);
}
