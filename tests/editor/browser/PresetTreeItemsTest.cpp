// The preset tree's folder rows: order, hidden folders, the favourites row,
// openness across rescans and folders that vanish under the tree.

#include "editor/browser/PresetTreeSupport.h"

#include <gtest/gtest.h>

namespace
{
using tarvolo::test::PresetTreeHarness;

// The folders are made in an order that differs from the listed one in each case, so a tree that
// kept the order of creation would fail.
struct OrderCase
{
    std::vector<const char*> created;
    std::vector<const char*> listed;
};

TEST (PresetTreeItems, FolderOrderTable)
{
    // Runs of digits count as numbers and letter case is ignored: "folder 2" comes before "Folder
    // 10" since 2 is less than 10, and "Mix 007" comes before "Mix 8" since 007 counts as 7.
    const OrderCase cases[] = {
        { { "Folder 10", "folder 2", "Folder 1" }, { "Folder 1", "folder 2", "Folder 10" } },
        { { "b", "A", "c" }, { "A", "b", "c" } },
        { { "10", "9", "1" }, { "1", "9", "10" } },
        { { "a10b", "a2b", "a2a" }, { "a2a", "a2b", "a10b" } },
        { { "Mix 007", "Mix 10", "Mix 8" }, { "Mix 007", "Mix 8", "Mix 10" } },
        { { "Zeta", "alpha", "Beta 3", "Beta 20" }, { "alpha", "Beta 3", "Beta 20", "Zeta" } },
    };

    for (const auto& c : cases)
    {
        // A new harness for each case starts with an empty root, otherwise the folders of earlier
        // cases would be listed too.
        PresetTreeHarness h ("order");
        for (auto* name : c.created)
            h.makeFolder (name);
        h.build();
        h.presetsRoot().setOpen (true);

        juce::StringArray expected;
        for (auto* name : c.listed)
            expected.add (name);
        EXPECT_EQ (PresetTreeHarness::childNames (h.presetsRoot()), expected) << c.created.front();
    }
}

TEST (PresetTreeItems, NaturalCompareTable)
{
    struct Case
    {
        const char* a;
        const char* b;
        int sign;
    };
    // Zero means equal for sorting, not identical: "a007" and "a7" tie. In "x 1 y" against "x 01
    // z" the numbers tie as well, so y against z decides. The long run of nines is too large for a
    // 64-bit integer and must still compare as greater than 1.
    const Case cases[] = { { "a2", "a10", -1 }, { "a10", "a2", 1 },        { "abc", "ABC", 0 },
                           { "a007", "a7", 0 }, { "a", "ab", -1 },         { "ab", "a", 1 },
                           { "", "", 0 },       { "x 1 y", "x 01 z", -1 }, { "99999999999999999999999", "1", 1 } };
    for (const auto& c : cases)
    {
        const int r = compareNamesNaturally (c.a, c.b);
        // Reduces the result to -1, 0 or 1, as just its sign matters: 5 gives 1 - 0 = 1, and -3
        // gives 0 - 1 = -1.
        EXPECT_EQ ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST (PresetTreeItems, DotAndHiddenFoldersAreNotListed)
{
    PresetTreeHarness h ("hidden");
    h.makeFolder ("Only Dots/.git");
    h.makeFolder ("Only Dots/.cache");
    h.makeFolder (".Hidden Top");
    h.makeFolder ("Visible/Child");
    // A preset lying in the root must not become a row, since rows stand for folders.
    h.makePreset ("Loose.T596Preset");
    h.build();

    auto& presets = h.presetsRoot();
    presets.setOpen (true);
    EXPECT_EQ (PresetTreeHarness::childNames (presets), juce::StringArray ({ "Only Dots", "Visible" }));

    auto* onlyDots = presets.getSubItem (0);
    // The folder has children on disk, but all of them are hidden, so it must not claim to be
    // expandable, and opening it anyway must yield no rows.
    EXPECT_FALSE (onlyDots->mightContainSubItems());
    onlyDots->setOpen (true);
    EXPECT_EQ (onlyDots->getNumSubItems(), 0);
    EXPECT_TRUE (presets.getSubItem (1)->mightContainSubItems());
}

// A folder named FAV on disk, in the root or below, is an ordinary folder with
// a row of its own: nothing in it is hidden behind the "Favorites" row.
TEST (PresetTreeItems, FavouritesRowIsListedOnceAndAFolderNamedFavIsOrdinary)
{
    PresetTreeHarness h ("fav");
    h.makeFolder ("FAV/Inside");
    h.makeFolder ("Drums/FAV");
    h.makeFolder ("Keys");
    h.build();

    h.presetsRoot().setOpen (true);
    // The children are sorted as Drums, FAV, Keys, so indices 0 and 1 open Drums and the real FAV
    // folder.
    h.presetsRoot().getSubItem (0)->setOpen (true);
    h.presetsRoot().getSubItem (1)->setOpen (true);
    // The number is the depth. Favorites and Presets are both at 0 because the row above them is
    // invisible.
    const juce::StringArray expected (
        { "0:Favorites", "0:Presets", "1:Drums", "2:FAV", "1:FAV", "2:Inside", "1:Keys" });
    EXPECT_EQ (h.rows(), expected);

    // Rescanning twice changes nothing.
    h.presetsRoot().refreshAndSelect (h.root().getFullPathName());
    h.presetsRoot().refreshAndSelect (h.root().getFullPathName());
    EXPECT_EQ (h.rows(), expected);
    EXPECT_EQ (h.presetsRoot().getSubItem (1)->getUniqueName(), h.root().getChildFile ("FAV").getFullPathName());
    EXPECT_FALSE (h.favourites().mightContainSubItems());
    EXPECT_EQ (h.favourites().getUniqueName(), "virtual:FAVORITES");
    // The virtual row points at the same path as the real FAV folder, so the folder can't tell
    // them apart. The unique name does: a fixed text for the one, the full path for the other.
    EXPECT_EQ (h.favourites().folder, h.root().getChildFile ("FAV"));
}

TEST (PresetTreeItems, OpennessSurvivesRescan)
{
    PresetTreeHarness h ("openness");
    h.makeFolder ("A/A1/A11");
    h.makeFolder ("A/A2");
    h.makeFolder ("B/B1");
    h.build();

    auto& presets = h.presetsRoot();
    presets.setOpen (true);
    presets.getSubItem (0)->setOpen (true);
    presets.getSubItem (0)->getSubItem (0)->setOpen (true);
    const auto before = h.rows();
    EXPECT_EQ (before, juce::StringArray ({ "0:Favorites", "0:Presets", "1:A", "2:A1", "3:A11", "2:A2", "1:B" }));

    // A0 sorts ahead of A1 and pushes it from index 0 to 1. Openness must therefore follow the
    // folder and not its position, or A0 would end up open in place of A1.
    h.makeFolder ("A/A0");
    presets.refreshAndSelect (h.root().getFullPathName());
    EXPECT_EQ (h.rows(),
               juce::StringArray ({ "0:Favorites", "0:Presets", "1:A", "2:A0", "2:A1", "3:A11", "2:A2", "1:B" }));
    // The path given to the rescan is also the one selected afterwards.
    EXPECT_TRUE (presets.isSelected());
}

TEST (PresetTreeItems, SelectionReportsFolder)
{
    PresetTreeHarness h ("select");
    h.makeFolder ("Bass");
    h.build();
    h.presetsRoot().setOpen (true);
    auto* bass = h.presetsRoot().getSubItem (0);

    bass->setSelected (true, true);
    EXPECT_EQ (h.reported, juce::StringArray ({ h.root().getChildFile ("Bass").getFullPathName() }));
    EXPECT_EQ (h.tree->getNumSelectedItems(), 1);

    h.favourites().setSelected (true, true);
    EXPECT_FALSE (bass->isSelected());
    EXPECT_EQ (h.reported.size(), 2);
    // The favourites row reports its path although no FAV folder has been made here.
    EXPECT_EQ (h.reported[1], h.root().getChildFile ("FAV").getFullPathName());
}

TEST (PresetTreeItems, FoldersDeletedUnderTheTreeThenRescanned)
{
    PresetTreeHarness h ("vanish");
    h.makeFolder ("A/A1/A11");
    h.makeFolder ("B/B1");
    h.makeFolder ("C");
    h.build();

    auto& presets = h.presetsRoot();
    presets.setOpen (true);
    for (int i = 0; i < presets.getNumSubItems(); ++i)
        presets.getSubItem (i)->setOpen (true);
    presets.getSubItem (0)->getSubItem (0)->setOpen (true);
    // The selected row is the deepest one, inside a folder that is about to go, so the rescan has
    // to cope with losing a selected row and its open parents.
    presets.getSubItem (0)->getSubItem (0)->getSubItem (0)->setSelected (true, true);
    h.tree->updateVisibleItemsNow();

    // The folders go behind the tree's back: its rows still refer to them until the rescan.
    ASSERT_TRUE (h.root().getChildFile ("A").deleteRecursively());
    ASSERT_TRUE (h.root().getChildFile ("B").deleteRecursively());

    // Stale rows still draw, then the rescan drops them.
    juce::Image image (juce::Image::ARGB, 300, 400, true);
    juce::Graphics g (image);
    h.tree->paintEntireComponent (g, false);

    // The path to select has vanished too. The expected result is no selection at all, not a fall
    // back to a parent or neighbour.
    presets.refreshAndSelect (h.root().getChildFile ("A/A1").getFullPathName());
    h.pump();
    EXPECT_EQ (PresetTreeHarness::childNames (presets), juce::StringArray ({ "C" }));
    EXPECT_EQ (h.tree->getNumSelectedItems(), 0);

    // The whole presets root vanishes too.
    ASSERT_TRUE (h.root().deleteRecursively());
    presets.setOpen (false);
    presets.setOpen (true);
    // The posted variant does its work later from the message loop, hence the pump before the row
    // count is checked.
    presets.postRefreshAndSelect (h.root().getFullPathName());
    h.pump();
    EXPECT_EQ (presets.getNumSubItems(), 0);
    h.tree->paintEntireComponent (g, false);
}

TEST (PresetTreeItems, RowsAndIndentBeforeFirstLayout)
{
    PresetTreeHarness h ("rows");
    h.makeFolder ("A/B");
    h.build();
    h.tree->setBounds (0, 0, 80, 200);
    h.presetsRoot().setOpen (true);
    h.presetsRoot().getSubItem (0)->setOpen (true);
    h.tree->updateVisibleItemsNow();

    EXPECT_EQ (h.tree->getIndentSize(), 8);
    // The content is wider than the tree's 80 pixels, so the rows do not shrink with a narrow
    // view.
    EXPECT_EQ (h.tree->getViewport()->getViewedComponent()->getWidth(), 100);
    auto* b = h.presetsRoot().getSubItem (0)->getSubItem (0);
    // Three indents of 8 for a row at depth 2.
    EXPECT_EQ (b->getIndentX(), 24);
    // Favorites, Presets and A lie above, each 20 high, so B covers 60 to 80. That is why y 65
    // finds it, and why its row number, counted from 0, is 3.
    EXPECT_EQ (b->getY(), 60);
    EXPECT_EQ (h.tree->getItemAt (65), b);
    EXPECT_EQ (b->getRowNumberInTree(), 3);

    // Nothing is selected yet, and one step down lands on row 1, Presets, not on row 0. The next
    // step goes to row 2, A.
    h.tree->moveSelectedRow (1);
    EXPECT_EQ (h.tree->getSelectedItem (0), &h.presetsRoot());
    h.tree->moveSelectedRow (1);
    EXPECT_EQ (h.tree->getSelectedItem (0), h.presetsRoot().getSubItem (0));
}

TEST (PresetTreeItems, EveryKeyIsUsed)
{
    PresetTreeHarness h ("keys");
    h.build();
    // No handler is set at this point, and the key still counts as used.
    EXPECT_TRUE (h.tree->keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    int seen = 0;
    h.tree->onKeyPress = [&seen] (juce::KeyPress&)
    {
        ++seen;
        // The handler declines the key, yet keyPressed must return true, so the key goes no
        // further.
        return false;
    };
    EXPECT_TRUE (h.tree->keyPressed (juce::KeyPress ('a')));
    EXPECT_EQ (seen, 1);
}
} // namespace
