// Opening and closing the editor while audio runs on another thread, closing it
// with its menu open, and screenshots of the whole window with audio running.
// These tests also run in the AddressSanitizer build of the GUI tests.

#include "EditorTestSupport.h"

#include "shared/Identifiers.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace tarvolo::test;

namespace
{
struct EditorLifecycle : ::testing::Test
{
    ScopedFreshHome home { "lifecycle" };
    PluginProcessor processor;
    Mouse mouse;

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        closeAllDialogs();
    }
};
} // namespace

TEST_F (EditorLifecycle, ClosingWithTheMenuOpenLeavesNoMenuAndNoCallback)
{
    AudioThread audio (processor);
    {
        OpenEditor editor (processor);
        ASSERT_NE (openMenuThroughButton (*editor, mouse), nullptr);
        ASSERT_EQ (popupMenuWindows().size(), 1);

        // Into a sub-menu, so two popup windows are open when the editor goes.
        EXPECT_TRUE (hoverMenuItem (*popupMenuWindows().getFirst(), mouse, "User Guide"));
        EXPECT_EQ (popupMenuWindows().size(), 2);
        editor.close();
    }
    pump (300);
    EXPECT_TRUE (popupMenuWindows().isEmpty());
    EXPECT_GT (audio.blocks(), 0);
    audio.stop();

    // The closing still stored the size; no menu result reached the dead window.
    EXPECT_EQ (processor.getSettingValue (cv_t596_width, settingsType), juce::var (931));
    EXPECT_EQ (findDialog ("WARNING"), nullptr);
}

// The popup hands its result over asynchronously: here "Set Default Size" is
// clicked and the editor closed before the result arrives. The result must find
// no window (and write no size into the Default preset).
TEST_F (EditorLifecycle, MenuResultArrivingAfterTheEditorClosedDoesNothing)
{
    AudioThread audio (processor);
    const auto defaultPreset = home.documents().getChildFile ("Corvane/T596 Tarvolo/Presets/Default.T596Preset");
    ASSERT_TRUE (defaultPreset.existsAsFile());
    juce::MemoryBlock before;
    ASSERT_TRUE (defaultPreset.loadFileAsData (before));

    OpenEditor editor (processor);
    editor->setBoundsConstrained ({ 20, 20, 1862, 978 });
    pump (30);
    // A loaded machine can let the menu close by itself while the pointer rests
    // on it (its window then deletes the item): open it again, a few times.
    juce::Component::SafePointer<juce::Component> item;
    for (int attempt = 0; attempt < 4 && item == nullptr; ++attempt)
    {
        auto* window = openMenuThroughButton (*editor, mouse);
        if (window == nullptr)
            continue;
        for (auto* candidate : menuItems (*window))
            if (menuItemText (*candidate) == "Set Default Size")
                item = candidate;
        if (item == nullptr)
            continue;
        juce::Desktop::setMousePosition (item->localPointToGlobal (centreOf (*item)).roundToInt());
        mouse.move (*item, centreOf (*item));
        pump (300);
        if (item == nullptr)
            continue;
        mouse.press (*item, centreOf (*item));
        pump (60);
    }
    ASSERT_NE (item.getComponent(), nullptr);
    mouse.release (*item, centreOf (*item)); // the popup picks the item here
    editor.close();                          // before the result is delivered
    pump (300);

    EXPECT_TRUE (popupMenuWindows().isEmpty());
    juce::MemoryBlock after;
    ASSERT_TRUE (defaultPreset.loadFileAsData (after));
    EXPECT_EQ (after, before);
}

TEST_F (EditorLifecycle, OpeningAndClosingRepeatedlyWhileAudioRuns)
{
    AudioThread audio (processor);
    int blocksSeen = 0;
    for (int round = 0; round < 8; ++round)
    {
        OpenEditor editor (processor);
        ASSERT_NE (editor.get(), nullptr);
        EXPECT_EQ (processor.getActiveEditor(), editor.get());
        if (round % 2 == 1)
        {
            editor->menuItemChosen (PluginEditor::aboutItem);
            // The box shows on the editor's next 100 ms overlay tick, which a
            // loaded machine (or Wine's message loop) may deliver late.
            EXPECT_TRUE (pumpUntil ([&editor] { return editor->aboutBox.isVisible(); }, 1000));
        }
        if (round % 3 == 2)
            editor->setBoundsConstrained ({ 20, 20, 1862, 978 });
        pump (40);
        editor.close();
        pump (10);
        EXPECT_EQ (processor.getActiveEditor(), nullptr);
        EXPECT_GE (audio.blocks(), blocksSeen);
        blocksSeen = audio.blocks();
    }
    EXPECT_GT (audio.blocks(), 8);
}

TEST_F (EditorLifecycle, ScreenshotsOfTheWholeEditorWithAudioRunning)
{
    AudioThread audio (processor);
    for (const auto& size : { juce::Point<int> (931, 489), juce::Point<int> (1862, 978) })
    {
        processor.setSettingValue (size.x, cv_t596_width, settingsType);
        processor.setSettingValue (size.y, cv_t596_height, settingsType);
        OpenEditor editor (processor);
        ASSERT_EQ (editor->getWidth(), size.x);
        const auto suffix = juce::String (size.x) + "x" + juce::String (size.y) + ".png";

        for (const int page : { 0, 1 })
        {
            editor->mainPanel.pageSelector.setValue (page, juce::sendNotificationSync);
            pump (600); // meters, band bars and graphs follow the audio
            EXPECT_EQ (editor->mainPanel.eqPage.isVisible(), page == 0);
            EXPECT_EQ (editor->mainPanel.drivePage.isVisible(), page == 1);

            const auto file = saveSnapshot (*editor, (page == 0 ? "editor_eq_" : "editor_drive_") + suffix);
            const auto image = juce::ImageFileFormat::loadFrom (file);
            ASSERT_TRUE (image.isValid());
            EXPECT_EQ (image.getWidth(), size.x);
            EXPECT_EQ (image.getHeight(), size.y);
            // The background fills the window: the bottom row is painted artwork.
            EXPECT_EQ (image.getPixelAt (size.x / 2, size.y - 1).getAlpha(), 255);
            EXPECT_NE (image.getPixelAt (size.x / 2, size.y - 1), juce::Colour (0xff1d1f22));
        }
    }
    EXPECT_GT (audio.blocks(), 50);
}

// While the band bars are hidden (Drive page) their analyser has no timer of its
// own, which would wake an editor at rest; the panel's 30 ms tick drains the
// analyser queue instead, and showing the bars again restarts the 16 ms tick.
TEST_F (EditorLifecycle, HiddenBandBarsDrainTheQueueOnThePanelTickWithoutATimerOfTheirOwn)
{
    OpenEditor editor (processor);
    auto& panel = editor->mainPanel;
    auto& analyser = panel.eqPage.spectrumPanel.getAnalyser();
    panel.pageSelector.setValue (1, juce::sendNotificationSync);
    ASSERT_FALSE (analyser.isActive());

    analyser.timerCallback();
    EXPECT_FALSE (analyser.isTimerRunning());

    // No audio thread runs here: the test stands in for it as the only producer.
    const std::vector<float> block (256, 0.25f);
    for (int i = 0; i < 4; ++i)
        processor.analyserFifo.push (block.data(), (int) block.size());
    ASSERT_GT (processor.analyserFifo.getNumReady(), 0);
    for (int i = 0; i < SpectAnalyserComponent::idleDrainTicks; ++i)
        panel.timerCallback (PluginGUI::refreshTimer);
    EXPECT_EQ (processor.analyserFifo.getNumReady(), 0);
    EXPECT_FALSE (analyser.isTimerRunning());

    panel.pageSelector.setValue (0, juce::sendNotificationSync);
    if (panel.eqPage.spectrumPanel.isVisible())
    {
        EXPECT_TRUE (analyser.isActive());
        EXPECT_TRUE (analyser.isTimerRunning());
        EXPECT_EQ (analyser.getTimerInterval(), SpectAnalyserComponent::intervalMs);
    }
}
