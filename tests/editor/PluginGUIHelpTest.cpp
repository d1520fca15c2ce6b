// Help texts in the read-out for the control under the mouse, the help switch
// and its process-wide flag.

#include "PanelRig.h"

#include <gtest/gtest.h>

using namespace tarvolo::test;

namespace
{
juce::String hover (PanelRig& rig, juce::Component& c, juce::Point<float> at)
{
    rig.mouse.move (c, at);
    return rig.panel->readOut.getText();
}

juce::String hover (PanelRig& rig, juce::Component& c)
{
    return hover (rig, c, centreOf (c));
}
} // namespace

TEST (MainPanelHelp, EachControlShowsItsText)
{
    PanelRig rig;
    rig.waitForReadOut();
    auto& p = *rig.panel;
    struct Case
    {
        juce::Component* c;
        int index;
    };
    const Case cases[] {
        { &p.eqMultiKnob, 7 },
        { &p.driveMultiKnob, 8 },
        { &p.driveKnob, 9 },
        { &p.voicingKnob, 10 },
        { &p.eqSatKnob, 11 },
        { &p.voicingSatKnob, 12 },
        { &p.mainOutKnob, 13 },
        { &p.trimIn, 14 },
        { &p.trimOut, 15 },
        { &p.powerKey, 16 },
        { &p.eqFlipKey, 17 },
        { &p.refNote, 43 },
        { &p.matrixKey, 20 },
        { &p.scaleKey, 30 },
        { p.bandQMinSlider (4), 25 },
        { p.bandQMaxSlider (9), 26 },
        { p.eqPage.bandSliders.getLinkToggles()[3], 27 },
        { &p.eqPage.bandSliders.getLinkMinSlider(), 28 },
        { &p.eqPage.bandSliders.getLinkMaxSlider(), 28 },
        { &p.eqPage.bandSliders.getActiveToggle (8), 29 },
        { &p.eqPage.bandSliders.getLinkHotspot(), 37 },
        { &p.eqPage.qMinHotspot, 41 },
        { &p.eqPage.qMaxHotspot, 42 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        EXPECT_EQ (hover (rig, *c.c), LabelDisplay::helpText (c.index));
        EXPECT_TRUE (p.readOut.isShowing());
    }

    // The page selector: its upper part is the EQ key, the lower the DRIVE key.
    const int h = p.pageSelector.getHeight(); // 198: the boundary lies at 198 - 2 * 49 = 100
    EXPECT_EQ (hover (rig, p.pageSelector, { 40.0f, 99.0f }), LabelDisplay::helpText (18));
    EXPECT_EQ (hover (rig, p.pageSelector, { 40.0f, 100.0f }), LabelDisplay::helpText (19));
    EXPECT_EQ (h - 2 * (h / 4), 100);

    // Parts of a control speak for it: the selector's main button.
    EXPECT_EQ (hover (rig, p.matrixSelector.getMainButton()), LabelDisplay::helpText (20));

    // The graph-type selector names the view it would switch to.
    for (const auto& [type, index] : { std::pair<double, int> { 0.0, 35 }, { 1.0, 36 }, { 2.0, 34 } })
    {
        p.eqPage.graphTypeSelector.setValue (type, juce::sendNotificationSync);
        EXPECT_EQ (hover (rig, p.eqPage.graphTypeSelector), LabelDisplay::helpText (index)) << type;
    }

    // Leaving the panel clears the read-out.
    rig.mouse.move (p, { -20.0f, -20.0f });
    EXPECT_EQ (p.readOut.getText(), "");
}

TEST (MainPanelHelp, DriveFadersShowTheirStageNames)
{
    PanelRig rig;
    auto& p = *rig.panel;
    rig.mouse.click (p.pageSelector, { 46.0f, 150.0f }); // the DRIVE key
    rig.waitForReadOut();
    ASSERT_TRUE (p.drivePage.isVisible());
    for (int k = 0; k < numDriveBands; ++k)
        EXPECT_EQ (hover (rig, p.drivePage.getDriveSlider (k), { 5.0f, 5.0f }), LabelDisplay::helpText (1 + k)) << k;
    // Moving a fader from the host shows its text too (with the mouse elsewhere: a
    // fader's value box fading in makes the framework re-send a move to the control
    // under the mouse).
    rig.mouse.move (p, { 10.0f, 200.0f });
    rig.setHost (driveBandIds[2], 30.0f);
    EXPECT_EQ (p.readOut.getText(), LabelDisplay::helpText (3));
}

TEST (MainPanelHelp, SelectorsTextsFollowTheirChoice)
{
    PanelRig rig;
    rig.waitForReadOut();
    auto& p = *rig.panel;
    const std::pair<float, int> scales[] { { 0.0f, 30 },  { 1.0f, 31 },  { 7.0f, 31 },
                                           { 12.0f, 31 }, { 13.0f, 32 }, { 14.0f, 33 } };
    for (const auto& [scale, index] : scales)
    {
        rig.setHost (cv_t596_scale_box, scale);
        EXPECT_EQ (hover (rig, p.scaleKey, { 6.0f, 6.0f }), LabelDisplay::helpText (index)) << scale;
    }
    for (int m = 0; m < 5; ++m)
    {
        rig.setHost (cv_t596_msdi_box, (float) m);
        EXPECT_EQ (hover (rig, p.matrixKey, { 6.0f, 6.0f }), LabelDisplay::helpText (20 + m)) << m;
    }
}

TEST (MainPanelHelp, BandGainShowsTheBandHintForLayoutAndMatrix)
{
    PanelRig rig;
    rig.waitForReadOut();
    auto& p = *rig.panel;
    struct Case
    {
        float scale, matrix, gain;
        int band, layout, matrixIndex;
    };
    // Note layouts fold into 1 and L / R into Stereo; MIX, MASTER, Mid and Side keep their own.
    const Case cases[] { { 0.0f, 0.0f, 4.0f, 2, 0, 0 },    { 5.0f, 1.0f, -3.0f, 7, 1, 0 },
                         { 12.0f, 2.0f, 0.0f, 0, 1, 0 },   { 13.0f, 3.0f, 2.0f, 9, 13, 3 },
                         { 14.0f, 4.0f, -1.0f, 4, 14, 4 }, { 1.0f, 3.0f, 6.0f, 5, 1, 3 } };
    for (const auto& c : cases)
    {
        rig.setHost (cv_t596_scale_box, c.scale);
        rig.setHost (cv_t596_msdi_box, c.matrix);
        rig.setHost (eqGainIds[c.band], c.gain);
        auto* s = p.bandGainSlider (c.band);
        EXPECT_EQ (hover (rig, *s, { 5.0f, 5.0f }), LabelDisplay::bandHint (c.band, c.gain, c.layout, c.matrixIndex))
            << c.band << " " << c.scale << " " << c.matrix;
    }
}

TEST (MainPanelHelp, HelpOffHidesTheReadOutStoresTheChoiceAndReachesEveryOpenPanel)
{
    PanelRig rig;
    rig.waitForReadOut();
    auto& p = *rig.panel;
    ASSERT_TRUE (p.helpSwitch.getToggleState());
    auto clickHelp = [&]
    {
        rig.mouse.pause();
        rig.mouse.click (p.helpSwitch, centreOf (p.helpSwitch));
        pump (80);
    };

    {
        // A second editor of another instance, open at the same time (beside the
        // first one: a window on top would take the first one's clicks).
        PanelRig other;
        other.window.setTopLeftPosition (1000, 900);
        pump (40);

        clickHelp();
        EXPECT_FALSE (p.helpSwitch.getToggleState());
        EXPECT_FLOAT_EQ (PluginGUI::helpEnabled.load(), 0.0f);
        EXPECT_FALSE (p.readOut.isVisible());
        EXPECT_EQ (rig.setting (cv_t596_tooltip_btn), "1");
        EXPECT_EQ (hover (rig, p.eqMultiKnob, { 5.0f, 5.0f }), "");
        // The other panel follows the shared flag on its next tick.
        EXPECT_FALSE (other.panel->helpSwitch.getToggleState());
        EXPECT_FALSE (other.panel->readOut.isVisible());

        clickHelp();
        EXPECT_TRUE (p.helpSwitch.getToggleState());
        EXPECT_TRUE (p.readOut.isVisible());
        EXPECT_EQ (rig.setting (cv_t596_tooltip_btn), "2");
        EXPECT_TRUE (other.panel->helpSwitch.getToggleState());
        EXPECT_TRUE (other.panel->readOut.isVisible());
        clickHelp();
    }

    // The Default preset carries it, so new instances start with help off.
    {
        auto fresh = makePreparedProcessor (44100.0, 512);
        EXPECT_EQ (fresh->getSettingValue (cv_t596_tooltip_btn, settingsType).toString(), "1");
        PluginGUI second (*fresh);
        EXPECT_FALSE (second.helpSwitch.getToggleState());
    }

    clickHelp();
    EXPECT_TRUE (p.helpSwitch.getToggleState());
    EXPECT_EQ (hover (rig, p.eqMultiKnob, { 5.0f, 5.0f }), LabelDisplay::helpText (7));
}

TEST (MainPanelHelp, BypassHidesTheReadOut)
{
    PanelRig rig;
    rig.setHost (cv_t596_bypass_btn, 1.0f);
    pump (60);
    EXPECT_FALSE (rig.panel->readOut.isVisible());
    rig.setHost (cv_t596_bypass_btn, 0.0f);
    pump (60);
    EXPECT_TRUE (rig.panel->readOut.isVisible());
}
