/*
 * Drives real JUCE components from the message thread: TestWindow gives them a desktop peer, Mouse
 * turns component positions into peer events, and the pump functions let timers, async updates and
 * repaints run. A component must be in a shown window before Mouse can reach it, and results that
 * arrive asynchronously need a pump after the gesture. RepaintProbe and the snapshot functions
 * then show what was painted.
 */
#include "GuiHarness.h"

namespace tarvolo::test
{
void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

bool pumpUntil (const std::function<bool()>& condition, int maxMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) maxMilliseconds;
    // The condition is tested before any pumping and once more after the last pump, so one that
    // already holds succeeds even with a time limit of 0.
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        pump (10);
    }
    return true;
}

TestWindow::TestWindow (int width, int height)
{
    // The framework asks the X server where the real pointer is (hover checks,
    // enter and leave events of a newly mapped window). Tests drive the mouse
    // through the peer, so park the real pointer in the far corner of the virtual
    // screen, outside every test window, where it can never stand over a control.
    juce::Desktop::setMousePosition ({ 2550, 1430 });
    // Set before addToDesktop, which chooses an opaque or a semi-transparent native window from
    // it.
    setOpaque (true);
    setSize (width, height);
    setTopLeftPosition (40, 40);
    addToDesktop (0);
    setVisible (true);
    pump (30);
}

TestWindow::~TestWindow()
{
    // Only detaches the children; they belong to the test that showed them.
    removeAllChildren();
}

void TestWindow::show (juce::Component& child, juce::Rectangle<int> bounds)
{
    addAndMakeVisible (child);
    child.setBounds (bounds);
}

juce::Point<float> centreOf (const juce::Component& c)
{
    return c.getLocalBounds().toFloat().getCentre();
}

RepaintProbe& RepaintProbe::attach (juce::Component& c)
{
    auto* probe = new RepaintProbe (c);
    // The component takes ownership and deletes any earlier cached image, so attaching a second
    // probe leaves the first reference dangling.
    c.setCachedComponentImage (probe);
    return *probe;
}

void RepaintProbe::paint (juce::Graphics& g)
{
    ++paints;
    if (onPaint)
    {
        // Keeps clip, colour or transform changes made by the hook out of the component's own
        // painting.
        juce::Graphics::ScopedSaveState state (g);
        onPaint (g);
    }
    // What painting without a cached image does (Component::paintWithinParentContext).
    owner.paintEntireComponent (g, false);
}

bool RepaintProbe::invalidateAll()
{
    requests.add (owner.getLocalBounds());
    // True lets the repaint carry on to the parent and the window; false would stop it here.
    return true;
}

bool RepaintProbe::invalidate (const juce::Rectangle<int>& area)
{
    requests.add (area);
    return true;
}

void RepaintProbe::reset()
{
    paints = 0;
    requests.clear();
}

void Mouse::send (juce::Component& target, juce::Point<float> pos, juce::ModifierKeys mods)
{
    auto* peer = target.getPeer();
    jassert (peer != nullptr);
    if (peer == nullptr)
        return;
    const auto global = target.localPointToGlobal (pos);
    const auto inPeer = peer->globalToLocal (global);
    // Set before the event goes out, because handlers may read the global modifiers instead of
    // those in the event. They stay set until the next event or release.
    juce::ModifierKeys::currentModifiers = mods;
    // Event times come from this counter, not the real clock, so click spacing doesn't depend on
    // how fast the test runs.
    time += 20;
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, mods,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
}

void Mouse::move (juce::Component& target, juce::Point<float> pos, juce::ModifierKeys keys)
{
    send (target, pos, keys.withoutMouseButtons());
}

void Mouse::press (juce::Component& target, juce::Point<float> pos, juce::ModifierKeys keys, bool right)
{
    // Moves there with no button first, so hover and enter handling is done before the button goes
    // down.
    send (target, pos, keys.withoutMouseButtons());
    send (target, pos,
          keys.withoutMouseButtons().withFlags (right ? juce::ModifierKeys::rightButtonModifier
                                                      : juce::ModifierKeys::leftButtonModifier));
}

void Mouse::drag (juce::Component& target, juce::Point<float> pos, juce::ModifierKeys keys, bool right)
{
    // A move with a button flag set is a drag; pass the same right value as to press, or the held
    // button appears to change.
    send (target, pos,
          keys.withoutMouseButtons().withFlags (right ? juce::ModifierKeys::rightButtonModifier
                                                      : juce::ModifierKeys::leftButtonModifier));
}

void Mouse::release (juce::Component& target, juce::Point<float> pos, juce::ModifierKeys keys)
{
    send (target, pos, keys.withoutMouseButtons());
    juce::ModifierKeys::currentModifiers = {};
}

void Mouse::click (juce::Component& target, juce::Point<float> pos, juce::ModifierKeys keys, bool right)
{
    press (target, pos, keys, right);
    release (target, pos, keys);
}

void Mouse::doubleClick (juce::Component& target, juce::Point<float> pos, juce::ModifierKeys keys)
{
    // Each click sends three events 20 ms apart, so the two button presses fall 60 ms apart at the
    // same spot, close enough to count as a double-click.
    click (target, pos, keys);
    click (target, pos, keys);
}

void Mouse::wheel (juce::Component& target, juce::Point<float> pos, float deltaY)
{
    auto* peer = target.getPeer();
    if (peer == nullptr)
        return;
    // Puts the pointer over the target first. This also clears the global modifiers, so the wheel
    // turns with no keys held.
    move (target, pos);
    juce::MouseWheelDetails w;
    w.deltaX = 0.0f;
    w.deltaY = deltaY;
    w.isReversed = false;
    w.isSmooth = false;
    w.isInertial = false;
    time += 20;
    peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse,
                            peer->globalToLocal (target.localPointToGlobal (pos)), time, w);
}

juce::Image snapshot (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}

juce::Array<juce::Image> indexFrames (int count, int width, int height)
{
    juce::Array<juce::Image> frames;
    for (int i = 0; i < count; ++i)
    {
        juce::Image img (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        // Index 300 gives red 44 and green 1, which decodeIndex turns back into 44 + 256 * 1 =
        // 300. Two 8-bit channels hold indices up to 65535.
        img.clear (img.getBounds(), juce::Colour ((juce::uint8) (i & 255), (juce::uint8) (i >> 8), (juce::uint8) 0x40));
        frames.add (img);
    }
    return frames;
}

int decodeIndex (juce::Colour c)
{
    // Blue marks a frame pixel; another colour, such as the TestWindow background with blue 0x20,
    // gives -1.
    if (c.getBlue() != 0x40)
        return -1;
    return c.getRed() + 256 * c.getGreen();
}

juce::File artefactFolder()
{
    juce::File dir (TARVOLO_TEST_ARTEFACT_DIR);
    dir.createDirectory();
    return dir;
}
} // namespace tarvolo::test
