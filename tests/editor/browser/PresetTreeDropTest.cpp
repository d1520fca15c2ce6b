// Drops onto the preset tree: what ends up on disk and which alert is shown.

#include "editor/browser/PresetTreeSupport.h"
#include "presets/DragDescriptions.h"

#include <gtest/gtest.h>

namespace
{
using tarvolo::test::PresetTreeHarness;

// Each test works on a small set of folders and presets written to disk under a fresh home. SetUp
// makes them first, then builds the tree from them and opens the presets row. A test finds a row
// by path with item(), wraps a drag description with details(), asks the row whether it is
// interested and then calls its drop handler, in most tests without going through the tree
// component. The result is read back from the disk and from the alerts and selection reports that
// the harness records.
struct DropFixture : ::testing::Test
{
    PresetTreeHarness h { "drop" };

    void SetUp() override
    {
        h.makeFolder ("Target");
        h.makeFolder ("Source/Inner");
        h.makePreset ("Source/One.T596Preset", "one");
        h.makePreset ("Source/Two.T596Preset", "two");
        h.makePreset ("Source/Three.T596Preset", "three");
        // The same name is in Source and Target with different text, so after a clash the content
        // shows which of the two files is still there.
        h.makePreset ("Target/Two.T596Preset", "old two");
        h.makePreset ("Default.T596Preset", "default");
        h.makePreset ("Source/Notes.txt", "text");
        h.build();
        h.presetsRoot().setOpen (true);
    }

    // The name is relative to the presets root and is matched by full path, so a nested row such
    // as "Source/Inner" can be asked for. The search starts at the presets row, which leaves out
    // the favourites row.
    MTreeViewItem& item (const juce::String& name)
    {
        auto* found =
            MTreeViewItem::findItemWithPath (&h.presetsRoot(), h.root().getChildFile (name).getFullPathName());
        EXPECT_NE (found, nullptr) << name;
        return *found;
    }

    // The source component is null and the position is the origin, so rows called directly with
    // these details have just the description and the modifier keys to go by.
    static juce::DragAndDropTarget::SourceDetails details (const juce::var& description)
    {
        return { description, nullptr, { 0, 0 } };
    }

    // The paths need not exist: a missing file gives a well-formed description too, which the
    // refusal tests rely on.
    juce::var files (std::initializer_list<const char*> relative) const
    {
        juce::StringArray paths;
        for (auto* r : relative)
            paths.add (h.root().getChildFile (r).getFullPathName());
        return makeFilesDragDescription (paths);
    }

    juce::var dir (const char* relative) const
    {
        return makeFolderDragDescription (h.root().getChildFile (relative).getFullPathName());
    }

    // This overwrites JUCE's process-wide modifier state, including any other flags, and it stays
    // set until the next call. The harness destructor clears it, so a held Shift does not reach
    // the next test. Without Shift a drop moves, with Shift it copies.
    void setShift (bool shift)
    {
        juce::ModifierKeys::currentModifiers =
            shift ? juce::ModifierKeys (juce::ModifierKeys::shiftModifier) : juce::ModifierKeys();
    }

    // True for files and folders alike.
    bool exists (const char* relative) const { return h.root().getChildFile (relative).exists(); }
    // A file that is missing or can't be read gives an empty string, so comparing with non-empty
    // text also proves that the file is there.
    juce::String text (const char* relative) const { return h.root().getChildFile (relative).loadFileAsString(); }
};

TEST_F (DropFixture, MoveThreeWithOneClash)
{
    const auto d = details (files ({ "Source/One.T596Preset", "Source/Two.T596Preset", "Source/Three.T596Preset" }));
    auto& target = item ("Target");
    ASSERT_TRUE (target.isInterestedInDragSource (d));
    target.itemDropped (d, 0);

    EXPECT_TRUE (exists ("Target/One.T596Preset"));
    EXPECT_TRUE (exists ("Target/Three.T596Preset"));
    // Neither side of the clash changes: the file in Target keeps its text and the dragged one
    // stays in Source, while the other two files still move.
    EXPECT_EQ (text ("Target/Two.T596Preset"), "old two");
    EXPECT_EQ (text ("Source/Two.T596Preset"), "two");
    EXPECT_FALSE (exists ("Source/One.T596Preset"));
    // Comparing the whole list proves that a drop of several files raises a single alert.
    EXPECT_EQ (h.alerts, juce::StringArray ({ "Move Preset | Some files could not be moved." }));
    // Looking at the last entry makes the check independent of selections reported earlier.
    EXPECT_EQ (h.reported[h.reported.size() - 1], h.root().getChildFile ("Target").getFullPathName());

    // Lets work that the drop has queued on the message thread run before the selection is read.
    h.pump();
    ASSERT_NE (h.tree->getSelectedItem (0), nullptr);
    EXPECT_EQ (h.tree->getSelectedItem (0)->folder, h.root().getChildFile ("Target"));
}

TEST_F (DropFixture, ShiftCopiesAndClashIgnoresCase)
{
    // On a case-sensitive disk this is a different file from "One.T596Preset", so the clash is
    // found there just if names are compared without regard to case.
    h.makePreset ("Target/one.t596preset", "lower");
    setShift (true);
    const auto d = details (files ({ "Source/One.T596Preset", "Source/Three.T596Preset" }));
    auto& target = item ("Target");
    ASSERT_TRUE (target.isInterestedInDragSource (d));
    target.itemDropped (d, 0);

    EXPECT_TRUE (exists ("Source/One.T596Preset"));
    EXPECT_TRUE (exists ("Source/Three.T596Preset"));
    EXPECT_EQ (text ("Target/Three.T596Preset"), "three");
    if (juce::File::areFileNamesCaseSensitive()) // elsewhere both names are one file
    {
        EXPECT_FALSE (exists ("Target/One.T596Preset"));
    }
    // Where case does not matter, the dragged name would exist in any event, so the text is what
    // shows that the file was not overwritten.
    EXPECT_EQ (text ("Target/one.t596preset"), "lower");
    EXPECT_EQ (h.alerts, juce::StringArray ({ "Copy Preset | Some files could not be copied." }));
}

TEST_F (DropFixture, RefusedFileDescriptions)
{
    // The name differs from the default preset in case and lies in another folder, yet it is
    // refused as well: neither letter case nor place gets round the rule.
    h.makePreset ("Source/DEFAULT.T596Preset", "fake default");
    auto& target = item ("Target");
    // One bad entry refuses the whole list: in the first row One.T596Preset is fine by itself, but
    // Default.T596Preset comes with it. The other rows cover a wrong extension, a missing file, a
    // folder given as a file, an empty list, home and relative paths, and values that are not
    // objects.
    const juce::var refused[] = {
        files ({ "Source/One.T596Preset", "Default.T596Preset" }),
        files ({ "Source/DEFAULT.T596Preset" }),
        files ({ "Source/Notes.txt" }),
        files ({ "Source/Missing.T596Preset" }),
        files ({ "Source/Inner" }),
        makeFilesDragDescription ({}),
        makeFilesDragDescription ({ "~/One.T596Preset" }),
        makeFilesDragDescription ({ "relative/One.T596Preset" }),
        juce::var ("files"),
        juce::var(),
    };
    for (const auto& description : refused)
    {
        EXPECT_FALSE (target.isInterestedInDragSource (details (description))) << juce::JSON::toString (description);
        // The drop is sent although the row declined it, so the handler has to check the
        // description again itself and do nothing, without an alert.
        target.itemDropped (details (description), 0);
    }
    EXPECT_TRUE (exists ("Source/One.T596Preset"));
    EXPECT_TRUE (exists ("Default.T596Preset"));
    EXPECT_TRUE (h.alerts.isEmpty());
}

TEST_F (DropFixture, KindMustMatchExactly)
{
    auto& target = item ("Target");
    // The object carries a path and a list of paths that both exist, so the spelling of the kind
    // is what is left to refuse it for.
    for (auto* kind : { "Files", "FILES", "Dir", "DIR" })
    {
        // The object is reference counted. The juce::var made from it in the check below takes it
        // over and frees it.
        auto* object = new juce::DynamicObject();
        object->setProperty ("kind", kind);
        object->setProperty ("path", h.root().getChildFile ("Source").getFullPathName());
        juce::Array<juce::var> list { h.root().getChildFile ("Source/One.T596Preset").getFullPathName() };
        object->setProperty ("paths", list);
        EXPECT_FALSE (target.isInterestedInDragSource (details (juce::var (object)))) << kind;
    }
}

TEST_F (DropFixture, FolderMoveCopyAndRefusals)
{
    // "accepted" is the answer expected while hovering, and "alert" is everything reported by the
    // drop, joined by line breaks, with an empty string for no alert.
    struct Case
    {
        const char* dragged;
        const char* onto;
        bool shift;
        bool accepted;
        const char* alert;
    };
    // The order of the rows matters. The fifth copies Inner into Target, and that copy is what the
    // sixth, a move, runs into. Moving a folder into its own child is refused while hovering,
    // whereas copying it there is accepted and then stopped by the drop with an alert.
    const Case cases[] = {
        { "Source", "Source", false, false, "" },
        { "Source", "Source", true, false, "" },
        { "Source", "Source/Inner", false, false, "" },
        { "Source", "Source/Inner", true, true, "Copy Folder | A folder cannot be copied into itself." },
        { "Source/Inner", "Target", true, true, "" },
        { "Source/Inner", "Target", false, true, "Move Folder | A folder with the same name already exists here." },
    };

    for (const auto& c : cases)
    {
        h.alerts.clear();
        setShift (c.shift);
        // Earlier rows change the disk, so the tree is rescanned first and the target row is
        // looked up afterwards instead of being kept from one case to the next.
        h.presetsRoot().refreshAndSelect (h.root().getFullPathName());
        auto& onto = item (c.onto);
        const auto d = details (dir (c.dragged));
        EXPECT_EQ (onto.isInterestedInDragSource (d), c.accepted) << c.dragged << " -> " << c.onto;
        if (c.accepted)
            onto.itemDropped (d, 0);
        h.pump();
        EXPECT_EQ (h.alerts.joinIntoString ("\n"), c.alert) << c.dragged << " -> " << c.onto;
    }

    // Target/Inner comes from the fifth row's copy, and Source/Inner is still there because the
    // sixth row's move was refused.
    EXPECT_TRUE (exists ("Target/Inner"));
    EXPECT_TRUE (exists ("Source/Inner"));
    EXPECT_FALSE (exists ("Source/Inner/Source"));

    setShift (false);
    h.alerts.clear();
    h.presetsRoot().refreshAndSelect (h.root().getFullPathName());
    // The nested folder shows that a move takes the contents along. The tree was built before this
    // folder existed, hence the rescan that follows.
    h.makeFolder ("Moving/Deep");
    h.presetsRoot().refreshAndSelect (h.root().getFullPathName());
    item ("Target").itemDropped (details (dir ("Moving")), 0);
    h.pump();
    EXPECT_TRUE (exists ("Target/Moving/Deep"));
    EXPECT_FALSE (exists ("Moving"));
    EXPECT_TRUE (h.alerts.isEmpty());
}

// The "Favorites" row is a list, not a folder: no folder, preset or desktop
// file is dropped into it (which would make or fill a hidden folder FAV), and
// it is no drag source.
TEST_F (DropFixture, FavouritesRowTakesNoDrops)
{
    auto& favourites = h.favourites();
    h.makeFolder ("FAV"); // even when such a folder exists on disk
    const auto preset = h.makePreset ("Source/P.T596Preset");
    EXPECT_TRUE (favourites.getDragSourceDescription().isVoid());

    // Both modifier states are tried, so neither the move nor the copy path can put something into
    // the row.
    for (bool shift : { false, true })
    {
        setShift (shift);
        const auto folderDrag = details (dir ("Source/Inner"));
        const auto presetDrag = details (makeFilesDragDescription ({ preset.getFullPathName() }));
        const auto rootDrag = details (makeFolderDragDescription (h.root().getFullPathName()));
        EXPECT_FALSE (favourites.isInterestedInDragSource (folderDrag));
        EXPECT_FALSE (favourites.isInterestedInDragSource (presetDrag));
        EXPECT_FALSE (favourites.isInterestedInDragSource (rootDrag));
        EXPECT_FALSE (favourites.isInterestedInFileDrag ({ preset.getFullPathName() }));
        // These calls skip the interest check, so the handlers must refuse by themselves.
        favourites.itemDropped (folderDrag, 0);
        favourites.itemDropped (presetDrag, 0);
        favourites.filesDropped ({ preset.getFullPathName() }, 0);
    }
    setShift (false);

    EXPECT_TRUE (exists ("Source/Inner"));
    EXPECT_TRUE (exists ("Source/P.T596Preset"));
    // A default-constructed iterator is the end iterator, so equality means that the folder has no
    // entries at all.
    EXPECT_EQ (juce::RangedDirectoryIterator (h.root().getChildFile ("FAV"), false, "*",
                                              juce::File::findFilesAndDirectories),
               juce::RangedDirectoryIterator());
    EXPECT_TRUE (h.alerts.isEmpty()) << h.alerts.joinIntoString ("\n");
}

// No folder of the root may be called FAV in any letter case, whichever way it
// would get there; below the root the name is free.
TEST_F (DropFixture, NoFolderNamedFavLandsInTheRoot)
{
    h.makeFolder ("Source/FAV");
    // The lower-case folder needs a parent of its own: next to Source/FAV it would be the same
    // folder on a disk that ignores case.
    h.makeFolder ("Source/fav2/fav");
    auto& root = h.presetsRoot();
    for (bool shift : { false, true })
    {
        h.alerts.clear();
        setShift (shift);
        root.itemDropped (details (dir ("Source/FAV")), 0);
        root.itemDropped (details (dir ("Source/fav2/fav")), 0);
        const juce::String refused =
            juce::String (shift ? "Copy Folder" : "Move Folder") + " | This name cannot be used.";
        // Two drops give two alerts, one for each spelling. The title follows the modifier while
        // the reason stays the same. Refused moves leave the sources in place, so the second pass
        // can use them again.
        EXPECT_EQ (h.alerts.joinIntoString ("\n"), refused + "\n" + refused);
    }
    setShift (false);
    EXPECT_FALSE (exists ("FAV"));
    EXPECT_FALSE (exists ("fav"));

    // Into a sub-folder it moves like any folder.
    h.alerts.clear();
    item ("Target").itemDropped (details (dir ("Source/FAV")), 0);
    h.pump();
    EXPECT_TRUE (exists ("Target/FAV"));
    EXPECT_TRUE (h.alerts.isEmpty()) << h.alerts.joinIntoString ("\n");
}

TEST_F (DropFixture, ImportFromDesktop)
{
    const auto desktop = h.home.folder().getChildFile ("Desktop");
    desktop.createDirectory();
    desktop.getChildFile ("New.T596Preset").replaceWithText ("new");
    desktop.getChildFile ("Two.T596Preset").replaceWithText ("desktop two");
    desktop.getChildFile ("Default.T596Preset").replaceWithText ("desktop default");
    desktop.getChildFile ("Other.wav").replaceWithText ("wav");

    auto& target = item ("Target");
    // On their own, the default preset's name, another file type and a folder are each refused.
    // The last check offers a good preset to the invisible root row, which takes nothing.
    EXPECT_FALSE (target.isInterestedInFileDrag ({ desktop.getChildFile ("Default.T596Preset").getFullPathName() }));
    EXPECT_FALSE (target.isInterestedInFileDrag ({ desktop.getChildFile ("Other.wav").getFullPathName() }));
    EXPECT_FALSE (target.isInterestedInFileDrag ({ desktop.getFullPathName() }));
    EXPECT_FALSE (h.superRoot->isInterestedInFileDrag ({ desktop.getChildFile ("New.T596Preset").getFullPathName() }));

    // One new file, one that clashes with Target/Two.T596Preset, and that very file from Target
    // itself.
    const juce::StringArray dropped { desktop.getChildFile ("New.T596Preset").getFullPathName(),
                                      desktop.getChildFile ("Two.T596Preset").getFullPathName(),
                                      h.root().getChildFile ("Target/Two.T596Preset").getFullPathName() };
    ASSERT_TRUE (target.isInterestedInFileDrag (dropped));
    target.filesDropped (dropped, 0);

    EXPECT_EQ (text ("Target/New.T596Preset"), "new");
    EXPECT_EQ (text ("Target/Two.T596Preset"), "old two");
    // An import copies without Shift being held, so the files on the desktop remain.
    EXPECT_TRUE (desktop.getChildFile ("New.T596Preset").existsAsFile());
    EXPECT_TRUE (desktop.getChildFile ("Two.T596Preset").existsAsFile());
    EXPECT_EQ (h.alerts, juce::StringArray ({ "Import Preset | Some files could not be copied." }));
    // There is no pump before this, so the selection has to be made within filesDropped.
    ASSERT_NE (h.tree->getSelectedItem (0), nullptr);
    EXPECT_EQ (h.tree->getSelectedItem (0)->folder, h.root().getChildFile ("Target"));

    // Its own folder: nothing to do, nothing reported.
    h.alerts.clear();
    item ("Target").filesDropped ({ h.root().getChildFile ("Target/Two.T596Preset").getFullPathName() }, 0);
    EXPECT_TRUE (h.alerts.isEmpty());
    EXPECT_EQ (text ("Target/Two.T596Preset"), "old two");
}

TEST_F (DropFixture, HostileNamesTouchNothingOutsideTheRoot)
{
    const auto outside = h.home.folder().getChildFile ("outside");
    outside.createDirectory();
    outside.getChildFile ("Keep.T596Preset").replaceWithText ("keep");

    // Folders on disk with hostile names, dragged and dropped. (Windows cannot
    // make a folder called CON; the descriptions below still name it.)
    for (auto* name : { "~", "~root", ".hidden", "CON" })
    {
#if JUCE_WINDOWS
        if (juce::String (name) == "CON")
            continue;
#endif
        // The path is joined as text because getChildFile treats a name starting with "~" as an
        // absolute path on POSIX systems and would leave the presets root.
        const juce::File hostile (h.root().getFullPathName() + "/Source/" + name);
        hostile.createDirectory();
        ASSERT_TRUE (hostile.isDirectory()) << name;
        const auto d = details (makeFolderDragDescription (hostile.getFullPathName()));
        setShift (false);
        // The move is tried first and then the copy. The folder must still be there after both,
        // and Target must have gained nothing.
        item ("Target").itemDropped (d, 0);
        setShift (true);
        item ("Target").itemDropped (d, 0);
        EXPECT_TRUE (hostile.isDirectory()) << name;
        EXPECT_FALSE (juce::File (h.root().getFullPathName() + "/Target/" + name).exists()) << name;
    }

    // Descriptions whose paths climb out of the root or are home paths.
    setShift (false);
    // From the presets root, three steps up reach the documents folder and the fourth reaches its
    // parent, so the third entry climbs well out of the root.
    const juce::String hostilePaths[] = {
        "~", "~root", h.root().getFullPathName() + "/../../../../outside", outside.getFullPathName(), "..", "a/b", "CON"
    };
    for (const auto& path : hostilePaths)
    {
        item ("Target").itemDropped (details (makeFolderDragDescription (path)), 0);
        // For the path of the outside folder this names a preset that really exists, so a missing
        // file can't be the reason for refusing it.
        item ("Target").itemDropped (details (makeFilesDragDescription ({ path + "/Keep.T596Preset" })), 0);
    }
    EXPECT_TRUE (outside.getChildFile ("Keep.T596Preset").existsAsFile());
    // The one child is Keep.T596Preset: nothing was added or taken away.
    EXPECT_EQ (outside.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    EXPECT_FALSE (item ("Target").isInterestedInDragSource (
        details (makeFilesDragDescription ({ outside.getChildFile ("Keep.T596Preset").getFullPathName() }))));

    // A drop target outside the root accepts nothing.
    MTreeViewItem stray (outside, {});
    // The dragged preset is a valid one from inside the root, so the refusal has to come from the
    // place of the target row.
    EXPECT_FALSE (stray.isInterestedInDragSource (details (files ({ "Source/One.T596Preset" }))));
    EXPECT_FALSE (stray.isInterestedInFileDrag ({ h.root().getChildFile ("Source/One.T596Preset").getFullPathName() }));
    stray.itemDropped (details (files ({ "Source/One.T596Preset" })), 0);
    stray.filesDropped ({ h.root().getChildFile ("Source/One.T596Preset").getFullPathName() }, 0);
    EXPECT_EQ (outside.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    EXPECT_TRUE (exists ("Source/One.T596Preset"));
    h.pump();
}

TEST_F (DropFixture, TreeHandsDropsOnlyToInterestedRows)
{
    h.tree->updateVisibleItemsNow();
    auto& target = item ("Target");
    // Lays the rows out, so that the position read next is up to date.
    h.tree->updateVisibleItemsNow();
    const auto rowY = target.getItemPosition (true).getCentreY();

    h.tree->itemDragMove ({ files ({ "Source/One.T596Preset" }), nullptr, { 40, rowY } });
    EXPECT_TRUE (h.tree->isDragHighlightShowing());
    // The same spot with a refused description must also clear the highlight left by the accepted
    // one.
    h.tree->itemDragMove ({ files ({ "Default.T596Preset" }), nullptr, { 40, rowY } });
    EXPECT_FALSE (h.tree->isDragHighlightShowing());

    h.tree->itemDropped ({ files ({ "Source/One.T596Preset" }), nullptr, { 40, rowY } });
    EXPECT_FALSE (h.tree->isDragHighlightShowing());
    EXPECT_TRUE (exists ("Target/One.T596Preset"));

    // Below the last row the invisible root is the target, and it takes nothing.
    h.tree->itemDropped ({ files ({ "Source/Three.T596Preset" }), nullptr, { 40, 390 } });
    EXPECT_TRUE (exists ("Source/Three.T596Preset"));
    h.pump();
}
} // namespace
