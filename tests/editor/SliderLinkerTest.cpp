// The trim linker: Trim IN and Trim OUT bound to the real parameters, pressed
// and dragged through the window's peer with Shift (and Alt) held.

#include "GuiHarness.h"

#include "editor/controls/MSlider.h"
#include "editor/controls/SliderLinker.h"
#include "engine/PluginProcessor.h"
#include "shared/Identifiers.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace tarvolo::test;

namespace
{
const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };
const juce::ModifierKeys shiftAlt { juce::ModifierKeys::shiftModifier | juce::ModifierKeys::altModifier };
const juce::ModifierKeys shiftCtrl { juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier };

class TrimLinker : public ::testing::Test
{
protected:
    TrimLinker()
    {
        for (auto* s : { &trimIn, &trimOut })
        {
            s->setSliderStyle (juce::Slider::RotaryVerticalDrag);
            s->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
            s->setMouseDragSensitivity (200); // 24 dB over 200 px
        }
        window.show (trimIn, { 20, 20, 80, 300 });
        window.show (trimOut, { 200, 20, 80, 300 });
        pump (20);
    }
    ~TrimLinker() override { juce::ModifierKeys::currentModifiers = {}; }

    // The partner is set with an asynchronous notification, so its attachment
    // passes the value on at the next turn of the message loop.
    float param (const juce::String& id)
    {
        pump (20);
        return processor.getValueTreeState().getRawParameterValue (id)->load();
    }

    // A value change made while these modifier keys are held (as during a drag).
    void setWith (MSlider& s, double v, juce::ModifierKeys keys)
    {
        juce::ModifierKeys::currentModifiers = keys;
        s.setValue (v, juce::sendNotificationSync);
    }

    ScopedFreshHome home { "trimlinker" };
    PluginProcessor processor;
    TestWindow window { 400, 400 };
    MSlider trimIn { cv_t596_ingain_sldr }, trimOut { cv_t596_outgain_sldr };
    juce::SliderParameterAttachment inAttachment { *processor.getValueTreeState().getParameter (cv_t596_ingain_sldr),
                                                   trimIn, nullptr };
    juce::SliderParameterAttachment outAttachment { *processor.getValueTreeState().getParameter (cv_t596_outgain_sldr),
                                                    trimOut, nullptr };
    SliderLinker linker { &window, trimIn, trimOut };
    Mouse mouse;
};
} // namespace

TEST_F (TrimLinker, ConstructedWithTheDocumentedDefaults)
{
    EXPECT_EQ (linker.owner, &window);
    EXPECT_EQ (linker.sliderA, &trimIn);
    EXPECT_EQ (linker.sliderB, &trimOut);
    EXPECT_FALSE (linker.alwaysLinked);
    EXPECT_TRUE (linker.oppositeWhenAlwaysLinked);
    EXPECT_TRUE (linker.bCanDrive);
    EXPECT_EQ (linker.activeSlider, 0);
    EXPECT_FALSE (linker.isVisible());
}

TEST_F (TrimLinker, FirstStepUnderShiftOnlyRebasesThenTheRestIsMirrored)
{
    mouse.press (trimIn, centreOf (trimIn), shift);
    setWith (trimIn, 0.2, shift); // first step: a new modifier state, only a baseline
    EXPECT_NEAR (trimOut.getValue(), 0.0, 1e-9);
    setWith (trimIn, 4.0, shift);
    EXPECT_NEAR (trimOut.getValue(), -3.8, 1e-6);
    EXPECT_NEAR (param (cv_t596_outgain_sldr), -3.8f, 1e-4f); // through Trim OUT's own attachment
    mouse.release (trimIn, centreOf (trimIn), shift);
}

TEST_F (TrimLinker, ShiftAltMovesThePartnerTheSameWay)
{
    trimIn.setValue (1.0, juce::sendNotificationSync);
    trimOut.setValue (1.5, juce::sendNotificationSync);
    // The first change under Shift-Alt only takes the baseline (1, 2) with Trim
    // OUT leading; a press with the keys held takes the same baseline.
    setWith (trimOut, 2.0, shiftAlt);
    EXPECT_NEAR (trimIn.getValue(), 1.0, 1e-9);
    mouse.press (trimOut, centreOf (trimOut), shiftAlt);
    EXPECT_EQ (linker.activeSlider, 1);
    EXPECT_EQ (linker.startA, 1.0);
    EXPECT_EQ (linker.startB, 2.0);
    setWith (trimOut, -1.0, shiftAlt);
    EXPECT_NEAR (trimIn.getValue(), -2.0, 1e-9);
    EXPECT_NEAR (param (cv_t596_ingain_sldr), -2.0f, 1e-4f);
    mouse.release (trimOut, centreOf (trimOut), shiftAlt);
}

TEST_F (TrimLinker, ReleasingShiftStopsTheMirroring)
{
    mouse.press (trimIn, centreOf (trimIn), shift);
    setWith (trimIn, 1.0, shift);
    setWith (trimIn, 3.0, shift);
    ASSERT_NEAR (trimOut.getValue(), -2.0, 1e-9);
    setWith (trimIn, 5.0, {});
    setWith (trimIn, 7.0, {});
    EXPECT_NEAR (trimOut.getValue(), -2.0, 1e-9);
    // Ctrl with Shift is neither state: nothing follows either.
    setWith (trimIn, 8.0, shiftCtrl);
    EXPECT_NEAR (trimOut.getValue(), -2.0, 1e-9);
}

TEST_F (TrimLinker, ThePartnerStopsAtItsRangeEnd)
{
    mouse.press (trimIn, centreOf (trimIn), shift);
    setWith (trimIn, -3.0, shift); // re-base at -3
    setWith (trimIn, 12.0, shift); // asks Trim OUT for -15
    EXPECT_DOUBLE_EQ (trimOut.getValue(), -12.0);
    EXPECT_FLOAT_EQ (param (cv_t596_outgain_sldr), -12.0f);
}

TEST_F (TrimLinker, HostChangesFollowOnlyUnderAModifierAndForTheActiveSlider)
{
    auto* inParam = processor.getValueTreeState().getParameter (cv_t596_ingain_sldr);
    auto* outParam = processor.getValueTreeState().getParameter (cv_t596_outgain_sldr);

    // No modifier: a host change of Trim IN leaves Trim OUT alone.
    inParam->setValueNotifyingHost (inParam->convertTo0to1 (5.0f));
    pump (50);
    EXPECT_NEAR (trimIn.getValue(), 5.0, 1e-6);
    EXPECT_NEAR (trimOut.getValue(), 0.0, 1e-9);

    // Shift held with Trim IN the active slider: the first change re-bases, the next follows.
    juce::ModifierKeys::currentModifiers = shift;
    inParam->setValueNotifyingHost (inParam->convertTo0to1 (6.0f));
    pump (50);
    EXPECT_NEAR (trimOut.getValue(), 0.0, 1e-6);
    inParam->setValueNotifyingHost (inParam->convertTo0to1 (8.0f));
    // The partner follows through asynchronous updates: wait for them rather than
    // for a fixed time, which a loaded machine may overrun.
    pumpUntil ([&] { return std::abs (trimOut.getValue() + 2.0) < 1e-6; });
    EXPECT_NEAR (trimOut.getValue(), -2.0, 1e-6);

    // Trim OUT changed by the host while Trim IN leads: Trim IN does not move.
    outParam->setValueNotifyingHost (outParam->convertTo0to1 (-6.0f));
    pump (50);
    EXPECT_NEAR (trimIn.getValue(), 8.0, 1e-6);
    juce::ModifierKeys::currentModifiers = {};
}

TEST_F (TrimLinker, ARealShiftDragKeepsTheSumOfBothTrimsAfterItsFirstStep)
{
    double firstStep = std::numeric_limits<double>::quiet_NaN();
    trimIn.onValueChange = [&]
    {
        if (std::isnan (firstStep))
            firstStep = trimIn.getValue();
    };
    const auto start = centreOf (trimIn);
    mouse.press (trimIn, start, shift);
    EXPECT_EQ (linker.activeSlider, 0);
    for (int dy = 5; dy <= 60; dy += 5)
    {
        mouse.drag (trimIn, start.translated (0.0f, (float) -dy), shift);
        pump (10); // the partner's asynchronous echo arrives while Shift is held
    }
    mouse.release (trimIn, start.translated (0.0f, -60.0f), shift);
    ASSERT_FALSE (std::isnan (firstStep));
    EXPECT_GT (trimIn.getValue(), firstStep + 3.0); // 55 px of 200 for 24 dB
    EXPECT_NEAR (trimOut.getValue(), -(trimIn.getValue() - firstStep), 1e-5);
    EXPECT_NEAR (param (cv_t596_outgain_sldr), (float) trimOut.getValue(), 1e-4f);

    // Dragging Trim OUT under Shift now drives Trim IN the other way.
    const double inBefore = trimIn.getValue(), outBefore = trimOut.getValue();
    firstStep = std::numeric_limits<double>::quiet_NaN();
    trimOut.onValueChange = [&]
    {
        if (std::isnan (firstStep))
            firstStep = trimOut.getValue();
    };
    trimIn.onValueChange = nullptr;
    mouse.pause();
    const auto startB = centreOf (trimOut);
    mouse.press (trimOut, startB, shift);
    EXPECT_EQ (linker.activeSlider, 1);
    for (int dy = 5; dy <= 20; dy += 5)
    {
        mouse.drag (trimOut, startB.translated (0.0f, (float) dy), shift);
        pump (10);
    }
    mouse.release (trimOut, startB.translated (0.0f, 20.0f), shift);
    // The press itself re-based at the current values and the state did not change.
    EXPECT_LT (trimOut.getValue(), outBefore - 2.0); // 20 px: 2.4 dB
    EXPECT_LT (trimIn.getValue(), 12.0);
    EXPECT_NEAR (trimIn.getValue(), inBefore - (trimOut.getValue() - outBefore), 1e-5);
}

TEST_F (TrimLinker, AlwaysLinkedFollowsWithoutAModifier)
{
    linker.alwaysLinked = true;
    setWith (trimIn, 0.0, {});
    setWith (trimIn, 2.0, {});
    EXPECT_NEAR (trimOut.getValue(), -2.0, 1e-9);
    linker.oppositeWhenAlwaysLinked = false;
    setWith (trimIn, 3.0, {});
    EXPECT_NEAR (trimOut.getValue(), 3.0, 1e-9);
    linker.bCanDrive = false;
    linker.activeSlider = 1;
    setWith (trimOut, 5.0, {});
    EXPECT_NEAR (trimIn.getValue(), 3.0, 1e-9);
}
