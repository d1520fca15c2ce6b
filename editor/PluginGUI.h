#pragma once

#include "editor/browser/MPresetManager.h"
#include "editor/controls/ButtonLAF.h"
#include "editor/controls/LabelDisplay.h"
#include "editor/controls/MComboBox.h"
#include "editor/controls/MComboBoxParameterAttachment.h"
#include "editor/controls/MSliderAttachment.h"
#include "editor/controls/MToggleAttachment.h"
#include "editor/controls/MSlider.h"
#include "editor/controls/MToggleButton.h"
#include "editor/controls/SliderLAF.h"
#include "editor/controls/SliderLinker.h"
#include "editor/drawing/StaticLayer.h"
#include "editor/meters/IOMeter.h"
#include "editor/pages/DriveGUI.h"
#include "editor/pages/EQGUI.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

class PluginProcessor;

// The main panel: fills the editor window and holds every control apart from the
// menu button. It owns the EQ and Drive pages (which share the page area), the
// seven main knobs, trims, reference pitch, the POWER / EQ FLIP / SCALE / MATRIX
// keys, bypass and polarity, the band-layout and matrix selectors, the page
// selector, the level meters with their mode switches, A/B comparison, help, the
// read-out line and the preset browser.
//
// Everything here runs on the message thread: construction, listeners, mouse
// callbacks and timer 0 (30 ms).
class PluginGUI : public juce::AudioProcessorEditor,
                  public juce::Button::Listener,
                  public juce::Slider::Listener,
                  public juce::MultiTimer,
                  public MComboBox::Listener,
                  public StaticLayer
{
public:
    explicit PluginGUI (PluginProcessor& processor);
    ~PluginGUI() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;
    // The page frame behind the pages.
    void paintStaticLayer (juce::Graphics&) override;

    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void timerCallback (int timerID) override;
    void comboBoxChanged (MComboBox*) override;

    // Writes the panel's size into the state's size entries and asks the host to
    // refresh its display ("Set Default Size").
    void storeEditorSize();
    // The page the page selector chooses; what bypass hides.
    void updatePageVisibility();
    // Help text or band hint of a control in the read-out (help switch on only).
    void showControlHelp (juce::Component* component);
    // Ctrl+Alt over a control switches its effect off in the engine until either
    // key is released.
    void switchOffPair (juce::Component* a, juce::Component* b);
    void restorePair (juce::Component* a, juce::Component* b);

    // Help texts on (1) or off (0), shared by every open editor of the process.
    static std::atomic<float> helpEnabled;

    static constexpr int refreshTimer = 0;
    static constexpr int refreshInterval = 30;

    // Parts of the pages the panel talks to.
    juce::Slider* bandGainSlider (int band) const;
    juce::Slider* bandQMinSlider (int band) const;
    juce::Slider* bandQMaxSlider (int band) const;
    juce::Slider* driveBandSlider (int stage) const;
    juce::Slider* graphTypeSelector() const;
    std::array<MSlider*, 7> mainKnobs() noexcept;

    // Members in construction order; the editor window and the tests use them directly.
    juce::Image backgroundImage, pageFrameImage;
    PluginProcessor* const processor;
    MPresetManager presetManager;
    LAFs::ButtonLAF abLook { 19, false };
    MToggleButton abToggle;
    LAFs::ButtonLAF copyLook { 20, true };
    MToggleButton copyButton;
    EQGUI eqPage;
    DriveGUI drivePage;
    LAFs::ButtonLAF inMeterModeLook { 30, false }, outMeterModeLook { 30, false };
    MToggleButton inMeterMode, outMeterMode;
    IOMeter inputMeter, outputMeter;
    MToggleButton infoDumpToggle;
    LAFs::ButtonLAF powerLook { 2, false };
    MToggleButton powerKey;
    LAFs::ButtonLAF bypassLook { 8, false };
    MToggleButton bypassSwitch;
    LAFs::ButtonLAF polarityLook { 9, false };
    MToggleButton polaritySwitch;
    LAFs::ButtonLAF eqFlipLook { 5, false };
    MToggleButton eqFlipKey;
    LAFs::ButtonLAF scaleKeyLook { 34, false };
    MToggleButton scaleKey;
    MComboBox scaleSelector;
    LAFs::SliderLAF eqMultiLook { 1, 0 };
    MSlider eqMultiKnob;
    LAFs::SliderLAF driveMultiLook { 1, 0 };
    MSlider driveMultiKnob;
    LAFs::SliderLAF driveLook { 1, 0 };
    MSlider driveKnob;
    LAFs::SliderLAF voicingLook { 1, 0 };
    MSlider voicingKnob;
    LAFs::SliderLAF eqSatLook { 1, 0 };
    MSlider eqSatKnob;
    LAFs::SliderLAF voicingSatLook { 1, 0 };
    MSlider voicingSatKnob;
    LAFs::SliderLAF mainOutLook { 1, 0 };
    MSlider mainOutKnob;
    LAFs::SliderLAF pageSelectorLook { 15, 1 };
    MSlider pageSelector;
    LAFs::ButtonLAF matrixKeyLook { 34, false };
    MToggleButton matrixKey;
    MComboBox matrixSelector;
    LAFs::ButtonLAF soloLook { 31, false };
    MToggleButton soloSwitch;
    LAFs::SliderLAF trimInLook { 22, 0 };
    MSlider trimIn;
    LAFs::SliderLAF trimOutLook { 22, 0 };
    MSlider trimOut;
    LAFs::SliderLAF refNoteLook { 23, 3 };
    MSlider refNote;
    SliderLinker trimLinker;
    LabelDisplay readOut;
    LAFs::ButtonLAF helpLook { 36, false };
    MToggleButton helpSwitch;

    // Set by an A/B switch: the "Flip Eq" change that the switched-in state brings
    // must not mirror the band gains.
    int abSwitchGuard = 0;

    // True when the panel was built for a bus with more than one channel.
    const bool hasMatrix;

    // Refresh ticks since the band bars' analyser last drained while idle.
    int ticksSinceIdleDrain = 0;

private:
    void setupSlider (juce::Slider& slider, LAFs::SliderLAF& look);
    void setupToggle (juce::Button& toggle, LAFs::ButtonLAF& look, bool clickNow);
    // Rectangles in half design units (pixels of the 1862 x 978 background).
    juce::Rectangle<int> scaled (float x2, float y2, float w2, float h2) const;
    void place (float x2, float y2, float w2, float h2, juce::Component& component);
    void placeSlider (float x2, float y2, float w2, float h2, juce::Slider& slider, LAFs::SliderLAF& look);
    void placeButton (float x2, float y2, float w2, float h2, juce::Button& button, LAFs::ButtonLAF& look);

    void flipBandGains();
    void switchAbSlot (bool toB);
    void copyAbSlot();
    void stepSelector (MComboBox& box, bool forward);
    bool isSwitchable (juce::Component* c) const;
    // The controls that the timer switches off and restores one by one, in its
    // order: Drive, the six drive bands, then the other main knobs but Drive.
    std::array<juce::Component*, 1 + numDriveBands + 6> singleSwitchControls() noexcept;
    void restoreAllSwitchedOff();

    juce::Point<int> lastMouseScreenPosition;
    // A Ctrl+Alt switch may be off (true at first: a switch could have been left
    // off before this panel was built).
    bool switchesMayBeOff = true;

    std::vector<std::unique_ptr<MToggleAttachment>> buttonAttachments;
    std::vector<std::unique_ptr<MSliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<MSliderAttachment>> parameterAttachments;
    std::unique_ptr<MComboBoxParameterAttachment> scaleAttachment, matrixAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginGUI)
};
