/*
 * Sets up a fresh presets folder, an alert recorder, a processor and a window before each test,
 * and takes them down again afterwards. The panel itself waits until a test calls makeManager, so
 * preset files and settings can be put in place first. Mouse helpers work out a point from the
 * panel's own geometry, key helpers go through the window's peer, and both then pump briefly
 * before the test looks at the result. The remaining helpers read back settings, rows and files
 * for comparison.
 */
#pragma once

// A preset manager panel on screen over a fresh presets root, with the
// processor it works on, alerts collected instead of shown, and helpers that
// drive it through the window's peer (mouse and keys).

#include "GuiHarness.h"
#include "editor/browser/MPresetManager.h"
#include "editor/browser/PresetAlerts.h"
#include "engine/PluginProcessor.h"
#include "shared/Identifiers.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

namespace tarvolo::test
{
struct ManagerFixture : ::testing::Test
{
    // Declared first, so it is built before the processor and destroyed after the other members.
    ScopedFreshHome home { "manager" };
    juce::StringArray alerts;
    std::unique_ptr<PluginProcessor> processor;
    std::unique_ptr<TestWindow> window;
    std::unique_ptr<MPresetManager> manager;
    Mouse mouse;

    void SetUp() override
    {
        // Installed before the processor and the panel exist, so alerts raised while they are
        // built are collected as well.
        setPresetAlertSink ([this] (const juce::String& title, const juce::String& text)
                            { alerts.add (title + " | " + text); });
        processor = std::make_unique<PluginProcessor>();
        window = std::make_unique<TestWindow> (931, 489);
    }

    void TearDown() override
    {
        // The panel goes first: it was given a raw pointer to the processor and is shown in the
        // window.
        manager.reset();
        window.reset();
        processor.reset();
        // The sink's lambda captures this fixture, so it must not outlive it.
        setPresetAlertSink ({});
        // JUCE keeps the current modifiers in a static, which would carry over into the next test.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    }

    juce::File root() const { return home.documents().getChildFile ("Corvane/T596 Tarvolo/Presets"); }

    juce::File makePreset (const juce::String& relative)
    {
        auto f = root().getChildFile (relative);
        f.getParentDirectory().createDirectory();
        juce::MemoryBlock block;
        // The preset is the processor's state at the moment of the call, so parameters must be set
        // before it.
        processor->getStateInformation (block);
        f.replaceWithData (block.getData(), block.getSize());
        return f;
    }

    void makeManager()
    {
        manager = std::make_unique<MPresetManager> (processor.get());
        window->show (*manager, { 0, 0, 931, 489 });
        pump (30);
    }

    void openBrowser()
    {
        // The same button also closes the browser, so it is clicked only when the browser is
        // hidden.
        if (! manager->isBrowserVisible())
            click (manager->nameButton);
        ASSERT_TRUE (manager->isBrowserVisible());
    }

    void click (juce::Component& c)
    {
        mouse.pause();
        mouse.click (c, centreOf (c));
        pump (10);
    }

    void clickRow (int row)
    {
        auto& list = manager->list;
        const auto r = list.getRowPosition (row, true);
        mouse.pause();
        // Sixty percent across the row, 279 pixels in for a width of 465, keeps the click away
        // from the star at the left edge.
        mouse.click (list, r.toFloat().getCentre().withX ((float) r.getX() + (float) r.getWidth() * 0.6f));
        pump (10);
    }

    void clickStar (int row)
    {
        auto& list = manager->list;
        const auto r = list.getRowPosition (row, true);
        // For a row height of 39 the margin is 4 and the star 31, so the click lands 19 pixels
        // from the row's left and top.
        const int h = list.getRowHeight(), m = juce::jmax (2, h / 8), s = juce::jmax (14, h - 2 * m);
        mouse.pause();
        mouse.click (list, juce::Point<float> ((float) (r.getX() + m + s / 2), (float) (r.getY() + m + s / 2)));
        pump (10);
    }

    void clickTreeFolder (const juce::File& folder)
    {
        auto* item = manager->findItemForFolder (manager->tree.getRootItem(), folder.getFullPathName());
        ASSERT_NE (item, nullptr) << folder.getFullPathName();
        // Items get their positions when the tree updates, so it is brought up to date before
        // scrolling and again before the position is read.
        manager->tree.updateVisibleItemsNow();
        manager->tree.scrollToKeepItemVisible (item);
        manager->tree.updateVisibleItemsNow();
        auto& content = *manager->tree.getViewport()->getViewedComponent();
        const juce::Point<float> p ((float) (item->getIndentX() + 20), (float) (item->getY() + item->itemHeight / 2));
        mouse.pause();
        mouse.click (content, p);
        pump (10);
    }

    void clickFavouritesItem()
    {
        auto* item = manager->favouritesItem;
        ASSERT_NE (item, nullptr);
        manager->tree.updateVisibleItemsNow();
        auto& content = *manager->tree.getViewport()->getViewedComponent();
        mouse.pause();
        mouse.click (content,
                     juce::Point<float> ((float) (item->getIndentX() + 20),
                                         (float) (item->getY() + item->itemHeight / 2)));
        pump (10);
    }

    bool key (const juce::KeyPress& k)
    {
        auto* peer = window->getPeer();
        if (peer == nullptr)
            return false;
        const bool used = peer->handleKeyPress (k);
        pump (10);
        return used;
    }

    bool ctrlS() { return key (juce::KeyPress ('s', juce::ModifierKeys::ctrlModifier, 0)); }

    void typeText (const juce::String& text)
    {
        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
            key (juce::KeyPress ((int) *p, {}, *p));
    }

    // Selects the name panel's text and types name over it, then presses Return.
    void enterName (MPresetManager::SaveAsInlinePanel& panel, const juce::String& name)
    {
        ASSERT_TRUE (panel.isVisible());
        ASSERT_TRUE (panel.editor.hasKeyboardFocus (true)) << "the name editor should have the focus";
        panel.editor.selectAll();
        typeText (name);
        key (juce::KeyPress (juce::KeyPress::returnKey));
    }

    juce::String setting (const juce::String& id) const
    {
        return processor->getSettingValue (id, settingsType).toString();
    }

    bool mark() const { return processor->presetModifiedMark.load(); }

    // A parameter change while the processor's mark timer runs, then its tick.
    void touchParameter (const juce::String& id = "cv_t596_eqgain1k_sldr", float value = 0.8f)
    {
        // The value is normalised, 0 to 1, not in the parameter's own unit.
        auto* p = processor->getValueTreeState().getParameter (id);
        p->setValueNotifyingHost (value);
    }

    juce::StringArray rowNames() const
    {
        juce::StringArray names;
        for (const auto& path : manager->listModel.rows)
            names.add (MListBoxModel::presetDisplayName (path));
        return names;
    }

    // Every entry below a folder, as relative paths with their sizes.
    static juce::StringArray listing (const juce::File& folder)
    {
        juce::StringArray entries;
        for (const auto& e :
             juce::RangedDirectoryIterator (folder, true, "*",
                                            juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles))
            entries.add (e.getFile().getRelativePathFrom (folder) + ":" + juce::String (e.getFileSize()));
        // Directory order is not fixed; once sorted, two listings can be compared directly.
        entries.sort (false);
        return entries;
    }
};
} // namespace tarvolo::test
