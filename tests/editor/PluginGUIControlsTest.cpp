// Every control of the main panel moves its parameter or setting through real
// mouse events, and follows a change the host makes.

#include "PanelRig.h"

#include <gtest/gtest.h>

using namespace tarvolo::test;

namespace
{
// One row of the knob table: the parameter id, which is also the control's component name, a way
// to reach the control, and the two values the host writes before and after the drag.
struct KnobCase
{
    const char* id;
    // A plain function pointer, filled by lambdas that capture nothing, so the table is tied to no
    // panel and the control is looked up in the panel passed in.
    MSlider* (*get) (PluginGUI&);
    float start; // a value inside the range, away from both ends
    float host;  // a value the host sets afterwards
};

// The ids are written out as text and paired with panel members by hand. The name check in the
// test catches a row that pairs an id with the wrong knob.
std::vector<KnobCase> knobCases()
{
    return {
        { "cv_t596_eqmul_sldr", [] (PluginGUI& p) { return &p.eqMultiKnob; }, 0.0f, -20.0f },
        { "cv_t596_drivemulti_sldr", [] (PluginGUI& p) { return &p.driveMultiKnob; }, 0.0f, 35.0f },
        { "cv_t596_drive_sldr", [] (PluginGUI& p) { return &p.driveKnob; }, 50.0f, 12.0f },
        { "cv_t596_voi_sldr", [] (PluginGUI& p) { return &p.voicingKnob; }, 0.0f, -3.5f },
        { "cv_t596_eqsat_sldr", [] (PluginGUI& p) { return &p.eqSatKnob; }, 50.0f, 80.0f },
        { "cv_t596_voisat_sldr", [] (PluginGUI& p) { return &p.voicingSatKnob; }, 50.0f, 20.0f },
        { "cv_t596_mainout_sldr", [] (PluginGUI& p) { return &p.mainOutKnob; }, -5.0f, 6.0f },
        { "cv_t596_ingain_sldr", [] (PluginGUI& p) { return &p.trimIn; }, 0.0f, -7.25f },
        { "cv_t596_outgain_sldr", [] (PluginGUI& p) { return &p.trimOut; }, 0.0f, 4.5f },
        { "cv_t596_refnote_sldr", [] (PluginGUI& p) { return &p.refNote; }, 432.0f, 447.0f },
    };
}
} // namespace

// Each row runs host, then mouse, then host again, so the last step also shows that a knob still
// follows the host after a finished drag.
TEST (MainPanelControls, EveryKnobMovesItsParameterAndFollowsTheHost)
{
    PanelRig rig;
    // One rig serves all rows, so each knob keeps its host value while the later rows run.
    for (const auto& c : knobCases())
    {
        SCOPED_TRACE (c.id);
        auto* knob = c.get (*rig.panel);
        EXPECT_EQ (knob->getName(), juce::String (c.id));

        // The drag must end strictly above this value, so a start at the top of the range would
        // fail even with a working knob.
        rig.setHost (c.id, c.start);
        EXPECT_NEAR (knob->getValue(), c.start, 1e-4);

        // Dragging up raises the value; the parameter follows as one gesture.
        // Above the value box; up and to the right both raise a rotary drag.
        const juce::Point<float> centre ((float) knob->getWidth() * 0.5f, (float) knob->getHeight() * 0.25f);
        rig.mouse.pause();
        rig.mouse.press (*knob, centre);
        // Ten steps of 4 pixels, from (4, -4) to (40, -40) relative to the centre. The release
        // repeats the last position, so it adds no movement of its own.
        for (int dy = 4; dy <= 40; dy += 4)
            rig.mouse.drag (*knob, centre.translated ((float) dy, (float) -dy));
        rig.mouse.release (*knob, centre.translated (40.0f, -40.0f));
        pump (30);
        // Only the direction is checked here, not how far a drag of this length moves each knob.
        // The next check then ties the parameter to whatever value the knob shows.
        EXPECT_GT (rig.value (c.id), c.start);
        EXPECT_NEAR (rig.value (c.id), (float) knob->getValue(), 1e-3);

        rig.setHost (c.id, c.host);
        EXPECT_NEAR (knob->getValue(), c.host, 1e-3);
    }
}

// Each switch is clicked on by the mouse and then set off, on and off by the host, so both
// directions are tested in both states.
TEST (MainPanelControls, SwitchesMoveTheirParametersAndFollowTheHost)
{
    PanelRig rig;
    auto& p = *rig.panel;
    struct Case
    {
        const char* id;
        juce::Button* button;
    };
    rig.setHost (cv_t596_msdi_box, 3.0f); // Mid: the solo switch is shown
    ASSERT_TRUE (p.soloSwitch.isVisible());
    // Bypass comes last because it hides the solo switch, which the row before it has to click.
    for (const auto& c :
         { Case { "cv_t596_pol_btn", &p.polaritySwitch }, Case { "cv_t596_msdisolo_btn", &p.soloSwitch },
           Case { "cv_t596_bypass_btn", &p.bypassSwitch } })
    {
        SCOPED_TRACE (c.id);
        EXPECT_EQ (c.button->getName(), juce::String (c.id));
        // The click toggles, so the expected 1 after it holds only if the switch starts at 0.
        EXPECT_FLOAT_EQ (rig.value (c.id), 0.0f);
        rig.mouse.pause();
        rig.mouse.click (*c.button, centreOf (*c.button));
        pump (20);
        EXPECT_FLOAT_EQ (rig.value (c.id), 1.0f);
        rig.setHost (c.id, 0.0f);
        EXPECT_FALSE (c.button->getToggleState());
        rig.setHost (c.id, 1.0f);
        EXPECT_TRUE (c.button->getToggleState());
        // Leaves the switch off again, so no row changes the conditions for the next one.
        rig.setHost (c.id, 0.0f);
    }
}

TEST (MainPanelControls, PowerIsTheInverseOfBypassAndBypassHidesThePagesAndMeters)
{
    PanelRig rig;
    auto& p = *rig.panel;
    EXPECT_TRUE (p.powerKey.getToggleState());
    EXPECT_TRUE (p.eqPage.isVisible());
    EXPECT_TRUE (p.readOut.isVisible());
    // The solo switch is hidden in Stereo. Choosing L shows it first, so that its disappearance
    // below is caused by bypass.
    rig.setHost (cv_t596_msdi_box, 1.0f);
    ASSERT_TRUE (p.soloSwitch.isVisible());

    rig.mouse.click (p.powerKey, centreOf (p.powerKey));
    pump (60);
    EXPECT_FALSE (p.powerKey.getToggleState());
    EXPECT_TRUE (p.bypassSwitch.getToggleState());
    EXPECT_FLOAT_EQ (rig.value (cv_t596_bypass_btn), 1.0f);
    // The DRIVE page is hidden before the click as well, since the EQ page is selected. Its entry
    // checks that bypass does not bring it up.
    for (auto* c : std::initializer_list<juce::Component*> { &p.eqPage, &p.drivePage, &p.inputMeter, &p.outputMeter,
                                                             &p.inMeterMode, &p.outMeterMode, &p.trimIn, &p.trimOut,
                                                             &p.soloSwitch, &p.readOut })
        EXPECT_FALSE (c->isVisible());
    // The EQ FLIP key shows its unlit frame whatever its state.
    EXPECT_TRUE (p.eqFlipLook.getOnImage().getPixelAt (90, 130) == p.eqFlipLook.getOffImage().getPixelAt (90, 130));

    // The host's bypass control does the same in the other direction.
    rig.setHost (cv_t596_bypass_btn, 0.0f);
    pump (40);
    EXPECT_TRUE (p.powerKey.getToggleState());
    // The DRIVE page is left out of this list: ending bypass brings back only the selected page,
    // as the check after the loop confirms.
    for (auto* c :
         std::initializer_list<juce::Component*> { &p.eqPage, &p.inputMeter, &p.outputMeter, &p.inMeterMode,
                                                   &p.outMeterMode, &p.trimIn, &p.trimOut, &p.soloSwitch, &p.readOut })
        EXPECT_TRUE (c->isVisible());
    EXPECT_FALSE (p.drivePage.isVisible());
    rig.setHost (cv_t596_bypass_btn, 1.0f);
    EXPECT_FALSE (p.powerKey.getToggleState());
    EXPECT_FALSE (p.eqPage.isVisible());
}

// The parameter holds the zero-based position in the list: ISO is 0, E is 1, MIX is 13 and MASTER
// is 14. The clicks go 0, 14, 0, 1, which crosses the wrap in both directions.
TEST (MainPanelControls, ScaleKeyStepsTheBandLayoutBothWaysAndWraps)
{
    PanelRig rig;
    auto& p = *rig.panel;
    // The part of the key above the selector's slot.
    const juce::Point<float> onKey (46.0f, 20.0f);
    EXPECT_EQ (p.scaleSelector.getCurrentText(), "ISO");
    rig.mouse.click (p.scaleKey, onKey, {}, true); // right: previous, wrapping to the last
    pump (40);
    EXPECT_EQ (p.scaleSelector.getCurrentText(), "MASTER");
    EXPECT_FLOAT_EQ (rig.value (cv_t596_scale_box), 14.0f);
    rig.mouse.pause();
    rig.mouse.click (p.scaleKey, onKey); // left: next, wrapping to the first
    pump (40);
    EXPECT_EQ (p.scaleSelector.getCurrentText(), "ISO");
    EXPECT_FLOAT_EQ (rig.value (cv_t596_scale_box), 0.0f);
    rig.mouse.pause();
    rig.mouse.click (p.scaleKey, onKey);
    pump (40);
    EXPECT_EQ (p.scaleSelector.getCurrentText(), "E");
    EXPECT_FLOAT_EQ (rig.value (cv_t596_scale_box), 1.0f);

    rig.setHost (cv_t596_scale_box, 13.0f);
    EXPECT_EQ (p.scaleSelector.getCurrentText(), "MIX");
}

// The matrix positions are Stereo 0, L 1, R 2, Mid 3 and Side 4. The clicks go 0, 1, 0, 4, so the
// solo switch is seen to appear for L and to go away again for Stereo.
TEST (MainPanelControls, MatrixKeyStepsTheMatrixAndTheSoloSwitchFollows)
{
    PanelRig rig;
    auto& p = *rig.panel;
    const juce::Point<float> onKey (46.0f, 20.0f);
    EXPECT_FALSE (p.soloSwitch.isVisible());
    rig.mouse.click (p.matrixKey, onKey);
    pump (40);
    EXPECT_EQ (p.matrixSelector.getCurrentText(), "L");
    EXPECT_FLOAT_EQ (rig.value (cv_t596_msdi_box), 1.0f);
    EXPECT_TRUE (p.soloSwitch.isVisible());
    rig.mouse.pause();
    rig.mouse.click (p.matrixKey, onKey, {}, true);
    pump (40);
    EXPECT_EQ (p.matrixSelector.getCurrentText(), "Stereo");
    EXPECT_FALSE (p.soloSwitch.isVisible());
    rig.mouse.pause();
    // A step back from Stereo at 0 wraps to Side at 4.
    rig.mouse.click (p.matrixKey, onKey, {}, true);
    pump (40);
    EXPECT_EQ (p.matrixSelector.getCurrentText(), "Side");
    EXPECT_FLOAT_EQ (rig.value (cv_t596_msdi_box), 4.0f);

    rig.setHost (cv_t596_msdi_box, 2.0f);
    EXPECT_EQ (p.matrixSelector.getCurrentText(), "R");
}

TEST (MainPanelControls, PageSelectorShowsOnePageAndStoresItsChoice)
{
    PanelRig rig;
    auto& p = *rig.panel;
    EXPECT_TRUE (p.eqPage.isVisible());
    EXPECT_FALSE (p.drivePage.isVisible());
    // The lower key (DRIVE).
    rig.mouse.click (p.pageSelector, { 46.0f, 150.0f });
    pump (40);
    // The selector counts pages from 0 but the stored setting counts from 1: DRIVE is 1 on the
    // control and 2 in the setting, EQ is 0 and 1.
    EXPECT_DOUBLE_EQ (p.pageSelector.getValue(), 1.0);
    EXPECT_FALSE (p.eqPage.isVisible());
    EXPECT_TRUE (p.drivePage.isVisible());
    EXPECT_DOUBLE_EQ (rig.number (cv_t596_graphradio_sldr), 2.0);
    rig.mouse.pause();
    rig.mouse.click (p.pageSelector, { 46.0f, 40.0f });
    pump (40);
    EXPECT_DOUBLE_EQ (p.pageSelector.getValue(), 0.0);
    EXPECT_TRUE (p.eqPage.isVisible());
    EXPECT_DOUBLE_EQ (rig.number (cv_t596_graphradio_sldr), 1.0);
}

TEST (MainPanelControls, SettingsChooseThePageMeterModeAndHelpAtConstruction)
{
    PanelRig rig;
    // A fresh state: EQ page, RMS meters, help on.
    EXPECT_TRUE (rig.panel->eqPage.isVisible());
    EXPECT_FALSE (rig.panel->inMeterMode.getToggleState());
    // Meter mode 1 is RMS and 0 is peak, the reverse of the toggle, which is off for RMS and on
    // for peak.
    EXPECT_EQ (rig.panel->inputMeter.mode, 1);
    EXPECT_TRUE (rig.panel->helpSwitch.getToggleState());
    EXPECT_FLOAT_EQ (PluginGUI::helpEnabled.load(), 1.0f);

    // Settings count from 1: page 2 is DRIVE, meter mode 2 is peak, and help 1 is off. They are
    // written before the rebuild because the new panel takes them up as it is constructed.
    rig.processor->setSettingValue (2.0, cv_t596_graphradio_sldr, settingsType);
    rig.processor->setSettingValue (2.0, cv_t596_iometermode_btn, settingsType);
    rig.processor->setSettingValue (1, cv_t596_tooltip_btn, settingsType);
    rig.rebuild();
    auto& p = *rig.panel;
    EXPECT_TRUE (p.drivePage.isVisible());
    EXPECT_FALSE (p.eqPage.isVisible());
    EXPECT_TRUE (p.inMeterMode.getToggleState());
    EXPECT_TRUE (p.outMeterMode.getToggleState());
    EXPECT_EQ (p.inputMeter.mode, 0);
    EXPECT_EQ (p.outputMeter.mode, 0);
    EXPECT_FALSE (p.helpSwitch.getToggleState());
    EXPECT_FALSE (p.readOut.isVisible());
    EXPECT_FLOAT_EQ (PluginGUI::helpEnabled.load(), 0.0f);
    // The help flag is shared by the whole process and outlives this rig, so it is switched back
    // on for whatever runs afterwards.
    PluginGUI::helpEnabled = 1.0f;
}

// Only one of the two toggles is clicked each time, first the output's and then the input's, and
// the checks show that either one drives both meters.
TEST (MainPanelControls, MeterModeSwitchesBothMetersAndStoresTheChoiceInStateAndDefaultPreset)
{
    PanelRig rig;
    auto& p = *rig.panel;
    // Only a difference from this value matters later, not what the parameter holds.
    const float infoDump = rig.value (cv_t596_infodump_btn);
    rig.mouse.click (p.outMeterMode, centreOf (p.outMeterMode));
    pump (120);
    EXPECT_TRUE (p.inMeterMode.getToggleState());
    EXPECT_TRUE (p.outMeterMode.getToggleState());
    EXPECT_EQ (p.inputMeter.mode, 0);
    EXPECT_EQ (p.outputMeter.mode, 0);
    EXPECT_DOUBLE_EQ (rig.number (cv_t596_iometermode_btn), 2.0);
    // The host hears of the display change through "InfoDump" on the next tick.
    EXPECT_NE (rig.value (cv_t596_infodump_btn), infoDump);
    EXPECT_FALSE (rig.processor->guiRefreshPending.load());

    // The Default preset carries the choice, so a new instance starts with peaks.
    auto second = makePreparedProcessor (44100.0, 512);
    EXPECT_DOUBLE_EQ ((double) second->getSettingValue (cv_t596_iometermode_btn, settingsType), 2.0);

    rig.mouse.pause();
    rig.mouse.click (p.inMeterMode, centreOf (p.inMeterMode));
    pump (60);
    EXPECT_FALSE (p.outMeterMode.getToggleState());
    EXPECT_EQ (p.outputMeter.mode, 1);
    EXPECT_DOUBLE_EQ (rig.number (cv_t596_iometermode_btn), 1.0);
}

// The rig is built at 1200 by 630, and the same numbers must come back as text from the settings.
TEST (MainPanelControls, StoreEditorSizeWritesTheSizeAndAsksForARefresh)
{
    PanelRig rig (1200, 630);
    const float infoDump = rig.value (cv_t596_infodump_btn);
    rig.panel->storeEditorSize();
    EXPECT_EQ (rig.setting (cv_t596_width), "1200");
    EXPECT_EQ (rig.setting (cv_t596_height), "630");
    pump (120);
    EXPECT_NE (rig.value (cv_t596_infodump_btn), infoDump);
}

TEST (MainPanelControls, ThePageSelectorDoesNotAskForARefresh)
{
    PanelRig rig;
    // Lets a refresh still pending from construction go out before the value is read, so that it
    // cannot be mistaken for one caused by the click.
    pump (80);
    const float infoDump = rig.value (cv_t596_infodump_btn);
    rig.mouse.click (rig.panel->pageSelector, { 46.0f, 150.0f });
    // As long as the wait in which the meter mode test does see a refresh, so an unchanged value
    // here means that none was sent.
    pump (120);
    EXPECT_EQ (rig.value (cv_t596_infodump_btn), infoDump);
}

TEST (MainPanelControls, TheMetersReadTheChainsInputAndOutput)
{
    PanelRig rig;
    auto& p = *rig.panel;
    rig.setHost (cv_t596_outgain_sldr, -12.0f);
    // A 0.5 peak sine: -6 dB peak at the input; Trim OUT takes 12 dB off the output.
    juce::AudioBuffer<double> tone (2, 512);
    // Forty blocks of 512 samples are 20480 samples, about 0.46 seconds of tone at 44100 Hz.
    for (int block = 0; block < 40; ++block)
    {
        // The buffer is processed in place, so it is refilled for every block. The sample index
        // runs on across blocks (block 1 starts at 512), which keeps the sine free of jumps. At
        // 441 Hz a cycle takes 100 samples, so each block contains full peaks.
        for (int n = 0; n < 512; ++n)
            for (int ch = 0; ch < 2; ++ch)
                tone.setSample (
                    ch, n, 0.5 * std::sin (juce::MathConstants<double>::twoPi * 441.0 * (block * 512 + n) / 44100.0));
        juce::MidiBuffer midi;
        rig.processor->processBlock (tone, midi);
        // Runs the message loop after blocks 7, 15, 23, 31 and 39, so the panel can update its
        // meters while the tone is still being fed.
        if (block % 8 == 7)
            pump (60);
    }
    pump (120);
    // 20 * log10 (0.5) is about -6.02 dB.
    EXPECT_NEAR (p.inputMeter.getPeakValue(), -6.0f, 0.3f);
    // Together with the next check this puts the output 9 to 15 dB below the input: the 12 dB of
    // the trim, with 3 dB either way for the rest of the chain.
    EXPECT_LT (p.outputMeter.getPeakValue(), p.inputMeter.getPeakValue() - 9.0f);
    EXPECT_GT (p.outputMeter.getPeakValue(), p.inputMeter.getPeakValue() - 15.0f);
    // The RMS sources are the input's and the output's too, not the peak ones twice.
    EXPECT_LT (p.outputMeter.getRmsValue(), p.inputMeter.getRmsValue() - 9.0f);
}
