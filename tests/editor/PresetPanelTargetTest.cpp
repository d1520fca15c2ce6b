// An open confirmation or name panel acts on exactly the file or folder it named
// when it opened. A click anywhere else in the browser while it shows closes it
// as a cancel; a selection that changes under it some other way does not
// retarget it. Driven by real clicks and keys.

#include "PresetManagerSupport.h"

namespace
{
using tarvolo::test::ManagerFixture;
using tarvolo::test::pump;

enum class Operation
{
    deletePreset,
    renamePreset,
    deleteFolder,
    renameFolder
};

enum class Interference
{
    treeRow,
    listRow,
    next,
    previous
};

struct PanelTargets : ManagerFixture
{
    static juce::MemoryBlock contentOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block;
    }

    juce::File drums() const { return root().getChildFile ("Drums"); }
    juce::File vocals() const { return root().getChildFile ("Vocals"); }
    juce::File kick() const { return drums().getChildFile ("Kick.T596Preset"); }

    void makeLibrary()
    {
        manager.reset();
        root().deleteRecursively();
        makePreset ("Default.T596Preset");
        for (auto name : { "Drums/Kick", "Drums/Snare", "Drums/Toms", "Vocals/Lead", "Vocals/Pad" })
            makePreset (juce::String (name) + ".T596Preset");
        makeManager();
        openBrowser();
    }

    // Selects what the operation names and opens its panel with a real click.
    juce::Component& openPanel (Operation op)
    {
        clickTreeFolder (drums());
        const bool onPreset = op == Operation::deletePreset || op == Operation::renamePreset;
        if (onPreset)
            clickRow (manager->listModel.rowOfPath (kick().getFullPathName()));
        const bool deleting = op == Operation::deletePreset || op == Operation::deleteFolder;
        click (deleting ? (juce::Component&) manager->deleteButton : (juce::Component&) manager->renameButton);
        return deleting ? (juce::Component&) manager->deleteWarningPanel : (juce::Component&) manager->renamePanel;
    }

    void interfere (Interference what)
    {
        switch (what)
        {
            case Interference::treeRow: clickTreeFolder (vocals()); break;
            case Interference::listRow:
                clickRow (manager->listModel.rowOfPath (drums().getChildFile ("Snare.T596Preset").getFullPathName()));
                break;
            case Interference::next: click (manager->nextButton); break;
            case Interference::previous: click (manager->previousButton); break;
        }
    }

    // The same change made without the mouse (as a move heard from another
    // editor would): another folder listed, another row selected.
    void retargetQuietly()
    {
        manager->listModel.rebuildFromFolder (vocals());
        manager->list.updateContent();
        manager->list.selectRow (0, true, true);
    }

    void confirm (Operation op)
    {
        if (op == Operation::deletePreset || op == Operation::deleteFolder)
            click (manager->deleteWarningPanel.confirmButton);
        else
            enterName (manager->renamePanel, op == Operation::renamePreset ? "Renamed" : "Beats");
        pump (30);
    }

    // Every entry of the library after the operation did what it named.
    juce::StringArray expectedAfter (Operation op, const juce::StringArray& before) const
    {
        juce::StringArray result;
        for (auto entry : before)
        {
            const auto path = entry.upToFirstOccurrenceOf (":", false, false);
            const auto rest = entry.fromFirstOccurrenceOf (":", true, false);
            switch (op)
            {
                case Operation::deletePreset:
                    if (path == "Drums/Kick.T596Preset")
                        continue;
                    break;
                case Operation::renamePreset:
                    if (path == "Drums/Kick.T596Preset")
                        entry = "Drums/Renamed.T596Preset" + rest;
                    break;
                case Operation::deleteFolder:
                    if (path.startsWith ("Drums"))
                        continue;
                    break;
                case Operation::renameFolder:
                    if (path.startsWith ("Drums"))
                        entry = "Beats" + path.fromFirstOccurrenceOf ("Drums", false, false) + rest;
                    break;
            }
            result.add (entry);
        }
        result.sort (false);
        return result;
    }
};

TEST_F (PanelTargets, ClicksElsewhereCancelAndNothingRetargetsAConfirmation)
{
    const Operation operations[] = { Operation::deletePreset, Operation::renamePreset, Operation::deleteFolder,
                                     Operation::renameFolder };
    const char* operationNames[] = { "delete preset", "rename preset", "delete folder", "rename folder" };
    const Interference clicks[] = { Interference::treeRow, Interference::listRow, Interference::next,
                                    Interference::previous };
    const char* clickNames[] = { "tree row", "list row", "Next", "Previous" };

    for (int o = 0; o < 4; ++o)
        for (int c = 0; c < 4; ++c)
        {
            SCOPED_TRACE (juce::String (operationNames[o]) + " / " + clickNames[c]);
            const auto op = operations[o];
            makeLibrary();
            const auto before = listing (root());

            // A click elsewhere closes the panel as a cancel: nothing changes.
            auto& panel = openPanel (op);
            ASSERT_TRUE (panel.isVisible());
            interfere (clicks[c]);
            if (panel.isVisible())
                confirm (op); // were the click not a cancel, confirming must still hit the named item
            EXPECT_FALSE (panel.isVisible());
            EXPECT_EQ (listing (root()).joinIntoString ("\n"), before.joinIntoString ("\n"))
                << "the click closes the panel as a cancel";

            // A selection changed without the mouse: confirming acts on what the panel named.
            makeLibrary();
            const auto library = listing (root());
            auto& again = openPanel (op);
            ASSERT_TRUE (again.isVisible());
            retargetQuietly();
            confirm (op);
            EXPECT_EQ (listing (root()).joinIntoString ("\n"), expectedAfter (op, library).joinIntoString ("\n"));
            EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
            alerts.clear();
        }
}

TEST_F (PanelTargets, KeysWaitWhileAPanelAsks)
{
    makeLibrary();
    auto& panel = openPanel (Operation::deletePreset);
    ASSERT_TRUE (panel.isVisible());
    const auto named = setting (cv_t596_presetname);

    // The list keeps the focus, but its keys neither load nor close anything.
    manager->list.grabKeyboardFocus();
    key (juce::KeyPress (juce::KeyPress::downKey));
    key (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (setting (cv_t596_presetname), named);
    EXPECT_TRUE (manager->isBrowserVisible());
    EXPECT_TRUE (panel.isVisible());
}
//==============================================================================
// The Default preset is what every new instance starts from: saving over it
// asks for a new name instead, with the browser closed or open.
TEST_F (PanelTargets, SavingOverTheDefaultOpensSaveAsAndLeavesItsBytes)
{
    const auto defaultPreset = root().getChildFile ("Default.T596Preset");

    struct Case
    {
        const char* name;
        bool browserOpen;
        bool saveButton; // else Ctrl+S
    };
    const Case cases[] = { { "Ctrl+S, browser closed", false, false },
                           { "Ctrl+S, browser open", true, false },
                           { "Save button", true, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        manager.reset();
        processor = std::make_unique<PluginProcessor>(); // starts from the Default preset
        makeManager();
        ASSERT_EQ (setting (cv_t596_presetname), "Default");
        const auto bytes = contentOf (defaultPreset);

        if (c.browserOpen)
        {
            openBrowser();
            clickRow (manager->listModel.rowOfPath (defaultPreset.getFullPathName()));
        }
        else
        {
            manager->grabKeyboardFocus();
        }
        touchParameter ("cv_t596_eqgain1k_sldr", 0.2f);

        if (c.saveButton)
            click (manager->saveButton);
        else
            EXPECT_TRUE (ctrlS());

        EXPECT_TRUE (contentOf (defaultPreset) == bytes) << "the Default preset is not written";
        EXPECT_TRUE (manager->isBrowserVisible());
        EXPECT_FALSE (manager->saveWarningPanel.isVisible());
        ASSERT_TRUE (manager->saveAsPanel.isVisible());
        EXPECT_EQ (manager->saveAsPanel.editor.getText(), "New Preset");

        // The new name gets the edits; the Default keeps its bytes.
        const auto mine = juce::String ("Mine ") + (c.browserOpen ? "1" : "0") + (c.saveButton ? "1" : "0");
        enterName (manager->saveAsPanel, mine);
        EXPECT_TRUE (root().getChildFile (mine + ".T596Preset").existsAsFile());
        EXPECT_EQ (setting (cv_t596_presetname), mine);
        EXPECT_TRUE (contentOf (defaultPreset) == bytes);
    }
}
} // namespace
