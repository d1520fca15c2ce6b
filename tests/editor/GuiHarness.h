#pragma once

// Helpers of the GUI tests: a real desktop window to put components in, mouse
// and wheel events fed through the window's peer (the same path as events from
// the X server), and pixel reads of component snapshots. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tarvolo::test
{
// Runs the message loop for the given time (timers, async updates, repaints).
void pump (int milliseconds);

// Runs the message loop until the condition holds or the time is up; true when it
// held. For results that framework timers deliver at an interval of their own
// choosing (the parameter-to-value-tree flush backs off to 500 ms when idle).
bool pumpUntil (const std::function<bool()>& condition, int maxMilliseconds = 2000);

// A top-level window holding the components under test.
class TestWindow : public juce::Component
{
public:
    explicit TestWindow (int width = 600, int height = 400);
    ~TestWindow() override;

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff202020)); }
    void show (juce::Component& child, juce::Rectangle<int> bounds);
};

// Mouse input through the peer. Positions are in the target's own coordinates;
// mods are the keyboard modifiers held (Shift, Ctrl, Alt), which are also set as
// juce::ModifierKeys::currentModifiers for the duration of the gesture.
class Mouse
{
public:
    void move (juce::Component& target, juce::Point<float> pos, juce::ModifierKeys keys = {});
    void press (juce::Component& target, juce::Point<float> pos, juce::ModifierKeys keys = {}, bool right = false);
    void drag (juce::Component& target, juce::Point<float> pos, juce::ModifierKeys keys = {}, bool right = false);
    void release (juce::Component& target, juce::Point<float> pos, juce::ModifierKeys keys = {});
    void click (juce::Component& target, juce::Point<float> pos, juce::ModifierKeys keys = {}, bool right = false);
    void doubleClick (juce::Component& target, juce::Point<float> pos, juce::ModifierKeys keys = {});
    void wheel (juce::Component& target, juce::Point<float> pos, float deltaY);
    // Moves far away so that the next click is never taken for a double-click.
    void pause() { time += 2000; }

private:
    void send (juce::Component& target, juce::Point<float> pos, juce::ModifierKeys mods);
    juce::int64 time = juce::Time::currentTimeMillis();
};

juce::Point<float> centreOf (const juce::Component& c);

// A paint hook: installed as a component's cached image, it counts the
// component's paints and the repaints asked of it (its own and its children's,
// in its coordinates), and paints the component exactly as it would be painted
// without it. The component owns the probe; attach returns it.
class RepaintProbe : public juce::CachedComponentImage
{
public:
    static RepaintProbe& attach (juce::Component& c);

    void paint (juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override {}

    // Forgets what was counted so far.
    void reset();

    int paints = 0;
    juce::Array<juce::Rectangle<int>> requests;
    // Called at each paint, before the component paints, with its context (whose
    // clip is the area being painted).
    std::function<void (juce::Graphics&)> onPaint;

private:
    explicit RepaintProbe (juce::Component& c)
        : owner (c)
    {
    }
    juce::Component& owner;
};

// Snapshot of a component as it paints now.
juce::Image snapshot (juce::Component& c);

// Frames that encode their index as colour (red = index & 255, green = index >> 8,
// blue 0x40), for checking which frame a look draws.
juce::Array<juce::Image> indexFrames (int count, int width, int height);
int decodeIndex (juce::Colour c);

juce::File artefactFolder();
} // namespace tarvolo::test
