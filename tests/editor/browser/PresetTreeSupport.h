/*
 * Builds a two-row preset tree over a presets root in a temporary home and records what the tree
 * tells the outside. Tests first write folders and presets, then call build() and open rows, and
 * later read the alerts and the reported selections. Alerts and modifier keys are global state, so
 * one harness should be alive at a time, and its destructor resets both.
 */
#pragma once

// A preset tree as the preset manager builds it, over a fresh presets root.

#include "editor/browser/MTreeViewItem.h"
#include "editor/browser/PresetAlerts.h"
#include "support/TestEnvironment.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvolo::test
{
struct PresetTreeHarness
{
    explicit PresetTreeHarness (const juce::String& purpose)
        : home (purpose)
    {
        root().createDirectory();
        // The sink captures this harness, so it must be removed before the harness goes away.
        setPresetAlertSink ([this] (const juce::String& title, const juce::String& text)
                            { alerts.add (title + " | " + text); });
    }

    ~PresetTreeHarness()
    {
        // The tree refers to the root item by plain pointer, so it goes first.
        tree.reset();
        superRoot.reset();
        setPresetAlertSink ({});
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    }

    juce::File root() const { return home.documents().getChildFile ("Corvane/T596 Tarvolo/Presets"); }

    juce::File makeFolder (const juce::String& relative) const
    {
        auto f = root().getChildFile (relative);
        f.createDirectory();
        return f;
    }

    // Missing parent folders are made as well, and an existing file is overwritten.
    juce::File makePreset (const juce::String& relative, const juce::String& content = "preset") const
    {
        auto f = root().getChildFile (relative);
        f.getParentDirectory().createDirectory();
        f.replaceWithText (content);
        return f;
    }

    void build()
    {
        // Lets build() run again: the old tree is gone before the root item it points to is
        // replaced.
        tree.reset();
        superRoot = std::make_unique<SuperRootItem>();
        auto report = [this] (juce::File& f) { reported.add (f.getFullPathName()); };
        // The order is fixed: favourites() reads index 0 and presetsRoot() index 1.
        superRoot->addSubItem (new FavoritesTreeItem (report));
        superRoot->addSubItem (new MTreeViewItem (root(), report));
        tree = std::make_unique<MTreeView> ("tree");
        tree->setBounds (0, 0, 300, 400);
        tree->setRootItemVisible (false);
        tree->setRootItem (superRoot.get());
    }

    MTreeViewItem& favourites() const { return *superRoot->getSubItem (0); }
    MTreeViewItem& presetsRoot() const { return *superRoot->getSubItem (1); }

    // Lists the direct children in tree order, whether or not they are visible.
    static juce::StringArray childNames (const MTreeViewItem& item)
    {
        juce::StringArray names;
        for (int i = 0; i < item.getNumSubItems(); ++i)
            names.add (item.getSubItem (i)->folder.getFileName());
        return names;
    }

    // Visible rows as "depth:name", the favourites row as "Favorites".
    juce::StringArray rows() const
    {
        // Brings the layout up to date first, so that the row count matches the open folders.
        tree->updateVisibleItemsNow();
        juce::StringArray result;
        for (int r = 0; r < tree->getNumRowsInTree(); ++r)
        {
            auto* item = tree->getItemOnRow (r);
            const auto name =
                item->getUniqueName() == "virtual:FAVORITES" ? juce::String ("Favorites") : item->folder.getFileName();
            result.add (juce::String (item->getDepth()) + ":" + name);
        }
        return result;
    }

    // Runs the message loop for the given time, so posted refreshes are carried out.
    static void pump (int ms = 30) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    // Declared first and so destroyed last, and ready when the constructor calls root().
    ScopedFreshHome home;
    std::unique_ptr<SuperRootItem> superRoot;
    std::unique_ptr<MTreeView> tree;
    juce::StringArray alerts, reported;
};
} // namespace tarvolo::test
