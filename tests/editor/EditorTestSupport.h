#pragma once

// Shared rig of the editor-window tests: a processor in a fresh home, its editor
// as a real top-level window, a thread that runs audio blocks through the
// processor, and helpers to find the popup menu and dialog windows on screen.
// Message thread only, apart from the audio thread it runs.

#include "GuiHarness.h"

#include "editor/PluginEditor.h"
#include "engine/PluginProcessor.h"

#include <atomic>
#include <memory>
#include <thread>

namespace tarvolo::test
{
// The editor that the processor creates, shown on the desktop at (20, 20).
class OpenEditor
{
public:
    explicit OpenEditor (PluginProcessor& processor);
    ~OpenEditor();

    PluginEditor& operator*() const { return *editor; }
    PluginEditor* operator->() const { return editor.get(); }
    PluginEditor* get() const { return editor.get(); }
    void close();

private:
    PluginProcessor& processor;
    std::unique_ptr<PluginEditor> editor;
};

// Prepares the processor (48 kHz, 256) and runs a sine-and-noise signal through
// processBlock on its own thread, like a host's audio thread, until stopped.
class AudioThread
{
public:
    explicit AudioThread (PluginProcessor& processor);
    ~AudioThread();
    void stop();
    int blocks() const noexcept { return processed.load(); }

private:
    PluginProcessor& processor;
    std::atomic<bool> running { true };
    std::atomic<int> processed { 0 };
    std::thread thread;
};

// Top-level popup menu windows now on screen, outermost first.
juce::Array<juce::Component*> popupMenuWindows();
// The item components of a menu window, in menu order, and an item's text.
juce::Array<juce::Component*> menuItems (juce::Component& menuWindow);
juce::String menuItemText (juce::Component& item);
// Clicks the menu button through the window's peer (the real pointer is moved
// there too, since the popup follows it) and returns the popup window, or null.
juce::Component* openMenuThroughButton (PluginEditor& editor, Mouse& mouse);
// Chooses an entry of the real popup by its texts, hovering over each sub-menu
// entry until its sub-menu opens, e.g. { "User Guide", "Dark Mode", "German" }.
// True when the entry was clicked and the popup has gone.
bool chooseFromMenuThroughButton (PluginEditor& editor, Mouse& mouse, const juce::StringArray& path);
// Hovers over the entry of an open menu window with the given text until its
// sub-menu opens. False when the window has no such entry.
bool hoverMenuItem (juce::Component& menuWindow, Mouse& mouse, const juce::String& text);
// The dialog window with the given title, or null.
juce::DialogWindow* findDialog (const juce::String& title);
// Closes every dialog window and waits for them to go.
void closeAllDialogs();

// Snapshot of a component saved as a PNG in the artefact folder.
juce::File saveSnapshot (juce::Component& c, const juce::String& fileName);
} // namespace tarvolo::test
