// The preset tree across rebuilds and over folder links: it opens what the user
// left open and nothing more, lists each real folder once, never follows a link
// back into itself, and its searches open only the folders on their way.

#include "PresetManagerSupport.h"
#include "shared/platform/Platform.h"

#include <map>

namespace
{
using tarvolo::test::ManagerFixture;
using tarvolo::test::pump;

struct TreeRebuild : ManagerFixture
{
    MTreeViewItem* item (const juce::String& relative)
    {
        return manager->findItemForFolder (manager->tree.getRootItem(),
                                           root().getChildFile (relative).getFullPathName());
    }

    // An item's row in the tree as it stands now, without opening anything on the way.
    MTreeViewItem* shownItem (const juce::String& relative) const
    {
        const auto path = root().getChildFile (relative).getFullPathName();
        for (int r = 0; r < manager->tree.getNumRowsInTree(); ++r)
            if (auto* i = manager->tree.getItemOnRow (r); i != nullptr && i->folder.getFullPathName() == path)
                return i;
        return nullptr;
    }

    bool isShownOpen (const juce::String& relative) const
    {
        auto* i = shownItem (relative);
        return i != nullptr && i->isOpen();
    }

    // A real click in the open/close strip left of a folder's row.
    void clickOpenClose (const juce::String& relative)
    {
        auto* i = shownItem (relative);
        ASSERT_NE (i, nullptr) << relative;
        manager->tree.updateVisibleItemsNow();
        manager->tree.scrollToKeepItemVisible (i);
        manager->tree.updateVisibleItemsNow();
        auto& content = *manager->tree.getViewport()->getViewedComponent();
        const float x = (float) i->getIndentX() - (float) manager->tree.getIndentSize() * 0.5f;
        mouse.pause();
        mouse.click (content, { x, (float) (i->getY() + i->itemHeight / 2) });
        pump (10);
    }

    // Opens every row of the tree, then names each row's folder with links resolved.
    std::map<juce::String, int> everyFolderOpened()
    {
        for (int r = 0; r < manager->tree.getNumRowsInTree() && r < 10000; ++r)
            if (auto* i = manager->tree.getItemOnRow (r); i != nullptr && i->mightContainSubItems())
                i->setOpen (true);

        std::map<juce::String, int> seen;
        for (int r = 0; r < manager->tree.getNumRowsInTree(); ++r)
            if (auto* i = manager->tree.getItemOnRow (r); i != nullptr && i != manager->favouritesItem)
                ++seen[platform::resolveLinks (i->folder).getRelativePathFrom (platform::resolveLinks (root()))];
        return seen;
    }
};

TEST_F (TreeRebuild, FirstBuildOpensTheRootAndTheCurrentPresetsFolderOnly)
{
    makePreset ("Drums/Kits/Kick.T596Preset");
    makePreset ("Drums/Rooms/Hall.T596Preset");
    makePreset ("Keys/Piano.T596Preset");
    processor->setSettingValue ("Drums/Kits/Kick", cv_t596_presetname, settingsType);
    makeManager();

    EXPECT_TRUE (manager->presetsRootItem->isOpen());
    EXPECT_TRUE (isShownOpen ("Drums"));
    EXPECT_TRUE (isShownOpen ("Drums/Kits"));
    EXPECT_FALSE (isShownOpen ("Drums/Rooms"));
    EXPECT_FALSE (isShownOpen ("Keys"));
    EXPECT_EQ (manager->tree.getNumRowsInTree(), 6) << "Favorites, Presets, Drums, Kits, Rooms, Keys";
}

TEST_F (TreeRebuild, NextKeepsAClosedFolderClosedAndNewFoldersStartClosed)
{
    makePreset ("A/a1.T596Preset");
    makePreset ("A/a2.T596Preset");
    makePreset ("B/Sub/b.T596Preset");
    makePreset ("C/Sub/c.T596Preset");
    processor->setSettingValue ("A/a1", cv_t596_presetname, settingsType);
    makeManager();
    openBrowser();
    ASSERT_TRUE (isShownOpen ("A"));
    ASSERT_FALSE (isShownOpen ("B"));

    // The user opens B and C, then closes B again.
    clickOpenClose ("B");
    clickOpenClose ("C");
    ASSERT_TRUE (isShownOpen ("B"));
    clickOpenClose ("B");
    ASSERT_FALSE (isShownOpen ("B"));
    ASSERT_TRUE (isShownOpen ("C"));

    // A folder made on disk meanwhile is new to the tree.
    root().getChildFile ("D/Inner").createDirectory();

    click (manager->nextButton); // rebuilds the tree
    ASSERT_EQ (setting (cv_t596_presetname), "A/a2");
    EXPECT_FALSE (isShownOpen ("B")) << "closed by the user";
    EXPECT_TRUE (isShownOpen ("C")) << "opened by the user";
    EXPECT_TRUE (isShownOpen ("A")) << "the current preset's folder";
    ASSERT_NE (shownItem ("D"), nullptr);
    EXPECT_FALSE (isShownOpen ("D")) << "new to the tree";
    EXPECT_EQ (shownItem ("B/Sub"), nullptr);
}

TEST_F (TreeRebuild, SearchesOpenOnlyTheFoldersOnTheirWay)
{
    for (auto name : { "A/A1/A11", "A/A2", "B/B1", "C" })
        root().getChildFile (name).createDirectory();
    makeManager();

    EXPECT_NE (item ("A/A1/A11"), nullptr);
    EXPECT_TRUE (isShownOpen ("A"));
    EXPECT_TRUE (isShownOpen ("A/A1"));
    EXPECT_FALSE (isShownOpen ("A/A2"));
    EXPECT_FALSE (isShownOpen ("B"));

    // A path that is not in the tree opens nothing that does not contain it.
    EXPECT_EQ (item ("B/Missing/Deeper"), nullptr);
    EXPECT_TRUE (isShownOpen ("B"));
    EXPECT_FALSE (isShownOpen ("C"));
    EXPECT_EQ (manager->findItemForFolder (manager->tree.getRootItem(), "/elsewhere/entirely"), nullptr);
    EXPECT_FALSE (isShownOpen ("C"));
}

// Folder links that lead back into the tree: one in a sub-folder to the root,
// two in one folder (to that folder and to the root), one to the root's
// parent. The browser opens at once, each real folder shows once, and the
// searches do not wander through the links either.
TEST_F (TreeRebuild, FolderLinksBackIntoTheTreeAreNotFollowed)
{
    for (auto name : { "A/B", "C", "D", "E/F" })
        root().getChildFile (name).createDirectory();
    makePreset ("A/B/p.T596Preset");
    ASSERT_TRUE (root().createSymbolicLink (root().getChildFile ("A/B/loop"), false));
    ASSERT_TRUE (root().getChildFile ("C").createSymbolicLink (root().getChildFile ("C/self"), false));
    ASSERT_TRUE (root().createSymbolicLink (root().getChildFile ("C/top"), false));
    ASSERT_TRUE (root().getParentDirectory().createSymbolicLink (root().getChildFile ("D/up"), false));
    processor->setSettingValue ("A/B/p", cv_t596_presetname, settingsType);

    const auto start = juce::Time::getMillisecondCounterHiRes();
    makeManager();
    openBrowser();
    const auto seen = everyFolderOpened();
    EXPECT_EQ (item ("A/B/loop/A/B/loop/A"), nullptr);
    click (manager->nextButton);
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

    const std::map<juce::String, int> expected { { ".", 1 }, { "A", 1 }, { "A/B", 1 }, { "C", 1 },
                                                 { "D", 1 }, { "E", 1 }, { "E/F", 1 } };
    EXPECT_EQ (seen, expected);
    EXPECT_LT (elapsed, 5000.0) << "bounded: a handful of folder listings";
}

// Two links elsewhere that reach the same outside folder: both rows show, but a
// rebuild lists that folder once (the second row comes back closed).
TEST_F (TreeRebuild, ARebuildListsEachFolderOnce)
{
    const auto outside = home.folder().getChildFile ("Shared Library");
    outside.getChildFile ("Inner").createDirectory();
    root().getChildFile ("A").createDirectory();
    root().getChildFile ("B").createDirectory();
    ASSERT_TRUE (outside.createSymbolicLink (root().getChildFile ("A/Shared"), false));
    ASSERT_TRUE (outside.createSymbolicLink (root().getChildFile ("B/Shared"), false));
    makeManager();
    openBrowser();

    item ("A/Shared")->setOpen (true);
    item ("B/Shared")->setOpen (true);
    ASSERT_TRUE (isShownOpen ("A/Shared") && isShownOpen ("B/Shared"));
    manager->rebuildTree ({});
    EXPECT_NE (isShownOpen ("A/Shared"), isShownOpen ("B/Shared"));
    EXPECT_TRUE (isShownOpen ("A") && isShownOpen ("B"));
}
} // namespace
