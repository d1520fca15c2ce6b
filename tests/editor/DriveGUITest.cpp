// The Drive page on screen with the real processor: bindings, layout, the LEDs
// following their faders (by value and by the frame they draw), clicks, and a
// snapshot of the page with audio running.

#include "GuiHarness.h"

#include "editor/pages/DriveGUI.h"
#include "editor/pages/ExtraComponent.h"
#include "engine/PluginProcessor.h"
#include "shared/Identifiers.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarvolo::test;

namespace
{
// Members are built in the order they are declared and destroyed in reverse: the fresh home is in
// place before the processor is constructed, and the page goes before the window that shows it and
// the processor it refers to. Keep this order when adding members.
class DrivePage : public ::testing::Test
{
protected:
    DrivePage()
    {
        // The same rate and block length as in runAudio; change them together.
        processor.prepareToPlay (44100.0, 512);
        window.show (page, { 0, 0, 642, 306 });
        pump (100);
    }
    // Runs before the members are destroyed, so the page is still alive while the processor
    // releases its resources.
    ~DrivePage() override { processor.releaseResources(); }

    // The id must exist, as the pointer is dereferenced without a check.
    juce::RangedAudioParameter& param (const juce::String& id)
    {
        return *processor.getValueTreeState().getParameter (id);
    }
    // In the parameter's own units, 0..100 for a drive. setValueNotifyingHost takes 0..1 instead,
    // which is why the tests pass drives through convertTo0to1.
    float value (const juce::String& id) { return processor.getValueTreeState().getRawParameterValue (id)->load(); }

    // Frame index the LED draws now, decoded from frames that encode it as colour.
    int ledFrame (int k)
    {
        // The LED must have been given indexFrames first, since the index is read from the colour
        // of the centre pixel.
        const auto img = snapshot (page.getLed (k));
        return decodeIndex (img.getPixelAt (img.getWidth() / 2, img.getHeight() / 2));
    }

    void runAudio (int blocks)
    {
        juce::MidiBuffer midi;
        for (int i = 0; i < blocks; ++i)
        {
            juce::AudioBuffer<float> b (2, 512);
            for (int n = 0; n < 512; ++n)
            {
                const float s =
                    0.3f * (float) std::sin (juce::MathConstants<double>::twoPi * 220.0 * (offset + n) / 44100.0);
                b.setSample (0, n, s);
                b.setSample (1, n, s);
            }
            // Carries the sine's phase into the next block and the next call. A block holds about
            // 2.55 periods of 220 Hz, so starting again from 0 would put a jump at every block
            // boundary.
            offset += 512;
            processor.processBlock (b, midi);
        }
    }

    ScopedFreshHome home { "drivepage" };
    PluginProcessor processor;
    TestWindow window { 1400, 700 };
    DriveGUI page { processor };
    Mouse mouse;
    int offset = 0;
};

// The 158 frames have indices 0..157, so a full fader gives the last one. A drive of 20 gives 157
// x 0.2 = 31.4, frame 31.
int expectedLedFrame (double sliderValue)
{
    return (int) std::round (157.0f * (float) (sliderValue / 100.0));
}
} // namespace

TEST_F (DrivePage, ControlsCarryTheirParameterNamesAndAreBound)
{
    for (int k = 0; k < 6; ++k)
    {
        SCOPED_TRACE (k);
        auto& s = page.getDriveSlider (k);
        // Slider names count the stages from 1, the toggle names below from 0.
        EXPECT_EQ (s.getName(), "cv_t596_sat" + juce::String (k + 1) + "_sldr");
        EXPECT_EQ (page.getActivityToggle (k).getName(), "cv_t596_drvsat" + juce::String (k) + "actv_btn");
        EXPECT_TRUE (page.isDriveSliderBound (k));
        EXPECT_EQ (s.getMinimum(), 0.0);
        EXPECT_EQ (s.getMaximum(), 100.0);
        EXPECT_EQ (s.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
        EXPECT_EQ (s.getTextBoxPosition(), juce::Slider::TextBoxBelow);
        EXPECT_TRUE (s.isTextBoxEditable());
        EXPECT_EQ (page.getDriveSliderLook (k).getKind(), 19);
        EXPECT_TRUE (page.getDriveSliderLook (k).pinned);
        EXPECT_EQ (page.getActivityToggleLook (k).getKind(), 32);
        EXPECT_EQ (page.getActivityToggle (k).hitShape, 0);
        EXPECT_FALSE (page.getLed (k).isOpaque());
        EXPECT_EQ (page.getLed (k).getFrames().size(), 158);
        // Twice the LED's 55.5 x 38.5 on the design frame, so at double size the strip is drawn
        // pixel for pixel.
        EXPECT_EQ (page.getLed (k).getFrames()[157].getBounds(), juce::Rectangle<int> (0, 0, 111, 77));
    }
}

TEST_F (DrivePage, LayoutOnTheDesignFrameAndAtTwiceItsSize)
{
    const float ledX[] { 111, 182.5f, 254, 325.5f, 397, 468.5f };
    const float sliderX[] { 110, 181.5f, 253, 324.5f, 396, 467.5f };
    const float toggleX[] { 123, 194, 266, 337, 408.5f, 480.5f };
    for (float scale : { 1.0f, 2.0f, 1.37f })
    {
        // The size is cut to whole pixels, so the factors are taken from the real size and not
        // from scale: 1.37 gives 879 x 419, hence 1.3692 across and 1.3693 down.
        page.setSize ((int) (642 * scale), (int) (306 * scale));
        const float sx = (float) page.getWidth() / 642.0f, sy = (float) page.getHeight() / 306.0f;
        // Position and size are truncated separately, not the right and bottom edges. At scale 1
        // the second LED starts at 182 and is 55 wide, so it ends at 237, although 182.5 + 55.5 is
        // 238.
        const auto r = [&] (float x, float y, float w, float h)
        { return juce::Rectangle<int> ((int) (x * sx), (int) (y * sy), (int) (w * sx), (int) (h * sy)); };
        for (int k = 0; k < 6; ++k)
        {
            SCOPED_TRACE (std::to_string (scale) + " stage " + std::to_string (k));
            EXPECT_EQ (page.getLed (k).getBounds(), r (ledX[k], 26, 55.5f, 38.5f));
            EXPECT_EQ (page.getDriveSlider (k).getBounds(), r (sliderX[k], 71.5f, 57.5f, 183.5f));
            EXPECT_EQ (page.getActivityToggle (k).getBounds(), r (toggleX[k], 265, 32.5f, 32.5f));
            // Pixels of drag for the full range, growing with the page: a height of 183 gives 164.
            EXPECT_EQ (page.getDriveSlider (k).getMouseDragSensitivity(),
                       (int) (0.9f * (float) page.getDriveSlider (k).getHeight()));
        }
    }
    // Relies on 1.37 being the last scale in the loop. The left edge, for example, is 110 x 1.3692
    // = 150.6, cut to 150.
    EXPECT_EQ (page.getDriveSlider (0).getBounds(), juce::Rectangle<int> (150, 97, 78, 251)); // 1.37
}

TEST_F (DrivePage, LedFramesFollowTheDriveFaders)
{
    for (int k = 0; k < 6; ++k)
        page.getLed (k).setFramesForTesting (indexFrames (158, 111, 77));

    // Halves round away from zero: 50 -> 78.5 -> 79.
    const std::pair<double, int> table[] { { 0.0, 0 },    { 0.3, 0 },    { 0.4, 1 },    { 10.0, 16 },
                                           { 33.3, 52 },  { 50.0, 79 },  { 66.7, 105 }, { 75.0, 118 },
                                           { 99.6, 156 }, { 99.7, 157 }, { 100.0, 157 } };
    for (const auto& [v, frame] : table)
    {
        // Checks the helper against the hand-written table first, because other tests take their
        // expected frames from it.
        EXPECT_EQ (expectedLedFrame (v), frame) << v;
        param (driveBandIds[2]).setValueNotifyingHost (param (driveBandIds[2]).convertTo0to1 ((float) v));
        pump (130); // two LED ticks
        EXPECT_NEAR (page.getDriveSlider (2).getValue(), v, 1e-4);
        EXPECT_EQ (page.getLed (2).frameIndex(), frame) << v;
        EXPECT_EQ (ledFrame (2), frame) << v;
    }
}

TEST_F (DrivePage, DraggingDriveThreeLightsOnlyLedThreeWithinOneTick)
{
    // Known indices in every strip and all faders at 0, so the drag has the whole range ahead of
    // it and the other five LEDs have a fixed frame to keep.
    for (int k = 0; k < 6; ++k)
    {
        page.getLed (k).setFramesForTesting (indexFrames (158, 111, 77));
        param (driveBandIds[k]).setValueNotifyingHost (param (driveBandIds[k]).convertTo0to1 (0.0f));
    }
    pump (150);
    std::array<int, 6> before {};
    for (int k = 0; k < 6; ++k)
        before[(size_t) k] = ledFrame (k);

    auto& s = page.getDriveSlider (2);
    const auto start = juce::Point<float> (s.getWidth() * 0.5f, s.getHeight() * 0.6f);
    mouse.press (s, start);
    // Below any frame, so the first move passes the order check and counts as a step even if it
    // draws frame 0.
    int previous = -1, steps = 0;
    for (int dy = 10; dy <= 200; dy += 10)
    {
        // Measured from the press, not from the previous move. With 164 px for the full range, 10
        // px adds about 6; from 170 px on the fader stays at 100 and the frame no longer rises, so
        // fewer than 20 steps are counted.
        mouse.drag (s, start.translated (0.0f, (float) -dy));
        // The LED follows within its 60 ms tick.
        const double t0 = juce::Time::getMillisecondCounterHiRes();
        // Exact comparison works because both sides are the slider value over 100, cast to float.
        // The 200 ms limit ends the wait if the LED never follows, and the check below then fails.
        while (page.getLed (2).getValue() != (float) (s.getValue() / 100.0) &&
               juce::Time::getMillisecondCounterHiRes() - t0 < 200.0)
            pump (5);
        const double waited = juce::Time::getMillisecondCounterHiRes() - t0;
        EXPECT_LE (waited, 60.0 + 40.0) << dy; // one tick plus scheduling slack
        const int frame = ledFrame (2);
        EXPECT_EQ (frame, expectedLedFrame (s.getValue())) << dy;
        EXPECT_GE (frame, previous);
        if (frame > previous)
            ++steps;
        previous = frame;
    }
    mouse.release (s, start.translated (0.0f, -200.0f));
    EXPECT_DOUBLE_EQ (s.getValue(), 100.0); // 0.9 x 183 px is the full range
    EXPECT_NEAR (value (driveBandIds[2]), 100.0f, 1e-4f);
    EXPECT_EQ (ledFrame (2), 157);
    EXPECT_GE (steps, 10); // step by step, not in one jump
    for (int k : { 0, 1, 3, 4, 5 })
        EXPECT_EQ (ledFrame (k), before[(size_t) k]) << k;
}

TEST_F (DrivePage, HostAutomationOfDriveFiveMovesSliderAndLedFive)
{
    param (driveBandIds[4]).setValueNotifyingHost (param (driveBandIds[4]).convertTo0to1 (42.0f));
    pump (130);
    EXPECT_NEAR (page.getDriveSlider (4).getValue(), 42.0, 1e-4);
    // Compared with the slider rather than 0.42, as the trip through the normalised float may
    // leave the value slightly off 42.
    EXPECT_FLOAT_EQ (page.getLed (4).getValue(), (float) (page.getDriveSlider (4).getValue() / 100.0));
    EXPECT_EQ (page.getLed (4).frameIndex(), 66); // 157 x 0.42 = 65.94
}

TEST_F (DrivePage, ClickingAnLedChangesNothing)
{
    // Both start opposite to the expected result, so the checks can't pass on values that were
    // never written.
    bool selfClicks = true, childClicks = false;
    page.getLed (1).getInterceptsMouseClicks (selfClicks, childClicks);
    EXPECT_FALSE (selfClicks);
    EXPECT_TRUE (childClicks);

    std::vector<float> values;
    for (const auto& id : processor.listenedParameterIds)
        values.push_back (value (id));
    const float ledBefore = page.getLed (1).getValue();
    mouse.click (page.getLed (1), centreOf (page.getLed (1)));
    mouse.doubleClick (page.getLed (1), centreOf (page.getLed (1)));
    pump (150);
    size_t i = 0;
    for (const auto& id : processor.listenedParameterIds)
        EXPECT_EQ (value (id), values[i++]) << id;
    EXPECT_EQ (page.getLed (1).getValue(), ledBefore);
    // The click landed on the page itself, not on a control.
    const auto global = page.getLed (1).localPointToGlobal (centreOf (page.getLed (1)));
    EXPECT_EQ (page.getComponentAt (page.getLocalPoint (nullptr, global)), &page);
}

TEST_F (DrivePage, ActivityTogglesSwitchTheirStage)
{
    for (int k = 0; k < 6; ++k)
    {
        auto& t = page.getActivityToggle (k);
        // The first click flips the stage and the corner click flips it back, so the second
        // comparison is with this same value and the stage ends as it began.
        const float before = value (driveBandActiveIds[k]);
        mouse.click (t, centreOf (t));
        mouse.pause();
        pump (20);
        EXPECT_NE (value (driveBandActiveIds[k]), before) << k;
        EXPECT_EQ (t.getToggleState(), value (driveBandActiveIds[k]) > 0.5f) << k;
        // Corners hit too: the whole bounds is the hit area.
        mouse.click (t, { 1.0f, 1.0f });
        mouse.pause();
        pump (20);
        EXPECT_EQ (value (driveBandActiveIds[k]), before) << k;
    }
}

TEST_F (DrivePage, LedSourceIsTheSliderValueOverHundred)
{
    // An LED given any source shows that source; the page's sources read their fader.
    float level = 0.25f;
    // Reads level by reference, so a new value shows at the LED's next tick. level is declared
    // first and therefore outlives the LED.
    ExtraComponent led ([&level] { return level; });
    led.setFramesForTesting (indexFrames (158, 111, 77));
    window.show (led, { 700, 10, 111, 77 });
    pump (130);
    EXPECT_EQ (led.getValue(), 0.25f);
    EXPECT_EQ (decodeIndex (snapshot (led).getPixelAt (50, 38)), 39); // 39.25
    level = 1.5f;                                                     // beyond the strip: nothing is drawn
    pump (130);
    // 157 x 1.5 = 235.5, rounded up. The index is not clamped to 157, which is why the pixel stays
    // transparent instead of showing the last frame.
    EXPECT_EQ (led.frameIndex(), 236);
    EXPECT_EQ (snapshot (led).getPixelAt (50, 38).getAlpha(), 0);
    // The other end: 157 x -0.1 = -15.7 lies before frame 0.
    level = -0.1f;
    pump (130);
    EXPECT_EQ (snapshot (led).getPixelAt (50, 38).getAlpha(), 0);
}

TEST_F (DrivePage, SnapshotWithAudioRunning)
{
    const float drives[] { 20.0f, 45.0f, 70.0f, 90.0f, 55.0f, 30.0f };
    for (int k = 0; k < 6; ++k)
        param (driveBandIds[k]).setValueNotifyingHost (param (driveBandIds[k]).convertTo0to1 (drives[k]));
    // Turns off the stage with the highest drive. Its LED is still expected at frame 141 below,
    // because LEDs show the fader and not whether the stage is active.
    param (driveBandActiveIds[3]).setValueNotifyingHost (0.0f);
    page.setSize (1284, 612);
    // 80 blocks, about 0.93 s of audio, with at least 300 ms of message loop between them, enough
    // for several LED ticks.
    for (int i = 0; i < 20; ++i)
    {
        runAudio (4);
        pump (15);
    }
    const auto img = snapshot (page);
    juce::PNGImageFormat png;
    auto file = artefactFolder().getChildFile ("drive_page.png");
    // FileOutputStream appends to an existing file, so a picture from an earlier run has to go
    // first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (png.writeImageToStream (img, out));

    // Brighter LEDs for higher drive: compare the centre brightness of LED 4 (90)
    // with LED 1 (20).
    const auto centreBrightness = [&] (int k)
    {
        // The middle third in both directions, 37 x 27 px of a 111 x 77 LED, leaving out its rim.
        // The LEDs are equal in size, so plain sums can be compared.
        const auto b = page.getLed (k).getBounds();
        float sum = 0.0f;
        for (int y = b.getY() + b.getHeight() / 3; y < b.getBottom() - b.getHeight() / 3; ++y)
            for (int x = b.getX() + b.getWidth() / 3; x < b.getRight() - b.getWidth() / 3; ++x)
                sum += img.getPixelAt (x, y).getBrightness();
        return sum;
    };
    EXPECT_GT (centreBrightness (3), centreBrightness (0) * 1.2f);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ (page.getLed (k).frameIndex(), expectedLedFrame (drives[k])) << k;
}
