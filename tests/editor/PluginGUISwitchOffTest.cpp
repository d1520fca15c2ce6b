// Ctrl+Alt over a control switches its effect off in the rendered audio; letting
// go of the keys brings it back; closing the panel with the keys held brings it
// back too.

#include "PanelRig.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarvolo::test;

namespace
{
constexpr double rate = 44100.0;

// Level in dB of the tone at `frequency` in the last half of a rendered sine
// (single-bin DFT over whole periods, so harmonics of the saturators do not count).
double toneLevelDb (PluginProcessor& p, double frequency, double amplitude = 0.05, double measured = 0.0)
{
    const double tone = frequency;
    if (measured > 0.0)
        frequency = measured;
    const int length = 16384;
    juce::AudioBuffer<double> b (2, length);
    for (int n = 0; n < length; ++n)
    {
        const double s = amplitude * std::sin (juce::MathConstants<double>::twoPi * tone * n / rate);
        b.setSample (0, n, s);
        b.setSample (1, n, s);
    }
    renderInBlocks (p, b, 512);
    const int periods = (int) std::floor (frequency * (length / 2) / rate);
    const int count = (int) std::lround (periods * rate / frequency);
    double re = 0.0, im = 0.0;
    for (int n = length - count; n < length; ++n)
    {
        const double w = juce::MathConstants<double>::twoPi * frequency * n / rate;
        re += b.getSample (0, n) * std::cos (w);
        im += b.getSample (0, n) * std::sin (w);
    }
    const double a = 2.0 * std::sqrt (re * re + im * im) / count;
    return 20.0 * std::log10 (a / amplitude);
}

const juce::ModifierKeys ctrlAlt (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier);
} // namespace

TEST (MainPanelSwitchOff, CtrlAltOverABandGainFlattensTheBandAndReleasingRestoresIt)
{
    PanelRig rig;
    auto& p = *rig.panel;
    const int band = 5; // 1 kHz on the ISO layout
    const double flat = toneLevelDb (*rig.processor, 1000.0);
    rig.setHost (eqGainIds[band], 12.0f);
    pump (40);
    const double boosted = toneLevelDb (*rig.processor, 1000.0);
    ASSERT_GT (boosted - flat, 6.0);

    auto* slider = p.bandGainSlider (band);
    rig.mouse.move (*slider, centreOf (*slider), ctrlAlt);
    pump (100);
    EXPECT_FALSE (rig.processor->getParameterFlag (eqGainIds[band]));
    EXPECT_FALSE (slider->isEnabled());
    EXPECT_NEAR (slider->getAlpha(), 0.5f, 0.01f); // alpha is kept in 8 bits
    // The EQ page's current-Q read-out shows the neutral Q the band now plays with.
    EXPECT_EQ (p.eqPage.currentQReadOut.getText(), "0.71");
    EXPECT_FLOAT_EQ (rig.value (eqGainIds[band]), 12.0f); // the control keeps its value
    // Same level as with the band at 0 dB, within the drift of its Q.
    EXPECT_NEAR (toneLevelDb (*rig.processor, 1000.0), flat, 0.3);
    // Its neighbours are untouched.
    EXPECT_TRUE (rig.processor->getParameterFlag (eqGainIds[band - 1]));

    // Letting go of Alt (Ctrl still held) restores it within a tick.
    rig.mouse.move (*slider, centreOf (*slider), juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
    pump (100);
    EXPECT_TRUE (rig.processor->getParameterFlag (eqGainIds[band]));
    EXPECT_TRUE (slider->isEnabled());
    EXPECT_FLOAT_EQ (slider->getAlpha(), 1.0f);
    EXPECT_NEAR (toneLevelDb (*rig.processor, 1000.0), boosted, 0.3);
}

TEST (MainPanelSwitchOff, CtrlAltOverMainOutPlaysItAtZeroDecibels)
{
    PanelRig rig;
    auto& p = *rig.panel;
    const double unity = toneLevelDb (*rig.processor, 500.0);
    const float defaultMainOut = rig.value (cv_t596_mainout_sldr);
    rig.setHost (cv_t596_mainout_sldr, defaultMainOut + 6.0f);
    const double louder = toneLevelDb (*rig.processor, 500.0);
    EXPECT_NEAR (louder - unity, 6.0, 0.2);

    rig.mouse.move (p.mainOutKnob, centreOf (p.mainOutKnob), ctrlAlt);
    pump (100);
    EXPECT_FALSE (rig.processor->getParameterFlag (cv_t596_mainout_sldr));
    // Switched off, MainOut acts as 0 dB rather than its default.
    EXPECT_NEAR (toneLevelDb (*rig.processor, 500.0), unity - defaultMainOut, 0.2);

    // Only the control under the mouse is switched off.
    EXPECT_TRUE (rig.processor->getParameterFlag (cv_t596_drive_sldr));

    rig.mouse.move (p.mainOutKnob, centreOf (p.mainOutKnob));
    pump (100);
    EXPECT_TRUE (rig.processor->getParameterFlag (cv_t596_mainout_sldr));
    EXPECT_NEAR (toneLevelDb (*rig.processor, 500.0), louder, 0.2);
}

TEST (MainPanelSwitchOff, CtrlAltOverADriveFaderTakesItsStageOutOfTheDrive)
{
    PanelRig rig;
    auto& p = *rig.panel;
    // The third harmonic of a loud 200 Hz tone, relative to the tone: the drive
    // stage's saturators make it.
    auto thirdHarmonicDb = [&] { return toneLevelDb (*rig.processor, 200.0, 0.5, 600.0); };
    rig.setHost (cv_t596_drive_sldr, 100.0f);
    for (int k = 0; k < numDriveBands; ++k)
        rig.setHost (driveBandIds[k], k == 0 ? 100.0f : 0.0f);
    const double driven = thirdHarmonicDb();
    rig.setHost (driveBandIds[0], 0.0f);
    const double clean = thirdHarmonicDb();
    rig.setHost (driveBandIds[0], 100.0f);
    ASSERT_GT (driven - clean, 3.0);

    rig.mouse.click (p.pageSelector, { 46.0f, 150.0f });
    pump (40);
    auto& fader = p.drivePage.getDriveSlider (0);
    rig.mouse.move (fader, centreOf (fader), ctrlAlt);
    pump (100);
    EXPECT_FALSE (rig.processor->getParameterFlag (driveBandIds[0]));
    EXPECT_NEAR (thirdHarmonicDb(), clean, 1.0);
    rig.mouse.move (fader, centreOf (fader));
    pump (100);
    EXPECT_TRUE (rig.processor->getParameterFlag (driveBandIds[0]));
    EXPECT_NEAR (thirdHarmonicDb(), driven, 1.0);
}

TEST (MainPanelSwitchOff, CtrlAltOverAQSliderSwitchesTheBandsQ)
{
    PanelRig rig;
    auto& p = *rig.panel;
    auto* qMax = p.bandQMaxSlider (2);
    rig.mouse.move (*qMax, centreOf (*qMax), ctrlAlt);
    pump (100);
    EXPECT_FALSE (rig.processor->getParameterFlag (minQIds[2]));
    EXPECT_FALSE (p.bandQMinSlider (2)->isEnabled());
    EXPECT_FALSE (qMax->isEnabled());
    rig.mouse.move (*qMax, centreOf (*qMax));
    pump (100);
    EXPECT_TRUE (rig.processor->getParameterFlag (minQIds[2]));
    EXPECT_TRUE (qMax->isEnabled());
}

TEST (MainPanelSwitchOff, WithoutBothKeysNothingIsSwitchedOff)
{
    PanelRig rig;
    auto& p = *rig.panel;
    for (const auto mods : { juce::ModifierKeys (juce::ModifierKeys::ctrlModifier),
                             juce::ModifierKeys (juce::ModifierKeys::altModifier), juce::ModifierKeys() })
    {
        rig.mouse.move (p.driveKnob, centreOf (p.driveKnob), mods);
        pump (80);
        EXPECT_TRUE (rig.processor->getParameterFlag (cv_t596_drive_sldr));
        EXPECT_TRUE (p.driveKnob.isEnabled());
    }
}

TEST (MainPanelSwitchOff, ClosingThePanelWithTheKeysHeldSwitchesTheEffectOnAgain)
{
    PanelRig rig;
    const int band = 5;
    const double flat = toneLevelDb (*rig.processor, 1000.0);
    rig.setHost (eqGainIds[band], 12.0f);
    pump (40);
    const double boosted = toneLevelDb (*rig.processor, 1000.0);

    auto* slider = rig.panel->bandGainSlider (band);
    rig.mouse.move (*slider, centreOf (*slider), ctrlAlt);
    pump (100);
    rig.mouse.move (rig.panel->driveKnob, centreOf (rig.panel->driveKnob), ctrlAlt);
    pump (100);
    // The slider stays switched off while the keys are held, even after the mouse left it.
    EXPECT_FALSE (rig.processor->getParameterFlag (eqGainIds[band]));
    EXPECT_FALSE (rig.processor->getParameterFlag (cv_t596_drive_sldr));
    EXPECT_NEAR (toneLevelDb (*rig.processor, 1000.0), flat, 0.3);

    rig.panel.reset(); // keys still held
    EXPECT_FLOAT_EQ (rig.value (eqGainIds[band]), 12.0f);
    pump (60); // band filters take up their switches at the next drift update, 12 to 30 ms on
    EXPECT_TRUE (rig.processor->getParameterFlag (eqGainIds[band]));
    EXPECT_TRUE (rig.processor->getParameterFlag (cv_t596_drive_sldr));
    EXPECT_NEAR (toneLevelDb (*rig.processor, 1000.0), boosted, 0.3);
    juce::ModifierKeys::currentModifiers = {};
}
