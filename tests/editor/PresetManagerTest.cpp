// The preset manager panel on screen: opening and closing, the name display,
// the modified mark, save as, overwrite, load, previous and next, with the
// files on disk and the state afterwards, driven by mouse and keys.

#include "PresetManagerSupport.h"
#include "presets/FavouritesSettings.h"
#include "support/DamagedStates.h"
#include "support/FileKinds.h"

#include <filesystem>

namespace
{
using tarvolo::test::ManagerFixture;
using tarvolo::test::pump;

// Looks up one text setting in a preset file: unwraps JUCE's binary state block into XML and
// returns the value of the first EXTRA child whose id matches, ignoring case. Each failing stage
// returns its own text in angle brackets, so a failed comparison shows whether the file, the state
// or the setting was missing.
juce::String stateSetting (const juce::File& presetFile, const juce::String& id)
{
    juce::MemoryBlock block;
    if (! presetFile.loadFileAsData (block))
        return "<unreadable>";
    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    if (xml == nullptr)
        return "<no state>";
    for (auto* child : xml->getChildWithTagNameIterator ("EXTRA"))
        if (child->getStringAttribute ("id").equalsIgnoreCase (id))
            return child->getStringAttribute ("value");
    return "<missing>";
}

// Reads a parameter's value from the file itself, so a test can tell what was written apart from
// what the processor holds now. Unlike stateSetting, the id must match exactly. The results -1000
// and -2000 stand for no state and no such parameter; both lie far from the gains used here, so
// the comparison fails and the number tells why.
float fileParameter (const juce::File& presetFile, const juce::String& id)
{
    juce::MemoryBlock block;
    // The result is not checked: a file that does not exist leaves the block empty,
    // getXmlFromBinary then gives null, and the caller sees -1000.
    presetFile.loadFileAsData (block);
    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    if (xml == nullptr)
        return -1000.0f;
    for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
        if (child->getStringAttribute ("id") == id)
            return (float) child->getDoubleAttribute ("value");
    return -2000.0f;
}

// Adds one marker to the common fixture: the 1 kHz gain. Tests give each preset its own gain, so
// reading the gain back tells which preset was loaded or what a save wrote. GoogleTest builds a
// new fixture object for each test, so no panel or processor object is carried from one test to
// the next.
struct PresetManager : ManagerFixture
{
    // getParameter gives null for an unknown id, so this id has to stay in step with the
    // processor's parameter layout.
    juce::RangedAudioParameter& gain1k()
    {
        return *processor->getValueTreeState().getParameter ("cv_t596_eqgain1k_sldr");
    }

    // Saves a preset whose 1 kHz gain has the given plain value.
    juce::File presetWithGain (const juce::String& relative, float gainDb)
    {
        // The gain is kept in its normalised form, so it goes back without passing through the dB
        // conversion. The preset is saved between the two changes and the live gain ends where it
        // began: after presetWithGain ("A.T596Preset", 3.0f) a later reading of 3 dB must come
        // from loading A.
        const auto before = gain1k().getValue();
        gain1k().setValueNotifyingHost (gain1k().convertTo0to1 (gainDb));
        auto f = makePreset (relative);
        gain1k().setValueNotifyingHost (before);
        return f;
    }

    // The parameter stores a value from 0 to 1, so it is converted to dB here. The round trip
    // through float is not exact, which is why the tests compare with a small tolerance.
    float gainDb() { return gain1k().convertFrom0to1 (gain1k().getValue()); }

    // Waits for timer 2 to restart the processor's mark timer, then makes a change that it marks.
    void makeModified()
    {
        pump (1150);
        touchParameter ("cv_t596_eqgain1k_sldr", 0.9f);
        // The mark is set by a timer and not by the change itself, so the timer needs time to
        // notice it.
        pump (1150);
        // A failed ASSERT leaves just this helper; the calling test carries on with its next line.
        ASSERT_TRUE (mark()) << "a change a second after the last load should set the mark";
    }
};

TEST_F (PresetManager, NewPanelShowsClosedBrowserStateNameAndStoredMark)
{
    makeManager();
    EXPECT_FALSE (manager->isBrowserVisible());
    EXPECT_FALSE (manager->tree.isVisible());
    EXPECT_FALSE (manager->list.isVisible());
    EXPECT_TRUE (manager->nameButton.isVisible());
    EXPECT_EQ (manager->nameButton.getButtonText(), "Default");
    EXPECT_EQ (manager->currentPresetPath, root().getChildFile ("Default.T596Preset").getFullPathName());
    EXPECT_FALSE (mark());

    // The mark is stored while no panel exists, so the second panel can have taken it from nowhere
    // but the processor's state.
    manager.reset();
    processor->setSettingValue (1, cv_t596_reddotstate, settingsType);
    makeManager();
    EXPECT_TRUE (mark());

    // The red dot sits at the name's top-left corner.
    pump (600);
    const auto image = tarvolo::test::snapshot (*manager);
    const auto& nb = manager->nameButton;
    // Samples one pixel 7 px in from the button's left and top edges. The limits accept a range of
    // reds, so blending with the background does not fail the test.
    const auto dot = image.getPixelAt (nb.getX() + 7, nb.getY() + 7);
    EXPECT_GT (dot.getRed(), 200);
    EXPECT_LT (dot.getGreen(), 60);
}

TEST_F (PresetManager, NameButtonOpensAndClosesTheBrowserAtTheCurrentPreset)
{
    makePreset ("Keys/Piano.T596Preset");
    // Stored names are paths below the root with a forward slash and no extension; the button
    // shows the last part alone. The name goes in before the panel is built, because the button
    // text is checked without any load in between.
    processor->setSettingValue ("Keys/Piano", cv_t596_presetname, settingsType);
    makeManager();
    EXPECT_EQ (manager->nameButton.getButtonText(), "Piano");

    click (manager->nameButton);
    EXPECT_TRUE (manager->isBrowserVisible());
    EXPECT_TRUE (manager->tree.isVisible());
    EXPECT_TRUE (manager->list.isVisible());
    // A braced list in a range-for needs a single element type, which the casts to the common base
    // class supply.
    for (auto* panel : { (juce::Component*) &manager->saveAsPanel, (juce::Component*) &manager->renamePanel,
                         (juce::Component*) &manager->saveWarningPanel, (juce::Component*) &manager->deleteWarningPanel,
                         (juce::Component*) &manager->renameWarningPanel })
        EXPECT_FALSE (panel->isVisible());
    EXPECT_EQ (manager->listModel.currentFolder, root().getChildFile ("Keys"));
    // Piano is the one preset put into Keys, so the current preset is row 0 there.
    EXPECT_EQ (manager->list.getSelectedRow (0), 0);
    auto* selected = manager->tree.getSelectedItem (0);
    ASSERT_NE (selected, nullptr);
    EXPECT_EQ (selected->folder, root().getChildFile ("Keys"));

    // Layout at 931 x 489.
    EXPECT_EQ (manager->nameButton.getBounds(), juce::Rectangle<int> (241, 0, 448, 38));
    // The tree and the list split the width at x = 465 and end at 930; the name button, 241 to
    // 689, is centred on that split. Both columns run from y = 38, the bottom of the name button,
    // to 432, and the button row from 439 to 488. A change to one of these sizes usually moves its
    // neighbours too.
    EXPECT_EQ (manager->tree.getBounds(), juce::Rectangle<int> (0, 38, 465, 394));
    EXPECT_EQ (manager->list.getBounds(), juce::Rectangle<int> (465, 38, 465, 394));
    EXPECT_EQ (manager->closeButton.getBounds(), juce::Rectangle<int> (775, 439, 155, 49));
    EXPECT_EQ (manager->newFolderButton.getBounds(), juce::Rectangle<int> (0, 439, 155, 49));
    EXPECT_EQ (manager->list.getRowHeight(), 39);
    EXPECT_EQ (manager->tree.getIndentSize(), 27);

    // The browser closes in two ways, by a second click on the name and by the close button, so it
    // is opened again between them.
    click (manager->nameButton);
    EXPECT_FALSE (manager->isBrowserVisible());

    click (manager->nameButton);
    click (manager->closeButton);
    EXPECT_FALSE (manager->isBrowserVisible());
}

// Follows one save from the dialog to the disk and back to the display, then repeats the name
// twice to see how a taken name is handled. The first file's contents are kept and compared after
// each later save, since a save under a taken name must not write over it.
TEST_F (PresetManager, SaveAsWritesTrimmedNameRecordsItAndNumbersASecondSave)
{
    makeManager();
    openBrowser();
    // The mark has to be on before the save; otherwise finding it off afterwards, in the state and
    // in the file, would prove nothing.
    makeModified();

    click (manager->saveAsButton);
    ASSERT_TRUE (manager->saveAsPanel.isVisible());
    EXPECT_EQ (manager->saveAsPanel.editor.getText(), "New Preset");
    // The suggested name is fully selected, so typing replaces it instead of adding to it.
    EXPECT_EQ (manager->saveAsPanel.editor.getHighlightedText(), "New Preset");
    // Blanks at the front and the mixed run of dots and blanks at the end are dropped, which
    // leaves "My Preset"; the blank inside the name stays.
    enterName (manager->saveAsPanel, "   My Preset. . ");

    const auto file = root().getChildFile ("My Preset.T596Preset");
    ASSERT_TRUE (file.existsAsFile());
    // The state was marked as modified when the save began, yet the file carries 0, so loading it
    // does not bring the mark back.
    EXPECT_EQ (stateSetting (file, cv_t596_reddotstate), "0");
    EXPECT_EQ (stateSetting (file, cv_t596_presetname), "Default") << "the file holds the name before the save";
    EXPECT_NEAR (fileParameter (file, "cv_t596_eqgain1k_sldr"), gainDb(), 1.0e-4);
    EXPECT_EQ (setting (cv_t596_presetname), "My Preset");
    EXPECT_EQ (manager->nameButton.getButtonText(), "My Preset");
    EXPECT_EQ (manager->currentPresetPath, file.getFullPathName());
    EXPECT_FALSE (mark());
    EXPECT_FALSE (manager->isBrowserVisible());
    EXPECT_FALSE (manager->saveAsPanel.isVisible());
    EXPECT_EQ (manager->displayRefreshPending, 1);
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");

    // Same name again: a numbered second file; the first stays as it was.
    const auto firstBytes = file.loadFileAsString();
    openBrowser();
    click (manager->saveAsButton);
    enterName (manager->saveAsPanel, "My Preset");
    EXPECT_TRUE (root().getChildFile ("My Preset (2).T596Preset").existsAsFile());
    EXPECT_EQ (file.loadFileAsString(), firstBytes);
    EXPECT_EQ (setting (cv_t596_presetname), "My Preset (2)");

    // A case twin counts as taken too.
    openBrowser();
    click (manager->saveAsButton);
    enterName (manager->saveAsPanel, "MY PRESET");
    EXPECT_FALSE (root().getChildFile ("MY PRESET.T596Preset").exists());
    // Either number is accepted. "My Preset (2)" from the previous step is itself a case twin of
    // "MY PRESET (2)", so the result is 2 or 3 depending on whether the numbered candidates are
    // compared without regard to case as well.
    EXPECT_TRUE (root().getChildFile ("MY PRESET (2).T596Preset").existsAsFile() ||
                 root().getChildFile ("MY PRESET (3).T596Preset").existsAsFile());
    EXPECT_EQ (file.loadFileAsString(), firstBytes);
}

// Pins how a dot in the typed name is treated. The first save of "a.b" loses the part after the
// dot and becomes a; with that file present, the same text is saved in full as a.b. The order of
// the two saves therefore matters.
TEST_F (PresetManager, SaveAsWithDotsInTheName)
{
    makeManager();
    openBrowser();
    click (manager->saveAsButton);
    enterName (manager->saveAsPanel, "a.b");
    EXPECT_TRUE (root().getChildFile ("a.T596Preset").existsAsFile());

    openBrowser();
    click (manager->saveAsButton);
    enterName (manager->saveAsPanel, "a.b");
    EXPECT_TRUE (root().getChildFile ("a.b.T596Preset").existsAsFile());
}

TEST_F (PresetManager, SaveAsRefusals)
{
    makePreset ("Sub/Other.T596Preset");
    makeManager();
    openBrowser();
    // The folder contents are recorded before the first attempt and compared after the last one,
    // so a file left behind by any refused name would show.
    const auto before = listing (root());

    click (manager->saveAsButton);
    enterName (manager->saveAsPanel, "   ");
    EXPECT_EQ (alerts.joinIntoString ("\n"), "Save Preset | Please enter a name.");
    EXPECT_TRUE (manager->saveAsPanel.isVisible());

    // The reserved name is matched in any case and after the part behind the dot is dropped, so
    // "DEFAULT.x" counts as Default. The panel stays open after each refusal, which lets the loop
    // enter the next name without clicking Save As again.
    for (auto name : { "Default", "default", "DEFAULT.x" })
    {
        // Alerts add up in the list, so it is emptied before each attempt to compare with a single
        // message.
        alerts.clear();
        enterName (manager->saveAsPanel, name);
        EXPECT_EQ (alerts.joinIntoString ("\n"), "Save Preset | The name Default is reserved for the Default Preset.")
            << name;
    }

    alerts.clear();
    // CON is a device name on Windows. It is refused on whatever system the test runs, so presets
    // can be moved between systems.
    enterName (manager->saveAsPanel, "CON");
    EXPECT_EQ (alerts.joinIntoString ("\n"), "Save Preset | This name cannot be used.");
    alerts.clear();
    // Two dots are trimmed away like other trailing dots, so nothing is left and the message is
    // the one for an empty name, not the one for a forbidden name.
    enterName (manager->saveAsPanel, "..");
    EXPECT_EQ (alerts.joinIntoString ("\n"), "Save Preset | Please enter a name.");
    EXPECT_EQ (listing (root()), before);
    EXPECT_EQ (setting (cv_t596_presetname), "Default");

    // The cancel button closes the panel.
    click (manager->saveAsPanel.cancelButton);
    EXPECT_FALSE (manager->saveAsPanel.isVisible());

    // Below the root, Default is an ordinary name.
    clickTreeFolder (root().getChildFile ("Sub"));
    // The folder selected in the tree decides where the save goes, so the click on Sub has to come
    // before Save As.
    alerts.clear();
    click (manager->saveAsButton);
    enterName (manager->saveAsPanel, "Default");
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
    EXPECT_TRUE (root().getChildFile ("Sub/Default.T596Preset").existsAsFile());
    EXPECT_EQ (setting (cv_t596_presetname), "Sub/Default");
}

TEST_F (PresetManager, SaveButtonAsksThenOverwritesTheSelectedPreset)
{
    const auto a = presetWithGain ("A.T596Preset", 3.0f);
    makeManager();
    openBrowser();

    // No row: a message, whose button closes it and writes nothing.
    manager->list.deselectAllRows();
    // Taken after the selection is cleared and before the button is pressed, so the later
    // comparison covers the message panel and its button.
    const auto before = listing (root());
    click (manager->saveButton);
    ASSERT_TRUE (manager->saveWarningPanel.isVisible());
    EXPECT_EQ (manager->saveWarningPanel.message, "Pick a preset to save!");
    EXPECT_TRUE (manager->saveWarningPanel.messageOnly);
    EXPECT_FALSE (manager->saveWarningPanel.cancelButton.isVisible());
    click (manager->saveWarningPanel.confirmButton);
    EXPECT_FALSE (manager->saveWarningPanel.isVisible());
    EXPECT_EQ (listing (root()), before);

    // In the root, Default is row 0, so A is row 1. The live gain was put back when A was made, so
    // reading 3 dB below shows that the click loaded the file.
    clickRow (1);
    ASSERT_EQ (manager->list.getSelectedRow (0), 1);
    EXPECT_NEAR (gainDb(), 3.0f, 1.0e-4);
    EXPECT_EQ (setting (cv_t596_presetname), "A");
    makeModified();
    // Read back from the parameter instead of worked out from the 0.9 in makeModified, so the test
    // does not depend on the gain's range.
    const float changed = gainDb();

    click (manager->saveButton);
    ASSERT_TRUE (manager->saveWarningPanel.isVisible());
    EXPECT_EQ (manager->saveWarningPanel.message, "Overwrite the preset 'A'?");
    EXPECT_FALSE (manager->saveWarningPanel.messageOnly);

    // Cancel keeps the file.
    click (manager->saveWarningPanel.cancelButton);
    EXPECT_FALSE (manager->saveWarningPanel.isVisible());
    // The live gain has already moved away from 3 dB, so 3 dB in the file shows that neither
    // opening the question nor cancelling it wrote anything.
    EXPECT_NEAR (fileParameter (a, "cv_t596_eqgain1k_sldr"), 3.0f, 1.0e-4);

    click (manager->saveButton);
    click (manager->saveWarningPanel.confirmButton);
    EXPECT_NEAR (fileParameter (a, "cv_t596_eqgain1k_sldr"), changed, 1.0e-4);
    EXPECT_EQ (stateSetting (a, cv_t596_reddotstate), "0");
    EXPECT_FALSE (mark());
    EXPECT_EQ (setting (cv_t596_presetname), "A");
    EXPECT_EQ (manager->nameButton.getButtonText(), "A");
    EXPECT_FALSE (manager->isBrowserVisible());
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
}

// Moves the keyboard focus from place to place and presses the shortcut at each. Every save is
// preceded by a gain the file does not hold yet (-4, 5, 6, 7), so a shortcut that did nothing
// would leave the older number on disk and fail at its own step.
TEST_F (PresetManager, CtrlSOverwritesWhereverTheFocusIsInsideTheManagerButNotInANameBox)
{
    const auto a = presetWithGain ("A.T596Preset", 3.0f);
    makeManager();
    openBrowser();
    clickRow (1);
    ASSERT_TRUE (manager->list.hasKeyboardFocus (true));

    gain1k().setValueNotifyingHost (gain1k().convertTo0to1 (-4.0f));
    EXPECT_TRUE (ctrlS());
    EXPECT_NEAR (fileParameter (a, "cv_t596_eqgain1k_sldr"), -4.0f, 1.0e-4) << "list focus";
    EXPECT_FALSE (manager->saveWarningPanel.isVisible()) << "no confirmation";

    // S alone does nothing.
    openBrowser();
    clickRow (1);
    // Serves two steps: S alone must leave -4 dB in the file, and the tree step below saves this
    // same 5 dB without setting a new value.
    gain1k().setValueNotifyingHost (gain1k().convertTo0to1 (5.0f));
    key (juce::KeyPress ('s', {}, 's'));
    EXPECT_NEAR (fileParameter (a, "cv_t596_eqgain1k_sldr"), -4.0f, 1.0e-4);

    // Tree focus, with Shift as well.
    manager->tree.grabKeyboardFocus();
    ASSERT_TRUE (manager->tree.hasKeyboardFocus (true));
    key (juce::KeyPress ('S', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0));
    EXPECT_NEAR (fileParameter (a, "cv_t596_eqgain1k_sldr"), 5.0f, 1.0e-4) << "tree focus";

    // A button or the panel itself.
    gain1k().setValueNotifyingHost (gain1k().convertTo0to1 (6.0f));
    // Makes sure the button can take the focus at all. The assertion that follows confirms it did,
    // so the key press really starts from the button and not from the list or tree.
    manager->nextButton.setWantsKeyboardFocus (true);
    manager->nextButton.grabKeyboardFocus();
    ASSERT_TRUE (manager->nextButton.hasKeyboardFocus (false));
    ctrlS();
    EXPECT_NEAR (fileParameter (a, "cv_t596_eqgain1k_sldr"), 6.0f, 1.0e-4) << "button focus";

    gain1k().setValueNotifyingHost (gain1k().convertTo0to1 (7.0f));
    manager->grabKeyboardFocus();
    ctrlS();
    EXPECT_NEAR (fileParameter (a, "cv_t596_eqgain1k_sldr"), 7.0f, 1.0e-4) << "panel focus";

    // While a name box has the focus nothing is overwritten.
    openBrowser();
    clickRow (1);
    // After this change the file still holds 7 dB from the panel step and the live gain is -8 dB,
    // so an unwanted overwrite would be seen at once.
    gain1k().setValueNotifyingHost (gain1k().convertTo0to1 (-8.0f));
    click (manager->saveAsButton);
    ASSERT_TRUE (manager->saveAsPanel.editor.hasKeyboardFocus (false));
    ctrlS();
    EXPECT_NEAR (fileParameter (a, "cv_t596_eqgain1k_sldr"), 7.0f, 1.0e-4) << "name box focus";
    EXPECT_TRUE (manager->saveAsPanel.isVisible());
}

// A single click loads and leaves the browser open, while a double click loads and closes it. The
// two presets have different gains, so each check can tell which of them is in the processor.
TEST_F (PresetManager, ClickLoadsARowAndDoubleClickClosesTheBrowser)
{
    presetWithGain ("Bass/Sub.T596Preset", -6.5f);
    presetWithGain ("Bass/Wide.T596Preset", 2.5f);
    makeManager();
    openBrowser();
    clickTreeFolder (root().getChildFile ("Bass"));
    ASSERT_EQ (rowNames(), juce::StringArray ("Sub", "Wide"));

    processor->setSettingValue (5, cv_t596_version, settingsType);
    clickRow (0);
    EXPECT_NEAR (gainDb(), -6.5f, 1.0e-4);
    EXPECT_EQ (setting (cv_t596_presetname), "Bass/Sub");
    EXPECT_EQ (manager->nameButton.getButtonText(), "Sub");
    EXPECT_TRUE (manager->presetJustLoaded);
    EXPECT_EQ (manager->displayRefreshPending, 1);
    EXPECT_FALSE (mark());
    EXPECT_TRUE (manager->isBrowserVisible());

    int changed = 0;
    // Adds up the reported values and asks for at least 1, not exactly 1, because a double click
    // also contains an ordinary click on the same row and may report more than once.
    manager->PresetChangedCallback = [&] (int v) { changed += v; };
    // With true the rectangle is relative to the list's own top-left corner, which matches the
    // list being passed as the target of the mouse event.
    const auto r = manager->list.getRowPosition (1, true);
    mouse.pause();
    mouse.doubleClick (manager->list, r.toFloat().getCentre());
    pump (10);
    EXPECT_NEAR (gainDb(), 2.5f, 1.0e-4);
    EXPECT_EQ (setting (cv_t596_presetname), "Bass/Wide");
    EXPECT_GE (changed, 1);
    EXPECT_FALSE (manager->isBrowserVisible());
}

#if JUCE_LINUX
// The framework opened the settings file blocking: a pipe under its name kept
// the preset manager (so the editor) from opening for ever, and so did a pipe
// chosen in the list. Both are kept, the settings one renamed aside.
TEST_F (PresetManager, PipesUnderTheSettingsOrAPresetNameNeitherWaitNorAreDeleted)
{
    using namespace tarvolo::test;
    const auto settings = favouritessettings::location();
    // A pipe can be created only in a directory that exists. It has to be in place before the
    // manager is built, because opening the manager is the first thing being timed.
    settings.getParentDirectory().createDirectory();
    ASSERT_TRUE (makeFifo (settings));
    const auto pipe = root().getChildFile ("Pipe.T596Preset");
    ASSERT_TRUE (makeFifo (pipe));
    const auto limit = std::chrono::milliseconds (5000);

    const auto openManagerAndBrowser = [this]
    {
        makeManager();
        openBrowser();
    };
    EXPECT_TRUE (returnsWithin (limit, openManagerAndBrowser, settings));
    EXPECT_EQ (kindOf (settings.getSiblingFile (settings.getFileName() + ".damaged")), (mode_t) S_IFIFO);
    // Taken after the manager has opened, so that changes made by opening it are not blamed on the
    // click on the pipe.
    const auto stateBefore = processor->getValueTreeState().copyState().toXmlString();

    // The row is looked up by path, so the test does not depend on sorting. A result of 0 or more
    // also shows that the pipe is listed like any other preset and can be clicked.
    const int row = manager->listModel.rowOfPath (pipe.getFullPathName());
    ASSERT_GE (row, 0);
    const auto choosePipe = [&] { clickRow (row); };
    EXPECT_TRUE (returnsWithin (limit, choosePipe, pipe));
    EXPECT_EQ (alerts.joinIntoString ("\n"), "Load Preset | Couldn't read the preset file.");
    EXPECT_EQ (processor->getValueTreeState().copyState().toXmlString(), stateBefore);
    EXPECT_EQ (kindOf (pipe), (mode_t) S_IFIFO);
}
#endif

// Tries three kinds of bad content in turn: text without the binary state header, a file of zero
// bytes, and a block made from a real state but nested 100000 levels deep. Each must give the same
// alert and leave the state as it was.
TEST_F (PresetManager, UnreadablePresetIsReportedAndChangesNothing)
{
    auto bad = root().getChildFile ("Broken.T596Preset");
    bad.replaceWithText ("not a state");
    auto empty = root().getChildFile ("Empty.T596Preset");
    empty.create();
    // Nested far deeper than any state: the framework's parser would recurse until
    // the stack ran out.
    auto deep = root().getChildFile ("Deep.T596Preset");
    {
        juce::MemoryBlock block;
        processor->getStateInformation (block);
        const auto damaged = tarvolo::test::nestedDeep (block, 100000);
        deep.replaceWithData (damaged.getData(), damaged.getSize());
    }
    makeManager();
    openBrowser();
    // Moves the state away from what opening the manager left, so that falling back to a default
    // state would show up in the comparison as well as a partial load would.
    gain1k().setValueNotifyingHost (gain1k().convertTo0to1 (4.0f));
    const auto stateBefore = processor->getValueTreeState().copyState().toXmlString();

    clickRow (manager->listModel.rowOfPath (bad.getFullPathName()));
    EXPECT_EQ (alerts.joinIntoString ("\n"), "Load Preset | Couldn't read the preset file.");
    EXPECT_EQ (processor->getValueTreeState().copyState().toXmlString(), stateBefore);
    // The clicked row does not become the current preset: the name and the path both stay on
    // Default.
    EXPECT_EQ (manager->nameButton.getButtonText(), "Default");
    EXPECT_EQ (manager->currentPresetPath, root().getChildFile ("Default.T596Preset").getFullPathName());

    alerts.clear();
    clickRow (manager->listModel.rowOfPath (empty.getFullPathName()));
    EXPECT_EQ (alerts.joinIntoString ("\n"), "Load Preset | Couldn't read the preset file.");
    EXPECT_EQ (processor->getValueTreeState().copyState().toXmlString(), stateBefore);
    EXPECT_TRUE (empty.existsAsFile());
    EXPECT_TRUE (bad.existsAsFile());

    alerts.clear();
    clickRow (manager->listModel.rowOfPath (deep.getFullPathName()));
    EXPECT_EQ (alerts.joinIntoString ("\n"), "Load Preset | Couldn't read the preset file.");
    EXPECT_EQ (processor->getValueTreeState().copyState().toXmlString(), stateBefore);
}

// A file with the preset extension larger than any state block (16 MB) is not
// read at all, even when it begins with a valid state: the load alert, and
// neither the state nor the current preset change.
TEST_F (PresetManager, OversizedPresetIsNotReadAndChangesNothing)
{
    const auto huge = presetWithGain ("Huge.T596Preset", 9.0f);
    // One byte over the limit: 16 * 1024 * 1024 + 1 = 16777217. The 64-bit type matches what
    // getSize returns.
    const auto padded = (juce::int64) 16 * 1024 * 1024 + 1;
    std::error_code error;
    // Growing a file this way keeps its beginning and fills the rest with zero bytes, so the valid
    // 9 dB state is still at the front. If it were read, the gain would jump from 4 to 9 dB.
    std::filesystem::resize_file (huge.getFullPathName().toStdString(), (std::uintmax_t) padded, error);
    ASSERT_FALSE (error) << error.message();
    ASSERT_EQ (huge.getSize(), padded);
    const auto within = presetWithGain ("Within.T596Preset", 6.0f); // an ordinary one loads

    makeManager();
    openBrowser();
    gain1k().setValueNotifyingHost (gain1k().convertTo0to1 (4.0f));
    const auto stateBefore = processor->getValueTreeState().copyState().toXmlString();

    clickRow (manager->listModel.rowOfPath (huge.getFullPathName()));
    EXPECT_EQ (alerts.joinIntoString ("\n"), "Load Preset | Couldn't read the preset file.");
    EXPECT_EQ (processor->getValueTreeState().copyState().toXmlString(), stateBefore);
    EXPECT_EQ (setting (cv_t596_presetname), "Default");
    EXPECT_EQ (huge.getSize(), padded);

    alerts.clear();
    // The counterpart to the refusal: a preset made in the same way but left at its normal size
    // loads without an alert, so the size is what made the difference.
    clickRow (manager->listModel.rowOfPath (within.getFullPathName()));
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
    EXPECT_NEAR (gainDb(), 6.0f, 1.0e-3);
}

// The browser stays closed throughout, so the buttons must work from the current preset's folder
// and not from a visible selection. Each preset has its own gain, which tells a real load from a
// mere change of the name.
TEST_F (PresetManager, PreviousAndNextStepThroughTheCurrentFolderWithoutWrapping)
{
    presetWithGain ("A.T596Preset", 1.0f);
    presetWithGain ("B.T596Preset", 2.0f);
    presetWithGain ("C.T596Preset", 3.0f);
    makeManager();
    ASSERT_EQ (manager->nameButton.getButtonText(), "Default");

    click (manager->nextButton);
    EXPECT_NEAR (gainDb(), 1.0f, 1.0e-4);
    EXPECT_EQ (manager->nameButton.getButtonText(), "A");
    EXPECT_EQ (setting (cv_t596_presetname), "A");
    EXPECT_FALSE (mark());

    // A preset added meanwhile is seen: the list is refreshed first.
    presetWithGain ("AB.T596Preset", 1.5f);
    click (manager->nextButton);
    EXPECT_EQ (manager->nameButton.getButtonText(), "AB");
    EXPECT_NEAR (gainDb(), 1.5f, 1.0e-4);
    click (manager->nextButton);
    click (manager->nextButton);
    EXPECT_EQ (manager->nameButton.getButtonText(), "C");
    EXPECT_NEAR (gainDb(), 3.0f, 1.0e-4);

    // Last row: next does nothing.
    gain1k().setValueNotifyingHost (gain1k().convertTo0to1 (-2.0f));
    click (manager->nextButton);
    EXPECT_EQ (manager->nameButton.getButtonText(), "C");
    EXPECT_NEAR (gainDb(), -2.0f, 1.0e-4);

    click (manager->previousButton);
    EXPECT_EQ (manager->nameButton.getButtonText(), "B");
    EXPECT_NEAR (gainDb(), 2.0f, 1.0e-4);
    // From B the three clicks pass AB and A and reach Default, the first row.
    for (int i = 0; i < 3; ++i)
        click (manager->previousButton);
    EXPECT_EQ (manager->nameButton.getButtonText(), "Default");
    click (manager->previousButton);
    EXPECT_EQ (manager->nameButton.getButtonText(), "Default") << "first row: previous does nothing";
    EXPECT_FALSE (manager->isBrowserVisible());
}

TEST_F (PresetManager, NextStepsOverAPresetThatCannotBeRead)
{
    presetWithGain ("A.T596Preset", 1.0f);
    root().getChildFile ("B.T596Preset").replaceWithText ("damaged");
    presetWithGain ("C.T596Preset", 3.0f);
    makeManager();
    click (manager->nextButton);
    ASSERT_EQ (manager->nameButton.getButtonText(), "A");

    // One click tries B, reports it, and goes on to C. The joined text matches a single alert, so
    // each unreadable file is reported once.
    click (manager->nextButton);
    EXPECT_EQ (alerts.joinIntoString ("\n"), "Load Preset | Couldn't read the preset file.");
    EXPECT_EQ (manager->nameButton.getButtonText(), "C");
    EXPECT_NEAR (gainDb(), 3.0f, 1.0e-4);

    // Backwards too; at the end of the folder nothing changes.
    alerts.clear();
    click (manager->previousButton);
    EXPECT_EQ (manager->nameButton.getButtonText(), "A");
    EXPECT_EQ (alerts.size(), 1);

    // With D damaged at the end, the first click goes from A over B to C, and the second tries D
    // and finds nothing after it. Alerts are then cleared and the same click is repeated: it
    // starts from C again, reports D once and leaves the -5 dB alone.
    root().getChildFile ("D.T596Preset").replaceWithText ("damaged");
    click (manager->nextButton);
    click (manager->nextButton);
    alerts.clear();
    gain1k().setValueNotifyingHost (gain1k().convertTo0to1 (-5.0f));
    click (manager->nextButton);
    EXPECT_EQ (alerts.size(), 1);
    EXPECT_EQ (manager->nameButton.getButtonText(), "C");
    EXPECT_EQ (setting (cv_t596_presetname), "C");
    EXPECT_NEAR (gainDb(), -5.0f, 1.0e-4) << "the state stays";
}

TEST_F (PresetManager, ListKeysLoadCloseAndMoveTheFocus)
{
    presetWithGain ("A.T596Preset", 1.0f);
    presetWithGain ("B.T596Preset", 2.0f);
    makeManager();
    openBrowser();
    ASSERT_TRUE (manager->list.hasKeyboardFocus (true));

    // From Default, Down gives A, then B, and a third press stays on B, the last row. The three Up
    // presses then give A, Default and Default again, so the keys stop at both ends without
    // wrapping.
    key (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (manager->nameButton.getButtonText(), "A");
    key (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_NEAR (gainDb(), 2.0f, 1.0e-4);
    key (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (manager->nameButton.getButtonText(), "B");
    key (juce::KeyPress (juce::KeyPress::upKey));
    key (juce::KeyPress (juce::KeyPress::upKey));
    key (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_EQ (manager->nameButton.getButtonText(), "Default");
    EXPECT_EQ (manager->list.getSelectedRow (0), 0);

    // Left hands the focus to the tree and clears the list's selection (-1 means no row); Right
    // gives the focus back and selects a row again.
    key (juce::KeyPress (juce::KeyPress::leftKey));
    EXPECT_TRUE (manager->tree.hasKeyboardFocus (true));
    EXPECT_EQ (manager->list.getSelectedRow (0), -1);

    key (juce::KeyPress (juce::KeyPress::rightKey));
    EXPECT_TRUE (manager->list.hasKeyboardFocus (true));
    EXPECT_EQ (manager->list.getSelectedRow (0), 0);

    key (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_FALSE (manager->isBrowserVisible());
}

TEST_F (PresetManager, ModifiedMarkFollowsTheProcessorTimer)
{
    makeManager();
    openBrowser();
    clickRow (0);
    // Within a second of the load a change does not mark the state.
    pump (300);
    touchParameter ("cv_t596_eqgain1k_sldr", 0.7f);
    pump (300);
    EXPECT_FALSE (mark());
    EXPECT_FALSE (processor->isModifiedMarkTimerRunning());

    // Brings the time since the load to about 1300 ms, past the second during which the timer is
    // held off. The next change uses another value, 0.6 after 0.7, so there is something new to
    // mark.
    pump (700);
    EXPECT_TRUE (processor->isModifiedMarkTimerRunning());
    touchParameter ("cv_t596_eqgain1k_sldr", 0.6f);
    pump (1150);
    EXPECT_TRUE (mark());
    EXPECT_EQ (setting (cv_t596_reddotstate), "1");

    // Bypass never marks.
    clickRow (0);
    // Waits until the timer runs again after this load. Without the wait a missing mark could be
    // due to the stopped timer instead of the bypass parameter being left out.
    pump (1150);
    processor->getValueTreeState().getParameter (cv_t596_bypass_btn)->setValueNotifyingHost (1.0f);
    pump (1150);
    EXPECT_FALSE (mark());

    // An A/B style state switch: the mark is off even though the state differs.
    touchParameter ("cv_t596_eqgain1k_sldr", 0.2f);
    pump (1150);
    ASSERT_TRUE (mark());
    // The assertion before this proves that the mark was on, so the call itself must have cleared
    // it, in the display as well as in the stored setting.
    manager->syncToCurrentPreset();
    EXPECT_FALSE (mark());
    EXPECT_EQ (setting (cv_t596_reddotstate), "0");
}
} // namespace

namespace
{
TEST_F (PresetManager, TreeKeysMoveTheFolderSelectionAndHandOverToTheList)
{
    presetWithGain ("Bass/Sub.T596Preset", -3.0f);
    presetWithGain ("Drums/Kick.T596Preset", 4.0f);
    makeManager();
    openBrowser();
    clickTreeFolder (root());
    ASSERT_TRUE (manager->tree.hasKeyboardFocus (true));

    // Returns an empty File when nothing is selected, so a lost selection fails the comparison
    // instead of following a null pointer.
    auto selectedFolder = [this]
    {
        auto* item = manager->tree.getSelectedItem (0);
        return item == nullptr ? juce::File() : item->folder;
    };

    // The rows are favourites, root, Bass, Drums. From the root, Down gives Bass and End gives
    // Drums; Home goes to the favourites, and two more Downs pass the root and reach Bass again.
    key (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (selectedFolder(), root().getChildFile ("Bass"));
    EXPECT_EQ (manager->listModel.currentFolder, root().getChildFile ("Bass"));
    key (juce::KeyPress (juce::KeyPress::endKey));
    EXPECT_EQ (selectedFolder(), root().getChildFile ("Drums"));
    key (juce::KeyPress (juce::KeyPress::homeKey));
    EXPECT_EQ (manager->listModel.mode, 1) << "the first row is the favourites";
    EXPECT_FALSE (manager->deleteButton.isEnabled());
    key (juce::KeyPress (juce::KeyPress::downKey));
    key (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (selectedFolder(), root().getChildFile ("Bass"));

    // Right: the list takes over and loads its row.
    key (juce::KeyPress (juce::KeyPress::rightKey));
    EXPECT_TRUE (manager->list.hasKeyboardFocus (true));
    EXPECT_EQ (manager->list.getSelectedRow (0), 0);
    EXPECT_EQ (setting (cv_t596_presetname), "Bass/Sub");
    EXPECT_NEAR (gainDb(), -3.0f, 1.0e-4);

    // Modified keys do nothing in the tree.
    key (juce::KeyPress (juce::KeyPress::leftKey));
    // A plain Down would move from Bass to Drums here, so staying on Bass shows that Shift made
    // the tree ignore the key.
    key (juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_EQ (selectedFolder(), root().getChildFile ("Bass"));
}

TEST_F (PresetManager, FavouritesKeysEnableDeleteOnlyWithASelectedRow)
{
    const auto a = presetWithGain ("A.T596Preset", 1.0f);
    makeManager();
    // Favourites are added by full path, and here before the browser opens, so the entry is there
    // when the favourites row is clicked.
    manager->listModel.addFavourite (a.getFullPathName());
    openBrowser();
    clickFavouritesItem();
    ASSERT_EQ (rowNames(), juce::StringArray ("A"));
    EXPECT_FALSE (manager->deleteButton.isEnabled());

    // Focus alone selects nothing; the Down key then picks row 0, which loads A and enables the
    // delete button. Left clears the selection and disables it again, and Right restores both.
    manager->list.grabKeyboardFocus();
    key (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (setting (cv_t596_presetname), "A");
    EXPECT_TRUE (manager->deleteButton.isEnabled());
    key (juce::KeyPress (juce::KeyPress::leftKey));
    EXPECT_FALSE (manager->deleteButton.isEnabled());
    key (juce::KeyPress (juce::KeyPress::rightKey));
    EXPECT_TRUE (manager->deleteButton.isEnabled());
}

TEST_F (PresetManager, StoredNamesResolveOnlyToFilesInsideTheRoot)
{
    makeManager();
    struct Case
    {
        const char* stored;
        const char* expected; // relative to the root, empty for none
    };
    // The accepted names need not exist on disk, and a backslash counts as a separator. The others
    // must give no file: "Keys/../../Victim", for one, goes into Keys, back to the root, then
    // above it. JUCE's getChildFile follows such steps and returns an absolute path unchanged, so
    // a name has to be checked before it is joined to the root.
    const Case cases[] = {
        { "Default", "Default.T596Preset" },
        { "Keys/Piano", "Keys/Piano.T596Preset" },
        { "Keys\\Piano", "Keys/Piano.T596Preset" },
        { "Missing Folder/Missing", "Missing Folder/Missing.T596Preset" },
        { "../Victim", "" },
        { "Keys/../../Victim", "" },
        { "/etc/passwd", "" },
        { "~/x", "" },
        { "Keys//Piano", "" }, // an empty component is no name
        { "", "" },
        { "Invalid Tree!!", "" },
        { "Keys/CON", "" },
        { ".hidden", "" },
    };
    for (const auto& c : cases)
    {
        processor->setSettingValue (juce::String (c.stored), cv_t596_presetname, settingsType);
        const auto file = manager->presetFileNamedInState();
        // The empty case needs its own branch: getChildFile with an empty name gives the root
        // itself, while a refused name must give an empty File.
        if (juce::String (c.expected).isEmpty())
            EXPECT_EQ (file, juce::File()) << c.stored;
        else
            EXPECT_EQ (file, root().getChildFile (c.expected)) << c.stored;
    }
}
} // namespace
