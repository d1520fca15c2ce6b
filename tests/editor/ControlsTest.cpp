// The slider and button looks and the parameter controls, driven through real
// mouse events in a desktop window, checked by values and by pixels.

#include "GuiHarness.h"

#include "editor/controls/ButtonLAF.h"
#include "editor/controls/MSlider.h"
#include "editor/controls/MToggleButton.h"
#include "editor/controls/SliderLAF.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarvolo::test;

namespace
{
// Holds one slider with its look in a real window, ready drawn, so that a test can set a value or
// use the mouse and then read which frame appears. The look is declared first and so outlives the
// slider that points to it.
struct SliderRig
{
    // The slider is fully set up before it is shown, and the look then gets the same size as the
    // slider. The closing draw matters: the value box and the mouse handling of the look are there
    // only after it.
    SliderRig (int kind, int style, int w, int h, double lo, double hi, double step = 0.0, bool pinned = false)
        : look (kind, style),
          window (900, 600)
    {
        look.pinned = pinned; // owners pin before the first draw
        slider.setRange (lo, hi, step);
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 80, 20);
        slider.setLookAndFeel (&look);
        window.show (slider, { 50, 50, w, h });
        look.setSliderGeometry ((float) w, (float) h);
        slider.repaint();
        pump (20);
        (void) snapshot (slider); // first draw binds the look
    }
    // This body runs before any member is destroyed, so the slider lets go of the look while both
    // are alive.
    ~SliderRig() { slider.setLookAndFeel (nullptr); }

    // Reads the frame number back from the colour of one pixel. This works only after the test has
    // installed frames from indexFrames, whose colour carries their index; with the normal artwork
    // the result means nothing.
    int drawnIndex()
    {
        const auto img = snapshot (slider);
        // Sample the left fifth of the image: the reference-pitch display prints its
        // value as text over the right part of the frame.
        const auto rect = look.computeImageRect();
        // For the 116 pixel wide pitch display this is x = 23.2, rounded to 23, which is clear of
        // the printed value.
        const auto r = juce::Point<float> (rect.getX() + rect.getWidth() * 0.2f, rect.getCentreY()).roundToInt();
        return decodeIndex (img.getPixelAt (r.x, r.y));
    }

    LAFs::SliderLAF look;
    MSlider slider { "cv_t596_test_sldr" };
    TestWindow window;
    Mouse mouse;
};

int expectedFrame (int frameCount, double position)
{
    return (int) std::lround ((frameCount - 1) * position);
}

// The framework hands a look the slider's proportional position as a float, so a
// value placed exactly on a half frame lands on whichever side the float lies.
double positionAsDrawn (juce::Slider& s)
{
    // The cast to float and back repeats that loss of precision. Without it, a position of 0.5 /
    // 180 could be expected on frame 1 while the look draws frame 0.
    return (double) (float) s.valueToProportionOfLength (s.getValue());
}
} // namespace

TEST (SliderLook, FrameSelectionFollowsPositionForEveryContinuousKind)
{
    // w and h are the slider's size, fw and fh the size of one frame. The two heights differ where
    // the slider is taller than its image, as with kind 22: 80 against 39.
    struct Case
    {
        int kind, style, w, h, frames, fw, fh;
        double lo, hi;
    };
    const Case cases[] {
        { 1, 0, 167, 200, 181, 167, 167, 0.0, 1.0 },    { 18, 0, 92, 369, 157, 92, 349, -14.0, 14.0 },
        { 19, 0, 115, 367, 158, 115, 349, 0.0, 100.0 }, { 20, 3, 91, 32, 70, 91, 32, 0.1, 2.0 },
        { 22, 0, 150, 80, 101, 150, 39, -12.0, 12.0 },  { 23, 3, 116, 35, 113, 116, 34, 415.0, 450.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("kind " + std::to_string (c.kind));
        SliderRig rig (c.kind, c.style, c.w, c.h, c.lo, c.hi);
        rig.look.setFramesForTesting (indexFrames (c.frames, c.fw, c.fh));
        // 0.5 / (frames - 1) lies exactly between frames 0 and 1, the place where a wrong rounding
        // rule shows up. The two ends check that the index stays within the strip.
        for (double pos : { 0.0, 0.1, 0.25, 0.5, 0.5 / (c.frames - 1), 0.77, 1.0 })
        {
            rig.slider.setValue (c.lo + (c.hi - c.lo) * pos, juce::dontSendNotification);
            EXPECT_EQ (rig.drawnIndex(), expectedFrame (c.frames, positionAsDrawn (rig.slider))) << "position " << pos;
        }
    }
}

// Fixed frame numbers are used here, so a mistake shared by expectedFrame and the look would still
// be noticed. The knob has 181 frames: its ends are 0 and 180 and its middle is 90.
TEST (SliderLook, MainKnobEndsAndMiddleAndDriveHalfRoundsAwayFromZero)
{
    SliderRig knob (1, 0, 167, 200, 0.0, 1.0);
    knob.look.setFramesForTesting (indexFrames (181, 167, 167));
    knob.slider.setValue (0.0);
    EXPECT_EQ (knob.drawnIndex(), 0);
    knob.slider.setValue (1.0);
    EXPECT_EQ (knob.drawnIndex(), 180);
    knob.slider.setValue (0.5);
    EXPECT_EQ (knob.drawnIndex(), 90);

    SliderRig drive (19, 0, 115, 367, 0.0, 100.0, 1.0);
    drive.look.setFramesForTesting (indexFrames (158, 115, 349));
    drive.slider.setValue (50.0);
    EXPECT_EQ (drive.drawnIndex(), 79); // 78.5 rounds away from zero
}

// Needs no slider or window, as the rectangle follows from the geometry alone. The trim image
// keeps the shape of its 150 by 39 frame: 120 * 39 / 150 = 31.2, placed at the top. The fader
// image is 349 high and sits at the bottom, so it starts at 400 - 349 = 51.
TEST (SliderLook, ImageRectangleFromGeometry)
{
    LAFs::SliderLAF trim (22, 0);
    trim.setSliderGeometry (120.0f, 300.0f);
    EXPECT_EQ (trim.computeImageRect(), juce::Rectangle<float> (0.0f, 0.0f, 120.0f, 31.2f));
    LAFs::SliderLAF fader (18, 0);
    fader.setSliderGeometry (92.0f, 400.0f);
    EXPECT_EQ (fader.computeImageRect(), juce::Rectangle<float> (0.0f, 51.0f, 92.0f, 349.0f));
}

// A left click steps forward and wraps from 2 to 0; a right click steps back, from 2 to 1 and from
// 0 round to 2. The value is set before each click so that the steps do not depend on one another.
TEST (SliderLook, GraphTypeSelectorStepsAndWraps)
{
    SliderRig rig (16, 2, 126, 42, 0.0, 2.0, 1.0);
    rig.look.setFramesForTesting (indexFrames (3, 126, 42));
    rig.slider.setValue (2.0);
    rig.mouse.click (rig.slider, { 60, 20 });
    EXPECT_EQ (rig.slider.getValue(), 0.0);
    EXPECT_EQ (rig.drawnIndex(), 0);
    rig.mouse.pause();
    rig.slider.setValue (2.0);
    rig.mouse.click (rig.slider, { 60, 20 }, {}, true);
    EXPECT_EQ (rig.slider.getValue(), 1.0);
    rig.mouse.pause();
    rig.slider.setValue (0.0);
    rig.mouse.click (rig.slider, { 60, 20 }, {}, true);
    EXPECT_EQ (rig.slider.getValue(), 2.0);
    EXPECT_EQ (rig.drawnIndex(), 2);
}

// The switch is 396 high, so y 50 is in the upper half and y 300 in the lower. A plain click picks
// the half it hits, 0 above and 1 below. With shift the upper half leaves the value at 1, and a
// right click on the lower half gives 0.
TEST (SliderLook, ViewSwitchHalvesShiftAndRightClick)
{
    SliderRig rig (15, 1, 184, 396, 0.0, 1.0, 1.0);
    rig.slider.setValue (1.0);
    rig.mouse.click (rig.slider, { 90, 50 });
    EXPECT_EQ (rig.slider.getValue(), 0.0);
    rig.mouse.pause();
    rig.mouse.click (rig.slider, { 90, 300 });
    EXPECT_EQ (rig.slider.getValue(), 1.0);
    rig.mouse.pause();
    rig.mouse.click (rig.slider, { 90, 50 }, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (rig.slider.getValue(), 1.0);
    rig.mouse.pause();
    rig.mouse.click (rig.slider, { 90, 300 }, {}, true);
    EXPECT_EQ (rig.slider.getValue(), 0.0);

    // the push rim shows on the lit half exactly while the mouse is down
    const auto idle = snapshot (rig.slider);
    rig.mouse.pause();
    rig.mouse.press (rig.slider, { 90, 300 }, {}, true);
    EXPECT_TRUE (rig.look.isPressed());
    const auto held = snapshot (rig.slider);
    rig.mouse.release (rig.slider, { 90, 300 });
    EXPECT_FALSE (rig.look.isPressed());
    // The lower half starts at 198. The same spot, 12 pixels in from the corner, is compared in
    // the lower half while held and in the upper half while idle, so the rim is the expected
    // difference.
    EXPECT_NE (held.getPixelAt (12, 12 + 198), idle.getPixelAt (12, 12));
    // wheel over the switch never leaves the two positions
    for (int i = 0; i < 5; ++i)
    {
        // A small wheel movement must end on 0 or 1, never between them, whichever position the
        // switch was in before.
        rig.mouse.wheel (rig.slider, { 90, 100 }, 0.3f);
        const double v = rig.slider.getValue();
        EXPECT_TRUE (v == 0.0 || v == 1.0);
    }
}

// With a sensitivity of 200 pixels for the whole range, dragging up from 150 to 50 covers 100
// pixels and should give 0.5. The tolerance of 0.02 equals 4 pixels of travel.
TEST (SliderLook, DragSensitivityFineModeAndResets)
{
    SliderRig rig (1, 0, 167, 200, 0.0, 1.0);
    rig.slider.setMouseDragSensitivity (200);
    rig.slider.setDoubleClickReturnValue (true, 0.25, juce::ModifierKeys::altModifier);
    rig.slider.setValue (0.0);
    rig.mouse.press (rig.slider, { 80, 150 });
    // The drag is sent in steps of 5 pixels, as a real mouse would deliver it, rather than as one
    // jump.
    for (int y = 145; y >= 50; y -= 5)
        rig.mouse.drag (rig.slider, { 80, (float) y });
    rig.mouse.release (rig.slider, { 80, 50 });
    EXPECT_NEAR (rig.slider.getValue(), 0.5, 0.02);

    // Ctrl-drag switches to the look's fine (velocity) mode
    rig.mouse.pause();
    rig.slider.setValue (0.0);
    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    rig.mouse.press (rig.slider, { 80, 150 }, ctrl);
    for (int y = 145; y >= 50; y -= 5)
        rig.mouse.drag (rig.slider, { 80, (float) y }, ctrl);
    rig.mouse.release (rig.slider, { 80, 50 }, ctrl);
    EXPECT_GT (rig.slider.getValue(), 0.0);
    // The same 100 pixels gave about 0.5 without Ctrl, so a result above 0 but below 0.4 shows
    // that the finer mode was in use.
    EXPECT_LT (rig.slider.getValue(), 0.4);

    rig.mouse.pause();
    rig.slider.setValue (0.9);
    rig.mouse.doubleClick (rig.slider, { 80, 80 });
    EXPECT_DOUBLE_EQ (rig.slider.getValue(), 0.25);
    rig.mouse.pause();
    rig.slider.setValue (0.9);
    // Alt was passed to setDoubleClickReturnValue as the modifier for a single click, so one
    // alt-click resets to 0.25 just as a double click does.
    rig.mouse.click (rig.slider, { 80, 80 }, juce::ModifierKeys::altModifier);
    EXPECT_DOUBLE_EQ (rig.slider.getValue(), 0.25);

    rig.mouse.pause();
    rig.slider.setValue (0.5);
    rig.mouse.wheel (rig.slider, { 80, 80 }, 0.5f);
    EXPECT_GT (rig.slider.getValue(), 0.5);
}

TEST (SliderLook, ValueBoxFadesInOnHoverAndOutAfterLeaving)
{
    SliderRig rig (1, 0, 167, 200, 0.0, 1.0);
    // The box is there because the rig has already drawn once. The assertion stops the test before
    // a null pointer could be used.
    auto* box = rig.look.getValueBox();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getAlpha(), 0.0f);
    // The fade counts timer ticks; a loaded machine delivers them later, never
    // sooner, so the waits below are upper bounds and the lingering check holds.
    rig.mouse.move (rig.slider, { 80, 80 });
    pumpUntil ([&] { return box->getAlpha() == 1.0f; }, 3000);
    EXPECT_FLOAT_EQ (box->getAlpha(), 1.0f);
    // This point is outside the slider, which ends at x 217 and y 250, so the pointer has left it
    // and the fade-out can begin.
    rig.mouse.move (rig.window, { 800, 550 });
    pump (600);
    EXPECT_FLOAT_EQ (box->getAlpha(), 1.0f); // still lingering
    pumpUntil ([&] { return box->getAlpha() == 0.0f; }, 6000);
    EXPECT_EQ (box->getAlpha(), 0.0f);
}

TEST (SliderLook, PinnedValueBoxNeverFades)
{
    SliderRig rig (18, 0, 92, 369, -14.0, 14.0, 0.0, true);
    auto* box = rig.look.getValueBox();
    ASSERT_NE (box, nullptr);
    rig.mouse.move (rig.slider, { 40, 100 });
    rig.mouse.move (rig.window, { 800, 550 });
    // An unpinned box may linger at full alpha for a while, as the 600 ms wait in the test above
    // shows, so the wait here is three times as long before the alpha is read.
    pump (1800);
    EXPECT_FLOAT_EQ (box->getAlpha(), 1.0f);
}

TEST (ParameterControls, NamesAndCircularHitArea)
{
    MSlider s ("cv_t596_eqgain1k_sldr");
    EXPECT_EQ (s.getName(), "cv_t596_eqgain1k_sldr");
    MToggleButton t ("cv_t596_eq0actv_btn");
    EXPECT_EQ (t.getName(), "cv_t596_eq0actv_btn");
    t.setSize (40, 30);
    // Before a shape is set the corner counts as a hit, so the default area is not the circle
    // tested next.
    EXPECT_TRUE (t.hitTest (1, 1));
    t.hitShape = 2;
    // Centre and radius are relative to the size. On a 40 by 30 button, a centre of 1.0, 1.0 is
    // the point (20, 15), half the width and half the height, and a radius of 0.75 is taken from
    // the half height: 15 * 0.75 = 11.25.
    t.hitCentreX = t.hitCentreY = 1.0f;
    t.hitRadius = 0.75f;
    EXPECT_TRUE (t.hitTest (20, 15));
    EXPECT_TRUE (t.hitTest (31, 15));  // 11 from the centre
    EXPECT_FALSE (t.hitTest (32, 15)); // 12 from the centre, outside 11.25
    EXPECT_FALSE (t.hitTest (1, 1));
}

namespace
{
// The button counterpart of SliderRig, with the same member order and the same draw at the end of
// the constructor so that the look is in use before the first mouse event.
struct ButtonRig
{
    ButtonRig (int kind, bool momentary, int w, int h)
        : look (kind, momentary),
          window (600, 400)
    {
        // Clicks have to flip the toggle state by themselves, because the tests read that state
        // straight after a click.
        button.setClickingTogglesState (true);
        button.setLookAndFeel (&look);
        window.show (button, { 40, 40, w, h });
        look.setButtonGeometry ((float) w, (float) h, 0, 0, 0, 0);
        pump (20);
        (void) snapshot (button);
    }
    ~ButtonRig() { button.setLookAndFeel (nullptr); }

    LAFs::ButtonLAF look;
    MToggleButton button { "cv_t596_test_btn" };
    TestWindow window;
    Mouse mouse;
};

// Draws the component anew on each call, so two calls compare its looks at two different moments.
// x and y count from the component's own corner.
juce::Colour at (juce::Component& c, int x, int y)
{
    return snapshot (c).getPixelAt (x, y);
}
} // namespace

// The image has no width until a geometry is set. An image size of 0 by 0 fills the button, while
// a given size is centred: (40 - 30) / 2 = 5 and (20 - 10) / 2 = 5.
TEST (ButtonLook, GeometryRules)
{
    LAFs::ButtonLAF look (8, false);
    EXPECT_EQ (look.getImageRect().getWidth(), 0.0f);
    look.setButtonGeometry (40, 20, 0, 0, 0, 0);
    EXPECT_EQ (look.getImageRect(), juce::Rectangle<float> (0, 0, 40, 20));
    look.setButtonGeometry (40, 20, 30, 10, 0, 0);
    EXPECT_EQ (look.getImageRect(), juce::Rectangle<float> (5, 5, 30, 10));
}

TEST (ButtonLook, ToggleShowsOnFrameAndStateImagesOverride)
{
    ButtonRig rig (36, false, 50, 38);
    const auto off = snapshot (rig.button);
    rig.mouse.click (rig.button, centreOf (rig.button));
    EXPECT_TRUE (rig.button.getToggleState());
    const auto on = snapshot (rig.button);
    bool differs = false;
    for (int y = 0; y < 38 && ! differs; ++y)
        for (int x = 0; x < 50 && ! differs; ++x)
            differs = on.getPixelAt (x, y) != off.getPixelAt (x, y);
    EXPECT_TRUE (differs);
    // The button is switched on at this point, yet state 1 shows the off picture. State 0 lets the
    // toggle state decide again, and so the on picture returns. The pixel compared is the middle
    // of the 50 by 38 button.
    rig.look.setStateImages (1);
    EXPECT_EQ (at (rig.button, 25, 19), off.getPixelAt (25, 19));
    rig.look.setStateImages (0);
    EXPECT_EQ (at (rig.button, 25, 19), on.getPixelAt (25, 19));
}

TEST (ButtonLook, LedKeyShowsPushRimExactlyWhileHeld)
{
    ButtonRig rig (2, false, 184, 198);
    // The sampled point is close to the left edge at about half height, where the rim appears, and
    // well away from the press at the centre.
    const auto before = at (rig.button, 8, 100);
    rig.mouse.press (rig.button, { 92, 99 });
    EXPECT_TRUE (rig.look.isPressed());
    const auto held = at (rig.button, 8, 100);
    rig.mouse.release (rig.button, { 92, 99 });
    EXPECT_FALSE (rig.look.isPressed());
    EXPECT_NE (held, before);
    // The rim may darken this pixel or leave its brightness about the same, but must not make it
    // clearly brighter.
    EXPECT_LT (held.getBrightness(), before.getBrightness() + 0.01f);
}

// The button turns on with the click, is still on after 150 ms and is off again by 550 ms. The
// click count stays at 1, so the later switch-off does not run onClick a second time.
TEST (ButtonLook, MomentaryButtonSwitchesItselfOffWithoutNotifying)
{
    ButtonRig rig (21, true, 62, 38);
    int clicks = 0, changes = 0;
    rig.button.onClick = [&] { ++clicks; };
    rig.button.onStateChange = [&] { ++changes; };
    rig.mouse.click (rig.button, centreOf (rig.button));
    EXPECT_TRUE (rig.button.getToggleState());
    EXPECT_EQ (clicks, 1);
    pump (150);
    EXPECT_TRUE (rig.button.getToggleState());
    pump (400);
    EXPECT_FALSE (rig.button.getToggleState());
    EXPECT_EQ (clicks, 1);
}

TEST (ButtonLook, CopyButtonSwitchesArrowFrames)
{
    LAFs::ButtonLAF look (20, true);
    const auto toB = look.getOffImage();
    look.refreshIcon (true);
    // Compares which pixel block the image refers to, not its content. The copy in toB keeps the
    // first block alive, so its address cannot be reused for the second image.
    EXPECT_NE (look.getOffImage().getPixelData(), toB.getPixelData());
    look.refreshIcon (false);
    EXPECT_TRUE (look.getOffImage().isValid());
}
