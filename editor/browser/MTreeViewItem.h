#pragma once

#include "editor/browser/MTreeView.h"

#include <functional>
#include <memory>

// One folder row of the preset tree. The item is a Component only by heritage;
// it is never shown itself: the tree's row components draw it. Items are
// rebuilt from disk whenever a folder is opened, so a pointer to an item is
// valid only until the next rescan of its parent. Message thread only.
class MTreeViewItem : public juce::Component
{
public:
    MTreeViewItem (const juce::File& folder, std::function<void (juce::File&)> onFolderSelected);
    ~MTreeViewItem() override;

    juce::File folder;
    // Called with folder whenever the item becomes selected; copied to every child a scan makes.
    std::function<void (juce::File&)> onFolderSelected;

    // Row height and width, set by the preset manager's layout.
    int itemHeight = 20;
    int itemWidth = 50;

    // Overridable behaviour.
    virtual bool mightContainSubItems();
    virtual juce::String getUniqueName() const;
    virtual void itemOpennessChanged (bool isNowOpen);
    virtual int getItemWidth() const { return itemWidth; }
    virtual bool canBeSelected() const { return true; }
    virtual juce::Component* createItemComponent() { return nullptr; }
    virtual void paintItem (juce::Graphics&, int width, int height);
    virtual void paintOpenCloseButton (juce::Graphics&, const juce::Rectangle<float>& area,
                                       juce::Colour backgroundColour, bool isMouseOver);
    virtual void paintHorizontalConnectingLine (juce::Graphics&, const juce::Line<float>& line);
    virtual void paintVerticalConnectingLine (juce::Graphics&, const juce::Line<float>& line);
    virtual bool customComponentUsesTreeViewMouseHandler() const { return false; }
    virtual void itemClicked (const juce::MouseEvent&);
    virtual void itemDoubleClicked (const juce::MouseEvent&);
    virtual void itemSelectionChanged (bool isNowSelected);
    virtual void ownerViewChanged (MTreeView*) {}
    virtual juce::String getTooltip() { return {}; }
    virtual juce::String getAccessibilityName();
    virtual juce::var getDragSourceDescription();
    virtual bool isInterestedInFileDrag (const juce::StringArray& files);
    virtual void filesDropped (const juce::StringArray& files, int insertIndex);
    virtual bool isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails& details);
    virtual void itemDropped (const juce::DragAndDropTarget::SourceDetails& details, int insertIndex);

    // Tree structure.
    void addSubItem (MTreeViewItem* newItem, int insertPosition = -1);
    void removeSubItem (int index, bool deleteItem = true);
    void clearSubItems();
    int getNumSubItems() const noexcept { return subItems.size(); }
    MTreeViewItem* getSubItem (int index) const noexcept { return subItems[index]; }
    MTreeViewItem* getParentItem() const noexcept { return parentItem; }
    MTreeView* getOwnerView() const noexcept { return ownerView; }
    void setOwnerView (MTreeView* newOwner) noexcept;
    void treeHasChanged() const noexcept;

    // Openness: 0 follows the tree's default, 1 closed, 2 open.
    enum class Openness
    {
        opennessDefault,
        opennessClosed,
        opennessOpen
    };
    bool isOpen() const noexcept;
    void setOpen (bool shouldBeOpen);
    Openness getOpenness() const noexcept { return static_cast<Openness> (openness); }
    void setOpenness (Openness newOpenness);
    void restoreToDefaultOpenness() { setOpenness (Openness::opennessDefault); }
    bool isFullyOpen() const noexcept;
    std::unique_ptr<juce::XmlElement> getOpennessState() const;
    void restoreOpennessState (const juce::XmlElement& xml);

    // Selection (single: selecting one item deselects the rest).
    bool isSelected() const noexcept { return selected; }
    void setSelected (bool shouldBeSelected, bool deselectOtherItemsFirst);
    void deselectAllRecursively (MTreeViewItem* itemToIgnore);
    int countSelectedItemsRecursively (int depth) const noexcept;
    MTreeViewItem* getSelectedItemWithIndex (int index) noexcept;

    // Rows and positions.
    juce::Rectangle<int> getItemPosition (bool relativeToTreeViewTopLeft) const noexcept;
    int getRowNumberInTree() const noexcept;
    int getNumRows() const noexcept;
    MTreeViewItem* getItemOnRow (int index) noexcept;
    int getIndexInParent() const noexcept;
    bool isLastOfSiblings() const noexcept;
    MTreeViewItem* getTopLevelItem() noexcept;
    MTreeViewItem* getDeepestOpenParentItem() noexcept;
    MTreeViewItem* findItemFromY (int targetY) noexcept;
    int getIndentX() const noexcept;
    int getDepth() const noexcept;
    void updatePositions (int newY);
    int getY() const noexcept { return y; }
    int getTotalHeight() const noexcept { return totalHeight; }
    int getTotalWidth() const noexcept { return totalWidth; }
    int getUid() const noexcept { return uid; }

    // The row drawing: background, paintItem, lines and the open/close symbol.
    void draw (juce::Graphics&, int width, bool isMouseOverButton);

    void setLinesDrawnForSubItems (bool shouldDrawLines) noexcept;
    bool areLinesDrawn() const;

    // After a drop: rescan this item now and select the item of path.
    void refreshAndSelect (const juce::String& path);
    // The same for the presets root item, from a posted call.
    void postRefreshAndSelect (const juce::String& path);
    // The item of path at or below item, or null. The search follows the path:
    // it opens (and so lists) only the folders that contain it, one per level.
    static MTreeViewItem* findItemWithPath (MTreeViewItem* item, const juce::String& path);

    // The folder with every link on its way resolved (empty when it cannot be).
    juce::File getResolvedFolder();

protected:
    // Rebuilds the children from the folder's visible sub-folders. A folder
    // link is never followed when it resolves to this item's folder or an
    // ancestor's, inside one, or around one: the tree would contain itself.
    void rescan();
    static bool isVisibleSubFolder (const juce::File& parent, const juce::File& child);
    // True when child becomes a row of this item; resolved gets its resolved folder.
    bool acceptsChild (const juce::File& child, juce::File& resolved);
    bool leadsBackIntoTree (const juce::File& resolvedTarget);

private:
    friend class MTreeView;

    MTreeView* ownerView = nullptr;
    MTreeViewItem* parentItem = nullptr;
    juce::OwnedArray<MTreeViewItem> subItems;
    int openness = 0;
    int y = 0;
    int totalHeight = 0;
    int totalWidth = 0;
    int uid;
    juce::File resolvedFolder;
    int subFolderState = -1; // -1 not known yet, 0 none, 1 some: rows ask at every paint
    bool selected = false;
    bool redrawNeeded = true;
    bool drawLinesInside = false;
    bool drawLinesSet = false;
    bool drawsInLeftMargin = false;
    bool drawsInRightMargin = false;

    void selectForDrop();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MTreeViewItem)
};

// The invisible root of the preset tree: its children are the favourites row
// and the presets root folder.
class SuperRootItem : public MTreeViewItem
{
public:
    SuperRootItem();
    bool mightContainSubItems() override { return true; }
    juce::String getUniqueName() const override { return "superRoot"; }
    void itemOpennessChanged (bool) override {}
    void paintItem (juce::Graphics&, int, int) override {}
};

// The "Favorites" row. Its folder is the favourites folder, which usually does
// not exist; the favourite presets themselves are a list kept by the preset list.
class FavoritesTreeItem : public MTreeViewItem
{
public:
    explicit FavoritesTreeItem (std::function<void (juce::File&)> onFolderSelected);
    bool mightContainSubItems() override { return false; }
    // It never lists a folder's sub-folders (a folder FAV on disk has its own row).
    void itemOpennessChanged (bool) override {}
    juce::String getUniqueName() const override { return "virtual:FAVORITES"; }
    void paintItem (juce::Graphics&, int width, int height) override;

    // The row is a list, not a folder: nothing is dropped into it and it is no
    // drag source (a folder named FAV on disk has its own, ordinary row).
    juce::var getDragSourceDescription() override { return {}; }
    bool isInterestedInFileDrag (const juce::StringArray&) override { return false; }
    void filesDropped (const juce::StringArray&, int) override {}
    bool isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails&) override { return false; }
    void itemDropped (const juce::DragAndDropTarget::SourceDetails&, int) override {}
};

// Natural order of folder names: digit runs compare as numbers, letters ignore case.
int compareNamesNaturally (const juce::String& a, const juce::String& b);
