/*
 * Drives a real editor window from a test: it opens the editor on the desktop, runs audio through
 * the processor on a second thread and works the popup menu with mouse events. Popups and dialogs
 * are windows of their own, so they are found by scanning the desktop, not the editor's children.
 * The menu helpers build on each other: a click on the button yields the first window, items are
 * matched by their text, and hovering over one opens the next level. The pumps between steps give
 * timers and asynchronous results time to arrive.
 */
#include "EditorTestSupport.h"

#include <cmath>

#if JUCE_WINDOWS
#    ifndef NOMINMAX
#        define NOMINMAX
#    endif
#    include <windows.h>
#endif

namespace tarvolo::test
{
OpenEditor::OpenEditor (PluginProcessor& p)
    : processor (p)
{
    editor.reset (dynamic_cast<PluginEditor*> (processor.createEditorIfNeeded()));
    if (editor == nullptr)
        return;
    editor->setTopLeftPosition (20, 20);
    editor->addToDesktop (0);
    editor->setVisible (true);
    pump (60);
}

OpenEditor::~OpenEditor()
{
    close();
}

void OpenEditor::close()
{
    if (editor == nullptr)
        return;
    // The processor must drop its pointer to the active editor before the editor is destroyed. The
    // null check above lets the destructor follow an explicit close().
    processor.editorBeingDeleted (editor.get());
    editor.reset();
}

AudioThread::AudioThread (PluginProcessor& p)
    : processor (p)
{
    // Prepared before the thread starts, so no block reaches an unprepared processor; 256 matches
    // the buffer below.
    processor.prepareToPlay (48000.0, 256);
    thread = std::thread (
        [this]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            juce::Random noise (7);
            double phase = 0.0;
            while (running.load())
            {
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                {
                    // The sine peaks at 0.3 and the noise adds at most 0.025. The buffer is
                    // refilled for each block because processBlock writes its output into it, and
                    // phase carries over so the tone has no jump between blocks.
                    const auto s = (float) (0.3 * std::sin (phase)) + 0.05f * (noise.nextFloat() - 0.5f);
                    phase += 2.0 * juce::MathConstants<double>::pi * 220.0 / 48000.0;
                    buffer.setSample (0, i, s);
                    buffer.setSample (1, i, s);
                }
                processor.processBlock (buffer, midi);
                ++processed;
                // 256 samples last about 5.3 ms at 48 kHz, so a 4 ms sleep plus the processing
                // runs near real time.
                std::this_thread::sleep_for (std::chrono::milliseconds (4));
            }
        });
}

AudioThread::~AudioThread()
{
    stop();
}

void AudioThread::stop()
{
    running = false;
    // After a join the thread is no longer joinable, so a second stop(), as from the destructor,
    // does nothing.
    if (thread.joinable())
        thread.join();
}

juce::Array<juce::Component*> popupMenuWindows()
{
    juce::Array<juce::Component*> windows;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isVisible())
            windows.add (c);
    return windows;
}

juce::Array<juce::Component*> menuItems (juce::Component& menuWindow)
{
    juce::Array<juce::Component*> items;
    for (auto* child : menuWindow.getChildren())
        if (child->isVisible() && child->getHeight() > 0)
            items.add (child);
    std::sort (items.begin(), items.end(), [] (auto* a, auto* b) { return a->getY() < b->getY(); });
    return items;
}

juce::String menuItemText (juce::Component& item)
{
    // Without an accessibility handler the text is empty and matches no named item.
    if (auto* handler = item.getAccessibilityHandler())
        return handler->getTitle();
    return {};
}

juce::Component* openMenuThroughButton (PluginEditor& editor, Mouse& mouse)
{
    // The popup dismisses itself unless one of our windows has the focus (on
    // Windows: unless ours is the foreground window).
    if (auto* peer = editor.getPeer())
    {
#if JUCE_WINDOWS
        SetForegroundWindow ((HWND) peer->getNativeHandle());
#endif
        peer->grabFocus();
    }
    pump (30);
    auto& button = editor.menuButton;
    juce::Desktop::setMousePosition (button.localPointToGlobal (centreOf (button)).roundToInt());
    mouse.pause();
    mouse.click (button, centreOf (button));
    pump (350); // the popup ignores a release within 250 ms of opening
    const auto windows = popupMenuWindows();
    return windows.isEmpty() ? nullptr : windows.getFirst();
}

namespace
{
// Moves onto an item (which opens its sub-menu after a short hover) and, when
// click is set, clicks it.
void pointAt (Mouse& mouse, juce::Component& item, bool click)
{
    const auto centre = centreOf (item);
    // The desktop's mouse position moves along with the event, since an open popup also polls it
    // on a timer.
    juce::Desktop::setMousePosition (item.localPointToGlobal (centre).roundToInt());
    mouse.move (item, centre);
    pump (250);
    mouse.move (item, centre);
    pump (150);
    if (click)
    {
        mouse.press (item, centre);
        pump (60);
        mouse.release (item, centre);
        pump (120);
    }
}
} // namespace

bool chooseFromMenuThroughButton (PluginEditor& editor, Mouse& mouse, const juce::StringArray& path)
{
    auto* window = openMenuThroughButton (editor, mouse);
    for (int level = 0; level < path.size(); ++level)
    {
        if (window == nullptr)
            return false;
        juce::Component* target = nullptr;
        for (auto* item : menuItems (*window))
            if (menuItemText (*item) == path[level])
                target = item;
        if (target == nullptr)
            return false;
        const bool last = level == path.size() - 1;
        pointAt (mouse, *target, last);
        if (! last)
        {
            const auto windows = popupMenuWindows();
            // Relies on desktop order, parents before sub-menus: after hovering at level 0,
            // windows[1] is the sub-menu. If it did not open, null makes the next round return
            // false.
            window = windows.size() > level + 1 ? windows[level + 1] : nullptr;
        }
    }
    pump (100);
    // True means the click dismissed the menu, not that the item's action succeeded.
    return popupMenuWindows().isEmpty();
}

bool hoverMenuItem (juce::Component& menuWindow, Mouse& mouse, const juce::String& text)
{
    for (auto* item : menuItems (menuWindow))
        if (menuItemText (*item) == text)
        {
            pointAt (mouse, *item, false);
            return true;
        }
    return false;
}

juce::DialogWindow* findDialog (const juce::String& title)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* d = dynamic_cast<juce::DialogWindow*> (desktop.getComponent (i));
            d != nullptr && d->getName() == title)
            return d;
    return nullptr;
}

void closeAllDialogs()
{
    auto& desktop = juce::Desktop::getInstance();
    // Counts down so that a dialog leaving the desktop does not shift the indices still to visit.
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* d = dynamic_cast<juce::DialogWindow*> (desktop.getComponent (i)))
            d->exitModalState (0);
    pump (80);
}

juce::File saveSnapshot (juce::Component& c, const juce::String& fileName)
{
    const auto file = artefactFolder().getChildFile (fileName);
    // FileOutputStream appends to an existing file, so an old image would stay in front of the new
    // one.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (snapshot (c), out);
    return file;
}
} // namespace tarvolo::test
