// A/B comparison and EQ FLIP on the main panel, driven by clicks, with the
// processor's state checked after every step.

#include "PanelRig.h"

#include <gtest/gtest.h>

#include <thread>

using namespace tarvolo::test;

namespace
{
std::vector<float> bandGains (PanelRig& rig)
{
    std::vector<float> g;
    for (int i = 0; i < numBands; ++i)
        g.push_back (rig.value (eqGainIds[i]));
    return g;
}

void setBandGains (PanelRig& rig, const std::vector<float>& g)
{
    for (int i = 0; i < numBands; ++i)
        setParameter (*rig.processor, eqGainIds[i], g[(size_t) i]);
    pump (40);
}

std::vector<float> negated (std::vector<float> g)
{
    for (auto& v : g)
        v = -v;
    return g;
}

void expectGains (PanelRig& rig, const std::vector<float>& expected)
{
    const auto actual = bandGains (rig);
    for (int i = 0; i < numBands; ++i)
    {
        EXPECT_NEAR (actual[(size_t) i], expected[(size_t) i], 0.006f) << "band " << i;
        EXPECT_NEAR (rig.panel->bandGainSlider (i)->getValue(), expected[(size_t) i], 0.006) << "slider " << i;
    }
}

void click (PanelRig& rig, juce::Component& c)
{
    rig.mouse.pause();
    rig.mouse.click (c, centreOf (c));
    pump (60);
}

const std::vector<float> curve { 3.0f, -2.0f, 0.0f, 5.5f, -14.0f, 1.25f, 0.0f, -0.5f, 14.0f, -7.0f };

juce::MemoryBlock stateOf (PluginProcessor& p)
{
    juce::MemoryBlock b;
    p.getStateInformation (b);
    return b;
}
} // namespace

TEST (MainPanelAB, SwitchEditSwitchBackAndCopy)
{
    PanelRig rig;
    auto& p = *rig.panel;
    rig.setHost (cv_t596_mainout_sldr, -5.0f);
    EXPECT_EQ (rig.processor->abActiveSlot, 0);
    EXPECT_FALSE (p.abToggle.getToggleState());

    // First switch to B: B starts as a copy of A; A is stored.
    rig.processor->presetModifiedMark = true;
    click (rig, p.abToggle);
    EXPECT_TRUE (p.abToggle.getToggleState());
    EXPECT_EQ (rig.processor->abActiveSlot, 1);
    EXPECT_FALSE (rig.processor->presetModifiedMark.load()); // the browser re-syncs to the state's preset
    EXPECT_GT (rig.processor->abStateA.getSize(), 0u);
    EXPECT_EQ (rig.processor->abStateB.getSize(), 0u);
    EXPECT_FLOAT_EQ (rig.value (cv_t596_mainout_sldr), -5.0f);

    // Edit B, switch back to A: A's value returns, B is kept.
    rig.setHost (cv_t596_mainout_sldr, 3.0f);
    rig.setHost (cv_t596_drive_sldr, 70.0f);
    click (rig, p.abToggle);
    EXPECT_FALSE (p.abToggle.getToggleState());
    EXPECT_EQ (rig.processor->abActiveSlot, 0);
    EXPECT_FLOAT_EQ (rig.value (cv_t596_mainout_sldr), -5.0f);
    EXPECT_NEAR (p.mainOutKnob.getValue(), -5.0, 1e-6);
    EXPECT_FLOAT_EQ (rig.value (cv_t596_drive_sldr), 0.0f);
    EXPECT_GT (rig.processor->abStateB.getSize(), 0u);

    // And to B again: the edit is back.
    click (rig, p.abToggle);
    EXPECT_FLOAT_EQ (rig.value (cv_t596_mainout_sldr), 3.0f);
    EXPECT_FLOAT_EQ (rig.value (cv_t596_drive_sldr), 70.0f);

    // Copy with B active copies B over A: switching to A then changes nothing.
    click (rig, p.copyButton);
    pump (400); // the momentary copy button switches itself off
    EXPECT_FALSE (p.copyButton.getToggleState());
    click (rig, p.abToggle);
    EXPECT_EQ (rig.processor->abActiveSlot, 0);
    EXPECT_FLOAT_EQ (rig.value (cv_t596_mainout_sldr), 3.0f);
    EXPECT_FLOAT_EQ (rig.value (cv_t596_drive_sldr), 70.0f);

    // With A active the copy goes from A to B.
    rig.setHost (cv_t596_mainout_sldr, -9.0f);
    click (rig, p.copyButton);
    pump (400);
    rig.setHost (cv_t596_mainout_sldr, 1.0f); // unsaved edit of A
    click (rig, p.abToggle);
    EXPECT_FLOAT_EQ (rig.value (cv_t596_mainout_sldr), -9.0f);
    click (rig, p.abToggle);
    EXPECT_FLOAT_EQ (rig.value (cv_t596_mainout_sldr), 1.0f);
}

TEST (MainPanelAB, TheCopyIconPointsAtTheInactiveSide)
{
    PanelRig rig;
    auto& p = *rig.panel;
    LAFs::ButtonLAF towardsA (20, true), towardsB (20, true);
    towardsA.refreshIcon (true);
    towardsB.refreshIcon (false);
    auto same = [] (const juce::Image& a, const juce::Image& b)
    {
        return a.getWidth() == b.getWidth() &&
            a.getPixelAt (a.getWidth() / 4, a.getHeight() / 2) == b.getPixelAt (b.getWidth() / 4, b.getHeight() / 2) &&
            a.getPixelAt (a.getWidth() * 3 / 4, a.getHeight() / 2) ==
            b.getPixelAt (b.getWidth() * 3 / 4, b.getHeight() / 2);
    };
    ASSERT_FALSE (same (towardsA.getOffImage(), towardsB.getOffImage()));
    EXPECT_TRUE (same (p.copyLook.getOffImage(), towardsB.getOffImage()));
    click (rig, p.abToggle);
    EXPECT_TRUE (same (p.copyLook.getOffImage(), towardsA.getOffImage()));
    click (rig, p.abToggle);
    EXPECT_TRUE (same (p.copyLook.getOffImage(), towardsB.getOffImage()));
}

TEST (MainPanelAB, TheActiveSideSurvivesReopeningTheEditor)
{
    PanelRig rig;
    click (rig, rig.panel->abToggle);
    rig.rebuild();
    EXPECT_TRUE (rig.panel->abToggle.getToggleState());
    EXPECT_EQ (rig.processor->abActiveSlot, 1);
    click (rig, rig.panel->abToggle);
    EXPECT_EQ (rig.processor->abActiveSlot, 0);
}

TEST (MainPanelFlip, ClickingMirrorsTheCurveAndClickingAgainRestoresIt)
{
    PanelRig rig;
    setBandGains (rig, curve);
    click (rig, rig.panel->eqFlipKey);
    EXPECT_FLOAT_EQ (rig.value (cv_t596_flipeq_btn), 1.0f);
    expectGains (rig, negated (curve));
    click (rig, rig.panel->eqFlipKey);
    EXPECT_FLOAT_EQ (rig.value (cv_t596_flipeq_btn), 0.0f);
    expectGains (rig, curve);
}

TEST (MainPanelFlip, HostAutomationOfFlipEqMirrorsTheCurveToo)
{
    PanelRig rig;
    setBandGains (rig, curve);
    rig.setHost (cv_t596_flipeq_btn, 1.0f);
    pump (40);
    expectGains (rig, negated (curve));
}

TEST (MainPanelFlip, AnABSwitchBringsTheGainsAsStored)
{
    PanelRig rig;
    auto& p = *rig.panel;
    setBandGains (rig, curve);
    click (rig, p.abToggle);  // B = copy of A
    click (rig, p.eqFlipKey); // flip B only
    expectGains (rig, negated (curve));

    click (rig, p.abToggle); // back to A: flip off, gains as A stored them
    EXPECT_FLOAT_EQ (rig.value (cv_t596_flipeq_btn), 0.0f);
    EXPECT_FALSE (p.eqFlipKey.getToggleState());
    expectGains (rig, curve);

    click (rig, p.abToggle); // B again: flipped as stored
    EXPECT_FLOAT_EQ (rig.value (cv_t596_flipeq_btn), 1.0f);
    expectGains (rig, negated (curve));

    // The guard is not left standing: the next user flip acts at once.
    click (rig, p.eqFlipKey);
    expectGains (rig, curve);
}

TEST (MainPanelFlip, AnABSwitchWithoutAFlipChangeLeavesLaterHostFlipsWorking)
{
    PanelRig rig;
    setBandGains (rig, curve);
    click (rig, rig.panel->abToggle);
    click (rig, rig.panel->abToggle);
    rig.setHost (cv_t596_flipeq_btn, 1.0f);
    pump (40);
    expectGains (rig, negated (curve));
}

TEST (MainPanelFlip, APresetLoadBringsTheGainsAsStored)
{
    PanelRig rig;
    setBandGains (rig, negated (curve));
    rig.setHost (cv_t596_flipeq_btn, 1.0f); // flips to the curve
    pump (40);
    expectGains (rig, curve);
    const auto stored = stateOf (*rig.processor); // flip on, gains = curve

    rig.setHost (cv_t596_flipeq_btn, 0.0f);
    pump (40);
    expectGains (rig, negated (curve));

    // Loaded through the preset browser, as a user would.
    auto& manager = rig.panel->presetManager;
    const auto file = juce::File (manager.presetsRoot).getChildFile ("Flipped" + presetExtension);
    ASSERT_TRUE (file.replaceWithData (stored.getData(), stored.getSize()));
    rig.waitForReadOut();
    manager.loadPreset (file);
    pump (60);
    EXPECT_FLOAT_EQ (rig.value (cv_t596_flipeq_btn), 1.0f);
    EXPECT_TRUE (rig.panel->eqFlipKey.getToggleState());
    expectGains (rig, curve);
    EXPECT_FALSE (manager.presetJustLoaded);
    // The load is not echoed in the read-out.
    EXPECT_FALSE (rig.panel->readOut.isAcceptingUpdates());
    EXPECT_EQ (rig.panel->readOut.getText(), "");

    // The browser's own mark alone also keeps a state replacement's gains.
    rig.setHost (cv_t596_flipeq_btn, 0.0f);
    pump (40);
    manager.presetJustLoaded = true;
    rig.setHost (cv_t596_flipeq_btn, 1.0f);
    pump (40);
    expectGains (rig, negated (curve));
    EXPECT_FALSE (manager.presetJustLoaded);
}

TEST (MainPanelFlip, AHostStateRestoreOnTheMessageThreadBringsTheGainsAsStored)
{
    PanelRig rig;
    setBandGains (rig, curve);
    const auto unflipped = stateOf (*rig.processor);
    click (rig, rig.panel->eqFlipKey);
    expectGains (rig, negated (curve));
    const auto flipped = stateOf (*rig.processor);

    rig.processor->setStateInformation (unflipped.getData(), (int) unflipped.getSize());
    pump (60);
    EXPECT_FALSE (rig.panel->eqFlipKey.getToggleState());
    expectGains (rig, curve);

    rig.processor->setStateInformation (flipped.getData(), (int) flipped.getSize());
    pump (60);
    EXPECT_TRUE (rig.panel->eqFlipKey.getToggleState());
    expectGains (rig, negated (curve));

    // A user's flip afterwards still acts.
    click (rig, rig.panel->eqFlipKey);
    expectGains (rig, curve);
}

TEST (MainPanelFlip, AHostStateRestoreFromAnotherThreadBringsTheGainsAsStored)
{
    PanelRig rig;
    setBandGains (rig, curve);
    const auto unflipped = stateOf (*rig.processor);
    click (rig, rig.panel->eqFlipKey);
    expectGains (rig, negated (curve));

    std::thread host ([&] { rig.processor->setStateInformation (unflipped.getData(), (int) unflipped.getSize()); });
    host.join();
    pump (100);
    EXPECT_FALSE (rig.panel->eqFlipKey.getToggleState());
    EXPECT_FALSE (rig.processor->isReplacingState());
    expectGains (rig, curve);

    click (rig, rig.panel->eqFlipKey);
    expectGains (rig, negated (curve));
}
