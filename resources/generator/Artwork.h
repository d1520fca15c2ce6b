/*
 * Declares the functions that build the generator's pictures, each handing back its result as a
 * juce::Image. Most need no input: pageFrame and arrow pick a variant through a flag, and bandBar
 * through a band index. The makers from keyLedGreen down are defined in Controls.cpp, where those
 * with several states stack them as frames in one tall image.
 */
#pragma once

// The artwork generator's image makers; each returns one finished image.

#include <juce_graphics/juce_graphics.h>

namespace art
{
juce::Image panelBackground();
juce::Image pageFrame (bool lit);
juce::Image eqScaleOverlay();
juce::Image driveOverlay();
juce::Image readOutStrip();
juce::Image logo();

juce::Image keyLedGreen();
juce::Image keyLedBlue();
juce::Image viewLedWhite();
juce::Image viewLedRed();
juce::Image pushRim();
juce::Image bypassSymbol();
juce::Image polaritySymbol();
juce::Image abLabel();
juce::Image copyLabels();
juce::Image menuSymbol();
juce::Image arrow (bool left);
juce::Image meterModeLabel();
juce::Image soloLabel();
juce::Image bandSwitch();
juce::Image linkSymbol();
juce::Image helpSymbol();

juce::Image mainKnob();
juce::Image graphTypeSelector();
juce::Image bandFader();
juce::Image bandFaderBack();
juce::Image driveFader();
juce::Image qSlider();
juce::Image trimKnob();
juce::Image refPitchDisplay();

juce::Image meterBar();
juce::Image meterHold();
juce::Image bandBar (int band); // band 0 = 31 Hz
juce::Image driveLed();
} // namespace art
