// The preset manager's file operations on screen: rename, delete and new
// folder with their panels and refusals, a stored name that points outside the
// presets root, failed writes, a save and load round trip into a fresh
// instance, favourites, and a snapshot of the open browser.

#include "PresetManagerSupport.h"
#include "presets/DragDescriptions.h"

namespace
{
using tarvolo::test::ManagerFixture;
using tarvolo::test::pump;

// Drives the preset browser by clicks and typed names, then compares what is on disk, what the
// browser shows and what the processor's settings hold. Files a test needs at the start are made
// before makeManager(), then openBrowser() shows them as rows. A click on a row loads its preset,
// so the stored name, the path relative to the root without extension, is the usual witness of
// what is current. Refusals and failures arrive as "title | message" texts in `alerts`, which
// tests clear before provoking the next one.
struct PresetFiles : ManagerFixture
{
    // Selecting is a real click, so it also loads the preset and changes the stored name. A failed
    // ASSERT in here leaves this helper only; the calling test runs on.
    void select (const juce::File& preset)
    {
        const auto row = manager->listModel.rowOfPath (preset.getFullPathName());
        ASSERT_GE (row, 0) << preset.getFullPathName();
        clickRow (row);
        ASSERT_EQ (manager->list.getSelectedRow (0), row);
    }

    // Drops the files, as the browser's list drags them, onto the tree's folder
    // at `folder` (relative to the presets root).
    void dropListFilesOnFolder (const juce::StringArray& paths, const juce::String& folder)
    {
        // The tree item is looked up by full path, starting at the tree's root item. A null result
        // means the tree has no item for that folder, and the helper stops before using it.
        auto* target =
            manager->findItemForFolder (manager->tree.getRootItem(), root().getChildFile (folder).getFullPathName());
        ASSERT_NE (target, nullptr);
        // The same kind of description that a drag from the list carries, with the list as its
        // source. The drop handler is then called directly, without moving a mouse.
        juce::DragAndDropTarget::SourceDetails details (makeFilesDragDescription (paths), &manager->list, {});
        target->itemDropped (details, 0);
        pump (30);
    }

    // The desktop's trash, which the framework uses only when it exists.
    juce::File trash() const { return home.folder().getChildFile (".local/share/Trash/files"); }
};

//==============================================================================
TEST_F (PresetFiles, RenameAPresetMovesItsFileAndTheCurrentNameFollows)
{
    const auto a = makePreset ("A.T596Preset");
    makePreset ("B.T596Preset");
    makeManager();
    openBrowser();
    select (a);
    ASSERT_EQ (setting (cv_t596_presetname), "A");

    click (manager->renameButton);
    ASSERT_TRUE (manager->renamePanel.isVisible());
    EXPECT_EQ (manager->renamePanel.editor.getText(), "A");
    // The typed text is tidied before use: the surrounding blanks and the trailing dot go, so "
    // Alpha. " becomes "Alpha".
    enterName (manager->renamePanel, "  Alpha. ");
    EXPECT_FALSE (manager->renamePanel.isVisible());
    EXPECT_FALSE (a.exists());
    const auto alpha = root().getChildFile ("Alpha.T596Preset");
    EXPECT_TRUE (alpha.existsAsFile());
    // After the move the new name has to arrive everywhere the old one was held: the stored
    // setting, the button's text, the current path and the selected row.
    EXPECT_EQ (setting (cv_t596_presetname), "Alpha");
    EXPECT_EQ (manager->nameButton.getButtonText(), "Alpha");
    EXPECT_EQ (manager->currentPresetPath, alpha.getFullPathName());
    EXPECT_EQ (manager->list.getSelectedRow (0), manager->listModel.rowOfPath (alpha.getFullPathName()));
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");

    // A case-only change renames the file.
    click (manager->renameButton);
    // "Alpha" and "ALPHA" differ in case alone, so the check for an existing name must not take
    // the preset's own file for another one. The next two checks tell the two spellings apart on
    // disk, which needs a file system that respects case.
    enterName (manager->renamePanel, "ALPHA");
    EXPECT_TRUE (root().getChildFile ("ALPHA.T596Preset").existsAsFile());
    EXPECT_FALSE (root().getChildFile ("Alpha.T596Preset").exists());
    EXPECT_EQ (setting (cv_t596_presetname), "ALPHA");
}

TEST_F (PresetFiles, RenameRefusals)
{
    const auto a = makePreset ("A.T596Preset");
    const auto b = makePreset ("B.T596Preset");
    makePreset ("Sub/c.T596Preset");
    makePreset ("Sub/C2.T596Preset");
    makeManager();
    openBrowser();
    // The reference for the whole test: each refusal has to leave the tree of files exactly as it
    // is here.
    const auto before = listing (root());

    // The Default preset: a message whose button closes it.
    select (root().getChildFile ("Default.T596Preset"));
    click (manager->renameButton);
    ASSERT_TRUE (manager->renameWarningPanel.isVisible());
    EXPECT_EQ (manager->renameWarningPanel.message, "Cannot rename the Default Preset!");
    // A message-only panel asks nothing; its confirm button just closes it.
    EXPECT_TRUE (manager->renameWarningPanel.messageOnly);
    EXPECT_FALSE (manager->renamePanel.isVisible());
    click (manager->renameWarningPanel.confirmButton);
    EXPECT_FALSE (manager->renameWarningPanel.isVisible());

    // Onto another preset's name, in any letter case.
    select (a);
    // "b" must be refused like "B" although a case-sensitive file system would hold both files, so
    // the comparison cannot be left to the disk.
    for (auto name : { "B", "b" })
    {
        // The alerts are compared as one joined text, so one left over from the previous round, or
        // a second one in this round, would fail the check.
        alerts.clear();
        click (manager->renameButton);
        enterName (manager->renamePanel, name);
        EXPECT_EQ (alerts.joinIntoString ("\n"), "Rename Preset | A file with that name already exists.") << name;
    }

    // Onto the Default preset's name in the root.
    for (auto name : { "Default", "dEfAuLt" })
    {
        // The root already holds a Default preset, so a plain clash would say that the file
        // exists. The text about the reserved name shows that this rule is tested ahead of the
        // clash, and "dEfAuLt" that it ignores case.
        alerts.clear();
        click (manager->renameButton);
        enterName (manager->renamePanel, name);
        EXPECT_EQ (alerts.joinIntoString ("\n"),
                   "Rename Preset | The name Default is reserved for the Default Preset.");
    }

    // Names that are no name.
    alerts.clear();
    // Blanks alone leave nothing after trimming, and "../../x" would climb two folders up if it
    // were joined to a path. If either were carried out, A would be missing from the listing and
    // the stored name would no longer be "A".
    click (manager->renameButton);
    enterName (manager->renamePanel, "  ");
    click (manager->renameButton);
    enterName (manager->renamePanel, "../../x");
    EXPECT_TRUE (a.existsAsFile());
    EXPECT_TRUE (b.existsAsFile());
    EXPECT_EQ (listing (root()), before);
    EXPECT_EQ (setting (cv_t596_presetname), "A");

    // In a sub-folder a case twin of another file is refused as well.
    clickTreeFolder (root().getChildFile ("Sub"));
    // C2 renamed to "C" meets c.T596Preset, which differs from the wanted name in case alone. The
    // clash is looked for in the preset's own folder, here Sub.
    select (root().getChildFile ("Sub/C2.T596Preset"));
    alerts.clear();
    click (manager->renameButton);
    enterName (manager->renamePanel, "C");
    EXPECT_EQ (alerts.joinIntoString ("\n"), "Rename Preset | A file with that name already exists.");
    EXPECT_EQ (listing (root()), before);
}

// "FAV" names the favourites row's folder: no folder of the root may take it,
// in any letter case; below the root it is an ordinary name.
TEST_F (PresetFiles, NoRootFolderIsRenamedFav)
{
    makePreset ("Drums/Kick.T596Preset");
    makePreset ("Drums/Rooms/Hall.T596Preset");
    makeManager();
    openBrowser();

    for (auto name : { "FAV", "fav", "Fav" })
    {
        SCOPED_TRACE (name);
        alerts.clear();
        // The folder is clicked afresh in each round so that Rename applies to Drums and not to a
        // preset row.
        clickTreeFolder (root().getChildFile ("Drums"));
        click (manager->renameButton);
        enterName (manager->renamePanel, name);
        EXPECT_EQ (alerts, juce::StringArray ({ "Rename Folder | This name cannot be used." }));
        EXPECT_TRUE (root().getChildFile ("Drums/Kick.T596Preset").existsAsFile());
        EXPECT_FALSE (root().getChildFile (name).exists());
    }

    alerts.clear();
    // Rooms lies one level below the root, so here "fav" is accepted and the folder becomes
    // Drums/fav with Hall still inside.
    clickTreeFolder (root().getChildFile ("Drums/Rooms"));
    click (manager->renameButton);
    enterName (manager->renamePanel, "fav");
    EXPECT_TRUE (root().getChildFile ("Drums/fav/Hall.T596Preset").existsAsFile());
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");

    // Its row is an ordinary folder row, which lists its presets.
    clickTreeFolder (root().getChildFile ("Drums/fav"));
    // Mode 0 lists a folder's own presets, mode 1 the favourites. A folder that is merely called
    // "fav" must not switch the list to mode 1.
    EXPECT_EQ (manager->listModel.mode, 0);
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Hall" }));
}

TEST_F (PresetFiles, RenameAFolderKeepsItsPresetsReachable)
{
    makePreset ("Keys/Piano.T596Preset");
    root().getChildFile ("Pads").createDirectory();
    // Stored before the manager exists, so the manager starts with Keys/Piano as its current
    // preset. The rename below then has a current name to carry along.
    processor->setSettingValue ("Keys/Piano", cv_t596_presetname, settingsType);
    makeManager();
    openBrowser();
    clickTreeFolder (root().getChildFile ("Keys"));
    // No row is selected after the click on the folder, so Rename acts on the folder itself; the
    // panel below offers "Keys", not "Piano".
    ASSERT_EQ (manager->list.getSelectedRow (0), -1);

    click (manager->renameButton);
    ASSERT_TRUE (manager->renamePanel.isVisible());
    EXPECT_EQ (manager->renamePanel.editor.getText(), "Keys");

    alerts.clear();
    // "pads" differs from the existing Pads in case alone and is refused, as with presets.
    enterName (manager->renamePanel, "pads");
    EXPECT_EQ (alerts.joinIntoString ("\n"), "Rename Folder | A folder with that name already exists.");
    EXPECT_TRUE (root().getChildFile ("Keys/Piano.T596Preset").existsAsFile());

    alerts.clear();
    click (manager->renameButton);
    enterName (manager->renamePanel, "Pianos");
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
    EXPECT_TRUE (root().getChildFile ("Pianos/Piano.T596Preset").existsAsFile());
    EXPECT_FALSE (root().getChildFile ("Keys").exists());
    // A renamed folder changes the path of everything inside it. The list's folder, the stored
    // name (Keys/Piano becomes Pianos/Piano) and the tree's selected item all have to follow, or
    // they would point at a folder that is gone.
    EXPECT_EQ (manager->listModel.currentFolder, root().getChildFile ("Pianos"));
    EXPECT_EQ (setting (cv_t596_presetname), "Pianos/Piano");
    auto* selected = manager->tree.getSelectedItem (0);
    ASSERT_NE (selected, nullptr);
    EXPECT_EQ (selected->folder, root().getChildFile ("Pianos"));

    // The root itself is never renamed.
    clickTreeFolder (root());
    click (manager->renameButton);
    EXPECT_FALSE (manager->renamePanel.isVisible());
}

//==============================================================================
TEST_F (PresetFiles, DeleteAPresetToTheTrashButNeverTheDefault)
{
    const auto a = makePreset ("A.T596Preset");
    const auto b = makePreset ("B.T596Preset");
    // With this folder in place a delete moves the file here. It is removed again further down to
    // reach the other branch.
    ASSERT_TRUE (trash().createDirectory());
    makeManager();
    openBrowser();

    select (a);
    click (manager->deleteButton);
    ASSERT_TRUE (manager->deleteWarningPanel.isVisible());
    EXPECT_EQ (manager->deleteWarningPanel.message, "Delete preset 'A'?");
    EXPECT_FALSE (manager->deleteWarningPanel.messageOnly);
    // Cancel has to leave the file alone; nothing may be deleted before the confirm click.
    click (manager->deleteWarningPanel.cancelButton);
    EXPECT_TRUE (a.existsAsFile());

    click (manager->deleteButton);
    click (manager->deleteWarningPanel.confirmButton);
    EXPECT_FALSE (manager->deleteWarningPanel.isVisible());
    EXPECT_FALSE (a.exists());
    EXPECT_TRUE (trash().getChildFile ("A.T596Preset").existsAsFile()) << "deleted presets go to the trash";
    EXPECT_EQ (rowNames(), juce::StringArray ("Default", "B"));
    EXPECT_EQ (manager->list.getSelectedRow (0), -1);
    // The stored name outlives its file: the processor still holds the sound of A, and removing
    // the file does not change that.
    EXPECT_EQ (setting (cv_t596_presetname), "A") << "deleting does not change the current preset";

    const auto defaultFile = root().getChildFile ("Default.T596Preset");
    // The contents are kept as well, because a Default that was deleted and written anew with
    // other contents would still pass a check for existence.
    const auto defaultBytes = defaultFile.loadFileAsString();
    select (defaultFile);
    click (manager->deleteButton);
    ASSERT_TRUE (manager->deleteWarningPanel.isVisible());
    EXPECT_EQ (manager->deleteWarningPanel.message, "Cannot delete the Default Preset!");
    EXPECT_TRUE (manager->deleteWarningPanel.messageOnly);
    click (manager->deleteWarningPanel.confirmButton);
    EXPECT_FALSE (manager->deleteWarningPanel.isVisible());
    EXPECT_TRUE (defaultFile.existsAsFile());
    EXPECT_EQ (defaultFile.loadFileAsString(), defaultBytes);

    // Without a trash the file is deleted instead.
    ASSERT_TRUE (trash().getParentDirectory().deleteRecursively());
    select (b);
    click (manager->deleteButton);
    click (manager->deleteWarningPanel.confirmButton);
    EXPECT_FALSE (b.exists());
    EXPECT_EQ (rowNames(), juce::StringArray ("Default"));
}

TEST_F (PresetFiles, DeleteAFolderWithEverythingInItButNeverTheRoot)
{
    makePreset ("Drums/Kick.T596Preset");
    // Only the root's own Default preset is protected. This namesake in a sub-folder goes with its
    // folder, while the check at the end finds the root's still there.
    makePreset ("Drums/Default.T596Preset");
    makePreset ("Drums/Rooms/Big.T596Preset");
    ASSERT_TRUE (trash().createDirectory());
    makeManager();
    openBrowser();
    // A click on the folder leaves the delete to the folder, sub-folders included; the question
    // below names Drums and not one of its presets.
    clickTreeFolder (root().getChildFile ("Drums"));

    click (manager->deleteButton);
    ASSERT_TRUE (manager->deleteWarningPanel.isVisible());
    EXPECT_EQ (manager->deleteWarningPanel.message, "Delete folder 'Drums'?");
    click (manager->deleteWarningPanel.confirmButton);
    EXPECT_FALSE (root().getChildFile ("Drums").exists());
    EXPECT_TRUE (trash().getChildFile ("Drums/Rooms/Big.T596Preset").existsAsFile());
    // The folder that the list was showing is gone, so the list has to move to one that exists,
    // here the root.
    EXPECT_EQ (manager->listModel.currentFolder, root());
    EXPECT_TRUE (root().getChildFile ("Default.T596Preset").existsAsFile());

    // With the root selected and no row, Delete offers nothing.
    clickTreeFolder (root());
    // A selected row would make Delete ask about that preset. Without one the root folder itself
    // would be the target, and for the root no question may appear.
    manager->list.deselectAllRows();
    click (manager->deleteButton);
    EXPECT_FALSE (manager->deleteWarningPanel.isVisible());
    EXPECT_TRUE (root().isDirectory());
}

//==============================================================================
TEST_F (PresetFiles, NewFolderIsNumberedAndOpensTheRenamePanel)
{
    root().getChildFile ("New Folder").createDirectory();
    // Written in lower case on purpose: it still takes the number 2. "New Folder" and "New Folder
    // (2)" both count as used, so the first free name is "New Folder (3)".
    root().getChildFile ("new folder (2)").createDirectory();
    makeManager();
    openBrowser();

    click (manager->newFolderButton);
    const auto made = root().getChildFile ("New Folder (3)");
    EXPECT_TRUE (made.isDirectory());
    // The new folder becomes the current one in both list and tree before the panel opens, so the
    // name typed there applies to it.
    EXPECT_EQ (manager->listModel.currentFolder, made);
    ASSERT_TRUE (manager->renamePanel.isVisible());
    EXPECT_EQ (manager->renamePanel.editor.getText(), "New Folder (3)");
    auto* selected = manager->tree.getSelectedItem (0);
    ASSERT_NE (selected, nullptr);
    EXPECT_EQ (selected->folder, made);

    enterName (manager->renamePanel, "Leads");
    EXPECT_TRUE (root().getChildFile ("Leads").isDirectory());
    EXPECT_FALSE (made.exists());

    // A folder inside the new one.
    click (manager->newFolderButton);
    // Leads is the current folder after its rename, so the new one is made inside it. Nothing
    // there uses the name yet, so it gets no number.
    EXPECT_TRUE (root().getChildFile ("Leads/New Folder").isDirectory());
    click (manager->renamePanel.cancelButton);
    EXPECT_FALSE (manager->renamePanel.isVisible());

    // In the favourites New Folder is disabled.
    clickFavouritesItem();
    // The favourites gather presets from several folders, so there is no one folder to make a new
    // one in. Delete is off as well, until a favourite is selected.
    EXPECT_FALSE (manager->newFolderButton.isEnabled());
    EXPECT_FALSE (manager->deleteButton.isEnabled());
}

TEST_F (PresetFiles, NewFolderThatCannotBeMadeOpensNoPanel)
{
    // A folder so deep that no entry fits below it: the system's path limit.
    auto deep = root();
    // Each turn adds 201 bytes, a separator and 200 letters, so the loop ends with a path of 3840
    // to 4040 bytes.
    while (deep.getFullPathName().getNumBytesAsUTF8() < 3840)
        deep = deep.getChildFile (juce::String::repeatedString ("d", 200));
    // The last name fills the path up to 4090 bytes, counting its separator. From 3840 bytes room
    // is 249, from 4040 it is 49, so the bounds below hold and the name stays under the usual
    // limit of 255 bytes. "/New Folder" would add 11 bytes and reach 4101, past the 4095 that
    // Linux allows.
    const int room = 4090 - (int) deep.getFullPathName().getNumBytesAsUTF8() - 1;
    ASSERT_GT (room, 0);
    ASSERT_LT (room, 250);
    deep = deep.getChildFile (juce::String::repeatedString ("e", room));
    ASSERT_TRUE (deep.createDirectory().wasOk());
    ASSERT_TRUE (deep.isDirectory());

    makeManager();
    openBrowser();
    juce::File folder = deep;
    // Called directly, in place of a click on a tree item for this very deep folder.
    manager->onFolderSelected (folder);
    ASSERT_EQ (manager->listModel.currentFolder, deep);

    click (manager->newFolderButton);
    EXPECT_FALSE (manager->renamePanel.isVisible());
    // An iterator equal to a default-made one is already at its end, so the folder has no entries
    // at all.
    EXPECT_EQ (juce::RangedDirectoryIterator (deep, false, "*", juce::File::findFilesAndDirectories) ==
                   juce::RangedDirectoryIterator(),
               true);
}

//==============================================================================
TEST_F (PresetFiles, AStoredNameOutsideTheRootIsNoCurrentPreset)
{
    // Something outside the presets root that a hostile name points at.
    const auto outside = home.folder().getChildFile ("Outside");
    ASSERT_TRUE (outside.getChildFile ("Sub").createDirectory());
    ASSERT_TRUE (outside.getChildFile ("Victim.T596Preset").replaceWithText ("keep me"));
    ASSERT_TRUE (outside.getChildFile ("Sub/Other.T596Preset").replaceWithText ("keep me too"));
    // This file lies right next to the presets root, one step up, where "../Victim" leads.
    const auto besideRoot = root().getSiblingFile ("Victim.T596Preset");
    ASSERT_TRUE (besideRoot.replaceWithText ("beside"));
    makePreset ("A.T596Preset");
    const auto outsideBefore = listing (outside);
    const auto rootBefore = listing (root());

    // The same aim in several spellings: steps upwards with slashes and with backslashes, a full
    // path and the home shorthand. The last text is no path to a file but is no preset's name
    // either.
    for (auto stored :
         { juce::String ("../Victim"), juce::String ("../../../../Outside/Victim"),
           juce::String ("..\\..\\..\\..\\Outside\\Victim"), outside.getChildFile ("Victim").getFullPathName(),
           juce::String ("~/Outside/Victim"), juce::String ("Invalid Tree!!") })
    {
        SCOPED_TRACE (stored);
        // The old manager goes first, so that the new one meets the bad name while it is being
        // built.
        manager.reset();
        processor->setSettingValue (stored, cv_t596_presetname, settingsType);
        makeManager();
        EXPECT_NE (manager->nameButton.getButtonText(), "Victim");
        EXPECT_NE (manager->nameButton.getButtonText(), "Invalid Tree!!");
        // An empty path means that there is no current preset. The name must not be turned into a
        // path that later steps could act on.
        EXPECT_TRUE (manager->currentPresetPath.isEmpty());

        openBrowser();
        EXPECT_EQ (manager->listModel.currentFolder, root());
        click (manager->nameButton);

        // Next starts in the root.
        click (manager->nextButton);
        // Without a current preset there is no position to step from, so Next begins at the root's
        // first row, which is Default.
        EXPECT_EQ (manager->listModel.currentFolder, root());
        EXPECT_EQ (manager->nameButton.getButtonText(), "Default");

        // Delete and confirm, with the state naming the outside file again.
        processor->setSettingValue (stored, cv_t596_presetname, settingsType);
        manager->syncToCurrentPreset();
        EXPECT_NE (manager->nameButton.getButtonText(), "Victim");
        openBrowser();
        click (manager->deleteButton);
        // Whether a question appears depends on what is selected, so both outcomes are accepted.
        // If one appears it is confirmed, because the checks below must hold even after a yes.
        if (manager->deleteWarningPanel.isVisible())
            click (manager->deleteWarningPanel.confirmButton);
        click (manager->saveButton);
        if (manager->saveWarningPanel.isVisible())
            click (manager->saveWarningPanel.confirmButton);
        EXPECT_EQ (listing (outside), outsideBefore);
        EXPECT_EQ (outside.getChildFile ("Victim.T596Preset").loadFileAsString(), "keep me");
        EXPECT_EQ (besideRoot.loadFileAsString(), "beside");
        EXPECT_TRUE (root().getChildFile ("Default.T596Preset").existsAsFile());
        EXPECT_TRUE (root().getChildFile ("A.T596Preset").existsAsFile());
    }
    EXPECT_EQ (listing (outside), outsideBefore);
    // For the root the number of entries is compared; its two presets were checked by name in each
    // round.
    EXPECT_EQ (listing (root()).size(), rootBefore.size());
}

//==============================================================================
TEST_F (PresetFiles, ASavedPresetLoadsIntoAFreshInstanceExactly)
{
    makeManager();

    // Every parameter away from its default, and settings of several kinds.
    auto& params = processor->getParameters();
    for (int i = 0; i < params.size(); ++i)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (p, nullptr);
        // Bypass keeps its value here, but the comparison at the end still includes it.
        if (p->getParameterID() == cv_t596_bypass_btn)
            continue;
        // Spreads the targets over the range from 0 to 1: 0.137, 0.428 and 0.719 for the first
        // three, then 1.010 wraps round to 0.010. Neighbouring parameters so get different values,
        // and a mix-up between them would show.
        const float target = std::fmod (0.137f + 0.291f * (float) i, 1.0f);
        // The trip to the real value and back snaps the target to a step the parameter can hold.
        // Without it a stepped parameter could be given a value in between, and the exact
        // comparison below would be unreliable.
        p->setValueNotifyingHost (p->convertTo0to1 (p->convertFrom0to1 (target)));
    }
    processor->setSettingValue (1234.0, cv_t596_width, settingsType);
    processor->setSettingValue (2, "cv_t596_pagestate", settingsType);
    // Quotes, ampersands and angle brackets have a meaning in XML, so they would come back changed
    // if they were written or read without care.
    processor->setSettingValue ("text with \"quotes\" & <brackets>", "cv_t596_note", settingsType);

    openBrowser();
    click (manager->saveAsButton);
    enterName (manager->saveAsPanel, "Round Trip");
    const auto file = root().getChildFile ("Round Trip.T596Preset");
    ASSERT_TRUE (file.existsAsFile());

    // A second processor with a manager and window of its own. It shares nothing with the first
    // through this test but the file on disk, so matching values must have come from that file.
    auto fresh = std::make_unique<PluginProcessor>();
    tarvolo::test::TestWindow otherWindow (931, 489);
    MPresetManager other (fresh.get());
    otherWindow.show (other, { 0, 0, 931, 489 });
    pump (20);
    mouse.pause();
    mouse.click (other.nameButton, tarvolo::test::centreOf (other.nameButton));
    pump (10);
    const auto row = other.listModel.rowOfPath (file.getFullPathName());
    ASSERT_GE (row, 0);
    const auto r = other.list.getRowPosition (row, true);
    mouse.pause();
    mouse.click (other.list, r.toFloat().getCentre());
    pump (10);
    ASSERT_EQ (other.nameButton.getButtonText(), "Round Trip");

    auto& freshParams = fresh->getParameters();
    // Checked before the loop, which uses one index for both lists.
    ASSERT_EQ (freshParams.size(), params.size());
    for (int i = 0; i < params.size(); ++i)
    {
        auto* a = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        auto* b = dynamic_cast<juce::RangedAudioParameter*> (freshParams[i]);
        EXPECT_EQ (a->getParameterID(), b->getParameterID());
        EXPECT_EQ (a->getValue(), b->getValue()) << a->getParameterID().toRawUTF8();
    }

    // Every settings entry, with its value, in both states.
    auto settingsOf = [] (PluginProcessor& p)
    {
        juce::StringArray entries;
        // Collects the settings as "id=value" and sorts them, because the order of the children
        // may differ between the two states. Values are compared as text, so a number that returns
        // as a string of the same digits counts as equal.
        for (const auto& child : p.getValueTreeState().copyState())
            if (child.hasType (settingsType))
                entries.add (child["id"].toString() + "=" + child["value"].toString());
        entries.sort (false);
        return entries;
    };
    EXPECT_EQ (settingsOf (*fresh).joinIntoString ("\n"), settingsOf (*processor).joinIntoString ("\n"));
    EXPECT_EQ (fresh->getSettingValue ("cv_t596_note", settingsType).toString(), "text with \"quotes\" & <brackets>");

    // Detaches the manager while it and the window are both alive. After that the locals go in
    // reverse order: the manager before the window, and before the processor it points to.
    otherWindow.removeAllChildren();
}

//==============================================================================
TEST_F (PresetFiles, AFailedWriteBringsTheMarkBackAndSaysSo)
{
    makeManager();
    openBrowser();
    // The mark is kept up to date by a timer, so the test waits before and after the parameter
    // change; the mark is then on before the failing save begins.
    pump (1150);
    touchParameter ("cv_t596_eqgain1k_sldr", 0.9f);
    pump (1150);
    ASSERT_TRUE (mark());
    const auto before = listing (root());

    // A name that leaves the file system no room for the temporary file beside
    // the new preset (each character takes three bytes): the write fails.
    juce::String longName;
    // 80 characters of three bytes make 240, and the extension adds 11: 251 bytes, just within the
    // usual limit of 255 for one name. The preset's own name fits, but a longer name for the
    // temporary file does not.
    for (int i = 0; i < 80; ++i)
        longName << juce::String::charToString ((juce::juce_wchar) 0x6f22);
    click (manager->saveAsButton);
    manager->saveAsPanel.editor.setText (longName, false);
    click (manager->saveAsPanel.confirmButton);
    EXPECT_EQ (alerts.joinIntoString ("\n"), "Save Preset | Couldn't write the preset file.");
    // A failed save must leave everything as it was: mark on, old name stored, no stray file. The
    // panel stays open, and the next attempt types straight into it.
    EXPECT_TRUE (mark());
    EXPECT_EQ (setting (cv_t596_reddotstate), "1");
    EXPECT_TRUE (manager->saveAsPanel.isVisible());
    EXPECT_EQ (setting (cv_t596_presetname), "Default");
    EXPECT_EQ (listing (root()), before);

    // A name the file system cannot hold at all is refused before any write.
    juce::String tooLong;
    // 120 characters of three bytes make 360, over the limit even without the extension, so the
    // name itself is refused with a different message.
    for (int i = 0; i < 120; ++i)
        tooLong << juce::String::charToString ((juce::juce_wchar) 0x20ac);
    alerts.clear();
    manager->saveAsPanel.editor.setText (tooLong, false);
    click (manager->saveAsPanel.confirmButton);
    EXPECT_EQ (alerts.joinIntoString ("\n"), "Save Preset | This name cannot be used.");
    EXPECT_TRUE (mark());
    EXPECT_EQ (listing (root()), before);
    click (manager->saveAsPanel.cancelButton);

    // Overwriting a preset of that long name fails the same way and keeps the old file.
    const auto target = root().getChildFile (longName + ".T596Preset");
    // Made directly on disk, which works because the 251 bytes of the name fit. Only the save has
    // to make the longer temporary name beside it.
    ASSERT_TRUE (target.create().wasOk());
    ASSERT_TRUE (target.appendText ("old"));
    click (manager->nameButton);
    openBrowser();
    alerts.clear();
    const auto row = manager->listModel.rowOfPath (target.getFullPathName());
    ASSERT_GE (row, 0);
    manager->list.selectRow (row);
    // The shortcut is sent as a key press, so the list takes the keyboard focus first.
    manager->list.grabKeyboardFocus();
    ctrlS();
    EXPECT_EQ (alerts.joinIntoString ("\n"), "Error whilst saving | Couldn't overwrite the selected preset!");
    EXPECT_TRUE (mark());
    // The old text survives because the new contents go to the temporary file first, and the
    // preset is not touched until that has worked.
    EXPECT_EQ (target.loadFileAsString(), "old");
}

//==============================================================================
TEST_F (PresetFiles, FavouritesStarModeDeleteAndFollowOnRename)
{
    const auto a = makePreset ("A.T596Preset");
    const auto b = makePreset ("Sub/B.T596Preset");
    makeManager();
    openBrowser();

    clickStar (manager->listModel.rowOfPath (a.getFullPathName()));
    EXPECT_TRUE (manager->listModel.isFavourite (a.getFullPathName()));
    EXPECT_EQ (manager->list.getSelectedRow (0), 0) << "the star leaves the selection (the Default row)";
    EXPECT_EQ (setting (cv_t596_presetname), "Default") << "the star loads nothing";

    clickTreeFolder (root().getChildFile ("Sub"));
    // Sub holds a single preset, so row 0 is B.
    clickStar (0);
    ASSERT_TRUE (manager->listModel.isFavourite (b.getFullPathName()));

    // Persisted across instances.
    manager.reset();
    makeManager();
    EXPECT_TRUE (manager->listModel.isFavourite (a.getFullPathName()));
    EXPECT_TRUE (manager->listModel.isFavourite (b.getFullPathName()));

    openBrowser();
    clickFavouritesItem();
    EXPECT_EQ (manager->listModel.mode, 1);
    EXPECT_EQ (rowNames(), juce::StringArray ("A", "B"));
    EXPECT_FALSE (manager->deleteButton.isEnabled());

    // A click on a favourite loads it and enables Delete.
    clickRow (1);
    EXPECT_EQ (setting (cv_t596_presetname), "Sub/B");
    EXPECT_TRUE (manager->deleteButton.isEnabled());

    // Rename: the favourite and the current preset follow.
    click (manager->renameButton);
    enterName (manager->renamePanel, "Bee");
    const auto bee = root().getChildFile ("Sub/Bee.T596Preset");
    EXPECT_TRUE (bee.existsAsFile());
    EXPECT_TRUE (manager->listModel.isFavourite (bee.getFullPathName()));
    EXPECT_FALSE (manager->listModel.isFavourite (b.getFullPathName()));
    EXPECT_EQ (setting (cv_t596_presetname), "Sub/Bee");
    // The rename must not throw the list back to the folder view: it stays in mode 1 and shows the
    // new name in the old one's place.
    EXPECT_EQ (manager->listModel.mode, 1);
    EXPECT_EQ (rowNames(), juce::StringArray ("A", "Bee"));

    // Delete a favourite: its file goes, the list stays on the favourites.
    clickRow (0);
    click (manager->deleteButton);
    EXPECT_EQ (manager->deleteWarningPanel.message, "Delete preset 'A'?");
    click (manager->deleteWarningPanel.confirmButton);
    EXPECT_FALSE (a.exists());
    EXPECT_EQ (manager->listModel.mode, 1);
    EXPECT_EQ (rowNames(), juce::StringArray ("Bee"));
    // The selected favourite is gone and no other row takes its place, so Delete is off again.
    EXPECT_FALSE (manager->deleteButton.isEnabled());
}

TEST_F (PresetFiles, APresetMovedByADropKeepsItsFavouriteAndCurrentName)
{
    const auto a = makePreset ("A.T596Preset");
    root().getChildFile ("Target").createDirectory();
    makeManager();
    openBrowser();
    // The click makes A current and the star makes it a favourite. Both refer to the file by its
    // path, so both would be lost if the move did not update them.
    clickRow (manager->listModel.rowOfPath (a.getFullPathName()));
    clickStar (manager->listModel.rowOfPath (a.getFullPathName()));
    ASSERT_EQ (setting (cv_t596_presetname), "A");

    dropListFilesOnFolder ({ a.getFullPathName() }, "Target");

    const auto moved = root().getChildFile ("Target/A.T596Preset");
    ASSERT_TRUE (moved.existsAsFile());
    EXPECT_TRUE (manager->listModel.isFavourite (moved.getFullPathName()));
    EXPECT_FALSE (manager->listModel.isFavourite (a.getFullPathName()));
    EXPECT_EQ (setting (cv_t596_presetname), "Target/A");
    EXPECT_EQ (manager->currentPresetPath, moved.getFullPathName());
}

// Moving the current preset, by a drop or a rename, changes where its file is,
// not what the state holds: the modified mark stays as it was in every open
// editor, while the name follows the file.
TEST_F (PresetFiles, MovingTheCurrentPresetKeepsItsModifiedMarkInEveryEditor)
{
    const auto a = makePreset ("A.T596Preset");
    root().getChildFile ("Target").createDirectory();
    makeManager();
    auto otherProcessor = std::make_unique<PluginProcessor>();
    // This manager is never shown in a window; it stands for a second open editor with a state of
    // its own. It has no row to click, so it loads A by a direct call.
    auto other = std::make_unique<MPresetManager> (otherProcessor.get());

    openBrowser();
    clickRow (manager->listModel.rowOfPath (a.getFullPathName()));
    other->loadPreset (a);
    ASSERT_EQ (setting (cv_t596_presetname), "A");

    // Both editors' states now differ from the file (as the mark timer would say).
    auto markModified = [] (PluginProcessor& p)
    {
        // The mark is held twice, as a setting in the state and as a flag on the processor, so
        // both are set to agree.
        p.setSettingValue (1, cv_t596_reddotstate, settingsType);
        p.presetModifiedMark = true;
    };
    markModified (*processor);
    markModified (*otherProcessor);

    dropListFilesOnFolder ({ a.getFullPathName() }, "Target");

    ASSERT_TRUE (root().getChildFile ("Target/A.T596Preset").existsAsFile());
    EXPECT_EQ (setting (cv_t596_presetname), "Target/A");
    // The drop happened in the first editor only. The second has to learn of it and change its own
    // stored name, or it would go on naming a file that has moved.
    EXPECT_EQ (otherProcessor->getSettingValue (cv_t596_presetname, settingsType).toString(), "Target/A");
    EXPECT_TRUE (mark()) << "a drop is no save";
    EXPECT_TRUE (otherProcessor->presetModifiedMark.load()) << "nor in the other editor";

    // A rename is no save either, and the other editor follows it too.
    clickTreeFolder (root().getChildFile ("Target"));
    clickRow (manager->listModel.rowOfPath (root().getChildFile ("Target/A.T596Preset").getFullPathName()));
    // A load does clear the mark, unlike a move, so it is set again for the first editor before
    // the rename. The second editor keeps the one it got at the start.
    ASSERT_FALSE (mark()) << "the click loaded the preset";
    markModified (*processor);
    click (manager->renameButton);
    enterName (manager->renamePanel, "B");
    ASSERT_TRUE (root().getChildFile ("Target/B.T596Preset").existsAsFile());
    EXPECT_EQ (setting (cv_t596_presetname), "Target/B");
    EXPECT_EQ (manager->nameButton.getButtonText(), "B");
    EXPECT_TRUE (mark());
    EXPECT_EQ (otherProcessor->getSettingValue (cv_t596_presetname, settingsType).toString(), "Target/B");
    EXPECT_TRUE (otherProcessor->presetModifiedMark.load());

    // The manager holds a plain pointer to its processor, so it has to go first.
    other.reset();
    otherProcessor.reset();
}

// Files dropped from the desktop onto the folder that the list already shows:
// the list shows them at once.
TEST_F (PresetFiles, AnImportOntoTheSelectedFolderRefreshesTheList)
{
    makePreset ("Target/Old.T596Preset");
    const auto outside = home.folder().getChildFile ("Downloads/New.T596Preset");
    outside.getParentDirectory().createDirectory();
    // A copy of a preset made by the fixture, so New has the contents of a real one. It lies in a
    // folder outside the root, as a download would.
    ASSERT_TRUE (makePreset ("Old.T596Preset").copyFileTo (outside));
    makeManager();
    openBrowser();
    clickTreeFolder (root().getChildFile ("Target"));
    ASSERT_EQ (rowNames(), juce::StringArray ({ "Old" }));

    auto* target =
        manager->findItemForFolder (manager->tree.getRootItem(), root().getChildFile ("Target").getFullPathName());
    ASSERT_NE (target, nullptr);
    // The folder is already selected, so choosing it once more would be no change of selection.
    // The list has to be refreshed by the import itself.
    ASSERT_TRUE (target->isSelected());
    // The framework asks this question before it hands over dropped files, so the test asks it too
    // and then calls the drop directly.
    ASSERT_TRUE (target->isInterestedInFileDrag ({ outside.getFullPathName() }));
    target->filesDropped ({ outside.getFullPathName() }, 0);
    pump (30);

    EXPECT_TRUE (root().getChildFile ("Target/New.T596Preset").existsAsFile());
    EXPECT_EQ (rowNames(), juce::StringArray ({ "New", "Old" }));
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
}

//==============================================================================
TEST_F (PresetFiles, SnapshotOfTheOpenBrowser)
{
    for (auto name :
         { "Bass/Sub Bass.T596Preset", "Bass/Wide Bass.T596Preset", "Drums/Kick Punch.T596Preset",
           "Drums/Snare Crack.T596Preset", "Drums/Rooms/Big Hall.T596Preset", "Vocals/Lead Air.T596Preset",
           "Mix Bus Glue.T596Preset", "Master Sheen.T596Preset", "Warm Tape.T596Preset", "Bright Edge.T596Preset" })
        makePreset (name);
    makeManager();
    openBrowser();
    clickStar (manager->listModel.rowOfPath (root().getChildFile ("Warm Tape.T596Preset").getFullPathName()));
    clickStar (manager->listModel.rowOfPath (root().getChildFile ("Master Sheen.T596Preset").getFullPathName()));
    clickRow (manager->listModel.rowOfPath (root().getChildFile ("Mix Bus Glue.T596Preset").getFullPathName()));
    // Waits for the loaded preset to settle before the parameter moves, then again so that the
    // mark is on when the image is taken.
    pump (1150);
    touchParameter ("cv_t596_eqgain1k_sldr", 0.9f);
    pump (1150);
    manager->findItemForFolder (manager->tree.getRootItem(), root().getChildFile ("Drums/Rooms").getFullPathName());
    manager->resized();
    manager->tree.updateVisibleItemsNow();
    pump (100);

    auto image = tarvolo::test::snapshot (*window);
    const auto out = tarvolo::test::artefactFolder().getChildFile ("preset-browser.png");
    // An output stream opened on an existing file writes after its old contents, so an image from
    // an earlier run is removed first.
    out.deleteFile();
    juce::FileOutputStream stream (out);
    ASSERT_TRUE (stream.openedOk());
    juce::PNGImageFormat png;
    ASSERT_TRUE (png.writeImageToStream (image, stream));

    // The list shows the root's presets, Default first; the red mark is on.
    EXPECT_EQ (rowNames()[0], "Default");
    EXPECT_TRUE (mark());

    // The same browser asking for a name.
    click (manager->saveAsButton);
    pump (50);
    auto withPanel = tarvolo::test::snapshot (*window);
    const auto panelOut = tarvolo::test::artefactFolder().getChildFile ("preset-browser-save-as.png");
    panelOut.deleteFile();
    juce::FileOutputStream panelStream (panelOut);
    ASSERT_TRUE (panelStream.openedOk());
    ASSERT_TRUE (png.writeImageToStream (withPanel, panelStream));
    // A click elsewhere in the browser closes the open panel as a cancel.
    click (manager->deleteButton);
    EXPECT_FALSE (manager->saveAsPanel.isVisible());
    EXPECT_FALSE (manager->deleteWarningPanel.isVisible());
    EXPECT_TRUE (manager->isBrowserVisible());
}
} // namespace
